/*
 * Fills the "On the terminator" lists from a TonightSummary and a sites vector, keeping pointers
 * to both rather than copies, so both must stay alive while the widget can refill. Show stores
 * them and calls Fill, and toggling "Show all" calls Fill again from the same pointers. SetMarks
 * only stores the programme and the unseen indices, so its marks appear at the next Fill. At full
 * Moon, Fill hides the two side lists and the maria line and fills the bright list instead. Each
 * real item carries its site index under Qt::UserRole, and Chosen turns that index into
 * FeatureChosen.
 */
#include "tonight/terminator_lists.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "ephemeris/terminator_ranking.h"

namespace {

// The same minimum height applies to all three lists: sunrise, sunset and bright.
constexpr int kListMinimumHeight = 130;
// Marks an entry left out by default and listed by "Show all".
constexpr int kLeftOutRole = Qt::UserRole + 1;

// Fixed-point text, for example Fixed(12.345, 1) gives "12.3".
QString Fixed(double value, int decimals) {
  return QString::number(value, 'f', decimals);
}

QString Signed(double value, int decimals) {
  return (value >= 0 ? QStringLiteral("+") : QString()) + Fixed(value, decimals);
}

// The empty string after the switch covers a value outside the listed reasons.
QString Why(LeftOutReason reason) {
  switch (reason) {
    case LeftOutReason::NearTheLimb:
      return QStringLiteral("near the limb");
    case LeftOutReason::NearAPole:
      return QStringLiteral("near a pole");
    case LeftOutReason::Small:
      return QStringLiteral("under 5 km");
    case LeftOutReason::LandingSite:
      return QStringLiteral("landing-site name");
    case LeftOutReason::AlbedoFeature:
      return QStringLiteral("albedo feature, seen under a high Sun");
  }
  return QString();
}

// The index is stored as qulonglong because Chosen reads it back with toULongLong; bold marks a
// site whose map flag is set.
QListWidgetItem* Item(const NamedFeature& site, std::size_t index, const QString& text) {
  auto* item = new QListWidgetItem(text);
  item->setData(Qt::UserRole, static_cast<qulonglong>(index));
  if (site.map) {
    QFont bold = item->font();
    bold.setBold(true);
    item->setFont(bold);  // a map feature: a click shows its close-up
  }
  return item;
}

// Builds text such as "name   sun +4.2°   93 km   at its best"; the diameter is left out when it
// is zero or less.
QListWidgetItem* EntryItem(const NamedFeature& site, const TerminatorEntry& entry) {
  QString text = QStringLiteral("%1   sun %2\u00B0")
                     .arg(QString::fromStdString(site.name), Signed(entry.sunAltitudeDeg, 1));
  if (site.diameterKm > 0) text += QStringLiteral("   %1 km").arg(Fixed(site.diameterKm, 0));
  if (entry.atBest) text += QStringLiteral("   at its best");
  return Item(site, entry.siteIndex, text);
}

// The placeholder gets NoItemFlags and no UserRole data, so it cannot be selected and Chosen
// ignores it.
void AddNoneIfEmpty(QListWidget* list, const QString& text) {
  if (list->count() > 0) return;
  auto* none = new QListWidgetItem(text);
  none->setFlags(Qt::NoItemFlags);
  list->addItem(none);
}

}  // namespace

// Builds two panes in one column, sides_ and fullMoon_, and Fill keeps only one of them visible;
// fullMoon_ starts hidden.
TerminatorLists::TerminatorLists(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);

  sides_ = new QWidget(this);
  auto* lists = new QGridLayout(sides_);
  lists->setContentsMargins(0, 0, 0, 0);
  lists->addWidget(new QLabel(QStringLiteral("Sunrise (morning terminator)"), sides_), 0, 0);
  lists->addWidget(new QLabel(QStringLiteral("Sunset (evening terminator)"), sides_), 0, 1);
  sunrise_ = new QListWidget(sides_);
  sunrise_->setObjectName(QStringLiteral("TonightSunrise"));
  sunset_ = new QListWidget(sides_);
  sunset_->setObjectName(QStringLiteral("TonightSunset"));
  lists->addWidget(sunrise_, 1, 0);
  lists->addWidget(sunset_, 1, 1);
  showAll_ = new QCheckBox(QStringLiteral("Show all"), sides_);
  showAll_->setObjectName(QStringLiteral("TonightShowAll"));
  showAll_->setToolTip(
      QStringLiteral(
          "List every feature on the terminator, not only the %1 best per side; those near the "
          "limb or a pole, under 5 km, albedo features and landing-site names come last")
          .arg(kRankedPerSide));
  lists->addWidget(showAll_, 2, 0, 1, 2);
  maria_ = new QLabel(sides_);
  maria_->setObjectName(QStringLiteral("TonightMaria"));
  maria_->setWordWrap(true);
  lists->addWidget(maria_, 3, 0, 1, 2);
  marksLegend_ = new QLabel(sides_);
  marksLegend_->setObjectName(QStringLiteral("TonightMarksLegend"));
  marksLegend_->hide();
  lists->addWidget(marksLegend_, 4, 0, 1, 2);
  // Row 1, the two lists, takes all the extra height.
  lists->setRowStretch(1, 1);
  column->addWidget(sides_, 1);

  fullMoon_ = new QWidget(this);
  auto* full = new QVBoxLayout(fullMoon_);
  full->setContentsMargins(0, 0, 0, 0);
  auto* fullText =
      new QLabel(QStringLiteral("Full Moon: no terminator on the side facing the Earth. Bright ray "
                                "systems and albedo features show best tonight:"),
                 fullMoon_);
  fullText->setObjectName(QStringLiteral("TonightFullMoon"));
  fullText->setWordWrap(true);
  full->addWidget(fullText);
  bright_ = new QListWidget(fullMoon_);
  bright_->setObjectName(QStringLiteral("TonightBright"));
  full->addWidget(bright_, 1);
  column->addWidget(fullMoon_, 1);
  fullMoon_->hide();

  // Both a click and an activation (Enter or a double-click) go to Chosen.
  for (QListWidget* list : {sunrise_, sunset_, bright_}) {
    list->setMinimumHeight(kListMinimumHeight);
    list->setToolTip(QStringLiteral("Click a feature to show it on the map"));
    connect(list, &QListWidget::itemClicked, this, &TerminatorLists::Chosen);
    connect(list, &QListWidget::itemActivated, this, &TerminatorLists::Chosen);
  }
  // Before Show has been called, this Fill only clears the lists.
  connect(showAll_, &QCheckBox::toggled, this, [this] { Fill(); });
}

void TerminatorLists::Show(const TonightSummary& summary, const std::vector<NamedFeature>& sites) {
  summary_ = &summary;
  sites_ = &sites;
  Fill();
}

// An empty programme clears the unseen set whatever was passed. Items already listed keep their
// old marks until the next Fill.
void TerminatorLists::SetMarks(const QString& programme, std::set<std::size_t> unseen) {
  markedProgramme_ = programme;
  unseen_ = programme.isEmpty() ? std::set<std::size_t>{} : std::move(unseen);
  marksLegend_->setText(QStringLiteral("\u25C7 not yet in the log: %1").arg(programme));
  marksLegend_->setVisible(!programme.isEmpty());
}

// Adds the diamond prefix and a tooltip only to indices in unseen_; other items are returned
// unchanged.
QListWidgetItem* TerminatorLists::Marked(QListWidgetItem* item, std::size_t siteIndex) const {
  if (unseen_.count(siteIndex) == 0) return item;
  item->setText(QStringLiteral("\u25C7 ") + item->text());
  item->setToolTip(QStringLiteral("Not yet in the log: an item of %1").arg(markedProgramme_));
  return item;
}

// Clears all three lists first so no stale rows remain, then returns with them empty if Show has
// not been called yet.
void TerminatorLists::Fill() {
  sunrise_->clear();
  sunset_->clear();
  bright_->clear();
  if (!summary_ || !sites_) return;
  const TonightSummary& s = *summary_;
  const std::vector<NamedFeature>& sites = *sites_;
  sides_->setVisible(!s.fullMoon);
  fullMoon_->setVisible(s.fullMoon);
  // This branch returns before the side lists and the maria label are filled; maria_ keeps its old
  // text but is hidden with sides_.
  if (s.fullMoon) {
    for (const std::size_t index : s.brightFeatures) {
      const NamedFeature& site = sites[index];
      bright_->addItem(Marked(Item(site, index, QString::fromStdString(site.name)), index));
    }
    AddNoneIfEmpty(bright_, QStringLiteral("(none)"));
    return;
  }

  // Each side list ends up in this order: low-Sun entries, then higher-Sun entries, then, under
  // "Show all", the left-out entries in grey.
  const bool all = showAll_->isChecked();
  const auto listOf = [this](TerminatorSide side) {
    return side == TerminatorSide::Sunrise ? sunrise_ : sunset_;
  };
  // With "Show all" the whole terminator list is shown; otherwise BestPerSide cuts it to
  // kRankedPerSide.
  for (const TerminatorEntry& entry :
       all ? s.terminator : BestPerSide(s.terminator, kRankedPerSide))
    listOf(entry.side)->addItem(Marked(EntryItem(sites[entry.siteIndex], entry), entry.siteIndex));
  // Big showpieces keep their interest in a higher Sun: after the low-Sun ones.
  for (const TerminatorEntry& entry :
       all ? s.terminatorHighSun : BestPerSide(s.terminatorHighSun, kHighSunPerSide)) {
    QListWidgetItem* item = EntryItem(sites[entry.siteIndex], entry);
    // The suffix goes after the text EntryItem built, so the result reads "...   at its best
    // (higher Sun)".
    item->setText(item->text() + QStringLiteral("   (higher Sun)"));
    listOf(entry.side)->addItem(Marked(item, entry.siteIndex));
  }
  // Left-out entries appear only under "Show all". They are not passed through Marked, so they
  // never get the diamond. kLeftOutRole lets GreyLeftOut find them.
  if (all) {
    for (const LeftOutEntry& left : s.terminatorLeftOut) {
      QListWidgetItem* item = EntryItem(sites[left.entry.siteIndex], left.entry);
      item->setText(item->text() + QStringLiteral("   (%1)").arg(Why(left.reason)));
      item->setData(kLeftOutRole, true);
      listOf(left.entry.side)->addItem(item);
    }
    GreyLeftOut();
  }
  // The placeholder is added only to a side that received no entries.
  for (QListWidget* list : {sunrise_, sunset_})
    AddNoneIfEmpty(list, QStringLiteral("(none on the side facing the Earth)"));

  QStringList maria;
  // The maria line always uses BestPerSide with kMariaPerSide, whatever "Show all" says, giving
  // text such as "name (sunrise, sun +2.5°)".
  for (const TerminatorEntry& entry : BestPerSide(s.terminatorMaria, kMariaPerSide)) {
    maria << QStringLiteral("%1 (%2, sun %3\u00B0)")
                 .arg(QString::fromStdString(sites[entry.siteIndex].name),
                      entry.side == TerminatorSide::Sunrise ? QStringLiteral("sunrise")
                                                            : QStringLiteral("sunset"),
                      Signed(entry.sunAltitudeDeg, 1));
  }
  maria_->setText(QStringLiteral("Maria and basins: ") +
                  (maria.isEmpty() ? QStringLiteral("none on the terminator")
                                   : maria.join(QStringLiteral(", "))));
}

// Reads the widget's current palette, so the grey must be applied again whenever the palette
// changes.
void TerminatorLists::GreyLeftOut() {
  for (QListWidget* list : {sunrise_, sunset_}) {
    for (int i = 0; i < list->count(); ++i) {
      QListWidgetItem* item = list->item(i);
      if (item->data(kLeftOutRole).toBool())
        item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
    }
  }
}

void TerminatorLists::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Night vision changes the palette: the greyed entries follow it.
  if (event->type() == QEvent::PaletteChange) GreyLeftOut();
}

// Guards against a null item and against placeholders, which have no UserRole data.
void TerminatorLists::Chosen(QListWidgetItem* item) {
  if (!item || !item->data(Qt::UserRole).isValid()) return;
  emit FeatureChosen(static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong()));
}
