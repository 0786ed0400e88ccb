/*
 * Checks the raw bytes of the shipped text files and returns one message per fault. Each public
 * check first runs CheckLineEnds and returns at once if it reported anything, because Lines and
 * the field reading that follow assume CR LF endings throughout. Category files are split into
 * lines and tab-separated cells; captions and locations into the fields SequentialFieldReader
 * yields. CompareListOrder gives the sort order that the category and location checks share,
 * SentenceCount applies the caption rule, and FeatureNames loads the reference list once for the
 * caption check.
 */
#include "text_data_checks.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <cctype>
#include <cmath>
#include <vector>

#include "text/sequential_fields.h"

namespace TextDataChecks {
namespace {

// Most cells a row of the database grid shows.
constexpr int kMaxCells = 5;
// Fields of one location record.
constexpr int kLocationFields = 11;
// Sentences a description must have.
constexpr int kMinSentences = 2;
constexpr int kMaxSentences = 4;
// Range of civil time zones, hours east of Greenwich.
constexpr double kMinZoneHours = -12.0;
constexpr double kMaxZoneHours = 14.0;

QString Q(const std::string& text) {
  return QString::fromLatin1(text.c_str());
}

// The cast keeps bytes at or above 0x80 from reaching std::isdigit as negative values, which it
// does not accept, on platforms where char is signed.
bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Always returns at least one part: "" gives {""}, and a trailing separator gives an empty last
// part. On the final pass end is npos, and substr clamps the length to the rest of the string.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// Every line ends in CR LF: no CR without LF, no LF without CR, nothing after the last one.
void CheckLineEnds(const QString& name, const std::string& bytes, QStringList* problems) {
  if (bytes.empty()) {
    problems->append(name + QStringLiteral(": empty"));
    return;
  }
  int line = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool cr = bytes[i] == '\r';
    const bool lf = bytes[i] == '\n';
    // Stops at the first fault, so a file gets at most one line-end message.
    if (cr && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) {
      problems->append(QStringLiteral("%1: line %2: CR without LF").arg(name).arg(line));
      return;
    }
    if (lf && (i == 0 || bytes[i - 1] != '\r')) {
      problems->append(QStringLiteral("%1: line %2: LF without CR").arg(name).arg(line));
      return;
    }
    if (lf) ++line;
  }
  if (bytes.back() != '\n') {
    problems->append(QStringLiteral("%1: line %2: no line end").arg(name).arg(line));
  }
}

// The lines of a file that passed CheckLineEnds, without their CR LF.
std::vector<std::string> Lines(const std::string& bytes) {
  // Precondition: the bytes passed CheckLineEnds and end in LF. Splitting "a\r\nb\r\n" gives
  // {"a\r", "b\r", ""}; dropping the empty tail and each CR leaves {"a", "b"}.
  std::vector<std::string> lines = Split(bytes, '\n');
  lines.pop_back();  // after the last line end
  for (std::string& line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return lines;
}

bool IsPrintable(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte != '\t' && (byte < 0x20 || byte > 0x7E)) return false;
  }
  return true;
}

// Needs a sign, one to three digits, a point and exactly one decimal, as in "+174.8". std::stod
// runs only after the pattern matched, so it always sees a plain number.
bool IsSignedDegrees(const std::string& text, double limit) {
  static const QRegularExpression kForm(QStringLiteral("^[+-]\\d{1,3}\\.\\d$"));
  return kForm.match(Q(text)).hasMatch() && std::abs(std::stod(text)) <= limit;
}

// At most three unsigned digits, so std::stoi neither throws nor overflows; leading zeros pass,
// and "093" reads as 93 and fails a 0..90 range.
bool IsWholeInRange(const std::string& text, int low, int high) {
  static const QRegularExpression kForm(QStringLiteral("^\\d{1,3}$"));
  if (!kForm.match(Q(text)).hasMatch()) return false;
  const int value = std::stoi(text);
  return value >= low && value <= high;
}

std::vector<std::string> Fields(const std::string& bytes) {
  std::vector<std::string> fields;
  SequentialFieldReader reader(bytes);
  while (auto field = reader.Next()) fields.push_back(*field);
  return fields;
}

}  // namespace

// Walks both strings together. Where both sit on a digit, whole digit runs compare by value: "Luna
// 2" against "Luna 10" compares 2 with 10 and returns -1. All other bytes compare lower-cased.
int CompareListOrder(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      std::size_t endA = i, endB = j;
      while (endA < a.size() && IsDigit(a[endA])) ++endA;
      while (endB < b.size() && IsDigit(b[endB])) ++endB;
      const unsigned long long valueA = std::stoull(a.substr(i, endA - i));
      const unsigned long long valueB = std::stoull(b.substr(j, endB - j));
      if (valueA != valueB) return valueA < valueB ? -1 : 1;
      // Equal values can have different lengths, such as "02" and "2", so each index moves past
      // its own run.
      i = endA;
      j = endB;
      continue;
    }
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[j]));
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  // Texts equal up to case or zero padding fall back to byte order, so only identical texts give
  // 0: "abbe" against "Abbe" is positive because 'a' is above 'A'. The result may be any int, so
  // callers use only its sign.
  return a.compare(b);
}

int SentenceCount(const std::string& text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '.' && text[i] != '!' && text[i] != '?') continue;
    const bool atEnd = i + 1 == text.size();
    // A mark counts at the very end of the text, or when a blank and then a capital or digit
    // follow it: "One. Two." counts 2.
    const bool beforeCapital =
        i + 2 < text.size() && text[i + 1] == ' ' &&
        (std::isupper(static_cast<unsigned char>(text[i + 2])) || IsDigit(text[i + 2]));
    if (atEnd || beforeCapital) ++count;
  }
  // An empty text is taken as closed and gives 0; a text with no closing mark gains one, so
  // "Plato" counts 1.
  const char last = text.empty() ? '.' : text.back();
  if (last != '.' && last != '!' && last != '?') ++count;  // an unclosed last sentence
  return count;
}

QStringList CategoryFile(const QString& name, const std::string& bytes, CategoryKind kind) {
  QStringList problems;
  CheckLineEnds(name, bytes, &problems);
  // Lines() relies on clean line ends, so a line-end fault is the only message returned.
  if (!problems.isEmpty()) return problems;
  const std::vector<std::string> lines = Lines(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const QString where = QStringLiteral("%1: row %2").arg(name).arg(i + 1);
    const std::string& line = lines[i];
    if (line.find('"') != std::string::npos)
      problems.append(where + QStringLiteral(": double quote"));
    if (!IsPrintable(line)) problems.append(where + QStringLiteral(": not printable ASCII"));
    const std::vector<std::string> cells = Split(line, '\t');
    // A row with too many cells skips its other checks, but it still serves as the row before in
    // the next row's order check.
    if (static_cast<int>(cells.size()) > kMaxCells) {
      problems.append(where + QStringLiteral(": %1 cells").arg(cells.size()));
      continue;
    }
    if (cells[0].empty()) problems.append(where + QStringLiteral(": empty first cell"));
    // Equal first cells also count as out of order, so a repeated name is reported here.
    if (i > 0 && CompareListOrder(Split(lines[i - 1], '\t')[0], cells[0]) >= 0) {
      problems.append(where + QStringLiteral(": out of order after the row before"));
    }
    switch (kind) {
      case CategoryKind::kFeatures:
        if (cells.size() != kMaxCells) {
          problems.append(where + QStringLiteral(": %1 cells, not 5").arg(cells.size()));
          break;
        }
        if (!IsSignedDegrees(cells[1], 90.0)) problems.append(where + QStringLiteral(": latitude"));
        if (!IsSignedDegrees(cells[2], 180.0))
          problems.append(where + QStringLiteral(": longitude"));
        break;
      case CategoryKind::kGeneral:
        if (cells.size() < 2 || cells[1].empty())
          problems.append(where + QStringLiteral(": no value"));
        break;
      case CategoryKind::kMissions:
        if (cells.size() != kMaxCells) {
          problems.append(where + QStringLiteral(": %1 cells, not 5").arg(cells.size()));
        } else if (!QDate::fromString(Q(cells[2]), QStringLiteral("yyyy-MM-dd")).isValid()) {
          problems.append(where + QStringLiteral(": launch date"));
        }
        break;
    }
  }
  return problems;
}

QStringList CaptionsFile(const QString& name, const std::string& bytes) {
  QStringList problems;
  CheckLineEnds(name, bytes, &problems);
  if (!problems.isEmpty()) return problems;
  // One record a line: a quote inside a description would end it early, unseen by the reader.
  static const QRegularExpression kRecord(QStringLiteral(R"re(^([^",]+|"[^"]*"),"[^"]*"$)re"));
  const std::vector<std::string> lines = Lines(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!kRecord.match(Q(lines[i])).hasMatch()) {
      problems.append(QStringLiteral("%1: line %2: stray double quote").arg(name).arg(i + 1));
    }
  }
  const std::vector<std::string> fields = Fields(bytes);
  if (fields.size() % 2 != 0) {
    problems.append(name + QStringLiteral(": odd number of fields, last key has no description"));
  }
  const QSet<QString> names(FeatureNames().begin(), FeatureNames().end());
  QSet<QString> keys;
  // Pairs run key, description. With an odd count the lone last field is never paired, and only
  // the message above names it.
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    const QString key = Q(fields[i]);
    const QString where = QStringLiteral("%1: key '%2'").arg(name, key);
    if (!names.contains(key)) problems.append(where + QStringLiteral(": not a feature name"));
    if (keys.contains(key)) problems.append(where + QStringLiteral(": given twice"));
    keys.insert(key);
    const std::string& description = fields[i + 1];
    if (names.contains(Q(description))) {
      problems.append(where + QStringLiteral(": description equals a feature name"));
    }
    const int sentences = SentenceCount(description);
    if (sentences < kMinSentences || sentences > kMaxSentences) {
      problems.append(where + QStringLiteral(": %1 sentences").arg(sentences));
    }
    if (!IsPrintable(description) || description.find('\t') != std::string::npos) {
      problems.append(where + QStringLiteral(": description not printable ASCII"));
    }
  }
  // Each distinct feature name needs a key. These messages come in QSet order, which is
  // unspecified.
  for (const QString& feature : names) {
    if (!keys.contains(feature)) {
      problems.append(QStringLiteral("%1: no description for '%2'").arg(name, feature));
    }
  }
  return problems;
}

QStringList LocationFile(const QString& name, const std::string& bytes) {
  QStringList problems;
  CheckLineEnds(name, bytes, &problems);
  if (!problems.isEmpty()) return problems;
  const std::vector<std::string> fields = Fields(bytes);
  // Without whole records no field can be tied to its meaning, so checking stops here.
  if (fields.size() % kLocationFields != 0) {
    problems.append(
        QStringLiteral("%1: %2 fields, not whole records of 11").arg(name).arg(fields.size()));
    return problems;
  }
  static const QRegularExpression kMinutes(QStringLiteral("^[0-5]\\d$"));
  // An optional minus, one or two digits, then optionally one or two decimals: "5.75" and "-4"
  // pass, while "+10" and "AEST" do not.
  static const QRegularExpression kZone(QStringLiteral("^-?\\d{1,2}(\\.\\d{1,2})?$"));
  QSet<QString> entries;
  for (std::size_t first = 0; first < fields.size(); first += kLocationFields) {
    // f points at the record's first field, so f[k] is its k-th field and f - 11 is the record
    // before.
    const std::string* f = &fields[first];
    const QString entry = Q(f[0] + " - " + f[1]);
    const QString where =
        QStringLiteral("%1: record %2 (%3)").arg(name).arg(first / kLocationFields + 1).arg(entry);
    if (f[0].empty() || f[1].empty()) problems.append(where + QStringLiteral(": empty name"));
    if (entries.contains(entry)) problems.append(where + QStringLiteral(": entry given twice"));
    entries.insert(entry);
    const QString zone = Q(f[2]);
    if (!kZone.match(zone).hasMatch() || zone.toDouble() < kMinZoneHours ||
        zone.toDouble() > kMaxZoneHours) {
      problems.append(where + QStringLiteral(": zone ") + zone);
    }
    if (!IsWholeInRange(f[3], 0, 90)) problems.append(where + QStringLiteral(": latitude degrees"));
    if (!kMinutes.match(Q(f[4])).hasMatch())
      problems.append(where + QStringLiteral(": latitude minutes"));
    if (f[6] != "N" && f[6] != "S") problems.append(where + QStringLiteral(": N/S"));
    if (!IsWholeInRange(f[7], 0, 180))
      problems.append(where + QStringLiteral(": longitude degrees"));
    if (!kMinutes.match(Q(f[8])).hasMatch())
      problems.append(where + QStringLiteral(": longitude minutes"));
    if (f[10] != "E" && f[10] != "W") problems.append(where + QStringLiteral(": E/W"));
    if (first > 0) {
      const std::string* before = f - kLocationFields;
      const int byPrefix = CompareListOrder(before[0], f[0]);
      // Records sort by prefix, then by place within a prefix. An equal place counts as out of
      // order.
      if (byPrefix > 0 || (byPrefix == 0 && CompareListOrder(before[1], f[1]) >= 0)) {
        problems.append(where + QStringLiteral(": out of order after the record before"));
      }
    }
  }
  return problems;
}

const QStringList& FeatureNames() {
  // The reference list of the feature table's 164 names, shared with the asset tests.
  static const QStringList kNames = [] {
    QStringList names;
    QFile file(QStringLiteral(SELENARA_SOURCE_DIR "/tests/data/assets/feature_names.txt"));
    if (file.open(QIODevice::ReadOnly)) {
      for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#')) names << QString::fromUtf8(line);
      }
    }
    return names;
  }();
  return kNames;
}

}  // namespace TextDataChecks
