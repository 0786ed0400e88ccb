#pragma once

#include <QObject>

class DisplayedDate;
class InformationPanel;
class QLabel;
class QPushButton;
struct DateStepState;
struct PanelEphemeris;

// "Current" and the six date buttons: reads the displayed date and the program-wide state,
// lets the core compute, writes the date fields, the panel lines and the phase picture.
class MoonDateControls : public QObject {
  Q_OBJECT

 public:
  struct Buttons {
    QPushButton* current;    // "Current"
    QPushButton* dayUp;      // "d+"
    QPushButton* dayDown;    // "d-"
    QPushButton* monthUp;    // "m+"
    QPushButton* monthDown;  // "m-"
    QPushButton* yearUp;     // "+"
    QPushButton* yearDown;   // "-"
  };

  // `phasePicture` is the box the phase picture is shown in.
  MoonDateControls(const Buttons& buttons, DisplayedDate& date, InformationPanel& panel,
                   QLabel& phasePicture, QObject* parent);

  // "Current": the Moon for today, from the system clock.
  void Current();

  // One press of a date button: the step rule changes the fields and counters, then the Moon
  // for the new date is shown.
  void Step(void (*rule)(DateStepState& state, int todaysYear));

  // The Moon for the date fields as they read, with the fixed-date table.
  void ShowEphemerisForFields();

  // Loads the picture that GLOBAL.AgeDay picks from GLOBAL.PhaseFolder into the phase box. A
  // missing or unreadable file leaves the box black with the file's name in it.
  void ShowPhasePicture();

  // Shows the phase picture `scale` times its own size (the box grown with an enlarged window),
  // smoothly: the pictures have no larger source. 1 shows them as they are.
  void SetPictureScale(double scale);

 signals:
  // A date button has stepped the date fields to this date (as the fields read, unchecked).
  void DateStepped(int day, int month, int year);

 private:
  DateStepState ReadState() const;
  void WriteState(const DateStepState& state);
  void Show(const PanelEphemeris& panel);

  DisplayedDate& date_;
  InformationPanel& panel_;
  QLabel& phasePicture_;
  int shownPicture_ = 0;  // the phase picture the last ephemeris chose
  double pictureScale_ = 1.0;
};
