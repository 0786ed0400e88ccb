/*
 * Builds the start-up window: a black, frameless tool window with a banner, four pictures, four
 * texts, a link and a start button. They are laid out in twips on an inner stage widget, mostly
 * from two tables. Clicking Start or pressing Escape marks the splash as started, asks for the
 * main window and closes; any other close quits the application. On each resize a FormScaler
 * shrinks the stage's contents when the window is smaller than the design, and the stage is
 * centred. The banner and the web address each open a page through the desktop.
 */
#include "app/splash_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <algorithm>

#include "app/app_pictures.h"
#include "app/link_label.h"
#include "app/vendor.h"
#include "widgets/escape_key.h"
#include "widgets/fonts.h"
#include "widgets/form_controls.h"
#include "widgets/twips.h"

namespace {

using Form::Place;
using Form::SetTextColour;

// The layout as designed, twips; it is centred in whatever the maximised window covers.
constexpr int kDesignedWidth = 15060;
constexpr int kDesignedHeight = 10200;

const QColor kCyan(0, 255, 255);
const QColor kYellow(255, 255, 0);

struct Picture {
  // A pointer to the member that stores the label made from this row, so the loop fills the named
  // fields from the table.
  QLabel* SplashWindow::*member;
  const char* name;
  const char* picture;
  int widthPixels, heightPixels;  // the picture's own size
  int left, top, width, height;   // the box, twips
  bool bordered;
};
// Each row gives the picture's own size for AppPictures::Load and its box in twips for Place. Only
// the book cover gets a one-pixel plain box and white as its text colour.
constexpr Picture kPictures[] = {
    {&SplashWindow::binocularsPicture, "Image1", "binoculars", 145, 128, 3480, 3960, 2175, 1920,
     false},
    {&SplashWindow::fullMoonPicture, "Image2", "full_moon", 197, 193, 5640, 4080, 2955, 2895,
     false},
    {&SplashWindow::telescopePicture, "Image3", "telescope", 154, 135, 10200, 4440, 2310, 2025,
     false},
    {&SplashWindow::bookCoverPicture, "Image4", "book_cover", 90, 139, 2760, 5640, 1410, 2145,
     true},
};

struct Text {
  QLabel* SplashWindow::*member;
  const char* name;
  const char* text;
  int left, top, width, height;
  double points;
  bool bold;
  bool centred;
};
// Labels word-wrap inside their boxes; the centred flag picks horizontal centring, otherwise left
// alignment, both at the top.
constexpr Text kTexts[] = {
    {&SplashWindow::advertisingLabel, "Label1", Vendor::kAdvertisingText, 2280, 3000, 11175, 1335,
     18, true, true},
    {&SplashWindow::visitWebsiteLabel, "Label4", Vendor::kVisitText, 5760, 7200, 2775, 375, 12,
     true, true},
    {&SplashWindow::historyLabel, "Label5", Vendor::kHistoryText, 10080, 7320, 2655, 1335, 8.25,
     false, true},
    {&SplashWindow::creditsLabel, "Label2", Vendor::kCreditsText, 2520, 8160, 2895, 735, 8.25,
     false, false},
};

// The banner picture's own size, passed to the loader like the sizes in kPictures.
constexpr QSize kBannerPixels(750, 140);
constexpr double kLinkPoints = 15.75;

}  // namespace

SplashWindow::SplashWindow(QWidget* parent)
    // A tool window stays out of the task bar.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Splash"));
  setWindowTitle(QString::fromLatin1(Vendor::kShopName));
  setAttribute(Qt::WA_DeleteOnClose);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);
  setAutoFillBackground(true);
  // The window starts at the design's size; ShowMaximised or the window manager sizes it later,
  // and resizeEvent fits the stage.
  resize(Twips::Size(kDesignedWidth, kDesignedHeight));

  // The stage holds every control, so scaling and centring move one widget rather than each child.
  // It starts at the designed size.
  stage_ = new QWidget(this);
  stage_->resize(Twips::Size(kDesignedWidth, kDesignedHeight));

  bannerLink = new LinkLabel(stage_);
  bannerLink->setObjectName(QStringLiteral("Picture1"));
  bannerLink->setPixmap(AppPictures::Load("splash_banner", kBannerPixels));
  bannerLink->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(bannerLink, 2160, 360, 11295, 2175);

  for (const Picture& picture : kPictures) {
    auto* image = new QLabel(stage_);
    image->setObjectName(QString::fromLatin1(picture.name));
    image->setPixmap(
        AppPictures::Load(picture.picture, QSize(picture.widthPixels, picture.heightPixels)));
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (picture.bordered) {
      image->setFrameStyle(QFrame::Box | QFrame::Plain);
      image->setLineWidth(1);
      SetTextColour(image, Qt::white);
    }
    Place(image, picture.left, picture.top, picture.width, picture.height);
    this->*picture.member = image;
  }

  for (const Text& text : kTexts) {
    auto* label = new QLabel(QString::fromLatin1(text.text), stage_);
    label->setObjectName(QString::fromLatin1(text.name));
    label->setFont(Fonts::Arial(text.points, text.bold));
    label->setWordWrap(true);
    label->setAlignment(text.centred ? Qt::AlignHCenter | Qt::AlignTop
                                     : Qt::AlignLeft | Qt::AlignTop);
    SetTextColour(label, Qt::white);
    Place(label, text.left, text.top, text.width, text.height);
    this->*text.member = label;
  }
  // Set after the loop, so these colours replace the white the loop gave every label.
  SetTextColour(advertisingLabel, kCyan);
  SetTextColour(creditsLabel, QApplication::palette().color(QPalette::HighlightedText));

  webAddressLink = new LinkLabel(stage_);
  webAddressLink->setObjectName(QStringLiteral("Label3"));
  webAddressLink->setAlignment(Qt::AlignCenter);
  SetTextColour(webAddressLink, kYellow);
  Place(webAddressLink, 4920, 7680, 4335, 495);
  webAddressLink->SetLinkText(QString::fromLatin1(Vendor::kWebAddressText),
                              Fonts::Arial(kLinkPoints, true));

  startButton = new QPushButton(QStringLiteral("Start Selenara"), stage_);
  startButton->setObjectName(QStringLiteral("Command1"));
  startButton->setFont(Fonts::Window());
  startButton->setDefault(true);
  Place(startButton, 5880, 8280, 2415, 495);
  startButton->setFocus();

  scaler_ = std::make_unique<FormScaler>(stage_);
  connect(startButton, &QPushButton::clicked, this, &SplashWindow::Start);
  OnEscape(this, [this] { Start(); });  // as the only button does
  // Whatever the desktop answers, the program goes on.
  connect(bannerLink, &LinkLabel::Clicked, this,
          [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(Vendor::kIndexPageUrl))); });
  connect(webAddressLink, &LinkLabel::Clicked, this,
          [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(Vendor::kHomePageUrl))); });
}

void SplashWindow::ShowMaximised() {
  // Without a window manager a maximised state alone leaves the window at its own size.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    setGeometry(screen->availableGeometry());
  }
  showMaximized();
}

void SplashWindow::Start() {
  // Set before close, so closeEvent sees it and does not quit.
  started_ = true;
  emit StartRequested();  // the main window is up before the splash goes
  close();
}

void SplashWindow::closeEvent(QCloseEvent* event) {
  // Closing the splash any other way than its button ends the program: nothing else is open.
  if (!started_) QApplication::quit();
  QWidget::closeEvent(event);
}

void SplashWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A screen smaller than the design (a high-density laptop) gets the whole design, smaller.
  const QSize designed = Twips::Size(kDesignedWidth, kDesignedHeight);
  // Example: a window at 0.8 of the design's width and 0.9 of its height gives scale 0.8. A window
  // larger than the design both ways gives 1.0, so the design is never enlarged.
  const double scale = std::min({1.0, static_cast<double>(width()) / designed.width(),
                                 static_cast<double>(height()) / designed.height()});
  scaler_->Apply(scale);
  // The stage is resized by the same factor as its contents, so its size is the design times
  // scale.
  stage_->resize(designed * scale);
  // The spare space is halved for each side; for a 1200-pixel-wide window and a 1000-pixel stage,
  // the stage's left is 100.
  stage_->move(std::max(0, (width() - stage_->width()) / 2),
               std::max(0, (height() - stage_->height()) / 2));
}
