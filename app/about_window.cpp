/*
 * Builds the borderless About dialog at a fixed size and place given in twips, with a navy
 * background, the title picture covering the whole window, the version text, a clickable web
 * address and an OK button. The link opens the vendor's home page through the desktop. OK hides
 * the dialog rather than destroying it, so the same object can be shown again.
 */
#include "app/about_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "app/app_pictures.h"
#include "app/link_label.h"
#include "app/vendor.h"
#include "widgets/control_descriptions.h"
#include "widgets/fonts.h"
#include "widgets/form_controls.h"
#include "widgets/twips.h"

namespace {

using Form::Place;
using Form::SetTextColour;

// Designed placement, twips; the window is exactly the size of its title picture.
constexpr int kLeft = 2265;
constexpr int kTop = 2760;
// 4575 and 3615 twips are the picture's 305 by 241 pixels at 15 twips a pixel.
constexpr int kWidth = 4575;
constexpr int kHeight = 3615;
constexpr QSize kTitlePicturePixels(305, 241);

constexpr char kVersion[] = "V1.03";
constexpr double kLinkPoints = 15.75;

const QColor kNavy(0, 0, 128);
const QColor kLinkYellow(255, 255, 0);

}  // namespace

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("About"));
  setWindowTitle(QStringLiteral("About "));
  setFont(Fonts::Window());
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kNavy);
  setPalette(palette);
  setAutoFillBackground(true);
  // The size is fixed before the picture takes rect() below, so the picture covers exactly the
  // final window.
  setFixedSize(Twips::Size(kWidth, kHeight));
  move(Twips::ToPixels(kLeft), Twips::ToPixels(kTop));

  Picture = new QLabel(this);
  Picture->setObjectName(QStringLiteral("Picture"));
  Picture->setPixmap(AppPictures::Load("about_title", kTitlePicturePixels));
  Picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Picture->setGeometry(rect());

  // These are created after the picture, so as later siblings the labels and the button are
  // painted above it.
  versionLabel = new QLabel(QString::fromLatin1(kVersion), this);
  versionLabel->setObjectName(QStringLiteral("Label1"));
  SetTextColour(versionLabel, Qt::white);
  Place(versionLabel, 240, 600, 1335, 255);

  webAddressLink = new LinkLabel(this);
  webAddressLink->setObjectName(QStringLiteral("Label2"));
  webAddressLink->setAlignment(Qt::AlignCenter);
  SetTextColour(webAddressLink, kLinkYellow);
  Place(webAddressLink, 120, 1320, 4335, 375);
  webAddressLink->SetLinkText(QString::fromLatin1(Vendor::kWebAddressText),
                              Fonts::Arial(kLinkPoints, true));

  okButton = new QPushButton(QStringLiteral("OK"), this);
  okButton->setObjectName(QStringLiteral("Command1"));
  okButton->setDefault(true);
  Place(okButton, 1680, 2400, 1455, 375);

  // Entries are keyed by the object names set above, so renaming Command1 or Label2 means changing
  // them here too.
  DescribeControls(this, {{"Command1", "", "Close (Esc)"},
                          {"Label2", "Web site", "Open the web site in your browser"}});
  connect(okButton, &QPushButton::clicked, this, &AboutWindow::Ok);
  // Whatever the desktop answers, the program goes on.
  connect(webAddressLink, &LinkLabel::Clicked, this,
          [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(Vendor::kHomePageUrl))); });
}

void AboutWindow::Ok() {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  hide();
}
