/*
 * Reads a whole UTF-8 table file and splits it on LF, dropping a trailing CR. Blank lines and
 * lines starting with '#' are skipped, and the first remaining line too when skipHeader is set.
 * The rest are split on tabs. The first row with the wrong cell count stops the read with an
 * error; rows read before it stay in result.rows.
 */
#include "tools/textdata/source_table.h"

#include <QFile>

SourceTable::Result SourceTable::Read(const QString& path, int columns, bool skipHeader) {
  Result result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = QStringLiteral("%1: cannot read: %2").arg(path, file.errorString());
    return result;
  }
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  bool headerPending = skipHeader;
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // Only a '#' in the first column marks a comment; an indented '#' line is read as data.
    if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (headerPending) {
      headerPending = false;
      continue;
    }
    const QStringList cells = line.split(QLatin1Char('\t'));
    if (cells.size() != columns) {
      result.error = QStringLiteral("%1:%2: expected %3 tab-separated cells, found %4")
                         .arg(path)
                         .arg(i + 1)
                         .arg(columns)
                         .arg(cells.size());
      return result;
    }
    // i + 1 counts every physical line, blank and comment lines included, so messages point at the
    // right line.
    result.rows.push_back(Row{i + 1, cells});
  }
  return result;
}
