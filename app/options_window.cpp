/*
 * Builds and runs the options dialog: four framed switch rows, a night-vision box and two buttons,
 * all at designed twip positions. Ten-degree lines, northern phase view and reset location take
 * effect only through OK, which hands them to Session and saves them; reject puts those boxes back
 * to what GLOBAL and the last OK hold. Remote Control Only, night vision and printing act as soon
 * as they are clicked, and all but night vision then hide the dialog. A left click on a row's
 * caption works its box through the event filter.
 */
#include "app/options_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/main_window.h"
#include "app/night_vision.h"
#include "app/print_view.h"
#include "app/remembered_settings.h"
#include "session/session.h"
#include "state/global.h"
#include "widgets/control_descriptions.h"
#include "widgets/fonts.h"
#include "widgets/form_controls.h"
#include "widgets/program_folder.h"
#include "widgets/twips.h"

namespace {

using Form::MakeButton;
using Form::Place;

// Designed placement, twips. The client area is tall enough for the buttons' lower edge and
// a margin below them.
constexpr int kLeft = 3090;
constexpr int kTop = 3300;
constexpr int kClientWidth = 3555;
constexpr int kClientHeight = 3495;

// One ground colour is shared by the dialog, each frame and each caption, so the captions blend
// into their frames.
const QColor kBackground(128, 64, 64);

// Joined to the program folder; reject ticks the northern box only when GLOBAL.PhaseFolder equals
// the joined northern path exactly, so any other folder reads as unticked.
constexpr char kPhaseFolder[] = "\\phase";
constexpr char kNorthernPhaseFolder[] = "\\phase\\north";  // the same days drawn north up

// Every row: a frame holding a check box and its label at the same places.
constexpr int kCheckLeft = 360, kCheckTop = 240, kCheckSize = 200;
constexpr int kLabelLeft = 720, kLabelTop = 240, kLabelHeight = 255;

// Pointers to members let one loop build every row and store its three controls in the named
// OptionsWindow fields, and let eventFilter map a caption back to its box; check and label places
// are relative to the frame.
struct SwitchRow {
  QFrame* OptionsWindow::*frame;
  QCheckBox* OptionsWindow::*check;
  QLabel* OptionsWindow::*label;
  const char* frameName;
  const char* checkName;
  const char* labelName;
  int frameLeft, frameTop, frameWidth, frameHeight;
  const char* caption;
  int red, green, blue;
  int labelWidth;
};
// Rows sit 720 twips apart (tops 0, 720, 1440, 2160) and are 615 high, leaving 105 twips between
// frames and the night-vision box below 2775.
constexpr SwitchRow kRows[] = {
    {&OptionsWindow::tenDegreeFrame, &OptionsWindow::tenDegreeLinesCheck,
     &OptionsWindow::tenDegreeLinesCaption, "Frame1", "Check3D1", "Label1", 120, 0, 3375, 615,
     "10 degree lines ON", 0, 255, 255, 2055},
    {&OptionsWindow::remoteOnlyFrame, &OptionsWindow::remoteOnlyCheck,
     &OptionsWindow::remoteOnlyCaption, "Frame2", "Check3D2", "Label2", 120, 720, 3375, 615,
     "Remote Control Only", 128, 128, 255, 2055},
    {&OptionsWindow::resetLocationFrame, &OptionsWindow::resetLocationCheck,
     &OptionsWindow::resetLocationCaption, "Frame3", "Check3D3", "Label3", 120, 1440, 3375, 615,
     "Reset Rise/Set Location", 255, 128, 0, 2175},
    {&OptionsWindow::northernPhaseFrame, &OptionsWindow::northernPhaseCheck,
     &OptionsWindow::northernPhaseCaption, "Frame4", "Check3D4", "Label4", 120, 2160, 3375, 615,
     "Northern Lunar Phase View", 255, 0, 255, 2535},
};

// Setting the Window colour alone draws nothing on a child widget; autoFillBackground makes the
// widget paint that colour itself.
void Fill(QWidget* widget, const QColor& background, const QColor& text) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, text);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace

OptionsWindow::OptionsWindow(MainWindow& viewer)
    : QDialog(&viewer, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      viewer_(viewer) {
  setObjectName(QStringLiteral("Options"));
  setWindowTitle(QStringLiteral("Selenara Options"));
  BuildLayout();
}

void OptionsWindow::BuildLayout() {
  setFont(Fonts::Window());
  Fill(this, kBackground, Qt::white);
  // For a dialog, move sets its position on the screen, not inside the viewer.
  setFixedSize(Twips::Size(kClientWidth, kClientHeight));
  move(Twips::ToPixels(kLeft), Twips::ToPixels(kTop));

  for (const SwitchRow& row : kRows) {
    auto* frame = new QFrame(this);
    frame->setObjectName(QString::fromLatin1(row.frameName));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Fill(frame, kBackground, Qt::white);
    Place(frame, row.frameLeft, row.frameTop, row.frameWidth, row.frameHeight);

    auto* check = new QCheckBox(frame);
    check->setObjectName(QString::fromLatin1(row.checkName));
    Place(check, kCheckLeft, kCheckTop, kCheckSize, kCheckSize);

    auto* label = new QLabel(QString::fromLatin1(row.caption), frame);
    label->setObjectName(QString::fromLatin1(row.labelName));
    Fill(label, kBackground, QColor(row.red, row.green, row.blue));
    Place(label, kLabelLeft, kLabelTop, row.labelWidth, kLabelHeight);
    label->installEventFilter(this);  // a click on the caption works the box

    this->*row.frame = frame;
    this->*row.check = check;
    this->*row.label = label;
  }

  // In the gap between the last frame and the buttons.
  NightVisionCheck = new QCheckBox(QStringLiteral("Night vision (Ctrl+Shift+N)"), this);
  NightVisionCheck->setObjectName(QStringLiteral("NightVisionCheck"));
  Place(NightVisionCheck, 240, 2790, 3000, 210);
  Form::SetTextColour(NightVisionCheck, QColor(255, 96, 96));
  // Starts from the current state, since night vision may already have been switched on elsewhere.
  NightVisionCheck->setChecked(NightVision::Instance().On());
  connect(NightVisionCheck, &QCheckBox::toggled, this,
          [](bool on) { NightVision::Instance().SetOn(on); });
  // The blocker keeps a change made elsewhere (such as the shortcut) from emitting toggled and
  // calling SetOn back.
  connect(&NightVision::Instance(), &NightVision::Changed, NightVisionCheck, [this](bool on) {
    const QSignalBlocker quiet(NightVisionCheck);
    NightVisionCheck->setChecked(on);
  });

  printViewButton = MakeButton(this, "Command2", "Print Current View", 120, 3000, 1935, 375);
  okButton = MakeButton(this, "Command1", "OK", 2160, 3000, 1335, 375);
  // Enter presses OK; the print button never becomes the default when it takes focus.
  printViewButton->setAutoDefault(false);
  okButton->setDefault(true);

  DescribeControls(
      this, {
                {"Check3D1", "10 degree lines ON", "Add 10-degree lines to the Chart overlay"},
                {"Check3D2", "Remote Control Only", "Shrink the main window to its control panel"},
                {"Check3D3", "Reset Rise/Set Location",
                 "Forget the place, so that the next Rise/Set asks again"},
                {"Check3D4", "Northern Lunar Phase View",
                 "Show the phase picture north up, as the Moon looks to the naked eye"},
                {"NightVisionCheck", "", "Every window in dark reds, for eyes at the eyepiece"},
                {"Command2", "",
                 "Print the main window, and an open close-up, on the default "
                 "printer (Ctrl+P in the main window offers the print dialog)"},
                {"Command1", "", "Keep these choices and close (Esc closes too)"},
            });
  connect(okButton, &QPushButton::clicked, this, &OptionsWindow::Ok);
  connect(printViewButton, &QPushButton::clicked, this, &OptionsWindow::PrintCurrentView);
  // Connected to clicked rather than toggled, so the setChecked in reject does not re-run the
  // handler.
  connect(remoteOnlyCheck, &QCheckBox::clicked, this, &OptionsWindow::RemoteControlClicked);
}

void OptionsWindow::Ok() {
  // Remembers the confirmed state of the reset box so that reject can restore it.
  resetApplied_ = resetLocationCheck->isChecked();
  if (resetLocationCheck->isChecked()) Session::PlaceCleared();
  Session::OptionsChosen(
      tenDegreeLinesCheck->isChecked(),
      ProgramFolder::Join(northernPhaseCheck->isChecked() ? kNorthernPhaseFolder : kPhaseFolder));
  if (resetLocationCheck->isChecked()) Remembered::ForgetPlace();
  Remembered::SaveOptions();
  hide();
}

void OptionsWindow::reject() {
  // Only a value of exactly 1 counts as ticked.
  tenDegreeLinesCheck->setChecked(GLOBAL.TenDegreeLines == 1);
  northernPhaseCheck->setChecked(GLOBAL.PhaseFolder == ProgramFolder::Join(kNorthernPhaseFolder));
  resetLocationCheck->setChecked(resetApplied_);
  // "Remote Control Only" and night vision act as they are clicked: always as applied.
  remoteOnlyCheck->setChecked(GLOBAL.RemoteOnly == 1);
  QDialog::reject();
}

// Acts at once: passes the choice to Session, resizes the viewer and saves, without waiting for
// OK.
void OptionsWindow::RemoteControlClicked(bool ticked) {
  Session::RemoteOnlyChosen(ticked);
  // The size rule leaves a maximised or minimised window alone; bring it back to normal so the
  // option takes effect.
  if (viewer_.isMaximized() || viewer_.isMinimized() || viewer_.isFullScreen()) {
    // A maximised, minimised or full-screen viewer is first made normal, or ApplySizeRule would
    // leave it alone.
    viewer_.showNormal();
  }
  viewer_.ApplySizeRule();
  Remembered::SaveOptions();
  hide();
}

// Prints through PrintView with this dialog as the second argument, then hides.
void OptionsWindow::PrintCurrentView() {
  PrintView::PrintCurrentView(viewer_, this);
  hide();
}

// Only a left-button release on one of the four captions is handled; click() toggles the box and
// emits clicked, so the Remote Control Only caption also runs RemoteControlClicked.
bool OptionsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    for (const SwitchRow& row : kRows) {
      if (watched == this->*row.label) {
        (this->*row.check)->click();
        // Consumes the release, so the label does not handle it as well.
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}
