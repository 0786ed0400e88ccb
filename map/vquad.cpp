#include "map/vquad.h"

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

Vquad::Vquad(QWidget& owner, const MapFeature& feature, OverlayOptions& overlays,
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

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(Twips::Rect(kImageLeft, kImageTop, 3825, 2895));
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setGeometry(Twips::Rect(kTextLeft, kTextTop, kTextWidth, kTextHeight));
  setFixedSize(
      Twips::Size(kDesignOuterWidth - kDesignFrameWidth, kDesignOuterHeight - kDesignFrameHeight));
  Image1->setAccessibleName(QStringLiteral("Close-up picture"));
  Image1->setToolTip(QStringLiteral("The feature as the albedo mosaic shows it"));
  Text1->setAccessibleName(QStringLiteral("Description"));
  Text1->setToolTip(QStringLiteral("What the feature is and when to see it"));
  OnEscape(this, [this] { close(); });  // as the close box does

  GLOBAL.CloseUpOpen = 1;
  GLOBAL.MapLocked = 1;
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

void Vquad::LoadPicture() {
  const QString path = QString::fromStdString(NativePath(GLOBAL.SelectedImagePath));
  const PictureLoad picture = LoadPictureFile(path.toStdString());
  if (picture.image.isNull()) {
    Messages::Problem(&owner_, QStringLiteral("The close-up picture %1 could not be read (%2); "
                                              "the window opens without it.")
                                   .arg(path, picture.reason));
    Image1->clear();
    return;
  }
  QImage image = picture.image;
  if (image.width() > kLargestPicturePixels.width() ||
      image.height() > kLargestPicturePixels.height()) {
    image = image.scaled(kLargestPicturePixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  Image1->setPixmap(QPixmap::fromImage(image));
  Image1->resize(image.size());
  SizeToPicture();
}

void Vquad::ShowAtScale(double scale) {
  if (!std::isfinite(scale) || scale <= 1.0) return;
  scale_ = scale;
  QFont font = Fonts::Window();
  font.setPointSizeF(font.pointSizeF() * scale);
  setFont(font);
  const QPixmap shown = Image1->pixmap();
  if (!shown.isNull()) {
    const QSize target = (QSizeF(shown.size()) * scale).toSize().boundedTo(kLargestPicturePixels);
    const QPixmap enlarged = shown.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Image1->setPixmap(enlarged);
    Image1->resize(enlarged.size());
  }
  SizeToPicture();
}

void Vquad::SizeToPicture() {
  const double pictureWidth = Twips::FromPixels(Image1->width());  // inner units across
  const double pictureHeight = Twips::FromPixels(Image1->height()) / kTwipsPerInnerUnitY;
  const double outerWidth = pictureWidth + kExtraOuterWidth;
  const double outerHeight = pictureHeight + kExtraOuterHeight;
  const double textTop = (pictureHeight + kTextBelowPicture) * kTwipsPerInnerUnitY;
  Text1->setGeometry(Px(kTextLeft), Px(textTop), Px(pictureWidth), Px(kTextHeight * scale_));
  const int clientWidth =
      std::max(Px(outerWidth - kDesignFrameWidth), Text1->geometry().right() + 1 + Px(kEdgeMargin));
  const int clientHeight = std::max(Px(outerHeight - kDesignFrameHeight),
                                    Text1->geometry().bottom() + 1 + Px(kEdgeMargin));
  setFixedSize(clientWidth, clientHeight);
}

void Vquad::LookUpDescription(const QString& featureName) {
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
  GLOBAL.CaptionKey = QString::fromLatin1(lookup.lastKeyRead.c_str()).toStdString();
  const std::string text = lookup.Text();
  const qsizetype length = qsizetype(std::strlen(text.c_str()));  // up to a stray NUL, as before
  QString shown = QString::fromLatin1(text.data(), std::min(length, kCaptionCharacterLimit));
  if (length > kCaptionCharacterLimit) shown += QChar(0x2026);  // "…"
  Text1->setPlainText(shown);
}

void Vquad::closeEvent(QCloseEvent* event) {
  if (!unloaded_) {
    unloaded_ = true;
    // Closing does not give the overlays back; only Clear does.
    overlays_.SetUsable(false);
    GLOBAL.HoverFeatureName.clear();
    GLOBAL.CaptionKey.clear();
    GLOBAL.CloseUpOpen = 0;
    GLOBAL.OverlayReset = 0;
    emit Unloaded();
  }
  event->accept();
}

void Vquad::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
    overlays_.SetUsable(false);
  }
  QWidget::changeEvent(event);
}
