#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "ephemeris/lunar_sites.h"
#include "ephemeris/precise_moon.h"
#include "map/disc_view.h"

class QColor;
class QFont;
class QPainter;
class QRectF;

// The relit Moon as a picture of its own: what Tonight shows and what `--render` writes.
struct MoonPictureOptions {
  int sizePixels = 1024;
  DiscOrientation orientation = DiscOrientation::NorthUp;
  double skyTurnDeg = 0;  // 0: the sky's north up
  bool shadows = true;
  bool labels = false;
};

// Share of full daylight left on the night side by earthshine: the Earth seen from the Moon is
// nearly full while the Moon is a thin crescent, and too thin to matter from about day 5-6 to
// day 24 (illuminated fraction above about 0.3).
double EarthshineLevel(double illuminatedFraction);

// The view of a square picture of the given size with the disc filling it.
DiscView MoonPictureView(const MoonFigures& figures, DiscOrientation orientation, double skyTurnDeg,
                         int sizePixels);

// The picture for the figures; a null image and a message naming the picture on failure.
QImage RenderMoonPicture(const MoonFigures& figures, const MoonPictureOptions& options,
                         const std::vector<NamedFeature>& sites, QString* problem);

// Names the sites as the scale allows: bigger features first, each beside its feature with a
// leader line, a name only where it overlaps no other and the feature spans at least a few
// pixels on the picture.
void DrawMoonLabels(QPainter& painter, const DiscView& view, const std::vector<NamedFeature>& sites,
                    int widthPixels, int heightPixels);

// A name to set beside the point it names, with the point's radius on the picture.
struct NamedLabel {
  QString name;
  double x = 0, y = 0, radius = 0;
};

// Sets the names in their order (the most important first) beside their points inside `area`,
// each with a dot and a short leader, kept apart; names that find no room are left out.
// `placed`, when given, receives the boxes of the names set.
void DrawNamedLabels(QPainter& painter, const std::vector<NamedLabel>& labels, const QRectF& area,
                     const QFont& font, const QColor& colour,
                     std::vector<QRectF>* placed = nullptr);

// The relit Moon through any view (zoomed, panned) on a picture of the given size; a null image
// and a message naming the picture on failure.
QImage RenderMoonView(const MoonFigures& figures, const DiscView& view, int widthPixels,
                      int heightPixels, bool shadows, QString* problem);
