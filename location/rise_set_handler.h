#pragma once

#include <QObject>
#include <functional>

class DisplayedDate;
class InformationPanel;
class QWidget;

// "Rise/Set": asks for a location when none is stored, then shows the displayed date's
// moonrise and moonset at that location in the information panel.
class RiseSetHandler : public QObject {
  Q_OBJECT

 public:
  // `window` parents the location dialog; `beforeDialog` readies the map for it.
  RiseSetHandler(QWidget& window, DisplayedDate& date, InformationPanel& panel,
                 std::function<void()> beforeDialog);

 public slots:
  void RiseSetPressed();

 private:
  QWidget& window_;
  DisplayedDate& date_;
  InformationPanel& panel_;
  std::function<void()> beforeDialog_;
};
