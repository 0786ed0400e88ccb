#include "map/feature_finder.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/fonts.h"
#include "app/viewer.h"
#include "map/map_canvas.h"
#include "map/map_panel.h"

namespace {

constexpr char kPlaceholder[] = "Find a feature";

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "43.3S" from -43.3: the position column of the list, as an atlas's index gives it.
std::string Degrees(double value, char positive, char negative) {
  char buffer[32];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, 1);
  if (error != std::errc()) return {};
  return std::string(buffer, end) + (value < 0 ? negative : positive);
}

QString Where(const NamedFeature& feature) {
  return FromUtf8(feature.kindWord + "  " + Degrees(feature.latDeg, 'N', 'S') + " " +
                  Degrees(feature.lonDeg, 'E', 'W'));
}

}  // namespace

FeatureFinder::FeatureFinder(Viewer& viewer, MapPanel& map)
    : QObject(&viewer), viewer_(viewer), map_(map) {
  QLineEdit* box = viewer_.FindFeature;
  box->setPlaceholderText(QString::fromLatin1(kPlaceholder));
  box->setToolTip(QStringLiteral("Find any named feature (Ctrl+F)"));
  box->setClearButtonEnabled(true);
  box->installEventFilter(this);

  model_ = new QStandardItemModel(0, 2, this);
  completer_ = new QCompleter(model_, this);
  completer_->setWidget(box);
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
  list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  completer_->setPopup(list);

  connect(box, &QLineEdit::textEdited, this, &FeatureFinder::Offer);
  connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
          [this](const QModelIndex& index) { Choose(index.row()); });
  // Enter without a highlighted offer takes the best one.
  connect(box, &QLineEdit::returnPressed, this, [this] {
    if (!completer_->popup()->isVisible() && !offered_.empty()) Choose(0);
  });

  auto* focus = new QShortcut(QKeySequence::Find, &viewer_);
  focus->setContext(Qt::WindowShortcut);
  connect(focus, &QShortcut::activated, this, [this] {
    viewer_.FindFeature->setFocus(Qt::ShortcutFocusReason);
    viewer_.FindFeature->selectAll();
  });
}

FeatureFinder::~FeatureFinder() = default;

const FeatureMatcher& FeatureFinder::Matcher() {
  if (!matcher_) matcher_ = std::make_unique<FeatureMatcher>(map_.Catalog());
  return *matcher_;
}

void FeatureFinder::Offer(const QString& text) {
  const FeatureMatcher& matcher = Matcher();
  offered_ = matcher.Find(text.toStdString(), kOffered);
  const std::vector<NamedFeature>& features = map_.Catalog().features;
  model_->setRowCount(0);
  for (const FeatureMatcher::Match& match : offered_) {
    auto* name = new QStandardItem(FromUtf8(matcher.OfferText(match)));
    auto* where = new QStandardItem(Where(features[match.feature]));
    name->setEditable(false);
    where->setEditable(false);
    model_->appendRow({name, where});
  }
  if (offered_.empty()) {
    completer_->popup()->hide();
    return;
  }
  // As wide as the names and positions need, at least as wide as the box.
  auto* list = static_cast<QTreeView*>(completer_->popup());
  list->resizeColumnToContents(0);
  list->resizeColumnToContents(1);
  const int width = list->header()->length() + list->verticalScrollBar()->sizeHint().width() +
                    2 * list->frameWidth();
  QLineEdit* box = viewer_.FindFeature;
  completer_->complete(QRect(0, 0, std::max(width, box->width()), box->height()));
  // The best offer is highlighted, so Enter takes it.
  completer_->popup()->setCurrentIndex(model_->index(0, 0));
}

void FeatureFinder::Choose(int offered) {
  if (offered < 0 || static_cast<std::size_t>(offered) >= offered_.size()) return;
  const NamedFeature& feature = map_.Catalog().features[offered_[offered].feature];
  completer_->popup()->hide();
  viewer_.FindFeature->setText(FromUtf8(feature.name));
  map_.LocateFeature(feature);
}

bool FeatureFinder::eventFilter(QObject* watched, QEvent* event) {
  if (watched == viewer_.FindFeature) {
    if (event->type() == QEvent::FocusIn) Matcher();  // read the names before the first key
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      // Back to the map; the text stays for another look.
      viewer_.FindFeature->clearFocus();
      viewer_.setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
