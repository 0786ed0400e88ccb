#include "text/message_excerpt.h"

namespace {

// The escape a message shows for one byte, or "" for a byte shown as it is.
std::string Escape(unsigned char byte) {
  switch (byte) {
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    case '\\':
      return "\\\\";
    default:
      break;
  }
  if (byte < 0x20 || byte == 0x7F) {
    constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
  }
  return {};
}

bool IsUtf8Continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

std::string MessageExcerpt(std::string_view text, std::size_t maxChars) {
  std::string out;
  std::size_t shown = 0;  // characters in `out`, an escape counting as its length
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::string piece = Escape(byte);
    std::size_t width = piece.size();
    std::size_t next = i + 1;
    if (piece.empty()) {
      // One whole UTF-8 character (or one stray byte) counts as one.
      while (next < text.size() && IsUtf8Continuation(static_cast<unsigned char>(text[next])))
        ++next;
      piece.assign(text.substr(i, next - i));
      width = 1;
    }
    if (shown + width > maxChars) return out + "...";
    out += piece;
    shown += width;
    i = next;
  }
  return out;
}
