/*
 * Tests CategoryFile::Parse on bytes in memory and CategoryFile::Read on files on disk. Parsed
 * rows are turned into Latin-1 text and compared with expected rows padded to kColumns cells, so
 * each data row lists only the cells that matter. Read is tried on a fixture file that must give
 * three rows, and on a missing path and on a directory in a temporary folder. For those two the
 * error must name the path and the system's reason.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "features/category_file.h"

namespace {

using Rows = QList<QStringList>;

// The rows as text, each padded to five cells, for readable comparisons.
Rows AsText(const std::vector<CategoryFile::Row>& rows) {
  // fromLatin1 maps each byte to one character, so bytes above 127 come through unchanged and
  // match expectations written as Latin-1.
  Rows text;
  for (const CategoryFile::Row& row : rows) {
    QStringList cells;
    for (const std::string& cell : row) {
      cells << QString::fromLatin1(cell.data(), static_cast<qsizetype>(cell.size()));
    }
    text << cells;
  }
  return text;
}

// Parsed rows are compared whole, so expected rows are padded with empty cells: Cells({"Tycho"})
// becomes Tycho followed by four empty cells when kColumns is five.
QStringList Cells(QStringList cells) {
  while (cells.size() < CategoryFile::kColumns) cells << QString();
  return cells;
}

std::string Bytes(const QByteArray& bytes) {
  // The explicit size keeps NUL bytes and converts an empty QByteArray to an empty string.
  return std::string(bytes.constData(), bytes.size());
}

// Built from the source folder, so the fixture is found whichever build folder the test runs from.
const QString kFixtureFolder = QStringLiteral(SELENARA_SOURCE_DIR "/tests/data/database/data");

}  // namespace

class CategoryFileTest : public QObject {
  Q_OBJECT

 private slots:
  void parse_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Rows>("rows");

    // CR LF, a lone LF and a lone CR each end a row. LF followed by CR counts as two line ends and
    // leaves an empty row between them.
    QTest::newRow("CR LF rows, tabs split cells")
        << QByteArray("Tycho\t-43\t-11\t87\tRays\r\nPlato\t51\t-9\t101\tDark floor\r\n")
        << Rows{Cells({"Tycho", "-43", "-11", "87", "Rays"}),
                Cells({"Plato", "51", "-9", "101", "Dark floor"})};
    QTest::newRow("LF alone ends a row") << QByteArray("Tycho\t-43\nPlato\t51\n")
                                         << Rows{Cells({"Tycho", "-43"}), Cells({"Plato", "51"})};
    QTest::newRow("CR alone ends a row")
        << QByteArray("Tycho\rPlato\r") << Rows{Cells({"Tycho"}), Cells({"Plato"})};
    QTest::newRow("mixed line ends")
        << QByteArray("a\r\nb\nc\rd\r\n")
        << Rows{Cells({"a"}), Cells({"b"}), Cells({"c"}), Cells({"d"})};
    QTest::newRow("LF then CR is two line ends")
        << QByteArray("a\n\rb\r\n") << Rows{Cells({"a"}), Cells({}), Cells({"b"})};
    // Text after the last line end still forms a row, but an empty file gives no rows while a
    // single line end gives one empty row.
    QTest::newRow("last line without a line end is a row")
        << QByteArray("Tycho\r\nPlato\t51") << Rows{Cells({"Tycho"}), Cells({"Plato", "51"})};
    // Quote characters are dropped rather than treated as delimiters, so a line holding only ""
    // becomes an empty row.
    QTest::newRow("double quotes vanish") << QByteArray("\"Copernicus\"\t\"93\"\r\n\"\"\r\n")
                                          << Rows{Cells({"Copernicus", "93"}), Cells({})};
    QTest::newRow("empty lines add empty rows")
        << QByteArray("a\r\n\r\n\nb\r\n") << Rows{Cells({"a"}), Cells({}), Cells({}), Cells({"b"})};
    QTest::newRow("a lone line end is one empty row") << QByteArray("\r\n") << Rows{Cells({})};
    QTest::newRow("empty file has no rows") << QByteArray() << Rows{};
    QTest::newRow("empty cells keep their columns")
        << QByteArray("Mons Piton\t41\t-1\t\tIsolated peak\r\n")
        << Rows{Cells({"Mons Piton", "41", "-1", "", "Isolated peak"})};
    // Tabs beyond the fourth do not add columns: the extra cells are joined to the fifth with
    // single spaces.
    QTest::newRow("cells past the fifth join the fifth")
        << QByteArray("1\t2\t3\t4\t5\t6\t7\r\n") << Rows{Cells({"1", "2", "3", "4", "5 6 7"})};
    // A byte above 127 is kept as a single byte and not decoded.
    QTest::newRow("single-byte letters pass through")
        << QByteArray("Schr\xF6ter\r\n") << Rows{Cells({QString::fromLatin1("Schr\xF6ter")})};
  }

  void parse() {
    QFETCH(QByteArray, bytes);
    QFETCH(Rows, rows);
    QCOMPARE(AsText(CategoryFile::Parse(Bytes(bytes))), rows);
  }

  // The fixture's second row checks that quotes are stripped from a real file as well; on failure
  // QVERIFY2 prints Read's error.
  void readsAFile() {
    const CategoryFile::Result result =
        CategoryFile::Read(QDir(kFixtureFolder).filePath("moondata.001").toStdString());
    QVERIFY2(result.ok(), result.error.c_str());
    QCOMPARE(static_cast<int>(result.rows.size()), 3);
    QCOMPARE(AsText(result.rows).at(1),
             Cells({"Fixture Crater B", "11", "-21", "31", "Quoted description"}));
  }

  // The reasons are the C library's standard messages for a missing path and for a path that is a
  // directory.
  void reportsTheFileItCannotRead_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "moondata.009"
                             << "No such file or directory";
    QTest::newRow("a folder") << "folder.001"
                              << "Is a directory";
  }

  void reportsTheFileItCannotRead() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    // The folder is made in every row so the directory case finds it; moondata.009 is never
    // created.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.001")));
    const QString path = QDir(folder.path()).filePath(name);
    const CategoryFile::Result result = CategoryFile::Read(path.toStdString());
    QVERIFY(!result.ok());
    // A failed read leaves no partial rows behind.
    QVERIFY(result.rows.empty());
    const QString error = QString::fromStdString(result.error);
    // The error must carry both the full path and the reason, and it is printed if the check
    // fails.
    QVERIFY2(error.contains(path) && error.contains(reason), qPrintable(error));
  }
};

QTEST_GUILESS_MAIN(CategoryFileTest)
#include "category_file_test.moc"
