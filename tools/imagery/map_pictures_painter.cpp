#include "tools/imagery/map_pictures_painter.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>

#include "tools/imagery/indexed_bitmap.h"

namespace {
constexpr int kWholeDiscWidth = 404;  // pixels, as the canvas expects
constexpr int kWholeDiscHeight = 406;
constexpr int kSmallDiscSize = 59;
constexpr int kCloseUpWidth = 256;
constexpr int kCloseUpHeight = 192;
constexpr int kDiscSamples = 4;  // supersampling per axis
constexpr int kCloseUpSamples = 3;
constexpr double kKmPerUnit = 1737.4 / MoonProjection::kRadiusUnits;  // at the disc centre
constexpr double kBroadFeatureKm = 150.0;  // boxed by part: the picture follows the box
constexpr QRgb kLabelColour = 0xffffe070;  // warm yellow, clear on grey
constexpr QRgb kLabelShadow = 0xff000000;

std::vector<QRgb> LetteredPalette() {
  // Greys for the Moon, then the colours of the lettering.
  std::vector<QRgb> palette = IndexedBitmap::GreyRamp(240);
  const QRgb extra[] = {kLabelColour, 0xffff8000, 0xff00ffff, 0xffff0000, 0xff00ff00, 0xff0000ff,
                        0xffffff00,   0xffff00ff, 0xff808000, 0xff008080, 0xff800080, 0xff804000,
                        0xff004080,   0xff408000, 0xffc0c0ff, 0xffffc0c0};
  palette.insert(palette.end(), std::begin(extra), std::end(extra));
  return palette;
}

MoonRenderer::Lighting Relief() {
  MoonRenderer::Lighting lighting;
  lighting.reliefGain = 2.0;
  lighting.reliefWeight = 0.6;
  return lighting;
}

// Mean direction of several features, as a selenographic point.
MoonProjection::Selenographic MeanPosition(const std::vector<const CatalogFeature*>& members) {
  Vector3 sum;
  for (const CatalogFeature* f : members) {
    const Vector3 v = DirectionOf(f->position.latitudeDeg, f->position.longitudeDeg);
    sum = {sum.x + v.x, sum.y + v.y, sum.z + v.z};
  }
  const Vector3 mean = Normalized(sum);
  return {std::asin(mean.z) * 180.0 / 3.14159265358979323846,
          std::atan2(mean.y, mean.x) * 180.0 / 3.14159265358979323846};
}
}  // namespace

bool MapPicturesPainter::PaintWholeDisc(const QString& path) const {
  // Pixel column x is map unit x; pixel row y is map unit y scaled by the row height.
  const QImage image = renderer_.Render(
      kWholeDiscWidth, kWholeDiscHeight,
      [](double px, double py, double* x, double* y) {
        *x = px - 0.5;
        *y = (py - 0.5) / MoonProjection::kPixelsPerUnitY;
      },
      kDiscSamples, Relief());
  return IndexedBitmap::FromImage(image, IndexedBitmap::GreyRamp(256), 8).Save(path);
}

bool MapPicturesPainter::PaintSmallDisc(const QString& path) const {
  const double scale = static_cast<double>(kWholeDiscWidth) / kSmallDiscSize;
  const QImage image = renderer_.Render(
      kSmallDiscSize, kSmallDiscSize,
      [scale](double px, double py, double* x, double* y) {
        *x = px * scale - 0.5;
        *y = (py * scale - 0.5) / MoonProjection::kPixelsPerUnitY;
      },
      kDiscSamples, Relief());
  return IndexedBitmap::FromImage(image, IndexedBitmap::GreyRamp(16), 4).Save(path);
}

bool MapPicturesPainter::PaintRegionalMap(const MapRegion& region,
                                          const std::vector<FeatureRow>& rows,
                                          const std::vector<CatalogFeature>& features,
                                          const QString& path) const {
  QImage image = renderer_.Render(
      kRegionMapWidth, kRegionMapHeight,
      [&region](double px, double py, double* x, double* y) {
        *x = region.UnitX(px);
        *y = region.UnitY(py);
      },
      kCloseUpSamples, Relief());

  const int fontId = QFontDatabase::addApplicationFont(fontPath_);
  QFont font(fontId >= 0 ? QFontDatabase::applicationFontFamilies(fontId).value(0)
                         : QStringLiteral("DejaVu Sans"));
  font.setPixelSize(10);
  font.setBold(true);
  font.setStyleStrategy(QFont::NoAntialias);
  QPainter painter(&image);
  painter.setFont(font);
  const QFontMetrics metrics(font);

  // The map's own features first, then the others that fall on it; a label that would cover
  // one already placed tries the other sides of its feature.
  std::vector<size_t> order;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].regionMapPath == region.Path()) order.push_back(i);
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].regionMapPath != region.Path()) order.push_back(i);
  std::vector<QRect> placed;
  std::map<std::string, bool> named;  // one label per name: the two Apennine rows share one
  for (const size_t i : order) {
    if (named[rows[i].name]) continue;
    const CatalogFeature& f = features[i];
    auto p = MoonProjection::Project(f.position.latitudeDeg, f.position.longitudeDeg);
    if (!p.visible) {  // centred beyond the limb: name the part the table boxes
      p.x = 0.5 * (rows[i].left + rows[i].right);
      p.y = 0.5 * (rows[i].top + rows[i].bottom);
    }
    const double px = region.PixelX(p.x), py = region.PixelY(p.y);
    const QString text = QString::fromStdString(rows[i].name);
    const QRect box = metrics.boundingRect(text).adjusted(-1, -1, 1, 1);
    const int w = box.width(), h = box.height();
    // Small features are named beside their rim so that they stay visible; broad ones, which
    // fill much of the map, carry their name across their middle.
    const bool broad = f.measure == "Length" || f.position.diameterKm > kBroadFeatureKm;
    const int rim = static_cast<int>(
        std::min(40.0, 0.5 * f.position.diameterKm / kKmPerUnit * region.pixelsPerUnit));
    const int cx = static_cast<int>(std::lround(px)), cy = static_cast<int>(std::lround(py));
    const QPoint centred{cx - w / 2, cy - h / 2};
    const QPoint besides[] = {
        {cx - w / 2, cy + rim + 1},      // below the rim
        {cx - w / 2, cy - rim - h - 1},  // above
        {cx + rim + 2, cy - h / 2},      // right
        {cx - rim - w - 2, cy - h / 2},  // left
    };
    std::vector<QPoint> candidates;
    if (broad) candidates.push_back(centred);
    candidates.insert(candidates.end(), std::begin(besides), std::end(besides));
    if (!broad) candidates.push_back(centred);
    for (const QPoint& corner : candidates) {
      const QRect rect(corner, QSize(w, h));
      if (!QRect(0, 0, kRegionMapWidth, kRegionMapHeight).contains(rect)) continue;
      // Keep a gap between labels so that two names never read as one.
      if (std::any_of(placed.begin(), placed.end(), [&](const QRect& other) {
            return other.adjusted(-3, -1, 3, 1).intersects(rect);
          }))
        continue;
      const QPoint baseline(rect.left() + 1 - box.left() - 1, rect.top() + 1 - box.top() - 1);
      painter.setPen(QColor::fromRgb(kLabelShadow));
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if (dx != 0 || dy != 0) painter.drawText(baseline + QPoint(dx, dy), text);
      painter.setPen(QColor::fromRgb(kLabelColour));
      painter.drawText(baseline, text);
      placed.push_back(rect);
      named[rows[i].name] = true;
      break;
    }
  }
  painter.end();
  return IndexedBitmap::FromImage(image, LetteredPalette(), 8).Save(path);
}

bool MapPicturesPainter::PaintCloseUps(const std::vector<FeatureRow>& rows,
                                       const std::vector<CatalogFeature>& features,
                                       const QString& folder, std::string* error) const {
  std::map<std::string, std::vector<size_t>> byPicture;
  for (size_t i = 0; i < rows.size(); ++i) byPicture[rows[i].imagePath].push_back(i);
  for (const auto& [imagePath, members] : byPicture) {
    // Where to look: the feature, or the middle of the features sharing the picture; a broad
    // feature boxed by part is looked at where its box is.
    std::vector<const CatalogFeature*> looked;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9, spanKm = 0;
    bool byBox = false;
    for (const size_t i : members) {
      const CatalogFeature& f = features[i];
      looked.push_back(&f);
      const bool linear = f.measure == "Length";
      spanKm = std::max(spanKm, f.position.diameterKm * (linear ? 1.2 : 2.6));
      if (f.position.diameterKm > kBroadFeatureKm && members.size() == 1) byBox = true;
      const auto p = MoonProjection::Project(f.position.latitudeDeg, f.position.longitudeDeg);
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    double cx = 0, cy = 0;
    if (byBox) {
      const FeatureRow& r = rows[members.front()];
      cx = 0.5 * (r.left + r.right);
      cy = 0.5 * (r.top + r.bottom);
    } else {
      const auto mean = MeanPosition(looked);
      const auto p = MoonProjection::Project(mean.latitudeDeg, mean.longitudeDeg);
      cx = p.x;
      cy = p.y;
    }
    constexpr double kMinSpanKm = 150.0;   // below this the mosaic shows nothing more
    constexpr double kMaxSpanKm = 1100.0;  // a sea with its shores
    double spanUnits = std::clamp(spanKm, kMinSpanKm, kMaxSpanKm) / kKmPerUnit;
    // Pictures shared by several features show them all.
    spanUnits = std::max({spanUnits, 1.6 * (maxX - minX), 1.6 * (maxY - minY) * 4.0 / 3.0});
    const double pixelsPerUnit = kCloseUpWidth / spanUnits;
    const QImage image = renderer_.Render(
        kCloseUpWidth, kCloseUpHeight,
        [=](double px, double py, double* x, double* y) {
          *x = cx + (px - 0.5 * kCloseUpWidth) / pixelsPerUnit;
          *y = cy + (py - 0.5 * kCloseUpHeight) / (pixelsPerUnit * MoonProjection::kPixelsPerUnitY);
        },
        kCloseUpSamples, Relief());
    const std::string file = imagePath.substr(imagePath.find_last_of('\\') + 1);
    const QString path = folder + "/" + QString::fromStdString(file);
    if (!IndexedBitmap::FromImage(image, IndexedBitmap::GreyRamp(256), 8).Save(path)) {
      *error = path.toStdString() + ": cannot write";
      return false;
    }
  }
  return true;
}
