#pragma once

#include <string>

// The three date fields of the control panel, held as the texts they show. Start-up and
// "Current" write the day with two digits ("05"), the month without a leading zero ("3") and
// the year with four; a step writes the plain number of what it changed ("6").
struct DateFields {
  std::string day;
  std::string month;
  std::string year;
};

// The fields as start-up and "Current" fill them for a date.
DateFields TodayFields(int day, int month, int year);

// Line 1 of the panel: "Date: " + day field + " " + month name + " " + year field.
std::string DateLine(const DateFields& fields);
