/*
 * Works out what a telescope profile shows. OrientationOf picks the image's turn from the
 * telescope kind and its diagonal. ViewThrough takes the magnification from the binoculars' own
 * figure, or from the focal length times the Barlow factor over the eyepiece's focal length. It
 * then derives the true field and the exit pupil from that magnification. SpanOnTheMoonKm turns an
 * angle of sky into kilometres on the Moon.
 */
#include "instruments/eyepiece_view.h"

#include <cmath>

#include "text/constants.h"

ViewOrientation OrientationOf(const Telescope& telescope) {
  switch (telescope.kind) {
    case TelescopeKind::Binoculars:
      return ViewOrientation::NorthUp;
    case TelescopeKind::Newtonian:
      // Two reflections (primary and flat) leave the image only turned.
      return ViewOrientation::SouthUp;
    case TelescopeKind::Refractor:
    case TelescopeKind::Catadioptric:
      return telescope.starDiagonal ? ViewOrientation::Mirrored : ViewOrientation::SouthUp;
  }
  // Reached only by a kind value outside the four enumerators.
  return ViewOrientation::SouthUp;
}

std::optional<EyepieceView> ViewThrough(const Telescope& telescope, const Eyepiece* eyepiece,
                                        const Barlow* barlow) {
  EyepieceView view;
  view.orientation = OrientationOf(telescope);
  if (telescope.kind == TelescopeKind::Binoculars) {
    if (!(telescope.binocularMagnification > 0)) return std::nullopt;
    view.magnification = telescope.binocularMagnification;
    view.trueFieldDeg = telescope.binocularFieldDeg > 0 ? telescope.binocularFieldDeg : 0.0;
  } else {
    if (!eyepiece || !(telescope.focalLengthMm > 0) || !(eyepiece->focalLengthMm > 0))
      return std::nullopt;
    const double factor = barlow && barlow->factor > 0 ? barlow->factor : 1.0;
    // For example, a 1200 mm telescope with a 2x Barlow and a 25 mm eyepiece gives 1200 × 2 / 25 =
    // 96x. A 68-degree eyepiece then shows 0.71 degrees of sky, and a 150 mm aperture gives a 1.56
    // mm exit pupil.
    view.magnification = telescope.focalLengthMm * factor / eyepiece->focalLengthMm;
    if (eyepiece->apparentFieldDeg > 0)
      view.trueFieldDeg = eyepiece->apparentFieldDeg / view.magnification;
  }
  // An infinite focal length or binocular figure passes the earlier > 0 tests, so this catches the
  // infinite or zero quotient it yields.
  if (!std::isfinite(view.magnification) || !(view.magnification > 0)) return std::nullopt;
  if (telescope.apertureMm > 0) view.exitPupilMm = telescope.apertureMm / view.magnification;
  return view;
}

double SpanOnTheMoonKm(double angleDeg, double distanceKm) {
  // The surface facing us stands one radius nearer than the centre.
  const double nearKm = distanceKm - Constants::kMoonRadiusKm;
  // Half the angle's tangent times the distance gives half the chord, so the result is doubled.
  return 2.0 * nearKm * std::tan(angleDeg * Constants::kRadPerDeg / 2.0);
}
