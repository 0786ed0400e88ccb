/*
 * Steps a date held twice in DateStepState: as numbers (CurDay, CurMonth, CurYear) and as the
 * shown text fields. Each step sets one step flag for its direction, changes the numbers, then
 * copies them into the text. The month-length checks read the month text, so a changed month must
 * be shown before they run. FebruaryCheck reads the year text and the flags.
 */
#include "panel/date_stepper.h"

#include <string>

#include "text/number_text.h"
#include "time/calendar_date.h"

namespace {

// A year step past 2050 wraps to 1950, and one below 1950 wraps to 2050.
constexpr int kFirstStepYear = 1950;  // the year buttons cycle through this range
constexpr int kLastStepYear = 2050;
constexpr int kDaysInLongMonth = 31;
constexpr int kDaysInShortMonth = 30;
constexpr int kDaysInFebruary = 28;  // outside leap years
constexpr int kDaysInLeapFebruary = 29;

bool IsFebruary(const DateFields& fields) {
  return fields.month == "2";
}

bool IsShortMonth(const DateFields& fields) {
  return fields.month == "4" || fields.month == "6" || fields.month == "9" || fields.month == "11";
}

// Exactly one flag is set to 1 on each day or month step; FebruaryCheck reads it to tell which way
// the step went.
void SetStepFlags(DateStepState& state, int dayUp, int monthUp, int dayDown, int monthDown) {
  state.StepDayUp = dayUp;
  state.StepMonthUp = monthUp;
  state.StepDayDown = dayDown;
  state.StepMonthDown = monthDown;
}

void ShowDay(DateStepState& state) {
  state.fields.day = std::to_string(state.CurDay);
}
void ShowMonth(DateStepState& state) {
  state.fields.month = std::to_string(state.CurMonth);
}
void ShowYear(DateStepState& state) {
  state.fields.year = std::to_string(state.CurYear);
}

int WrapStepYear(int year) {
  if (year > kLastStepYear) return kFirstStepYear;
  if (year < kFirstStepYear) return kLastStepYear;
  return year;
}

void StepYear(DateStepState& state, int todayYear, int direction) {
  // While YearStepStarted is not 1, a press jumps to todayYear. After that, each press steps and
  // wraps, e.g. 2050 up gives 1950.
  state.CurYear = state.YearStepStarted == 1 ? WrapStepYear(state.CurYear + direction) : todayYear;
  ShowYear(state);
  if (IsFebruary(state.fields) && state.CurDay > kDaysInFebruary) {
    state.CurDay = 1;
    ShowDay(state);
  }
  state.YearStepStarted = 1;
}

}  // namespace

namespace DateStepper {

void FebruaryCheck(DateStepState& state) {
  // A leap year returns unchanged, leaving a day of 29 to the callers' own check. Otherwise a step
  // up moves on to the 1st of the next month and a step down settles on the 28th. Only the month
  // text is updated, so callers show the day themselves.
  if (CalendarDate::IsLeapYear(static_cast<int>(ReadNumber(state.fields.year)))) return;
  if (state.StepDayUp == 1 || state.StepMonthUp == 1) {
    state.CurDay = 1;
    state.CurMonth += 1;
  } else if (state.StepDayDown == 1 || state.StepMonthDown == 1) {
    state.CurDay = kDaysInFebruary;
    state.CurMonth = 2;
  }
  ShowMonth(state);
}

void DayUp(DateStepState& state) {
  SetStepFlags(state, 1, 0, 0, 0);
  state.CurDay += 1;
  if (state.CurDay > kDaysInLongMonth && state.CurMonth == 12) {
    state.CurDay = 1;
    state.CurMonth = 1;
    state.CurYear += 1;
    ShowMonth(state);
    ShowYear(state);
  } else if (state.CurDay > kDaysInLongMonth) {
    state.CurDay = 1;
    state.CurMonth += 1;
    ShowMonth(state);
  }
  // FebruaryCheck needs the month text already updated. E.g. 28 February up in a common year gives
  // day 29, then 1 March, and the check below no longer sees February.
  if (IsFebruary(state.fields) && state.CurDay > kDaysInFebruary) FebruaryCheck(state);
  if (IsFebruary(state.fields) && state.CurDay > kDaysInLeapFebruary) {
    state.CurDay = 1;
    state.CurMonth += 1;
    ShowMonth(state);
  }
  if (IsShortMonth(state.fields) && state.CurDay > kDaysInShortMonth) {
    state.CurDay = 1;
    state.CurMonth += 1;
    ShowMonth(state);
  }
  ShowDay(state);
}

void DayDown(DateStepState& state) {
  SetStepFlags(state, 0, 0, 1, 0);
  state.CurDay -= 1;
  if (state.CurDay < 1 && state.CurMonth == 1) {
    state.CurDay = kDaysInLongMonth;
    state.CurMonth = 12;
    state.CurYear -= 1;
    ShowMonth(state);
    ShowYear(state);
  } else if (state.CurDay < 1) {
    state.CurDay = kDaysInLongMonth;
    state.CurMonth -= 1;
    ShowMonth(state);
  }
  // E.g. 1 March down gives 31 February. A common year turns it into the 28th; a leap year leaves
  // it to the next check, which gives the 29th.
  if (IsFebruary(state.fields) && state.CurDay > kDaysInFebruary) FebruaryCheck(state);
  if (IsFebruary(state.fields) && state.CurDay > kDaysInLeapFebruary) {
    state.CurDay = kDaysInLeapFebruary;
    state.CurMonth = 2;
    ShowMonth(state);
  }
  if (IsShortMonth(state.fields) && state.CurDay > kDaysInShortMonth) {
    state.CurDay = kDaysInShortMonth;
    ShowMonth(state);
  }
  ShowDay(state);
}

void MonthUp(DateStepState& state) {
  SetStepFlags(state, 0, 1, 0, 0);
  state.CurMonth += 1;
  if (state.CurMonth > 12) state.CurMonth = 1;
  ShowMonth(state);
  // Month steps keep the year. A day too large for the new month restarts at 1, e.g. 31 January up
  // gives 1 February.
  if (IsFebruary(state.fields) && state.CurDay > kDaysInFebruary) {
    state.CurDay = 1;
    ShowDay(state);
  }
  if (IsShortMonth(state.fields) && state.CurDay > kDaysInShortMonth) {
    state.CurDay = 1;
    ShowDay(state);
  }
}

void MonthDown(DateStepState& state) {
  SetStepFlags(state, 0, 0, 0, 1);
  state.CurMonth -= 1;
  if (state.CurMonth < 1) state.CurMonth = 12;
  ShowMonth(state);
  if (IsFebruary(state.fields) && state.CurDay > kDaysInFebruary) {
    state.CurDay = kDaysInFebruary;
    ShowDay(state);
  }
  if (IsShortMonth(state.fields) && state.CurDay > kDaysInShortMonth) {
    state.CurDay = 1;
    ShowDay(state);
  }
}

void YearUp(DateStepState& state, int todayYear) {
  StepYear(state, todayYear, +1);
}

void YearDown(DateStepState& state, int todayYear) {
  StepYear(state, todayYear, -1);
}

}  // namespace DateStepper
