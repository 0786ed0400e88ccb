#include "features/search_text.h"

namespace {

// Latin-1 letters U+00C0..U+00FF without their accents; "" where the sign is no letter.
constexpr const char* kLatin1Letters[64] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};

// Latin Extended-A, U+0100..U+017F, eight letters a group.
constexpr char kExtendedALetters[] =
    "aaaaaacc"
    "ccccccdd"
    "ddeeeeee"
    "eeeegggg"
    "gggghhhh"
    "iiiiiiii"
    "iiiijjkk"
    "klllllll"
    "lllnnnnn"
    "nnnnoooo"
    "oooorrrr"
    "rrssssss"
    "sstttttt"
    "uuuuuuuu"
    "uuuuwwyy"
    "yzzzzzzs";

constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at text[i] and steps past it. A malformed sequence yields its
// lead byte read as Latin-1; the control range 0x80..0x9F yields no character.
char32_t Decode(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t extra = 0;
  char32_t code = lead;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    code = lead & 0x07;
  }
  bool wellFormed = extra > 0 && i + extra < text.size();
  for (std::size_t k = 1; wellFormed && k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    wellFormed = (next & 0xC0) == 0x80;
    code = (code << 6) | (next & 0x3F);
  }
  if (wellFormed) {
    i += extra + 1;
    return code;
  }
  ++i;
  return lead >= 0x80 && lead < 0xA0 ? kNoCharacter : lead;
}

bool IsCombiningMark(char32_t c) {
  return c >= 0x0300 && c <= 0x036F;
}

}  // namespace

namespace SearchText {

std::string Fold(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  bool blankPending = false;
  const auto append = [&](const char* letters) {
    if (blankPending && !folded.empty()) folded.push_back(' ');
    blankPending = false;
    folded += letters;
  };
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = Decode(text, i);
    if (IsCombiningMark(c)) continue;  // an accent typed as a separate mark
    char letter[2] = {0, 0};
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      letter[0] = static_cast<char>(c);
      append(letter);
    } else if (c >= 'A' && c <= 'Z') {
      letter[0] = static_cast<char>(c - 'A' + 'a');
      append(letter);
    } else if (c >= 0xC0 && c <= 0xFF && *kLatin1Letters[c - 0xC0] != '\0') {
      append(kLatin1Letters[c - 0xC0]);
    } else if (c == 0x0152 || c == 0x0153) {
      append("oe");
    } else if (c >= 0x100 && c <= 0x17F) {
      letter[0] = kExtendedALetters[c - 0x100];
      append(letter);
    } else {
      blankPending = true;  // blanks, punctuation and signs of other scripts part words
    }
  }
  return folded;
}

}  // namespace SearchText
