/*
 * Lights the whole-disc map picture for the instant TonightInstant shows and hands it, with its
 * unlit background, to the Show callback. Prepare fetches the picture on first use, converts it to
 * 32-bit RGB and sets up the ReliefRenderer once, using WholeDiscMap as its pixel-to-surface map.
 * A missing globe surface marks the shading failed for good and reports it once. Each Changed from
 * the instant, and each setting change while enabled, runs Update, which either shows the shaded
 * picture or takes the shading away with two null pictures.
 */
#include "tonight/sunlight_shading.h"

#include <cmath>

#include "ephemeris/precise_moon.h"
#include "features/moon_projection.h"
#include "map/globe_pictures.h"
#include "text/constants.h"
#include "tonight/tonight_instant.h"

SunlightShading::SunlightShading(Show show, std::function<QImage()> wholeDisc,
                                 TonightInstant& instant,
                                 std::function<void(const QString&)> problem, QObject* parent)
    : QObject(parent),
      show_(std::move(show)),
      wholeDiscSource_(std::move(wholeDisc)),
      instant_(instant),
      problem_(std::move(problem)) {
  // Runs only while enabled, so a switched-off shading ignores time changes until SetEnabled turns
  // it back on.
  connect(&instant_, &TonightInstant::Changed, this, [this] {
    if (enabled_) Update();
  });
}

// The half-pixel shift turns a pixel centre into its index: px 10.5 becomes map unit x 10.
std::optional<SurfacePoint> SunlightShading::WholeDiscPixelToSurface(double px, double py) {
  // Pixel column c is map unit x = c; rows are a little shorter than a unit.
  const auto point =
      MoonProjection::Unproject(px - 0.5, (py - 0.5) / MoonProjection::kPixelsPerUnitY);
  if (!point) return std::nullopt;
  return SurfacePoint{point->latitudeDeg, point->longitudeDeg};
}

OrthographicMap SunlightShading::WholeDiscMap() {
  using namespace MoonProjection;
  // Unproject at pixel (c, r) takes map unit x = c and y = r / rows per unit; its shares of the
  // radius east and north of the centre, turned by the picture's rotation, are linear in both.
  OrthographicMap map = OrthographicMap::Facing(kSubObserverLatitudeDeg, kSubObserverLongitudeDeg);
  const double p = kRotationDeg * Constants::kRadPerDeg;
  const double c = std::cos(p), s = std::sin(p);
  const double e0 = kCentreX / kRadiusUnits, eX = -1.0 / kRadiusUnits;
  const double n0 = -kCentreY * kPixelsPerUnitY / kRadiusUnits, nY = 1.0 / kRadiusUnits;
  // u and v are east and north turned by the rotation: u = c·e + s·n and v = −s·e + c·n. East
  // depends only on the column and north only on the row, so uY keeps only s·nY and vX keeps only
  // −s·eX.
  map.u0 = c * e0 + s * n0;
  map.uX = c * eX;
  map.uY = s * nY;
  map.v0 = -s * e0 + c * n0;
  map.vX = -s * eX;
  map.vY = c * nY;
  return map;
}

bool SunlightShading::Prepare() {
  // After the first success, later calls return at once.
  if (renderer_.Prepared()) return true;
  // A failed surface load is never retried, so the problem is reported only once.
  if (failed_) return false;
  if (wholeDisc_.isNull() && wholeDiscSource_)
    wholeDisc_ = wholeDiscSource_().convertToFormat(QImage::Format_RGB32);
  // With no picture, and no source to give one, this returns false without marking failure, so a
  // later call can try again.
  if (wholeDisc_.isNull()) return false;
  QString problem;
  const GlobeSurface* surface = GlobePictures::Surface(&problem);
  if (!surface) {
    failed_ = true;
    if (problem_) problem_(problem + QStringLiteral(" The map stays unshaded."));
    return false;
  }
  // The renderer's tables are sized to this picture, and ShadedPicture writes an image of the same
  // size.
  renderer_.Prepare(*surface, wholeDisc_.width(), wholeDisc_.height(), WholeDiscMap());
  return true;
}

QImage SunlightShading::ShadedPicture() {
  if (!Prepare()) return QImage();
  const MoonFigures figures = instant_.FiguresAt(instant_.Shown(), instant_.Place().site);
  QImage shaded(wholeDisc_.size(), QImage::Format_RGB32);
  // Strides are in pixels: bytesPerLine / 4, because RGB32 stores four bytes per pixel. This is
  // why Prepare converts the source picture.
  renderer_.ShadePicture(
      {figures.subsolarLatDeg, figures.subsolarLonDeg, kNightLevel, terminatorLine_, shadows_},
      reinterpret_cast<const std::uint32_t*>(wholeDisc_.constBits()), wholeDisc_.bytesPerLine() / 4,
      reinterpret_cast<std::uint32_t*>(shaded.bits()), shaded.bytesPerLine() / 4);
  return shaded;
}

void SunlightShading::SetEnabled(bool on) {
  enabled_ = on;
  Update();
}

void SunlightShading::SetShadows(bool on) {
  shadows_ = on;
  if (enabled_) Update();
}

void SunlightShading::SetTerminatorLine(bool on) {
  terminatorLine_ = on;
  if (enabled_) Update();
}

void SunlightShading::Update() {
  // Switching off, or failing to prepare, yields a null picture, which takes the shading away.
  const QImage shaded = enabled_ ? ShadedPicture() : QImage();
  if (shaded.isNull())
    show_(QImage(), QImage());
  else
    show_(wholeDisc_, shaded);
}
