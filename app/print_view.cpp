/*
 * Prints the main window and, while the close-up is open, the close-up window too. Each window is
 * grabbed as an image and drawn on its own page. PrintCurrentView picks the printer and tells the
 * user of failures. PrintCurrentViewOn gathers the images, and PrintImages lays them out through
 * FitOnPage. A printer set through SetPrinterForTesting is used instead of the default printer.
 */
#include "app/print_view.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include "app/main_window.h"
#include "session/session.h"
#include "state/global.h"
#include "widgets/messages.h"

namespace {

// The close-up window's name; it is found among the open windows rather than held here.
constexpr char kCloseUpName[] = "Vquad";

constexpr char kJobName[] = "Selenara - current view";

// The test printer lives in a function-local static; null means the default printer is used.
QPrinter*& TestPrinter() {
  static QPrinter* printer = nullptr;
  return printer;
}

// A window matches by object name or by class name, and only while it is visible; the first match
// wins.
QWidget* OpenCloseUpWindow() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    const bool named =
        window->objectName() == QLatin1String(kCloseUpName) ||
        QLatin1String(window->metaObject()->className()) == QLatin1String(kCloseUpName);
    if (named && window->isVisible()) return window;
  }
  return nullptr;
}

QImage WindowImage(QWidget* window) {
  return window->grab().toImage();
}

}  // namespace

void PrintView::SetPrinterForTesting(QPrinter* printer) {
  TestPrinter() = printer;
}

void PrintView::PrintCurrentView(MainWindow& viewer, QWidget* messageParent) {
  if (QPrinter* printer = TestPrinter()) {
    PrintCurrentViewOn(*printer, viewer);
    return;
  }
  const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
  if (defaultPrinter.isNull()) {
    Messages::Inform(messageParent,
                     QStringLiteral("No printer is installed, so the current view cannot be "
                                    "printed. Install a printer and try again."));
    return;
  }
  QPrinter printer(defaultPrinter, QPrinter::HighResolution);
  if (!PrintCurrentViewOn(printer, viewer)) {
    Messages::Problem(messageParent, QStringLiteral("The printer %1 could not start printing.")
                                         .arg(defaultPrinter.printerName()));
  }
}

bool PrintView::PrintCurrentViewOn(QPrinter& printer, MainWindow& viewer) {
  QList<QImage> pages{WindowImage(&viewer)};
  // The flag is read once, so the same answer decides both the second page and the call to
  // CloseUpPrinted.
  const bool withCloseUp = GLOBAL.CloseUpOpen == 1;
  if (withCloseUp) {
    if (QWidget* closeUp = OpenCloseUpWindow()) pages.append(WindowImage(closeUp));
  }
  if (!PrintImages(printer, pages)) return false;
  if (withCloseUp) Session::CloseUpPrinted();
  return true;
}

bool PrintView::PrintImages(QPrinter& printer, const QList<QImage>& pages) {
  printer.setDocName(QString::fromLatin1(kJobName));
  // The page turns to the main window's shape so that it prints as large as it can.
  if (!pages.isEmpty()) {
    const QSize first = pages.first().size();
    printer.setPageOrientation(first.width() > first.height() ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
  }
  QPainter painter;
  // begin fails when the printer cannot start; no page is drawn then and false goes back to the
  // caller.
  if (!painter.begin(&printer)) return false;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
  // The painter's origin is already the printable area's corner.
  const QRect printable(QPoint(0, 0), area.size());
  bool first = true;
  for (const QImage& page : pages) {
    // newPage comes before every image but the first, so N images take N pages with no blank page
    // at the end.
    if (!first) printer.newPage();
    first = false;
    painter.drawImage(FitOnPage(page.size(), printable), page);
  }
  return painter.end();
}

QRect PrintView::FitOnPage(const QSize& image, const QRect& area) {
  if (image.isEmpty() || area.isEmpty()) return QRect();
  // Example: a 1000x500 image in a 4000x3000 area scales to 4000x2000 at left 0, leaving 1000
  // spare below. A 500x1000 image scales to 1500x3000, and its left is (4000-1500)/2 = 1250.
  const QSize fitted = image.scaled(area.size(), Qt::KeepAspectRatio);
  const int left = area.left() + (area.width() - fitted.width()) / 2;
  return QRect(QPoint(left, area.top()), fitted);
}
