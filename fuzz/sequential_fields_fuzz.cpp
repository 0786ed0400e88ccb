// libFuzzer target: the sequential field reader of the location list and the captions file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/sequential_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SequentialFieldReader reader(bytes);
  std::size_t fieldBytes = 0;
  std::size_t fields = 0;
  while (!reader.AtEnd()) {
    const std::optional<std::string> field = reader.Next();
    if (!field) std::abort();  // AtEnd() promised a field
    fieldBytes += field->size();
    // Every field takes at least one byte of the input, its separator included.
    if (++fields > size + 1) std::abort();
  }
  // Values are slices of the input: never more bytes than it holds, and nothing after the end.
  if (fieldBytes > size || reader.Next()) std::abort();
  return 0;
}
