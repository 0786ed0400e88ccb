/*
 * Checks how tab-separated feature tables are parsed and hit-tested, then checks the table built
 * into the program against fixture files in the source tree. ListedRowsTable drops the leading
 * number from each row of a numbered fixture, and ListedRows parses the result; RowNamed picks a
 * row by its name together with its Left bound. The shipped-table tests all read
 * ShippedFeatureTable::Load() and compare it with a names list, the fixture rows, fixed disc
 * bounds, the expected overlaps and the files on disk.
 */
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtTest>
#include <cmath>

#include "features/feature_table.h"
#include "map/regional_maps.h"
#include "map/shipped_feature_table.h"

namespace {
// Every fixture and asset path below is built on this directory.
const QString kSource = QStringLiteral(SELENARA_SOURCE_DIR);

// A file that cannot be opened gives empty text here rather than an error.
std::string ReadText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::string();
  return file.readAll().toStdString();
}

// The 24 fully specified rows as a table file: the shared fixture without its row numbers.
std::string ListedRowsTable() {
  std::string table;
  const std::string numbered = ReadText(kSource + "/tests/data/assets/listed_rows.tsv");
  std::size_t start = 0;
  while (start < numbered.size()) {
    std::size_t end = numbered.find('\n', start);
    // A last line without a newline still counts, as the line then ends at the text's size.
    if (end == std::string::npos) end = numbered.size();
    const std::string line = numbered.substr(start, end - start);
    if (!line.empty() && line[0] != '#') table += line.substr(line.find('\t') + 1) + '\n';
    start = end + 1;
  }
  return table;
}

// ok and error are not looked at here; loadsRowsExactlyAsStored checks that the fixture loads.
std::vector<MapEntry> ListedRows() {
  return LoadFeatureTable(ListedRowsTable()).rows;
}

// Index of the listed row with this name and bounds, -1 if none.
int RowNamed(const std::vector<MapEntry>& rows, const std::string& name, int left) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].Name == name && rows[i].Left == left) return static_cast<int>(i);
  }
  return -1;
}

bool Overlap(const MapEntry& a, const MapEntry& b) {
  return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) &&
         std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}
}  // namespace

class FeatureTableTest : public QObject {
  Q_OBJECT

 private slots:
  void loadsRowsExactlyAsStored() {
    const FeatureTableLoad load = LoadFeatureTable(ListedRowsTable(), "listed_rows.tsv");
    QVERIFY2(load.ok, load.error.c_str());
    QCOMPARE(load.rows.size(), std::size_t(24));
    const MapEntry& tycho = load.rows.front();
    QCOMPARE(tycho.Name, std::string("Tycho"));
    QCOMPARE(tycho.Left, 237);
    QCOMPARE(tycho.Right, 252);
    QCOMPARE(tycho.Top, 42);
    QCOMPARE(tycho.Bottom, 54);
    QCOMPARE(tycho.ImagePath, std::string("\\images\\ltycho8.bmp"));
    QCOMPARE(tycho.TitleLine, std::string("Crater  Tycho"));
    QCOMPARE(tycho.SizeLine, std::string("Diam    87 km"));
    QCOMPARE(tycho.LatitudeLine, std::string("Lat      -43"));
    QCOMPARE(tycho.LongitudeLine, std::string("Long    -11"));
    QCOMPARE(tycho.RegionMapPath, std::string("\\maps\\map001.bmp"));
    // Trailing and inner spaces are part of the text.
    const int snellius = RowNamed(load.rows, "Snellius", 61);
    QVERIFY(snellius >= 0);
    QCOMPARE(load.rows[snellius].TitleLine, std::string("Crater  Snellius "));
    const int beer = RowNamed(load.rows, "Beer", 240);
    QVERIFY(beer >= 0);
    QCOMPARE(load.rows[beer].ImagePath, std::string("\\images\\beer(v).bmp"));
  }

  // Row A's CR must not reach its last column while the space after its title stays; the '#B' line
  // is a comment despite holding a full row, and C loads without a final newline.
  void commentsBlankLinesAndCrLfAreTolerated() {
    const std::string text =
        "# header\r\n"
        "\n"
        "A\t1\t9\t2\t8\t\\images\\a.bmp\tT \tS\tLa\tLo\t\\maps\\map001.bmp\r\n"
        "#B\t1\t9\t2\t8\t\\images\\b.bmp\tT\tS\tLa\tLo\t\\maps\\map001.bmp\n"
        "C\t1\t9\t2\t8\t\\images\\c.bmp\tT\tS\tLa\tLo\t\\maps\\map002.bmp";
    const FeatureTableLoad load = LoadFeatureTable(text);
    QVERIFY2(load.ok, load.error.c_str());
    QCOMPARE(load.rows.size(), std::size_t(2));
    QCOMPARE(load.rows[0].TitleLine, std::string("T "));
    QCOMPARE(load.rows[0].RegionMapPath, std::string("\\maps\\map001.bmp"));
    QCOMPARE(load.rows[1].Name, std::string("C"));
  }

  void malformedRowsAreReportedWithFileAndLine_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("message");
    const QString tail = "\t\\images\\x.bmp\tT\tS\tLa\tLo\t\\maps\\map001.bmp";
    QTest::newRow("ten columns") << "X\t1\t9\t2\t8\tT\tS\tLa\tLo\tM"
                                 << "bad.tsv line 3: expected 11 tab-separated columns, found 10";
    QTest::newRow("Left not a number")
        << "X\t1.5\t9\t2\t8" + tail << "bad.tsv line 3: Left is not a whole number: \"1.5\"";
    QTest::newRow("Bottom empty") << "X\t1\t9\t2\t" + tail
                                  << "bad.tsv line 3: Bottom is not a whole number: \"\"";
    QTest::newRow("empty rectangle")
        << "X\t9\t9\t2\t8" + tail << "bad.tsv line 3: the rectangle of \"X\" is empty";
    QTest::newRow("no name") << "\t1\t9\t2\t8" + tail << "bad.tsv line 3: Name is empty";
    QTest::newRow("cell of a megabyte quoted short")
        << "X\t" + QString(1 << 20, 'z') + "\t9\t2\t8" + tail
        << "bad.tsv line 3: Left is not a whole number: \"" + QString(80, 'z') + "...\"";
    QTest::newRow("control characters quoted as escapes")
        << "X\x1b[2J\r\t9\t9\t2\t8" + tail
        << "bad.tsv line 3: the rectangle of \"X\\x1B[2J\\r\" is empty";
  }
  void malformedRowsAreReportedWithFileAndLine() {
    QFETCH(QString, row);
    QFETCH(QString, message);
    const std::string text =
        "# header\nA\t1\t9\t2\t8\t\\images\\a.bmp\tT\tS\tLa\tLo\tM\n" + row.toStdString() + "\n";
    const FeatureTableLoad load = LoadFeatureTable(text, "bad.tsv");
    QVERIFY(!load.ok);
    QCOMPARE(QString::fromStdString(load.error), message);
  }

  // Tycho spans Left 237, Right 252, Top 42, Bottom 54: a point on any edge misses, while 238 or
  // 53.99 hits. Where two rectangles overlap, the expected name is the second of the pair in the
  // row's title, and NaN fails every comparison, so it hits nothing.
  void lastFeatureAt_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("name");  // empty: none
    QTest::newRow("left edge of Tycho") << 237.0 << 48.0 << "";
    QTest::newRow("just inside Tycho") << 238.0 << 48.0 << "Tycho";
    QTest::newRow("top edge of Tycho") << 240.0 << 42.0 << "";
    QTest::newRow("fraction inside the bottom") << 240.0 << 53.99 << "Tycho";
    QTest::newRow("bottom edge of Tycho") << 240.0 << 54.0 << "";
    QTest::newRow("fraction inside the right") << 251.99 << 48.0 << "Tycho";
    QTest::newRow("right edge of Tycho") << 252.0 << 48.0 << "";
    QTest::newRow("Timocharis and Beer") << 253.0 << 275.0 << "Beer";
    QTest::newRow("Sinus Iridum and Mons Gruithuisen") << 308.5 << 318.0 << "Mons Gruithuisen";
    QTest::newRow("Kies and Nicollet") << 279.5 << 95.0 << "Nicollet";
    QTest::newRow("Messier and Firmicus") << 66.0 << 187.0 << "Firmicus";
    QTest::newRow("sky") << 5.0 << 5.0 << "";
    QTest::newRow("NaN") << std::nan("") << 48.0 << "";
  }
  void lastFeatureAt() {
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, name);
    const std::vector<MapEntry> rows = ListedRows();
    const std::optional<std::size_t> row = LastFeatureAt(rows, x, y);
    QCOMPARE(row ? QString::fromStdString(rows[*row].Name) : QString(), name);
  }

  // The table compiled into the program.
  void shippedTableHasEveryFeatureInOrder() {
    const FeatureTableLoad& load = ShippedFeatureTable::Load();
    QVERIFY2(load.ok, load.error.c_str());
    QFile names(kSource + "/tests/data/assets/feature_names.txt");
    QVERIFY(names.open(QIODevice::ReadOnly | QIODevice::Text));
    // The split drops empty lines and the '#' lines go next, leaving one name per row in table
    // order.
    QStringList expected = QString::fromUtf8(names.readAll()).split('\n', Qt::SkipEmptyParts);
    expected.removeIf([](const QString& line) { return line.startsWith(QLatin1Char('#')); });
    // Counts are compared first, so the loop stays within the rows.
    QCOMPARE(int(load.rows.size()), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
      QCOMPARE(QString::fromStdString(load.rows[i].Name), expected[i]);
    }
  }

  // Every fixture row must appear in the built-in table under the same name and Left, with every
  // other column identical.
  void shippedTableKeepsTheListedRowsByteForByte() {
    const std::vector<MapEntry>& rows = ShippedFeatureTable::Load().rows;
    for (const MapEntry& listed : ListedRows()) {
      const int i = RowNamed(rows, listed.Name, listed.Left);
      QVERIFY2(i >= 0, listed.Name.c_str());
      const MapEntry& row = rows[i];
      QCOMPARE(row.Right, listed.Right);
      QCOMPARE(row.Top, listed.Top);
      QCOMPARE(row.Bottom, listed.Bottom);
      QCOMPARE(row.ImagePath, listed.ImagePath);
      QCOMPARE(row.TitleLine, listed.TitleLine);
      QCOMPARE(row.SizeLine, listed.SizeLine);
      QCOMPARE(row.LatitudeLine, listed.LatitudeLine);
      QCOMPARE(row.LongitudeLine, listed.LongitudeLine);
      QCOMPARE(row.RegionMapPath, listed.RegionMapPath);
    }
  }

  void shippedRectanglesLieOnTheDiscAndOverlapOnlyInFourPairs() {
    const std::vector<MapEntry>& rows = ShippedFeatureTable::Load().rows;
    QVERIFY(!rows.empty());
    for (const MapEntry& row : rows) {
      QVERIFY2(row.Left >= 1 && row.Right <= 403 && row.Top >= 0 && row.Bottom <= 401,
               row.Name.c_str());
      QVERIFY2(row.Left < row.Right && row.Top < row.Bottom, row.Name.c_str());
    }
    QSet<QPair<int, int>> overlapping;
    for (std::size_t a = 0; a < rows.size(); ++a) {
      for (std::size_t b = a + 1; b < rows.size(); ++b) {
        // Pairs hold one-based row numbers, earlier row first, so each overlap is recorded once;
        // only the four expected pairs may remain.
        if (Overlap(rows[a], rows[b])) overlapping.insert({int(a) + 1, int(b) + 1});
      }
    }
    const QSet<QPair<int, int>> expected = {{31, 73}, {38, 83}, {94, 146}, {101, 140}};
    QCOMPARE(overlapping, expected);
  }

  // Paths are checked under the source tree with backslashes turned to slashes, so
  // \maps\map001.bmp is sought at kSource/maps/map001.bmp. The rows must also use as many distinct
  // map numbers as RegionalMaps::kCount.
  void shippedPicturesAndMapsArePresent() {
    const std::vector<MapEntry>& rows = ShippedFeatureTable::Load().rows;
    QSet<int> mapsUsed;
    for (const MapEntry& row : rows) {
      for (const std::string& path : {row.ImagePath, row.RegionMapPath}) {
        const QString native = kSource + QString::fromStdString(path).replace('\\', '/');
        QVERIFY2(QFileInfo(native).isFile(), qPrintable(native));
      }
      const std::optional<int> map = RegionalMaps::NumberOf(row.RegionMapPath);
      QVERIFY2(map.has_value(), row.RegionMapPath.c_str());
      mapsUsed.insert(*map);
    }
    QCOMPARE(mapsUsed.size(), RegionalMaps::kCount);
  }
};

// A QCoreApplication suffices, as nothing here needs widgets.
QTEST_GUILESS_MAIN(FeatureTableTest)
#include "test_feature_table.moc"
