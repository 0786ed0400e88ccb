/*
 * Ties the observing log into the main window. It adds a Ctrl+L shortcut, "Log this..." entries on
 * the map's and the find box's context menus, and callbacks and an instrument list that it hands
 * to TonightControls. The LogBook is built lazily by Book() on the first call from any of these
 * paths. The LogWindow is built lazily by OpenLog(), and LogFeature always goes through it.
 * Tonight learns the selected feature and gets its programme marks through the same object, and
 * the LogBook's change signals refresh Tonight's window when it is visible.
 */
#include "app/log_controls.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>

#include "app/main_window.h"
#include "app/remembered_settings.h"
#include "app/tonight_controls.h"
#include "log/instrument_index.h"
#include "log/log_book.h"
#include "log/log_store.h"
#include "log/log_window.h"
#include "map/map_canvas.h"
#include "map/map_selection.h"
#include "session/session.h"
#include "time/qt_time.h"
#include "tonight/tonight_window.h"
#include "widgets/clock.h"
#include "widgets/escape_key.h"
#include "widgets/program_folder.h"

namespace {

constexpr char kProgrammesPath[] = "\\data\\programmes.txt";

}  // namespace

LogControls::LogControls(MainWindow& viewer, TonightControls& tonight)
    : QObject(&viewer), viewer_(viewer), tonight_(tonight) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), &viewer);
  // As an application shortcut, Ctrl+L works while any of the program's windows is active, not
  // only the main one.
  shortcut->setContext(Qt::ApplicationShortcut);
  connect(shortcut, &QShortcut::activated, this, [this] { OpenLog(); });
  // With CustomContextMenu the canvas emits customContextMenuRequested and shows no default menu,
  // so ShowMapMenu decides whether any menu appears.
  viewer.mapCanvas->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(viewer.mapCanvas, &QWidget::customContextMenuRequested, this, &LogControls::ShowMapMenu);
  viewer.FindFeature->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(viewer.FindFeature, &QWidget::customContextMenuRequested, this,
          &LogControls::ShowFindMenu);
  // Every hook captures this and runs whenever Tonight calls it. programmeMarks builds the LogBook
  // if it does not exist yet.
  TonightLogHooks hooks;
  hooks.openLog = [this] { OpenLog(); };
  hooks.logFeature = [this](std::size_t feature) { LogFeature(feature); };
  hooks.programmeMarks = [this] { return ProgrammeMarks(); };
  tonight_.SetLogHooks(hooks);
  tonight_.SetInstrumentProfiles([this] {
    InstrumentLists lists;
    // The telescope view offers the log's instruments but starts no log of its own.
    if (!QFileInfo::exists(Book().Context().logPath)) return lists;
    const InstrumentIndex& kept = Book().Instruments();
    lists.telescopes = kept.Telescopes();
    lists.eyepieces = kept.Eyepieces();
    lists.barlows = kept.Barlows();
    return lists;
  });
}

LogControls::~LogControls() = default;

LogBook& LogControls::Book() {
  // Built once. The context holds callbacks rather than values, so the place, the clock and
  // Tonight's features are read fresh each time the book asks.
  if (!book_) {
    LogContext context;
    context.features = [this]() -> const std::vector<NamedFeature>& { return tonight_.Features(); };
    context.place = [] {
      const Session::Place& stored = Session::StoredPlace();
      return LogPlace{stored.site, stored.name, stored.zone};
    };
    context.now = [] { return InstantFromQDateTime(Clock::NowUtc()); };
    // Showing a feature from the log moves the main map to it.
    context.show = [this](const NamedFeature& feature) { viewer_.Map().LocateFeature(feature); };
    context.logPath = LogStore::DefaultPath();
    context.programmesPath =
        QString::fromStdString(NativePath(ProgramFolder::Join(kProgrammesPath)));
    book_ = std::make_unique<LogBook>(context);
    // Tonight's marks follow the log and the programme chosen.
    const auto refreshTonight = [this] {
      if (TonightWindow* window = tonight_.Window(); window && window->isVisible())
        window->Refresh();
    };
    // Both connections are made inside the one-time branch, so each change refreshes Tonight once
    // and not once per call to Book().
    connect(book_.get(), &LogBook::Changed, this, refreshTonight);
    connect(book_.get(), &LogBook::MarkedProgrammeChanged, this, refreshTonight);
  }
  return *book_;
}

LogWindow& LogControls::OpenLog() {
  // window_ is a QPointer, so it becomes null when the window is deleted, and the next call builds
  // a new one.
  if (!window_) {
    window_ = new LogWindow(Book(), &viewer_);
    // Esc closes this window; the lambda captures the window pointer itself, not window_.
    OnEscape(window_, [window = window_] { window->close(); });
    Remembered::KeepGeometry(*window_, QStringLiteral("log"));
  }
  // An existing window is shown, raised and given focus, so every call brings the log to the
  // front.
  window_->show();
  window_->raise();
  window_->activateWindow();
  return *window_;
}

void LogControls::LogFeature(std::size_t feature) {
  // Opens or raises the log first, then starts an entry for just this one feature.
  OpenLog().NewEntry({feature});
}

std::pair<QString, std::set<std::size_t>> LogControls::ProgrammeMarks() {
  const QString marked = Book().MarkedProgramme();
  // No programme marked gives an empty name with an empty set.
  if (marked.isEmpty()) return {};
  return {marked, Book().UnseenMarked()};
}

void LogControls::ShowMapMenu(const QPoint& at) {
  // With no selected feature the right-click shows nothing at all.
  const std::optional<std::size_t> feature = tonight_.MapFeature();
  if (!feature) return;
  QMenu menu(viewer_.mapCanvas);
  menu.addAction(QStringLiteral("Log this..."), this, [this, feature] { LogFeature(*feature); });
  // exec blocks until the menu closes; mapToGlobal turns the canvas point into screen coordinates.
  // The menu lives on the stack.
  menu.exec(viewer_.mapCanvas->mapToGlobal(at));
}

void LogControls::ShowFindMenu(const QPoint& at) {
  QLineEdit* box = viewer_.FindFeature;
  // The caller owns the menu that createStandardContextMenu returns, so the unique_ptr deletes it.
  // The cut, copy and paste actions stay in it.
  std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
  // The feature is read when the menu opens; what happens on screen while the menu is open does
  // not change which feature is logged.
  const std::optional<std::size_t> feature = tonight_.MapFeature();
  menu->addSeparator();
  QAction* log = menu->addAction(QStringLiteral("Log this..."), this, [this, feature] {
    if (feature) LogFeature(*feature);
  });
  // In the find box the entry is always shown but stays disabled without a feature, unlike the map
  // menu, which does not appear at all.
  log->setEnabled(feature.has_value());
  menu->exec(box->mapToGlobal(at));
}

LogWindow* LogControls::Window() const {
  // Null until OpenLog first runs, and again after the window is deleted.
  return window_;
}
