/*
 * Tests LookupCaption, which scans a captions text of comma-separated "key,description" lines for
 * a key. It returns the caption shown in the close-up as "key - description", plus the last key
 * field it read. The table rows cover several behaviours: a quoted description may hold commas,
 * and only the first field of a line is matched. The first match wins, and an absent key scans to
 * the end. A key line with no description gives no text, matching is case-sensitive and blanks
 * before a comma are dropped.
 */
#include <QtTest>

#include "map/caption_lookup.h"

class CaptionLookupTest : public QObject {
  Q_OBJECT

 private slots:
  void lookUp_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");     // what the close-up shows
    QTest::addColumn<QString>("lastKey");  // the last key field read
    struct Row {
      const char* name;
      QString file;
      QString key;
      QString text;
      QString lastKey;
    };
    // Columns per row: file text, key sought, expected caption, and expected last key read.
    const Row rows[] = {
        {"found", "Tycho,Bright rays\r\nPlato,Dark floor\r\n", "Plato", "Plato - Dark floor",
         "Plato"},
        {"quoted description with commas", "Tycho,\"Young, rayed, 87 km\"\r\n", "Tycho",
         "Tycho - Young, rayed, 87 km", "Tycho"},
        {"absent key reads to the end", "Tycho,Rays\r\nPlato,Floor\r\n", "Kepler", "", "Plato"},
        {"a description is never a key",
         "Tycho,Plato\r\nCopernicus,Terraces\r\nPlato,Dark floor\r\n", "Plato",
         "Plato - Dark floor", "Plato"},
        {"first occurrence wins", "Plato,First\r\nPlato,Second\r\n", "Plato", "Plato - First",
         "Plato"},
        {"key last without description", "Tycho,Rays\r\nPlato\r\n", "Plato", "", "Plato"},
        {"case-sensitive, blanks before a comma dropped", "plato,lower\r\nPlato ,blank\r\n",
         "Plato", "Plato - blank", "Plato"},
        {"empty file", "", "Plato", "", ""},
    };
    for (const Row& row : rows) {
      QTest::newRow(row.name) << row.file << row.key << row.text << row.lastKey;
    }
  }
  void lookUp() {
    QFETCH(QString, file);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, lastKey);
    const CaptionLookup lookup = LookupCaption(file.toStdString(), key.toStdString());
    QCOMPARE(QString::fromStdString(lookup.Text()), text);
    // `lastKeyRead` shows how far the scan went. For an absent key it is the final line's key, and
    // for an empty file it is empty.
    QCOMPARE(QString::fromStdString(lookup.lastKeyRead), lastKey);
  }
};

QTEST_GUILESS_MAIN(CaptionLookupTest)
#include "test_caption_lookup.moc"
