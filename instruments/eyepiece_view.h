#pragma once

#include <optional>

#include "instruments/instrument_profiles.h"

// What the eye sees through one telescope, eyepiece and Barlow: how much larger, how much of
// the sky, how wide the beam leaving the eyepiece, and which way up.

// How an instrument turns the Moon against the naked-eye view with the sky's north up:
//   NorthUp:  as the naked eye (binoculars);
//   SouthUp:  turned half a circle (a refractor or catadioptric straight through, any
//             Newtonian);
//   Mirrored: north up with east and west swapped (a star diagonal's one reflection).
enum class ViewOrientation { NorthUp, SouthUp, Mirrored };

ViewOrientation OrientationOf(const Telescope& telescope);

struct EyepieceView {
  double magnification = 0.0;
  // The sky the field stop lets through, degrees: the apparent field over the magnification,
  // the rule eyepiece makers quote fields by. 0 when the apparent field is not known.
  double trueFieldDeg = 0.0;
  // The beam leaving the eyepiece, mm; 0 when the aperture is not known.
  double exitPupilMm = 0.0;
  ViewOrientation orientation = ViewOrientation::NorthUp;
};

// The view through a telescope with an eyepiece (ignored for binoculars) and an optional
// Barlow. Nothing when the magnification cannot be worked out (a focal length not known, or a
// telescope other than binoculars without an eyepiece).
std::optional<EyepieceView> ViewThrough(const Telescope& telescope, const Eyepiece* eyepiece,
                                        const Barlow* barlow = nullptr);

// Kilometres on the Moon's near surface that an angle of sky spans at the centre of the disc,
// seen from `distanceKm` (observer to the Moon's centre).
double SpanOnTheMoonKm(double angleDeg, double distanceKm);
