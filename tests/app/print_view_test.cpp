/*
 * Tests the print-view code three ways. FitOnPage, which only places a rectangle, is run on a
 * table of cases. PrintCurrentViewOn writes real PDFs from a shown main window, with and without a
 * close-up window. PrintCurrentView must report when no printer exists. The PDFs are read back by
 * Summarise, which counts pages and collects page sizes and image sizes with regular expressions
 * over the raw file. The CloseUpOpen flag in GLOBAL links the two print runs: printing with it set
 * adds a page and clears it.
 */
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "app/main_window.h"
#include "app/print_view.h"
#include "state/global.h"
#include "tests/support/fresh_program.h"
#include "widgets/clock.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"

namespace {

// What a PDF written by the printer holds: its pages and the sizes of its images.
struct PdfSummary {
  int pages = 0;
  QList<QSizeF> mediaBoxes;  // points
  QList<QSize> images;
};

PdfSummary Summarise(const QString& path) {
  QFile file(path);
  PdfSummary summary;
  // A file that cannot be opened gives an all-zero summary, so a missing PDF fails the page count
  // rather than the test stopping here.
  if (!file.open(QIODevice::ReadOnly)) return summary;
  const QByteArray pdf = file.readAll();
  // The [^s] keeps the page-tree object, whose type is Pages, out of the count.
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
  summary.pages = static_cast<int>(QString::fromLatin1(pdf).count(page));
  static const QRegularExpression image(
      QStringLiteral("/Subtype\\s*/Image\\s*/Width\\s*(\\d+)\\s*/Height\\s*(\\d+)"));
  // Only boxes that start at the origin are captured, as width and height in points.
  static const QRegularExpression mediaBox(
      QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
  for (auto match = mediaBox.globalMatch(QString::fromLatin1(pdf)); match.hasNext();) {
    const QRegularExpressionMatch m = match.next();
    summary.mediaBoxes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
  }
  // An image is matched only when Width directly follows Subtype and Height directly follows
  // Width.
  for (auto match = image.globalMatch(QString::fromLatin1(pdf)); match.hasNext();) {
    const QRegularExpressionMatch m = match.next();
    summary.images << QSize(m.captured(1).toInt(), m.captured(2).toInt());
  }
  return summary;
}

// A stand-in close-up window, found by its name as the real one is.
class CloseUp : public QWidget {
 public:
  CloseUp() {
    setObjectName(QStringLiteral("Vquad"));
    setWindowTitle(QStringLiteral("Lunar View"));
    // A fixed size gives a known grab size to look for among the PDF's images.
    resize(256, 192);
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::darkGray); }
};

}  // namespace

class PrintViewTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    StartFreshProgram(SELENARA_SOURCE_DIR, QDate(2005, 3, 5), &messages_);
    QVERIFY(folder_.isValid());
  }

  void cleanup() {
    PrintView::SetPrinterForTesting(nullptr);
    Messages::SetSinkForTesting({});
  }

  // Each row fits the image inside the area while keeping its aspect. 640x480 into 1000x2000
  // scales by 1000/640 to 1000x750, at the top. 200x400 into 1000x800 scales by 2 to 400x800,
  // offset by (1000-400)/2 = 300. An empty image gives an empty rect.
  void fitsOnThePage_data() {
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("wide window on a tall page: full width, at the top")
        << QSize(640, 480) << QRect(0, 0, 1000, 2000) << QRect(0, 0, 1000, 750);
    QTest::newRow("tall window on a wide page: full height, centred across")
        << QSize(200, 400) << QRect(0, 0, 1000, 800) << QRect(300, 0, 400, 800);
    QTest::newRow("small picture grows to fit")
        << QSize(10, 10) << QRect(50, 60, 300, 500) << QRect(50, 60, 300, 300);
    QTest::newRow("same aspect fills the area")
        << QSize(100, 50) << QRect(0, 0, 400, 200) << QRect(0, 0, 400, 200);
    QTest::newRow("nothing to place") << QSize() << QRect(0, 0, 400, 200) << QRect();
  }

  void fitsOnThePage() {
    QFETCH(QSize, image);
    QFETCH(QRect, area);
    QFETCH(QRect, placed);
    QCOMPARE(PrintView::FitOnPage(image, area), placed);
  }

  // The main window's grab must appear at its pixel size among the PDF images, on one page that is
  // wider than it is tall.
  void printsTheMainWindow() {
    MainWindow viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder_.filePath(QStringLiteral("main.pdf")));
    QVERIFY(PrintView::PrintCurrentViewOn(printer, viewer));

    const PdfSummary pdf = Summarise(printer.outputFileName());
    QCOMPARE(pdf.pages, 1);
    QCOMPARE(pdf.mediaBoxes.size(), 1);
    QVERIFY2(pdf.mediaBoxes.first().width() > pdf.mediaBoxes.first().height(),
             "a wide window prints on a landscape page");
    const QSize windowPixels = viewer.grab().size();
    QVERIFY2(pdf.images.contains(windowPixels),
             qPrintable(QStringLiteral("%1 images").arg(pdf.images.size())));
  }

  void printsTheCloseUpOnceWhileOpen() {
    MainWindow viewer;
    viewer.show();
    CloseUp closeUp;
    closeUp.show();
    QVERIFY(QTest::qWaitForWindowExposed(&closeUp));
    // With the flag set, the print adds a second page holding the close-up's grab and then clears
    // the flag.
    GLOBAL.CloseUpOpen = 1;

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder_.filePath(QStringLiteral("both.pdf")));
    QVERIFY(PrintView::PrintCurrentViewOn(printer, viewer));
    PdfSummary pdf = Summarise(printer.outputFileName());
    QCOMPARE(pdf.pages, 2);
    QVERIFY(pdf.images.contains(closeUp.grab().size()));
    QCOMPARE(GLOBAL.CloseUpOpen, 0);

    // The same close-up still open: the flag is clear, so only the main window prints.
    printer.setOutputFileName(folder_.filePath(QStringLiteral("again.pdf")));
    QVERIFY(PrintView::PrintCurrentViewOn(printer, viewer));
    pdf = Summarise(printer.outputFileName());
    QCOMPARE(pdf.pages, 1);
    QVERIFY(!pdf.images.contains(closeUp.grab().size()));
  }

  void saysSoWithoutAPrinter() {
    // Skipped wherever any printer is installed, since this test needs the no-printer path.
    if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("a printer is installed here");
    MainWindow viewer;
    GLOBAL.CloseUpOpen = 1;
    PrintView::PrintCurrentView(viewer, &viewer);
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_.first().contains(QStringLiteral("No printer")),
             qPrintable(messages_.first()));
    QCOMPARE(GLOBAL.CloseUpOpen, 1);  // nothing printed, nothing cleared
  }

 private:
  // One folder for the test object, so the PDFs from every test sit side by side until the object
  // is destroyed.
  QTemporaryDir folder_;
  QStringList messages_;
};

QTEST_MAIN(PrintViewTest)
#include "print_view_test.moc"
