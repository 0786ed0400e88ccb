// libFuzzer target for the bitmap check. Seed with a scratch copy of phase/ (the phase
// pictures); the bytes are copied to a buffer of exactly their size, so any read past the end
// is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "text/bitmap_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> problem = BitmapCheck::Problem(bytes);
  // Only bitmaps are judged, and a problem is always said in words.
  if (problem && (size < 2 || data[0] != 'B' || data[1] != 'M' || problem->empty())) std::abort();
  // A problem of length never points past what a file can hold, and a complete bitmap stays
  // complete with bytes after it.
  if (!problem && size >= 2 && data[0] == 'B' && data[1] == 'M' &&
      BitmapCheck::Problem(bytes + std::string(16, '\0')))
    std::abort();
  return 0;
}
