#include "app/night_vision.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {
// Marks the effect as ours, so a window's own effect is never taken away.
constexpr char kEffectName[] = "NightVisionEffect";
// Remembers whether a window filled its own background before night vision made it.
constexpr char kOwnFillProperty[] = "nightVisionOwnFill";
}  // namespace

QRgb RedNightEffect::Red(QRgb pixel) {
  // Rec. 601 weights in 1/256.
  const int luma = (qRed(pixel) * 77 + qGreen(pixel) * 150 + qBlue(pixel) * 29) >> 8;
  return qRgba(luma * kBrightestRed / 255, 0, 0, qAlpha(pixel));
}

void RedNightEffect::draw(QPainter* painter) {
  QPoint offset;
  const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
  if (source.isNull()) return;
  QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) line[x] = Red(line[x]);
  }
  image.setDevicePixelRatio(source.devicePixelRatio());
  const QTransform saved = painter->worldTransform();
  painter->setWorldTransform(QTransform());
  painter->drawImage(offset, image);
  painter->setWorldTransform(saved);
}

namespace {
// Dark ground and light text, so the red pass gives dark reds with readable text. Buttons
// stay lit keys with dark captions: the main window gives its buttons black captions.
QPalette NightPalette() {
  QPalette palette;
  const QColor ground(24, 24, 24), raised(48, 48, 48), text(220, 220, 220);
  palette.setColor(QPalette::Window, ground);
  palette.setColor(QPalette::Base, QColor(12, 12, 12));
  palette.setColor(QPalette::AlternateBase, raised);
  palette.setColor(QPalette::Button, QColor(150, 150, 150));
  palette.setColor(QPalette::ButtonText, QColor(10, 10, 10));
  palette.setColor(QPalette::Highlight, QColor(90, 90, 90));
  for (QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::HighlightedText, QPalette::ToolTipText}) {
    palette.setColor(role, text);
  }
  palette.setColor(QPalette::ToolTipBase, raised);
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(110, 110, 110));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(110, 110, 110));
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(110, 110, 110));
  return palette;
}
}  // namespace

NightVision& NightVision::Instance() {
  static NightVision* instance = [] {
    auto* vision = new NightVision;
    vision->setParent(qApp);
    return vision;
  }();
  return *instance;
}

void NightVision::SetOn(bool on) {
  if (on == on_) return;
  on_ = on;
  if (on_) {
    daylight_ = QApplication::palette();
    QApplication::setPalette(NightPalette());
  } else {
    QApplication::setPalette(daylight_);
  }
  // Windows shown while it is on get the pass too; off, no event needs looking at.
  if (on_) {
    qApp->installEventFilter(this);
  } else {
    qApp->removeEventFilter(this);
  }
  for (QWidget* window : QApplication::topLevelWidgets()) Apply(window);
  emit Changed(on_);
}

void NightVision::Apply(QWidget* window) const {
  if (!window) return;
  QGraphicsEffect* current = window->graphicsEffect();
  const bool ours = current && current->objectName() == QLatin1String(kEffectName);
  if (on_ && !current) {
    auto* effect = new RedNightEffect(window);
    effect->setObjectName(QString::fromLatin1(kEffectName));
    window->setGraphicsEffect(effect);
    // A window's ground is drawn outside the pass unless the window fills it itself.
    window->setProperty(kOwnFillProperty, window->autoFillBackground());
    window->setAutoFillBackground(true);
  } else if (!on_ && ours) {
    window->setGraphicsEffect(nullptr);
    window->setAutoFillBackground(window->property(kOwnFillProperty).toBool());
  }
}

bool NightVision::eventFilter(QObject* watched, QEvent* event) {
  if (on_ && event->type() == QEvent::Show) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->isWindow()) Apply(widget);
  }
  return QObject::eventFilter(watched, event);
}
