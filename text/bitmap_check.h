#pragma once

#include <optional>
#include <string>

// Picture readers accept a bitmap cut short and fill the missing rows with black; the
// program reports such a file instead of showing a part of it.
namespace BitmapCheck {

// Why the bytes of a ".bmp" file cannot be a whole picture: a header layout or bit depth the
// picture reader does not know, or too short for its headers or for the pixel rows they
// declare. Nothing for a complete bitmap, for a compressed one and for bytes that are no bitmap
// at all (those the picture reader judges). Never reads outside `bytes`.
std::optional<std::string> Problem(const std::string& bytes);

}  // namespace BitmapCheck
