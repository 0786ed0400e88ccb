/*
 * Tests the crater database window on its own and when MainWindow's database button opens it
 * modally. Each test starts from a fresh program on the fixture folder, and Messages output is
 * gathered in messages_. The checks cover grid contents for each category button, caption
 * visibility, column widths in twips, the in-window error for a missing category file, the minimum
 * size and layout anchored to the bottom edge, three ways of closing that delete the window, and
 * heap and widget counts over repeated opening and closing. A modal test queues a zero-delay timer
 * before clicking, because the click blocks in the modal loop until the window closes and the
 * timer's lambda does the work inside that loop.
 */
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#if defined(__SANITIZE_ADDRESS__)
#include <cstddef>
// The sanitizer runtime's count of live heap bytes (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "app/main_window.h"
#include "database/feature_database_window.h"
#include "state/global.h"
#include "tests/support/fresh_program.h"
#include "widgets/clock.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"
#include "widgets/twips.h"

namespace {

// This is the program folder handed to StartFreshProgram; its data subfolder holds the category
// files.
const std::string kFixtureFolder = SELENARA_SOURCE_DIR "/tests/data/database";

// Geometry is laid out in twips and lands on whole pixels.
constexpr int kPixelTolerance = 1;

// A cell with no item reads as empty, so rows whose items were never created count as blank.
QString CellText(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QString();
}

bool RowIsBlank(const QTableWidget* grid, int row) {
  for (int column = 0; column < grid->columnCount(); ++column) {
    if (!CellText(grid, row, column).isEmpty()) return false;
  }
  return true;
}

// The five heading labels in column order, so a test can check that they are shown or hidden
// together.
QList<QLabel*> Captions(const FeatureDatabaseWindow& craters) {
  return {craters.nameHeading, craters.latitudeHeading, craters.longitudeHeading,
          craters.diameterHeading, craters.descriptionHeading};
}

// A check that fails inside a modal loop must not leave the loop running.
void CloseModal() {
  // Timer lambdas call this when the modal widget is not the expected window. Closing it ends the
  // modal loop, so the click that started the loop returns and the failed check is reported.
  if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
}

// Bytes the program holds on the heap now.
std::size_t AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
  // Under the address sanitizer, malloc is replaced by the sanitizer's allocator, so the count
  // comes from its runtime.
  return __sanitizer_get_current_allocated_bytes();
#else
  // uordblks is the total size of chunks glibc's malloc currently has in use.
  return mallinfo2().uordblks;
#endif
}

// Growth allowed per open and close once the first windows have warmed Qt's caches: the
// painting threads' allocator caches move the count by a few KB either way. The style's
// pictures of one window's buttons and scroll bars, kept when they cannot be reused, were
// about 40 KB.
constexpr double kAllowedBytesPerCycle = 8192;

// Twips are converted to whole pixels by rounding, so positions may be one pixel off.
bool Near(int actual, int expected) {
  return std::abs(actual - expected) <= kPixelTolerance;
}

}  // namespace

class CratersTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test function starts from fresh program state, and Messages output is written into
  // messages_ so a test can check that none was raised.
  void init() { StartFreshProgram(kFixtureFolder, QDate(2005, 3, 5), &messages_); }

  // Hands Messages an empty sink in place of the one init installed.
  void cleanup() { Messages::SetSinkForTesting({}); }

  void opensWithTheCratersList() {
    FeatureDatabaseWindow craters;
    QCOMPARE(craters.windowTitle(), QStringLiteral("Selenara - Database"));
    QCOMPARE(craters.featureGrid->columnCount(), 5);
    QCOMPARE(craters.nameHeading->text(), QStringLiteral("Crater"));
    for (QLabel* caption : Captions(craters)) QVERIFY(!caption->isHidden());
    // A freshly opened window lists the three craters with no blank row first, unlike the lists
    // loaded by a category button.
    QCOMPARE(craters.featureGrid->rowCount(), 3);
    QCOMPARE(CellText(craters.featureGrid, 0, 0), QStringLiteral("Fixture Crater A"));
    QCOMPARE(CellText(craters.featureGrid, 1, 4), QStringLiteral("Quoted description"));
    QCOMPARE(CellText(craters.featureGrid, 2, 0), QString::fromLatin1("Schr\xF6ter fixture"));
    QCOMPARE(craters.ProblemText(), QString());
    QVERIFY(craters.featureGrid->editTriggers() == QAbstractItemView::NoEditTriggers);
    QCOMPARE(craters.featureGrid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The first column starts at 1500 twips, the crater width used in categoryButtons.
    QCOMPARE(craters.featureGrid->columnWidth(0), Twips::ToPixels(1500));
  }

  void categoryButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("buttonCaption");
    QTest::addColumn<QString>("firstCaption");
    QTest::addColumn<bool>("captionsShown");
    QTest::addColumn<int>("firstColumnTwips");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<int>("fileRows");

    // Columns: the button's object name, its caption, the first heading, whether headings are
    // shown, the first column's width in twips, the first name listed and the number of rows in
    // the category's file.
    QTest::newRow("Mare") << "Command2"
                          << "Mare"
                          << "Mare" << true << 1500 << "Fixture Mare A" << 2;
    QTest::newRow("Mons") << "Command3"
                          << "Mons"
                          << "Mountain/s" << true << 1500 << "Fixture Mons A" << 1;
    QTest::newRow("Craters") << "Command4"
                             << "Craters"
                             << "Crater" << true << 1500 << "Fixture Crater A" << 3;
    QTest::newRow("Other") << "Command5"
                           << "Other"
                           << "Feature" << true << 1500 << "Fixture Other A" << 3;
    QTest::newRow("General") << "Command6"
                             << "General"
                             << "Feature" << false << 4000 << "Fixture general fact" << 2;
    QTest::newRow("Missions") << "Command7"
                              << "Missions"
                              << "Feature" << false << 2000 << "Fixture Mission A" << 2;
  }

  void categoryButtons() {
    QFETCH(QString, button);
    QFETCH(QString, buttonCaption);
    QFETCH(QString, firstCaption);
    QFETCH(bool, captionsShown);
    QFETCH(int, firstColumnTwips);
    QFETCH(QString, firstName);
    QFETCH(int, fileRows);

    FeatureDatabaseWindow craters;
    auto* pressed = craters.findChild<QPushButton*>(button);
    QVERIFY(pressed);
    QCOMPARE(pressed->text(), buttonCaption);
    // From a category with the other caption state, so showing and hiding both show.
    craters.findChild<QPushButton*>(captionsShown ? "Command6" : "Command2")->click();
    pressed->click();

    QCOMPARE(craters.nameHeading->text(), firstCaption);
    for (QLabel* caption : Captions(craters)) QCOMPARE(!caption->isHidden(), captionsShown);
    // A list loaded by a button starts with one blank row, so Mare's two file rows give three grid
    // rows.
    QCOMPARE(craters.featureGrid->rowCount(), 1 + fileRows);
    QVERIFY(RowIsBlank(craters.featureGrid, 0));
    QCOMPARE(CellText(craters.featureGrid, 1, 0), firstName);
    // Only the first width depends on the category: 1500 twips for the four feature lists, 4000
    // for General and 2000 for Missions.
    const int widths[] = {firstColumnTwips, 1080, 1080, 1000, 4340};
    for (int column = 0; column < 5; ++column) {
      QCOMPARE(craters.featureGrid->columnWidth(column), Twips::ToPixels(widths[column]));
    }
    // The cursor must be back to the arrow once the list has loaded.
    QCOMPARE(craters.cursor().shape(), Qt::ArrowCursor);
  }

  void unreadableFileIsNamedInTheWindow() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("data")));
    // Only the craters file is copied, so any other category's file is missing from this folder.
    QVERIFY(QFile::copy(QString::fromStdString(kFixtureFolder + "/data/moondata.001"),
                        folder.filePath(QStringLiteral("data/moondata.001"))));
    ProgramFolder::Set(folder.path().toStdString());

    FeatureDatabaseWindow craters;
    QCOMPARE(craters.ProblemText(), QString());
    craters.monsButton->click();  // Mons: no file
    const QString missing = folder.filePath(QStringLiteral("data/moondata.003"));
    // The failure is reported inside the window and not through Messages, and the grid keeps only
    // its blank row.
    QVERIFY2(craters.ProblemText().contains(missing), qPrintable(craters.ProblemText()));
    QCOMPARE(craters.featureGrid->rowCount(), 1);
    QVERIFY(messages_.isEmpty());

    craters.cratersButton->click();  // still usable
    QCOMPARE(craters.ProblemText(), QString());
    QCOMPARE(CellText(craters.featureGrid, 1, 0), QStringLiteral("Fixture Crater A"));
  }

  void keepsItsMinimumSizeAndButtonsFollowTheBottom() {
    // QPointer becomes null when the window deletes itself on close, which QTRY_VERIFY waits for
    // at the end.
    QPointer<FeatureDatabaseWindow> craters = new FeatureDatabaseWindow;
    craters->show();
    QVERIFY(QTest::qWaitForWindowExposed(craters));
    // Created 2580 twips high, it grows to the minimum at once.
    QVERIFY(Near(craters->frameGeometry().height(), Twips::ToPixels(2900)));

    craters->resize(50, 50);
    // Shrinking to 50 by 50 must stop at the minimum of 6300 by 2900 twips, allowing a pixel for
    // rounding.
    QVERIFY(craters->frameGeometry().width() >= Twips::ToPixels(6300) - kPixelTolerance);
    QVERIFY(craters->frameGeometry().height() >= Twips::ToPixels(2900) - kPixelTolerance);

    craters->resize(Twips::Size(9000, 5000));
    // The inner size is taken back into whole twips, and each expected position is a fixed offset
    // from the right or bottom edge: Quit at 1100 and 430, the category buttons 1000 apart from
    // 100 and 400 from the bottom.
    const int innerWidth = static_cast<int>(Twips::FromPixels(craters->width()));
    const int innerHeight = static_cast<int>(Twips::FromPixels(craters->height()));
    QVERIFY(Near(craters->quitButton->x(), Twips::ToPixels(innerWidth - 1100)));
    QVERIFY(Near(craters->quitButton->y(), Twips::ToPixels(innerHeight - 430)));
    const int lefts[] = {100, 1100, 2100, 3100, 4100, 5100};
    const QPushButton* buttons[] = {craters->mareButton,    craters->monsButton,
                                    craters->cratersButton, craters->otherButton,
                                    craters->generalButton, craters->missionsButton};
    for (int i = 0; i < 6; ++i) {
      QVERIFY(Near(buttons[i]->x(), Twips::ToPixels(lefts[i])));
      QVERIFY(Near(buttons[i]->y(), Twips::ToPixels(innerHeight - 400)));
    }
    QVERIFY(Near(craters->buttonPanel->height(), Twips::ToPixels(innerHeight - 900)));
    QVERIFY(Near(craters->featureGrid->width(), Twips::ToPixels(innerWidth - 300)));
    // The grid ends 900 twips above the bottom, leaving room for the buttons, and starts 245 lower
    // than the panel's height allows.
    QVERIFY(Near(craters->featureGrid->height(), Twips::ToPixels(innerHeight - 900 - 245)));
    craters->close();
    QTRY_VERIFY(craters.isNull());
  }

  void closingDestroysTheWindow_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Quit") << "Quit";
    QTest::newRow("close box") << "close box";
    QTest::newRow("Escape") << "Escape";
  }

  void closingDestroysTheWindow() {
    QFETCH(QString, how);
    QPointer<FeatureDatabaseWindow> craters = new FeatureDatabaseWindow;
    craters->show();
    QVERIFY(QTest::qWaitForWindowExposed(craters));
    if (how == QLatin1String("Quit")) {
      craters->quitButton->click();
    } else if (how == QLatin1String("close box")) {
      craters->close();
    } else {
      QTest::keyClick(craters, Qt::Key_Escape);
    }
    // Every way of closing must delete the window; deletion is deferred, so the check waits for
    // the event loop.
    QTRY_VERIFY(craters.isNull());
  }

  // Opened from the main window, painted, closed with Escape: the program holds what it held
  // before, however often this is repeated.
  void openingAndClosingLeavesNothingBehind() {
    // Ten warm-up cycles fill Qt's one-time caches before the count is taken, and forty measured
    // cycles spread the allocator's few-KB swings.
    constexpr int kWarmUpCycles = 10;
    constexpr int kMeasuredCycles = 40;
    MainWindow viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    int opened = 0;
    // The style keeps pictures of buttons under the palette's key: each window must paint
    // with the same key, or what one window cached is never used again.
    QSet<qint64> buttonPaletteKeys;
    // The timer is queued before the click because the click enters the modal loop and only
    // returns when the window closes; the timer then fires inside that loop.
    const auto cycle = [&] {
      QTimer::singleShot(0, this, [&] {
        auto* craters = qobject_cast<FeatureDatabaseWindow*>(QApplication::activeModalWidget());
        if (!craters) return CloseModal();
        // Only a window that was shown counts, so the opened check at the end fails if any cycle
        // missed its window.
        if (QTest::qWaitForWindowExposed(craters)) ++opened;
        buttonPaletteKeys << craters->quitButton->palette().cacheKey();
        craters->repaint();
        QTest::keyClick(craters, Qt::Key_Escape);
      });
      viewer.databaseButton->click();
      QTest::qWait(1);  // the closed window is deleted on return to the event loop
    };
    for (int i = 0; i < kWarmUpCycles; ++i) cycle();
    // After the warm-up the widget count must not change, so every closed window and its children
    // must have been deleted.
    const qsizetype widgetsBefore = QApplication::allWidgets().size();
    const std::size_t bytesBefore = AllocatedBytes();
    for (int i = 0; i < kMeasuredCycles; ++i) cycle();
    const std::size_t bytesAfter = AllocatedBytes();
    QCOMPARE(opened, kWarmUpCycles + kMeasuredCycles);
    QCOMPARE(QApplication::allWidgets().size(), widgetsBefore);
    // For example, 163840 bytes of growth over 40 cycles gives 4096 bytes per cycle, which passes
    // the 8192 limit.
    const double perCycle =
        (double(bytesAfter) - double(bytesBefore)) / static_cast<double>(kMeasuredCycles);
    qInfo("heap growth per open and close: %.0f bytes", perCycle);
    QVERIFY2(perCycle < kAllowedBytesPerCycle, qPrintable(QString::number(perCycle)));
    // All fifty windows must paint their buttons with one palette key.
    QCOMPARE(buttonPaletteKeys.size(), 1);
  }

  // The first window is switched to Missions before Quit; the second must open on craters with
  // headings shown, so no category carries over between windows.
  void databaseButtonOpensAFreshWindowEachTime() {
    MainWindow viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));

    QPointer<FeatureDatabaseWindow> first;
    bool sawFirst = false;
    Qt::CursorShape cursorWhileOpen = Qt::ArrowCursor;
    QTimer::singleShot(0, this, [&] {
      first = qobject_cast<FeatureDatabaseWindow*>(QApplication::activeModalWidget());
      if (!first) return CloseModal();
      sawFirst = true;
      // Read inside the modal loop: the main window shows the wait cursor while the database
      // window is open and the arrow once it closes.
      cursorWhileOpen = viewer.cursor().shape();
      first->missionsButton->click();  // Missions
      first->quitButton->click();
    });
    viewer.databaseButton->click();
    QVERIFY(sawFirst);
    QCOMPARE(cursorWhileOpen, Qt::WaitCursor);
    QCOMPARE(viewer.cursor().shape(), Qt::ArrowCursor);
    QTRY_VERIFY(first.isNull());

    QString label1;
    bool captionsShown = false;
    QString firstName;
    QTimer::singleShot(0, this, [&] {
      auto* second = qobject_cast<FeatureDatabaseWindow*>(QApplication::activeModalWidget());
      if (!second) return CloseModal();
      label1 = second->nameHeading->text();
      captionsShown = !second->descriptionHeading->isHidden();
      // Row 0 holds a name here because a fresh window's list has no leading blank row.
      firstName = CellText(second->featureGrid, 0, 0);
      second->close();
    });
    viewer.databaseButton->click();
    QCOMPARE(label1, QStringLiteral("Crater"));
    QVERIFY(captionsShown);
    QCOMPARE(firstName, QStringLiteral("Fixture Crater A"));
  }

 private:
  // Filled by the Messages sink installed in init.
  QStringList messages_;
};

// A full QApplication is needed because the tests build and show widgets.
QTEST_MAIN(CratersTest)
#include "craters_test.moc"
