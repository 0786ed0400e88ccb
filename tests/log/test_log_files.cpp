/*
 * In-process tests of the log's file formats and of the observing programmes, run over the shipped
 * feature catalogue. They cover feature keys and name lookup, the CSV reader and formula guard,
 * round trips of log CSV export and import, the text report, the entry filter, and the programme
 * reader with its progress count and window planner. Features builds one LoggedFeatures for the
 * whole run, and IndexOf finds catalogue rows by name and optional diameter so that namesakes can
 * be told apart. Entry builds a complete LogEntry and works out its figures. SoundCells, Joined
 * and Csv build CSV text in which a test changes a single cell.
 */
#include <QtTest>
#include <clocale>
#include <cmath>

#include "ephemeris/lunar_sites.h"
#include "ephemeris/precise_moon.h"
#include "features/feature_key.h"
#include "log/csv_table.h"
#include "log/entry_figures.h"
#include "log/entry_filter.h"
#include "log/log_csv.h"
#include "log/log_report.h"
#include "log/logged_features.h"
#include "log/programme.h"
#include "log/programme_plan.h"
#include "tests/log/shipped_catalogue.h"

namespace {

// ImportRecomputesTheFigures relies on this instant equalling the start cell in SoundCells,
// because it recomputes the Moon figures at kEvening for an entry that was imported from that
// cell.
constexpr Instant kEvening = Instant::FromUnixSeconds(1805228700);  // 2027-03-16T20:25:00Z
// Figures read back from a file carry the decimals written; the Moon moves less than that.
constexpr double kWrittenDegreesTolerance = 0.0006;

// A function-local static, built on first use and shared by every test, so the key table is made
// only once.
const LoggedFeatures& Features() {
  static const LoggedFeatures kFeatures(ShippedCatalogue().features);
  return kFeatures;
}

// A diameter below 0 takes the first row with the name; otherwise the diameter must match within 1
// km, so ("Walter", 1.3) and ("Walter", 134) pick two different rows. A name that is not found
// stops the run with qFatal.
std::size_t IndexOf(const std::string& name, double diameterKm = -1) {
  const std::vector<NamedFeature>& all = ShippedCatalogue().features;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].name == name && (diameterKm < 0 || std::fabs(all[i].diameterKm - diameterKm) < 1))
      return i;
  }
  qFatal("no feature %s", name.c_str());
}

// Text in every script an observer might write notes in, with the marks that join, turn and
// widen them.
const char* const kEveryScript =
    "Latin \xC3\xA9\xC3\xB1\xC3\xBC\xC3\x9F \xC5\x93 | Greek "
    "\xCE\xA3\xCE\xB5\xCE\xBB\xCE\xAE\xCE\xBD\xCE\xB7 | "
    "Cyrillic \xD0\x9B\xD1\x83\xD0\xBD\xD0\xB0 | Armenian \xD4\xBC\xD5\xB8\xD6\x82\xD5\xB6\xD5\xA1 "
    "| "
    "Hebrew \xD7\x99\xD7\xA8\xD7\x97 | Arabic \xD9\x82\xD9\x85\xD8\xB1 \xE2\x80\x8F | "
    "Devanagari \xE0\xA4\x9A\xE0\xA4\x82\xE0\xA4\xA6\xE0\xA5\x8D\xE0\xA4\xB0 | "
    "Bengali \xE0\xA6\x9A\xE0\xA6\xBE\xE0\xA6\x81\xE0\xA6\xA6 | Tamil "
    "\xE0\xAE\xA8\xE0\xAE\xBF\xE0\xAE\xB2\xE0\xAE\xBE | "
    "Thai "
    "\xE0\xB8\x94\xE0\xB8\xA7\xE0\xB8\x87\xE0\xB8\x88\xE0\xB8\xB1\xE0\xB8\x99\xE0\xB8\x97\xE0\xB8"
    "\xA3\xE0\xB9\x8C | "
    "Georgian \xE1\x83\x9B\xE1\x83\x97\xE1\x83\x95\xE1\x83\x90\xE1\x83\xA0\xE1\x83\x94 | "
    "Ethiopic \xE1\x8C\xA8\xE1\x88\xA8\xE1\x89\x83 | Cherokee \xE1\x8F\x8C\xE1\x8E\xB3\xE1\x8F\x83 "
    "| "
    "Hangul \xEB\x8B\xAC | CJK \xE6\x9C\x88\xE4\xBA\xAE | Kana \xE3\x81\xA4\xE3\x81\x8D | "
    "Tibetan \xE0\xBD\x9F\xE0\xBE\xB3\xE0\xBC\x8B\xE0\xBD\x96\xE0\xBC\x8B | "
    "Mongolian \xE1\xA0\xB0\xE1\xA0\xA0\xE1\xA0\xB7\xE1\xA0\xA0 | "
    "Gothic \xF0\x90\x8C\xB0\xF0\x90\x8C\xB1 | Emoji "
    "\xF0\x9F\x8C\x95\xF0\x9F\x94\xAD\xE2\x80\x8D\xF0\x9F\x91\xA9 | "
    "combining a\xCC\x8A e\xCC\x81 | zero width \xE2\x80\x8B\xE2\x80\x8C | BOM \xEF\xBB\xBF inside";

// The end is 3900 s (65 min) after the start. Features are logged in the order given, and
// WorkOutFigures receives their catalogue rows in the same order, so each sun altitude lands on
// its own feature.
LogEntry Entry(const std::vector<std::size_t>& features, const std::string& notes) {
  LogEntry e;
  e.start = kEvening;
  e.end = kEvening.PlusSeconds(3900);
  e.site = {51.4769, -0.0005};
  e.placeName = "Greenwich";
  e.zoneId = "Europe/London";
  e.magnification = 120;
  e.seeing = 3;
  e.transparency = 4;
  e.notes = notes;
  std::vector<const NamedFeature*> located;
  for (const std::size_t i : features) {
    e.features.push_back(Features().Logged(i));
    located.push_back(&ShippedCatalogue().features[i]);
  }
  WorkOutFigures(e, located);
  return e;
}

// The header comes from the same column list the exporter uses. Each record passed in has no
// terminator, so CR LF is added here.
std::string Csv(const std::vector<std::string>& records) {
  std::string text = CsvRecord(LogCsvColumns());
  for (const std::string& r : records) text += r + "\r\n";
  return text;
}

// A sound record; a test changes one cell of it.
std::vector<std::string> SoundCells() {
  // Eighteen cells in the export's column order. The six Moon figures and the sun altitudes are
  // empty; the instrument is "Dob", the eyepiece "25 mm", the magnification 48, the seeing 2 and
  // the transparency 4.
  return {"2027-03-16T20:25:00Z",
          "",
          "Copernicus",
          "51.5",
          "-0.1",
          "Dob",
          "25 mm",
          "48",
          "2",
          "4",
          "notes",
          "",
          "",
          "",
          "",
          "",
          "",
          ""};
}

// CsvRecord ends its record with a two-character CR LF; dropping it lets Csv add the terminator
// back and lets a test place records freely.
std::string Joined(std::vector<std::string> cells) {
  std::string record = CsvRecord(cells);
  return record.substr(0, record.size() - 2);
}

}  // namespace

class TestLogFiles : public QObject {
  Q_OBJECT

 private slots:
  void KeysNameFeaturesByTheirGazetteerName_data();
  void KeysNameFeaturesByTheirGazetteerName();
  void EveryKeyIsOneFeature();
  void NamesAndKeysFindFeatures_data();
  void NamesAndKeysFindFeatures();
  void EveryFileNameLeadsBackToItsFeature();

  void GuardKeepsFormulasAsText_data();
  void GuardKeepsFormulasAsText();
  void ReaderFollowsRfc4180_data();
  void ReaderFollowsRfc4180();
  void ReaderNamesTheBrokenLine_data();
  void ReaderNamesTheBrokenLine();

  void NastiestTextsRoundTrip_data();
  void NastiestTextsRoundTrip();
  void NumbersKeepThePointUnderADecimalCommaLocale();
  void ImportRecomputesTheFigures();
  void ImportIsAllOrNoneAndNamesTheBadLine_data();
  void ImportIsAllOrNoneAndNamesTheBadLine();
  void EyepieceCellSplitsOffABarlow();

  void ReportReadsAsAnObserverWritesIt();
  void FilterCombinesItsConditions_data();
  void FilterCombinesItsConditions();

  void ShippedProgrammesNameKnownFeatures();
  void ColongitudeRangesPutTheSunLowOverTheFeature();
  void ProgrammeReaderNamesTheBadLine_data();
  void ProgrammeReaderNamesTheBadLine();
  void ProgressCountsSeenItems();
  void NextWindowKeepsTheItemsLight();
};

void TestLogFiles::KeysNameFeaturesByTheirGazetteerName_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<double>("diameterKm");
  QTest::addColumn<QString>("key");
  // clang-format off
  QTest::newRow("plain crater")                  << "Tycho"           << -1.0  << "tycho";
  // Two catalogue rows are named Walter. The 134 km crater takes the gazetteer spelling "walther",
  // and the 1.3 km feature keeps "walter".
  QTest::newRow("map spelling, gazetteer key")   << "Walter"          << 134.0 << "walther";
  QTest::newRow("namesake far north")            << "Walter"          << 1.3   << "walter";
  QTest::newRow("range by its Latin name")       << "Caucasus Mts"    << -1.0  << "montes-caucasus";
  QTest::newRow("valley by its Latin name")      << "Schroter Valley" << -1.0  << "vallis-schroteri";
  QTest::newRow("rille by its Latin name")       << "Hadley Rille"    << -1.0  << "rima-hadley";
  QTest::newRow("category-only mare")            << "Mare Serenitatis" << -1.0 << "mare-serenitatis";
  QTest::newRow("initial and dot")               << "J.Herschel"      << -1.0  << "j-herschel";
  // clang-format on
}

void TestLogFiles::KeysNameFeaturesByTheirGazetteerName() {
  QFETCH(QString, name);
  QFETCH(double, diameterKm);
  QFETCH(QString, key);
  const std::size_t index = IndexOf(name.toStdString(), diameterKm);
  QCOMPARE(QString::fromStdString(Features().Keys().KeyOf(index)), key);
  // The key must also lead back to the same catalogue index.
  QCOMPARE(Features().IndexOfKey(key.toStdString()), std::optional(index));
}

// Every catalogue row has one key, and no two rows share it. Each key passes LooksLikeFeatureKey
// and is found again at its own index.
void TestLogFiles::EveryKeyIsOneFeature() {
  const FeatureKeys& keys = Features().Keys();
  QCOMPARE(keys.size(), ShippedCatalogue().features.size());
  std::set<std::string> seen;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    QVERIFY2(seen.insert(keys.KeyOf(i)).second, keys.KeyOf(i).c_str());
    QVERIFY2(LooksLikeFeatureKey(keys.KeyOf(i)), keys.KeyOf(i).c_str());
    QCOMPARE(keys.Find(keys.KeyOf(i)), std::optional(i));
  }
  // The Apennines' two map rows: the second takes a number.
  QVERIFY(keys.Find("montes-apenninus~2"));
  QVERIFY(!LooksLikeFeatureKey("Tycho"));
  QVERIFY(!LooksLikeFeatureKey("tycho~0"));
  QVERIFY(!LooksLikeFeatureKey(""));
}

// Find takes map names, gazetteer spellings, any case or accents, a "key:" prefix that picks a
// namesake by key, and bare keys. An empty expected key means nullopt.
void TestLogFiles::NamesAndKeysFindFeatures_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("key");  // empty: none
  // clang-format off
  QTest::newRow("map name")                     << "Walter"             << "walther";
  QTest::newRow("gazetteer spelling")           << "Walther"            << "walther";
  QTest::newRow("typed small")                  << "walter"             << "walther";
  // The map name "walter" leads to "walther", so only the "key:" form reaches the smaller
  // namesake.
  QTest::newRow("key form names the namesake")  << "key:walter"         << "walter";
  QTest::newRow("accents and case aside")       << "SCHRÖTER VALLEY"    << "vallis-schroteri";
  QTest::newRow("bare key of a Latin name")     << "vallis-schroteri"   << "vallis-schroteri";
  QTest::newRow("unknown name")                 << "Nowhere Crater"     << "";
  QTest::newRow("unknown key")                  << "key:nowhere"        << "";
  // clang-format on
}

void TestLogFiles::NamesAndKeysFindFeatures() {
  QFETCH(QString, text);
  QFETCH(QString, key);
  const std::optional<std::size_t> found = Features().Find(text.toStdString());
  QCOMPARE(found ? QString::fromStdString(Features().Keys().KeyOf(*found)) : QString(), key);
}

// Whatever FileName writes for a feature, Find must read back to the same index. The "key:" form
// is counted separately.
void TestLogFiles::EveryFileNameLeadsBackToItsFeature() {
  int byKey = 0;
  for (std::size_t i = 0; i < ShippedCatalogue().features.size(); ++i) {
    const LoggedFeature logged = Features().Logged(i);
    const std::string name = Features().FileName(logged);
    QCOMPARE(Features().Find(name), std::optional(i));
    // rfind with position 0 matches only at the start, so this counts names that begin with
    // "key:".
    byKey += name.rfind("key:", 0) == 0;
  }
  // Only namesakes need their key; most are written by name.
  QVERIFY2(byKey > 0 && byKey < 40, qPrintable(QString::number(byKey)));
}

// A leading =, +, -, @, tab, carriage return or apostrophe gets an apostrophe in front; the same
// characters later in the text are left alone. A leading apostrophe is guarded too, so "'quoted'"
// becomes "''quoted'" and TextFromCell can remove exactly one.
void TestLogFiles::GuardKeepsFormulasAsText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("cell");
  // clang-format off
  QTest::newRow("plain")            << "Tycho rays"   << "Tycho rays";
  QTest::newRow("equals")           << "=1+1"         << "'=1+1";
  QTest::newRow("plus")             << "+44 call"     << "'+44 call";
  QTest::newRow("minus")            << "-2 deg"       << "'-2 deg";
  QTest::newRow("at")               << "@SUM(A1)"     << "'@SUM(A1)";
  QTest::newRow("tab")              << "\tindent"     << "'\tindent";
  QTest::newRow("carriage return")  << "\rx"          << "'\rx";
  QTest::newRow("apostrophe")       << "'quoted'"     << "''quoted'";
  QTest::newRow("equals later")     << "a=b"          << "a=b";
  QTest::newRow("empty")            << ""             << "";
  // clang-format on
}

void TestLogFiles::GuardKeepsFormulasAsText() {
  QFETCH(QString, text);
  QFETCH(QString, cell);
  QCOMPARE(QString::fromStdString(GuardedText(text.toStdString())), cell);
  // Each row is checked both ways: guarding the text gives the cell, and reading the cell gives
  // the text back.
  QCOMPARE(QString::fromStdString(TextFromCell(cell.toStdString())), text);
}

// Each record's cells are joined with "|", and "lines" holds the file line on which each record
// starts.
void TestLogFiles::ReaderFollowsRfc4180_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QStringList>("records");  // cells joined by "|", records as items
  QTest::addColumn<QList<int>>("lines");
  // clang-format off
  QTest::newRow("CR LF")                 << QByteArray("a,b\r\nc,d\r\n")        << QStringList{"a|b", "c|d"} << QList<int>{1, 2};
  QTest::newRow("LF, last without end")  << QByteArray("a,b\nc,d")              << QStringList{"a|b", "c|d"} << QList<int>{1, 2};
  // A bare CR ends a record, just as CR LF and LF do.
  QTest::newRow("bare CR")               << QByteArray("a\rb\r")                << QStringList{"a", "b"}     << QList<int>{1, 2};
  QTest::newRow("byte-order mark")       << QByteArray("\xEF\xBB\xBFx,y\r\n")   << QStringList{"x|y"}        << QList<int>{1};
  QTest::newRow("quoted comma")          << QByteArray("\"a,b\",c\r\n")         << QStringList{"a,b|c"}      << QList<int>{1};
  QTest::newRow("doubled quote")         << QByteArray("\"say \"\"hi\"\"\"\r\n") << QStringList{"say \"hi\""} << QList<int>{1};
  QTest::newRow("line break kept")       << QByteArray("\"1\r\n2\n3\",x\r\ny\r\n") << QStringList{"1\r\n2\n3|x", "y"} << QList<int>{1, 4};
  QTest::newRow("empty cells")           << QByteArray(",,\r\n")               << QStringList{"||"}         << QList<int>{1};
  QTest::newRow("blank lines skipped")   << QByteArray("a\r\n\r\nb\r\n")       << QStringList{"a", "b"}     << QList<int>{1, 3};
  QTest::newRow("empty quoted cell")     << QByteArray("\"\",a\r\n")           << QStringList{"|a"}         << QList<int>{1};
  // clang-format on
}

void TestLogFiles::ReaderFollowsRfc4180() {
  QFETCH(QByteArray, text);
  QFETCH(QStringList, records);
  QFETCH(QList<int>, lines);
  const CsvRead read = ReadCsv(text.toStdString());
  // A readable file leaves the error empty.
  QCOMPARE(QString::fromStdString(read.error), QString());
  QStringList found;
  QList<int> foundLines;
  for (const CsvRecordRead& r : read.records) {
    QStringList cells;
    for (const std::string& c : r.cells) cells << QString::fromStdString(c);
    found << cells.join('|');
    foundLines << static_cast<int>(r.line);
  }
  QCOMPARE(found, records);
  QCOMPARE(foundLines, lines);
}

void TestLogFiles::ReaderNamesTheBrokenLine_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("error");
  // clang-format off
  QTest::newRow("quote never closed")      << QByteArray("a\r\n\"open\r\nmore\r\n") << "line 2: a quoted cell is not closed before the end of the file";
  QTest::newRow("quote inside plain cell") << QByteArray("a\r\nb\"c\r\n")          << "line 2: a quote inside a cell that is not quoted";
  QTest::newRow("text after closing quote") << QByteArray("\"a\nb\"c,d\r\n")       << "line 2: text follows a closing quote";
  // clang-format on
}

void TestLogFiles::ReaderNamesTheBrokenLine() {
  QFETCH(QByteArray, text);
  QFETCH(QString, error);
  QCOMPARE(QString::fromStdString(ReadCsv(text.toStdString()).error), error);
}

void TestLogFiles::NastiestTextsRoundTrip_data() {
  QTest::addColumn<QByteArray>("notes");
  QTest::addColumn<QByteArray>("instrument");
  // The 40-byte piece repeated 250 times gives 10,000 bytes, with quotes, commas and a CR LF in
  // every piece.
  const QByteArray tenKb = QByteArray("Ten kilobytes, \"quoted\", with, commas;\r\n").repeated(250);
  // clang-format off
  QTest::newRow("commas and quotes")     << QByteArray("Seeing \"good\", then poor, then \"\"")  << QByteArray("Dob, 200 mm \"truss\"");
  QTest::newRow("line breaks of every kind") << QByteArray("one\r\ntwo\nthree\rfour\r\n")    << QByteArray("Refractor");
  // Both cells start with "=", so both must come back through the guard unchanged.
  QTest::newRow("leading equals")        << QByteArray("=HYPERLINK(\"http://x\")")             << QByteArray("=cmd|' /C calc'!A0");
  QTest::newRow("leading plus, minus, at, tab") << QByteArray("+1 -2 @3\t4")                   << QByteArray("-Scope");
  QTest::newRow("leading apostrophe")    << QByteArray("'twas brillig")                         << QByteArray("'Scope'");
  QTest::newRow("ten kilobytes")         << tenKb                                               << QByteArray("Scope");
  QTest::newRow("every script")          << QByteArray(kEveryScript)                            << QByteArray("\xE6\x9C\x9B\xE9\x81\xA0\xE9\x8F\xA1 \xD7\x98\xD7\x9C\xD7\xA1\xD7\xA7\xD7\x95\xD7\xA4");
  QTest::newRow("empty")                 << QByteArray()                                        << QByteArray();
  // clang-format on
}

void TestLogFiles::NastiestTextsRoundTrip() {
  QFETCH(QByteArray, notes);
  QFETCH(QByteArray, instrument);
  // The first entry holds Copernicus and both Walters, so at least one namesake must travel in key
  // form and still come back as the right feature.
  const std::vector<LogEntry> entries = {
      Entry({IndexOf("Copernicus"), IndexOf("Walter", 1.3), IndexOf("Walter", 134)},
            notes.toStdString()),
      Entry({IndexOf("Tycho")}, "second"),
  };
  // Every entry gets the same instrument names; the eyepiece text includes the " + " joiner that
  // SplitEyepieceCell looks for.
  const EntryInstrumentNames names{instrument.toStdString(), "Plossl 25 mm + 2x Barlow"};
  const std::string text = LogCsvText(entries, Features(), [&](const LogEntry&) { return names; });
  const LogCsvImport read = ReadLogCsv(text, "log.csv", Features(), "Europe/London");
  QCOMPARE(QString::fromStdString(read.error), QString());
  QCOMPARE(read.entries.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const LogEntry& a = entries[i];
    const LogEntry& b = read.entries[i].entry;
    QCOMPARE(QByteArray::fromStdString(b.notes), QByteArray::fromStdString(a.notes));
    // The instrument cell comes back byte for byte in the import's telescope field.
    QCOMPARE(QByteArray::fromStdString(read.entries[i].telescope), instrument);
    QCOMPARE(read.entries[i].eyepiece, names.eyepiece);
    QCOMPARE(b.start, a.start);
    QCOMPARE(b.end, a.end);
    QCOMPARE(b.site.latitudeDeg, a.site.latitudeDeg);
    QCOMPARE(b.site.longitudeDeg, a.site.longitudeDeg);
    QCOMPARE(b.magnification, a.magnification);
    QCOMPARE(b.seeing, a.seeing);
    QCOMPARE(b.transparency, a.transparency);
    QCOMPARE(b.features.size(), a.features.size());
    for (std::size_t f = 0; f < a.features.size(); ++f) {
      QCOMPARE(b.features[f].key, a.features[f].key);
      // Sun altitudes and colongitude agree because import works them out again from the same
      // start and site; they are not taken from the file.
      QCOMPARE(b.features[f].sunAltitudeDeg, a.features[f].sunAltitudeDeg);
    }
    QCOMPARE(b.figures.colongitudeDeg, a.figures.colongitudeDeg);
  }
  // Nothing a spreadsheet would run: every text cell that could start a formula has the mark.
  for (const CsvRecordRead& record : ReadCsv(text).records) {
    for (const std::size_t column : {2, 5, 6, 10}) {
      const std::string& cell = record.cells[column];
      QVERIFY2(cell.empty() || std::string("=+-@\t\r").find(cell[0]) == std::string::npos,
               cell.substr(0, 20).c_str());
    }
  }
}

void TestLogFiles::NumbersKeepThePointUnderADecimalCommaLocale() {
  // The string setlocale returns may be overwritten by the next call, so it is copied into keep
  // before the locale is changed.
  const char* const previous = std::setlocale(LC_ALL, nullptr);
  const std::string keep = previous ? previous : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) QSKIP("the de_DE.UTF-8 locale is not installed");
  const LogEntry entry = Entry({IndexOf("Plato")}, "n");
  const std::string text = LogCsvText({entry}, Features(), {});
  const LogCsvImport read = ReadLogCsv(text, "log.csv", Features(), "UTC");
  // The locale is restored before any check, because a failing QVERIFY returns at once and would
  // otherwise leave a decimal-comma locale for later tests.
  std::setlocale(LC_ALL, keep.c_str());
  // The site is written with a point and no thousands grouping, even though de_DE would use a
  // comma.
  QVERIFY(text.find("51.4769,-0.0005") != std::string::npos);
  QCOMPARE(QString::fromStdString(read.error), QString());
  QCOMPARE(read.entries.front().entry.site.latitudeDeg, 51.4769);
}

// The file claims 999 for each of the six Moon figures and 99 for both sun altitudes. The imported
// entry must hold the figures ComputeMoonFigures gives at that start and site instead.
void TestLogFiles::ImportRecomputesTheFigures() {
  std::vector<std::string> cells = SoundCells();
  cells[2] = "Copernicus; Tycho";
  // Figures a file claims are not taken.
  for (int c = 11; c <= 16; ++c) cells[c] = "999";
  cells[17] = "99; 99";
  const LogCsvImport read = ReadLogCsv(Csv({Joined(cells)}), "log.csv", Features(), "UTC");
  QCOMPARE(QString::fromStdString(read.error), QString());
  const LogEntry& e = read.entries.front().entry;
  const MoonFigures m = ComputeMoonFigures(kEvening, {51.5, -0.1});
  QCOMPARE(e.figures.colongitudeDeg, m.colongitudeDeg);
  QCOMPARE(e.figures.illuminatedFraction, m.illuminatedFraction);
  QCOMPARE(e.figures.ageDays, m.ageDays);
  QCOMPARE(e.figures.librationLatDeg, m.librationLatDeg);
  QCOMPARE(e.figures.librationLonDeg, m.librationLonDeg);
  QCOMPARE(e.figures.moonAltitudeDeg, m.altitudeDeg);
  const NamedFeature& tycho = ShippedCatalogue().features[IndexOf("Tycho")];
  // The second feature is Tycho, and its sun altitude comes from its catalogue position and the
  // sub-solar point of the recomputed figures.
  QCOMPARE(e.features[1].sunAltitudeDeg,
           SunAltitudeAtSiteDeg(tycho.latDeg, tycho.lonDeg, m.subsolarLatDeg, m.subsolarLonDeg));
  // Written back, the figures are the recomputed ones to their decimals.
  const CsvRead again = ReadCsv(LogCsvText({e}, Features(), {}));
  QVERIFY(std::fabs(std::stod(again.records[1].cells[11]) - m.colongitudeDeg) <
          kWrittenDegreesTolerance);
}

// The error is expected in full, including the file name and the line where the changed record
// starts.
void TestLogFiles::ImportIsAllOrNoneAndNamesTheBadLine_data() {
  QTest::addColumn<int>("column");  // the cell of the third record that is changed
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("error");
  // clang-format off
  QTest::newRow("start not ISO")      << 0  << "2027-03-16 20:25"  << "log.csv line 4: start_utc \"2027-03-16 20:25\" is not YYYY-MM-DDTHH:MM:SSZ";
  QTest::newRow("impossible date")    << 0  << "2027-02-30T20:25:00Z" << "log.csv line 4: start_utc \"2027-02-30T20:25:00Z\" is not YYYY-MM-DDTHH:MM:SSZ";
  QTest::newRow("end before start")   << 1  << "2027-03-16T20:00:00Z" << "log.csv line 4: The end comes before the start.";
  // An empty features cell is refused, not read as an entry without features.
  QTest::newRow("no feature")         << 2  << ""                  << "log.csv line 4: no feature is named";
  QTest::newRow("unknown feature")    << 2  << "Tycho; Atlantis"   << "log.csv line 4: no feature is called \"Atlantis\"";
  QTest::newRow("latitude too far")   << 3  << "91"                << "log.csv line 4: site_lat_deg \"91\" is not a latitude from -90 to 90";
  // A decimal comma is not read as a point; the whole cell is refused as a longitude.
  QTest::newRow("decimal comma")      << 4  << "-0,1"              << "log.csv line 4: site_lon_deg \"-0,1\" is not a longitude from -180 to 180";
  QTest::newRow("magnification zero") << 7  << "0"                 << "log.csv line 4: magnification \"0\" is not a positive number";
  QTest::newRow("seeing six")         << 8  << "6"                 << "log.csv line 4: seeing \"6\" is not 1 to 5 (I to V)";
  QTest::newRow("transparency word")  << 9  << "good"              << "log.csv line 4: transparency \"good\" is not 1 to 5";
  // The error shows the line break as the two characters backslash and n, so the message itself
  // stays on one line.
  QTest::newRow("instrument broken")  << 5  << "a\nb"              << "log.csv line 4: the instrument \"a\\nb\" is too long or holds a line break";
  // clang-format on
}

void TestLogFiles::ImportIsAllOrNoneAndNamesTheBadLine() {
  QFETCH(int, column);
  QFETCH(QString, value);
  QFETCH(QString, error);
  std::vector<std::string> bad = SoundCells();
  bad[column] = value.toStdString();
  // Line 2 is a record of two lines; the bad record starts on line 4.
  std::vector<std::string> first = SoundCells();
  first[10] = "two\nlines";
  const std::string text = Csv({Joined(first), Joined(bad), Joined(SoundCells())});
  const LogCsvImport read = ReadLogCsv(text, "log.csv", Features(), "UTC");
  QCOMPARE(QString::fromStdString(read.error), error);
  QVERIFY(read.entries.empty());
}

// " + " splits the cell only when the text after it is a known Barlow; otherwise the whole cell
// stays the eyepiece.
void TestLogFiles::EyepieceCellSplitsOffABarlow() {
  const auto isBarlow = [](const std::string& name) { return name == "Tele 2x"; };
  const EyepieceCell with = SplitEyepieceCell("Nagler 9 mm + Tele 2x", isBarlow);
  QCOMPARE(with.eyepiece, std::string("Nagler 9 mm"));
  QCOMPARE(with.barlow, std::string("Tele 2x"));
  const EyepieceCell without = SplitEyepieceCell("Plossl + Kellner", isBarlow);
  QCOMPARE(without.eyepiece, std::string("Plossl + Kellner"));
  QVERIFY(without.barlow.empty());
}

void TestLogFiles::ReportReadsAsAnObserverWritesIt() {
  LogEntry e = Entry({IndexOf("Copernicus"), IndexOf("Walter", 1.3)}, "Rim sharp.\nShadow long.");
  // The figures are set by hand in the order colongitude, lit fraction, age, libration latitude,
  // libration longitude, Moon altitude, so the report's rounding can be checked: 0.5412 prints as
  // 54.1 %.
  e.figures = {12.345, 0.5412, 8.234, 1.234, -3.456, 35.21};
  e.features[0].sunAltitudeDeg = 4.46;
  // kNotWorkedOut leaves Walter without a "Sun" figure in the Features line.
  e.features[1].sunAltitudeDeg = kNotWorkedOut;
  const std::string report = LogReportText(
      {e}, Features(),
      [](const LogEntry&) {
        return EntryInstrumentNames{"Dob 200", "Plossl 10 mm"};
      },
      [](const std::string& zone, Instant) { return zone == "Europe/London" ? 0 : 99; });
  QCOMPARE(
      QString::fromStdString(report),
      QStringLiteral(
          "Observing log: 1 entry, 2027-03-16 to 2027-03-16 (UTC)\n"
          "\n"
          "2027-03-16 20:25 to 21:30 UTC+00:00, Greenwich (51.4769 N, 0.0005 W)\n"
          "  Features: Copernicus (Sun +4.5\u00B0), Walter\n"
          "  Instrument: Dob 200, Plossl 10 mm, 120x\n"
          "  Seeing III, transparency 4 of 5\n"
          "  Moon: colongitude 12.35\u00B0, 54.1 % lit, age 8.23 days, libration +1.23\u00B0 lat "
          "-3.46\u00B0 lon, altitude 35.2\u00B0\n"
          "  Notes:\n"
          "    Rim sharp.\n"
          "    Shadow long.\n"));
  // OffsetText takes seconds: -12600 s is -3.5 h, so "UTC-03:30". ClockText adds the offset it is
  // given, so 3600 s moves the shown time from 20:25 to 21:25.
  QCOMPARE(OffsetText(-12600), std::string("UTC-03:30"));
  QCOMPARE(ClockText(kEvening, 3600), std::string("2027-03-16 21:25"));
}

void TestLogFiles::FilterCombinesItsConditions_data() {
  QTest::addColumn<QString>("feature");
  QTest::addColumn<int>("fromDay");       // days after the first entry, -1 for none
  QTest::addColumn<int>("untilDay");      // -1 for none
  QTest::addColumn<int>("telescope");     // 0 for any
  QTest::addColumn<QStringList>("keys");  // a programme's keys; empty for none
  QTest::addColumn<QList<int>>("passed");
  // clang-format off
  QTest::newRow("nothing set")             << ""       << -1 << -1 << 0 << QStringList{}          << QList<int>{0, 1, 2, 3};
  QTest::newRow("part of a name")          << "coper"  << -1 << -1 << 0 << QStringList{}          << QList<int>{0, 2};
  QTest::newRow("accents and case aside")  << "SCHRÖT" << -1 << -1 << 0 << QStringList{}          << QList<int>{3};
  QTest::newRow("from a day")              << ""       << 1  << -1 << 0 << QStringList{}          << QList<int>{1, 2, 3};
  QTest::newRow("until a day, exclusive")  << ""       << -1 << 2  << 0 << QStringList{}          << QList<int>{0, 1};
  QTest::newRow("telescope")               << ""       << -1 << -1 << 7 << QStringList{}          << QList<int>{1, 3};
  QTest::newRow("programme keys")          << ""       << -1 << -1 << 0 << QStringList{"tycho", "vallis-schroteri"} << QList<int>{1, 3};
  QTest::newRow("all at once")             << "tycho"  << 1  << 3  << 7 << QStringList{"tycho"}   << QList<int>{1};
  // clang-format on
}

void TestLogFiles::FilterCombinesItsConditions() {
  QFETCH(QString, feature);
  QFETCH(int, fromDay);
  QFETCH(int, untilDay);
  QFETCH(int, telescope);
  QFETCH(QStringList, keys);
  QFETCH(QList<int>, passed);
  // Entries start one day apart, and telescope 7 is on entries 1 and 3. Entry 2 lists Copernicus
  // second, so "coper" matches entries 0 and 2. An until of day 2 excludes entry 2 itself, and in
  // the combined row only entry 1 holds Tycho within days 1–3 on telescope 7.
  std::vector<LogEntry> entries = {Entry({IndexOf("Copernicus")}, ""),
                                   Entry({IndexOf("Tycho")}, ""),
                                   Entry({IndexOf("Plato"), IndexOf("Copernicus")}, ""),
                                   Entry({IndexOf("Schroter Valley")}, "")};
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i].start = kEvening.PlusDays(double(i));
  entries[1].telescopeId = 7;
  entries[3].telescopeId = 7;
  // The index is built once over the entries and the shared features, then filtered with the
  // conditions each row sets.
  const EntryFilterIndex index(entries, Features());
  EntryFilter filter;
  filter.featureText = feature.toStdString();
  if (fromDay >= 0) filter.from = kEvening.PlusDays(fromDay);
  if (untilDay >= 0) filter.until = kEvening.PlusDays(untilDay);
  if (telescope) filter.telescopeId = telescope;
  if (!keys.isEmpty()) {
    // The optional key set is engaged only when the row gives keys; otherwise featureKeys stays
    // empty and sets no condition.
    filter.featureKeys.emplace();
    for (const QString& k : keys) filter.featureKeys->insert(k.toStdString());
  }
  QList<int> found;
  // Filter yields entry indices in entry order, which the expected lists follow.
  for (const std::size_t i : index.Filter(filter)) found << static_cast<int>(i);
  QCOMPARE(found, passed);
}

void TestLogFiles::ShippedProgrammesNameKnownFeatures() {
  const ProgrammesRead read = LoadProgrammes(SELENARA_SOURCE_DIR "/data/programmes.txt");
  QCOMPARE(QString::fromStdString(read.error), QString());
  // The shipped file must read without error and hold the two programmes in this order.
  QCOMPARE(read.programmes.size(), std::size_t(2));
  const Programme& hundred = read.programmes[0];
  const Programme& first = read.programmes[1];
  QCOMPARE(hundred.name, std::string("Selenara 100"));
  QCOMPARE(hundred.items.size(), std::size_t(100));
  QCOMPARE(first.name, std::string("First nights"));
  QVERIFY(first.items.size() >= 18 && first.items.size() <= 24);
  for (const Programme& p : read.programmes) {
    // climbs counts each item harder than the one before, starting from kEasiestItem. Each
    // programme needs at least one rise, so a list of one flat difficulty fails.
    int previousDifficulty = kEasiestItem;
    int climbs = 0;
    for (const ProgrammeItem& item : p.items) {
      QVERIFY2(Features().ByKey(item.key), item.key.c_str());
      climbs += item.difficulty > previousDifficulty;
      previousDifficulty = item.difficulty;
    }
    QVERIFY(climbs > 0);
  }
  // The first nights ask for nothing larger than a small telescope.
  for (const ProgrammeItem& item : first.items) QVERIFY(item.apertureMm <= 80);
}

void TestLogFiles::ColongitudeRangesPutTheSunLowOverTheFeature() {
  const ProgrammesRead read = LoadProgrammes(SELENARA_SOURCE_DIR "/data/programmes.txt");
  for (const Programme& p : read.programmes) {
    for (const ProgrammeItem& item : p.items) {
      if (item.light.kind != ProgrammeLightKind::Colongitude) continue;
      const NamedFeature& f = *Features().ByKey(item.key);
      // The middle of the colongitude range. When from is greater than to, the range wraps through
      // 360 and the plain mean lies opposite it, so 180 is added: 350–10 has mean 180, and adding
      // 180 gives 360, that is 0.
      double middle = (item.light.fromDeg + item.light.toDeg) / 2;
      if (item.light.fromDeg > item.light.toDeg) middle += 180;
      // With the sub-solar point on the equator, the Sun over the feature at that colongitude.
      const double sun = SunAltitudeAtSiteDeg(f.latDeg, f.lonDeg, 0.0, 90.0 - middle);
      QVERIFY2(
          sun > 0 && sun < 25,
          qPrintable(
              QStringLiteral("%1 line %2: sun %3").arg(item.key.c_str()).arg(item.line).arg(sun)));
    }
  }
}

void TestLogFiles::ProgrammeReaderNamesTheBadLine_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("error");
  const QByteArray head = "# test\nprogramme\tP\tabout\n";
  // clang-format off
  QTest::newRow("item first")        << QByteArray("item\ttycho\tsun 1-2\t1\teye\twhy\n")     << "p.txt line 1: an item before any programme";
  QTest::newRow("unknown line")      << head + "itme\ttycho\tsun 1-2\t1\teye\twhy\n"         << "p.txt line 3: \"itme\" where \"programme\" or \"item\" belongs";
  QTest::newRow("cells missing")     << head + "item\ttycho\tsun 1-2\t1\n"                   << "p.txt line 3: an item has a key, light, difficulty, instrument and reason, 3 cells given";
  QTest::newRow("light unreadable")  << head + "item\ttycho\tsunny\t1\teye\twhy\n"           << "p.txt line 3: the light \"sunny\" is not \"colongitude A-B\" (0 to 360) or \"sun A-B\" (-1 to 90)";
  // A colongitude of 360 is outside the accepted range.
  QTest::newRow("colongitude 360")   << head + "item\ttycho\tcolongitude 10-360\t1\teye\twhy\n" << "p.txt line 3: the light \"colongitude 10-360\" is not \"colongitude A-B\" (0 to 360) or \"sun A-B\" (-1 to 90)";
  QTest::newRow("sun upside down")   << head + "item\ttycho\tsun 20-10\t1\teye\twhy\n"       << "p.txt line 3: the light \"sun 20-10\" is not \"colongitude A-B\" (0 to 360) or \"sun A-B\" (-1 to 90)";
  QTest::newRow("difficulty six")    << head + "item\ttycho\tsun 1-2\t6\teye\twhy\n"         << "p.txt line 3: the difficulty \"6\" is not a whole number 1 to 5";
  QTest::newRow("instrument")        << head + "item\ttycho\tsun 1-2\t1\tscope\twhy\n"       << "p.txt line 3: the instrument \"scope\" is not \"eye\", \"binoculars\" or an aperture such as \"80 mm\"";
  QTest::newRow("no reason")         << head + "item\ttycho\tsun 1-2\t1\teye\t\n"            << "p.txt line 3: the item gives no reason";
  QTest::newRow("twice")             << head + "item\ttycho\tsun 1-2\t1\teye\twhy\r\nitem\ttycho\tsun 1-2\t1\teye\twhy\n" << "p.txt line 4: \"tycho\" is in \"P\" twice";
  // An empty programme is named without a line number.
  QTest::newRow("empty programme")   << head                                                  << "p.txt: the programme \"P\" has no items";
  QTest::newRow("not UTF-8")         << head + "item\ttycho\tsun 1-2\t1\teye\twh\xFF\n"       << "p.txt line 3: the text is not UTF-8";
  // clang-format on
}

void TestLogFiles::ProgrammeReaderNamesTheBadLine() {
  QFETCH(QByteArray, text);
  QFETCH(QString, error);
  const ProgrammesRead read = ReadProgrammes(text.toStdString(), "p.txt");
  QCOMPARE(QString::fromStdString(read.error), error);
  // Any error leaves no programmes at all, not the ones read before it.
  QVERIFY(read.programmes.empty());
}

void TestLogFiles::ProgressCountsSeenItems() {
  const ProgrammesRead read = ReadProgrammes(
      "programme\tP\tabout\nitem\ttycho\tsun 30-90\t1\teye\tr\nitem\tplato\tcolongitude "
      "350-10\t1\tbinoculars\tr\nitem\tcopernicus\tcolongitude 20-35\t2\t80 mm\tr\n",
      "p.txt");
  QCOMPARE(QString::fromStdString(read.error), QString());
  const Programme& p = read.programmes.front();
  Sightings sightings;
  // Plato is seen three times. Walter is not in the programme, so that sighting changes no count.
  sightings["plato"] = {3, kEvening};
  sightings["walter"] = {1, kEvening};
  const ProgrammeProgress progress = ProgressOf(p, sightings);
  QCOMPARE(progress.seen, std::size_t(1));
  QVERIFY(!progress.items[0].seen);
  QVERIFY(progress.items[1].seen);
  QCOMPARE(progress.items[1].count, 3);
  QCOMPARE(progress.items[1].lastSeen, std::optional(kEvening));
  // "binoculars" stands for a 50 mm aperture, and "80 mm" is read as 80.
  QCOMPARE(p.items[1].apertureMm, 50.0);
  QCOMPARE(p.items[2].apertureMm, 80.0);
  // A range that passes 360 holds both ends.
  QVERIFY(p.items[1].light.HoldsColongitude(355));
  QVERIFY(p.items[1].light.HoldsColongitude(5));
  QVERIFY(!p.items[1].light.HoldsColongitude(20));
  // 380 − 360 + 5 is 25, inside Copernicus's 20–35 range.
  QVERIFY(p.items[2].light.HoldsColongitude(380 - 360 + 5));
}

void TestLogFiles::NextWindowKeepsTheItemsLight() {
  const ProgrammesRead read = ReadProgrammes(
      "programme\tP\tabout\nitem\tcopernicus\tcolongitude 21-35\t1\teye\tr\nitem\ttycho\tsun "
      "35-90\t1\teye\tr\n",
      "p.txt");
  const ObserverSite site{51.48, 0.0};
  const Instant from = Instant::FromIsoText("2027-03-01T00:00:00Z").value();
  const NamedFeature& copernicus = *Features().ByKey("copernicus");
  const std::optional<PlanWindow> crater =
      NextGoodWindow(read.programmes[0].items[0], copernicus, site, from);
  QVERIFY(crater);
  // Both ends of the window must have the colongitude inside 21–35, with 0.02° of slack for the
  // planner's steps.
  for (const Instant t : {crater->start, crater->end}) {
    const double colongitude = ComputeMoonFigures(t, site).colongitudeDeg;
    QVERIFY2(colongitude > 21 - 0.02 && colongitude < 35 + 0.02,
             qPrintable(QString::number(colongitude)));
  }
  // Inside one of the planner's own windows.
  bool inside = false;
  // The window must fit inside one of PlanFeature's windows over the same search span, so
  // NextGoodWindow narrows a planner window and does not invent one.
  for (const PlanWindow& w : PlanFeature(copernicus, site, from, kProgrammeSearchDays))
    inside = inside || (w.start <= crater->start && crater->end <= w.end);
  QVERIFY(inside);
  const std::optional<PlanWindow> rays =
      NextGoodWindow(read.programmes[0].items[1], *Features().ByKey("tycho"), site, from);
  QVERIFY(rays);
  // A sun range of 35–90 must hold at both ends of Tycho's window, within 0.1°, and the window may
  // not start before the search start.
  QVERIFY(rays->featureSunStartDeg >= 35 - 0.1 && rays->featureSunEndDeg >= 35 - 0.1);
  QVERIFY(rays->start >= from);
}

// QTEST_GUILESS_MAIN gives a main built on QCoreApplication. The .moc include supplies the
// meta-object code for this Q_OBJECT class, which is declared in the .cpp and not in a header.
QTEST_GUILESS_MAIN(TestLogFiles)
#include "test_log_files.moc"
