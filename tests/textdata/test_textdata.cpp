// Invariants of the shipped text data (data/captions.dat, data/moondata.001-006,
// data/latlong.dat), and proof on small fixtures that each check catches its fault.
#include <QFile>
#include <QSet>
#include <QtTest>

#include "text_data_checks.h"

using TextDataChecks::CategoryKind;

namespace {

// How a fixture or shipped file is checked.
enum class Check { kFeatures, kGeneral, kMissions, kCaptions, kLocations };

// Maps a Check to its checker. All three category kinds go to CategoryFile with the matching
// CategoryKind, so a fixture and a shipped file of the same kind meet the same rules.
QStringList Run(Check check, const QString& name, const std::string& bytes) {
  switch (check) {
    case Check::kFeatures:
      return TextDataChecks::CategoryFile(name, bytes, CategoryKind::kFeatures);
    case Check::kGeneral:
      return TextDataChecks::CategoryFile(name, bytes, CategoryKind::kGeneral);
    case Check::kMissions:
      return TextDataChecks::CategoryFile(name, bytes, CategoryKind::kMissions);
    case Check::kCaptions:
      return TextDataChecks::CaptionsFile(name, bytes);
    case Check::kLocations:
      return TextDataChecks::LocationFile(name, bytes);
  }
  // Reached only for a value outside the five enumerators, since every case returns.
  return {};
}

// A sound captions file: one two-sentence description per feature name, with replacements
// for the names given, and extra records after it.
QByteArray Captions(const QHash<QString, QString>& replaced = {}, const QByteArray& extra = {}) {
  // Walks the reference list in its own order and writes each distinct name once. The set skips
  // the second "Apennine Mts", which would otherwise be reported as a key given twice.
  QByteArray bytes;
  QSet<QString> written;
  for (const QString& name : TextDataChecks::FeatureNames()) {
    if (written.contains(name)) continue;
    written.insert(name);
    // A replaced name takes its given text. Any other name gets the default, which has two
    // sentences and so passes the sentence count.
    const QString description =
        replaced.value(name, QStringLiteral("A feature of the Moon. It honours someone."));
    // A null text such as kDropped leaves the record out; an empty but non-null text would still
    // be written.
    if (description.isNull()) continue;
    bytes += name.toLatin1() + ",\"" + description.toLatin1() + "\"\r\n";
  }
  return bytes + extra;
}

// Null rather than empty, so Captions can tell it apart with isNull.
const QString kDropped;  // a null text: the record is left out

std::string Bytes(const QByteArray& bytes) {
  return bytes.toStdString();
}

}  // namespace

Q_DECLARE_METATYPE(Check)

class TestTextData : public QObject {
  Q_OBJECT

 private slots:
  void featureNameList();
  void shippedFiles_data();
  void shippedFiles();
  void faultsAreReported_data();
  void faultsAreReported();
};

void TestTextData::featureNameList() {
  // Guards the reference list itself: 164 rows, one name used twice.
  const QStringList& names = TextDataChecks::FeatureNames();
  QCOMPARE(names.size(), 164);
  // Building a set drops the repeated name: 164 rows less one duplicate leaves 163.
  QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 163);
  QCOMPARE(names.count(QStringLiteral("Apennine Mts")), 2);
}

void TestTextData::shippedFiles_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<Check>("check");
  QTest::newRow("captions") << "captions.dat" << Check::kCaptions;
  QTest::newRow("locations") << "latlong.dat" << Check::kLocations;
  QTest::newRow("craters") << "moondata.001" << Check::kFeatures;
  QTest::newRow("maria") << "moondata.002" << Check::kFeatures;
  QTest::newRow("mountains") << "moondata.003" << Check::kFeatures;
  QTest::newRow("other features") << "moondata.004" << Check::kFeatures;
  QTest::newRow("general") << "moondata.005" << Check::kGeneral;
  QTest::newRow("missions") << "moondata.006" << Check::kMissions;
}

void TestTextData::shippedFiles() {
  QFETCH(QString, file);
  QFETCH(Check, check);
  // SELENARA_SOURCE_DIR is joined to "/data/" by string-literal concatenation, so it has to expand
  // to a string literal.
  QFile data(QStringLiteral(SELENARA_SOURCE_DIR "/data/") + file);
  QVERIFY2(data.open(QIODevice::ReadOnly), qPrintable(file + ": " + data.errorString()));
  const QByteArray bytes = data.readAll();
  const QStringList problems = Run(check, file, Bytes(bytes));
  // Counts every problem but prints only the first ten, joined by semicolons.
  QVERIFY2(problems.isEmpty(),
           qPrintable(QStringLiteral("%1 problems, first: %2")
                          .arg(problems.size())
                          .arg(problems.mid(0, 10).join(QStringLiteral("; ")))));
  qInfo("%s: %lld lines", qPrintable(file), static_cast<long long>(bytes.count('\n')));
}

void TestTextData::faultsAreReported_data() {
  QTest::addColumn<Check>("check");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("expected");  // a message part, or empty for a sound file

  const QByteArray abbe = "Abbe\t-57.6\t+174.8\t64\tNamed after Ernst Abbe.\r\n";
  // The lower-case "abbot" after "Abbe" is in order because CompareListOrder ignores case: a, b
  // and b match, then e sorts before o.
  QTest::newRow("features: sound") << Check::kFeatures << abbe + "abbot\t+5.6\t+54.7\t10\tx\r\n"
                                   << QString();
  QTest::newRow("features: double quote")
      << Check::kFeatures << QByteArray("Abbe\t-57.6\t+174.8\t64\t\"Sea\"\r\n")
      << "moondata: row 1: double quote";
  // Six cells exceed kMaxCells, so the row is reported and its other checks are skipped.
  QTest::newRow("features: six cells")
      << Check::kFeatures << QByteArray("Abbe\t-57.6\t+174.8\t64\ta\tb\r\n")
      << "moondata: row 1: 6 cells";
  // IsSignedDegrees requires a leading sign, so 57.6 fails.
  QTest::newRow("features: unsigned latitude")
      << Check::kFeatures << QByteArray("Abbe\t57.6\t+174.8\t64\ta\r\n")
      << "moondata: row 1: latitude";
  QTest::newRow("features: longitude past 180")
      << Check::kFeatures << QByteArray("Abbe\t-57.6\t+185.2\t64\ta\r\n")
      << "moondata: row 1: longitude";
  QTest::newRow("features: accented byte")
      << Check::kFeatures << QByteArray("Abb\xe9\t-57.6\t+174.8\t64\ta\r\n")
      << "moondata: row 1: not printable ASCII";
  QTest::newRow("features: line feeds only")
      << Check::kFeatures << QByteArray("Abbe\t-57.6\t+174.8\t64\ta\n") << "LF without CR";
  QTest::newRow("features: last line open")
      << Check::kFeatures << abbe + "Abbot\t+5.6\t+54.7\t10\tx"
      << "line 2: no line end";
  // Digit runs compare by value, so 2 comes before 10; plain byte order would put "Luna 10" first,
  // since '1' sorts before '2'.
  QTest::newRow("general: numbers by value")
      << Check::kGeneral << QByteArray("Luna 2\tx\r\nLuna 10\ty\r\n") << QString();
  QTest::newRow("general: out of order")
      << Check::kGeneral << QByteArray("Luna 10\tx\r\nLuna 2\ty\r\n") << "row 2: out of order";
  QTest::newRow("general: no value")
      << Check::kGeneral << QByteArray("Mean radius\r\n") << "row 1: no value";
  QTest::newRow("missions: bad launch date")
      << Check::kMissions << QByteArray("Luna 9\tUSSR\t1966-02-30\tlanding\tx\r\n")
      << "row 1: launch date";

  QTest::newRow("captions: sound") << Check::kCaptions << Captions() << QString();
  QTest::newRow("captions: abbreviation is no sentence end")
      << Check::kCaptions
      << Captions({{"Tycho", "Made about c. 100 million years ago. It is bright."}}) << QString();
  // Appended after the generated set, whose records stay sound, so the fault comes from the key
  // missing from the reference list.
  QTest::newRow("captions: unknown key")
      << Check::kCaptions << Captions({}, "Tychoo,\"A crater. It is far.\"\r\n")
      << "key 'Tychoo': not a feature name";
  QTest::newRow("captions: key twice")
      << Check::kCaptions << Captions({}, "Tycho,\"A crater. It is far.\"\r\n")
      << "key 'Tycho': given twice";
  // kDropped leaves the Mt Piton record out, so the pass over all names finds it without a key.
  QTest::newRow("captions: name without key")
      << Check::kCaptions << Captions({{"Mt Piton", kDropped}}) << "no description for 'Mt Piton'";
  // "Plato" also counts as one sentence, so a second message appears; the test looks only for its
  // own part in the joined list.
  QTest::newRow("captions: description equals a name")
      << Check::kCaptions << Captions({{"Tycho", "Plato"}})
      << "key 'Tycho': description equals a feature name";
  // One closing full stop at the end gives a count of 1, below kMinSentences.
  QTest::newRow("captions: one sentence")
      << Check::kCaptions << Captions({{"Beer", "A small crater near Archimedes."}})
      << "key 'Beer': 1 sentences";
  // Each full stop before a blank and a capital counts, plus the final one: 5, above
  // kMaxSentences.
  QTest::newRow("captions: five sentences")
      << Check::kCaptions << Captions({{"Beer", "One. Two. Three. Four. Five."}})
      << "key 'Beer': 5 sentences";
  // Written raw, the inner quotes break the one-record-a-line pattern that CaptionsFile matches
  // each line against.
  QTest::newRow("captions: double quote breaks the pairs")
      << Check::kCaptions << Captions({{"Beer", "The \"Beer\" crater. It is small."}})
      << "stray double quote";
  // A lone key line after the last full record; the test expects the odd-field-count message.
  QTest::newRow("captions: last key alone")
      << Check::kCaptions << Captions({}, "Tycho\r\n") << "last key has no description";

  // Eleven fields in the order LocationFile reads them: zone 10, latitude 33 52 S, longitude 151
  // 13 E.
  const QByteArray sydney = "Australia,Sydney,10,33,52,0,S,151,13,0,E\r\n";
  // Expected sound. It covers a quoted first field holding a comma, a negative zone, and a
  // fractional zone with two decimals.
  QTest::newRow("locations: sound")
      << Check::kLocations
      << sydney + "\"Bonaire, Saba\",Kralendijk,-4,12,09,0,N,68,16,0,W\r\n" +
             "Nepal,Kathmandu,5.75,27,43,0,N,85,19,0,E\r\n"
      << QString();
  QTest::newRow("locations: ten fields")
      << Check::kLocations << QByteArray("Australia,Sydney,10,33,52,0,S,151,13,0\r\n")
      << "10 fields, not whole records of 11";
  // Minutes must be two digits with the first from 0 to 5, so 60 fails.
  QTest::newRow("locations: sixty minutes")
      << Check::kLocations << QByteArray("Australia,Sydney,10,33,60,0,S,151,13,0,E\r\n")
      << "record 1 (Australia - Sydney): latitude minutes";
  QTest::newRow("locations: one-digit minutes")
      << Check::kLocations << QByteArray("Australia,Sydney,10,33,52,0,S,151,5,0,E\r\n")
      << "longitude minutes";
  QTest::newRow("locations: latitude past 90")
      << Check::kLocations << QByteArray("Australia,Sydney,10,93,52,0,S,151,13,0,E\r\n")
      << "latitude degrees";
  QTest::newRow("locations: zone past 14")
      << Check::kLocations << QByteArray("Kiribati,Nowhere,15,1,52,0,N,157,20,0,W\r\n")
      << "zone 15";
  QTest::newRow("locations: zone not a number")
      << Check::kLocations << QByteArray("Australia,Sydney,AEST,33,52,0,S,151,13,0,E\r\n")
      << "zone AEST";
  QTest::newRow("locations: lower-case hemisphere")
      << Check::kLocations << QByteArray("Australia,Sydney,10,33,52,0,s,151,13,0,E\r\n") << "N/S";
  // Same prefix, so the places decide: Perth sorts before Sydney and may not follow it.
  QTest::newRow("locations: out of order")
      << Check::kLocations << sydney + "Australia,Perth,8,31,57,0,S,115,51,0,E\r\n"
      << "record 2 (Australia - Perth): out of order";
  // Equal places compare as 0, so the repeat is also reported as out of order; the test looks only
  // for the given-twice message.
  QTest::newRow("locations: entry twice")
      << Check::kLocations << sydney + sydney << "record 2 (Australia - Sydney): entry given twice";
}

void TestTextData::faultsAreReported() {
  QFETCH(Check, check);
  QFETCH(QByteArray, bytes);
  QFETCH(QString, expected);
  // The name makes messages begin with the prefixes the expected parts use, such as "moondata: row
  // 1".
  const QString name = check == Check::kCaptions    ? QStringLiteral("captions")
                       : check == Check::kLocations ? QStringLiteral("latlong")
                                                    : QStringLiteral("moondata");
  const QStringList problems = Run(check, name, Bytes(bytes));
  if (expected.isEmpty()) {
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    return;
  }
  const QString all = problems.join(QStringLiteral("; "));
  // A substring match against all messages, so a fixture may raise other faults besides the one
  // named.
  QVERIFY2(all.contains(expected),
           qPrintable(QStringLiteral("expected '%1' in: %2").arg(expected, all)));
}

QTEST_GUILESS_MAIN(TestTextData)
#include "test_textdata.moc"
