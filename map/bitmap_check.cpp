/*
 * For a file starting with "BM", checks that it is long enough for its headers and for the pixel
 * rows those headers describe. It returns a message when the file is cut short and nothing
 * otherwise, including for header layouts or compressions it does not handle.
 */
#include "map/bitmap_check.h"

#include <cstdint>
#include <cstdlib>

namespace BitmapCheck {
namespace {
constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kCoreHeaderBytes = 12;  // the oldest information header
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kBitFields = 3;

// Reads size bytes starting at at, least significant first; the caller must have checked that they
// lie within bytes.
uint32_t Read(const std::string& bytes, std::size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

std::string Short(std::size_t have, uint64_t need, const char* what) {
  return "the file ends after " + std::to_string(have) + " bytes; " + what + " needs " +
         std::to_string(need);
}
}  // namespace

std::optional<std::string> Problem(const std::string& bytes) {
  if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  // Eighteen bytes cover the 14-byte file header plus the 4-byte size field that opens the
  // information header.
  if (bytes.size() < kFileHeaderBytes + 4) {
    return Short(bytes.size(), kFileHeaderBytes + 4, "the header");
  }
  const uint32_t pixelsAt = Read(bytes, 10, 4);
  const uint32_t infoBytes = Read(bytes, 14, 4);
  if (infoBytes < kCoreHeaderBytes)
    return std::nullopt;  // not a layout we know; the reader decides
  if (bytes.size() < kFileHeaderBytes + infoBytes) {
    return Short(bytes.size(), kFileHeaderBytes + infoBytes, "the header");
  }
  uint64_t width = 0;
  uint64_t height = 0;
  uint32_t bitsPerPixel = 0;
  uint32_t compression = kUncompressed;
  if (infoBytes == kCoreHeaderBytes) {
    width = Read(bytes, 18, 2);
    height = Read(bytes, 20, 2);
    bitsPerPixel = Read(bytes, 24, 2);
  } else {
    // Width and height are signed 32-bit fields; a negative height marks rows stored top-down, so
    // only the magnitude is used.
    width = static_cast<uint64_t>(std::llabs(static_cast<int32_t>(Read(bytes, 18, 4))));
    height = static_cast<uint64_t>(std::llabs(static_cast<int32_t>(Read(bytes, 22, 4))));
    bitsPerPixel = Read(bytes, 28, 2);
    compression = Read(bytes, 30, 4);
  }
  if (compression != kUncompressed && compression != kBitFields) return std::nullopt;
  // For a width of 3 at 24 bits: 72 bits, plus 31 gives 103, divided by 32 gives 3, times 4 gives
  // 12 bytes, so 9 pixel bytes are padded to 12.
  const uint64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;  // rows are padded to 4 bytes
  const uint64_t need = uint64_t(pixelsAt) + rowBytes * height;
  if (bytes.size() < need) return Short(bytes.size(), need, "the picture");
  return std::nullopt;
}

}  // namespace BitmapCheck
