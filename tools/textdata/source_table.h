#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A hand-written or downloaded tab-separated table: UTF-8, one row a line, '#' starts a
// comment line, blank lines are skipped.
class SourceTable {
 public:
  struct Row {
    int line = 0;  // 1-based line in the file, for messages
    QStringList cells;
  };

  struct Result {
    std::vector<Row> rows;
    QString error;  // empty when read; else "<file>:<line>: <reason>"
    bool ok() const { return error.isEmpty(); }
  };

  // Every row must have exactly `columns` cells. With skipHeader the first row that is not
  // a comment is taken as column names and dropped.
  static Result Read(const QString& path, int columns, bool skipHeader = false);
};
