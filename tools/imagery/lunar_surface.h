#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

// A direction in the Moon's body frame: x toward 0 N 0 E, y toward 0 N 90 E, z to the north
// pole.
struct Vector3 {
  double x = 0, y = 0, z = 0;
};

double Dot(const Vector3& a, const Vector3& b);
Vector3 Normalized(const Vector3& v);
// Unit vector toward a selenographic position.
Vector3 DirectionOf(double latitudeDeg, double longitudeDeg);

// The albedo mosaic and the normal map, both equirectangular (column = (lon + 180) / 360 of the
// width, row 0 at +90 latitude), sampled bilinearly.
class LunarSurface {
 public:
  static std::optional<LunarSurface> Load(const QString& albedoPath, const QString& normalsPath,
                                          std::string* error);

  // Albedo 0..1.
  double Albedo(double latitudeDeg, double longitudeDeg) const;
  // The surface normal in the body frame, the normal map's slopes exaggerated by reliefGain.
  // Smooth: bicubic instead of bilinear, so that a normal map magnified many times shows no
  // creases along its pixel edges.
  Vector3 Normal(double latitudeDeg, double longitudeDeg, double reliefGain,
                 bool smooth = false) const;
  // Surface length of one albedo mosaic pixel along a meridian.
  double AlbedoKmPerPixel() const;
  // Selenographic degrees per albedo mosaic pixel (the same in latitude and longitude).
  double AlbedoDegPerPixel() const { return 360.0 / albedo_.width; }
  // Surface length of one normal map pixel along a meridian.
  double NormalKmPerPixel() const;

 private:
  struct Grid {
    int width = 0, height = 0, channels = 0;
    std::vector<float> values;
    // Bilinear sample of one channel, wrapping in longitude and clamping in latitude.
    double Sample(double latitudeDeg, double longitudeDeg, int channel) const;
    // Catmull-Rom bicubic sample of one channel.
    double SampleCubic(double latitudeDeg, double longitudeDeg, int channel) const;
  };
  Grid albedo_;
  Grid normals_;
};
