#include "tools/imagery/map_pictures_painter.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "text/constants.h"
#include "tools/imagery/closeup_marks.h"
#include "tools/imagery/indexed_bitmap.h"
#include "tools/imagery/label_layout.h"
#include "tools/imagery/tone_map.h"

namespace {
constexpr int kWholeDiscWidth = 404;  // pixels, as the canvas expects
constexpr int kWholeDiscHeight = 406;
constexpr int kSmallDiscSize = 59;
constexpr int kCloseUpWidth = 256;
constexpr int kCloseUpHeight = 192;
constexpr int kDiscSamples = 4;  // supersampling per axis
constexpr int kCloseUpSamples = 3;
// The disc's greys: the darkest sea still grey as at full Moon, the gamma spreading the bright
// rays over the bright highlands.
constexpr ToneMap::Ends kDiscEnds{40, 238, 1.15};
constexpr double kKmPerUnit = 1737.4 / MoonProjection::kRadiusUnits;  // at the disc centre
constexpr double kBroadFeatureKm = 150.0;  // boxed by part: the picture follows the box
constexpr QRgb kLabelColour = 0xffffe070;  // warm yellow, clear on grey
constexpr QRgb kLabelShadow = 0xff000000;
constexpr QRgb kMarkColour = 0xffffd84a;  // marks round small features: warm yellow
// The part of a named crater no other feature's label may cover, as a share of its radius.
constexpr double kInnerShare = 0.6;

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

// The whole disc as an observer knows it near full Moon: the albedo, with its bright ray
// systems, carries the picture and the relief only models it.
MoonRenderer::Lighting WholeDisc() {
  MoonRenderer::Lighting lighting = Relief();
  lighting.reliefWeight = 0.25;
  // The picture's own percentiles set white, so the rays keep the brightness they have.
  lighting.albedoWhite = 1.0;
  lighting.softClip = false;
  return lighting;
}

// Pearson correlation of the grey levels of two pictures over a rectangle.
double Correlation(const QImage& a, const QImage& b, const QRect& area) {
  double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (!a.valid(x, y)) continue;
      const double u = qGray(a.pixel(x, y)), v = qGray(b.pixel(x, y));
      if (v == 0) continue;  // sky
      sa += u;
      sb += v;
      saa += u * u;
      sbb += v * v;
      sab += u * v;
      ++n;
    }
  }
  const double cov = sab - sa * sb / n, va = saa - sa * sa / n, vb = sbb - sb * sb / n;
  return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0;
}

// Greys for the Moon and the colour of the marks around small features.
std::vector<QRgb> CloseUpPalette() {
  std::vector<QRgb> palette = IndexedBitmap::GreyRamp(255);
  palette.push_back(kMarkColour);
  return palette;
}

// How many picture pixels one mosaic pixel covers, in the direction the picture magnifies
// most, at a picture position.
double Magnification(const MoonRenderer::PixelToMap& toMap, double px, double py,
                     double degPerSourcePixel, const MoonProjection::ViewGeometry& view) {
  const auto source = [&](double x, double y, double* u, double* v) {
    double mx = 0, my = 0;
    toMap(x, y, &mx, &my);
    const auto point = MoonProjection::Unproject(view, mx, my);
    *u = point ? point->longitudeDeg / degPerSourcePixel : 0;
    *v = point ? point->latitudeDeg / degPerSourcePixel : 0;
  };
  double u0, v0, ux, vx, uy, vy;
  source(px, py, &u0, &v0);
  source(px + 1, py, &ux, &vx);
  source(px, py + 1, &uy, &vy);
  // Smallest singular value of the step from picture to mosaic pixels.
  const double a = ux - u0, b = uy - u0, c = vx - v0, d = vy - v0;
  const double s1 = a * a + b * b + c * c + d * d;
  const double det = a * d - b * c;
  const double smallest =
      std::sqrt(std::max(0.0, 0.5 * (s1 - std::sqrt(std::max(0.0, s1 * s1 - 4 * det * det)))));
  return smallest > 0 ? 1.0 / smallest : 1e9;
}

// A feature's outline, a small circle of its diameter, in map units (the visible part).
std::vector<MoonProjection::MapPoint> Outline(const CatalogFeature& feature,
                                              const MoonProjection::ViewGeometry& view = {}) {
  constexpr double kDegToRad = Constants::kPi / 180.0;
  constexpr int kOutlinePoints = 72;
  const double rho = 0.5 * feature.position.diameterKm / 1737.4;
  const double lat0 = feature.position.latitudeDeg * kDegToRad;
  const double lon0 = feature.position.longitudeDeg * kDegToRad;
  std::vector<MoonProjection::MapPoint> points;
  for (int i = 0; i < kOutlinePoints; ++i) {
    const double azimuth = 2 * Constants::kPi * i / kOutlinePoints;
    const double lat = std::asin(std::sin(lat0) * std::cos(rho) +
                                 std::cos(lat0) * std::sin(rho) * std::cos(azimuth));
    const double lon = lon0 + std::atan2(std::sin(azimuth) * std::sin(rho) * std::cos(lat0),
                                         std::cos(rho) - std::sin(lat0) * std::sin(lat));
    const auto p = MoonProjection::Project(view, lat / kDegToRad, lon / kDegToRad);
    if (p.visible) points.push_back(p);
  }
  return points;
}

// Mean direction of several features, as a selenographic point.
MoonProjection::Selenographic MeanPosition(const std::vector<const CatalogFeature*>& members) {
  Vector3 sum;
  for (const CatalogFeature* f : members) {
    const Vector3 v = DirectionOf(f->position.latitudeDeg, f->position.longitudeDeg);
    sum = {sum.x + v.x, sum.y + v.y, sum.z + v.z};
  }
  const Vector3 mean = Normalized(sum);
  return {std::asin(mean.z) * 180.0 / Constants::kPi,
          std::atan2(mean.y, mean.x) * 180.0 / Constants::kPi};
}

// How much a feature stands out on a map: its size, weighted by how much brighter its floor
// and walls are than the ground around it (a young rayed crater against an old one of its
// size).
double Prominence(const CatalogFeature& feature, const LunarSurface& surface) {
  constexpr double kDegPerKm = 180.0 / (Constants::kPi * 1737.4);
  constexpr double kBrightnessWeight = 3.0;
  constexpr int kSamples = 24;  // per ring
  const double lat = feature.position.latitudeDeg, lon = feature.position.longitudeDeg;
  const double radiusDeg = 0.5 * feature.position.diameterKm * kDegPerKm;
  const auto meanAlbedo = [&](double from, double to) {
    double sum = 0;
    int n = 0;
    for (int r = 0; r < 3; ++r) {
      const double rho = radiusDeg * (from + (to - from) * (r + 0.5) / 3);
      for (int a = 0; a < kSamples; ++a) {
        const double azimuth = 2 * Constants::kPi * a / kSamples;
        const double cosLat = std::max(0.05, std::cos(lat * Constants::kPi / 180.0));
        sum +=
            surface.Albedo(lat + rho * std::cos(azimuth), lon + rho * std::sin(azimuth) / cosLat);
        ++n;
      }
    }
    return sum / n;
  };
  const double inside = meanAlbedo(0.0, 1.0), around = meanAlbedo(1.5, 2.5);
  const double contrast = around > 0 ? inside / around - 1 : 0;
  return feature.position.diameterKm * (1 + kBrightnessWeight * std::max(0.0, contrast));
}

}  // namespace

bool MapPicturesPainter::PaintWholeDisc(const QString& path, std::string* report) const {
  // Pixel column x is map unit x; pixel row y is map unit y scaled by the row height.
  const MoonRenderer::PixelToMap toMap = [](double px, double py, double* x, double* y) {
    *x = px - 0.5;
    *y = (py - 0.5) / MoonProjection::kPixelsPerUnitY;
  };
  const QImage image = ToneMap::Stretched(
      renderer_.RenderValues(kWholeDiscWidth, kWholeDiscHeight, toMap, kDiscSamples, WholeDisc()),
      kWholeDiscWidth, kWholeDiscHeight, kDiscEnds);
  // How far the ray systems survive the relief: the picture against a rendering of the
  // albedo alone, around each ray centre and over the whole disc.
  MoonRenderer::Lighting albedoOnly = WholeDisc();
  albedoOnly.reliefWeight = 0;
  const QImage albedo = ToneMap::Stretched(
      renderer_.RenderValues(kWholeDiscWidth, kWholeDiscHeight, toMap, kDiscSamples, albedoOnly),
      kWholeDiscWidth, kWholeDiscHeight, kDiscEnds);
  std::string lines = "| Where | Correlation with the albedo alone |\n|---|---|\n";
  const struct {
    const char* name;
    double latitudeDeg, longitudeDeg;
  } rayCentres[] = {{"Tycho", -43.3, -11.2}, {"Copernicus", 9.6, -20.1}, {"Kepler", 8.1, -38.0}};
  constexpr int kHalfWindow = 20;  // pixels: the crater and its nearer rays
  for (const auto& centre : rayCentres) {
    const auto p = MoonProjection::Project(centre.latitudeDeg, centre.longitudeDeg);
    const int x = static_cast<int>(std::lround(p.x));
    const int y = static_cast<int>(std::lround(p.y * MoonProjection::kPixelsPerUnitY));
    char line[128];
    std::snprintf(line, sizeof line, "| %s | %.2f |\n", centre.name,
                  Correlation(image, albedo,
                              QRect(x - kHalfWindow, y - kHalfWindow, 2 * kHalfWindow + 1,
                                    2 * kHalfWindow + 1)));
    lines += line;
  }
  char line[128];
  std::snprintf(line, sizeof line, "| whole picture | %.2f |\n",
                Correlation(image, albedo, image.rect()));
  *report = lines + line;
  return IndexedBitmap::FromImage(image, IndexedBitmap::GreyRamp(256), 8).Save(path);
}

bool MapPicturesPainter::PaintSmallDisc(const QString& path) const {
  const double scale = static_cast<double>(kWholeDiscWidth) / kSmallDiscSize;
  const QImage image =
      ToneMap::Stretched(renderer_.RenderValues(
                             kSmallDiscSize, kSmallDiscSize,
                             [scale](double px, double py, double* x, double* y) {
                               *x = px * scale - 0.5;
                               *y = (py * scale - 0.5) / MoonProjection::kPixelsPerUnitY;
                             },
                             kDiscSamples, WholeDisc()),
                         kSmallDiscSize, kSmallDiscSize, kDiscEnds);
  return IndexedBitmap::FromImage(image, IndexedBitmap::GreyRamp(16), 4).Save(path);
}

bool MapPicturesPainter::PaintRegionalMap(const MapRegion& region,
                                          const std::vector<MapEntry>& rows,
                                          const std::vector<CatalogFeature>& features,
                                          const QString& path, std::string* report,
                                          std::string* placements, std::string* error) const {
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
  const QFontMetrics metrics(font);
  const std::string mapName = region.Path().substr(region.Path().find_last_of('\\') + 1);

  // Every named feature on this map, once per name (the two Apennine rows share one), with
  // its anchor, its label's size and the parts of it no other label may cover.
  std::vector<LabelLayout::Feature> onMap;
  std::vector<size_t> rowOf;     // table row of each feature on the map
  std::vector<QRect> textBoxes;  // the text's own box within the label box
  std::vector<bool> unnamed;     // centred off the map: kept only for its inner part
  std::map<std::string, bool> seen;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (seen[rows[i].Name]) continue;
    const CatalogFeature& f = features[i];
    auto p = MoonProjection::Project(f.position.latitudeDeg, f.position.longitudeDeg);
    if (!p.visible) {  // centred beyond the limb: anchor the part the table boxes
      p.x = 0.5 * (rows[i].Left + rows[i].Right);
      p.y = 0.5 * (rows[i].Top + rows[i].Bottom);
    }
    const QPointF anchor(region.PixelX(p.x), region.PixelY(p.y));
    const bool named = QRectF(0, 0, kRegionMapWidth, kRegionMapHeight).contains(anchor);
    const QRect box =
        metrics.boundingRect(QString::fromStdString(rows[i].Name)).adjusted(-1, -1, 1, 1);
    // Small features and long ones (valleys, rilles, ranges) are named beside their rim or
    // line so that they stay visible; broad areas carry their name across their middle.
    const bool linear = f.measure == "Length";
    const double reachKm = linear ? 0.25 * f.position.diameterKm : 0.5 * f.position.diameterKm;
    LabelLayout::Feature feature;
    feature.name = rows[i].Name;
    feature.anchor = anchor;
    feature.size = box.size();
    feature.rimPixels =
        static_cast<int>(std::min(40.0, reachKm / kKmPerUnit * region.pixelsPerUnit));
    feature.broad = !linear && f.position.diameterKm > kBroadFeatureKm;
    if (f.kind == "Crater" || f.kind == "Mount") {
      for (const auto& point : Outline(f)) {
        const QPointF at(region.PixelX(point.x), region.PixelY(point.y));
        feature.outline << at;
        feature.inner << anchor + (at - anchor) * kInnerShare;
      }
    }
    // A crater centred off the map is not named on it, but its inner part that reaches onto
    // the map stays free of other names.
    if (!named &&
        !feature.inner.boundingRect().intersects(QRectF(0, 0, kRegionMapWidth, kRegionMapHeight)))
      continue;
    if (named) seen[rows[i].Name] = true;
    unnamed.push_back(!named);
    onMap.push_back(feature);
    rowOf.push_back(i);
    textBoxes.push_back(box);
  }
  for (const MapEntry& row : rows) {
    if (row.RegionMapPath == region.Path() && !seen[row.Name]) {
      *error = path.toStdString() + ": " + row.Name + " lies off its own map";
      return false;
    }
  }

  // The map's own features first, then the others by how much they stand out, as long as
  // the labels leave most of the map to be seen.
  std::vector<size_t> order, others;
  for (size_t k = 0; k < onMap.size(); ++k)
    if (!unnamed[k]) (rows[rowOf[k]].RegionMapPath == region.Path() ? order : others).push_back(k);
  std::vector<double> prominence(onMap.size());
  for (const size_t k : others) prominence[k] = Prominence(features[rowOf[k]], renderer_.Surface());
  std::stable_sort(others.begin(), others.end(),
                   [&](size_t a, size_t b) { return prominence[a] > prominence[b]; });
  const size_t ownCount = order.size();
  order.insert(order.end(), others.begin(), others.end());
  constexpr double kMaxLabelShare = 0.11;  // of the map's area
  const double mapArea = static_cast<double>(kRegionMapWidth) * kRegionMapHeight;
  double labelArea = 0;

  LabelLayout layout(kRegionMapWidth, kRegionMapHeight, onMap);
  for (size_t n = 0; n < ownCount; ++n) layout.Reserve(order[n]);
  for (size_t n = 0; n < order.size(); ++n) {
    const size_t k = order[n];
    const double area = static_cast<double>(onMap[k].size.width()) * onMap[k].size.height();
    if (n >= ownCount && labelArea + area > kMaxLabelShare * mapArea) continue;
    std::string why;
    if (n < ownCount ? layout.PlaceMovingOthers(k, &why) : layout.Place(k)) {
      labelArea += area;
    } else if (n < ownCount) {
      *error =
          path.toStdString() + ": no room for the label of " + onMap[k].name + " (" + why + ")";
      return false;
    }
  }
  // The check over the finished map.
  for (const LabelLayout::Label& label : layout.Labels()) {
    if (const auto fault = layout.Fault(label)) {
      *error = path.toStdString() + ": the label of " + onMap[label.feature].name + " " + *fault;
      return false;
    }
  }

  QPainter painter(&image);
  painter.setFont(font);
  painter.setRenderHint(QPainter::Antialiasing, false);
  size_t leaders = 0;
  char line[256];
  std::snprintf(line, sizeof line, "map\t%s\t%.3f\t%.3f\t%.3f\n", mapName.c_str(), region.centreX,
                region.centreY, region.pixelsPerUnit);
  *placements += line;
  for (const LabelLayout::Label& label : layout.Labels()) {
    const LabelLayout::Feature& f = onMap[label.feature];
    const QPointF anchor = f.anchor;
    if (label.leader) {
      ++leaders;
      const QPointF end = LabelLayout::Nearest(label.box, anchor);
      const QPointF step = (end - anchor) / std::hypot(end.x() - anchor.x(), end.y() - anchor.y());
      const QPointF from = anchor + step * LabelLayout::kMarkRadiusPixels;
      painter.setPen(QPen(QColor::fromRgb(kLabelShadow), 3));
      painter.drawLine(from, end);
      painter.setPen(QPen(QColor::fromRgb(kLabelColour), 1));
      painter.drawLine(from, end);
    }
    painter.setPen(QPen(QColor::fromRgb(kLabelShadow), 1));
    painter.setBrush(QColor::fromRgb(kLabelColour));
    painter.drawEllipse(anchor, LabelLayout::kMarkRadiusPixels - 0.5,
                        LabelLayout::kMarkRadiusPixels - 0.5);
    painter.setBrush(Qt::NoBrush);
    const QRect& text = textBoxes[label.feature];
    const QPoint baseline(label.box.left() - text.left(), label.box.top() - text.top());
    const QString name = QString::fromStdString(f.name);
    painter.setPen(QColor::fromRgb(kLabelShadow));
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (dx != 0 || dy != 0) painter.drawText(baseline + QPoint(dx, dy), name);
    painter.setPen(QColor::fromRgb(kLabelColour));
    painter.drawText(baseline, name);
    std::snprintf(line, sizeof line, "label\t%s\t%s\t%.1f\t%.1f\t%d\t%d\t%d\t%d\t%d\n",
                  mapName.c_str(), f.name.c_str(), anchor.x(), anchor.y(), label.box.left(),
                  label.box.top(), label.box.width(), label.box.height(), label.leader ? 1 : 0);
    *placements += line;
  }
  painter.end();
  std::snprintf(line, sizeof line, "| %s | %zu | %zu | %zu | %zu | %.1f |\n", mapName.c_str(),
                ownCount, layout.Labels().size(),
                layout.Labels().size() - std::min(layout.Labels().size(), ownCount), leaders,
                100.0 * labelArea / mapArea);
  *report += line;
  return IndexedBitmap::FromImage(image, LetteredPalette(), 8).Save(path);
}

bool MapPicturesPainter::PaintCloseUps(const std::vector<MapEntry>& rows,
                                       const std::vector<CatalogFeature>& features,
                                       const std::map<std::string, FineFeature>& fine,
                                       const QString& folder, std::string* report,
                                       std::string* error) const {
  const double kmPerPixelSource = renderer_.Surface().AlbedoKmPerPixel();
  const double degPerPixelSource = renderer_.Surface().AlbedoDegPerPixel();
  const double normalKmPerPixel = renderer_.Surface().NormalKmPerPixel();
  // The mosaic's finest detail spread over at most this many picture pixels: more shows only
  // blur.
  constexpr double kMaxMagnification = 1.5;
  constexpr double kAimedMagnification = 1.45;  // the row height stretches a little more
  const double minSpanKm = kCloseUpWidth * kmPerPixelSource / kAimedMagnification;
  constexpr double kMaxSpanKm = 1100.0;  // a sea with its shores
  // A crater narrower than this many pixels could not be found without its marks.
  constexpr double kMarkBelowPixels = 8.0;
  // The normal map shows a feature's relief once it spans a few of its pixels.
  constexpr double kReliefFromNormalPixels = 2.0, kFullReliefNormalPixels = 5.0;
  constexpr double kReliefWeight = 0.55;
  // A feature centred this close to the limb or beyond (cosine of its angle from the Earth's
  // direction) is shown face on, as from above it, instead of squeezed against the sky.
  // The mosaic is foreshortened into streaks well before the limb: past about 60 degrees
  // from the Earth's direction the picture is drawn face on.
  constexpr double kFaceOnBelowCosine = 0.5;
  // The brightest ground eased in under this grey, so that no floor burns out to a blob.
  constexpr ToneMap::Ends kCloseUpEnds{14, 238, 1.0, 247, 150};

  std::map<std::string, std::vector<size_t>> byPicture;
  for (size_t i = 0; i < rows.size(); ++i) byPicture[rows[i].ImagePath].push_back(i);
  std::string lines =
      "| Picture | Features | View | Field (km) | Magnification | Relief | Small | Pointed at | "
      "p1 | median | p99 | at 250+ (%) |\n|---|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const auto& [imagePath, members] : byPicture) {
    // Where to look: the feature's catalogue position, or the middle of the features sharing
    // the picture.
    std::vector<const CatalogFeature*> looked;
    double spanKm = 0, largestKm = 0;
    std::string names;
    for (const size_t i : members) {
      const CatalogFeature& f = features[i];
      if (std::find(looked.begin(), looked.end(), &f) != looked.end()) continue;
      looked.push_back(&f);
      names += (names.empty() ? "" : ", ") + rows[i].Name;
      const bool linear = f.measure == "Length";
      spanKm = std::max(spanKm, f.position.diameterKm * (linear ? 1.2 : 2.6));
      largestKm = std::max(largestKm, f.position.diameterKm);
    }
    auto mean = MeanPosition(looked);
    // A feature the table boxes in parts (a long range) has a picture per part: each after
    // the first shows the part its row's rectangle covers.
    std::optional<MoonProjection::Selenographic> partCentre;
    for (const size_t i : members) {
      for (size_t j = 0; j < i && !partCentre; ++j) {
        if (features[j].position.name != features[i].position.name ||
            rows[j].ImagePath == imagePath)
          continue;
        const MapEntry& row = rows[i];
        partCentre =
            MoonProjection::Unproject(0.5 * (row.Left + row.Right), 0.5 * (row.Top + row.Bottom));
        const auto west = MoonProjection::Unproject(row.Left, 0.5 * (row.Top + row.Bottom));
        const auto east = MoonProjection::Unproject(row.Right, 0.5 * (row.Top + row.Bottom));
        const auto south = MoonProjection::Unproject(0.5 * (row.Left + row.Right), row.Top);
        const auto north = MoonProjection::Unproject(0.5 * (row.Left + row.Right), row.Bottom);
        if (!partCentre || !west || !east || !south || !north) {
          *error = imagePath + ": the row's rectangle leaves the disc";
          return false;
        }
        const auto arcKm = [](const MoonProjection::Selenographic& a,
                              const MoonProjection::Selenographic& b) {
          const double c = Dot(DirectionOf(a.latitudeDeg, a.longitudeDeg),
                               DirectionOf(b.latitudeDeg, b.longitudeDeg));
          return 1737.4 * std::acos(std::clamp(c, -1.0, 1.0));
        };
        constexpr double kPartMargin = 1.15;  // the part with a little of its surroundings
        spanKm = kPartMargin * std::max(arcKm(*west, *east), arcKm(*south, *north) * 4.0 / 3.0);
        mean = *partCentre;
        names += " (part)";
      }
    }
    MoonProjection::ViewGeometry view;
    const bool faceOn = Dot(DirectionOf(mean.latitudeDeg, mean.longitudeDeg),
                            DirectionOf(view.subObserverLatitudeDeg,
                                        view.subObserverLongitudeDeg)) < kFaceOnBelowCosine;
    if (faceOn) view = {mean.latitudeDeg, mean.longitudeDeg, 0.0};
    const MoonRenderer renderer(renderer_.Surface(), view);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const CatalogFeature* f : looked) {
      const auto p =
          MoonProjection::Project(view, f->position.latitudeDeg, f->position.longitudeDeg);
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    const auto centre = MoonProjection::Project(view, mean.latitudeDeg, mean.longitudeDeg);
    const double cx = centre.x, cy = centre.y;
    double spanUnits = std::clamp(spanKm, minSpanKm, std::max(minSpanKm, kMaxSpanKm)) / kKmPerUnit;
    // Pictures shared by several features show them all.
    if (!partCentre)
      spanUnits = std::max({spanUnits, 1.6 * (maxX - minX), 1.6 * (maxY - minY) * 4.0 / 3.0});
    const double pixelsPerUnit = kCloseUpWidth / spanUnits;
    const MoonRenderer::PixelToMap toMap = [=](double px, double py, double* x, double* y) {
      *x = cx + (px - 0.5 * kCloseUpWidth) / pixelsPerUnit;
      *y = cy + (py - 0.5 * kCloseUpHeight) / (pixelsPerUnit * MoonProjection::kPixelsPerUnitY);
    };
    const double magnification =
        Magnification(toMap, 0.5 * kCloseUpWidth, 0.5 * kCloseUpHeight, degPerPixelSource, view);
    if (magnification > kMaxMagnification + 1e-9) {
      *error = imagePath + ": magnified " + std::to_string(magnification) + " times";
      return false;
    }

    MoonRenderer::Lighting lighting = Relief();
    lighting.smoothRelief = true;
    // The mosaic's own brightness to its top, for the tone map to ease in.
    lighting.albedoWhite = 1.0;
    lighting.softClip = false;
    const double reliefShare = std::clamp((largestKm / normalKmPerPixel - kReliefFromNormalPixels) /
                                              (kFullReliefNormalPixels - kReliefFromNormalPixels),
                                          0.0, 1.0);
    lighting.reliefWeight = kReliefWeight * reliefShare;
    QImage image = ToneMap::Stretched(
        renderer.RenderValues(kCloseUpWidth, kCloseUpHeight, toMap, kCloseUpSamples, lighting),
        kCloseUpWidth, kCloseUpHeight, kCloseUpEnds);
    const ToneMap::Spread spread = ToneMap::Measure(image);

    // Ticks just outside the rim of each crater the picture is about, leaving the crater bare:
    // in a field this wide the eye needs to be told which one it is, and a crater too small
    // to see gets its ticks a few pixels out.
    const double kmPerPixel = spanUnits * kKmPerUnit / kCloseUpWidth;
    int marked = 0, pointed = 0;
    QPainter painter(&image);
    painter.setPen(QPen(QColor::fromRgb(kMarkColour), 1));
    const auto pixelX = [&](double x) { return 0.5 * kCloseUpWidth + (x - cx) * pixelsPerUnit; };
    const auto pixelY = [&](double y) {
      return 0.5 * kCloseUpHeight + (y - cy) * pixelsPerUnit * MoonProjection::kPixelsPerUnitY;
    };
    for (const size_t i : members) {
      const auto found = fine.find(rows[i].Name);
      if (found == fine.end()) continue;
      const CatalogFeature& f = features[i];
      const auto p = MoonProjection::Project(view, f.position.latitudeDeg, f.position.longitudeDeg);
      const QPointF at(pixelX(p.x), pixelY(p.y));
      ++pointed;
      if (!found->second.directionDeg) {
        CloseUpMarks::Arrows(painter, at, QPointF(M_SQRT1_2, M_SQRT1_2), true);
        continue;
      }
      // The feature's ends, half its length either way along its direction.
      const auto end = [&](double sign) {
        constexpr double kDegToRad = Constants::kPi / 180.0;
        const double delta = sign * 0.5 * f.position.diameterKm / 1737.4;
        const double azimuth = *found->second.directionDeg * kDegToRad;
        const double lat0 = f.position.latitudeDeg * kDegToRad;
        const double lat = std::asin(std::sin(lat0) * std::cos(delta) +
                                     std::cos(lat0) * std::sin(delta) * std::cos(azimuth));
        const double lon = f.position.longitudeDeg * kDegToRad +
                           std::atan2(std::sin(azimuth) * std::sin(delta) * std::cos(lat0),
                                      std::cos(delta) - std::sin(lat0) * std::sin(lat));
        const auto q = MoonProjection::Project(view, lat / kDegToRad, lon / kDegToRad);
        return QPointF(pixelX(q.x), pixelY(q.y));
      };
      const QPointF from = end(-1), to = end(1);
      const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
      const QPointF along = length > 0 ? (to - from) / length : QPointF(1, 0);
      const QPointF normal(-along.y(), along.x());
      CloseUpMarks::Bracket(painter, from, to, normal);
      CloseUpMarks::Arrows(painter, at, normal, false);
    }
    for (size_t n = 0; n < looked.size(); ++n) {
      const CatalogFeature* f = looked[n];
      if (f->kind != "Crater" && f->kind != "Mount") continue;
      if (std::any_of(members.begin(), members.end(),
                      [&](size_t i) { return &features[i] == f && fine.count(rows[i].Name) > 0; }))
        continue;
      const auto p =
          MoonProjection::Project(view, f->position.latitudeDeg, f->position.longitudeDeg);
      const double px = pixelX(p.x), py = pixelY(p.y);
      double left = px, right = px, top = py, bottom = py;
      for (const auto& point : Outline(*f, view)) {
        left = std::min(left, pixelX(point.x));
        right = std::max(right, pixelX(point.x));
        top = std::min(top, pixelY(point.y));
        bottom = std::max(bottom, pixelY(point.y));
      }
      constexpr double kGapPixels = 3.0, kTickPixels = 6.0, kMinReachPixels = 4.0;
      const bool small = f->position.diameterKm / kmPerPixel < kMarkBelowPixels;
      left = std::min(left - kGapPixels, px - kMinReachPixels);
      right = std::max(right + kGapPixels, px + kMinReachPixels);
      top = std::min(top - kGapPixels, py - kMinReachPixels);
      bottom = std::max(bottom + kGapPixels, py + kMinReachPixels);
      painter.drawLine(QPointF(left, py), QPointF(left - kTickPixels, py));
      painter.drawLine(QPointF(right, py), QPointF(right + kTickPixels, py));
      painter.drawLine(QPointF(px, top), QPointF(px, top - kTickPixels));
      painter.drawLine(QPointF(px, bottom), QPointF(px, bottom + kTickPixels));
      if (small) ++marked;
    }
    painter.end();

    const std::string file = imagePath.substr(imagePath.find_last_of('\\') + 1);
    const QString path = folder + "/" + QString::fromStdString(file);
    if (!IndexedBitmap::FromImage(image, CloseUpPalette(), 8).Save(path)) {
      *error = path.toStdString() + ": cannot write";
      return false;
    }
    char line[512];
    std::snprintf(line, sizeof line,
                  "| %s | %s | %s | %.0f | %.2f | %.2f | %d | %d | %d | %d | %d | %.2f |\n",
                  file.c_str(), names.c_str(), faceOn ? "face on" : "from Earth",
                  spanUnits * kKmPerUnit, magnification, lighting.reliefWeight, marked, pointed,
                  spread.p1, spread.median, spread.p99, 100.0 * spread.shareAt250);
    lines += line;
  }
  *report = lines;
  return true;
}
