#pragma once

#include "text/date_fields.h"

// New-moon days from July 1999 to December 2008 on which the computed age is under a tenth
// of a day. A date step onto one of them shows half a day instead of the computed ".0".
// The fields are compared as exact texts, so "05" and "5" are different days here.
bool FixedDateCheck(const DateFields& fields);

// Line 2 of the panel on a fixed date (one blank after the colon).
inline constexpr char kFixedDateAgeLine[] = "Age Days: 0.5";

// AgeDay on a fixed date: the new-moon picture.
inline constexpr double kFixedDateAgeDay = 0.0;
