#include <QLabel>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <array>
#include <memory>

#include "widgets/information_panel.h"

namespace {

const QStringList kMoonFacts = {"Object    The Moon", "Diam      3476 kms", "Perigee 356400 kms",
                                "Apogee 406700 kms"};
const QStringList kRiseSet = {"13 Sep 2005 TZ +10", "Sydney", "RISE:  11: 54", "SET :  2: 20"};

// A window with the four lines, as the main window holds them.
struct PanelWindow {
  PanelWindow() {
    window.setGeometry(100, 100, 600, 400);
    for (QLabel*& line : lines) line = new QLabel(&window);
    panel = new InformationPanel(window, lines, [this] { return claimed; });
    panel->ShowMoonFacts();
    window.show();
  }

  void ShowRiseSet() {
    panel->ShowLines(PanelWriter::RiseSet, kRiseSet[0], kRiseSet[1], kRiseSet[2], kRiseSet[3]);
  }

  // The window system reporting `area` (window coordinates) uncovered.
  void Uncover(const QRect& area) {
    QExposeEvent expose{QRegion(area)};
    QCoreApplication::sendEvent(window.windowHandle(), &expose);
  }
  void UncoverAll() { Uncover(QRect(QPoint(), window.size())); }

  // Another window of the program, open over `area` (window coordinates), then closed.
  void CloseWindowOver(const QRect& area) {
    QWidget other;
    other.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    other.setGeometry(area.translated(window.geometry().topLeft()));
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.hide();
  }

  QWidget window;
  std::array<QLabel*, 4> lines{};
  InformationPanel* panel = nullptr;
  bool claimed = false;
};

const QRect kDialogArea(112, 89, 315, 184);

}  // namespace

class TestInformationPanel : public QObject {
  Q_OBJECT

 private slots:
  void writesGoThroughOneOwner() {
    PanelWindow w;
    QCOMPARE(w.panel->Lines(), kMoonFacts);
    QCOMPARE(w.panel->LastWriter(), PanelWriter::MoonFacts);
    w.ShowRiseSet();
    QCOMPARE(w.panel->Lines(), kRiseSet);
    QCOMPARE(w.lines[2]->text(), kRiseSet[2]);
    QCOMPARE(w.panel->LastWriter(), PanelWriter::RiseSet);
    w.panel->SetLine(PanelWriter::Location, 2, QStringLiteral("-33.52  151.12"));
    QCOMPARE(w.panel->Line(2), QStringLiteral("-33.52  151.12"));
    QCOMPARE(w.panel->Line(1), kRiseSet[0]);
    QCOMPARE(w.panel->LastWriter(), PanelWriter::Location);
    w.panel->SetLine(PanelWriter::Location, 5, QStringLiteral("nowhere"));
    w.panel->SetLine(PanelWriter::Location, 0, QStringLiteral("nowhere"));
    QVERIFY(!w.panel->Lines().contains(QStringLiteral("nowhere")));
    QCOMPARE(w.panel->Line(0), QString());
  }

  // Which writers keep their lines when the window is uncovered.
  void uncoverRule_data() {
    QTest::addColumn<int>("writer");
    QTest::addColumn<bool>("claimedByState");
    QTest::addColumn<bool>("linesKept");
    struct Row {
      const char* name;
      PanelWriter writer;
      bool claimedByState;
      bool linesKept;
    };
    const Row rows[] = {
        {"Rise/Set alone", PanelWriter::RiseSet, false, false},
        {"location line alone", PanelWriter::Location, false, false},
        {"Rise/Set over an ephemeris or selection", PanelWriter::RiseSet, true, true},
        {"ephemeris", PanelWriter::Ephemeris, true, true},
        {"selected feature", PanelWriter::SelectedFeature, true, true},
        {"located feature", PanelWriter::LocatedFeature, false, true},
        {"other feature lines", PanelWriter::Other, false, true},
    };
    for (const Row& row : rows) {
      QTest::newRow(row.name) << static_cast<int>(row.writer) << row.claimedByState
                              << row.linesKept;
    }
  }
  void uncoverRule() {
    QFETCH(int, writer);
    QFETCH(bool, claimedByState);
    QFETCH(bool, linesKept);
    PanelWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.claimed = claimedByState;
    w.panel->ShowLines(static_cast<PanelWriter>(writer), kRiseSet[0], kRiseSet[1], kRiseSet[2],
                       kRiseSet[3]);
    w.UncoverAll();
    QCOMPARE(w.panel->Lines(), linesKept ? kRiseSet : kMoonFacts);
  }

  // The fault this class exists for: the dialog closes, the lines are written, and only then
  // does the window system report the area the dialog uncovered.
  void lateReportOfAnEarlierCloseKeepsTheLines() {
    PanelWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.CloseWindowOver(kDialogArea);
    w.ShowRiseSet();
    w.Uncover(kDialogArea);
    QCOMPARE(w.panel->Lines(), kRiseSet);

    // A second report of the same area is a new uncovering.
    w.Uncover(kDialogArea);
    QCOMPARE(w.panel->Lines(), kMoonFacts);
  }

  void earlyReportChangesNothingThatFollows() {
    PanelWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.CloseWindowOver(kDialogArea);
    w.Uncover(kDialogArea);  // reported before the lines come
    w.ShowRiseSet();
    QCOMPARE(w.panel->Lines(), kRiseSet);
  }

  // Reported in pieces, as X sends one rectangle at a time.
  void reportInPiecesKeepsTheLines() {
    PanelWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.CloseWindowOver(kDialogArea);
    w.ShowRiseSet();
    const QRect top(kDialogArea.topLeft(), QSize(kDialogArea.width(), 50));
    w.Uncover(top);
    w.Uncover(QRegion(kDialogArea).subtracted(top).boundingRect());
    QCOMPARE(w.panel->Lines(), kRiseSet);
  }

  void windowClosedAfterTheLinesUncoversThem() {
    PanelWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.ShowRiseSet();
    w.CloseWindowOver(kDialogArea);
    w.Uncover(kDialogArea);
    QCOMPARE(w.panel->Lines(), kMoonFacts);
  }

  // An area no closing window of the program explains: some other window went away.
  void uncoverBeyondTheClosedWindowCounts() {
    PanelWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.CloseWindowOver(kDialogArea);
    w.ShowRiseSet();
    w.Uncover(kDialogArea.adjusted(0, 0, 40, 0));
    QCOMPARE(w.panel->Lines(), kMoonFacts);
  }

  void windowClosedElsewhereDoesNotHideAnUncover() {
    PanelWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.CloseWindowOver(QRect(700, 0, 100, 100));  // beside the window
    w.ShowRiseSet();
    w.Uncover(QRect(0, 0, 50, 50));
    QCOMPARE(w.panel->Lines(), kMoonFacts);
  }

  // Off the screen and back (minimised and restored): everything is shown afresh.
  void restoringAfterHidingCounts() {
    PanelWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.CloseWindowOver(kDialogArea);
    w.ShowRiseSet();
    QExposeEvent hidden{QRegion()};
    QCoreApplication::sendEvent(w.window.windowHandle(), &hidden);
    w.Uncover(kDialogArea);
    QCOMPARE(w.panel->Lines(), kMoonFacts);
  }

  void featureLinesClaimUntilTheFixedTextsReturn() {
    PanelWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.panel->ShowLines(PanelWriter::LocatedFeature, "Crater  Tycho", "Diam    87 km",
                       "Lat      -43", "Long    -11");
    w.ShowRiseSet();  // over a located feature, as over a selected one
    w.UncoverAll();
    QCOMPARE(w.panel->Lines(), kRiseSet);
    w.panel->ShowMoonFacts();
    w.ShowRiseSet();
    w.UncoverAll();
    QCOMPARE(w.panel->Lines(), kMoonFacts);
  }
};

QTEST_MAIN(TestInformationPanel)
#include "test_information_panel.moc"
