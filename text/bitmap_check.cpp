#include "text/bitmap_check.h"

#include <cstdint>
#include <cstdlib>

namespace BitmapCheck {
namespace {
constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kSizeFieldBytes = 4;  // the information header's own size comes first
// The information header layouts the picture reader understands, by their size.
constexpr uint32_t kCoreHeaderBytes = 12;  // the oldest: 16-bit width and height
constexpr uint32_t kKnownHeaderBytes[] = {kCoreHeaderBytes, 40, 64, 108, 124};
constexpr uint32_t kBitDepths[] = {1, 4, 8, 16, 24, 32};
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kBitFields = 3;

// A little-endian field; the caller has checked that the bytes are there.
uint32_t Read(const std::string& bytes, std::size_t at, std::size_t size) {
  uint32_t value = 0;
  for (std::size_t i = size; i-- > 0;) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

std::string Short(std::size_t have, uint64_t need, const char* what) {
  return "the file ends after " + std::to_string(have) + " bytes; " + what + " needs " +
         std::to_string(need);
}

template <std::size_t N>
bool OneOf(uint32_t value, const uint32_t (&known)[N]) {
  for (uint32_t k : known) {
    if (k == value) return true;
  }
  return false;
}
}  // namespace

std::optional<std::string> Problem(const std::string& bytes) {
  if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  if (bytes.size() < kFileHeaderBytes + kSizeFieldBytes) {
    return Short(bytes.size(), kFileHeaderBytes + kSizeFieldBytes, "the header");
  }
  const uint32_t pixelsAt = Read(bytes, 10, 4);
  const uint32_t infoBytes = Read(bytes, 14, 4);
  if (!OneOf(infoBytes, kKnownHeaderBytes)) {
    return "the bitmap header of " + std::to_string(infoBytes) + " bytes is of no known layout";
  }
  // Every field read below lies inside the header whose whole length is checked here.
  const uint64_t headerEnd = kFileHeaderBytes + uint64_t(infoBytes);
  if (bytes.size() < headerEnd) return Short(bytes.size(), headerEnd, "the header");

  uint64_t width = 0;
  uint64_t height = 0;
  uint32_t bitsPerPixel = 0;
  uint32_t compression = kUncompressed;
  if (infoBytes == kCoreHeaderBytes) {
    width = Read(bytes, 18, 2);
    height = Read(bytes, 20, 2);
    bitsPerPixel = Read(bytes, 24, 2);
  } else {
    width = static_cast<uint64_t>(std::llabs(static_cast<int32_t>(Read(bytes, 18, 4))));
    height = static_cast<uint64_t>(std::llabs(static_cast<int32_t>(Read(bytes, 22, 4))));
    bitsPerPixel = Read(bytes, 28, 2);
    compression = Read(bytes, 30, 4);
  }
  if (compression != kUncompressed && compression != kBitFields) return std::nullopt;
  if (!OneOf(bitsPerPixel, kBitDepths)) {
    return "a bit depth of " + std::to_string(bitsPerPixel) + " is not one a bitmap can have";
  }
  // Width below 2^31 and at most 32 bits a pixel: the row fits easily; the rows times the
  // height may not, so that product is checked.
  const uint64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;  // rows are padded to 4 bytes
  uint64_t pixelBytes = 0;
  uint64_t need = 0;
  if (__builtin_mul_overflow(rowBytes, height, &pixelBytes) ||
      __builtin_add_overflow(pixelBytes, uint64_t(pixelsAt), &need)) {
    return "the picture of " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels is larger than any file";
  }
  if (bytes.size() < need) return Short(bytes.size(), need, "the picture");
  return std::nullopt;
}

}  // namespace BitmapCheck
