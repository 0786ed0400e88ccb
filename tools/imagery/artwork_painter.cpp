/*
 * Paints the program's fixed artwork: a star field, a title picture over rendered terrain, a
 * banner with a crescent Moon, a full Moon, small icons and a pointer cursor. The constructor
 * registers both fonts once and keeps their family names, and every picture reuses them along with
 * the surface, renderer and craters it was given. The only randomness is the seeded Lcg, so
 * scattered stars repeat exactly between runs. Pictures painted on an ARGB32 canvas are handed
 * back as RGB32, while the cursor keeps its alpha.
 */
#include "tools/imagery/artwork_painter.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "text/constants.h"
#include "tools/imagery/terrain_view.h"

namespace {
using Constants::kPi;

// addApplicationFont returns -1 when the file cannot be loaded, and then the fallback name is
// used. A loaded font that reports no family gives an empty name through value(0).
QString FamilyOf(const QString& fontPath, const char* fallback) {
  const int id = QFontDatabase::addApplicationFont(fontPath);
  return id >= 0 ? QFontDatabase::applicationFontFamilies(id).value(0) : QString(fallback);
}

// A small fixed pseudo-random sequence, so that the stars land in the same places every run.
class Lcg {
 public:
  explicit Lcg(unsigned seed) : state_(seed) {}
  double Next() {
    // A linear congruential step; with a 32-bit unsigned the product and sum wrap modulo 2^32.
    state_ = state_ * 1664525u + 1013904223u;
    // Keeps the top 24 of 32 bits and divides by 2^24, so the result lies in [0, 1) and never
    // reaches 1, which keeps scaled coordinates inside the image.
    return (state_ >> 8) / 16777216.0;
  }

 private:
  unsigned state_;
};

QImage Canvas(int width, int height, QColor fill) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(fill);
  return image;
}

void Antialiased(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
}

// Outlined, gradient-filled text centred on a point.
void Lettering(QPainter& painter, const QString& text, const QFont& font, QPointF centre,
               QColor top, QColor bottom, QColor outline, double outlineWidth) {
  // The text is laid out at the origin first, then shifted so that its bounding box's centre lands
  // on centre, whatever the font's ascent.
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QRectF bounds = path.boundingRect();
  path.translate(centre.x() - bounds.center().x(), centre.y() - bounds.center().y());
  // The gradient spans the shifted text's own height, so the top colour meets the tallest letter
  // and the bottom colour the lowest.
  QLinearGradient gradient(0, path.boundingRect().top(), 0, path.boundingRect().bottom());
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  // The outline is stroked before the fill, and the fill is drawn without a pen. The fill
  // therefore covers the inner half of the stroke, and only the outer half, outlineWidth/2, shows
  // around each letter.
  painter.setPen(QPen(outline, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
  painter.setPen(Qt::NoPen);
  painter.setBrush(gradient);
  painter.drawPath(path);
}
}  // namespace

ArtworkPainter::ArtworkPainter(const LunarSurface& surface, const MoonRenderer& renderer,
                               std::vector<GazetteerEntry> craters, QString titleFontPath,
                               QString textFontPath)
    : surface_(surface),
      renderer_(renderer),
      craters_(std::move(craters)),
      titleFamily_(FamilyOf(titleFontPath, "Serif")),
      textFamily_(FamilyOf(textFontPath, "Sans")) {}

QImage ArtworkPainter::StarrySky(int width, int height, unsigned seed) const {
  QImage sky = Canvas(width, height, QColor(0, 0, 0));
  Lcg random(seed);
  // About one star per 90 pixels: 305 by 241 gives 816 stars.
  const int stars = width * height / 90;
  for (int i = 0; i < stars; ++i) {
    const int x = static_cast<int>(random.Next() * width);
    const int y = static_cast<int>(random.Next() * height);
    const double b = std::pow(random.Next(), 3.0);  // mostly faint
    // With b in [0, 1), v runs from 40 up to 254.
    const int v = 40 + static_cast<int>(215 * b);
    const double tint = random.Next();
    // A tint below 0.2 gives a full red channel and one above 0.8 a full blue channel; otherwise
    // all three channels sit at nine tenths. Later stars may overwrite earlier ones.
    sky.setPixel(x, y, qRgb(tint < 0.2 ? v : v * 9 / 10, v * 9 / 10, tint > 0.8 ? v : v * 9 / 10));
    // Since b is a cube, b > 0.6 needs a draw above about 0.84, roughly one star in six.
    if (b > 0.6) {  // a little glow around the brightest
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        // Neighbours past an edge are skipped. The star itself is always inside, because Next
        // stays below 1.
        if (x + dx < 0 || y + dy < 0 || x + dx >= width || y + dy >= height) continue;
        sky.setPixel(x + dx, y + dy, qRgb(v / 3, v / 3, v / 3));
      }
    }
  }
  return sky;
}

QImage ArtworkPainter::AboutTitle() const {
  constexpr int kWidth = 305, kHeight = 241;
  TerrainView::Scene scene;
  // Copernicus from high over its southern rim at dawn: terraced walls and central peaks, the
  // eastern half still in shadow.
  scene.centreLatitudeDeg = 9.6;
  scene.centreLongitudeDeg = -20.1;
  scene.spanKm = 300;
  scene.cameraBackKm = 110;
  scene.cameraHeightKm = 38;
  scene.headingDeg = 0;
  scene.pitchDeg = -10;
  scene.sunAzimuthDeg = 95;
  scene.sunElevationDeg = 10;
  // From Copernicus the Earth stands about 68 degrees high, far above this view: no Earth.
  const QImage sky = StarrySky(kWidth, kHeight, 7);
  // The terrain is drawn over the star field and converted so that QPainter can letter on it.
  QImage image =
      TerrainView(surface_, craters_).Render(sky, scene).convertToFormat(QImage::Format_ARGB32);
  QPainter painter(&image);
  Antialiased(painter);
  QFont title(titleFamily_);
  title.setPixelSize(50);
  title.setBold(true);
  // Centred at x 152.5, y 44, in the band above the subtitle, which starts at y 72.
  Lettering(painter, QStringLiteral("Selenara"), title, QPointF(kWidth / 2.0, 44),
            QColor(255, 246, 214), QColor(214, 168, 72), QColor(20, 12, 0), 3.0);
  QFont subtitle(textFamily_);
  subtitle.setPixelSize(11);
  subtitle.setBold(true);
  painter.setPen(QColor(200, 205, 220));
  painter.setFont(subtitle);
  painter.drawText(QRect(0, 72, kWidth, 16), Qt::AlignCenter,
                   QStringLiteral("A MOON VIEWER FOR OBSERVERS"));
  painter.end();
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage ArtworkPainter::SplashBanner() const {
  constexpr int kWidth = 750, kHeight = 140;
  QImage image = StarrySky(kWidth, kHeight, 11).convertToFormat(QImage::Format_ARGB32);
  // A crescent Moon beside the name.
  MoonRenderer::Lighting lighting;
  lighting.sunlit = true;
  lighting.reliefGain = 3.0;
  // The second angle is 180 less six days' share of a 29.53-day cycle: 360 × 6 / 29.53 ≈ 73.1,
  // giving about 106.9.
  lighting.sun = DirectionOf(0.0, 180.0 - 360.0 * 6.0 / 29.53);  // six days old
  constexpr int kMoon = 112;
  // The mapping takes each output pixel to map coordinates. With s = kRadiusUnits / 54, the Moon's
  // radius fills 54 of the 56 half-width pixels and leaves a 2-pixel margin. Subtracting both
  // offsets turns the picture half a turn, and y is further divided by kPixelsPerUnitY. kMoon is
  // constexpr, so the lambda needs no capture.
  const QImage moon = renderer_.Render(
      kMoon, kMoon,
      [](double px, double py, double* x, double* y) {
        // North up: the map's picture turned half a turn.
        const double s = MoonProjection::kRadiusUnits / (0.5 * kMoon - 2);
        *x = MoonProjection::kCentreX - (px - 0.5 * kMoon) * s;
        *y = MoonProjection::kCentreY - (py - 0.5 * kMoon) * s / MoonProjection::kPixelsPerUnitY;
      },
      3, lighting);
  QPainter painter(&image);
  Antialiased(painter);
  // Lighten keeps the brighter of each pair of pixels, so dark parts of the Moon picture do not
  // paint over the stars behind them.
  painter.setCompositionMode(QPainter::CompositionMode_Lighten);
  // Right-aligned with a 24-pixel margin and centred vertically: x 614, y 14.
  painter.drawImage(QPoint(kWidth - kMoon - 24, (kHeight - kMoon) / 2), moon);
  // Normal blending is restored so that the lettering covers the sky.
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  QFont logo(titleFamily_);
  logo.setPixelSize(64);
  logo.setBold(true);
  // The name is centred at x 340, well left of the Moon.
  Lettering(painter, QStringLiteral("Skyward Goods"), logo, QPointF(340, 60), QColor(255, 250, 225),
            QColor(222, 170, 60), QColor(30, 20, 0), 3.0);
  QFont tagline(textFamily_);
  tagline.setPixelSize(14);
  tagline.setBold(true);
  // Adds three pixels of extra space between letters.
  tagline.setLetterSpacing(QFont::AbsoluteSpacing, 3);
  painter.setFont(tagline);
  painter.setPen(QColor(150, 190, 255));
  painter.drawText(
      QRect(40, 98, 600, 24), Qt::AlignCenter,
      QStringLiteral("TELESCOPES  \u00b7  BINOCULARS  \u00b7  BOOKS  \u00b7  SOFTWARE"));
  painter.end();
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage ArtworkPainter::FullMoon() const {
  constexpr int kWidth = 197, kHeight = 193;
  MoonRenderer::Lighting lighting;
  lighting.sunlit = true;
  lighting.reliefGain = 1.5;
  // A day before full, so that the eastern limb keeps a little relief.
  lighting.sun = DirectionOf(0.0, 12.0);
  // The radius is 93.5: half the height, 96.5, less a 3-pixel margin. The 197-pixel width leaves a
  // little more room at the sides.
  const double radius = 0.5 * kHeight - 3;
  // This lambda captures by value because radius is a local, not constexpr. Its flip makes the
  // same half turn as the banner's.
  const QImage moon = renderer_.Render(
      kWidth, kHeight,
      [=](double px, double py, double* x, double* y) {
        const double s = MoonProjection::kRadiusUnits / radius;
        *x = MoonProjection::kCentreX - (px - 0.5 * kWidth) * s;
        *y = MoonProjection::kCentreY - (py - 0.5 * kHeight) * s / MoonProjection::kPixelsPerUnitY;
      },
      3, lighting);
  return moon;
}

QImage ArtworkPainter::Binoculars() const {
  QImage image = Canvas(145, 128, QColor(0, 0, 0));
  QPainter painter(&image);
  Antialiased(painter);
  const QColor body(38, 40, 46), edge(120, 126, 140), rubber(22, 22, 26);
  // Two barrels with prism housings, a hinge between them.
  for (const int side : {0, 1}) {
    // The barrels start at x 10 and 79 and are 56 wide, so they span 10–66 and 79–135, leaving a
    // gap for the hinge.
    const double x = side == 0 ? 10 : 79;
    QLinearGradient shade(x, 0, x + 56, 0);
    shade.setColorAt(0, QColor(70, 74, 84));
    shade.setColorAt(0.45, body);
    shade.setColorAt(1, QColor(14, 14, 18));
    painter.setPen(QPen(edge, 1.5));
    painter.setBrush(shade);
    painter.drawRoundedRect(QRectF(x + 6, 14, 44, 40), 8, 8);  // prism housing
    painter.setBrush(rubber);
    painter.drawRoundedRect(QRectF(x, 48, 56, 66), 10, 10);  // objective barrel
    // Objective lens with a blue coating glint.
    QRadialGradient glass(x + 24, 102, 30);
    glass.setColorAt(0, QColor(90, 150, 230));
    glass.setColorAt(0.6, QColor(30, 60, 120));
    glass.setColorAt(1, QColor(8, 12, 30));
    painter.setBrush(glass);
    painter.drawEllipse(QRectF(x + 5, 96, 46, 22));
    painter.setBrush(QColor(60, 64, 74));
    painter.drawRoundedRect(QRectF(x + 14, 2, 28, 14), 4, 4);  // eyepiece
  }
  // The hinge, from x 62 to 83, overlaps both inner barrel edges. It is drawn after the loop so
  // that it lies on top of them.
  painter.setPen(QPen(edge, 1.5));
  painter.setBrush(QColor(60, 64, 74));
  painter.drawRoundedRect(QRectF(62, 20, 21, 58), 6, 6);  // hinge
  painter.drawEllipse(QRectF(64, 6, 17, 17));             // focus wheel
  painter.setPen(QPen(QColor(150, 150, 160), 1));
  // Five ridges at x 66 to 78, three pixels apart, lie inside the focus wheel.
  for (int i = 0; i < 5; ++i) painter.drawLine(QPointF(66 + 3 * i, 9), QPointF(66 + 3 * i, 20));
  painter.end();
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage ArtworkPainter::Telescope() const {
  QImage image = Canvas(154, 135, QColor(0, 0, 0));
  QPainter painter(&image);
  Antialiased(painter);
  // Tripod legs.
  painter.setPen(QPen(QColor(150, 110, 60), 4, Qt::SolidLine, Qt::RoundCap));
  // All three legs meet at (82, 78), under the mount head that is drawn last.
  painter.drawLine(QPointF(82, 78), QPointF(44, 130));
  painter.drawLine(QPointF(82, 78), QPointF(120, 130));
  painter.drawLine(QPointF(82, 78), QPointF(84, 132));
  painter.setPen(QPen(QColor(110, 80, 40), 2));
  painter.drawLine(QPointF(58, 112), QPointF(106, 112));  // spreader
  // The tube, tilted toward the sky.
  painter.save();
  painter.translate(80, 66);
  painter.rotate(-28);
  QLinearGradient tube(0, -12, 0, 12);
  tube.setColorAt(0, QColor(250, 250, 252));
  tube.setColorAt(0.5, QColor(205, 208, 215));
  tube.setColorAt(1, QColor(120, 124, 135));
  painter.setPen(QPen(QColor(70, 72, 80), 1));
  painter.setBrush(tube);
  painter.drawRoundedRect(QRectF(-62, -11, 120, 22), 3, 3);
  painter.setBrush(QColor(30, 30, 36));
  painter.drawRect(QRectF(56, -13, 14, 26));  // dew shield
  painter.drawRect(QRectF(-72, -5, 12, 10));  // focuser
  painter.setBrush(QColor(200, 160, 60));
  painter.drawRect(QRectF(-10, -13, 4, 26));  // tube ring
  painter.drawRect(QRectF(16, -13, 4, 26));
  painter.setBrush(QColor(60, 64, 74));
  painter.drawRoundedRect(QRectF(-40, -22, 34, 8), 2, 2);  // finder scope
  painter.restore();
  painter.setBrush(QColor(60, 64, 74));
  painter.setPen(QPen(QColor(120, 126, 140), 1));
  // Drawn after restore, so it sits upright on top of the tube and over the legs' meeting point.
  painter.drawEllipse(QRectF(74, 70, 14, 14));  // mount head
  painter.end();
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage ArtworkPainter::BookCover() const {
  constexpr int kWidth = 90, kHeight = 139;
  QImage image = Canvas(kWidth, kHeight, QColor(0, 0, 0));
  QPainter painter(&image);
  Antialiased(painter);
  QLinearGradient cover(0, 0, kWidth, kHeight);
  cover.setColorAt(0, QColor(24, 40, 96));
  cover.setColorAt(1, QColor(6, 10, 34));
  painter.fillRect(image.rect(), cover);
  painter.fillRect(QRect(0, 0, 7, kHeight), QColor(10, 16, 50));  // spine edge
  // A crescent on the cover.
  QPainterPath disc;
  disc.addEllipse(QRectF(24, 46, 46, 46));
  QPainterPath bite;
  bite.addEllipse(QRectF(14, 40, 46, 46));
  painter.setPen(Qt::NoPen);
  QRadialGradient glow(47, 69, 26);
  glow.setColorAt(0, QColor(255, 244, 200));
  glow.setColorAt(1, QColor(210, 180, 110));
  painter.setBrush(glow);
  // Subtracting a circle of the same size, shifted 10 left and 6 up, leaves a crescent lit on the
  // right.
  painter.drawPath(disc.subtracted(bite));
  Lcg random(3);
  for (int i = 0; i < 40; ++i) {
    // Stars start at x 8, right of the 7-pixel spine, and reach at most x 88, with alpha from 90
    // to 249. They are drawn after the crescent and may fall on it.
    const QPointF p(8 + random.Next() * (kWidth - 10), random.Next() * kHeight);
    painter.setBrush(QColor(200, 210, 255, 90 + static_cast<int>(random.Next() * 160)));
    painter.drawEllipse(p, 0.7, 0.7);
  }
  QFont title(titleFamily_);
  title.setPixelSize(15);
  title.setBold(true);
  painter.setFont(title);
  painter.setPen(QColor(240, 210, 120));
  // The title fills the top band between the spine and the right edge, and the explicit newline
  // puts each word on its own line.
  painter.drawText(QRect(7, 8, kWidth - 7, 36), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("Moon\nAtlas"));
  QFont small(textFamily_);
  small.setPixelSize(8);
  painter.setFont(small);
  painter.setPen(QColor(170, 185, 230));
  painter.drawText(QRect(7, 104, kWidth - 7, 28), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("a guide for the\nbackyard observer"));
  painter.end();
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage ArtworkPainter::LinkCursor() const {
  // Filled transparent and kept as ARGB32, so only the arrow and the globe show.
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  Antialiased(painter);
  // The classic pointer, its tip on the top-left pixel.
  const QPointF arrow[] = {{0.5, 0.5}, {0.5, 22},   {6, 16.5}, {10.5, 26.5},
                           {14, 25},   {9.5, 15.5}, {17, 15.5}};
  // Half-pixel points put the 1.2-pixel outline over pixel centres, so the tip covers the top-left
  // pixel sharply.
  painter.setPen(QPen(QColor(0, 0, 0), 1.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(QColor(255, 255, 255));
  painter.drawPolygon(arrow, 7);
  // A small blue globe: this pointer opens a web page.
  QRadialGradient globe(24, 23, 7);
  globe.setColorAt(0, QColor(140, 200, 255));
  globe.setColorAt(1, QColor(20, 80, 180));
  painter.setBrush(globe);
  painter.setPen(QPen(QColor(10, 30, 80), 1));
  painter.drawEllipse(QPointF(24, 24), 6.5, 6.5);
  painter.setPen(QPen(QColor(220, 240, 255), 0.8));
  painter.setBrush(Qt::NoBrush);
  // A narrow ellipse as a meridian and the line as an equator mark the disc as a globe.
  painter.drawEllipse(QPointF(24, 24), 3, 6.5);
  painter.drawLine(QPointF(17.5, 24), QPointF(30.5, 24));
  painter.end();
  // Returned with its alpha, unlike the other pictures, which are converted to RGB32.
  return image;
}
