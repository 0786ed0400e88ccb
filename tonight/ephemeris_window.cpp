/*
 * A Qt window that shows the ephemeris table for the Tonight place. The date, day-count and time
 * controls feed Recompute, which builds each day's instants with EphemerisDays, using offsets from
 * the place's QTimeZone. It keeps the result in rows_ and fills the table from it. The table is
 * recomputed only when the window is built and when Show is pressed, so changing a control alone
 * leaves the rows as they were. CSV export writes rows_ as last computed, with clock times from
 * the place's zone read at export time.
 */
#include "tonight/ephemeris_window.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimeZone>
#include <QVBoxLayout>

#include "text/number_text.h"
#include "time/qt_time.h"
#include "tonight/command_arguments.h"
#include "tonight/ephemeris_command.h"
#include "tonight/tonight_instant.h"
#include "widgets/messages.h"
#include "widgets/user_file_save.h"

namespace {

QString Number(double value, int decimals) {
  return QString::fromStdString(FixedNumberText(value, decimals));
}

// Offset in seconds east of UTC that the zone has at the given instant. EphemerisDays and the
// clock columns both use it.
int OffsetAt(const QTimeZone& zone, Instant instant) {
  return zone.offsetFromUtc(ToQDateTime(instant));
}

}  // namespace

// Every control must exist before the Recompute call at the end, because Recompute reads them all.
EphemerisWindow::EphemerisWindow(TonightInstant& instant, QWidget* parent)
    : QWidget(parent, Qt::Window), instant_(instant) {
  setObjectName(QStringLiteral("EphemerisTable"));
  setWindowTitle(QStringLiteral("Ephemeris table"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("From:"), this));
  // Starts at the Tonight instant's local date.
  from_ = new QDateEdit(instant_.Local().date(), this);
  from_->setObjectName(QStringLiteral("EphemerisFrom"));
  from_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  from_->setCalendarPopup(true);
  // Capped so the picker cannot start a table after the last date a table can hold.
  from_->setMaximumDate(ToQDate(kLastTableDate));
  row->addWidget(from_);
  row->addWidget(new QLabel(QStringLiteral("Days:"), this));
  days_ = new QSpinBox(this);
  days_->setObjectName(QStringLiteral("EphemerisDays"));
  // Same bounds and default as the command's "--days".
  days_->setRange(1, kEphemerisMostDays);
  days_->setValue(kEphemerisDefaultDays);
  row->addWidget(days_);
  row->addWidget(new QLabel(QStringLiteral("At:"), this));
  // 21:00 matches kEphemerisDefaultMinutes.
  time_ = new QTimeEdit(QTime(21, 0), this);
  time_->setObjectName(QStringLiteral("EphemerisTime"));
  time_->setDisplayFormat(QStringLiteral("HH:mm"));
  row->addWidget(time_);
  auto* show = new QPushButton(QStringLiteral("Show"), this);
  show->setObjectName(QStringLiteral("EphemerisShow"));
  row->addWidget(show);
  auto* exportButton = new QPushButton(QStringLiteral("Export CSV..."), this);
  exportButton->setObjectName(QStringLiteral("EphemerisExport"));
  row->addWidget(exportButton);
  row->addStretch(1);
  layout->addLayout(row);
  place_ = new QLabel(this);
  layout->addWidget(place_);

  table_ = new QTableWidget(this);
  table_->setObjectName(QStringLiteral("EphemerisRows"));
  // The eleven columns must match the eleven labels below and the eleven cells built for each row
  // in Recompute.
  table_->setColumnCount(11);
  table_->setHorizontalHeaderLabels(
      {QStringLiteral("Date and time"), QStringLiteral("Colongitude"), QStringLiteral("Lit %"),
       QStringLiteral("Age (d)"), QStringLiteral("Lib. lat"), QStringLiteral("Lib. lon"),
       QStringLiteral("Limb"), QStringLiteral("Moonrise"), QStringLiteral("Moonset"),
       QStringLiteral("Sunset"), QStringLiteral("Sunrise")});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  // Fixes row height from the font up front, so rows need not be measured one by one.
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  layout->addWidget(table_, 1);

  connect(show, &QPushButton::clicked, this, &EphemerisWindow::Recompute);
  connect(exportButton, &QPushButton::clicked, this, &EphemerisWindow::ChooseFileAndExport);
  resize(900, 480);
  // Fills the table once so the window opens with rows for the defaults.
  Recompute();
}

void EphemerisWindow::Recompute() {
  const Session::Place place = instant_.Place();
  const QTimeZone zone = place.zone;
  const CalendarDate from = CalendarDateFromQDate(from_->date());
  const QTime at = time_->time();
  // Trims the span so no day passes kLastTableDate. For example, from 9999-12-20 with 30 days
  // asked, 11 days remain (the 20th to the 30th).
  const int days = DaysWithinRange(from, days_->value());
  rows_ = ComputeEphemerisTable(EphemerisDays(from, days, at.hour() * 60 + at.minute(),
                                              [&zone](Instant t) { return OffsetAt(zone, t); }),
                                place.site);
  QString placeText = QStringLiteral("At %1, %2 (times in %3)")
                          .arg(Number(place.site.latitudeDeg, 2),
                               Number(place.site.longitudeDeg, 2), QString::fromUtf8(zone.id()));
  // Tells the user when fewer days are shown than were asked.
  if (days < days_->value())
    placeText += QStringLiteral("; the table stops at 9999-12-30, the last date it can show");
  place_->setText(placeText);
  // Filled as a whole and measured once: measuring each cell as it comes grows with the square
  // of the rows.
  table_->setUpdatesEnabled(false);
  // clearContents drops the old items but keeps the row count, which setRowCount then sets to the
  // new rows.
  table_->clearContents();
  table_->setRowCount(static_cast<int>(rows_.size()));
  // A missing event shows an em dash. Otherwise mid(11) keeps "HH:MM" of the local clock text.
  const auto clock = [&zone](const std::optional<Instant>& t) {
    if (!t) return QStringLiteral("\u2014");
    return QString::fromStdString(LocalClockText(*t, OffsetAt(zone, *t))).mid(11);
  };
  for (int i = 0; i < table_->rowCount(); ++i) {
    const EphemerisRow& r = rows_[static_cast<std::size_t>(i)];
    const MoonFigures& m = r.figures;
    const QStringList cells{
        QString::fromStdString(LocalClockText(r.day.instant, OffsetAt(zone, r.day.instant))),
        Number(m.colongitudeDeg, 2),
        Number(m.illuminatedFraction * 100, 1),
        Number(m.ageDays, 1),
        Number(m.librationLatDeg, 2),
        Number(m.librationLonDeg, 2),
        QString::fromStdString(r.favouredLimb),
        clock(r.moonrise),
        clock(r.moonset),
        clock(r.sunset),
        clock(r.sunrise)};
    // The table takes ownership of each item it is given.
    for (int column = 0; column < cells.size(); ++column)
      table_->setItem(i, column, new QTableWidgetItem(cells[column]));
  }
  table_->resizeColumnsToContents();
  table_->setUpdatesEnabled(true);
}

QString EphemerisWindow::CsvText() const {
  const QTimeZone zone = instant_.Place().zone;
  return QString::fromStdString(
      EphemerisCsv(rows_, [&zone](Instant t) { return LocalClockText(t, OffsetAt(zone, t)); }));
}

// Begin, write and Commit are tried in that order and the first failure stops the rest. A write of
// fewer bytes than the text counts as a failure and cancels the file.
bool EphemerisWindow::ExportCsv(const QString& path) {
  UserFileSave file(path);
  const QByteArray bytes = CsvText().toUtf8();
  if (!file.Begin() || file.write(bytes) != bytes.size() || !file.Commit()) {
    file.Cancel();
    Messages::Problem(
        this, QStringLiteral("Could not write %1: %2").arg(file.ShownPath(), file.Reason()));
    return false;
  }
  return true;
}

void EphemerisWindow::ChooseFileAndExport() {
  const QString path = AskSavePath(
      this, QStringLiteral("Export ephemeris table"), QStringLiteral("ephemeris.csv"),
      QStringLiteral("CSV files (*.csv);;All files (*)"), QStandardPaths::DocumentsLocation);
  // An empty path is taken as no choice, and nothing is written.
  if (!path.isEmpty()) ExportCsv(path);
}
