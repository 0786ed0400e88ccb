// What a screen reader reads from the windows, through the accessibility interface on a real X
// server: a label that shows a value reads that value as its name and what it is as its
// description, and a change of the value is announced.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "app/main_window.h"
#include "app/tonight_controls.h"
#include "tests/support/fresh_program.h"
#include "tonight/tonight_window.h"

namespace {

const QDate kToday(2026, 12, 13);

// The events a screen reader would be sent, by object name.
QStringList& Announced() {
  static QStringList events;
  return events;
}

void RecordUpdate(QAccessibleEvent* event) {
  if (event->type() == QAccessible::NameChanged && event->object())
    Announced() << event->object()->objectName();
}

struct Reading {
  QString name, description;
};

Reading Read(QObject* control) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
  if (!face) return {};
  return {face->text(QAccessible::Name), face->text(QAccessible::Description)};
}

// Labels of a window whose own accessible name hides the text they show.
QStringList LabelsHidingTheirText(QWidget* window) {
  QStringList hiding;
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (label->text().isEmpty() || label->accessibleName().isEmpty()) continue;
    if (label->accessibleName() != label->text())
      hiding << label->objectName() + QStringLiteral(" reads \"") + label->accessibleName() +
                    QStringLiteral("\", shows \"") + label->text() + QLatin1Char('"');
  }
  return hiding;
}

}  // namespace

class TestScreenReader : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    StartFreshProgram(SELENARA_SOURCE_DIR, kToday, &messages_);
    viewer_ = std::make_unique<MainWindow>();
    viewer_->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer_.get()));
  }

  void cleanup() {
    QAccessible::installUpdateHandler(nullptr);
    viewer_.reset();
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(QLatin1Char('\n'))));
  }

  void dateFieldsReadTheirValues_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("description");
    // clang-format off
    QTest::newRow("day") << "Label15" << "13" << "The shown date's day";
    QTest::newRow("month") << "Label16" << "12" << "The shown date's month";
    QTest::newRow("year") << "Label17" << "2026" << "The shown date's year";
    // clang-format on
  }
  void dateFieldsReadTheirValues() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, description);
    auto* label = viewer_->findChild<QLabel*>(field);
    QVERIFY(label);
    const Reading reading = Read(label);
    QCOMPARE(reading.name.trimmed(), value);
    QCOMPARE(reading.description, description);
  }

  // A step changes what is read, and the reader is told that it changed.
  void aStepIsReadAndAnnounced() {
    // Qt sends the events only while a screen reader's bus listens.
    if (!QAccessible::isActive()) QSKIP("no accessibility bus: nothing is announced");
    Announced().clear();
    QAccessible::installUpdateHandler(RecordUpdate);
    viewer_->dayUpButton->click();
    viewer_->monthUpButton->click();
    QCOMPARE(Read(viewer_->findChild<QLabel*>(QStringLiteral("Label15"))).name.trimmed(),
             QStringLiteral("14"));
    QCOMPARE(Read(viewer_->findChild<QLabel*>(QStringLiteral("Label16"))).name.trimmed(),
             QStringLiteral("1"));
    QVERIFY2(Announced().contains(QStringLiteral("Label15")), qPrintable(Announced().join(' ')));
    QVERIFY2(Announced().contains(QStringLiteral("Label16")), qPrintable(Announced().join(' ')));
  }

  // No label anywhere reads a fixed name over the value it shows.
  void noLabelHidesItsValue() {
    QVERIFY2(LabelsHidingTheirText(viewer_.get()).isEmpty(),
             qPrintable(LabelsHidingTheirText(viewer_.get()).join('\n')));
    TonightControls* tonight = viewer_->findChild<TonightControls*>();
    QVERIFY(tonight);
    tonight->OpenTonight();
    QVERIFY(tonight->Window());
    QVERIFY(QTest::qWaitForWindowExposed(tonight->Window()));
    QVERIFY2(LabelsHidingTheirText(tonight->Window()).isEmpty(),
             qPrintable(LabelsHidingTheirText(tonight->Window()).join('\n')));
    tonight->Window()->close();
  }

 private:
  QStringList messages_;
  std::unique_ptr<MainWindow> viewer_;
};

QTEST_MAIN(TestScreenReader)
#include "test_screen_reader.moc"
