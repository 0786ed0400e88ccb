#include "tools/imagery/terrain_view.h"
#include "text/constants.h"

#include <algorithm>
#include <cmath>

namespace {
using Constants::kPi;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kMoonRadiusKm = 1737.4;
constexpr int kGrid = 512;                     // height samples per side
constexpr double kNormalMapKm = 10.66;         // one normal-map pixel at the equator
constexpr double kReliefScale = 0.35;          // keeps the broad relief near its real few km
constexpr double kVerticalExaggeration = 3.5;  // seen from low down, real slopes look flat
constexpr double kAlbedoReliefKm = 1.2;        // height added per unit of albedo

// Depth of a fresh crater from its diameter (simple bowls below ~15 km, complex above).
double CraterDepthKm(double diameterKm) {
  return diameterKm < 15 ? 0.2 * diameterKm : 1.04 * std::pow(diameterKm, 0.3);
}

// Height of a modelled crater at distance r from its centre, in the direction azimuth
// (radians); a complex crater has a flat floor, a terraced inner wall and a cluster of peaks.
double CraterHeight(double r, double azimuth, double diameterKm) {
  const double radius = 0.5 * diameterKm;
  const double depth = CraterDepthKm(diameterKm);
  const double rim = 0.3 * depth;
  if (r >= radius) return rim * std::pow(radius / r, 3);
  const double t = r / radius;
  double h = -depth + (depth + rim) * std::pow(t, 2.2);
  if (diameterKm > 30) {
    constexpr double kFloorEdge = 0.55;  // fraction of the radius the floor reaches
    constexpr int kTerraces = 5;
    h = -0.85 * depth;
    if (t > kFloorEdge) {
      // Slumped blocks: a staircase of benches, each a steep scarp then a gentle tread,
      // their edges wavering round the crater.
      const double wobble = 0.06 * std::sin(5 * azimuth) + 0.04 * std::sin(11 * azimuth + 1.3);
      const double s = std::clamp((t - kFloorEdge) / (1 - kFloorEdge) + wobble * (1 - t), 0.0, 1.0);
      const double step = std::floor(s * kTerraces);
      const double within = s * kTerraces - step;
      const double bench = (step + std::pow(within, 4.0)) / kTerraces;
      const double wall = 0.65 * bench + 0.35 * s;
      h = -0.85 * depth + (0.85 * depth + rim) * wall;
    }
    // A cluster of central peaks.
    const double peaks[][3] = {
        {0.0, 0.0, 0.45}, {0.10, 0.6, 0.32}, {0.12, 2.6, 0.28}, {0.09, 4.3, 0.25}};
    for (const auto& peak : peaks) {
      const double px = peak[0] * std::cos(peak[1]), py = peak[0] * std::sin(peak[1]);
      const double qx = t * std::cos(azimuth) - px, qy = t * std::sin(azimuth) - py;
      h += peak[2] * depth * std::exp(-(qx * qx + qy * qy) / (0.07 * 0.07));
    }
  }
  return h;
}

struct HeightField {
  double cellKm = 1;
  std::vector<double> h;
  double At(double x, double y) const {  // bilinear, cells
    x = std::clamp(x, 0.0, kGrid - 1.001);
    y = std::clamp(y, 0.0, kGrid - 1.001);
    const int i = static_cast<int>(x), j = static_cast<int>(y);
    const double fx = x - i, fy = y - j;
    const auto v = [&](int a, int b) { return h[static_cast<size_t>(b) * kGrid + a]; };
    return (1 - fy) * ((1 - fx) * v(i, j) + fx * v(i + 1, j)) +
           fy * ((1 - fx) * v(i, j + 1) + fx * v(i + 1, j + 1));
  }
};
}  // namespace

QImage TerrainView::Render(const QImage& sky, const Scene& scene) const {
  const int width = sky.width(), height = sky.height();
  // Local plane: x east, y north, km from the centre; small enough to ignore curvature in the
  // heights, which the horizon drop adds back below.
  const double cellKm = scene.spanKm / kGrid;
  const double lat0 = scene.centreLatitudeDeg, lon0 = scene.centreLongitudeDeg;
  const auto toLatLon = [&](double xKm, double yKm, double* lat, double* lon) {
    *lat = lat0 + yKm / kMoonRadiusKm / kDegToRad;
    *lon = lon0 + xKm / (kMoonRadiusKm * std::cos(lat0 * kDegToRad)) / kDegToRad;
  };

  // Broad relief: integrate the normal map's slopes on a coarse grid (Jacobi on the Poisson
  // equation), then add the gazetteer's craters.
  const int coarse = std::max(8, static_cast<int>(scene.spanKm / kNormalMapKm));
  std::vector<double> gx(coarse * coarse), gy(coarse * coarse), hc(coarse * coarse, 0.0);
  const double coarseKm = scene.spanKm / coarse;
  for (int j = 0; j < coarse; ++j) {
    for (int i = 0; i < coarse; ++i) {
      double lat = 0, lon = 0;
      toLatLon((i + 0.5) * coarseKm - 0.5 * scene.spanKm, (j + 0.5) * coarseKm - 0.5 * scene.spanKm,
               &lat, &lon);
      const Vector3 n = surface_.Normal(lat, lon, 1.0);
      const double lr = lon * kDegToRad, la = lat * kDegToRad;
      const double e = -std::sin(lr) * n.x + std::cos(lr) * n.y;
      const double no = -std::sin(la) * std::cos(lr) * n.x - std::sin(la) * std::sin(lr) * n.y +
                        std::cos(la) * n.z;
      const double up = std::max(0.2, Dot(n, DirectionOf(lat, lon)));
      gx[j * coarse + i] = -e / up * coarseKm * kReliefScale;
      gy[j * coarse + i] = -no / up * coarseKm * kReliefScale;
    }
  }
  constexpr int kJacobiSteps = 1500;
  for (int step = 0; step < kJacobiSteps; ++step) {
    std::vector<double> next(hc.size());
    for (int j = 0; j < coarse; ++j) {
      for (int i = 0; i < coarse; ++i) {
        double sum = 0, div = 0;
        int count = 0;
        const auto link = [&](int a, int b, double slope) {
          if (a < 0 || b < 0 || a >= coarse || b >= coarse) return;
          sum += hc[b * coarse + a];
          div += slope;
          ++count;
        };
        const auto g = [&](const std::vector<double>& v, int a, int b) {
          return v[std::clamp(b, 0, coarse - 1) * coarse + std::clamp(a, 0, coarse - 1)];
        };
        link(i + 1, j, -0.5 * (g(gx, i, j) + g(gx, i + 1, j)));
        link(i - 1, j, 0.5 * (g(gx, i, j) + g(gx, i - 1, j)));
        link(i, j + 1, -0.5 * (g(gy, i, j) + g(gy, i, j + 1)));
        link(i, j - 1, 0.5 * (g(gy, i, j) + g(gy, i, j - 1)));
        next[j * coarse + i] = (sum - div) / count;
      }
    }
    hc.swap(next);
  }

  HeightField field;
  field.cellKm = cellKm;
  field.h.assign(static_cast<size_t>(kGrid) * kGrid, 0.0);
  for (int j = 0; j < kGrid; ++j) {
    for (int i = 0; i < kGrid; ++i) {
      const double xKm = (i + 0.5) * cellKm - 0.5 * scene.spanKm;
      const double yKm = (j + 0.5) * cellKm - 0.5 * scene.spanKm;
      // Broad relief, bilinear from the coarse grid.
      const double u = std::clamp((xKm + 0.5 * scene.spanKm) / coarseKm - 0.5, 0.0, coarse - 1.001);
      const double v = std::clamp((yKm + 0.5 * scene.spanKm) / coarseKm - 0.5, 0.0, coarse - 1.001);
      const int a = static_cast<int>(u), b = static_cast<int>(v);
      const double fu = u - a, fv = v - b;
      double h = (1 - fv) * ((1 - fu) * hc[b * coarse + a] + fu * hc[b * coarse + a + 1]) +
                 fv * ((1 - fu) * hc[(b + 1) * coarse + a] + fu * hc[(b + 1) * coarse + a + 1]);
      // Fine texture: brighter ground a little higher, as rims, ridges and ejecta are.
      double lat = 0, lon = 0;
      toLatLon(xKm, yKm, &lat, &lon);
      h += kAlbedoReliefKm * surface_.Albedo(lat, lon);
      field.h[static_cast<size_t>(j) * kGrid + i] = h;
    }
  }
  for (const GazetteerEntry& crater : craters_) {
    const double cy = (crater.latitudeDeg - lat0) * kDegToRad * kMoonRadiusKm;
    const double cx =
        (crater.longitudeDeg - lon0) * kDegToRad * kMoonRadiusKm * std::cos(lat0 * kDegToRad);
    const double reach = 1.5 * crater.diameterKm;
    if (std::fabs(cx) > 0.5 * scene.spanKm + reach || std::fabs(cy) > 0.5 * scene.spanKm + reach)
      continue;
    const int i0 = std::max(0, static_cast<int>((cx - reach + 0.5 * scene.spanKm) / cellKm));
    const int i1 =
        std::min(kGrid - 1, static_cast<int>((cx + reach + 0.5 * scene.spanKm) / cellKm));
    const int j0 = std::max(0, static_cast<int>((cy - reach + 0.5 * scene.spanKm) / cellKm));
    const int j1 =
        std::min(kGrid - 1, static_cast<int>((cy + reach + 0.5 * scene.spanKm) / cellKm));
    for (int j = j0; j <= j1; ++j) {
      for (int i = i0; i <= i1; ++i) {
        const double xKm = (i + 0.5) * cellKm - 0.5 * scene.spanKm;
        const double yKm = (j + 0.5) * cellKm - 0.5 * scene.spanKm;
        field.h[static_cast<size_t>(j) * kGrid + i] += CraterHeight(
            std::hypot(xKm - cx, yKm - cy), std::atan2(yKm - cy, xKm - cx), crater.diameterKm);
      }
    }
  }

  const Vector3 sun{
      std::cos(scene.sunElevationDeg * kDegToRad) * std::sin(scene.sunAzimuthDeg * kDegToRad),
      std::cos(scene.sunElevationDeg * kDegToRad) * std::cos(scene.sunAzimuthDeg * kDegToRad),
      std::sin(scene.sunElevationDeg * kDegToRad)};
  // Cast shadows: a cell is dark when the ground toward the Sun rises above the sunbeam. They
  // are cast by the true heights, so that they keep their true length under the exaggeration.
  std::vector<unsigned char> shadowed(static_cast<size_t>(kGrid) * kGrid, 0);
  {
    const double horizontal = std::hypot(sun.x, sun.y);
    const double stepX = sun.x / horizontal, stepY = sun.y / horizontal;  // cells per step
    const double rise = sun.z / horizontal * cellKm;  // km the beam climbs per step
    for (int j = 0; j < kGrid; ++j) {
      for (int i = 0; i < kGrid; ++i) {
        const double start = field.h[static_cast<size_t>(j) * kGrid + i];
        double x = i, y = j, beam = start;
        for (int k = 0; k < kGrid; ++k) {
          x += stepX;
          y += stepY;
          beam += rise;
          if (x < 0 || y < 0 || x > kGrid - 1 || y > kGrid - 1) break;
          if (field.At(x, y) > beam) {
            shadowed[static_cast<size_t>(j) * kGrid + i] = 1;
            break;
          }
        }
      }
    }
  }

  // Voxel-space rendering: per screen column, march away from the camera and draw each ground
  // sample from the lowest still-empty row upward.
  QImage image = sky.convertToFormat(QImage::Format_RGB32);
  const double heading = scene.headingDeg * kDegToRad;
  const double camX = -scene.cameraBackKm * std::sin(heading);
  const double camY = -scene.cameraBackKm * std::cos(heading);
  const double focal = 0.9 * width;
  const double horizonRow = 0.5 * height + std::tan(scene.pitchDeg * kDegToRad) * focal;
  for (int col = 0; col < width; ++col) {
    const double angle = std::atan((col + 0.5 - 0.5 * width) / focal);
    const double dx = std::sin(heading + angle), dy = std::cos(heading + angle);
    double lowestFree = height;  // rows below this are drawn
    for (double dist = 2.0; dist < 1.2 * scene.spanKm; dist += std::max(0.15, dist * 0.004)) {
      const double x = camX + dx * dist, y = camY + dy * dist;
      const double gi = (x + 0.5 * scene.spanKm) / cellKm - 0.5;
      const double gj = (y + 0.5 * scene.spanKm) / cellKm - 0.5;
      if (gi < 0 || gj < 0 || gi > kGrid - 1 || gj > kGrid - 1) continue;
      const double depth = dist * std::cos(angle);
      // The ground falls away with the Moon's curvature.
      const double drop = depth * depth / (2 * kMoonRadiusKm);
      const double z = kVerticalExaggeration * field.At(gi, gj) - drop;
      const double row = horizonRow - (z - scene.cameraHeightKm) / depth * focal;
      if (row >= lowestFree) continue;
      // Shade: slope from the height field, colour from the albedo mosaic.
      const double hx =
          kVerticalExaggeration * (field.At(gi + 1, gj) - field.At(gi - 1, gj)) / (2 * cellKm);
      const double hy =
          kVerticalExaggeration * (field.At(gi, gj + 1) - field.At(gi, gj - 1)) / (2 * cellKm);
      const Vector3 normal = Normalized({-hx, -hy, 1});
      const bool inShadow =
          shadowed[static_cast<size_t>(std::lround(gj)) * kGrid + std::lround(gi)] != 0;
      const double light = inShadow ? 0.0 : std::max(0.0, Dot(normal, sun));
      double lat = 0, lon = 0;
      toLatLon(x, y, &lat, &lon);
      const double albedo = surface_.Albedo(lat, lon);
      const double fog = std::exp(-dist / (3.0 * scene.spanKm));
      const double lit = (0.03 + 3.2 * light) * (0.15 + 2.2 * albedo) * 0.45 * fog;
      const double v = 1.0 - std::exp(-1.6 * lit);  // soft shoulder: sunward walls stay grey
      const int r = static_cast<int>(std::lround(255 * v));
      const int g = static_cast<int>(std::lround(255 * std::pow(v, 1.03)));
      const int b = static_cast<int>(std::lround(255 * std::pow(v, 1.1)));
      const int top = std::max(0, static_cast<int>(std::ceil(row)));
      for (int yy = top; yy < static_cast<int>(lowestFree) && yy < height; ++yy)
        image.setPixel(col, yy, qRgb(r, g, b));
      lowestFree = std::max(0.0, std::ceil(row));
      if (lowestFree <= 0) break;
    }
  }
  return image;
}
