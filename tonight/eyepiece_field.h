#pragma once

#include <optional>

#include "instruments/eyepiece_view.h"
#include "instruments/instrument_profiles.h"

// The eyepiece's field, and the finder's, laid on the Moon as the observer sees it at an
// instant: how much sky and how many kilometres of the Moon the field holds, and how large its
// circle stands against the disc.
struct EyepieceField {
  EyepieceView view;
  double trueFieldArcmin = 0;  // 0 when the apparent field is not known
  double fieldKm = 0;          // across the field at the disc's centre; 0 when not known
  // Each circle's diameter over the Moon's apparent diameter, so its radius over the disc's
  // radius on any picture; 0 when not known (or, for the finder, without one).
  double fieldShareOfDisc = 0;
  double finderShareOfDisc = 0;
};

// Nothing when the magnification cannot be worked out or the Moon's figures are not finite.
// The Moon's diameter and distance are the observer's (topocentric).
std::optional<EyepieceField> FieldOnTheMoon(const Telescope& telescope, const Eyepiece* eyepiece,
                                            const Barlow* barlow, double moonDiameterArcmin,
                                            double moonDistanceKm);
