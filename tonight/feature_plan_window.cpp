/*
 * A window that plans when a named lunar feature can be seen from the Tonight place. A name is
 * looked up among features_. A match stores its index in feature_, where -1 means none, and
 * Recompute runs PlanFeature from the instant Tonight shows for the chosen number of days. The
 * resulting windows are kept in windows_ and listed one per row. Each row carries its start in
 * Unix seconds, so double-clicking it moves Tonight there. The export button is enabled only while
 * windows_ is not empty, and the calendar export writes those same windows.
 */
#include "tonight/feature_plan_window.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTimeZone>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ephemeris/plan_calendar.h"
#include "features/feature_light.h"
#include "features/search_text.h"
#include "text/message_excerpt.h"
#include "text/number_text.h"
#include "time/qt_time.h"
#include "tonight/plan_command.h"
#include "tonight/tonight_instant.h"
#include "widgets/messages.h"
#include "widgets/user_file_save.h"

namespace {

// Column order must match the header labels set in the constructor. kStartLocal also carries each
// window's start seconds in Qt::UserRole.
enum Column {
  kStartLocal,
  kEndLocal,
  kStartUtc,
  kSide,
  kFeatureSun,
  kAtBest,
  kRank,
  kMoonMax,
  kColongitude,
  kLibration
};

QString Number(double value, int decimals) {
  return QString::fromStdString(FixedNumberText(value, decimals));
}

}  // namespace

FeaturePlanWindow::FeaturePlanWindow(TonightInstant& instant,
                                     const std::vector<NamedFeature>& features, QWidget* parent)
    : QWidget(parent, Qt::Window), instant_(instant), features_(features) {
  setObjectName(QStringLiteral("FeaturePlan"));
  setWindowTitle(QStringLiteral("When to see it"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Feature:"), this));
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("FeaturePlanName"));
  // Limits typing to the longest feature name the lookup takes.
  name_->setMaxLength(static_cast<int>(kLongestFeatureNameChars));
  QStringList names;
  for (const NamedFeature& f : features_) names << QString::fromStdString(f.name);
  // The completer offers every feature name, matching any part of it regardless of case.
  auto* completer = new QCompleter(names, name_);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setFilterMode(Qt::MatchContains);
  name_->setCompleter(completer);
  row->addWidget(name_, 1);
  row->addWidget(new QLabel(QStringLiteral("Days:"), this));
  days_ = new QSpinBox(this);
  days_->setObjectName(QStringLiteral("FeaturePlanDays"));
  days_->setRange(1, kPlanMostDays);
  days_->setValue(kPlanDefaultDays);
  row->addWidget(days_);
  auto* plan = new QPushButton(QStringLiteral("Plan"), this);
  plan->setObjectName(QStringLiteral("FeaturePlanGo"));
  row->addWidget(plan);
  layout->addLayout(row);

  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("FeaturePlanSummary"));
  summary_->setWordWrap(true);
  summary_->setText(
      QStringLiteral("Windows when the sky is dark (Sun 6\u00B0 down), the Moon 15\u00B0 up, "
                     "the Sun in the feature's band (1\u00B0 to 12\u00B0 for most) and the "
                     "feature away from the limb or turned toward us by libration, for 20 "
                     "minutes or more."));
  layout->addWidget(summary_);

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("FeaturePlanList"));
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({QStringLiteral("Start (local)"), QStringLiteral("End (local)"),
                          QStringLiteral("Start (UTC)"), QStringLiteral("Side"),
                          QStringLiteral("Sun at feature"), QStringLiteral("At its best"),
                          QStringLiteral("Rank"), QStringLiteral("Moon highest"),
                          QStringLiteral("Colongitude"), QStringLiteral("Libration")});
  list_->setToolTip(QStringLiteral("Double-click a window to show Tonight at its start"));
  layout->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  export_ = new QPushButton(QStringLiteral("Export to calendar..."), this);
  export_->setObjectName(QStringLiteral("FeaturePlanExport"));
  export_->setToolTip(QStringLiteral("Write these windows as an iCalendar file"));
  export_->setAccessibleName(QStringLiteral("Export to calendar"));
  export_->setAccessibleDescription(
      QStringLiteral("Write the windows as events a calendar program imports"));
  // Stays disabled until a plan has at least one window.
  export_->setEnabled(false);
  buttons->addWidget(export_);
  layout->addLayout(buttons);
  connect(export_, &QPushButton::clicked, this, &FeaturePlanWindow::ExportChosen);

  connect(name_, &QLineEdit::returnPressed, this, &FeaturePlanWindow::NameEntered);
  connect(plan, &QPushButton::clicked, this, &FeaturePlanWindow::NameEntered);
  // Choosing a suggestion plans at once. NameEntered reads name_'s text, not the signal's string.
  connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
          [this] { NameEntered(); });
  connect(list_, &QTreeWidget::itemActivated, this, &FeaturePlanWindow::RowChosen);
  resize(1040, 420);
}

const NamedFeature* FeaturePlanWindow::Feature() const {
  // Null when no feature is chosen. Otherwise feature_ indexes features_.
  return feature_ >= 0 ? &features_[static_cast<std::size_t>(feature_)] : nullptr;
}

void FeaturePlanWindow::ShowFeature(std::size_t feature) {
  // An out-of-range index is ignored, leaving the current feature and list as they were.
  if (feature >= features_.size()) return;
  feature_ = static_cast<std::ptrdiff_t>(feature);
  // Replaces the typed text with the catalog's spelling of the name.
  name_->setText(QString::fromStdString(features_[feature].name));
  Recompute();
}

void FeaturePlanWindow::NameEntered() {
  // LookUpFeature works on a catalog, so one is filled with a copy of features_ on each entry.
  FeatureCatalog catalog;
  catalog.features = features_;
  const FeatureLookup lookup = LookUpFeature(catalog, name_->text().toStdString());
  if (!lookup.feature) {
    // An unknown name clears the choice, the windows and the list, and disables export, so no
    // earlier plan stays exportable under a name that was not found.
    feature_ = -1;
    windows_.clear();
    list_->clear();
    export_->setEnabled(false);
    QStringList closest;
    for (const std::string& n : lookup.closest) closest << QString::fromStdString(n);
    // The typed text goes through MessageExcerpt before it is shown.
    QString text = QStringLiteral("No feature named \"%1\".")
                       .arg(QString::fromStdString(MessageExcerpt(name_->text().toStdString())));
    // Suggestions are added only when the lookup gives some.
    if (!closest.isEmpty())
      text += QStringLiteral(" Closest: %1.").arg(closest.join(QStringLiteral(", ")));
    summary_->setText(text);
    return;
  }
  ShowFeature(*lookup.feature);
}

void FeaturePlanWindow::Recompute() {
  const NamedFeature* f = Feature();
  // With no feature chosen, the list and summary stay as they are.
  if (!f) return;
  const Session::Place place = instant_.Place();
  // Planning starts at the instant Tonight shows, not at the current time.
  const Instant from = instant_.Shown();
  windows_ = PlanFeature(*f, place.site, from, days_->value());
  list_->clear();
  QList<QTreeWidgetItem*> items;
  // The C locale keeps day and month names the same whatever the system locale is.
  const QLocale c = QLocale::c();
  const QString format = QStringLiteral("ddd d MMM yyyy HH:mm");
  for (const PlanWindow& w : windows_) {
    auto* item = new QTreeWidgetItem;
    item->setText(kStartLocal, c.toString(ToQDateTime(w.start, place.zone), format));
    item->setText(kEndLocal, c.toString(ToQDateTime(w.end, place.zone), format));
    // Converted without the place's zone, unlike the two local columns above.
    item->setText(kStartUtc, c.toString(ToQDateTime(w.start), format));
    item->setText(kSide, w.side == TerminatorSide::Sunrise ? QStringLiteral("sunrise")
                                                           : QStringLiteral("sunset"));
    item->setText(kFeatureSun, Number(w.featureSunStartDeg, 1) + QStringLiteral("\u00B0 \u2192 ") +
                                   Number(w.featureSunEndDeg, 1) + QStringLiteral("\u00B0"));
    // The star marks windows for which AtBest holds.
    item->setText(kAtBest, QStringLiteral("%1 min%2")
                               .arg(Number(w.bestMinutes, 0),
                                    w.AtBest() ? QStringLiteral(" \u2605") : QString()));
    item->setText(kRank, QString::number(w.rank));
    item->setText(kMoonMax, Number(w.moonAltitudeMaxDeg, 1) + QStringLiteral("\u00B0"));
    item->setText(kColongitude, Number(w.colongitudeStartDeg, 2) + QStringLiteral("\u00B0"));
    // The "turned toward us" clause appears only for windows that depend on libration.
    item->setText(kLibration, QStringLiteral("%1\u00B0, %2\u00B0%3")
                                  .arg(Number(w.librationLatDeg, 1), Number(w.librationLonDeg, 1),
                                       w.byLibration ? QStringLiteral(" (turned %1\u00B0 to us)")
                                                           .arg(Number(w.turnedTowardUsDeg, 1))
                                                     : QString()));
    // RowChosen reads these start seconds back.
    item->setData(kStartLocal, Qt::UserRole, w.start.UnixSeconds());
    items << item;
  }
  // Added together and measured once.
  list_->addTopLevelItems(items);
  for (int column = 0; column < list_->columnCount(); ++column)
    list_->resizeColumnToContents(column);
  const QString where = QStringLiteral("%1, %2").arg(Number(place.site.latitudeDeg, 2),
                                                     Number(place.site.longitudeDeg, 2));
  // QString::arg fills the lowest-numbered markers first, so the chained calls fill %1 to %3, then
  // %4, %5 and %6 to %8 in turn.
  summary_->setText(
      QStringLiteral("%1 (%2\u00B0, %3\u00B0): %4 window(s) in %5 days from %6, seen from %7 "
                     "(%8).")
          .arg(QString::fromStdString(f->name), Number(f->latDeg, 2), Number(f->lonDeg, 2))
          .arg(windows_.size())
          .arg(days_->value())
          .arg(c.toString(ToQDateTime(from, place.zone), QStringLiteral("d MMM yyyy HH:mm")), where,
               QString::fromUtf8(place.zone.id())));
  // Export follows whether this plan found any window.
  export_->setEnabled(!windows_.empty());
  const FeatureLight light = LightOf(*f);
  const auto atBest = std::count_if(windows_.begin(), windows_.end(),
                                    [](const PlanWindow& w) { return w.AtBest(); });
  // This branch and the next each append to the summary text just set above.
  if (!windows_.empty()) {
    summary_->setText(summary_->text() +
                      QStringLiteral(" At its best with the Sun %1\u00B0 to %2\u00B0: %3 of them "
                                     "(\u2605); rank 1 has the most time at its best.")
                          .arg(Number(light.bestLowDeg, 0), Number(light.bestHighDeg, 0))
                          .arg(atBest));
  } else {
    // With no window, DiagnosePlan reruns the search over the same feature, place, start and days
    // to give a reason.
    const std::string reason =
        NoWindowReason(DiagnosePlan(*f, place.site, from, days_->value()), *f);
    summary_->setText(summary_->text() +
                      QStringLiteral(" No window: %1.").arg(QString::fromStdString(reason)));
  }
}

// Returns false without setting `problem` when no feature is chosen.
bool FeaturePlanWindow::ExportCalendar(const QString& path, QString* problem) const {
  const NamedFeature* f = Feature();
  if (!f) return false;
  // The current UTC time is passed to PlanCalendar along with the windows.
  const std::string text = PlanCalendar(*f, instant_.Place().site, windows_,
                                        InstantFromQDateTime(QDateTime::currentDateTimeUtc()));
  UserFileSave file(path);
  // Any failure in Begin, write or Commit cancels the file, and a short write counts as a failure.
  if (!file.Begin() ||
      file.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size()) ||
      !file.Commit()) {
    file.Cancel();
    // `problem` is optional, and when it is null the failure is told only by the return value.
    if (problem)
      *problem = QStringLiteral("Could not write %1: %2").arg(file.ShownPath(), file.Reason());
    return false;
  }
  return true;
}

void FeaturePlanWindow::ExportChosen() {
  const NamedFeature* f = Feature();
  if (!f || windows_.empty()) return;
  // A slash in a feature name would read as a path separator, so it becomes '-' in the suggested
  // file name.
  const QString suggested =
      QString::fromStdString(f->name).replace(QLatin1Char('/'), '-') + QStringLiteral(".ics");
  const QString path = AskSavePath(this, QStringLiteral("Export to calendar"), suggested,
                                   QStringLiteral("iCalendar files (*.ics);;All files (*)"),
                                   QStandardPaths::DocumentsLocation);
  // An empty path is taken as no choice, and nothing is written.
  if (path.isEmpty()) return;
  QString problem;
  if (!ExportCalendar(path, &problem)) Messages::Problem(this, problem);
}

void FeaturePlanWindow::RowChosen(QTreeWidgetItem* item) {
  // A null item is ignored. Otherwise the stored start seconds become the instant Tonight shows.
  if (!item) return;
  instant_.ShowInstant(Instant::FromUnixSeconds(item->data(kStartLocal, Qt::UserRole).toDouble()));
}
