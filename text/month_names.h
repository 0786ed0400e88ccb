#pragma once

#include <optional>
#include <string>

// The one month-name table of the program and its tools.

// "Jan" .. "Dec" for the exact month field text "1" .. "12", whatever the system language;
// nothing for any other text ("01", " 9", "13", "").
std::optional<std::string> MonthNameForField(const std::string& monthField);
