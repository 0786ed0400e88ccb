/*
 * Tests behaviour shared by the main window and its secondary windows, such as Escape handling,
 * accessibility text, night-vision contrast, the remote-only layout and saving the view. Each test
 * gets fresh program state and a new shown MainWindow. Cleanup turns night vision off, closes
 * every other top-level window and destroys the viewer. Opener opens each secondary window the way
 * a user would. Some of those windows run modal loops, so EscapeCloses inspects and closes them
 * from a zero-delay timer that fires inside that loop.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimeZone>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/desktop_keys.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/night_vision.h"
#include "app/splash_window.h"
#include "app/tonight_controls.h"
#include "app/view_document.h"
#include "map/map_canvas.h"
#include "state/global.h"
#include "tests/support/fresh_program.h"
#include "time/qt_time.h"
#include "tonight/feature_plan_window.h"
#include "tonight/tonight_instant.h"
#include "tonight/tonight_planning.h"
#include "tonight/tonight_window.h"

namespace {

// Sends a press and then a release straight to the widget at a local point. The release carries no
// held buttons, as a real one would.
void Click(QWidget* canvas, QPointF at) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, canvas->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &event);
  }
}

// The first visible top-level window with that object name, or null; a hidden window with the same
// name is skipped.
QWidget* TopLevel(const QString& name) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == name && window->isVisible()) return window;
  }
  return nullptr;
}

void PressEscape(QWidget* window) {
  QTest::keyClick(window, Qt::Key_Escape);
}

// Runs `open`, which may show a modal window and wait in it; the window named `name` is
// inspected by `look` once shown, then closed with Escape. True when Escape closed it.
bool EscapeCloses(const QString& name, const std::function<void()>& open,
                  const std::function<void(QWidget*)>& look = {}) {
  bool closed = false;
  bool seen = false;
  // The timer fires once an event loop runs. That is inside open() when it waits in a modal
  // window; otherwise it is in the processEvents calls below.
  QTimer::singleShot(0, [&] {
    // A window that deletes itself when closed may be gone after the events run.
    const QPointer<QWidget> window = TopLevel(name);
    if (!window) return;
    seen = true;
    if (look) look(window);
    PressEscape(window);
    // Lets the close that Escape started take effect before the window is checked.
    QCoreApplication::processEvents();
    closed = !window || !window->isVisible();
    if (!closed) window->close();  // never leave a modal loop running
  });
  open();
  // The first round can fire the timer for a window that open() showed without waiting; the second
  // handles what that close posted.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  // A window that never appeared counts as not closed.
  return seen && closed;
}

// The controls a user works with: buttons, boxes, lists, the map; not Qt's own insides.
bool IsControl(const QWidget* w) {
  // Widgets with no object name, or with the qt_ prefix Qt gives its internal parts, are left out,
  // and so are scroll bars.
  if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) return false;
  if (qobject_cast<const QScrollBar*>(w)) return false;
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const MapCanvas*>(w);
}

// Controls of a window that a screen reader could not name or describe.
QStringList Unnamed(QWidget* window) {
  QStringList missing;
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  // The window itself is checked along with its children.
  widgets.prepend(window);
  for (QWidget* w : widgets) {
    // Only controls that would be visible when the window is shown are checked.
    if (!IsControl(w) || !w->isVisibleTo(window)) continue;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    const QString name = face ? face->text(QAccessible::Name).trimmed() : QString();
    const QString description = face ? face->text(QAccessible::Description).trimmed() : QString();
    // A control can add up to two entries, one for each missing text, each tagged with its object
    // name.
    if (name.isEmpty()) missing << w->objectName() + QStringLiteral(" (name)");
    if (description.isEmpty()) missing << w->objectName() + QStringLiteral(" (description)");
  }
  return missing;
}

}  // namespace

class DesktopTest : public QObject {
  Q_OBJECT

 private:
  QStringList messages_;
  std::unique_ptr<MainWindow> viewer_;

  // Each returns the first child of that type under the viewer and dereferences it without a null
  // check.
  TonightControls& Tonight() { return *viewer_->findChild<TonightControls*>(); }
  DesktopKeys& Keys() { return *viewer_->findChild<DesktopKeys*>(); }
  void OpenCloseUp() { Click(viewer_->mapCanvas, QPointF(244, 48)); }  // Tycho

  // How a user opens each secondary window.
  std::function<void()> Opener(const QString& window) {
    // Keyed by the object name of the window each action shows; at() throws for a name that is not
    // listed.
    const std::map<QString, std::function<void()>> open = {
        {"Vquad", [this] { OpenCloseUp(); }},
        {"Tonight", [this] { Tonight().OpenTonight(); }},
        {"Craters", [this] { viewer_->databaseButton->click(); }},
        {"Options", [this] { viewer_->optionsButton->click(); }},
        {"About", [this] { viewer_->aboutButton->click(); }},
        {"HelpWindow", [this] { Keys().ShowHelp(); }},
        {"Telescope", [this] { Tonight().OpenTelescope(); }},
        {"FeaturePlan",
         [this] {
           // The plan and the table are reached through the Tonight window's planning part, so
           // Tonight is opened first.
           Tonight().OpenTonight();
           Tonight().Window()->Planning()->OpenPlan();
         }},
        {"EphemerisTable",
         [this] {
           Tonight().OpenTonight();
           Tonight().Window()->Planning()->OpenTable();
         }},
    };
    return open.at(window);
  }

 private slots:
  void init() {
    StartFreshProgram(SELENARA_SOURCE_DIR, QDate(2005, 3, 5), &messages_);
    viewer_ = std::make_unique<MainWindow>();
    viewer_->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer_.get()));
  }
  void cleanup() {
    // Night vision is a single process-wide instance, so it is switched off before the next test
    // builds its window.
    NightVision::Instance().SetOn(false);
    for (QWidget* window : QApplication::topLevelWidgets()) {
      // Closes anything left open, such as a close-up, before the viewer is destroyed.
      if (window != viewer_.get()) window->close();
    }
    viewer_.reset();
  }

  void escapeClosesEverySecondaryWindow_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("close-up") << "Vquad";
    QTest::newRow("Tonight") << "Tonight";
    QTest::newRow("Database") << "Craters";
    QTest::newRow("Options") << "Options";
    QTest::newRow("About") << "About";
    QTest::newRow("help") << "HelpWindow";
    QTest::newRow("telescope view") << "Telescope";
    QTest::newRow("When to see it") << "FeaturePlan";
    QTest::newRow("ephemeris table") << "EphemerisTable";
  }
  void escapeClosesEverySecondaryWindow() {
    QFETCH(QString, window);
    QVERIFY2(EscapeCloses(window, Opener(window)), qPrintable(window));
  }

  void escapeOnTheSplashStartsTheProgram() {
    QPointer<SplashWindow> splash = new SplashWindow;
    // The count is read right after the key press, so the request must be emitted while Escape is
    // handled, not later.
    QSignalSpy started(splash.data(), &SplashWindow::StartRequested);
    splash->show();
    PressEscape(splash);
    QCOMPARE(started.count(), 1);
    // The QPointer turns null once the splash has deleted itself, and QTRY_VERIFY keeps polling
    // until then.
    QTRY_VERIFY(!splash);  // it closes and deletes itself
  }

  void everyControlIsNamedAndDescribed_data() {
    QTest::addColumn<QString>("window");
    for (const char* name :
         {"viewer", "Vquad", "Tonight", "Craters", "Options", "About", "HelpWindow", "Telescope"})
      QTest::newRow(name) << name;
  }
  void everyControlIsNamedAndDescribed() {
    QFETCH(QString, window);
    QStringList missing;
    const auto look = [&missing](QWidget* shown) { missing = Unnamed(shown); };
    // The main window is checked directly. Every other window is checked while shown from inside
    // EscapeCloses, which also requires that Escape closes it.
    if (window == QLatin1String("viewer")) {
      missing = Unnamed(viewer_.get());
    } else {
      QVERIFY(EscapeCloses(window, Opener(window), look));
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
  }

  // Dark reds only, and every caption still readable against what is behind it.
  void nightVisionKeepsTextLegible() {
    NightVision::Instance().SetOn(true);
    QStringList faint;
    for (QWidget* w : viewer_->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(viewer_.get())) continue;
      // Labels use window text on the window background, line edits use text on base, and push
      // buttons use button text on button. Other widgets and empty labels are skipped.
      QPalette::ColorRole text = QPalette::WindowText, ground = QPalette::Window;
      if (const auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty()) continue;
      } else if (qobject_cast<QLineEdit*>(w)) {
        text = QPalette::Text;
        ground = QPalette::Base;
      } else if (qobject_cast<QPushButton*>(w)) {
        text = QPalette::ButtonText;
        ground = QPalette::Button;
      } else {
        continue;
      }
      const double contrast = NightContrast(w->palette().color(text), w->palette().color(ground));
      // A ratio under 4.5 is reported with the widget's object name and the measured value.
      if (contrast < 4.5) faint << QStringLiteral("%1 %2").arg(w->objectName()).arg(contrast);
    }
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral(", "))));
    // Off again: the day's own colours come back.
    NightVision::Instance().SetOn(false);
    // With night vision off, the day field's text is pure red again.
    QCOMPARE(viewer_->dayField->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  }

  void remoteControlOnlyHidesTheMapStrip() {
    GLOBAL.RemoteOnly = 1;
    // The size rule is reapplied by hand after each change to the flag.
    viewer_->ApplySizeRule();
    QVERIFY(!Tonight().SunlightCheck()->isVisible());
    QVERIFY(!Tonight().TonightButton()->isVisible());
    GLOBAL.RemoteOnly = 0;
    viewer_->ApplySizeRule();
    QVERIFY(Tonight().SunlightCheck()->isVisible());
    QVERIFY(Tonight().TonightButton()->isVisible());
  }

  // The PDF holds the main window and, with a close-up open, a page with its whole text.
  void savesTheViewAsPdf() {
    QTemporaryDir folder;
    OpenCloseUp();
    QVERIFY(TopLevel(QStringLiteral("Vquad")));
    // The close-up's title and description come from the feature that was clicked.
    const ViewDocument document = ViewDocument::Of(*viewer_);
    QCOMPARE(document.closeUpTitle, QStringLiteral("Tycho"));
    QVERIFY(!document.closeUpDescription.isEmpty());
    const QString path = folder.filePath(QStringLiteral("view.pdf"));
    QVERIFY(ViewOutput::SaveAsPdf(*viewer_, path, viewer_.get()));
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));
    // Page objects are counted across three endings after the type name, none of which matches the
    // page-tree type Pages.
    QVERIFY2(
        bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page>") >=
            2,
        "two pages");
  }

  void anUnwritablePdfIsRefusedAndLeavesNothing() {
    QTemporaryDir folder;
    // A path inside a folder that does not exist cannot be written.
    const QString path = folder.filePath(QStringLiteral("missing/view.pdf"));
    QVERIFY(!ViewOutput::SaveAsPdf(*viewer_, path, viewer_.get()));
    // No partial file is left, and exactly one message names the path.
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_.first().contains(path));
  }

  // While on, Sunlight names the instant it lights, so it is never taken for the panel's date.
  void sunlightCaptionNamesItsInstant() {
    QCheckBox* sunlight = Tonight().SunlightCheck();
    QCOMPARE(sunlight->text(), QStringLiteral("Sunlight"));
    Tonight().Instant().ShowInstant(
        InstantFromQDateTime(QDateTime(QDate(2026, 4, 24), QTime(21, 0), QTimeZone::utc())));
    sunlight->setChecked(true);
    QCOMPARE(sunlight->text(), QStringLiteral("Sunlight 21:00 24 Apr"));
    // Stepping back 22 hours from 21:00 gives 23:00 on the previous day, and the caption follows
    // the instant.
    Tonight().Instant().StepMinutes(-60 * 22);
    QCOMPARE(sunlight->text(), QStringLiteral("Sunlight 23:00 23 Apr"));
    // The longer caption must still fit inside the box's width.
    QVERIFY(QFontMetrics(sunlight->font()).horizontalAdvance(sunlight->text()) < sunlight->width());
    sunlight->setChecked(false);
    QCOMPARE(sunlight->text(), QStringLiteral("Sunlight"));
  }

  // "When to see it" opens on the feature the map shows: selected by a click, or found.
  void thePlanOpensOnTheMapsFeature() {
    OpenCloseUp();
    Tonight().OpenTonight();
    // The close-up was opened first, so the feature selected on the map is the one the plan must
    // open on.
    FeaturePlanWindow* plan = Tonight().Window()->Planning()->OpenPlan();
    QVERIFY(plan && plan->Feature());
    QCOMPARE(QString::fromStdString(plan->Feature()->name), QStringLiteral("Tycho"));
  }

  void helpNamesTheKeys() {
    // The name of every listed key must appear somewhere in the help text.
    const QString help = HelpWindow::Text();
    for (const char* key : {"F1", "Ctrl+Q", "Ctrl+T", "Ctrl+F", "Ctrl+Shift+N", "Ctrl+P", "Esc"})
      QVERIFY2(help.contains(QLatin1String(key)), key);
  }
};

QTEST_MAIN(DesktopTest)
#include "test_desktop.moc"
