/*
 * TonightPlanning is a QObject parented to the Tonight window. It builds the planning buttons,
 * turns clicks on terminator list items into a chosen feature index, and opens the plan and
 * ephemeris windows on demand. Those windows are kept through QPointer, so one that has been
 * deleted is made again on next use. Sheet gathers a title, the moon picture re-rendered at print
 * size, terminator labels and features, the Moon's figures, the night's events and the plan's
 * windows into an ObservingSheet, which PrintSheet paints onto the printer page once the dialog is
 * accepted. SetLog has to come before MakeButtons for the log button to show.
 */
#include "tonight/tonight_planning.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

#include "text/number_text.h"
#include "time/qt_time.h"
#include "tonight/ephemeris_window.h"
#include "tonight/feature_plan_window.h"
#include "tonight/moon_picture.h"
#include "tonight/tonight_instant.h"
#include "tonight/tonight_moon_view.h"
#include "tonight/tonight_window.h"

namespace {

// Features named on the sheet's picture, per terminator side: enough to find one's way.
constexpr std::size_t kSheetLabelsPerSide = 5;
// Features listed under it, per side (as many as the page has room for are printed).
constexpr std::size_t kSheetFeaturesPerSide = 15;
// The sheet's picture is drawn afresh at this size (its longer side, pixels): about 250 dots
// an inch over the 13 cm it takes on an A4 or Letter page.
constexpr int kSheetPicturePixels = 1280;

// Fixed decimals through FixedNumberText, as a QString.
QString Number(double value, int decimals) {
  return QString::fromStdString(FixedNumberText(value, decimals));
}

// The C locale keeps day and month names and digits the same whatever the system locale is.
QString LocalText(Instant instant, const QTimeZone& zone, const QString& format) {
  return QLocale::c().toString(ToQDateTime(instant, zone), format);
}

}  // namespace

// Parented to the window, so it is deleted along with it; the instant must outlive it.
TonightPlanning::TonightPlanning(TonightWindow& window, TonightInstant& instant, Features features)
    : QObject(&window), window_(window), instant_(instant), features_(std::move(features)) {}

QHBoxLayout* TonightPlanning::MakeButtons() {
  auto* row = new QHBoxLayout;
  auto* plan = new QPushButton(QStringLiteral("When to see it..."), &window_);
  plan->setObjectName(QStringLiteral("TonightWhenToSee"));
  plan->setToolTip(QStringLiteral("The coming nights when the chosen feature is well placed"));
  auto* table = new QPushButton(QStringLiteral("Ephemeris table..."), &window_);
  table->setObjectName(QStringLiteral("TonightEphemerisTable"));
  auto* print = new QPushButton(QStringLiteral("Print sheet..."), &window_);
  print->setObjectName(QStringLiteral("TonightPrintSheet"));
  auto* log = new QPushButton(QStringLiteral("Log..."), &window_);
  log->setObjectName(QStringLiteral("TonightLog"));
  log->setToolTip(QStringLiteral("The observing log (Ctrl+L)"));
  // openLog_ is read while the buttons are built, so a SetLog made afterwards adds no button.
  if (openLog_) {
    // Two rows, the log beside the plan: four across would not fit a small screen.
    auto* grid = new QGridLayout;
    grid->addWidget(plan, 0, 0);
    grid->addWidget(log, 0, 1);
    grid->addWidget(table, 1, 0);
    grid->addWidget(print, 1, 1);
    row->addLayout(grid);
  } else {
    log->hide();
    row->addWidget(plan);
    row->addWidget(table);
    row->addWidget(print);
  }
  row->addStretch(1);
  connect(plan, &QPushButton::clicked, this, [this] { OpenPlan(); });
  connect(log, &QPushButton::clicked, this, [this] {
    // Checked again, since the button's connection is made even when it is hidden.
    if (openLog_) openLog_();
  });
  connect(table, &QPushButton::clicked, this, [this] { OpenTable(); });
  connect(print, &QPushButton::clicked, this, &TonightPlanning::PrintSheet);
  return row;
}

void TonightPlanning::AttachList(QListWidget* list) {
  // Items without UserRole data, headings for instance, name no feature.
  const auto featureOf = [](const QListWidgetItem* item) -> std::optional<std::size_t> {
    if (!item || !item->data(Qt::UserRole).isValid()) return std::nullopt;
    return static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong());
  };
  connect(list, &QListWidget::itemClicked, this, [this, featureOf](QListWidgetItem* item) {
    // Only a left click sets the choice, and it stays across lists until another feature item is
    // clicked.
    if (const auto f = featureOf(item)) chosen_ = f;
  });
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list, &QWidget::customContextMenuRequested, this,
          [this, list, featureOf](const QPoint& at) {
            const auto feature = featureOf(list->itemAt(at));
            // No menu over items that name no feature, nor over empty space.
            if (!feature) return;
            QMenu menu(list);
            menu.addAction(QStringLiteral("When to see it..."), this,
                           [this, feature] { OpenPlan(feature); });
            if (logFeature_)
              menu.addAction(QStringLiteral("Log this..."), this,
                             [this, feature] { logFeature_(*feature); });
            menu.exec(list->viewport()->mapToGlobal(at));
          });
}

FeaturePlanWindow* TonightPlanning::OpenPlan(std::optional<std::size_t> feature) {
  // Static, so the reference handed to the new window outlives this call when no features source
  // is set.
  static const std::vector<NamedFeature> kNoFeatures;
  // Made on first use with the features as they stand then.
  if (!plan_)
    plan_ = new FeaturePlanWindow(instant_, features_ ? features_() : kNoFeatures, &window_);
  // Order of choice: the argument, then the map's feature, then the last list click. With none of
  // them, the window shows whatever it already had.
  if (!feature && mapFeature_) feature = mapFeature_();
  if (!feature) feature = chosen_;
  if (feature) plan_->ShowFeature(*feature);
  plan_->show();
  plan_->raise();
  plan_->activateWindow();
  return plan_;
}

EphemerisWindow* TonightPlanning::OpenTable() {
  if (!table_) table_ = new EphemerisWindow(instant_, &window_);
  table_->show();
  table_->raise();
  table_->activateWindow();
  return table_;
}

ObservingSheet TonightPlanning::Sheet() const {
  const Session::Place place = instant_.Place();
  const QTimeZone& zone = place.zone;
  const TonightDay& day = window_.Day();
  const MoonFigures& m = day.summary.figures;
  ObservingSheet sheet;
  sheet.title = QStringLiteral("The Moon on %1 (%2) from %3, %4")
                    .arg(LocalText(instant_.Shown(), zone, QStringLiteral("ddd d MMM yyyy HH:mm")),
                         QString::fromUtf8(zone.id()), Number(place.site.latitudeDeg, 2),
                         Number(place.site.longitudeDeg, 2));
  const TonightMoonView& moon = *window_.MoonView();
  if (!moon.Picture().isNull()) {
    // The picture as shown (orientation, turn, zoom and pan), drawn again large enough to print
    // sharp, without the names the window sets on it.
    const double scale = static_cast<double>(kSheetPicturePixels) /
                         std::max(moon.Picture().width(), moon.Picture().height());
    DiscView view = moon.View();
    view.centreX *= scale;
    view.centreY *= scale;
    view.radiusPixels *= scale;
    const int width = static_cast<int>(std::lround(moon.Picture().width() * scale));
    const int height = static_cast<int>(std::lround(moon.Picture().height() * scale));
    QString problem;
    sheet.picture = RenderMoonView(m, view, width, height, moon.Shadows(), &problem);
    sheet.view = view;
    // When rendering fails, the on-screen picture and its view are used instead.
    if (sheet.picture.isNull()) {
      sheet.picture = moon.Picture();
      sheet.view = moon.View();
    }
  }
  const std::vector<NamedFeature>& sites = window_.Sites();
  // Index 0 counts sunrise entries and index 1 sunset ones. Entries are taken in the summary's
  // order, so the first five of each side are labelled and the first fifteen listed.
  std::size_t labelled[2] = {0, 0}, listed[2] = {0, 0};
  for (const TerminatorEntry& e : day.summary.terminator) {
    const int side = e.side == TerminatorSide::Sunrise ? 0 : 1;
    // An entry whose index lies outside the sites is skipped and is not counted.
    if (e.siteIndex >= sites.size()) continue;
    const NamedFeature& s = sites[e.siteIndex];
    const QString name = QString::fromStdString(s.name);
    if (labelled[side] < kSheetLabelsPerSide) {
      ++labelled[side];
      sheet.labels.push_back({name, s.latDeg, s.lonDeg, s.diameterKm});
    }
    if (listed[side] < kSheetFeaturesPerSide) {
      ++listed[side];
      sheet.features.push_back({name, e.sunAltitudeDeg, s.diameterKm, side == 0});
    }
  }
  sheet.figures = {QStringLiteral("Illuminated %1 %, age %2 days")
                       .arg(Number(m.illuminatedFraction * 100, 1), Number(m.ageDays, 1)),
                   QStringLiteral("Colongitude %1\u00B0").arg(Number(m.colongitudeDeg, 2)),
                   QStringLiteral("Libration %1\u00B0 lat, %2\u00B0 lon (%3 limb)")
                       .arg(Number(m.librationLatDeg, 2), Number(m.librationLonDeg, 2),
                            QString::fromStdString(day.summary.limb.limb)),
                   QStringLiteral("Altitude %1\u00B0, azimuth %2\u00B0")
                       .arg(Number(m.altitudeDeg, 1), Number(m.azimuthDeg, 1)),
                   QStringLiteral("Distance %1 km, %2' across")
                       .arg(Number(m.distanceKm, 0), Number(m.diameterArcmin, 1))};
  const NightEvents& night = day.summary.night;
  // An event that does not happen gives no line.
  const auto sunLine = [&](const char* name, const std::optional<Instant>& when) {
    if (when)
      sheet.night << QStringLiteral("%1 %2").arg(
          QString::fromLatin1(name), LocalText(*when, zone, QStringLiteral("ddd HH:mm")));
  };
  sunLine("Sunset", night.sunset);
  sunLine("Astronomical dusk", night.astronomicalDusk);
  sunLine("Astronomical dawn", night.astronomicalDawn);
  sunLine("Sunrise", night.sunrise);
  for (const HorizonEvent& e : night.moonEvents) {
    // Only Moon events within the night's window are printed; any kind other than rise or set
    // reads as Transit.
    if (e.instant < night.window.start || e.instant > night.window.end) continue;
    const char* kind = e.kind == HorizonEventKind::Rise  ? "Moonrise"
                       : e.kind == HorizonEventKind::Set ? "Moonset"
                                                         : "Transit";
    sheet.night << QStringLiteral("%1 %2").arg(
        QString::fromLatin1(kind), LocalText(e.instant, zone, QStringLiteral("ddd HH:mm")));
  }
  // The plan part appears only while the plan window exists and has a feature.
  if (plan_ && plan_->Feature()) {
    sheet.planTitle =
        QStringLiteral("When to see %1").arg(QString::fromStdString(plan_->Feature()->name));
    for (const PlanWindow& w : plan_->Windows()) {
      sheet.plan << QStringLiteral("%1 to %2, %3, sun %4\u00B0 to %5\u00B0, Moon up to %6\u00B0")
                        .arg(LocalText(w.start, zone, QStringLiteral("ddd d MMM HH:mm")),
                             LocalText(w.end, zone, QStringLiteral("HH:mm")),
                             w.side == TerminatorSide::Sunrise ? QStringLiteral("sunrise")
                                                               : QStringLiteral("sunset"),
                             Number(w.featureSunStartDeg, 1), Number(w.featureSunEndDeg, 1),
                             Number(w.moonAltitudeMaxDeg, 0));
    }
  }
  return sheet;
}

void TonightPlanning::CloseWindows() {
  // QPointer makes these checks false once a window has been deleted.
  if (plan_) plan_->close();
  if (table_) table_->close();
}

void TonightPlanning::PrintSheet() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("Moon observing sheet"));
  QPrintDialog dialog(&printer, &window_);
  dialog.setWindowTitle(QStringLiteral("Print sheet"));
  // A cancelled dialog prints nothing.
  if (dialog.exec() != QDialog::Accepted) return;
  QPainter painter(&printer);
  // The painter starts at the printable area's corner.
  const QRectF page(QPointF(0, 0),
                    printer.pageLayout().paintRectPixels(printer.resolution()).size());
  PaintObservingSheet(painter, page, Sheet());
}
