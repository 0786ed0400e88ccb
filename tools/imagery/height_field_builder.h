#pragma once

#include <QString>
#include <string>
#include <vector>

// The height field the program casts shadows from, integrated from the normal map's slopes.
//   globe_heights.png  16-bit grey, equirectangular like the other globe textures (column =
//                      (lon + 180) / 360 of the width, row 0 at +90 latitude); a value v is a
//                      height of (v - 32768) metres above the mean of the field.
namespace HeightFieldBuilder {

constexpr int kWidth = 1024;
constexpr int kHeight = 512;
constexpr int kZeroLevel = 32768;  // the stored value of height 0
constexpr double kMetresPerStep = 1.0;

// Heights in km, row-major, from the normal map (red east, green south, blue up); empty with a
// message naming the file on failure.
bool Integrate(const QString& normalsSource, std::vector<double>* heightsKm, std::string* error);

// Writes globe_heights.png into outFolder; false with a message naming the file on failure.
bool Write(const QString& normalsSource, const QString& outFolder, std::string* error);

}  // namespace HeightFieldBuilder
