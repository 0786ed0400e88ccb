/*
 * Loads the albedo mosaic and the normal map into float grids stored row by row with channels
 * interleaved, and samples them by selenographic position. Load reads both images, turning albedo
 * colours into one grey channel from 0 to 1 and normal-map colours into three components from -1
 * to 1. Sample and SampleCubic map a latitude and longitude to a fractional pixel position,
 * wrapping columns and clamping rows. Normal scales the two slope components by the relief gain
 * before BodyNormalFromLocal turns them into a body-frame vector.
 */
#include "tools/imagery/lunar_surface.h"

#include <QImage>
#include <algorithm>
#include <cmath>

#include "map/globe_surface.h"
#include "text/constants.h"

namespace {
constexpr double kDegToRad = Constants::kPi / 180.0;
// Turns a pixel's share of the full 360 degrees into surface length.
constexpr double kMoonRadiusKm = 1737.4;

// Catmull-Rom weights for the four samples around a fraction t of the way between the middle
// two.
void CubicWeights(double t, double w[4]) {
  // The four weights sum to 1 for any t; at t = 0 they are 0, 1, 0, 0, and at t = 1 they are 0, 0,
  // 1, 0, so the curve passes through the two middle samples.
  const double t2 = t * t, t3 = t2 * t;
  w[0] = 0.5 * (-t3 + 2 * t2 - t);
  w[1] = 0.5 * (3 * t3 - 5 * t2 + 2);
  w[2] = 0.5 * (-3 * t3 + 4 * t2 + t);
  w[3] = 0.5 * (t3 - t2);
}
}  // namespace

double Dot(const Vector3& a, const Vector3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 Normalized(const Vector3& v) {
  const double length = std::sqrt(Dot(v, v));
  // A zero vector comes back unchanged instead of dividing by zero.
  if (length == 0) return v;
  return {v.x / length, v.y / length, v.z / length};
}

Vector3 DirectionOf(double latitudeDeg, double longitudeDeg) {
  const double lat = latitudeDeg * kDegToRad, lon = longitudeDeg * kDegToRad;
  // For example, 0 N 90 E gives (0, 1, 0).
  return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

double LunarSurface::Grid::Sample(double latitudeDeg, double longitudeDeg, int channel) const {
  // Pixel centres sit at half-integer positions.
  const double u = (longitudeDeg + 180.0) / 360.0 * width - 0.5;
  // Example: with width 4096, longitude 0 gives u = 2047.5, halfway between columns 2047 and 2048.
  // Latitude +90 gives v = -0.5, which floors to row -1 and is then clamped to row 0.
  const double v = (90.0 - latitudeDeg) / 180.0 * height - 0.5;
  const double fu = std::floor(u), fv = std::floor(v);
  const double du = u - fu, dv = v - fv;
  const auto at = [&](int col, int row) {
    // The double modulo keeps negative columns in range: column -1 becomes width - 1, so
    // longitudes near -180 blend with the last column.
    col = ((col % width) + width) % width;
    // Rows do not wrap across the poles, so the top and bottom rows are repeated instead.
    row = std::max(0, std::min(height - 1, row));
    return static_cast<double>(
        values[(static_cast<size_t>(row) * width + col) * channels + channel]);
  };
  const int c = static_cast<int>(fu), r = static_cast<int>(fv);
  return (1 - dv) * ((1 - du) * at(c, r) + du * at(c + 1, r)) +
         dv * ((1 - du) * at(c, r + 1) + du * at(c + 1, r + 1));
}

double LunarSurface::Grid::SampleCubic(double latitudeDeg, double longitudeDeg, int channel) const {
  const double u = (longitudeDeg + 180.0) / 360.0 * width - 0.5;
  const double v = (90.0 - latitudeDeg) / 180.0 * height - 0.5;
  const double fu = std::floor(u), fv = std::floor(v);
  double wu[4], wv[4];
  CubicWeights(u - fu, wu);
  CubicWeights(v - fv, wv);
  const int c = static_cast<int>(fu), r = static_cast<int>(fv);
  double sum = 0;
  for (int j = 0; j < 4; ++j) {
    // Same handling as Sample over the 4 x 4 neighbourhood, rows r - 1 to r + 2 and columns c - 1
    // to c + 2.
    const int row = std::max(0, std::min(height - 1, r - 1 + j));
    double line = 0;
    for (int i = 0; i < 4; ++i) {
      const int col = (((c - 1 + i) % width) + width) % width;
      line += wu[i] * values[(static_cast<size_t>(row) * width + col) * channels + channel];
    }
    sum += wv[j] * line;
  }
  // Catmull-Rom weights can be negative, so the result may lie slightly outside the range of the
  // samples; it is not clamped.
  return sum;
}

std::optional<LunarSurface> LunarSurface::Load(const QString& albedoPath,
                                               const QString& normalsPath, std::string* error) {
  LunarSurface surface;
  const QImage albedo(albedoPath);
  if (albedo.isNull()) {
    *error = albedoPath.toStdString() + ": cannot read the albedo mosaic";
    return std::nullopt;
  }
  const QImage normals(normalsPath);
  if (normals.isNull()) {
    *error = normalsPath.toStdString() + ": cannot read the normal map";
    return std::nullopt;
  }
  // A fixed 32-bit format lets every scanline be read as QRgb values, whatever format the file was
  // stored in.
  const QImage a = albedo.convertToFormat(QImage::Format_RGB32);
  surface.albedo_ = {a.width(), a.height(), 1, {}};
  surface.albedo_.values.reserve(static_cast<size_t>(a.width()) * a.height());
  for (int y = 0; y < a.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    for (int x = 0; x < a.width(); ++x)
      surface.albedo_.values.push_back(static_cast<float>(
          (0.299 * qRed(line[x]) + 0.587 * qGreen(line[x]) + 0.114 * qBlue(line[x])) / 255.0));
  }
  const QImage n = normals.convertToFormat(QImage::Format_RGB32);
  surface.normals_ = {n.width(), n.height(), 3, {}};
  surface.normals_.values.reserve(static_cast<size_t>(n.width()) * n.height() * 3);
  for (int y = 0; y < n.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(n.constScanLine(y));
    for (int x = 0; x < n.width(); ++x) {
      // Red grows toward the east, green toward the south, blue up.
      surface.normals_.values.push_back(static_cast<float>(qRed(line[x]) / 127.5 - 1.0));
      surface.normals_.values.push_back(static_cast<float>(1.0 - qGreen(line[x]) / 127.5));
      surface.normals_.values.push_back(static_cast<float>(qBlue(line[x]) / 127.5 - 1.0));
    }
  }
  return surface;
}

double LunarSurface::Albedo(double latitudeDeg, double longitudeDeg) const {
  return albedo_.Sample(latitudeDeg, longitudeDeg, 0);
}

double LunarSurface::AlbedoKmPerPixel() const {
  // Circumference over the pixel count: 2π · 1737.4 / 4096 ≈ 2.67 km for a 4096-pixel-wide mosaic.
  return 2 * Constants::kPi * kMoonRadiusKm / albedo_.width;
}

double LunarSurface::NormalKmPerPixel() const {
  return 2 * Constants::kPi * kMoonRadiusKm / normals_.width;
}

Vector3 LunarSurface::Normal(double latitudeDeg, double longitudeDeg, double reliefGain,
                             bool smooth) const {
  const auto sample = [&](int channel) {
    return smooth ? normals_.SampleCubic(latitudeDeg, longitudeDeg, channel)
                  : normals_.Sample(latitudeDeg, longitudeDeg, channel);
  };
  // Only the two slope components are scaled, so a gain of 2 doubles the slopes against an
  // unchanged vertical component.
  const BodyVector n = BodyNormalFromLocal(sample(0) * reliefGain, sample(1) * reliefGain,
                                           sample(2), latitudeDeg, longitudeDeg);
  return {n.x, n.y, n.z};
}
