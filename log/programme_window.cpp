/*
 * Shows one programme's items with their seen counts, last sightings, light and reasons, and fills
 * in each item's next good window from a background thread. Fill rebuilds the table when the
 * choice, the log book or visibility changes, then StartWindows hands copies of the items, feature
 * pointers, site and time to a worker that runs NextGoodWindow for each item and queues each
 * result back to the GUI thread. generation_ tags each run so ShowWindow drops results from an
 * earlier fill. StopWindows joins the previous worker before a new one starts or the window goes.
 */
#include "log/programme_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

#include "log/log_book.h"
#include "log/programme_plan.h"
#include "time/qt_time.h"
#include "widgets/control_descriptions.h"

namespace {

// The order must match the header labels set in the constructor; kColumns is the column count.
enum Column { kSeen, kFeature, kDifficulty, kNeeds, kLight, kLastSeen, kNext, kWhy, kColumns };

// Formats with the C locale, so day and month names do not follow the system's language.
QString Clock(Instant instant, const QTimeZone& zone, const char* format) {
  return QLocale::c().toString(ToQDateTime(instant, zone), QString::fromLatin1(format));
}

}  // namespace

ProgrammeWindow::ProgrammeWindow(LogBook& book, QWidget* parent)
    : QWidget(parent, Qt::Window), book_(book) {
  setObjectName(QStringLiteral("ProgrammeWindow"));
  setWindowTitle(QStringLiteral("Programmes"));
  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  choice_ = new QComboBox(this);
  choice_->setObjectName(QStringLiteral("ProgrammeChoice"));
  progress_ = new QLabel(this);
  progress_->setObjectName(QStringLiteral("ProgrammeProgress"));
  markTonight_ = new QCheckBox(QStringLiteral("Mark its unseen items in Tonight"), this);
  markTonight_->setObjectName(QStringLiteral("ProgrammeMarkTonight"));
  top->addWidget(choice_);
  top->addWidget(progress_, 1);
  top->addWidget(markTonight_);
  outer->addLayout(top);
  description_ = new QLabel(this);
  description_->setObjectName(QStringLiteral("ProgrammeDescription"));
  description_->setWordWrap(true);
  outer->addWidget(description_);
  items_ = new QTableWidget(this);
  items_->setObjectName(QStringLiteral("ProgrammeItems"));
  items_->setColumnCount(kColumns);
  items_->setHorizontalHeaderLabels({QStringLiteral("Seen"), QStringLiteral("Feature"),
                                     QStringLiteral("Difficulty"), QStringLiteral("Needs"),
                                     QStringLiteral("Best light"), QStringLiteral("Last seen"),
                                     QStringLiteral("Next good window"), QStringLiteral("Why")});
  items_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  items_->setSelectionBehavior(QAbstractItemView::SelectRows);
  items_->setSelectionMode(QAbstractItemView::SingleSelection);
  items_->verticalHeader()->hide();
  items_->horizontalHeader()->setStretchLastSection(true);
  items_->setWordWrap(false);
  items_->setContextMenuPolicy(Qt::CustomContextMenu);
  outer->addWidget(items_, 1);

  // On a read error the list has no programmes and the error is shown in the description label.
  for (const Programme& p : book_.Programmes().programmes)
    choice_->addItem(QString::fromStdString(p.name));
  if (!book_.Programmes().error.empty())
    description_->setText(QString::fromStdString(book_.Programmes().error));
  connect(choice_, &QComboBox::currentIndexChanged, this, [this] { Fill(); });
  // Ticking overwrites any other programme's mark; unticking clears the mark only when this
  // programme holds it.
  connect(markTonight_, &QCheckBox::toggled, this, [this](bool on) {
    if (on)
      book_.SetMarkedProgramme(choice_->currentText());
    else if (book_.MarkedProgramme() == choice_->currentText())
      book_.SetMarkedProgramme(QString());
  });
  // A hidden window is not refilled here; showEvent refills it when it is shown again.
  connect(&book_, &LogBook::Changed, this, [this] {
    if (isVisible()) Fill();
  });
  connect(items_, &QWidget::customContextMenuRequested, this, &ProgrammeWindow::ShowMenu);
  DescribeControls(
      this, {
                {"ProgrammeChoice", "Programme", "The list of features to work through"},
                {"ProgrammeProgress", "", "How many of its items the log names"},
                {"ProgrammeMarkTonight", "",
                 "Mark this programme's items not yet seen in Tonight's terminator lists"},
                {"ProgrammeItems", "Items",
                 "Each item, whether and when it was last seen and its next good window from the "
                 "place; right-click to log one"},
            });
  const QString marked = book_.MarkedProgramme();
  // findText gives -1 for a name not in the list, and max(0, ...) turns that into the first
  // programme.
  if (!marked.isEmpty()) choice_->setCurrentIndex(std::max(0, choice_->findText(marked)));
  resize(1000, 560);
}

// The worker captures this, so it must be joined before any member is destroyed.
ProgrammeWindow::~ProgrammeWindow() {
  StopWindows();
}

void ProgrammeWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Fill();
}

// Fill is called directly because choosing the index already shown emits no currentIndexChanged.
void ProgrammeWindow::ShowProgramme(const QString& name) {
  choice_->setCurrentIndex(std::max(0, choice_->findText(name)));
  Fill();
}

void ProgrammeWindow::Fill() {
  // Joins any running worker first; results it has already queued carry the old generation and are
  // dropped by ShowWindow.
  StopWindows();
  const Programme* programme = book_.FindProgramme(choice_->currentText());
  items_->setRowCount(0);
  if (!programme) return;
  {
    // Blocks toggled so setting the box from the book does not write the mark back.
    const QSignalBlocker quiet(markTonight_);
    markTonight_->setChecked(book_.MarkedProgramme() == choice_->currentText());
  }
  description_->setText(QString::fromStdString(programme->description));
  const ProgrammeProgress progress = ProgressOf(*programme, book_.Seen());
  progress_->setText(
      QStringLiteral("%1 of %2 seen").arg(progress.seen).arg(programme->items.size()));
  const QTimeZone zone = book_.Place().zone;
  items_->setRowCount(static_cast<int>(programme->items.size()));
  for (int row = 0; row < items_->rowCount(); ++row) {
    const ProgrammeItem& item = programme->items[row];
    const ItemProgress& p = progress.items[row];
    const NamedFeature* feature = book_.Features().ByKey(item.key);
    const auto set = [&](int column, const QString& text) {
      auto* cell = new QTableWidgetItem(text);
      cell->setToolTip(text);
      items_->setItem(row, column, cell);
    };
    set(kSeen, p.seen ? QStringLiteral("\u2713 %1").arg(p.count) : QString());
    set(kFeature, QString::fromStdString(feature ? feature->name : item.key));
    // The feature cell may show a name instead of the key, so the key is kept under UserRole for
    // ShowMenu to read.
    items_->item(row, kFeature)->setData(Qt::UserRole, QString::fromStdString(item.key));
    set(kDifficulty, QString::number(item.difficulty));
    set(kNeeds, QString::fromStdString(item.instrument));
    set(kLight, QString::fromStdString(LightText(item.light)));
    set(kLastSeen, p.lastSeen ? Clock(*p.lastSeen, zone, "yyyy-MM-dd") : QString());
    set(kNext, QStringLiteral("\u2026"));
    set(kWhy, QString::fromStdString(item.reason));
  }
  items_->resizeColumnsToContents();
  StartWindows();
}

void ProgrammeWindow::StartWindows() {
  const Programme* programme = book_.FindProgramme(choice_->currentText());
  windowsDone_ = false;
  if (!programme) return;
  const int generation = ++generation_;
  // Items are copied and features looked up on the GUI thread, so the worker reads no log book
  // state; an unknown key gives a null pointer and that row gets no window.
  std::vector<ProgrammeItem> items = programme->items;
  std::vector<const NamedFeature*> features;
  for (const ProgrammeItem& item : items) features.push_back(book_.Features().ByKey(item.key));
  const ObserverSite site = book_.Place().site;
  const Instant from = book_.Now();
  pending_ = static_cast<int>(items.size());
  // The worker checks stop_ between items, so StopWindows waits at most for the item under way.
  stop_ = false;
  // The catalogue outlives the window; the worker is joined before the window goes.
  worker_ = std::thread([this, generation, items = std::move(items), features = std::move(features),
                         site, from] {
    for (std::size_t i = 0; i < items.size() && !stop_; ++i) {
      std::optional<PlanWindow> window;
      if (features[i]) window = NextGoodWindow(items[i], *features[i], site, from);
      // A queued call runs ShowWindow on the GUI thread with a copy of the result, so all table
      // updates and pending_ stay on that thread.
      QMetaObject::invokeMethod(
          this,
          [this, generation, i, window] { ShowWindow(generation, static_cast<int>(i), window); },
          Qt::QueuedConnection);
    }
  });
}

void ProgrammeWindow::StopWindows() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

void ProgrammeWindow::ShowWindow(int generation, int row, std::optional<PlanWindow> window) {
  // Drops results from an earlier generation and rows beyond the current table.
  if (generation != generation_ || row >= items_->rowCount()) return;
  const QTimeZone zone = book_.Place().zone;
  items_->item(row, kNext)
      ->setText(
          window ? Clock(window->start, zone, "ddd d MMM yyyy HH:mm") + QStringLiteral(" to ") +
                       Clock(window->end, zone, "HH:mm")
                 : QStringLiteral("none in %1 days").arg(static_cast<int>(kProgrammeSearchDays)));
  // Only the last result of a run marks the windows done and emits WindowsWorkedOut.
  if (--pending_ == 0) {
    windowsDone_ = true;
    items_->resizeColumnToContents(kNext);
    emit WindowsWorkedOut();
  }
}

void ProgrammeWindow::ShowMenu(const QPoint& at) {
  const QTableWidgetItem* item = items_->itemAt(at);
  if (!item) return;
  // The key comes from the clicked row's feature cell, whichever column was clicked.
  const QString key = items_->item(item->row(), kFeature)->data(Qt::UserRole).toString();
  const std::optional<std::size_t> index = book_.Features().IndexOfKey(key.toStdString());
  if (!index) return;
  QMenu menu(items_);
  // Each action appears only when its handler is set; with neither, no menu is shown.
  if (log_) menu.addAction(QStringLiteral("Log this..."), this, [this, index] { log_(*index); });
  if (book_.Context().show)
    menu.addAction(QStringLiteral("Show on the map"), this,
                   [this, index] { book_.Context().show(book_.Features().Features()[*index]); });
  if (!menu.isEmpty()) menu.exec(items_->viewport()->mapToGlobal(at));
}
