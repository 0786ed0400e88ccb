#include "map/feature_finder.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <utility>
#include "text/number_text.h"

#include "map/map_canvas.h"
#include "map/map_selection.h"
#include "map/offer_list.h"
#include "widgets/fonts.h"

namespace {

constexpr char kPlaceholder[] = "Find a feature";
// Room around a cell's text in the list: the view's margins and a gap between the columns.
constexpr int kCellPaddingPixels = 16;

// "43.3S" from -43.3: the position column of the list, as an atlas's index gives it.
std::string Degrees(double value, char positive, char negative) {
  return FixedNumberText(std::fabs(value), 1) + (value < 0 ? negative : positive);
}

QString Where(const NamedFeature& feature) {
  return QString::fromStdString(feature.kindWord + "  " + Degrees(feature.latDeg, 'N', 'S') + " " +
                                Degrees(feature.lonDeg, 'E', 'W'));
}

}  // namespace

FeatureFinder::FeatureFinder(QLineEdit& box, QWidget& window, MapSelection& map)
    : QObject(&window), window_(window), map_(map), box_(&box) {
  box.setPlaceholderText(QString::fromLatin1(kPlaceholder));
  // No name is longer; a paste of megabytes would only slow every key.
  box.setMaxLength(static_cast<int>(kLongestFeatureNameChars));
  box.setToolTip(QStringLiteral("Find any named feature (Ctrl+F)"));
  box.installEventFilter(this);

  connect(&box, &QLineEdit::textEdited, this, &FeatureFinder::Offer);
  // Enter without a highlighted offer takes the best one.
  connect(&box, &QLineEdit::returnPressed, this, [this] {
    if (!(completer_ && completer_->popup()->isVisible()) && !offered_.empty()) Choose(0);
  });

  auto* focus = new QShortcut(QKeySequence::Find, &window_);
  focus->setContext(Qt::WindowShortcut);
  connect(focus, &QShortcut::activated, this, [this] {
    box_->setFocus(Qt::ShortcutFocusReason);
    box_->selectAll();
  });
}

FeatureFinder::~FeatureFinder() = default;

QCompleter* FeatureFinder::Completer() {
  if (completer_) return completer_;
  // Made on first use: the list's font and view cost start-up time and memory.
  model_ = new OfferList(this);
  completer_ = new QCompleter(model_, this);
  completer_->setWidget(box_);
  // The matcher has ranked the features already; the completer only shows them.
  completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  completer_->setCaseSensitivity(Qt::CaseInsensitive);
  completer_->setMaxVisibleItems(static_cast<int>(kOffered));
  auto* list = new QTreeView;
  list->setHeaderHidden(true);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setFont(Fonts::Window(8.25, false));
  list->header()->setStretchLastSection(false);
  // Widths come from the offered texts (Offer); measuring every cell per key costs more.
  list->header()->setSectionResizeMode(QHeaderView::Fixed);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  completer_->setPopup(list);
  connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
          [this](const QModelIndex& index) { Choose(index.row()); });
  return completer_;
}

const FeatureMatcher& FeatureFinder::Matcher() {
  if (!matcher_) matcher_ = std::make_unique<FeatureMatcher>(map_.Catalog());
  return *matcher_;
}

void FeatureFinder::Offer(const QString& text) {
  const FeatureMatcher& matcher = Matcher();
  offered_ = matcher.Find(text.toStdString(), kOffered);
  const std::vector<NamedFeature>& features = map_.Catalog().features;
  QCompleter* completer = Completer();
  auto* list = static_cast<QTreeView*>(completer->popup());
  // The list's type follows the box's size (larger in an enlarged window), not its weight.
  const QFont font = Fonts::Window(box_->font().pointSizeF(), false);
  if (list->font() != font) list->setFont(font);
  const QFontMetrics metrics(list->font());
  int nameWidth = 0;
  int whereWidth = 0;
  std::vector<OfferList::Row> rows;
  for (const FeatureMatcher::Match& match : offered_) {
    OfferList::Row row{QString::fromStdString(matcher.OfferText(match)),
                       Where(features[match.feature])};
    nameWidth = std::max(nameWidth, metrics.horizontalAdvance(row.name));
    whereWidth = std::max(whereWidth, metrics.horizontalAdvance(row.where));
    rows.push_back(std::move(row));
  }
  model_->Replace(std::move(rows));
  if (offered_.empty()) {
    list->hide();
    return;
  }
  // As wide as the names and positions need, at least as wide as the box.
  list->header()->resizeSection(0, nameWidth + kCellPaddingPixels);
  list->header()->resizeSection(1, whereWidth + kCellPaddingPixels);
  const int width = list->header()->length() + list->verticalScrollBar()->sizeHint().width() +
                    2 * list->frameWidth();
  QLineEdit* box = box_;
  completer->complete(QRect(0, 0, std::max(width, box->width()), box->height()));
  // The best offer is highlighted, so Enter takes it.
  list->setCurrentIndex(model_->index(0, 0));
}

void FeatureFinder::Choose(int offered) {
  if (offered < 0 || static_cast<std::size_t>(offered) >= offered_.size()) return;
  const NamedFeature& feature = map_.Catalog().features[offered_[offered].feature];
  if (completer_) completer_->popup()->hide();
  box_->setText(QString::fromStdString(feature.name));
  map_.LocateFeature(feature);
}

bool FeatureFinder::eventFilter(QObject* watched, QEvent* event) {
  // The box's last events arrive while the window takes itself apart: compare pointers only.
  if (watched != box_) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::FocusIn) Matcher();  // read the names before the first key
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Back to the map; the text stays for another look.
    box_->clearFocus();
    window_.setFocus(Qt::OtherFocusReason);
    return true;
  }
  return QObject::eventFilter(watched, event);
}
