#include "app/tonight_controls.h"

#include <QCheckBox>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTimeZone>
#include <cmath>

#include "app/viewer.h"
#include "ephemeris/moon_date_controls.h"
#include "map/map_canvas.h"
#include "map/map_selection.h"
#include "state/global.h"
#include "text/number_text.h"
#include "tonight/sunlight_shading.h"
#include "tonight/tonight_instant.h"
#include "tonight/tonight_window.h"
#include "widgets/clock.h"
#include "widgets/form_controls.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"

namespace {
// The strip between the map and the status row, twips in the viewer.
constexpr int kStripTop = 6300;
constexpr int kStripHeight = 240;

// The stored location (the longitude as last confirmed in the dialog, even after Options has
// cleared the working copy); else 0 N 0 E on the system clock.
TonightPlace StoredPlace() {
  TonightPlace place;
  const std::optional<double> lat = ParseDecimalNumber(GLOBAL.ObsLatitude);
  const std::optional<double> lon = ParseDecimalNumber(
      GLOBAL.ObsLongitudeSaved.empty() ? GLOBAL.ObsLongitude : GLOBAL.ObsLongitudeSaved);
  const std::optional<double> hoursToUniversal = ParseDecimalNumber(GLOBAL.ObsTimeZone);
  if (!lat || !lon || !hoursToUniversal) return place;
  place.stored = true;
  place.site = {*lat, *lon};
  place.name = QString::fromStdString(GLOBAL.LocationName);
  place.zone = QTimeZone(static_cast<int>(std::lround(-*hoursToUniversal * 3600.0)));
  return place;
}
}  // namespace

TonightControls::TonightControls(Viewer& viewer) : QObject(&viewer), viewer_(viewer) {
  sunlight_ = new QCheckBox(QStringLiteral("Sunlight"), &viewer);
  sunlight_->setObjectName(QStringLiteral("SunlightCheck"));
  sunlight_->setToolTip(QStringLiteral("Light the whole-disc map for the Tonight instant"));
  Form::Place(sunlight_, 240, kStripTop, 1200, kStripHeight);
  Form::SetTextColour(sunlight_, QColor(255, 200, 120));
  button_ =
      Form::MakeButton(&viewer, "TonightButton", "Tonight", 1560, kStripTop, 975, kStripHeight);
  button_->setToolTip(QStringLiteral("Tonight's Moon (Ctrl+T)"));

  instant_ = new TonightInstant([] { return Clock::NowUtc(); }, StoredPlace, this);
  shading_ = new SunlightShading(
      *viewer.Picture1, [&viewer] { return viewer.DefaultPicture(); }, *instant_,
      [this](const QString& text) { Messages::Problem(&viewer_, text); }, this);

  connect(sunlight_, &QCheckBox::toggled, shading_, &SunlightShading::SetEnabled);
  connect(button_, &QPushButton::clicked, this, &TonightControls::OpenTonight);
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), &viewer);
  shortcut->setContext(Qt::ApplicationShortcut);
  connect(shortcut, &QShortcut::activated, this, &TonightControls::OpenTonight);
  connect(&viewer.DateControls(), &MoonDateControls::DateStepped, this,
          [this](int day, int month, int year) {
            // The fields may read a day the month does not have; take the month's last day.
            const QDate first(year, month, 1);
            if (!first.isValid() || day < 1) return;
            instant_->TakeDate(QDate(year, month, std::min(day, first.daysInMonth())));
          });
}

TonightControls::~TonightControls() = default;

TonightWindow* TonightControls::Window() const {
  return window_;
}

const std::vector<NamedFeature>& TonightControls::Features() {
  return viewer_.Map().Catalog(MapSelection::CatalogUser::Tonight).features;
}

void TonightControls::OpenTonight() {
  if (!window_) {
    TonightContext context;
    context.features = [this]() -> const std::vector<NamedFeature>& { return Features(); };
    context.show = [this](const NamedFeature& feature) { viewer_.Map().LocateFeature(feature); };
    window_ = new TonightWindow(*instant_, context, &viewer_);
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
}
