/*
 * Lays an instrument's view onto the Moon. ViewThrough gives the true field, which is turned into
 * arcminutes, kilometres across at the Moon's distance via SpanOnTheMoonKm, and a share of the
 * apparent disc. The finder's field is scaled against the disc the same way.
 */
#include "tonight/eyepiece_field.h"

#include <cmath>

namespace {
constexpr double kArcminPerDeg = 60.0;
}  // namespace

std::optional<EyepieceField> FieldOnTheMoon(const Telescope& telescope, const Eyepiece* eyepiece,
                                            const Barlow* barlow, double moonDiameterArcmin,
                                            double moonDistanceKm) {
  // The `!(x > 0)` tests refuse zero and negative values. isfinite refuses NaN and infinities.
  if (!std::isfinite(moonDiameterArcmin) || !(moonDiameterArcmin > 0) ||
      !std::isfinite(moonDistanceKm) || !(moonDistanceKm > 0))
    return std::nullopt;
  const std::optional<EyepieceView> view = ViewThrough(telescope, eyepiece, barlow);
  if (!view) return std::nullopt;
  EyepieceField field;
  field.view = *view;
  // For example, a true field of 0.5 degrees is 30 arcminutes, and against a 31-arcminute Moon
  // that gives a share of about 0.97.
  if (view->trueFieldDeg > 0) {
    field.trueFieldArcmin = view->trueFieldDeg * kArcminPerDeg;
    field.fieldKm = SpanOnTheMoonKm(view->trueFieldDeg, moonDistanceKm);
    field.fieldShareOfDisc = field.trueFieldArcmin / moonDiameterArcmin;
  }
  // A finder field of 0 leaves its share at 0.
  if (telescope.finderFieldDeg > 0)
    field.finderShareOfDisc = telescope.finderFieldDeg * kArcminPerDeg / moonDiameterArcmin;
  return field;
}
