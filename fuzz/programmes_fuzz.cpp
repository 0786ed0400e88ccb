// libFuzzer target for the programmes' reader. Seed with data/programmes.txt (run with a
// scratch corpus folder first, so new inputs land there).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "log/programme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ProgrammesRead read = ReadProgrammes(text, "fuzz.txt");
  if (!read.error.empty() && !read.programmes.empty()) std::abort();
  for (const Programme& programme : read.programmes) {
    if (programme.items.empty()) std::abort();
    for (const ProgrammeItem& item : programme.items) {
      if (item.difficulty < kEasiestItem || item.difficulty > kHardestItem) std::abort();
      // The light as written reads back as the same light.
      const ProgrammesRead again = ReadProgrammes(
          "programme\tP\tp\nitem\tk\t" + LightText(item.light) + "\t1\teye\tr\n", "again.txt");
      if (!again.error.empty()) std::abort();
      const ProgrammeLight& light = again.programmes[0].items[0].light;
      if (light.kind != item.light.kind) std::abort();
    }
  }
  return 0;
}
