// libFuzzer target for the database category reader. Seed with tests/data/database/data/.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "features/category_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto rows = CategoryFile::Parse(bytes);

  // No more rows than line ends plus a last unended line; no line end or quote in a cell;
  // every other byte arrives, plus at most one blank for each tab past the fifth cell.
  std::size_t lineEnds = 0, tabs = 0, kept = 0;
  for (char c : bytes) {
    if (c == '\r' || c == '\n') {
      ++lineEnds;
    } else if (c == '\t') {
      ++tabs;
    } else if (c != '"') {
      ++kept;
    }
  }
  if (rows.size() > lineEnds + 1) std::abort();
  std::size_t cellBytes = 0;
  for (const auto& row : rows) {
    for (const auto& cell : row) {
      if (cell.find_first_of("\r\n\"") != std::string::npos) std::abort();
      cellBytes += cell.size();
    }
  }
  if (cellBytes < kept || cellBytes > kept + tabs) std::abort();
  return 0;
}
