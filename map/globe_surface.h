#pragma once

#include <cstdint>
#include <vector>

// A direction in the Moon's body frame: x toward 0 N 0 E, y toward 0 N 90 E, z to the north
// pole.
struct BodyVector {
  double x = 0, y = 0, z = 0;
};

// Unit vector toward a selenographic position (degrees, east positive).
BodyVector BodyDirection(double latitudeDeg, double longitudeDeg);

// The unit surface normal in the body frame at a selenographic position, from its local east,
// north and up components (up held at 0.05 or more: however steep, it points out of the ground).
BodyVector BodyNormalFromLocal(double east, double north, double up, double latitudeDeg,
                               double longitudeDeg);

// A grid column brought into [0, width), wrapping in longitude. Lookups stay within a turn
// either way of the grid: no division on the common path.
inline int WrappedColumn(int column, int width) {
  if (column < 0) column += width;
  if (column >= width) column -= width;
  if (column < 0 || column >= width) column = ((column % width) + width) % width;
  return column;
}

// The albedo and normal textures of the whole globe, equirectangular: column = (lon + 180) / 360
// of the width, row 0 at +90 latitude. Normals are stored per pixel as three bytes, local east,
// north and up, each component c in -1..1 as round((c + 1) * 127.5).
struct GlobeSurface {
  int albedoWidth = 0, albedoHeight = 0;
  std::vector<std::uint8_t> albedo;  // one byte per pixel
  int normalsWidth = 0, normalsHeight = 0;
  std::vector<std::uint8_t> normals;  // three bytes per pixel

  // Heights above the field's mean, km, one float per pixel, same layout; empty when the
  // picture has none (no shadows then).
  int heightsWidth = 0, heightsHeight = 0;
  std::vector<float> heightsKm;

  bool Valid() const;
  bool HasHeights() const;
  // Albedo 0..1, bilinear, wrapping in longitude.
  double Albedo(double latitudeDeg, double longitudeDeg) const;
  // The surface normal in the body frame with the texture's slopes multiplied by reliefGain.
  BodyVector Normal(double latitudeDeg, double longitudeDeg, double reliefGain) const;
  // Height in km, bilinear, wrapping in longitude; 0 without heights.
  double HeightKm(double latitudeDeg, double longitudeDeg) const;
  // The same at fractional grid coordinates (column, row; pixel centres at +0.5), for marching.
  float HeightAtGrid(float column, float row) const;
};
