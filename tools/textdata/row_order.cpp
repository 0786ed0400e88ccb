/*
 * Compares two texts in the shared list order by walking both together. Where both hold a digit,
 * CompareNumbers compares the whole runs by value; otherwise single characters compare
 * case-folded. A text that runs out first sorts earlier, and only texts tied all the way fall back
 * to byte comparison.
 */
#include "tools/textdata/row_order.h"

#include <cctype>

namespace {

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

int Lower(char c) {
  return std::tolower(static_cast<unsigned char>(c));
}

// Compares the digit runs starting at i and j by value and moves past them.
int CompareNumbers(const std::string& a, std::size_t& i, const std::string& b, std::size_t& j) {
  while (i < a.size() && a[i] == '0') ++i;
  while (j < b.size() && b[j] == '0') ++j;
  const std::size_t startA = i, startB = j;
  while (i < a.size() && IsDigit(a[i])) ++i;
  while (j < b.size() && IsDigit(b[j])) ++j;
  // Leading zeros were already skipped, so the longer remaining run is the larger number: "007"
  // against "10" compares "7" with "10" and returns -1.
  const std::size_t lengthA = i - startA, lengthB = j - startB;
  if (lengthA != lengthB) return lengthA < lengthB ? -1 : 1;
  return a.compare(startA, lengthA, b, startB, lengthB);
}

}  // namespace

namespace RowOrder {

int Compare(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const int byValue = CompareNumbers(a, i, b, j);
      if (byValue != 0) return byValue;
      continue;
    }
    const int ca = Lower(a[i]), cb = Lower(b[j]);
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  // "luna" and "Luna" tie on the rule above; byte order then puts "Luna" first, since 'L' is below
  // 'l'.
  return a.compare(b);
}

}  // namespace RowOrder
