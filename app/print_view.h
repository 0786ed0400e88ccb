#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

class QPrinter;
class QWidget;
class MainWindow;

// Prints images of the program's windows, one window to a page, each scaled to fit the
// printable area with its aspect kept.
class PrintView {
 public:
  // The main window, then the close-up window while CloseUpOpen is 1 (which it clears), on
  // the default printer. Without a printer the user is told so; nothing is printed.
  static void PrintCurrentView(MainWindow& viewer, QWidget* messageParent);

  // As above onto a given printer. False when the printer could not start.
  static bool PrintCurrentViewOn(QPrinter& printer, MainWindow& viewer);

  // One image to a page, the pages turned to the first image's shape. False when the printer
  // could not start.
  static bool PrintImages(QPrinter& printer, const QList<QImage>& pages);

  // The largest rectangle of the image's aspect inside the area, centred across it and set
  // at its top.
  static QRect FitOnPage(const QSize& image, const QRect& area);

  // Tests print to a file instead of the default printer; nullptr restores it.
  static void SetPrinterForTesting(QPrinter* printer);
};
