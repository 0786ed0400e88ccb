#pragma once

#include <QGraphicsEffect>
#include <QObject>
#include <QPalette>
#include <optional>

class QWidget;

// Draws a window in reds only: each pixel's brightness becomes a red of the same rank.
class RedNightEffect : public QGraphicsEffect {
  Q_OBJECT

 public:
  using QGraphicsEffect::QGraphicsEffect;

  // The red that white becomes: readable, dim enough for dark-adapted eyes.
  static constexpr int kBrightestRed = 170;

  // One pixel as the effect draws it (premultiplied ARGB).
  static QRgb Red(QRgb pixel);

 protected:
  void draw(QPainter* painter) override;
};

// Contrast of two colours as they look after the red pass, measured as WCAG does but with
// the red alone as the light: at least 4.5 keeps text legible.
double NightContrast(const QColor& text, const QColor& ground);

// A widget's own colours made legible after the red pass: where a text colour and its ground
// fall below 4.5 : 1, the ground goes dark and the text light. `shownGround` is the ground its
// window text is really drawn on when that is another widget's (it does not fill its own):
// then only the text changes.
QPalette LegibleAtNight(const QPalette& palette,
                        const std::optional<QColor>& shownGround = std::nullopt);

// Night vision: every window of the program in dark reds, pictures included, so an observer
// at the eyepiece keeps the eyes' dark adaptation. The palette turns dark and each top-level
// window is drawn through a red pass while it is on; windows opened later get it as they show.
class NightVision : public QObject {
  Q_OBJECT

 public:
  static NightVision& Instance();

  bool On() const { return on_; }
  void SetOn(bool on);
  void Toggle() { SetOn(!on_); }

 signals:
  void Changed(bool on);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  NightVision() = default;
  void Apply(QWidget* window);
  // The widgets' own palettes made legible, or given back.
  void ApplyPalettes(QWidget* window);
  void ApplyPalette(QWidget* widget);

  bool settingPalette_ = false;

  QPalette daylight_;
  bool on_ = false;
};
