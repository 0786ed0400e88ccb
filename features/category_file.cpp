#include "features/category_file.h"

#include <utility>

#include "text/file_bytes.h"

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kTab = '\t';
constexpr char kQuote = '"';  // lets fields be quoted; never part of a cell

// Surplus cells are kept in the fifth, set apart by a blank: a tab would show as a bare gap.
constexpr char kSurplusSeparator = ' ';

class RowBuilder {
 public:
  void Add(char c) {
    started_ = true;
    if (c == kQuote) return;
    if (c == kTab) {
      if (column_ + 1 < CategoryFile::kColumns) {
        ++column_;
        return;
      }
      c = kSurplusSeparator;
    }
    row_[column_].push_back(c);
  }

  bool Started() const { return started_; }

  void EndInto(std::vector<CategoryFile::Row>& rows) {
    rows.push_back(std::move(row_));
    row_ = CategoryFile::Row{};
    column_ = 0;
    started_ = false;
  }

 private:
  CategoryFile::Row row_{};
  int column_ = 0;
  bool started_ = false;  // any byte seen since the last row end, quotes included
};

}  // namespace

std::vector<CategoryFile::Row> CategoryFile::Parse(std::string_view bytes) {
  std::vector<Row> rows;
  RowBuilder row;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == kCarriageReturn) {
      row.EndInto(rows);
      if (i + 1 < bytes.size() && bytes[i + 1] == kLineFeed) ++i;  // CR LF is one line end
    } else if (c == kLineFeed) {
      row.EndInto(rows);
    } else {
      row.Add(c);
    }
  }
  if (row.Started()) row.EndInto(rows);
  return rows;
}

CategoryFile::Result CategoryFile::Read(const std::string& nativePath) {
  Result result;
  FileBytes file = ReadFileBytes(nativePath);
  if (!file.ok) {
    result.error = std::move(file.error);
    return result;
  }
  result.rows = Parse(file.bytes);
  return result;
}
