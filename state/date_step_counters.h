#pragma once

// The numbers the six date buttons keep beside the date fields between presses. Part of the
// program-wide state, and what the step rules work on together with the fields.
struct DateStepCounters {
  // Displayed date, kept beside the date fields.
  int CurDay = 0;
  int CurMonth = 0;
  int CurYear = 0;
  int YearStepStarted = 0;  // 1 after the first "+" or "-"
  // Which day or month step ran last; exactly one is 1 after any of them.
  int StepDayUp = 0;
  int StepMonthUp = 0;
  int StepDayDown = 0;
  int StepMonthDown = 0;
};
