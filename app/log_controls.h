#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <set>
#include <utility>

class LogBook;
class LogWindow;
class MainWindow;
class QPoint;
class TonightControls;

// The observing log on the main window: Ctrl+L, "Log this..." on the map's context menu and
// the find box's for the feature selected or found, and the hooks Tonight calls ("Log...",
// "Log this..." on a terminator list's row, the marks of a programme's unseen items). Nothing
// of the log is read until one of them is used.
class LogControls : public QObject {
  Q_OBJECT

 public:
  LogControls(MainWindow& viewer, TonightControls& tonight);
  ~LogControls() override;

  // The log window, made and shown on first use.
  LogWindow& OpenLog();
  // A new entry for a catalogue feature (an index into the catalogue).
  void LogFeature(std::size_t feature);
  // The programme Tonight marks and its items not yet seen; nothing while none is marked.
  std::pair<QString, std::set<std::size_t>> ProgrammeMarks();

  LogBook& Book();
  LogWindow* Window() const;

 private:
  void ShowMapMenu(const QPoint& at);
  void ShowFindMenu(const QPoint& at);

  MainWindow& viewer_;
  TonightControls& tonight_;
  std::unique_ptr<LogBook> book_;
  QPointer<LogWindow> window_;
};
