#pragma once

#include <string_view>

// Whether the bytes are well-formed UTF-8: no stray continuation byte, no cut sequence, no
// overlong form, no surrogate, nothing beyond U+10FFFF.
bool IsValidUtf8(std::string_view text);
