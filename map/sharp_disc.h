#pragma once

#include <QImage>
#include <QSize>

#include "map/globe_surface.h"

// The whole-disc map drawn larger than designed. The designed picture keeps its tones, relief
// and framing; the globe's albedo texture, sampled through the same projection at the larger
// size, adds the detail the designed picture is too small to hold.
namespace SharpDisc {

// The albedo alone (grey 1..255 on the disc, sky 0) over a picture `factor` times the disc's
// designed size: its pixel centre (i + 0.5, j + 0.5) lies at disc pixel ((i + 0.5) / factor, (j +
// 0.5) / factor), whose map position is the designed picture's own.
QImage AlbedoPicture(const GlobeSurface& surface, QSize discSize, double factor);

// The designed disc enlarged by `factor` (RGB32, size rounded to whole pixels): smoothly
// enlarged tones multiplied by the albedo's own detail at that size. A factor of 1 or less,
// or an invalid surface, gives the designed picture smoothly scaled.
QImage Enlarged(const QImage& disc, const GlobeSurface& surface, double factor);

}  // namespace SharpDisc
