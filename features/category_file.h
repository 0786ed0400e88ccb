#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// Reader of the database category files ("\data\moondata.001" .. ".006"): rows of up to five
// tab-separated cells in single-byte text. Cells keep their bytes; the caller decodes them.
class CategoryFile {
 public:
  // The grid shows five columns; a row never holds more cells than that.
  static constexpr int kColumns = 5;

  using Row = std::array<std::string, kColumns>;

  struct Result {
    std::vector<Row> rows;
    std::string error;  // empty when the file was read; else names the file and the reason
    bool ok() const { return error.empty(); }
  };

  // Rows end at CR LF, CR alone or LF alone; a last line without a line end is a row too.
  // Double quotes are dropped. Cells past the fifth are joined into the fifth.
  static std::vector<Row> Parse(std::string_view bytes);

  // Reads and parses the file at a native path.
  static Result Read(const std::string& nativePath);
};
