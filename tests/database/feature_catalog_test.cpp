#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "database/feature_catalog.h"
#include "database/feature_matcher.h"
#include "database/located_feature_lines.h"
#include "database/search_text.h"
#include "map/shipped_feature_table.h"

namespace {
const QString kFixture = QStringLiteral(SELENARA_SOURCE_DIR "/tests/data/find");
constexpr double kExactDegrees = 1e-9;  // positions are copied, not computed

// A program folder whose data folder holds the fixture's category files, less any named.
class CatalogFolder {
 public:
  explicit CatalogFolder(const QStringList& leaveOut = {}) {
    QDir(folder_.path()).mkpath("data");
    for (int n = 1; n <= kCatalogCategoryFiles; ++n) {
      const QString name = QStringLiteral("moondata.00%1").arg(n);
      if (!leaveOut.contains(name)) {
        QFile::copy(kFixture + "/" + name, folder_.path() + "/data/" + name);
      }
    }
  }
  std::string Path() const { return folder_.path().toStdString(); }

 private:
  QTemporaryDir folder_;
};

const std::vector<MapFeature>& Table() {
  return ShippedFeatureTable::Load().rows;
}

const NamedFeature* Named(const FeatureCatalog& catalog, const std::string& name) {
  for (const NamedFeature& feature : catalog.features) {
    if (feature.name == name) return &feature;
  }
  return nullptr;
}

// The program's own files, as the find box reads them.
const FeatureCatalog& ShippedCatalog() {
  static const FeatureCatalog kCatalog = LoadFeatureCatalog(SELENARA_SOURCE_DIR, Table());
  return kCatalog;
}
}  // namespace

class FeatureCatalogTest : public QObject {
  Q_OBJECT

 private slots:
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
    QCOMPARE(QString::fromStdString(SearchText::Fold(text.toStdString())), folded);
  }

  void tableRowsTakeTheirCategoryRow() {
    CatalogFolder folder;
    const FeatureCatalog catalog = LoadFeatureCatalog(folder.Path(), Table());
    // The table's rows first, in order; then the category rows no table row repeats.
    QCOMPARE(catalog.features.size(), Table().size() + 4);
    for (std::size_t i = 0; i < Table().size(); ++i) {
      QCOMPARE(catalog.features[i].tableRow, int(i));
    }
    QStringList extra;
    for (std::size_t i = Table().size(); i < catalog.features.size(); ++i) {
      QCOMPARE(catalog.features[i].tableRow, -1);
      extra << QString::fromStdString(catalog.features[i].name);
    }
    QCOMPARE(extra, (QStringList{"Abbe", "Schroter", "Mons Ampere", "Baby Ray"}));

    const NamedFeature& tycho = catalog.features[0];
    QCOMPARE(QString::fromStdString(tycho.kind), QString("Crater"));
    QVERIFY(std::fabs(tycho.latDeg - -43.3) < kExactDegrees);
    QVERIFY(std::fabs(tycho.lonDeg - -11.2) < kExactDegrees);
    QCOMPARE(tycho.diameterKm, 85.0);
    QCOMPARE(tycho.categoryFile, 1);
    QCOMPARE(tycho.categoryRow, 0);

    const NamedFeature* valley = Named(catalog, "Schroter Valley");
    QVERIFY(valley);
    QCOMPARE(QString::fromStdString(valley->kind), QString("Other"));
    QCOMPARE(QString::fromStdString(valley->kindWord), QString("Valley"));
    QCOMPARE(valley->otherNames, std::vector<std::string>{"Vallis Schroteri"});
    QCOMPARE(valley->diameterKm, 185.0);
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
    QCOMPARE(piton->latDeg, 41.2);
    QCOMPARE(piton->categoryFile, 0);
  }

  void shippedFilesReadWhole() {
    const FeatureCatalog& catalog = ShippedCatalog();
    QVERIFY2(catalog.errors.empty(), catalog.errors.empty() ? "" : catalog.errors[0].c_str());
    // 1,986 rows in the four files; all but row 22 of the table have one, and the
    // Apennines row 138 takes "Montes Apenninus".
    QCOMPARE(catalog.features.size(), std::size_t(1986 + 1));
    for (const NamedFeature& feature : catalog.features) {
      const QString kind = QString::fromStdString(feature.kind);
      QVERIFY2(kind == "Crater" || kind == "Mare" || kind == "Mountain" || kind == "Other",
               feature.name.c_str());
    }
    QCOMPARE(catalog.features[137].categoryFile, 3);
    QCOMPARE(QString::fromStdString(catalog.features[47].kind), QString("Crater"));  // bare title
  }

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
    const std::vector<FeatureMatcher::Match> matches = matcher.Find(typed.toStdString(), 10);
    QCOMPARE(matches.empty()
                 ? QString()
                 : QString::fromStdString(ShippedCatalog().features[matches[0].feature].name),
             first);
  }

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
    for (const FeatureMatcher::Match& match : matcher.Find(typed.toStdString(), 5)) {
      offers << QString::fromStdString(matcher.OfferText(match));
    }
    QVERIFY2(offers.contains(offer), qPrintable(offers.join(" | ")));
  }

  void offersAreRankedAndCut() {
    const FeatureMatcher matcher(ShippedCatalog());
    const std::vector<FeatureMatcher::Match> matches = matcher.Find("ma", 12);
    QCOMPARE(matches.size(), std::size_t(12));
    for (std::size_t i = 1; i < matches.size(); ++i) {
      QVERIFY(matches[i - 1].rank <= matches[i].rank);
    }
    // Each feature once, though "Mare Nectaris" and "Nectaris Basin" both match.
    QVERIFY(matcher.Find("nectaris", 12).size() == 1);
    QVERIFY(matcher.Find("tycho", 0).empty());
  }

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
    const std::array<std::string, 4> got =
        LocatedFeatureLines(*feature, static_cast<FeatureMarker::Placement>(placement));
    QStringList shown;
    for (const std::string& line : got) shown << QString::fromStdString(line);
    QCOMPARE(shown, lines);
  }
};

QTEST_GUILESS_MAIN(FeatureCatalogTest)
#include "feature_catalog_test.moc"
