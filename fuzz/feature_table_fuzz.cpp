// libFuzzer target for the feature table reader and the hover lookup. Seed with
// map/feature_table.tsv and tests/data/assets/listed_rows.tsv.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "features/feature_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const FeatureTableLoad load = LoadFeatureTable(text, "fuzz.tsv");
  // Either rows or an error naming the file, never both.
  if (load.ok != load.error.empty()) std::abort();
  if (!load.ok && (!load.rows.empty() || load.error.rfind("fuzz.tsv line ", 0) != 0)) std::abort();
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n';
  if (load.rows.size() > lines) std::abort();
  for (const MapEntry& row : load.rows) {
    if (row.Name.empty() || row.Left >= row.Right || row.Top >= row.Bottom) std::abort();
    for (const std::string* cell : {&row.Name, &row.ImagePath, &row.RegionMapPath}) {
      if (cell->find_first_of("\t\n") != std::string::npos) std::abort();
    }
    // The middle of every rectangle names that row or a later one.
    const double x = (double(row.Left) + row.Right) / 2;
    const double y = (double(row.Top) + row.Bottom) / 2;
    const auto found = LastFeatureAt(load.rows, x, y);
    if (!found || !load.rows[*found].Contains(x, y)) std::abort();
  }
  if (LastFeatureAt(load.rows, NAN, 0)) std::abort();
  return 0;
}
