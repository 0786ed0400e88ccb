/*
 * Latin-1 bytes are code points below 256, so those from 0x80 up take two UTF-8 bytes: 0xE9
 * becomes 0xC3 0xA9.
 */
#include "text/latin1.h"

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (c < 0x80) {
      text.push_back(byte);
    } else {
      text.push_back(static_cast<char>(0xC0 | (c >> 6)));
      text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return text;
}
