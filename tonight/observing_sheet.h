#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

#include "map/disc_view.h"

class QPainter;
class QRectF;

// A printable page for the eyepiece: the Moon as it will look with the best features on the
// terminator named on it, the figures, the night's events and a feature's plan.
struct ObservingSheet {
  QString title;
  QImage picture;  // the Tonight picture, drawn through `view`
  DiscView view;
  struct Label {
    QString name;
    double latDeg = 0, lonDeg = 0;
  };
  std::vector<Label> labels;
  QStringList figures;  // one line each
  QStringList night;
  QString planTitle;  // empty: no plan on the sheet
  QStringList plan;
};

// Fits the sheet to the page (device pixels of the painter).
void PaintObservingSheet(QPainter& painter, const QRectF& page, const ObservingSheet& sheet);
