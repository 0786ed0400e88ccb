/*
 * Reads the two-column captions table and turns each row into one record line. Each row is checked
 * in turn for the name's shape, an empty description, double quotes, a repeated name and then an
 * ASCII form. The first bad row stops the build with a file:line message and no lines.
 */
#include "tools/textdata/caption_records.h"

#include <QSet>

#include "tools/textdata/ascii_text.h"
#include "tools/textdata/source_table.h"

CaptionRecords::Result CaptionRecords::Build(const QString& captionsTablePath) {
  Result result;
  const SourceTable::Result table = SourceTable::Read(captionsTablePath, 2);
  if (!table.ok()) {
    result.error = table.error;
    return result;
  }
  QSet<QString> keys;
  for (const SourceTable::Row& row : table.rows) {
    // Empties lines so that a failed result never carries records built from earlier rows, then
    // hands back a copy for Build to return.
    const auto fail = [&](const QString& reason) {
      result.error = QStringLiteral("%1:%2: %3").arg(captionsTablePath).arg(row.line).arg(reason);
      result.lines.clear();
      return result;
    };
    const QString key = row.cells[0];
    const QString description = row.cells[1].trimmed();
    // The name is checked, not trimmed, so one with leading or trailing spaces is rejected rather
    // than silently altered.
    if (key.trimmed() != key || key.isEmpty()) return fail(QStringLiteral("bad name"));
    if (description.isEmpty()) return fail(QStringLiteral("empty description"));
    if (key.contains(QLatin1Char('"')) || description.contains(QLatin1Char('"'))) {
      return fail(QStringLiteral("double quote"));
    }
    if (keys.contains(key)) return fail(QStringLiteral("second description for ") + key);
    keys.insert(key);
    QString offending;
    const auto keyText = AsciiText::Fold(key, &offending);
    // Both are folded before the test, so when both fail, offending holds the description's
    // character.
    const auto descriptionText = AsciiText::Fold(description, &offending);
    if (!keyText || !descriptionText) {
      return fail(QStringLiteral("no ASCII form for '%1'").arg(offending));
    }
    // For example, the name Alpha, Beta with description Peak gives "Alpha, Beta","Peak", while
    // the name Alpha gives Alpha,"Peak".
    const std::string quotedKey =
        keyText->find(',') == std::string::npos ? *keyText : '"' + *keyText + '"';
    result.lines.push_back(quotedKey + ",\"" + *descriptionText + '"');
  }
  return result;
}
