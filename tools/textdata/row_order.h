#pragma once

#include <string>

// The order of every shipped list: letters compared without regard to case, runs of digits
// by their value ("Luna 2" before "Luna 10"); texts equal under that rule fall back to plain
// byte order, so the order is total.
namespace RowOrder {

// Negative, zero or positive as a sorts before, with or after b.
int Compare(const std::string& a, const std::string& b);

inline bool Less(const std::string& a, const std::string& b) {
  return Compare(a, b) < 0;
}

}  // namespace RowOrder
