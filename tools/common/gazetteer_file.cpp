/*
 * Reads the whole file as UTF-8, splits it into lines and walks them once, remembering each
 * trimmed line so that a Moon line can take its origin from the comment line right above it. Lines
 * that do not start with "Moon" and a tab are passed over. The first malformed Moon line ends the
 * read with an error that carries its one-based line number, and the features gathered before it
 * stay in the result.
 */
#include "tools/common/gazetteer_file.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

namespace {

// Comment lines in front of a feature read "# TRANSLATORS: (Moon); <origin>".
const QString kOriginPrefix = QStringLiteral("# TRANSLATORS: (Moon); ");

// Full circle, degrees: east longitudes 180..360 become -180..0.
constexpr double kFullTurnDeg = 360.0;

}  // namespace

GazetteerFile::Result GazetteerFile::ReadMoon(const QString& path) {
  Result result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = QStringLiteral("%1: cannot read: %2").arg(path, file.errorString());
    return result;
  }
  // The name cell reads _("<name>","<type>").
  static const QRegularExpression kNameCell(
      QString::fromLatin1(R"re(^_\("([^"]+)","([^"]+)"\)$)re"));
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  QString previous;
  for (int i = 0; i < lines.size(); ++i) {
    // Trimming drops a carriage return, so files with CRLF endings read the same. It also drops a
    // trailing tab, so an empty last cell leaves only six cells.
    const QString line = lines[i].trimmed();
    const auto fail = [&](const QString& reason) {
      result.error = QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(reason);
      return result;
    };
    if (line.startsWith(QLatin1String("Moon\t"))) {
      const QStringList cells = line.split(QLatin1Char('\t'));
      if (cells.size() != 7) return fail(QStringLiteral("expected 7 cells"));
      const QRegularExpressionMatch name = kNameCell.match(cells[2]);
      if (!name.hasMatch()) return fail(QStringLiteral("unreadable name cell"));
      bool latOk = false, lonOk = false, sizeOk = false;
      GazetteerFeature feature;
      feature.name = name.captured(1);
      feature.typeCode = cells[3];
      feature.latitudeDeg = cells[4].toDouble(&latOk);
      feature.longitudeDeg = cells[5].toDouble(&lonOk);
      feature.sizeKm = cells[6].toDouble(&sizeOk);
      if (!latOk || !lonOk || !sizeOk || !std::isfinite(feature.latitudeDeg) ||
          !std::isfinite(feature.longitudeDeg) || !std::isfinite(feature.sizeKm)) {
        return fail(QStringLiteral("unreadable number"));
      }
      // For example, 340 becomes -20, while exactly 180 is kept as it is.
      if (feature.longitudeDeg > kFullTurnDeg / 2) feature.longitudeDeg -= kFullTurnDeg;
      // A blank line between the comment and the feature also fails, because previous is always
      // the line just before, blank or not.
      if (!previous.startsWith(kOriginPrefix)) return fail(QStringLiteral("no origin comment"));
      feature.origin = previous.mid(kOriginPrefix.size()).trimmed();
      result.features.push_back(feature);
    }
    previous = line;
  }
  return result;
}
