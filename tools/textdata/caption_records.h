#pragma once

#include <QString>
#include <string>
#include <vector>

// The captions file (captions.dat) from the hand-written table captions.tsv (feature name,
// tab, description). Each record is one line: the name, a comma and the description in
// double quotes; the name is quoted too when it holds a comma. Neither may hold a double
// quote, which would end the field early. Records keep the table's order.
class CaptionRecords {
 public:
  struct Result {
    std::vector<std::string> lines;
    QString error;  // empty on success; else "<file>:<line>: <reason>"
    bool ok() const { return error.isEmpty(); }
  };

  static Result Build(const QString& captionsTablePath);
};
