#include "app/night_vision.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QVariant>
#include <QWidget>

namespace {
// Marks the effect as ours, so a window's own effect is never taken away.
constexpr char kEffectName[] = "NightVisionEffect";
// Remembers whether a window filled its own background before night vision made it.
constexpr char kOwnFillProperty[] = "nightVisionOwnFill";
// A widget's own palette kept while night vision shows a legible one, and the one shown.
constexpr char kDayPaletteProperty[] = "nightVisionDayPalette";
constexpr char kNightPaletteProperty[] = "nightVisionNightPalette";

constexpr double kLegibleContrast = 4.5;
constexpr int kDarkGroundLuma = 24;
// The red pass keeps only brightness, so text made lighter goes all the way: white, the
// brightest red.
constexpr int kLightTextLuma = 255;

int Luma(const QColor& c) {
  return (c.red() * 77 + c.green() * 150 + c.blue() * 29) >> 8;
}

// sRGB channel to linear light.
double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor Darkened(const QColor& c, int luma) {
  const int own = Luma(c);
  if (own <= luma) return c;
  const double t = static_cast<double>(luma) / own;
  return QColor(static_cast<int>(c.red() * t), static_cast<int>(c.green() * t),
                static_cast<int>(c.blue() * t), c.alpha());
}

QColor Lightened(const QColor& c, int luma) {
  const int own = Luma(c);
  if (own >= luma) return c;
  const double t = static_cast<double>(luma - own) / (255 - own);
  const auto up = [t](int v) { return static_cast<int>(std::ceil(v + t * (255 - v))); };
  return QColor(std::min(255, up(c.red())), std::min(255, up(c.green())),
                std::min(255, up(c.blue())), c.alpha());
}
}  // namespace

double NightContrast(const QColor& text, const QColor& ground) {
  // Only red is left after the pass, so its linear light stands for the luminance.
  const auto light = [](const QColor& c) {
    return Linear(qRed(RedNightEffect::Red(c.rgb())) / 255.0);
  };
  const double a = light(text), b = light(ground);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QPalette LegibleAtNight(const QPalette& palette, const std::optional<QColor>& shownGround) {
  QPalette night = palette;
  static const std::pair<QPalette::ColorRole, QPalette::ColorRole> kPairs[] = {
      {QPalette::WindowText, QPalette::Window},
      {QPalette::Text, QPalette::Base},
      {QPalette::ButtonText, QPalette::Button}};
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    for (const auto& [textRole, groundRole] : kPairs) {
      const QColor text = palette.color(group, textRole);
      const bool ownGround = groundRole != QPalette::Window || !shownGround;
      const QColor ground = ownGround ? palette.color(group, groundRole) : *shownGround;
      if (NightContrast(text, ground) >= kLegibleContrast) continue;
      night.setColor(group, textRole, Lightened(text, kLightTextLuma));
      if (ownGround) night.setColor(group, groundRole, Darkened(ground, kDarkGroundLuma));
    }
  }
  return night;
}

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
// Dark grounds and light text, so the red pass gives dark reds with readable text. Buttons are
// dark keys with light captions too: the style draws tabs, headers and the tab pages' ground in
// the button colour, under text in the window's text colour. (The main window's buttons keep
// their own designed colours, made legible one by one.) Greyed text stays readable, at least
// 3 : 1 on every ground, as do the placeholder of an empty box and links.
QPalette NightPalette() {
  QPalette palette;
  const QColor ground(24, 24, 24), raised(48, 48, 48), text(230, 230, 230), greyed(180, 180, 180);
  palette.setColor(QPalette::Window, ground);
  palette.setColor(QPalette::Base, QColor(12, 12, 12));
  palette.setColor(QPalette::AlternateBase, raised);
  palette.setColor(QPalette::Button, raised);
  palette.setColor(QPalette::Highlight, QColor(90, 90, 90));
  // The style's bevels and frames, from light to dark.
  palette.setColor(QPalette::Light, QColor(96, 96, 96));
  palette.setColor(QPalette::Midlight, QColor(72, 72, 72));
  palette.setColor(QPalette::Mid, QColor(36, 36, 36));
  palette.setColor(QPalette::Dark, QColor(16, 16, 16));
  palette.setColor(QPalette::Shadow, Qt::black);
  for (QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText,
        QPalette::ToolTipText, QPalette::BrightText}) {
    palette.setColor(role, text);
  }
  palette.setColor(QPalette::ToolTipBase, raised);
  palette.setColor(QPalette::PlaceholderText, greyed);
  palette.setColor(QPalette::Link, QColor(200, 215, 255));
  palette.setColor(QPalette::LinkVisited, QColor(225, 200, 255));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    palette.setColor(QPalette::Disabled, role, greyed);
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

namespace {
// The colour a widget's text is read against where it does not fill its own ground: the ground
// of the nearest one under it that does (as shown at night), or the window's.
std::optional<QColor> ShownGround(const QWidget* widget) {
  if (widget->autoFillBackground() || widget->isWindow()) return std::nullopt;
  for (const QWidget* under = widget->parentWidget(); under; under = under->parentWidget()) {
    if (under->autoFillBackground() || under->isWindow())
      return under->palette().color(under->backgroundRole());
  }
  return std::nullopt;
}
}  // namespace

void NightVision::ApplyPalette(QWidget* widget) {
  const QVariant day = widget->property(kDayPaletteProperty);
  settingPalette_ = true;
  if (on_ && widget->testAttribute(Qt::WA_SetPalette)) {
    if (!day.isValid())
      widget->setProperty(kDayPaletteProperty, QVariant::fromValue(widget->palette()));
    // The colours the widget did not set itself come from the night's palette: judge those.
    const QPalette shown = widget->property(kDayPaletteProperty)
                               .value<QPalette>()
                               .resolve(widget->parentWidget() ? widget->parentWidget()->palette()
                                                               : QApplication::palette());
    const QPalette night = LegibleAtNight(shown, ShownGround(widget));
    widget->setPalette(night);
    widget->setProperty(kNightPaletteProperty, QVariant::fromValue(night));
  } else if (!on_ && day.isValid()) {
    // A palette that code changed while night vision was on is the day's now: keep it.
    if (widget->palette() == widget->property(kNightPaletteProperty).value<QPalette>())
      widget->setPalette(day.value<QPalette>());
    widget->setProperty(kDayPaletteProperty, QVariant());
    widget->setProperty(kNightPaletteProperty, QVariant());
  }
  settingPalette_ = false;
}

void NightVision::ApplyPalettes(QWidget* window) {
  ApplyPalette(window);
  for (QWidget* widget : window->findChildren<QWidget*>()) ApplyPalette(widget);
}

void NightVision::Apply(QWidget* window) {
  if (!window) return;
  ApplyPalettes(window);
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
  // Colours a window sets while night vision is on are the day's; show them legible.
  if (on_ && !settingPalette_ && event->type() == QEvent::PaletteChange &&
      watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->testAttribute(Qt::WA_SetPalette) &&
        widget->palette() != widget->property(kNightPaletteProperty).value<QPalette>()) {
      widget->setProperty(kDayPaletteProperty, QVariant());
      ApplyPalette(widget);
    }
  }
  return QObject::eventFilter(watched, event);
}
