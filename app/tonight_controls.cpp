/*
 * Puts the Tonight features on the main window: the Sunlight box and the Tonight button in the
 * strip under the map, the Ctrl+T and Ctrl+E shortcuts, and one TonightInstant that the sunlight
 * shading, the Tonight window and the telescope window all share. The instant reads the clock and
 * the stored place; a place change or a date step from the panel moves it, and each move
 * re-captions the Sunlight box. The two windows are made on first open, hide rather than delete on
 * close, and reach the map's Tonight catalog and selection through callbacks into this object.
 */
#include "app/tonight_controls.h"

#include <QAction>
#include <QCheckBox>
#include <QKeySequence>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QTimeZone>
#include <cmath>

#include "app/main_window.h"
#include "app/remembered_settings.h"
#include "map/close_up_window.h"
#include "map/map_canvas.h"
#include "map/map_selection.h"
#include "panel/moon_date_controls.h"
#include "session/session.h"
#include "text/month_names.h"
#include "text/number_text.h"
#include "time/qt_time.h"
#include "tonight/sunlight_shading.h"
#include "tonight/telescope_window.h"
#include "tonight/tonight_instant.h"
#include "tonight/tonight_window.h"
#include "widgets/clock.h"
#include "widgets/escape_key.h"
#include "widgets/form_controls.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"

namespace {
// The strip between the map and the status row, twips in the viewer.
constexpr int kStripTop = 6300;
constexpr int kStripHeight = 240;
}  // namespace

// Parented to the main window, so it lives as long as the viewer it holds by reference.
TonightControls::TonightControls(MainWindow& viewer) : QObject(&viewer), viewer_(viewer) {
  sunlight_ = new QCheckBox(QStringLiteral("Sunlight"), &viewer);
  sunlight_->setObjectName(QStringLiteral("SunlightCheck"));
  sunlight_->setToolTip(QStringLiteral("Light the whole-disc map for the Tonight instant"));
  // Wide enough for the caption with its instant, "Sunlight 21:00 24 Apr".
  Form::Place(sunlight_, 240, kStripTop, 2400, kStripHeight);
  Form::SetTextColour(sunlight_, QColor(255, 200, 120));
  // The button starts just right of the Sunlight box: the box ends at 240 + 2400 = 2640 twips and
  // the button begins at 2760.
  button_ =
      Form::MakeButton(&viewer, "TonightButton", "Tonight", 2760, kStripTop, 975, kStripHeight);
  button_->setToolTip(QStringLiteral("Tonight's Moon (Ctrl+T)"));

  // The stored location (the longitude as last confirmed in the dialog, even after Options has
  // cleared the working copy) on its clock; with none stored, 0 N 0 E on the system's.
  instant_ = new TonightInstant([] { return InstantFromQDateTime(Clock::NowUtc()); },
                                [] { return Session::StoredPlace(); }, this);
  // Only the canvas pointer is captured, so the painting callback hands each background and shaded
  // picture straight to the map.
  MapCanvas* canvas = viewer.mapCanvas;
  // The shading gets a sink for its pictures, a source for the unlit whole-disc picture, the
  // shared instant, and a way to show a problem over the viewer.
  shading_ = new SunlightShading(
      [canvas](const QImage& background, const QImage& shaded) {
        canvas->SetBackgroundShading(background, shaded);
      },
      [&viewer] { return viewer.DefaultPicture(); }, *instant_,
      [this](const QString& text) { Messages::Problem(&viewer_, text); }, this);

  connect(sunlight_, &QCheckBox::toggled, shading_, &SunlightShading::SetEnabled);
  connect(sunlight_, &QCheckBox::toggled, this, &TonightControls::ShowSunlightInstant);
  // A moved instant re-captions the box, so a checked box keeps showing the time it is lit for.
  connect(instant_, &TonightInstant::Changed, this, &TonightControls::ShowSunlightInstant);
  // Must follow the making of shading_: the menu's check marks start from its current Shadows and
  // TerminatorLine settings.
  AddSunlightOptions();
  connect(button_, &QPushButton::clicked, this, &TonightControls::OpenTonight);
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), &viewer);
  // Application-wide, so Ctrl+T opens Tonight while another of the program's windows has focus.
  shortcut->setContext(Qt::ApplicationShortcut);
  connect(shortcut, &QShortcut::activated, this, &TonightControls::OpenTonight);
  auto* telescope = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), &viewer);
  telescope->setContext(Qt::ApplicationShortcut);
  connect(telescope, &QShortcut::activated, this, &TonightControls::OpenTelescope);
  // A new place moves the Moon for every listener of the instant.
  connect(&Session::Events(), &SessionEvents::PlaceChanged, instant_, &TonightInstant::Changed);
  connect(&viewer.DateControls(), &MoonDateControls::DateStepped, this,
          [this](int day, int month, int year) {
            // The fields may read a day the month does not have; take the month's last day.
            const int daysInMonth = CalendarDate::DaysInMonth(year, month);
            // A month with zero days, or a day below 1, is ignored; otherwise a day past the
            // month's end is clamped, so 31 with month 4 becomes 30.
            if (daysInMonth == 0 || day < 1) return;
            instant_->TakeDate(CalendarDate{year, month, std::min(day, daysInMonth)});
          });
}

TonightControls::~TonightControls() = default;

// The month number goes through MonthNameForField as text, and an unknown month leaves the name
// empty; the C locale with "HH:mm" gives a 24-hour time such as 21:00.
QString SunlightCaption(const QDateTime& local) {
  const std::optional<std::string> month = MonthNameForField(std::to_string(local.date().month()));
  return QStringLiteral("Sunlight %1 %2 %3")
      .arg(QLocale::c().toString(local.time(), QStringLiteral("HH:mm")))
      .arg(local.date().day())
      .arg(QString::fromStdString(month.value_or(std::string())));
}

// Unchecked, the caption goes back to the bare word, so the length of the caption never matters
// while the map is unlit.
void TonightControls::ShowSunlightInstant() {
  // The map is lit for Tonight's instant, not the panel's date: say which.
  sunlight_->setText(sunlight_->isChecked() ? SunlightCaption(instant_->Local())
                                            : QStringLiteral("Sunlight"));
}

// The actions form the box's right-click menu, and each one switches its own setting on the
// shading.
void TonightControls::AddSunlightOptions() {
  sunlight_->setToolTip(sunlight_->toolTip() +
                        QStringLiteral(" (right-click: shadows, terminator line)"));
  sunlight_->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* shadows = new QAction(QStringLiteral("Shadows"), sunlight_);
  shadows->setObjectName(QStringLiteral("SunlightShadows"));
  shadows->setCheckable(true);
  shadows->setChecked(shading_->Shadows());
  auto* line = new QAction(QStringLiteral("Terminator line"), sunlight_);
  line->setObjectName(QStringLiteral("SunlightTerminatorLine"));
  line->setCheckable(true);
  line->setChecked(shading_->TerminatorLine());
  sunlight_->addAction(shadows);
  sunlight_->addAction(line);
  connect(shadows, &QAction::toggled, shading_, &SunlightShading::SetShadows);
  connect(line, &QAction::toggled, shading_, &SunlightShading::SetTerminatorLine);
}

TonightWindow* TonightControls::Window() const {
  return window_;
}

const std::vector<NamedFeature>& TonightControls::Features() {
  return viewer_.Map().Catalog(MapSelection::CatalogUser::Tonight).features;
}

// Gives no result unless the selection is Located or Selected and carries a name. A located
// feature uses the map's own catalog index when it has one; otherwise the name is looked up in the
// catalog.
std::optional<std::size_t> TonightControls::MapFeature() {
  // A feature found by name keeps its name; a selected one is the close-up's title.
  const Session::Selection selection = Session::CurrentSelection();
  const bool named = selection.kind == Session::Selection::Kind::Located ||
                     selection.kind == Session::Selection::Kind::Selected;
  const std::string& name = selection.featureName;
  if (!named || name.empty()) return std::nullopt;
  const std::vector<NamedFeature>& features = Features();
  if (selection.kind == Session::Selection::Kind::Located) {
    if (const std::optional<std::size_t> located = viewer_.Map().LocatedCatalogIndex())
      return located;
  }
  std::optional<std::size_t> found;
  // The first match is taken, and a later match replaces it only when that match has a table row;
  // with matches at 2 (no row), 5 (row 3) and 8 (no row) the result is 5.
  for (std::size_t i = 0; i < features.size(); ++i) {
    // A table row (it has the close-up) before a namesake of the gazetteer.
    if (features[i].name == name && (!found || features[i].tableRow >= 0)) found = i;
  }
  return found;
}

// Made only once; logHooks_ is read here alone, so hooks set after the window exists do not reach
// it.
void TonightControls::OpenTonight() {
  if (!window_) {
    TonightContext context;
    context.features = [this]() -> const std::vector<NamedFeature>& { return Features(); };
    context.show = [this](const NamedFeature& feature) { viewer_.Map().LocateFeature(feature); };
    context.mapFeature = [this] { return MapFeature(); };
    context.openTelescope = [this] { OpenTelescope(); };
    context.log = logHooks_;
    window_ = new TonightWindow(*instant_, context, &viewer_);
    // Closing only hides the window, so window_ stays valid and the next open shows the same
    // window with its state intact.
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    OnEscape(window_, [window = window_] { window->close(); });
    Remembered::KeepTonight(*window_);
  }
  // Show, raise and activate run on every call, so a window that is already open but hidden behind
  // others comes to the front.
  window_->show();
  window_->raise();
  window_->activateWindow();
}

TelescopeWindow* TonightControls::Telescope() const {
  return telescope_;
}

// The instruments callback reads instrumentProfiles_ each time it is asked, so profiles set after
// the telescope window exists still reach it; with none set it offers empty lists.
void TonightControls::OpenTelescope() {
  if (!telescope_) {
    TelescopeContext context;
    context.features = [this]() -> const std::vector<NamedFeature>& { return Features(); };
    context.show = [this](const NamedFeature& feature) { viewer_.Map().LocateFeature(feature); };
    context.instruments = [this] {
      return instrumentProfiles_ ? instrumentProfiles_() : InstrumentLists{};
    };
    telescope_ = new TelescopeWindow(*instant_, context, &viewer_);
    telescope_->setAttribute(Qt::WA_DeleteOnClose, false);
    Remembered::KeepTelescope(*telescope_);
  }
  telescope_->show();
  telescope_->raise();
  telescope_->activateWindow();
}
