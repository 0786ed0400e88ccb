#pragma once

#include "state/date_step_counters.h"
#include "text/date_fields.h"

// What the six date buttons work on: the date fields as shown and the program-wide numbers
// kept beside them. Month and February tests read the month field's text as the earlier
// steps of the same press left it; day, month and year arithmetic uses the numbers.
struct DateStepState : DateStepCounters {
  DateFields fields;
};

// The calendar rules of the date buttons. Each step changes the numbers and rewrites the
// fields it changed with the plain number; the caller then shows the Moon for the fields.
namespace DateStepper {

// "d+" and "d-" past the 28th of February: a leap year keeps the day; otherwise an upward
// step goes on to 1 March and a downward one stops at 28 February.
void FebruaryCheck(DateStepState& state);

void DayUp(DateStepState& state);    // "d+"
void DayDown(DateStepState& state);  // "d-"

// The month steps keep the year and never lead to 29 February.
void MonthUp(DateStepState& state);    // "m+"
void MonthDown(DateStepState& state);  // "m-"

// The first press of either year button shows todayYear and steps nothing; later presses
// step through 1950..2050 and wrap at both ends.
void YearUp(DateStepState& state, int todayYear);    // "+"
void YearDown(DateStepState& state, int todayYear);  // "-"

}  // namespace DateStepper
