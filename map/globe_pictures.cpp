/*
 * Decodes the three built-in globe pictures (albedo, normals and heights) into one GlobeSurface
 * the first time Surface is called, and keeps the result for the life of the program. Load fills
 * the surface picture by picture and stops at the first picture that cannot be read, recording a
 * message that names it. Surface then hands out either the surface or that message. The path
 * functions are the single source of each resource name, used both for reading and in the
 * messages.
 */
#include "map/globe_pictures.h"

#include <QImage>
#include <cstring>
#include <optional>

namespace GlobePictures {
namespace {

// The encoding of globe_heights.png: a value v is (v - 32768) metres.
constexpr int kHeightZeroLevel = 32768;
// Each stored step is one metre: a stored 33268 becomes (33268 - 32768) * 1.0 / 1000 = 0.5 km.
constexpr double kHeightMetresPerStep = 1.0;

struct Loaded {
  GlobeSurface surface;
  QString problem;
};

Loaded Load() {
  Loaded loaded;
  // Converting a picture that failed to load still gives a null image, so the isNull checks below
  // catch unreadable files after conversion.
  const QImage albedo = QImage(AlbedoPath()).convertToFormat(QImage::Format_Grayscale8);
  const QImage normals = QImage(NormalsPath()).convertToFormat(QImage::Format_RGB888);
  if (albedo.isNull()) {
    loaded.problem = QStringLiteral("The globe picture %1 could not be read.").arg(AlbedoPath());
    return loaded;
  }
  if (normals.isNull()) {
    loaded.problem = QStringLiteral("The globe picture %1 could not be read.").arg(NormalsPath());
    return loaded;
  }
  GlobeSurface& s = loaded.surface;
  s.albedoWidth = albedo.width();
  s.albedoHeight = albedo.height();
  s.albedo.resize(static_cast<std::size_t>(s.albedoWidth) * s.albedoHeight);
  // Copied row by row because QImage pads each scanline to a 32-bit boundary, so a width that is
  // not a multiple of four leaves gaps that a single copy would carry into the packed vector.
  for (int y = 0; y < s.albedoHeight; ++y)
    std::memcpy(&s.albedo[static_cast<std::size_t>(y) * s.albedoWidth], albedo.constScanLine(y),
                static_cast<std::size_t>(s.albedoWidth));
  s.normalsWidth = normals.width();
  s.normalsHeight = normals.height();
  const std::size_t rowBytes = static_cast<std::size_t>(s.normalsWidth) * 3;
  s.normals.resize(rowBytes * s.normalsHeight);
  for (int y = 0; y < s.normalsHeight; ++y)
    std::memcpy(&s.normals[y * rowBytes], normals.constScanLine(y), rowBytes);
  const QImage heights = QImage(HeightsPath()).convertToFormat(QImage::Format_Grayscale16);
  if (heights.isNull()) {
    loaded.problem = QStringLiteral("The globe picture %1 could not be read.").arg(HeightsPath());
    return loaded;
  }
  s.heightsWidth = heights.width();
  s.heightsHeight = heights.height();
  s.heightsKm.resize(static_cast<std::size_t>(s.heightsWidth) * s.heightsHeight);
  for (int y = 0; y < s.heightsHeight; ++y) {
    // The subtraction below is done in int after promotion, so values under 32768 give negative
    // heights.
    const auto* line = reinterpret_cast<const quint16*>(heights.constScanLine(y));
    for (int x = 0; x < s.heightsWidth; ++x)
      s.heightsKm[static_cast<std::size_t>(y) * s.heightsWidth + x] =
          static_cast<float>((line[x] - kHeightZeroLevel) * kHeightMetresPerStep / 1000.0);
  }
  return loaded;
}

}  // namespace

QString AlbedoPath() {
  return QStringLiteral(":/map/pictures/globe_albedo.png");
}

QString NormalsPath() {
  return QStringLiteral(":/map/pictures/globe_normals.png");
}

QString HeightsPath() {
  return QStringLiteral(":/map/pictures/globe_heights.png");
}

const GlobeSurface* Surface(QString* problem) {
  // Loaded once, on the first call. A failure is kept too, so later calls give the same message
  // without trying to read the pictures again.
  static const Loaded loaded = Load();
  if (!loaded.problem.isEmpty()) {
    if (problem) *problem = loaded.problem;
    return nullptr;
  }
  return &loaded.surface;
}

}  // namespace GlobePictures
