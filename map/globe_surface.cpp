/*
 * Samples the equirectangular globe textures and turns their encoded normals into body-frame unit
 * vectors. Albedo and normals go through one bilinear sampler that wraps columns in longitude and
 * clamps rows at the poles. Heights have their own float path through HeightAtGrid, which marching
 * code can call directly with grid coordinates. Local east, north and up components are rotated
 * into the body frame using tangent axes derived from BodyDirection.
 */
#include "map/globe_surface.h"
#include "text/constants.h"

#include <algorithm>
#include <cmath>

namespace {
using Constants::kRadPerDeg;
// However steep the exaggerated slope, a normal keeps pointing out of the ground.
constexpr double kLowestNormalUp = 0.05;

// Bilinear sample of one channel of an interleaved byte grid, in 0..255.
double Sample(const std::vector<std::uint8_t>& values, int width, int height, int channels,
              int channel, double latitudeDeg, double longitudeDeg) {
  // Pixel centres sit at half-integer positions.
  const double u = (longitudeDeg + 180.0) / 360.0 * width - 0.5;
  // Worked case for u: with width 360, longitude 0 gives u = 180 - 0.5 = 179.5, an even blend of
  // columns 179 and 180. Latitude +90 gives v = -0.5, which the row clamp below turns into row 0.
  const double v = (90.0 - latitudeDeg) / 180.0 * height - 0.5;
  const double fu = std::floor(u), fv = std::floor(v);
  const double du = u - fu, dv = v - fv;
  const auto at = [&](int col, int row) {
    // The double modulo also wraps negative columns, so column -1 becomes width - 1 and column
    // width becomes 0.
    col = ((col % width) + width) % width;
    // Rows do not wrap; samples past either pole repeat the edge row.
    row = std::clamp(row, 0, height - 1);
    return static_cast<double>(
        values[(static_cast<std::size_t>(row) * width + col) * channels + channel]);
  };
  const int c = static_cast<int>(fu), r = static_cast<int>(fv);
  return (1 - dv) * ((1 - du) * at(c, r) + du * at(c + 1, r)) +
         dv * ((1 - du) * at(c, r + 1) + du * at(c + 1, r + 1));
}
}  // namespace

BodyVector BodyDirection(double latitudeDeg, double longitudeDeg) {
  const double lat = latitudeDeg * kRadPerDeg, lon = longitudeDeg * kRadPerDeg;
  return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

BodyVector BodyNormalFromLocal(double east, double north, double up, double latitudeDeg,
                               double longitudeDeg) {
  // The clamp happens before normalising, so even a texel with up at 0 or below ends up tilted at
  // most to a small positive up share.
  up = std::max(kLowestNormalUp, up);
  const double lat = latitudeDeg * kRadPerDeg, lon = longitudeDeg * kRadPerDeg;
  // These are the unit east and north tangents at the point. At 0 N 0 E they are (0,1,0) and
  // (0,0,1), with up along (1,0,0).
  const BodyVector eastAxis{-std::sin(lon), std::cos(lon), 0};
  const BodyVector northAxis{-std::sin(lat) * std::cos(lon), -std::sin(lat) * std::sin(lon),
                             std::cos(lat)};
  const BodyVector upAxis = BodyDirection(latitudeDeg, longitudeDeg);
  const BodyVector n{east * eastAxis.x + north * northAxis.x + up * upAxis.x,
                     east * eastAxis.y + north * northAxis.y + up * upAxis.y,
                     east * eastAxis.z + north * northAxis.z + up * upAxis.z};
  const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  // The three axes are orthonormal, so the length is sqrt(east² + north² + up²). With up at least
  // 0.05, it is never zero.
  return {n.x / length, n.y / length, n.z / length};
}

bool GlobeSurface::Valid() const {
  // Heights are not checked here; a surface without them is still valid, and HasHeights reports
  // them separately.
  return albedoWidth > 0 && albedoHeight > 0 &&
         albedo.size() == static_cast<std::size_t>(albedoWidth) * albedoHeight &&
         normalsWidth > 0 && normalsHeight > 0 &&
         normals.size() == static_cast<std::size_t>(normalsWidth) * normalsHeight * 3;
}

double GlobeSurface::Albedo(double latitudeDeg, double longitudeDeg) const {
  return Sample(albedo, albedoWidth, albedoHeight, 1, 0, latitudeDeg, longitudeDeg) / 255.0;
}

BodyVector GlobeSurface::Normal(double latitudeDeg, double longitudeDeg, double reliefGain) const {
  const auto component = [&](int channel) {
    // A stored byte maps back to -1..1: 0 gives -1, 255 gives +1, and 128 gives about 0.004.
    return Sample(normals, normalsWidth, normalsHeight, 3, channel, latitudeDeg, longitudeDeg) /
               127.5 -
           1.0;
  };
  // Only the slopes are scaled. For example, east 0.2, north 0 and up 0.98 with gain 2 becomes
  // (0.4, 0, 0.98) before normalising, so the surface leans further.
  return BodyNormalFromLocal(component(0) * reliefGain, component(1) * reliefGain, component(2),
                             latitudeDeg, longitudeDeg);
}

bool GlobeSurface::HasHeights() const {
  return heightsWidth > 0 && heightsHeight > 0 &&
         heightsKm.size() == static_cast<std::size_t>(heightsWidth) * heightsHeight;
}

double GlobeSurface::HeightKm(double latitudeDeg, double longitudeDeg) const {
  if (!HasHeights()) return 0.0;
  // No half-pixel shift here, because HeightAtGrid subtracts it.
  return HeightAtGrid(static_cast<float>((longitudeDeg + 180.0) / 360.0 * heightsWidth),
                      static_cast<float>((90.0 - latitudeDeg) / 180.0 * heightsHeight));
}

float GlobeSurface::HeightAtGrid(float column, float row) const {
  // The row is clamped before flooring, so r0 always lies in 0..height-1. The column is left free
  // and wrapped below.
  const float u = column - 0.5f, v = std::clamp(row - 0.5f, 0.0f, heightsHeight - 1.0f);
  const float fu = std::floor(u), fv = std::floor(v);
  const float du = u - fu, dv = v - fv;
  // WrappedColumn only handles columns within one turn cheaply; a longitude far outside ±180 falls
  // back to its modulo branch.
  const int c0 = WrappedColumn(static_cast<int>(fu), heightsWidth);
  // The right-hand neighbour of the last column is column 0, closing the seam at ±180.
  const int c1 = c0 + 1 == heightsWidth ? 0 : c0 + 1;
  const int r0 = static_cast<int>(fv), r1 = std::min(r0 + 1, heightsHeight - 1);
  const float* top = &heightsKm[static_cast<std::size_t>(r0) * heightsWidth];
  const float* bottom = &heightsKm[static_cast<std::size_t>(r1) * heightsWidth];
  return (1 - dv) * ((1 - du) * top[c0] + du * top[c1]) +
         dv * ((1 - du) * bottom[c0] + du * bottom[c1]);
}
