#pragma once

#include <QObject>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QLabel;
class QWidget;

// Who put the lines on the panel last.
enum class PanelWriter {
  MoonFacts,        // the four fixed texts
  Ephemeris,        // "Current" and the date buttons
  RiseSet,          // "Rise/Set"
  Location,         // the location dialog's OK (line 2)
  SelectedFeature,  // a click on the map
  LocatedFeature,   // a feature found or listed elsewhere and shown on the map
  Other,            // any other feature lines
};

// The information panel of the main window: the only writer of its four lines, and the
// owner of the rule for an uncovered window. The lines stay where the window placed them;
// everything else writes through this class.
//
// The rule: when the window's own area is uncovered (first showing, a window above it going
// away, restoring, enlarging), the four fixed texts come back unless something claims the
// panel: an ephemeris or a selected feature (the test the window passes in) or feature lines
// written here. An uncover only counts when it uncovers what is on the panel now: a window of
// this program that closed before the present lines were written uncovered the older lines,
// however late the window system reports it.
class InformationPanel : public QObject {
  Q_OBJECT

 public:
  using ClaimTest = std::function<bool()>;

  // `lines` are lines 1 to 4, children of `window`. `claimed` tells whether the program's
  // state keeps the panel as it is.
  InformationPanel(QWidget& window, const std::array<QLabel*, 4>& lines, ClaimTest claimed);

  static const std::array<const char*, 4> kMoonFacts;

  // The four fixed texts. Ends a claim made by feature lines.
  void ShowMoonFacts();
  void ShowLines(PanelWriter writer, const QString& line1, const QString& line2,
                 const QString& line3, const QString& line4);
  // One line, 1 to 4; the others keep their text.
  void SetLine(PanelWriter writer, int line, const QString& text);

  QString Line(int line) const;
  QStringList Lines() const;
  PanelWriter LastWriter() const { return lastWriter_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Claimed() const;
  void ApplyRule();
  void Wrote(PanelWriter writer);
  // The window system reports `region` (window coordinates) of the window uncovered; an
  // empty region or `exposed` false means the window is off the screen.
  void WindowExposed(const QRegion& region, bool exposed);
  // A window of this program that stood at `frame` (screen coordinates) went away.
  void WindowClosedOver(const QRect& frame);

  QWidget& window_;
  std::array<QLabel*, 4> lines_;
  ClaimTest claimed_;
  PanelWriter lastWriter_ = PanelWriter::MoonFacts;
  bool featureLines_ = false;  // feature lines claim the panel until the fixed texts return
  // Areas that closing windows of this program uncovered and the window system has not yet
  // reported: before the present lines were written, and since.
  QRegion uncoveredBeforeWrite_;
  QRegion uncoveredSinceWrite_;
};
