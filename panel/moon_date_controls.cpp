/*
 * Connects "Current" and the six date buttons to the panel. A step press copies the shown fields
 * and GLOBAL's step counters into a DateStepState and lets the rule change it. It then writes the
 * fields back, hands the counters to Session, and computes the Moon for the fields as they now
 * read. "Current" computes for the clock's date instead. Both paths end in Show, which writes the
 * four panel lines, records CalcYear and AgeDay through Session, and loads the chosen phase
 * picture into the box, scaled to fit it.
 */
#include "panel/moon_date_controls.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "panel/date_stepper.h"
#include "panel/moon_ephemeris.h"
#include "panel/panel_ephemeris.h"
#include "session/session.h"
#include "state/global.h"
#include "text/number_text.h"
#include "widgets/clock.h"
#include "widgets/displayed_date.h"
#include "widgets/fonts.h"
#include "widgets/information_panel.h"
#include "widgets/picture_file.h"
#include "widgets/program_folder.h"

namespace {

constexpr double kMissingPictureFontPoints = 6.0;  // the name must fit the 69-pixel box

}  // namespace

// The references are kept, so the date, panel and picture box must outlive this object.
MoonDateControls::MoonDateControls(const Buttons& buttons, DisplayedDate& date,
                                   InformationPanel& panel, QLabel& phasePicture, QObject* parent)
    : QObject(parent), date_(date), panel_(panel), phasePicture_(phasePicture) {
  connect(buttons.current, &QPushButton::clicked, this, &MoonDateControls::Current);
  // The day and month rules never need today's year; "+" and "-" do on their first press.
  const struct {
    QPushButton* button;
    void (*rule)(DateStepState&, int);
  } steps[] = {
      {buttons.dayUp, [](DateStepState& s, int) { DateStepper::DayUp(s); }},
      {buttons.dayDown, [](DateStepState& s, int) { DateStepper::DayDown(s); }},
      {buttons.monthUp, [](DateStepState& s, int) { DateStepper::MonthUp(s); }},
      {buttons.monthDown, [](DateStepState& s, int) { DateStepper::MonthDown(s); }},
      {buttons.yearUp, [](DateStepState& s, int year) { DateStepper::YearUp(s, year); }},
      {buttons.yearDown, [](DateStepState& s, int year) { DateStepper::YearDown(s, year); }},
  };
  // Each capture-less lambda converts to the plain function pointer Step takes. The pointer is
  // captured by value, so the local table can go once the constructor returns.
  for (const auto& step : steps) {
    connect(step.button, &QPushButton::clicked, this, [this, rule = step.rule] { Step(rule); });
  }
}

// Each Session call emits DateChanged, so listeners see several signals for one press. CurDay,
// CurMonth and CurYear change only with the last call, after the panel and picture are shown.
void MoonDateControls::Current() {
  Session::EphemerisShown();
  const QDate today = Clock::Today();
  const PanelEphemeris panel = CurrentEphemeris(today.day(), today.month(), today.year());
  date_.Show(panel.fields);
  Show(panel);
  Session::DateShown(today.day(), today.month(), today.year());
}

// Today's year is read on every press, although only the year rules use it.
void MoonDateControls::Step(void (*rule)(DateStepState& state, int todaysYear)) {
  DateStepState state = ReadState();
  rule(state, Clock::Today().year());
  WriteState(state);
  // The Moon is computed from the fields as DisplayedDate reports them after WriteState, not from
  // the local copy.
  ShowEphemerisForFields();
  // The signal carries the numbers read back from the written texts, truncated to int.
  emit DateStepped(static_cast<int>(ReadNumber(state.fields.day)),
                   static_cast<int>(ReadNumber(state.fields.month)),
                   static_cast<int>(ReadNumber(state.fields.year)));
}

void MoonDateControls::ShowEphemerisForFields() {
  Session::EphemerisShown();
  Show(FieldsEphemeris(date_.Fields()));
}

// The picture is scaled by pictureScale_ first and then fitted to the box. For example, a 69-pixel
// picture at scale 2 becomes 138 pixels; in a 100-pixel box it is scaled again to 100, keeping its
// aspect ratio.
void MoonDateControls::ShowPhasePicture() {
  const std::string file = PhasePictureFile(shownPicture_);
  const QString path = QString::fromStdString(NativePath(GLOBAL.PhaseFolder + file));
  QLabel* box = &phasePicture_;
  box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  PictureLoad picture = LoadPictureFile(path.toStdString());
  if (picture.ok() && pictureScale_ != 1.0) {
    picture.image = picture.image.scaled(picture.image.size() * pictureScale_, Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation);
  }
  if (picture.ok()) {
    // Clears the tooltip an earlier failure may have set.
    box->setToolTip(QString());
    // A picture larger than its box would show only its corner.
    const QSize room = box->contentsRect().size();
    const bool fits =
        picture.image.width() <= room.width() && picture.image.height() <= room.height();
    box->setPixmap(QPixmap::fromImage(
        fits ? picture.image
             : picture.image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return;
  }
  // A box on every date step would make stepping unusable; name the file in the box instead.
  const QString shortName = QFileInfo(path).fileName();
  const QString problem =
      picture.missing ? QStringLiteral("missing") : QStringLiteral("unreadable");
  // Setting the text replaces any pixmap in the label. The tooltip carries the full path and the
  // loader's reason.
  box->setFont(Fonts::Small(kMissingPictureFontPoints));
  box->setWordWrap(true);
  box->setText(shortName + QLatin1Char('\n') + problem);
  box->setToolTip(QStringLiteral("Phase picture %1: %2").arg(path, picture.reason));
}

void MoonDateControls::SetPictureScale(double scale) {
  // Rejects zero, negative and NaN scales, and skips reloading when the scale is unchanged.
  if (!(scale > 0) || scale == pictureScale_) return;
  pictureScale_ = scale;
  // Only a box that shows a picture (or names a missing one) is shown again.
  if (!phasePicture_.pixmap().isNull() || !phasePicture_.text().isEmpty()) ShowPhasePicture();
}

// Assigning GLOBAL through the counters base copies only the counter fields into the state.
DateStepState MoonDateControls::ReadState() const {
  DateStepState state;
  static_cast<DateStepCounters&>(state) = GLOBAL;
  state.fields = date_.Fields();
  return state;
}

// The fields are shown before Session copies the counters back into GLOBAL and signals
// DateChanged.
void MoonDateControls::WriteState(const DateStepState& state) {
  date_.Show(state.fields);
  Session::StepCountersChanged(state);
}

// shownPicture_ must be set before ShowPhasePicture, which reads it to pick the file.
void MoonDateControls::Show(const PanelEphemeris& panel) {
  panel_.ShowLines(PanelWriter::Ephemeris, QString::fromStdString(panel.dateLine),
                   QString::fromStdString(panel.ageLine), QString::fromStdString(panel.radiiLine),
                   QString::fromStdString(panel.kmLine));
  Session::EphemerisComputed(panel.calcYear, panel.ageDay);
  shownPicture_ = panel.pictureNumber;
  ShowPhasePicture();
}
