#pragma once

#include <optional>
#include <string>
#include <string_view>

// Instants as UTC text "YYYY-MM-DDTHH:MM:SSZ" (proleptic Gregorian, years 0001-9999) and Unix
// seconds. Leap seconds are not counted, as in Unix time.

std::optional<double> ParseUtcInstant(std::string_view text);

// Rounded to the nearest second; empty for a non-finite instant or one outside those years.
std::string UtcInstantText(double unixSeconds);

// Days from 1970-01-01 to a Gregorian date, and back.
long long DaysFromCivil(int year, int month, int day);
void CivilFromDays(long long days, int& year, int& month, int& day);
