#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

#include "map/disc_view.h"

class QPainter;

// A printable page for the eyepiece: the Moon as it will look, large, with the best features on
// the terminator named beside it; the figures and the night's events; tonight's features on the
// terminator with the Sun's altitude over each; a feature's plan, if one is chosen; and a blank
// area for notes at the eyepiece.
struct ObservingSheet {
  QString title;
  QImage picture;  // the Tonight picture as shown (orientation, zoom), drawn through `view`
  DiscView view;
  struct Label {
    QString name;
    double latDeg = 0, lonDeg = 0;
    double diameterKm = 0;
  };
  std::vector<Label> labels;  // named on the picture where they lie in it
  struct Feature {
    QString name;
    double sunAltitudeDeg = 0;
    double diameterKm = 0;  // 0 when not known
    bool sunrise = true;    // on the morning terminator, else the evening one
  };
  std::vector<Feature> features;  // best first on each side
  QStringList figures;            // one line each
  QStringList night;
  QString planTitle;  // empty: no plan on the sheet
  QStringList plan;
};

// Where the sheet's parts went on the page (device pixels of the painter).
struct ObservingSheetLayout {
  QRectF picture;
  QRectF features;  // the list of tonight's features
  QRectF notes;
  std::vector<QRectF> labels;  // the names set on the picture
  int featuresListed = 0;
};

// Fits the sheet to the page: the picture as large as leaves room for the rest, the notes area
// down to the page's foot.
ObservingSheetLayout PaintObservingSheet(QPainter& painter, const QRectF& page,
                                         const ObservingSheet& sheet);
