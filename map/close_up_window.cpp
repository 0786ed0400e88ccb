#include "map/close_up_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "map/caption_lookup.h"
#include "map/map_pictures.h"
#include "map/map_status.h"
#include "map/overlay_options.h"
#include "session/session.h"
#include "state/global.h"
#include "text/sequential_fields.h"
#include "widgets/escape_key.h"
#include "widgets/fonts.h"
#include "widgets/messages.h"
#include "widgets/picture_file.h"
#include "widgets/program_folder.h"
#include "widgets/twips.h"

namespace {
// Designed geometry, twips.
constexpr int kLeft = 1050;
constexpr int kTop = 1620;
constexpr int kDesignOuterWidth = 4245;
constexpr int kDesignOuterHeight = 4215;
constexpr int kImageLeft = 240;
constexpr int kImageTop = 120;
constexpr int kTextLeft = 240;
constexpr int kTextTop = 3120;
constexpr int kTextWidth = 3855;
constexpr int kTextHeight = 975;
// Sizing from the picture: outer size and the text box's top below it.
constexpr int kExtraOuterWidth = 500;
constexpr int kExtraOuterHeight = 1700;
constexpr int kTextBelowPicture = 180;  // inner units down
// Inner scale: one twip per unit across, this many twips per unit down.
constexpr double kTwipsPerInnerUnitY = 1.027624;
// The designed outer sizes include a fixed single border and a title bar; the window
// manager adds its own frame outside the client area.
constexpr int kDesignFrameWidth = 90;
constexpr int kDesignFrameHeight = 405;
// Keeps the picture and the text box clear of the window's edges.
constexpr int kEdgeMargin = 120;

const char* const kCaptionsFile = "\\data\\captions.dat";
// The longest description shown; the longest shipped one is about 600 characters, and laying
// out megabytes without a space takes minutes.
constexpr qsizetype kCaptionCharacterLimit = 8000;
// The largest close-up shown; a bigger picture is scaled down to fit (shipped ones are 256 x
// 192), so the window stays on the screen.
const QSize kLargestPicturePixels(640, 480);

int Px(double twips) {
  return Twips::ToPixels(twips);
}
}  // namespace

CloseUpWindow::CloseUpWindow(QWidget& owner, const MapEntry& feature, OverlayOptions& overlays,
                             MapStatusRow& status)
    : QWidget(&owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      owner_(owner),
      overlays_(overlays),
      status_(status) {
  setObjectName(QStringLiteral("Vquad"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Lunar View"));
  setFont(Fonts::Window());
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(128, 128, 128));
  setPalette(palette);
  setAutoFillBackground(true);
  move(Px(kLeft), Px(kTop));

  closeUpPicture = new QLabel(this);
  closeUpPicture->setObjectName(QStringLiteral("Image1"));
  closeUpPicture->setGeometry(Twips::Rect(kImageLeft, kImageTop, 3825, 2895));
  descriptionBox = new QPlainTextEdit(this);
  descriptionBox->setObjectName(QStringLiteral("Text1"));
  descriptionBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  descriptionBox->setGeometry(Twips::Rect(kTextLeft, kTextTop, kTextWidth, kTextHeight));
  setFixedSize(
      Twips::Size(kDesignOuterWidth - kDesignFrameWidth, kDesignOuterHeight - kDesignFrameHeight));
  closeUpPicture->setAccessibleName(QStringLiteral("Close-up picture"));
  closeUpPicture->setToolTip(QStringLiteral("The feature as the albedo mosaic shows it"));
  descriptionBox->setAccessibleName(QStringLiteral("Description"));
  descriptionBox->setToolTip(QStringLiteral("What the feature is and when to see it"));
  OnEscape(this, [this] { close(); });  // as the close box does

  Session::CloseUpOpened();
  status_.ClearFeatureName();
  status_.ClearReadout();
  overlays_.SetUsable(false);
  LoadPicture();
  const std::string& path = GLOBAL.SelectedImagePath;
  status_.ShowFile(path.substr(0, path.size() >= 3 ? path.size() - 3 : 0) + "dat");
  const QString name = QString::fromUtf8(feature.Name.c_str());
  setWindowTitle(name);
  LookUpDescription(name);
}

void CloseUpWindow::LoadPicture() {
  const QString path = QString::fromStdString(NativePath(GLOBAL.SelectedImagePath));
  const PictureLoad picture = LoadPictureFile(path.toStdString());
  if (picture.image.isNull()) {
    Messages::Problem(&owner_, QStringLiteral("The close-up picture %1 could not be read (%2); "
                                              "the window opens without it.")
                                   .arg(path, picture.reason));
    closeUpPicture->clear();
    return;
  }
  QImage image = picture.image;
  if (image.width() > kLargestPicturePixels.width() ||
      image.height() > kLargestPicturePixels.height()) {
    image = image.scaled(kLargestPicturePixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  closeUpPicture->setPixmap(QPixmap::fromImage(image));
  closeUpPicture->resize(image.size());
  SizeToPicture();
}

void CloseUpWindow::ShowAtScale(double scale) {
  if (!std::isfinite(scale) || scale <= 1.0) return;
  scale_ = scale;
  QFont font = Fonts::Window();
  font.setPointSizeF(font.pointSizeF() * scale);
  setFont(font);
  const QPixmap shown = closeUpPicture->pixmap();
  if (!shown.isNull()) {
    const QSize target = (QSizeF(shown.size()) * scale).toSize().boundedTo(kLargestPicturePixels);
    const QPixmap enlarged = shown.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    closeUpPicture->setPixmap(enlarged);
    closeUpPicture->resize(enlarged.size());
  }
  SizeToPicture();
}

void CloseUpWindow::SizeToPicture() {
  const double pictureWidth = Twips::FromPixels(closeUpPicture->width());  // inner units across
  const double pictureHeight = Twips::FromPixels(closeUpPicture->height()) / kTwipsPerInnerUnitY;
  const double outerWidth = pictureWidth + kExtraOuterWidth;
  const double outerHeight = pictureHeight + kExtraOuterHeight;
  const double textTop = (pictureHeight + kTextBelowPicture) * kTwipsPerInnerUnitY;
  descriptionBox->setGeometry(Px(kTextLeft), Px(textTop), Px(pictureWidth),
                              Px(kTextHeight * scale_));
  const int clientWidth = std::max(Px(outerWidth - kDesignFrameWidth),
                                   descriptionBox->geometry().right() + 1 + Px(kEdgeMargin));
  const int clientHeight = std::max(Px(outerHeight - kDesignFrameHeight),
                                    descriptionBox->geometry().bottom() + 1 + Px(kEdgeMargin));
  setFixedSize(clientWidth, clientHeight);
}

void CloseUpWindow::LookUpDescription(const QString& featureName) {
  const std::string path = NativePath(ProgramFolder::Join(kCaptionsFile));
  const FileBytes file = ReadFileBytes(path);
  if (!file.ok) {
    Messages::Problem(&owner_, QStringLiteral("The feature descriptions could not be read: %1")
                                   .arg(QString::fromStdString(file.error)));
    return;
  }
  // The file is single-byte text; so is the key it is searched for.
  const QByteArray key = featureName.toLatin1();
  const CaptionLookup lookup = LookupCaption(file.bytes, key.toStdString());
  Session::CaptionRead(QString::fromLatin1(lookup.lastKeyRead.c_str()).toStdString());
  const std::string text = lookup.Text();
  const qsizetype length = qsizetype(std::strlen(text.c_str()));  // up to a stray NUL, as before
  QString shown = QString::fromLatin1(text.data(), std::min(length, kCaptionCharacterLimit));
  if (length > kCaptionCharacterLimit) shown += QChar(0x2026);  // "…"
  descriptionBox->setPlainText(shown);
}

void CloseUpWindow::closeEvent(QCloseEvent* event) {
  if (!unloaded_) {
    unloaded_ = true;
    // Closing does not give the overlays back; only Clear does.
    overlays_.SetUsable(false);
    Session::CloseUpClosed();
    emit Unloaded();
  }
  event->accept();
}

void CloseUpWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
    overlays_.SetUsable(false);
  }
  QWidget::changeEvent(event);
}
