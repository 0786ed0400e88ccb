#pragma once

#include <QObject>

class QWidget;

// Night vision: every window of the program in dark reds, pictures included, so an observer
// at the eyepiece keeps the eyes' dark adaptation. Each top-level window is drawn through a
// red colourising pass while it is on; windows opened later get it as they show.
class NightVision : public QObject {
  Q_OBJECT

 public:
  static NightVision& Instance();

  bool On() const { return on_; }
  void SetOn(bool on);
  void Toggle() { SetOn(!on_); }

  // The red that white becomes while on: bright enough to read, dim enough for dark eyes.
  static constexpr int kBrightRed = 200;

 signals:
  void Changed(bool on);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  NightVision() = default;
  void Apply(QWidget* window) const;

  bool on_ = false;
  bool filtering_ = false;
};
