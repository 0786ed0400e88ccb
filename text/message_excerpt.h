#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Characters of a quoted text that a message keeps: enough to recognise a row, a name or an
// argument, short enough that a message box stays a few lines.
constexpr std::size_t kMessageExcerptChars = 80;

// The text as a message quotes it: control characters written as escapes ("\n", "\r", "\t",
// "\x1B"), a backslash doubled, at most maxChars characters of the result, then "..." after a
// cut. Cuts fall between UTF-8 characters and between escapes, never inside one.
std::string MessageExcerpt(std::string_view text, std::size_t maxChars = kMessageExcerptChars);
