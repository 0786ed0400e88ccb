// libFuzzer target for the folding of typed and file text the find box compares. Seed with
// tests/data/find/ (run with a scratch corpus folder first, so new inputs land there).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "features/search_text.h"
#include "text/latin1.h"

namespace {
// Small letters, digits and single blanks between words: nothing else may come out.
void CheckFolded(const std::string& folded) {
  if (!folded.empty() && (folded.front() == ' ' || folded.back() == ' ')) std::abort();
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const char c = folded[i];
    const bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!word && c != ' ') std::abort();
    if (c == ' ' && i > 0 && folded[i - 1] == ' ') std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string folded = SearchText::Fold(bytes);
  CheckFolded(folded);
  // Folding is idempotent, and a Latin-1 file cell in its UTF-8 form folds as cleanly.
  if (SearchText::Fold(folded) != folded) std::abort();
  const std::string utf8 = Latin1ToUtf8(bytes);
  // One byte stays one byte below 0x80 and becomes two from there up.
  std::size_t high = 0;
  for (const char c : bytes) high += static_cast<unsigned char>(c) >= 0x80 ? 1 : 0;
  if (utf8.size() != bytes.size() + high) std::abort();
  CheckFolded(SearchText::Fold(utf8));
  return 0;
}
