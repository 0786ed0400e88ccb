/*
 * Saves and restores window places, the Options switches, night vision, Sunlight, and the Tonight
 * and telescope settings through the program's settings store. Restoring sets each stored value
 * through the same widget or call a user's click would use. It then connects the widget's change
 * signal, so later changes are written back at once. Window places are saved by a GeometryKeeper
 * event filter parented to each window, so it lives and dies with that window. Values the store
 * does not return leave the widget's own default in place.
 */
#include "app/remembered_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "app/main_window.h"
#include "app/night_vision.h"
#include "app/options_window.h"
#include "app/window_launcher.h"
#include "session/session.h"
#include "settings/remembered_place.h"
#include "settings/settings_store.h"
#include "settings/window_place.h"
#include "state/global.h"
#include "time/qt_time.h"
#include "tonight/instrument_panel.h"
#include "tonight/telescope_window.h"
#include "widgets/clock.h"
#include "widgets/messages.h"

namespace {

const QString kTenDegreeLines = QStringLiteral("Options/tenDegreeLines");
const QString kRemoteControlOnly = QStringLiteral("Options/remoteControlOnly");
const QString kNorthernPhaseView = QStringLiteral("Options/northernPhaseView");
const QString kNightVision = QStringLiteral("View/nightVision");
const QString kSunlight = QStringLiteral("View/sunlight");
const QString kTonightOrientation = QStringLiteral("Tonight/orientation");
const QString kTonightSkyTurn = QStringLiteral("Tonight/asInTheSky");
const QString kMainWindow = QStringLiteral("main");
const QString kTonightWindow = QStringLiteral("tonight");
const QString kTelescopeWindow = QStringLiteral("telescope");
const QString kTelescopeKind = QStringLiteral("Telescope/kind");
// These are parallel arrays: entry i of the keys goes with entry i of the check box names, so both
// must keep the same order and length.
const QString kTelescopeSwitches[] = {
    QStringLiteral("Telescope/asInTheSky"), QStringLiteral("Telescope/shadows"),
    QStringLiteral("Telescope/names"), QStringLiteral("Telescope/darkenOutside")};
const char* const kTelescopeSwitchBoxes[] = {"TelescopeSkyTurn", "TelescopeShadows",
                                             "TelescopeNames", "TelescopeDarken"};

// The instrument's figures as the settings file names them, with the range each may take
// (0: not known, or none).
struct InstrumentFigure {
  const char* key;
  // Returns a reference into the choice, so the same entry reads a figure for saving and writes
  // one when restoring.
  double& (*figure)(InstrumentChoice&);
  double most;
};
const InstrumentFigure kInstrumentFigures[] = {
    {"Telescope/focalLengthMm",
     [](InstrumentChoice& c) -> double& { return c.telescope.focalLengthMm; },
     kLongestFocalLengthMm},
    {"Telescope/apertureMm", [](InstrumentChoice& c) -> double& { return c.telescope.apertureMm; },
     kLargestApertureMm},
    {"Telescope/finderFieldDeg",
     [](InstrumentChoice& c) -> double& { return c.telescope.finderFieldDeg; },
     kWidestFinderFieldDeg},
    {"Telescope/binocularMagnification",
     [](InstrumentChoice& c) -> double& { return c.telescope.binocularMagnification; },
     kLargestBinocularMagnification},
    {"Telescope/binocularFieldDeg",
     [](InstrumentChoice& c) -> double& { return c.telescope.binocularFieldDeg; },
     kWidestBinocularFieldDeg},
    {"Telescope/eyepieceFocalLengthMm",
     [](InstrumentChoice& c) -> double& { return c.eyepiece.focalLengthMm; }, kLongestEyepieceMm},
    {"Telescope/eyepieceApparentFieldDeg",
     [](InstrumentChoice& c) -> double& { return c.eyepiece.apparentFieldDeg; },
     kWidestApparentFieldDeg},
    {"Telescope/barlowFactor", [](InstrumentChoice& c) -> double& { return c.barlow.factor; },
     kLargestBarlowFactor},
};
const QString kTelescopeDiagonal = QStringLiteral("Telescope/starDiagonal");

SettingsStore& Store() {
  return SettingsStore::Program();
}

// The choice is taken by value because figure() needs a non-const reference.
void SaveInstrument(InstrumentChoice choice) {
  for (const InstrumentFigure& f : kInstrumentFigures)
    Store().SetNumber(QString::fromLatin1(f.key), f.figure(choice));
  Store().SetText(kTelescopeKind,
                  QString::fromLatin1(TelescopeKindKey(choice.telescope.kind).data()));
  Store().SetFlag(kTelescopeDiagonal, choice.telescope.starDiagonal);
}

InstrumentChoice RememberedInstrument() {
  // Starts from the default, so any figure the store does not return keeps its default value. An
  // unknown kind key likewise leaves the default kind.
  InstrumentChoice choice = InstrumentChoice::Default();
  for (const InstrumentFigure& f : kInstrumentFigures) {
    if (const std::optional<double> value = Store().Number(QString::fromLatin1(f.key), 0, f.most))
      f.figure(choice) = *value;
  }
  if (const std::optional<QString> kind = Store().Text(kTelescopeKind)) {
    if (const std::optional<TelescopeKind> known = TelescopeKindFromKey(kind->toStdString()))
      choice.telescope.kind = *known;
  }
  if (const std::optional<bool> diagonal = Store().Flag(kTelescopeDiagonal))
    choice.telescope.starDiagonal = *diagonal;
  return choice;
}

QString GeometryKey(const QString& window) {
  return QStringLiteral("Windows/") + window;
}
QString MaximisedKey(const QString& window) {
  // For the key main, Windows/main holds the rectangle and Windows/mainMaximised holds the flag.
  return QStringLiteral("Windows/") + window + QStringLiteral("Maximised");
}

QList<QRect> AvailableScreens() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
  return areas;
}

// Saves a window's place as it hides (closed, or the program ending).
class GeometryKeeper : public QObject {
 public:
  // Parented to the window, so Qt deletes it with the window and nothing else has to own it.
  GeometryKeeper(QWidget& window, QString key) : QObject(&window), key_(std::move(key)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide || event->type() == QEvent::Close) {
      auto* window = static_cast<QWidget*>(watched);
      // Nothing is saved while the window is minimised, so the place stored earlier stands.
      if (window->isWindow() && !window->isMinimized()) {
        const bool maximised = window->isMaximized() || window->isFullScreen();
        // A maximised window keeps the place it had before, to go back to.
        const QRect place = maximised ? window->normalGeometry() : window->geometry();
        // An invalid rectangle is not written, but the maximised flag still is.
        if (place.isValid()) Store().SetRectangle(GeometryKey(key_), place);
        Store().SetFlag(MaximisedKey(key_), maximised);
      }
    }
    // Returns the base result, so the window still receives the event.
    return QObject::eventFilter(watched, event);
  }

 private:
  QString key_;
};

void RestoreGeometry(QWidget& window, const QString& key) {
  const std::optional<QRect> place = Store().Rectangle(GeometryKey(key));
  // The stored place is used only when TitleOnAvailableScreen accepts it against the current
  // screens; otherwise the window keeps its default place. The maximised flag below applies either
  // way.
  if (place && TitleOnAvailableScreen(*place, AvailableScreens())) {
    window.setGeometry(*place);
  }
  if (Store().Flag(MaximisedKey(key)).value_or(false))
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

}  // namespace

namespace Remembered {

void Restore(MainWindow& viewer, WindowLauncher& launcher) {
  // The QPointer turns null once the main window is destroyed, so the sink never hands on a
  // dangling pointer.
  Store().SetProblemSink([window = QPointer<QWidget>(&viewer)](const QString& text) {
    Messages::Problem(window.data(), text);
  });

  if (const std::optional<RememberedPlace> place = ReadRememberedPlace(Store())) {
    ObserverLocation restored;
    RestorePlace(restored, *place, CalendarDateFromQDate(Clock::Today()));
    Session::PlaceRestored(restored);
  }

  // Main window first, so "Remote Control Only" below shrinks it as a click would.
  RestoreGeometry(viewer, kMainWindow);
  new GeometryKeeper(viewer, kMainWindow);

  // The switches go through the Options window, as ticking them there and pressing OK does.
  const bool tenDegreeLines = Store().Flag(kTenDegreeLines).value_or(false);
  const bool northern = Store().Flag(kNorthernPhaseView).value_or(false);
  const bool remoteOnly = Store().Flag(kRemoteControlOnly).value_or(false);
  // The shared Options window is asked for only when a switch was left on; with all three off it
  // is not touched here.
  if (tenDegreeLines || northern || remoteOnly) {
    OptionsWindow& options = launcher.SharedOptions();
    options.tenDegreeLinesCheck->setChecked(tenDegreeLines);
    options.northernPhaseCheck->setChecked(northern);
    // Ok applies the two ticked boxes as pressing OK would. Remote Control Only follows on its
    // own, since it acts on its click rather than on OK.
    options.Ok();
    if (remoteOnly) {
      options.remoteOnlyCheck->setChecked(true);
      options.RemoteControlClicked(true);
    }
  }

  if (Store().Flag(kNightVision).value_or(false)) NightVision::Instance().SetOn(true);
  // Connected after restoring, so the restore itself is not caught and written back.
  QObject::connect(&NightVision::Instance(), &NightVision::Changed, &viewer,
                   [](bool on) { Store().SetFlag(kNightVision, on); });

  // The box is found by object name; without it, Sunlight is neither restored nor saved.
  if (auto* sunlight = viewer.findChild<QCheckBox*>(QStringLiteral("SunlightCheck"))) {
    if (Store().Flag(kSunlight).value_or(false)) sunlight->setChecked(true);
    QObject::connect(sunlight, &QCheckBox::toggled, &viewer,
                     [](bool on) { Store().SetFlag(kSunlight, on); });
  }
}

void RestoreNightVision() {
  // A problem with the file is kept until the main window can name it.
  if (Store().Flag(kNightVision).value_or(false)) NightVision::Instance().SetOn(true);
}

void SaveOptions() {
  // All three are written in one call, as the text true or false taken from the global state. The
  // northern view counts as on when the phase folder name ends in north.
  Store().SetTexts({{kTenDegreeLines,
                     GLOBAL.TenDegreeLines == 1 ? QStringLiteral("true") : QStringLiteral("false")},
                    {kRemoteControlOnly,
                     GLOBAL.RemoteOnly == 1 ? QStringLiteral("true") : QStringLiteral("false")},
                    {kNorthernPhaseView,
                     QString::fromStdString(GLOBAL.PhaseFolder).endsWith(QStringLiteral("north"))
                         ? QStringLiteral("true")
                         : QStringLiteral("false")}});
}

void ForgetPlace() {
  ::ForgetPlace(Store());
}

void KeepGeometry(QWidget& window, const QString& key) {
  RestoreGeometry(window, key);
  new GeometryKeeper(window, key);
}

void KeepTonight(QWidget& window) {
  KeepGeometry(window, kTonightWindow);
  if (auto* orientation = window.findChild<QComboBox*>(QStringLiteral("TonightOrientation"))) {
    // The index is read with the range 0 to count-1, the box's own valid indices.
    if (const std::optional<int> index =
            Store().Integer(kTonightOrientation, 0, orientation->count() - 1)) {
      orientation->setCurrentIndex(*index);
    }
    QObject::connect(orientation, &QComboBox::currentIndexChanged, &window,
                     [](int index) { Store().SetInteger(kTonightOrientation, index); });
  }
  if (auto* skyTurn = window.findChild<QCheckBox*>(QStringLiteral("TonightSkyTurn"))) {
    if (Store().Flag(kTonightSkyTurn).value_or(false)) skyTurn->setChecked(true);
    QObject::connect(skyTurn, &QCheckBox::toggled, &window,
                     [](bool on) { Store().SetFlag(kTonightSkyTurn, on); });
  }
}

}  // namespace Remembered

namespace Remembered {

void KeepTelescope(TelescopeWindow& window) {
  KeepGeometry(window, kTelescopeWindow);
  InstrumentPanel& instruments = *window.Instruments();
  // The choice is set before Changed is connected, so restoring does not save straight back.
  instruments.SetChoice(RememberedInstrument());
  // Each change saves the whole choice: all eight figures, the kind and the diagonal.
  QObject::connect(&instruments, &InstrumentPanel::Changed, &window,
                   [&instruments] { SaveInstrument(instruments.Choice()); });
  // Index i pairs a settings key with a box name; a missing box is skipped without disturbing the
  // others.
  for (std::size_t i = 0; i < std::size(kTelescopeSwitches); ++i) {
    auto* box = window.findChild<QCheckBox*>(QString::fromLatin1(kTelescopeSwitchBoxes[i]));
    if (!box) continue;
    // The box is set only when the key is present, so an absent key leaves the box as built.
    if (const std::optional<bool> on = Store().Flag(kTelescopeSwitches[i])) box->setChecked(*on);
    // Each lambda captures its own key by value, so it writes the key of the box it was connected
    // to.
    QObject::connect(box, &QCheckBox::toggled, &window,
                     [key = kTelescopeSwitches[i]](bool on) { Store().SetFlag(key, on); });
  }
}

}  // namespace Remembered
