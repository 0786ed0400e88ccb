#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM (a logout, a shutdown, `kill`) ends the window program as Quit does: every window is
// closed, so what a close remembers (the windows' size and place) is saved, and the program
// ends. The signal handler only writes a byte to a pipe; the closing runs in the event loop.
class TerminationSignal : public QObject {
  Q_OBJECT

 public:
  explicit TerminationSignal(QObject* parent = nullptr);
  ~TerminationSignal() override;

 private:
  void Terminate();

  QSocketNotifier* notifier_ = nullptr;
};
