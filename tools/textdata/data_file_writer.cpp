/*
 * Builds the whole file in memory, adding CR LF after each line, then writes it through QSaveFile,
 * so a failed write or commit leaves any earlier file at the path as it was.
 */
#include "tools/textdata/data_file_writer.h"

#include <QSaveFile>

#include "tools/textdata/ascii_text.h"

namespace DataFileWriter {

QString Write(const QString& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The first bad line returns before the file is opened, so nothing on disk changes.
    if (!AsciiText::IsPrintable(lines[i])) {
      return QStringLiteral("%1: line %2 holds a byte that is not printable ASCII: %3")
          .arg(path)
          .arg(i + 1)
          .arg(QString::fromLatin1(lines[i].c_str()));
    }
    bytes += lines[i];
    bytes += "\r\n";
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size()) ||
      !file.commit()) {
    return QStringLiteral("%1: cannot write: %2").arg(path, file.errorString());
  }
  return {};
}

}  // namespace DataFileWriter
