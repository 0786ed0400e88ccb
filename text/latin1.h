#pragma once

#include <string>
#include <string_view>

// The data files' single-byte text (Latin-1) as the UTF-8 the program's tables and windows
// hold: ASCII unchanged, every byte from 0x80 up as its two-byte sequence ("\xF6" -> "ö").
std::string Latin1ToUtf8(std::string_view bytes);
