#pragma once

#include <QImage>
#include <QString>

class QPagedPaintDevice;
class QWidget;
class MainWindow;

// The current view as a document: the main window as it looks, then, while a close-up is
// open, a page with its picture and its whole description (the window shows only what fits
// its box). For "Print..." with the print dialog and for "Save view as PDF...".
struct ViewDocument {
  QImage mainWindow;
  QString closeUpTitle;  // empty without a close-up
  QImage closeUpPicture;
  QString closeUpDescription;

  static ViewDocument Of(MainWindow& viewer);

  // Lays the pages out on the device. False when the device could not start.
  bool PaintOn(QPagedPaintDevice& device) const;
};

namespace ViewOutput {

// The print dialog, then the document on the chosen printer (a PDF file too, where the
// dialog offers one).
void PrintWithDialog(MainWindow& viewer);

// Asks for a file name, then writes the document there as PDF: to a temporary file that
// replaces the named one only once complete. False (the user told why) when it could not.
bool SaveAsPdf(MainWindow& viewer, const QString& path, QWidget* messageParent);

// The file dialog, then SaveAsPdf.
void SaveAsPdfWithDialog(MainWindow& viewer);

}  // namespace ViewOutput
