/*
 * Checks how the category files in a program folder and the shipped map table combine into one
 * feature catalogue, and how names are folded, matched, shown and weighted. Most tests build a
 * fresh CatalogFolder in a temporary directory, which copies the fixture's category files into its
 * data folder and sometimes overwrites one. They then call LoadFeatureCatalog with that folder and
 * the shipped table, and read features back by index or by name. Tests that need the real data
 * share ShippedCatalog, which is loaded once from the source tree and kept for the whole run.
 * FeatureMatcher tests run Find on that shared catalogue and turn the returned feature indexes
 * back into names.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "features/feature_catalog.h"
#include "features/feature_matcher.h"
#include "features/search_text.h"
#include "map/located_feature_lines.h"
#include "map/shipped_feature_table.h"

namespace {
// SELENARA_SOURCE_DIR is pasted in front of the literal, so it must expand to a string literal at
// build time. The folder holds the moondata.00N files that CatalogFolder copies.
const QString kFixture = QStringLiteral(SELENARA_SOURCE_DIR "/tests/data/find");
constexpr double kExactDegrees = 1e-9;  // positions are copied, not computed

// A program folder whose data folder holds the fixture's category files, less any named.
class CatalogFolder {
 public:
  // Creates the data subfolder, then copies moondata.001 up to the last category file, skipping
  // any whose full file name is in leaveOut, such as {"moondata.003"}. The "00%1" pattern gives
  // three digits only while n has one digit. Copy failures are not checked, so a fixture file that
  // does not exist looks the same as one left out.
  explicit CatalogFolder(const QStringList& leaveOut = {}) {
    QDir(folder_.path()).mkpath("data");
    for (int n = 1; n <= kCatalogCategoryFiles; ++n) {
      const QString name = QStringLiteral("moondata.00%1").arg(n);
      if (!leaveOut.contains(name)) {
        QFile::copy(kFixture + "/" + name, folder_.path() + "/data/" + name);
      }
    }
  }
  // This is the temporary folder's root, not its data folder, and LoadFeatureCatalog is given the
  // root. QTemporaryDir deletes the folder with this object, so the catalogue must be loaded while
  // the CatalogFolder is still alive.
  std::string Path() const { return folder_.path().toStdString(); }
  // Puts these bytes in place of a category file.
  bool Write(const QString& name, const QByteArray& bytes) const {
    // Truncate makes the given bytes the whole file, not a prefix of the copied one. The result is
    // false if the open fails or if fewer bytes are written than given.
    QFile file(folder_.path() + "/data/" + name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
  }

 private:
  QTemporaryDir folder_;
};

// Each test pairs catalogue features 0 to size-1 with these rows by index.
const std::vector<MapEntry>& Table() {
  return ShippedFeatureTable::Load().rows;
}

// A linear scan that returns the first feature in catalogue order with exactly this name, or
// nullptr. Where two features share a name, as Walter does in the shipped data, only the first one
// is reachable this way.
const NamedFeature* Named(const FeatureCatalog& catalog, const std::string& name) {
  for (const NamedFeature& feature : catalog.features) {
    if (feature.name == name) return &feature;
  }
  return nullptr;
}

// The longest an error line may be: the file's path, the line number, the quoted excerpt and a
// few words. A message box shows it on a line or two.
constexpr int kLongestErrorChars = 300;

// The degrees a panel line covers: its smallest to its largest number, each written figure
// standing for half a unit of its last digit either side ("-46" is -46.5 to -45.5).
std::pair<double, double> PanelSpan(const std::string& line) {
  // Group 2 captures the fraction digits alone, and its length sets the half unit. "+05" has none,
  // giving 10^0 * 0.5 = 0.5, while "-57.6" has one, giving 0.05. So "Lat +05 to +28" spans 4.5 to
  // 28.5.
  const QRegularExpression number(QStringLiteral("[+-]?[0-9]+(\\.([0-9]+))?"));
  // Starting from +inf and -inf leaves a line with no numbers as an empty span (low > high).
  // DegreesOutside then measures an infinite distance, so such a row always counts as misplaced.
  double low = qInf(), high = -qInf();
  auto it = number.globalMatch(QString::fromStdString(line));
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    const double value = match.captured().toDouble();
    // When there is no fraction the captured text is empty, its size is 0 and the half unit is
    // 0.5.
    const double halfUnit = 0.5 * std::pow(10.0, -match.captured(2).size());
    low = std::min(low, value - halfUnit);
    high = std::max(high, value + halfUnit);
  }
  return {low, high};
}

// Returns zero inside the span, ends included, and otherwise the distance to the nearer end. For
// the span (4.5, 28.5), 16.5 gives 0 and 30 gives 1.5.
double DegreesOutside(double value, std::pair<double, double> span) {
  if (value >= span.first && value <= span.second) return 0.0;
  return std::min(std::fabs(value - span.first), std::fabs(value - span.second));
}

// The program's own files, as the find box reads them.
const FeatureCatalog& ShippedCatalog() {
  // A function-local static, built on the first call and shared by every later test. It reads the
  // files in the source tree rather than a fixture copy.
  static const FeatureCatalog kCatalog = LoadFeatureCatalog(SELENARA_SOURCE_DIR, Table());
  return kCatalog;
}
}  // namespace

class FeatureCatalogTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row pairs raw bytes with the expected folded text. The rows show the rules: lower case,
  // accents and marks dropped, Latin-1 bytes read as letters, and each run of other signs becoming
  // one blank with the ends trimmed. For example "Gay-Lussac's" becomes "gay lussac s", "  Mt
  // Piton " becomes "mt piton" and "..-" becomes empty.
  void foldIgnoresCaseAccentsAndPunctuation_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("capitals") << QByteArray("SCHROTER") << "schroter";
    QTest::newRow("umlaut as one sign") << QByteArray("Schr\xc3\xb6ter") << "schroter";
    QTest::newRow("umlaut as a mark after o") << QByteArray("Schro\xcc\x88ter") << "schroter";
    QTest::newRow("Latin-1 byte") << QByteArray("Schr\xf6ter") << "schroter";
    QTest::newRow("dot between initial and name") << QByteArray("J.Herschel") << "j herschel";
    QTest::newRow("blanks around and between") << QByteArray("  Mt   Piton ") << "mt piton";
    QTest::newRow("hyphen and apostrophe") << QByteArray("Gay-Lussac's") << "gay lussac s";
    QTest::newRow("sharp s") << QByteArray(
                                    "Stra\xc3\x9f"
                                    "e")
                             << "strasse";
    QTest::newRow("ligature") << QByteArray("\xc5\x92uvre") << "oeuvre";
    QTest::newRow("Latin Extended-A") << QByteArray(
                                             "\xc5\xa0"
                                             "af"
                                             "\xc3\xa1"
                                             "rik")
                                      << "safarik";
    QTest::newRow("digits stay") << QByteArray("Apollo 11") << "apollo 11";
    QTest::newRow("nothing but signs") << QByteArray("..-") << "";
    QTest::newRow("cut-off sequence") << QByteArray("Tycho\xc3") << "tychoa";
  }
  void foldIgnoresCaseAccentsAndPunctuation() {
    QFETCH(QByteArray, text);
    QFETCH(QString, folded);
    // toStdString on a QByteArray keeps the bytes unchanged, so Fold sees exactly the bytes of
    // each row, invalid ones included.
    QCOMPARE(QString::fromStdString(SearchText::Fold(text.toStdString())), folded);
  }

  // The fixture's copy of every category file is read against the full shipped table.
  void tableRowsTakeTheirCategoryRow() {
    CatalogFolder folder;
    const FeatureCatalog catalog = LoadFeatureCatalog(folder.Path(), Table());
    // The table's rows first, in order; then the category rows no table row repeats.
    QCOMPARE(catalog.features.size(), Table().size() + 4);
    for (std::size_t i = 0; i < Table().size(); ++i) {
      // For the first Table().size() features, tableRow is the feature's own index into the table.
      QCOMPARE(catalog.features[i].tableRow, int(i));
    }
    QStringList extra;
    for (std::size_t i = Table().size(); i < catalog.features.size(); ++i) {
      // A tableRow of -1 marks a feature that came from a category file alone.
      QCOMPARE(catalog.features[i].tableRow, -1);
      extra << QString::fromStdString(catalog.features[i].name);
    }
    // The comparison also fixes the order in which these unjoined rows are appended.
    QCOMPARE(extra, (QStringList{"Abbe", "Schroter", "Mons Ampere", "Baby Ray"}));

    const NamedFeature& tycho = catalog.features[0];
    QCOMPARE(QString::fromStdString(tycho.kind), QString("Crater"));
    QVERIFY(std::fabs(tycho.latDeg - -43.3) < kExactDegrees);
    QVERIFY(std::fabs(tycho.lonDeg - -11.2) < kExactDegrees);
    QCOMPARE(tycho.diameterKm, 85.0);
    // The category file is counted from 1 and the row from 0. This is the same place that
    // FindCategoryRow(1, 0) resolves to.
    QCOMPARE(tycho.categoryFile, 1);
    QCOMPARE(tycho.categoryRow, 0);

    const NamedFeature* valley = Named(catalog, "Schroter Valley");
    QVERIFY(valley);
    QCOMPARE(QString::fromStdString(valley->kind), QString("Other"));
    // kind holds one of the broad groups, while kindWord keeps the finer word of the category row.
    QCOMPARE(QString::fromStdString(valley->kindWord), QString("Valley"));
    // The category row's own spelling is kept here, and the matcher also searches it.
    QCOMPARE(valley->otherNames, std::vector<std::string>{"Vallis Schroteri"});
    QCOMPARE(valley->diameterKm, 185.0);
    // latitudeText keeps the figure as written, sign included, next to the parsed latDeg.
    QCOMPARE(QString::fromStdString(valley->latitudeText), QString("+26.2"));

    const NamedFeature* piton = Named(catalog, "Mt Piton");
    QVERIFY(piton);
    QCOMPARE(QString::fromStdString(piton->kind), QString("Mountain"));
    QVERIFY(std::fabs(piton->latDeg - 40.7) < kExactDegrees);  // the database's, not +41.2

    // The quotes of a quoted cell are no part of the name.
    QVERIFY(Named(catalog, "Schroter"));
    QCOMPARE(QString::fromStdString(Named(catalog, "Baby Ray")->kindWord),
             QString("Landing-site name"));
  }

  // When no category row joins a table row, its position is the middle of each panel span and its
  // size text is not a number. Latitude (5 + 28) / 2 = 16.5 and longitude (-10 + 5) / 2 = -2.5,
  // diameter becomes 0, and categoryFile 0 means no category file.
  void tableRowWithoutACategoryRowReadsItsPanelLines() {
    CatalogFolder folder;
    const FeatureCatalog catalog = LoadFeatureCatalog(folder.Path(), Table());
    // Row 22: "Lat      +05 to +28", "Long    -10 to +05", size "Mare Imbrium rim".
    const NamedFeature& apennines = catalog.features[21];
    QCOMPARE(QString::fromStdString(apennines.name), QString("Apennine Mts"));
    QCOMPARE(apennines.latDeg, 16.5);
    QCOMPARE(apennines.lonDeg, -2.5);
    QCOMPARE(apennines.diameterKm, 0.0);
    QCOMPARE(apennines.categoryFile, 0);
    QCOMPARE(QString::fromStdString(apennines.kindWord), QString("Mountains"));
  }

  void categoryRowsAreFoundByTheirPlaceInTheFile_data() {
    QTest::addColumn<int>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::newRow("a crater only the database lists") << 1 << 1 << "Abbe";
    QTest::newRow("a crater of the table") << 1 << 0 << "Tycho";
    QTest::newRow("gazetteer spelling of a table row") << 4 << 0 << "Schroter Valley";
    QTest::newRow("a mare that is a table basin") << 2 << 0 << "Nectaris Basin";
    QTest::newRow("row without a position") << 1 << 3 << "";
    QTest::newRow("past the file's end") << 4 << 3 << "";
    QTest::newRow("general data is no feature list") << 5 << 0 << "";
  }
  void categoryRowsAreFoundByTheirPlaceInTheFile() {
    QFETCH(int, file);
    QFETCH(int, row);
    QFETCH(QString, name);
    CatalogFolder folder;
    const FeatureCatalog catalog = LoadFeatureCatalog(folder.Path(), Table());
    // Returns an index into catalog.features, or nullopt when no feature came from that place.
    const std::optional<std::size_t> found = catalog.FindCategoryRow(file, row);
    QCOMPARE(found ? QString::fromStdString(catalog.features[*found].name) : QString(), name);
  }

  void unreadableFilesAreNamed() {
    CatalogFolder folder({"moondata.003"});
    const FeatureCatalog catalog = LoadFeatureCatalog(folder.Path(), Table());
    QCOMPARE(catalog.errors.size(), std::size_t(2));
    QVERIFY2(QString::fromStdString(catalog.errors[0]).contains("moondata.001 line 4"),
             catalog.errors[0].c_str());
    QVERIFY(QString::fromStdString(catalog.errors[0]).contains("NoWhere"));
    QVERIFY2(QString::fromStdString(catalog.errors[1]).contains("data/moondata.003"),
             catalog.errors[1].c_str());
    // Its names are left out; the table row keeps the position its panel lines give.
    QVERIFY(!Named(catalog, "Mons Ampere"));
    const NamedFeature* piton = Named(catalog, "Mt Piton");
    QVERIFY(piton);
    // Without file 3, Mt Piton keeps the panel lines' +41.2 instead of the database's 40.7 seen in
    // tableRowsTakeTheirCategoryRow.
    QCOMPARE(piton->latDeg, 41.2);
    QCOMPARE(piton->categoryFile, 0);
  }

  void shippedFilesReadWhole() {
    const FeatureCatalog& catalog = ShippedCatalog();
    // Only the first error is printed, and only when there is one.
    QVERIFY2(catalog.errors.empty(), catalog.errors.empty() ? "" : catalog.errors[0].c_str());
    // 1,986 rows in the four files; every row of the table but one has one. "Montes
    // Apenninus" (+19.9, +0.0) goes to row 22, the whole range (+05 to +28, -10 to +05), not
    // to row 138, a part of it placed at +20, -3.0.
    QCOMPARE(catalog.features.size(), std::size_t(1986 + 1));
    for (const NamedFeature& feature : catalog.features) {
      const QString kind = QString::fromStdString(feature.kind);
      QVERIFY2(kind == "Crater" || kind == "Mare" || kind == "Mountain" || kind == "Other",
               feature.name.c_str());
    }
    // Row 22 (index 21) is joined to the whole range in file 3.
    QCOMPARE(catalog.features[21].categoryFile, 3);
    // Row 138 (index 137), a part of that range, is the single table row left without a category
    // row.
    QCOMPARE(catalog.features[137].categoryFile, 0);
    // Row 48 of the table, whose title has no kind word, still falls into the Crater group.
    QCOMPARE(QString::fromStdString(catalog.features[47].kind), QString("Crater"));  // bare title
  }

  // Each row pairs typed text with the name that must come first, and an empty name means Find
  // returns nothing. The rows cover case, accents, the other spelling, word order, prefixes, a
  // dotted initial and text in the middle of a word.
  void typedTextFindsTheBestNameFirst_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("first");
    QTest::newRow("whole name in small letters") << "tycho"
                                                 << "Tycho";
    QTest::newRow("capitals") << "TYCHO"
                              << "Tycho";
    QTest::newRow("exact name before a longer one") << "schroter"
                                                    << "Schroter";
    QTest::newRow("typed accent") << "Schr\u00f6ter"
                                  << "Schroter";
    QTest::newRow("table spelling") << "Schroter Valley"
                                    << "Schroter Valley";
    QTest::newRow("gazetteer spelling") << "vallis schroteri"
                                        << "Schroter Valley";
    QTest::newRow("gazetteer spelling, accent, capitals") << "SCHR\u00d6TERI"
                                                          << "Schroter Valley";
    QTest::newRow("abbreviated table name") << "mt piton"
                                            << "Mt Piton";
    QTest::newRow("gazetteer name of Mt Piton") << "Mons Piton"
                                                << "Mt Piton";
    QTest::newRow("second word alone") << "piton"
                                       << "Mt Piton";
    QTest::newRow("words in the other order") << "rima ariadaeus"
                                              << "Ariadaeus Rima";
    QTest::newRow("prefix: table row before crater") << "ariad"
                                                     << "Ariadaeus Rima";
    QTest::newRow("prefix of a long name") << "cop"
                                           << "Copernicus";
    QTest::newRow("initial with a dot typed without") << "j herschel"
                                                      << "J.Herschel";
    QTest::newRow("exact beats word match") << "herschel"
                                            << "Herschel";
    QTest::newRow("database-only crater") << "abbe"
                                          << "Abbe";
    QTest::newRow("landing-site name") << "baby r"
                                       << "Baby Ray";
    QTest::newRow("inside a word") << "rschel"
                                   << "Herschel";
    QTest::newRow("matches nothing") << "xyzzy"
                                     << "";
    QTest::newRow("no letters") << " .- "
                                << "";
  }
  void typedTextFindsTheBestNameFirst() {
    QFETCH(QString, typed);
    QFETCH(QString, first);
    const FeatureMatcher matcher(ShippedCatalog());
    // A typed accent reaches Find as UTF-8 bytes because QString::toStdString encodes that way.
    // Only the first of up to 10 matches is checked.
    const std::vector<FeatureMatcher::Match> matches = matcher.Find(typed.toStdString(), 10);
    QCOMPARE(matches.empty()
                 ? QString()
                 : QString::fromStdString(ShippedCatalog().features[matches[0].feature].name),
             first);
  }

  // The expected text is that of OfferText. When a feature's other spelling is the one that
  // matched, it follows the name in parentheses.
  void typedTextAlsoOffers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("offer");
    QTest::newRow("the valley after the crater") << "schroter"
                                                 << "Schroter Valley";
    QTest::newRow("the rille named after it") << "Schr\u00f6ter"
                                              << "Rima Schroter";
    QTest::newRow("gazetteer name of both Apennine rows") << "montes apenn"
                                                          << "Apennine Mts (Montes Apenninus)";
    QTest::newRow("a gazetteer spelling shows") << "vallis sch"
                                                << "Schroter Valley (Vallis Schroteri)";
  }
  void typedTextAlsoOffers() {
    QFETCH(QString, typed);
    QFETCH(QString, offer);
    const FeatureMatcher matcher(ShippedCatalog());
    QStringList offers;
    // Find is limited to 5 matches, so the expected offer must rank within the top five.
    for (const FeatureMatcher::Match& match : matcher.Find(typed.toStdString(), 5)) {
      offers << QString::fromStdString(matcher.OfferText(match));
    }
    QVERIFY2(offers.contains(offer), qPrintable(offers.join(" | ")));
  }

  void offersAreRankedAndCut() {
    const FeatureMatcher matcher(ShippedCatalog());
    // "ma" matches more than 12 features, so the result is cut to exactly the limit. Ranks never
    // decrease along the list, so a lower rank means a better match.
    const std::vector<FeatureMatcher::Match> matches = matcher.Find("ma", 12);
    QCOMPARE(matches.size(), std::size_t(12));
    for (std::size_t i = 1; i < matches.size(); ++i) {
      QVERIFY(matches[i - 1].rank <= matches[i].rank);
    }
    // Each feature once, though "Mare Nectaris" and "Nectaris Basin" both match.
    QVERIFY(matcher.Find("nectaris", 12).size() == 1);
    // A limit of 0 gives no matches at all.
    QVERIFY(matcher.Find("tycho", 0).empty());
  }

  // Whatever row of the category files a table row takes its position from, the position is
  // the one the table's own panel lines give.
  void everyTableRowStaysWhereItsPanelPutsIt() {
    constexpr double kSamePlaceDeg = 1.5;  // panel lines against the gazetteer's positions
    const FeatureCatalog& catalog = ShippedCatalog();
    // The check below walks all 164 table rows.
    QCOMPARE(Table().size(), std::size_t(164));
    QStringList misplaced;
    double largest = 0.0;
    // For each table row, the larger of the latitude and longitude distances outside its panel
    // spans is taken. A position of 40.7 against a line reading only +41.2 (span 41.15 to 41.25)
    // is 0.45 off, which is within kSamePlaceDeg. Longitudes are compared as written, without
    // wrapping.
    for (std::size_t i = 0; i < Table().size(); ++i) {
      const MapEntry& row = Table()[i];
      const NamedFeature& feature = catalog.features[i];
      const double off = std::max(DegreesOutside(feature.latDeg, PanelSpan(row.LatitudeLine)),
                                  DegreesOutside(feature.lonDeg, PanelSpan(row.LongitudeLine)));
      largest = std::max(largest, off);
      if (off > kSamePlaceDeg) {
        misplaced << QStringLiteral("%1 at %2, %3 (%4 deg off)")
                         .arg(QString::fromStdString(row.Name))
                         .arg(feature.latDeg)
                         .arg(feature.lonDeg)
                         .arg(off);
      }
    }
    // The largest distance is printed even on success, which shows how much room kSamePlaceDeg
    // leaves.
    qInfo("largest difference from the panel lines: %.2f deg", largest);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(QStringLiteral("; "))));
  }

  // A category row joins a table row of its name only where both put the feature; a namesake
  // elsewhere on the Moon is a feature of its own, and the gazetteer's spelling finds the row.
  void joinsOnlyWhereThePositionsAgree_data() {
    // craterRow becomes the whole of moondata.001. tableLat is where the table row must end up: at
    // the category row's latitude when joined, otherwise at the middle of its panel line. That
    // explains -43.0 and -33.2 in the rows that are not joined.
    QTest::addColumn<QByteArray>("craterRow");
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<double>("tableLat");
    QTest::addColumn<bool>("joined");
    QTest::newRow("same name, same place")
        << QByteArray("Tycho\t-43.3\t-11.2\t85\tx") << "Tycho" << -43.3 << true;
    QTest::newRow("same name, within 1.5 degrees")
        << QByteArray("Tycho\t-44.7\t-10.0\t85\tx") << "Tycho" << -44.7 << true;
    QTest::newRow("same name, 30 degrees away")
        << QByteArray("Tycho\t-13.3\t-11.2\t1\tx") << "Tycho" << -43.0 << false;
    QTest::newRow("namesake of Walter far north")
        << QByteArray("Walter\t+28.0\t-33.8\t1.3\tx") << "Walter" << -33.2 << false;
    QTest::newRow("gazetteer spelling, same place")
        << QByteArray("Walther\t-33.4\t+0.7\t134\tx") << "Walter" << -33.4 << true;
    QTest::newRow("gazetteer spelling, elsewhere")
        << QByteArray("Walther\t+10.0\t+40.0\t5\tx") << "Walter" << -33.2 << false;
  }
  void joinsOnlyWhereThePositionsAgree() {
    QFETCH(QByteArray, craterRow);
    QFETCH(QString, tableName);
    QFETCH(double, tableLat);
    QFETCH(bool, joined);
    CatalogFolder folder;
    // With a single line in the file, that row is category row 0 of file 1.
    QVERIFY(folder.Write("moondata.001", craterRow + "\r\n"));
    const FeatureCatalog catalog = LoadFeatureCatalog(folder.Path(), Table());
    const NamedFeature* table = nullptr;
    // Only the table part of the catalogue is searched, since an unjoined namesake is appended
    // after it. The last match wins.
    for (std::size_t i = 0; i < Table().size(); ++i) {
      if (catalog.features[i].name == tableName.toStdString()) table = &catalog.features[i];
    }
    QVERIFY(table);
    // categoryFile is 1 when the written row joined the table row and 0 when the panel lines gave
    // the position.
    QCOMPARE(table->categoryFile, joined ? 1 : 0);
    QVERIFY2(std::fabs(table->latDeg - tableLat) < kExactDegrees,
             qPrintable(QString::number(table->latDeg)));
    // Not joined, the row is listed on its own with its own position.
    const std::optional<std::size_t> own = catalog.FindCategoryRow(1, 0);
    QVERIFY(own);
    // When joined, the category row is the table feature itself and so has a tableRow. Otherwise
    // it is a separate feature with -1.
    QCOMPARE(catalog.features[*own].tableRow >= 0, joined);
    // The second cell of the written row is its latitude, which the feature carries unchanged.
    QCOMPARE(catalog.features[*own].latDeg, craterRow.split('\t')[1].toDouble());
  }

  // What the find box offers for either spelling: the large crater first, with its own
  // position, and the small namesake apart.
  void walterAndWaltherAreTheirOwnFeatures() {
    const FeatureCatalog& catalog = ShippedCatalog();
    const FeatureMatcher matcher(catalog);
    // Either spelling must put the large table crater first, with its table row, its position and
    // 134 km.
    for (const char* typed : {"walter", "walther"}) {
      const std::vector<FeatureMatcher::Match> matches = matcher.Find(typed, 12);
      QVERIFY(!matches.empty());
      const NamedFeature& best = catalog.features[matches[0].feature];
      QCOMPARE(QString::fromStdString(best.name), QString("Walter"));
      QVERIFY(best.tableRow >= 0);
      QVERIFY(std::fabs(best.latDeg - -33.2) < kExactDegrees);
      QVERIFY(std::fabs(best.lonDeg - 0.6) < kExactDegrees);
      QCOMPARE(best.diameterKm, 134.0);
    }
    const std::vector<FeatureMatcher::Match> walter = matcher.Find("walter", 12);
    QVERIFY(walter.size() >= 2);
    // For "walter" the second match is the small namesake, which has no table row and sits at
    // +28.0 with 1.3 km.
    const NamedFeature& small = catalog.features[walter[1].feature];
    QCOMPARE(QString::fromStdString(small.name), QString("Walter"));
    QCOMPARE(small.tableRow, -1);
    QVERIFY(std::fabs(small.latDeg - 28.0) < kExactDegrees);
    QCOMPARE(small.diameterKm, 1.3);
  }

  // A damaged row is left out and named in one short line; the rows after it are kept.
  void damagedRowsAreLeftOutAndNamedShortly_data() {
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("says");
    QTest::newRow("name of 200 characters")
        << QByteArray(200, 'n') + "\t+10.0\t+10.0\t5\tx" << true << "";
    QTest::newRow("name of 201 characters")
        << QByteArray(201, 'n') + "\t+10.0\t+10.0\t5\tx" << false << "longer than 200 characters";
    QTest::newRow("valid row, 20 MB name") << QByteArray(20 << 20, 'n') + "\t+10.0\t+10.0\t5\tx"
                                           << false << "longer than 200 characters";
    QTest::newRow("20 MB line without tabs")
        << QByteArray(20 << 20, 'x') << false << "longer than 200 characters";
    QTest::newRow("long row, short name, no position")
        << QByteArray("Nowhere\t") + QByteArray(1 << 20, '9') << false
        << "\"Nowhere\" has no latitude";
    // The error must show the control bytes escaped as \x1B and \x07, so nothing raw reaches the
    // message.
    QTest::newRow("control characters in a name")
        << QByteArray("Bad\x1b[2J\x07name\tnorth") << false
        << "\"Bad\\x1B[2J\\x07name\" has no latitude";
  }
  void damagedRowsAreLeftOutAndNamedShortly() {
    QFETCH(QByteArray, row);
    QFETCH(bool, kept);
    QFETCH(QString, says);
    CatalogFolder folder;
    QVERIFY(folder.Write("moondata.001", "Tycho\t-43.3\t-11.2\t85\tx\r\n" + row +
                                             "\r\nAbbe\t-57.6\t+174.8\t64\tx\r\n"));
    const FeatureCatalog catalog = LoadFeatureCatalog(folder.Path(), Table());
    QVERIFY(Named(catalog, "Abbe"));
    QCOMPARE(Table()[0].Name, std::string("Tycho"));
    QCOMPARE(catalog.features[0].categoryFile, 1);
    QCOMPARE(catalog.FindCategoryRow(1, 1).has_value(), kept);
    if (kept) {
      QVERIFY2(catalog.errors.empty(), catalog.errors.empty() ? "" : catalog.errors[0].c_str());
      return;
    }
    QCOMPARE(catalog.errors.size(), std::size_t(1));
    const QString error = QString::fromStdString(catalog.errors[0]);
    // The error counts lines from 1 and puts the file name, line number and a colon first.
    QVERIFY2(error.contains("moondata.001 line 2: "), qPrintable(error));
    QVERIFY2(error.contains(says), qPrintable(error));
    // The length limit must hold even for the 20 MiB rows, and the message must contain no newline
    // or escape byte.
    QVERIFY2(error.size() <= kLongestErrorChars, qPrintable(QString::number(error.size())));
    QVERIFY(!error.contains('\n') && !error.contains('\x1b'));
  }

  // The expected four lines are kind word and name, then diameter or a placement text in its
  // place, then latitude and longitude. A Latin kind word at the start of a name becomes the first
  // word, as in "Mons  Ampere". A long kind word is shortened, so "Landing-site name" becomes
  // "Site". The far-side and beyond-limb rows put kFarSideText or kBeyondLimbText on the second
  // line.
  void panelLinesOfALocatedFeature_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("placement");
    QTest::addColumn<QStringList>("lines");
    using P = FeatureMarker::Placement;
    QTest::newRow("crater") << "Abbe" << int(P::OnDisc)
                            << QStringList{"Crater  Abbe", "Diam    64 km", "Lat      -57.6",
                                           "Long    +174.8"};
    QTest::newRow("Latin kind word opens the name")
        << "Mons Ampere" << int(P::OnDisc)
        << QStringList{"Mons  Ampere", "Diam    30 km", "Lat      +19.3", "Long    -3.7"};
    QTest::newRow("long kind word made short")
        << "Baby Ray" << int(P::OnDisc)
        << QStringList{"Site  Baby Ray", "Diam    0.17 km", "Lat      -9.1", "Long    +15.4"};
    QTest::newRow("far side") << "Abbe" << int(P::FarSide)
                              << QStringList{"Crater  Abbe", kFarSideText, "Lat      -57.6",
                                             "Long    +174.8"};
    QTest::newRow("beyond the limb")
        << "Schroter" << int(P::BeyondLimb)
        << QStringList{"Crater  Schroter", kBeyondLimbText, "Lat      +2.7", "Long    -7.0"};
  }
  void panelLinesOfALocatedFeature() {
    QFETCH(QString, name);
    QFETCH(int, placement);
    QFETCH(QStringList, lines);
    CatalogFolder folder;
    const FeatureCatalog catalog = LoadFeatureCatalog(folder.Path(), Table());
    const NamedFeature* feature = Named(catalog, name.toStdString());
    QVERIFY(feature);
    // LocatedFeatureLines returns exactly four lines, compared in order.
    const std::array<std::string, 4> got =
        LocatedFeatureLines(*feature, static_cast<FeatureMarker::Placement>(placement));
    QStringList shown;
    for (const std::string& line : got) shown << QString::fromStdString(line);
    QCOMPARE(shown, lines);
  }
  // What each feature carries is worked out once, as the catalogue is read: the kind an
  // observer sorts it under, how much the guides make of it, and whether the map shows it.
  void featuresCarryKindWeightsAndMapEntry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("relief");
    QTest::addColumn<int>("bright");
    QTest::addColumn<bool>("onTheMap");
    // clang-format off
    QTest::newRow("table row the guides name") << "Copernicus" << "crater" << 10 << 10 << true;
    QTest::newRow("table row joined to Vallis Alpes") << "Alpine Valley" << "valley" << 9 << 0 << true;
    QTest::newRow("table row, title word of a range") << "Apennine Mts" << "mountain range" << 10 << 0 << true;
    QTest::newRow("category crater the guides name") << "Cyrillus" << "crater" << 8 << 0 << false;
    QTest::newRow("category rille") << "Rima Hyginus" << "rille" << 8 << 0 << false;
    QTest::newRow("albedo feature under a high Sun") << "Reiner Gamma" << "albedo feature" << 0 << 8 << false;
    QTest::newRow("landing-site name") << "Baby Ray" << "landing site" << 0 << 0 << false;
    QTest::newRow("crater no guide names") << "Abbe" << "crater" << 0 << 0 << false;
    // clang-format on
  }
  void featuresCarryKindWeightsAndMapEntry() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(int, relief);
    QFETCH(int, bright);
    QFETCH(bool, onTheMap);
    const NamedFeature* feature = Named(ShippedCatalog(), name.toStdString());
    QVERIFY(feature);
    QCOMPARE(QString::fromLatin1(FeatureKindName(feature->observerKind)), kind);
    QCOMPARE(feature->reliefWeight, relief);
    QCOMPARE(feature->brightWeight, bright);
    QCOMPARE(feature->map.has_value(), onTheMap);
    // A feature has a map entry exactly when it came from a table row.
    QCOMPARE(feature->tableRow >= 0, onTheMap);
    if (!onTheMap) {
      // A feature off the map has neither a close-up image path nor a regional map path.
      QVERIFY(!feature->CloseUpPath() && !feature->RegionalMapPath());
      return;
    }
    // The map entry is the table's row itself, with its close-up and regional map.
    const MapEntry& row = Table()[static_cast<std::size_t>(feature->tableRow)];
    QCOMPARE(QString::fromStdString(feature->map->Name), QString::fromStdString(row.Name));
    QCOMPARE(feature->map->Left, row.Left);
    QCOMPARE(feature->map->Bottom, row.Bottom);
    QCOMPARE(QString::fromStdString(feature->map->TitleLine),
             QString::fromStdString(row.TitleLine));
    QCOMPARE(QString::fromStdString(feature->CloseUpPath().value_or("")),
             QString::fromStdString(row.ImagePath));
    QCOMPARE(QString::fromStdString(feature->RegionalMapPath().value_or("")),
             QString::fromStdString(row.RegionMapPath));
  }
};

QTEST_GUILESS_MAIN(FeatureCatalogTest)
#include "feature_catalog_test.moc"
