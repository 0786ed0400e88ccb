/*
 * Builds the current view as a paged document and sends it to a printer or to a PDF file.
 * ViewDocument::Of takes a picture of the main window and, when a close-up window is visible, its
 * title, picture and full text. PaintOn then puts the main window on one page sized to its shape,
 * and the close-up on portrait pages after it. The PDF path writes through UserFileSave and
 * commits only after painting succeeds.
 */
#include "app/view_document.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTextDocument>

#include "app/main_window.h"
#include "app/print_view.h"
#include "widgets/messages.h"
#include "widgets/user_file_save.h"

namespace {

// The close-up is found by this object name among the top-level windows, and only a visible one
// counts.
constexpr char kCloseUpName[] = "Vquad";
constexpr double kTextPoints = 11.0;
constexpr double kTitlePoints = 16.0;

QWidget* OpenCloseUp() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == QLatin1String(kCloseUpName) && window->isVisible()) return window;
  }
  return nullptr;
}

// The printable area with the painter's origin at its corner.
QRect Printable(const QPagedPaintDevice& device) {
  // The device's printable rectangle in its own dots, moved to (0, 0) because the painter's origin
  // already sits at the printable corner.
  const QRect area = device.pageLayout().paintRectPixels(device.logicalDpiX());
  return QRect(QPoint(0, 0), area.size());
}

}  // namespace

// The close-up's picture and text come from children named "Image1" and "Text1"; a missing child
// leaves that field empty.
ViewDocument ViewDocument::Of(MainWindow& viewer) {
  ViewDocument document;
  document.mainWindow = viewer.grab().toImage();
  if (QWidget* closeUp = OpenCloseUp()) {
    document.closeUpTitle = closeUp->windowTitle();
    if (const auto* picture = closeUp->findChild<QLabel*>(QStringLiteral("Image1")))
      document.closeUpPicture = picture->pixmap().toImage();
    if (const auto* text = closeUp->findChild<QPlainTextEdit*>(QStringLiteral("Text1")))
      document.closeUpDescription = text->toPlainText();
  }
  return document;
}

bool ViewDocument::PaintOn(QPagedPaintDevice& device) const {
  // A wider-than-tall picture of the main window is printed in landscape.
  device.setPageOrientation(mainWindow.width() > mainWindow.height() ? QPageLayout::Landscape
                                                                     : QPageLayout::Portrait);
  QPainter painter;
  if (!painter.begin(&device)) return false;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QRect page = Printable(device);
  painter.drawImage(PrintView::FitOnPage(mainWindow.size(), page), mainWindow);
  // With no close-up the document is this one page.
  if (closeUpTitle.isEmpty()) return painter.end();

  device.setPageOrientation(QPageLayout::Portrait);
  device.newPage();
  page = Printable(device);
  // Points are 1/72 inch: at 300 dpi one point is about 4.17 dots.
  const double dotsPerPoint = device.logicalDpiY() / 72.0;
  QFont title = QApplication::font();
  title.setPointSizeF(kTitlePoints);
  title.setBold(true);
  painter.setFont(title);
  // The title band is 1.6 times the title size: 16 pt at 300 dpi gives 16 × 4.17 × 1.6 ≈ 106 dots.
  const int titleHeight = static_cast<int>(kTitlePoints * dotsPerPoint * 1.6);
  painter.drawText(QRect(page.left(), page.top(), page.width(), titleHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, closeUpTitle);
  int top = page.top() + titleHeight;
  if (!closeUpPicture.isNull()) {
    // Half the page at most, so the description starts on the same page.
    const QRect room(page.left(), top, page.width(), page.height() / 2);
    const QRect picture = PrintView::FitOnPage(closeUpPicture.size(), room);
    painter.drawImage(picture, closeUpPicture);
    top = picture.bottom() + titleHeight / 2;
  }

  // The whole description, page after page.
  QTextDocument text;
  QFont body = QApplication::font();
  body.setPointSizeF(kTextPoints);
  text.setDefaultFont(body);
  // Laying the text out on the device measures it in the device's dots, the same units as the
  // page.
  text.documentLayout()->setPaintDevice(&device);
  text.setPlainText(closeUpDescription);
  text.setTextWidth(page.width());
  const double total = text.size().height();
  double shown = 0;
  int room = page.bottom() - top;
  // Each pass shifts the text up by what is already shown and clips to the room left. With 5000
  // dots of text and 2000 left on the first page, the second page starts at 2000 and shows the
  // rest in its full height.
  while (shown < total) {
    painter.save();
    painter.translate(page.left(), top - shown);
    text.drawContents(&painter, QRectF(0, shown, page.width(), room));
    painter.restore();
    shown += room;
    if (shown < total) {
      device.newPage();
      top = page.top();
      room = page.height();
    }
  }
  return painter.end();
}

namespace ViewOutput {

void PrintWithDialog(MainWindow& viewer) {
  // The view is captured before the dialog opens, so the dialog itself does not appear in the
  // picture.
  const ViewDocument document = ViewDocument::Of(viewer);
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("Selenara - current view"));
  QPrintDialog dialog(&printer, &viewer);
  dialog.setWindowTitle(QStringLiteral("Print the current view"));
  if (dialog.exec() != QDialog::Accepted) return;
  if (!document.PaintOn(printer)) {
    Messages::Problem(
        &viewer,
        QStringLiteral("The printer %1 could not start printing.").arg(printer.printerName()));
  }
}

bool SaveAsPdf(MainWindow& viewer, const QString& path, QWidget* messageParent) {
  const ViewDocument document = ViewDocument::Of(viewer);
  UserFileSave file(path);
  if (!file.Begin()) {
    Messages::Problem(
        messageParent,
        QStringLiteral("The view cannot be saved as %1: %2.").arg(file.ShownPath(), file.Reason()));
    return false;
  }
  bool painted = false;
  {
    // The writer lives in its own scope, so it is gone before the file is committed or cancelled.
    QPdfWriter writer(&file);
    writer.setTitle(QStringLiteral("Selenara - current view"));
    writer.setCreator(QStringLiteral("Selenara"));
    writer.setResolution(300);
    painted = document.PaintOn(writer);
  }
  // A failed paint or commit cancels the temporary file, so the named file is left as it was.
  if (!painted || !file.Commit()) {
    file.Cancel();
    Messages::Problem(messageParent, QStringLiteral("The view could not be written to %1: %2.")
                                         .arg(file.ShownPath(), file.Reason()));
    return false;
  }
  return true;
}

void SaveAsPdfWithDialog(MainWindow& viewer) {
  QString path =
      AskSavePath(&viewer, QStringLiteral("Save view as PDF"), QStringLiteral("selenara-view.pdf"),
                  QStringLiteral("PDF documents (*.pdf)"), QStandardPaths::DocumentsLocation);
  if (path.isEmpty()) return;
  // A name without ".pdf", in any letter case, gets the extension added.
  if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
  SaveAsPdf(viewer, path, &viewer);
}

}  // namespace ViewOutput
