/*
 * Connects the viewer's Current button and six date buttons to the ephemeris core and writes the
 * results back to the viewer. For each date press, ReadState copies the three date labels (Label15
 * day, Label16 month, Label17 year) and the step counters from GLOBAL into a DateStepState. The
 * step rule edits that copy, and WriteState copies it back. Show then writes the four panel lines,
 * stores GLOBAL.AgeDay and only after that calls ShowPhasePicture, which reads AgeDay to pick the
 * picture.
 */
#include "ephemeris/moon_panel.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "app/viewer.h"
#include "ephemeris/date_stepper.h"
#include "ephemeris/moon_ephemeris.h"
#include "ephemeris/panel_ephemeris.h"
#include "state/global.h"
#include "text/number_text.h"
#include "widgets/clock.h"
#include "widgets/fonts.h"
#include "widgets/information_panel.h"
#include "widgets/picture_file.h"
#include "widgets/program_folder.h"

namespace {

constexpr double kMissingPictureFontPoints = 6.0;  // the name must fit the 69-pixel box

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

// The viewer is the QObject parent, so Qt deletes the panel with the viewer and the viewer_
// reference stays valid for the panel's whole life.
MoonPanel::MoonPanel(Viewer& viewer) : QObject(&viewer), viewer_(viewer) {
  connect(viewer_.Command5, &QPushButton::clicked, this, &MoonPanel::Current);
  // The day and month rules never need today's year; "+" and "-" do on their first press.
  const struct {
    QPushButton* button;
    // The captureless lambdas below convert to this plain function pointer, the type Step takes;
    // the int is today's year, which only the year rules use.
    void (*rule)(DateStepState&, int);
  } steps[] = {
      {viewer_.Command7, [](DateStepState& s, int) { DateStepper::DayUp(s); }},
      {viewer_.Command13, [](DateStepState& s, int) { DateStepper::DayDown(s); }},
      {viewer_.Command8, [](DateStepState& s, int) { DateStepper::MonthUp(s); }},
      {viewer_.Command14, [](DateStepState& s, int) { DateStepper::MonthDown(s); }},
      {viewer_.Command9, [](DateStepState& s, int year) { DateStepper::YearUp(s, year); }},
      {viewer_.Command10, [](DateStepState& s, int year) { DateStepper::YearDown(s, year); }},
  };
  for (const auto& step : steps) {
    // The rule pointer is copied into each connection because the steps array lives only for the
    // constructor.
    connect(step.button, &QPushButton::clicked, this, [this, rule = step.rule] { Step(rule); });
  }
}

// The labels are filled from the core's formatted fields for today, and the Cur counters are then
// parsed back from those same fields, so the next step starts from what the labels show.
void MoonPanel::Current() {
  GLOBAL.EphemerisShown = 1;
  const QDate today = Clock::Today();
  const PanelEphemeris panel = CurrentEphemeris(today.day(), today.month(), today.year());
  viewer_.Label17->setText(Text(panel.fields.year));
  viewer_.Label16->setText(Text(panel.fields.month));
  viewer_.Label15->setText(Text(panel.fields.day));
  Show(panel);
  GLOBAL.CurDay = static_cast<int>(ReadNumber(panel.fields.day));
  GLOBAL.CurMonth = static_cast<int>(ReadNumber(panel.fields.month));
  GLOBAL.CurYear = static_cast<int>(ReadNumber(panel.fields.year));
}

// State is read afresh on every press, so edits made to the labels or GLOBAL between presses are
// taken up. The signal carries the stepped fields as parsed, without a validity check.
void MoonPanel::Step(void (*rule)(DateStepState& state, int todaysYear)) {
  DateStepState state = ReadState();
  rule(state, Clock::Today().year());
  WriteState(state);
  ShowEphemerisForFields();
  emit DateStepped(static_cast<int>(ReadNumber(state.fields.day)),
                   static_cast<int>(ReadNumber(state.fields.month)),
                   static_cast<int>(ReadNumber(state.fields.year)));
}

// Unlike Current, this takes the date from the label text rather than the clock.
void MoonPanel::ShowEphemerisForFields() {
  GLOBAL.EphemerisShown = 1;
  const DateFields fields{viewer_.Label15->text().toStdString(),
                          viewer_.Label16->text().toStdString(),
                          viewer_.Label17->text().toStdString()};
  Show(FieldsEphemeris(fields));
}

// Depends on GLOBAL.AgeDay being current; Show sets it just before calling this.
void MoonPanel::ShowPhasePicture() {
  const std::string file = PhasePictureFile(PhasePictureNumber(GLOBAL.AgeDay));
  const QString path = QString::fromStdString(NativePath(GLOBAL.PhaseFolder + file));
  QLabel* box = viewer_.Picture2;
  box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const PictureLoad picture = LoadPictureFile(path.toStdString());
  if (picture.ok()) {
    // Clears any tooltip left by an earlier failed load.
    box->setToolTip(QString());
    // A picture larger than its box would show only its corner.
    const QSize room = box->contentsRect().size();
    // A picture that fits is shown at its own size in the top-left corner. A larger one is scaled
    // down to the content rectangle, keeping its aspect ratio.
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
  box->setFont(Fonts::Small(kMissingPictureFontPoints));
  box->setWordWrap(true);
  box->setText(shortName + QLatin1Char('\n') + problem);
  // The box shows only the short name; the full path and the loader's reason go to the tooltip.
  box->setToolTip(QStringLiteral("Phase picture %1: %2").arg(path, picture.reason));
}

// Mirrors WriteState field for field. A counter added to DateStepState but missing from either
// function would be lost after a step.
DateStepState MoonPanel::ReadState() const {
  DateStepState state;
  state.fields =
      DateFields{viewer_.Label15->text().toStdString(), viewer_.Label16->text().toStdString(),
                 viewer_.Label17->text().toStdString()};
  state.CurDay = GLOBAL.CurDay;
  state.CurMonth = GLOBAL.CurMonth;
  state.CurYear = GLOBAL.CurYear;
  state.YearStepStarted = GLOBAL.YearStepStarted;
  state.StepDayUp = GLOBAL.StepDayUp;
  state.StepMonthUp = GLOBAL.StepMonthUp;
  state.StepDayDown = GLOBAL.StepDayDown;
  state.StepMonthDown = GLOBAL.StepMonthDown;
  return state;
}

void MoonPanel::WriteState(const DateStepState& state) {
  viewer_.Label15->setText(Text(state.fields.day));
  viewer_.Label16->setText(Text(state.fields.month));
  viewer_.Label17->setText(Text(state.fields.year));
  GLOBAL.CurDay = state.CurDay;
  GLOBAL.CurMonth = state.CurMonth;
  GLOBAL.CurYear = state.CurYear;
  GLOBAL.YearStepStarted = state.YearStepStarted;
  GLOBAL.StepDayUp = state.StepDayUp;
  GLOBAL.StepMonthUp = state.StepMonthUp;
  GLOBAL.StepDayDown = state.StepDayDown;
  GLOBAL.StepMonthDown = state.StepMonthDown;
}

void MoonPanel::Show(const PanelEphemeris& panel) {
  GLOBAL.CalcYear = panel.calcYear;
  viewer_.Information->ShowLines(PanelWriter::Ephemeris, Text(panel.dateLine), Text(panel.ageLine),
                                 Text(panel.radiiLine), Text(panel.kmLine));
  GLOBAL.AgeDay = panel.ageDay;
  ShowPhasePicture();
}
