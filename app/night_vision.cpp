#include "app/night_vision.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsColorizeEffect>
#include <QWidget>

namespace {
// Marks the effect as ours, so a window's own effect is never taken away.
constexpr char kEffectName[] = "NightVisionEffect";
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
  if (on_ && !filtering_) {
    qApp->installEventFilter(this);
    filtering_ = true;
  }
  for (QWidget* window : QApplication::topLevelWidgets()) Apply(window);
  emit Changed(on_);
}

void NightVision::Apply(QWidget* window) const {
  if (!window) return;
  auto* current = qobject_cast<QGraphicsColorizeEffect*>(window->graphicsEffect());
  const bool ours = current && current->objectName() == QLatin1String(kEffectName);
  if (on_ && !ours && !window->graphicsEffect()) {
    auto* effect = new QGraphicsColorizeEffect(window);
    effect->setObjectName(QString::fromLatin1(kEffectName));
    // Grey levels become reds from black to a dim bright red; nothing blue or green is left.
    effect->setColor(QColor(kBrightRed, 0, 0));
    effect->setStrength(1.0);
    window->setGraphicsEffect(effect);
  } else if (!on_ && ours) {
    window->setGraphicsEffect(nullptr);
  }
}

bool NightVision::eventFilter(QObject* watched, QEvent* event) {
  if (on_ && event->type() == QEvent::Show) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->isWindow()) Apply(widget);
  }
  return QObject::eventFilter(watched, event);
}
