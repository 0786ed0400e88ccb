#pragma once

#include <QString>
#include <string>

// The textures the program relights at run time: an albedo map and a normal map of the whole
// globe, equirectangular (column = (lon + 180) / 360 of the width, row 0 at +90 latitude).
//   globe_albedo.png   8-bit grey, the albedo mosaic box-filtered to the target size.
//   globe_normals.png  RGB, the local surface normal: red = east, green = north, blue = up,
//                      each component c in -1..1 stored as round((c + 1) * 127.5).
namespace GlobeTextures {

constexpr int kAlbedoWidth = 4096;
constexpr int kAlbedoHeight = 2048;
constexpr int kNormalsWidth = 1024;
constexpr int kNormalsHeight = 512;

// Writes both files into outFolder; false with a message naming the file on failure.
bool Write(const QString& albedoSource, const QString& normalsSource, const QString& outFolder,
           std::string* error);

}  // namespace GlobeTextures
