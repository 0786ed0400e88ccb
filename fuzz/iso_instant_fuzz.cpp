// libFuzzer target for the ISO instant text the command line reads (--at). Seed with
// tests/data/time/ (run with a scratch corpus folder first, so new inputs land there).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "time/instant.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // What reads writes back the same, on a valid date, a whole second.
  if (const std::optional<Instant> instant = Instant::FromIsoText(text)) {
    if (instant->IsoText() != text || !instant->UtcDate().IsValid()) std::abort();
    if (instant->UtcSecondsOfDay() != std::floor(instant->UtcSecondsOfDay())) std::abort();
  }
  // Any instant's text is empty or reads back to the instant rounded to the second.
  if (size >= sizeof(double)) {
    double seconds = 0;
    std::memcpy(&seconds, data, sizeof seconds);
    const Instant instant = Instant::FromUnixSeconds(seconds);
    const std::string written = instant.IsoText();
    if (!written.empty()) {
      const std::optional<Instant> back = Instant::FromIsoText(written);
      if (!back || back->UnixSeconds() != std::floor(seconds + 0.5)) std::abort();
    }
    if (instant.IsFinite() != instant.UtcDate().IsValid() && std::fabs(seconds) < 1e15)
      std::abort();
  }
  return 0;
}
