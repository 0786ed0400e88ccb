#include "map/globe_pictures.h"

#include <QImage>
#include <cstring>
#include <optional>

namespace GlobePictures {
namespace {

struct Loaded {
  GlobeSurface surface;
  QString problem;
};

Loaded Load() {
  Loaded loaded;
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
  for (int y = 0; y < s.albedoHeight; ++y)
    std::memcpy(&s.albedo[static_cast<std::size_t>(y) * s.albedoWidth], albedo.constScanLine(y),
                static_cast<std::size_t>(s.albedoWidth));
  s.normalsWidth = normals.width();
  s.normalsHeight = normals.height();
  const std::size_t rowBytes = static_cast<std::size_t>(s.normalsWidth) * 3;
  s.normals.resize(rowBytes * s.normalsHeight);
  for (int y = 0; y < s.normalsHeight; ++y)
    std::memcpy(&s.normals[y * rowBytes], normals.constScanLine(y), rowBytes);
  return loaded;
}

}  // namespace

QString AlbedoPath() {
  return QStringLiteral(":/map/pictures/globe_albedo.png");
}

QString NormalsPath() {
  return QStringLiteral(":/map/pictures/globe_normals.png");
}

const GlobeSurface* Surface(QString* problem) {
  static const Loaded loaded = Load();
  if (!loaded.problem.isEmpty()) {
    if (problem) *problem = loaded.problem;
    return nullptr;
  }
  return &loaded.surface;
}

}  // namespace GlobePictures
