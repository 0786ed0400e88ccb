#pragma once

#include <QObject>

struct DateStepState;
struct PanelEphemeris;
class Viewer;

// Wires "Current" and the six date buttons to the viewer: reads the date fields and the
// program-wide state, lets the core compute, writes the panel lines and the phase picture.
class MoonPanel : public QObject {
  Q_OBJECT

 public:
  explicit MoonPanel(Viewer& viewer);

  // "Current": the Moon for today, from the system clock.
  void Current();

  // One press of a date button: the step rule changes the fields and counters, then the Moon
  // for the new date is shown.
  void Step(void (*rule)(DateStepState& state, int todaysYear));

  // The Moon for the date fields as they read, with the fixed-date table.
  void ShowEphemerisForFields();

  // Loads the picture that GLOBAL.AgeDay picks from GLOBAL.PhaseFolder into Picture2. A
  // missing or unreadable file leaves the box black with the file's name in it.
  void ShowPhasePicture();

 signals:
  // A date button has stepped the date fields to this date (as the fields read, unchecked).
  void DateStepped(int day, int month, int year);

 private:
  DateStepState ReadState() const;
  void WriteState(const DateStepState& state);
  void Show(const PanelEphemeris& panel);

  Viewer& viewer_;
};
