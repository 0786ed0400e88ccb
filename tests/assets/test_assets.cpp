// Invariants of the generated assets: the feature table and every shipped picture.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <map>

#include "features/feature_table.h"
#include "features/moon_projection.h"
#include "map/overlay_tables.h"
#include "text/constants.h"

namespace {
const QString kSource = QStringLiteral(SELENARA_SOURCE_DIR);

constexpr int kFeatureRows = 164;
constexpr int kDistinctPictures = 161;
constexpr int kRegionalMaps = 12;
constexpr int kMinLeft = 1, kMaxRight = 403, kMinTop = 0, kMaxBottom = 401;  // map units
constexpr int kMinWidth = 6, kMinHeight = 5;                                 // map units
// The hand-placed boxes of the listed rows sit off the positions their texts give by up to
// about 35 units: the 600 km Apennines are boxed in two parts, away from the range's middle.
constexpr double kListedCentreToleranceUnits = 40.0;

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

std::vector<MapEntry> ShippedRows() {
  const QByteArray bytes = ReadBytes(kSource + "/map/feature_table.tsv");
  const FeatureTableLoad load =
      LoadFeatureTable(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
  if (!load.ok) qWarning("%s", load.error.c_str());
  return load.rows;
}

// The fixture's rows, keyed by row number (its first column).
std::map<int, MapEntry> ListedRows() {
  const QByteArray bytes = ReadBytes(kSource + "/tests/data/assets/listed_rows.tsv");
  std::map<int, MapEntry> rows;
  for (const QByteArray& line : bytes.split('\n')) {
    if (line.isEmpty() || line.startsWith('#')) continue;
    const int tab = line.indexOf('\t');
    const std::string rest = line.mid(tab + 1).toStdString();
    const FeatureTableLoad load = LoadFeatureTable(rest, "listed_rows.tsv");
    if (load.ok && load.rows.size() == 1) rows[line.left(tab).toInt()] = load.rows.front();
  }
  return rows;
}

QStringList ReferenceNames() {
  QStringList names;
  const QByteArray bytes = ReadBytes(kSource + "/tests/data/assets/feature_names.txt");
  for (const QByteArray& line : bytes.split('\n'))
    if (!line.isEmpty() && !line.startsWith('#')) names << QString::fromUtf8(line);
  return names;
}

bool Overlap(const MapEntry& a, const MapEntry& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// "Lat      +09.6" -> 9.6; nothing for ranges and other free texts.
std::optional<double> Degrees(const std::string& line, const char* word) {
  const QString text = QString::fromStdString(line);
  if (!text.startsWith(QLatin1String(word))) return std::nullopt;
  bool ok = false;
  const double value = text.mid(static_cast<int>(strlen(word))).trimmed().toDouble(&ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

// Grey levels of a picture, sorted; lit keeps only those above the sky's black.
std::vector<int> SortedGreys(const QImage& image, bool lit) {
  constexpr int kSkyGrey = 8;
  std::vector<int> greys;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int g = qGray(image.pixel(x, y));
      if (!lit || g > kSkyGrey) greys.push_back(g);
    }
  std::sort(greys.begin(), greys.end());
  return greys;
}

int Percentile(const std::vector<int>& sorted, double fraction) {
  if (sorted.empty()) return 0;
  return sorted[std::min(sorted.size() - 1,
                         static_cast<size_t>(std::lround(fraction * (sorted.size() - 1))))];
}

QString FileOf(const std::string& tablePath) {
  return QString::fromStdString(tablePath).replace('\\', '/');
}

// The regional maps' labels as the map tool records them beside the pictures.
constexpr int kMapWidth = 425, kMapHeight = 403;  // pixels
constexpr QRgb kLabelColour = 0xffffe070;
struct PlacedLabel {
  QString name;
  QPointF anchor;
  QRect box;
  bool leader = false;
};
struct MapLabels {
  double centreX = 0, centreY = 0, pixelsPerUnit = 0;  // the map's view
  std::vector<PlacedLabel> labels;
  double UnitX(double px) const { return centreX + (px - 0.5 * kMapWidth) / pixelsPerUnit; }
  double UnitY(double py) const {
    return centreY + (py - 0.5 * kMapHeight) / (MoonProjection::kPixelsPerUnitY * pixelsPerUnit);
  }
  QPointF Pixel(double x, double y) const {
    return {0.5 * kMapWidth + (x - centreX) * pixelsPerUnit,
            0.5 * kMapHeight + (y - centreY) * MoonProjection::kPixelsPerUnitY * pixelsPerUnit};
  }
};

std::map<QString, MapLabels> ShippedLabels() {
  std::map<QString, MapLabels> maps;
  const QByteArray bytes = ReadBytes(kSource + "/tools/imagery/map_labels.tsv");
  for (const QByteArray& line : bytes.split('\n')) {
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QList<QByteArray> f = line.split('\t');
    if (f[0] == "map" && f.size() == 5) {
      maps[QString::fromUtf8(f[1])] = {f[2].toDouble(), f[3].toDouble(), f[4].toDouble(), {}};
    } else if (f[0] == "label" && f.size() == 10) {
      maps[QString::fromUtf8(f[1])].labels.push_back(
          {QString::fromUtf8(f[2]), QPointF(f[3].toDouble(), f[4].toDouble()),
           QRect(f[5].toInt(), f[6].toInt(), f[7].toInt(), f[8].toInt()), f[9] == "1"});
    }
  }
  return maps;
}

double DistanceToBox(const QRect& box, QPointF p) {
  const QRectF area(box);
  const double dx = std::max({area.left() - p.x(), 0.0, p.x() - area.right()});
  const double dy = std::max({area.top() - p.y(), 0.0, p.y() - area.bottom()});
  return std::hypot(dx, dy);
}

// A named crater as it falls on a map: its centre and its outline, in pixels.
struct NamedCrater {
  QString name;
  QPointF centre;
  QPolygonF outline;
};

// The outline of a crater of the given diameter around a point, as a map shows it.
QPolygonF CraterOutline(const MapLabels& map, double latDeg, double lonDeg, double diameterKm) {
  const double d2r = Constants::kPi / 180.0, rho = 0.5 * diameterKm / 1737.4;
  const double lat0 = latDeg * d2r, lon0 = lonDeg * d2r;
  QPolygonF outline;
  for (int i = 0; i < 72; ++i) {
    const double az = 2 * Constants::kPi * i / 72;
    const double lat =
        std::asin(std::sin(lat0) * std::cos(rho) + std::cos(lat0) * std::sin(rho) * std::cos(az));
    const double lon = lon0 + std::atan2(std::sin(az) * std::sin(rho) * std::cos(lat0),
                                         std::cos(rho) - std::sin(lat0) * std::sin(lat));
    const auto p = MoonProjection::Project(lat / d2r, lon / d2r);
    if (p.visible) outline << map.Pixel(p.x, p.y);
  }
  return outline;
}

// The rules a map's labels keep: no label on another named crater's inner 60 % (unless its
// own feature lies inside that crater), each nearer its own anchor than any other, none
// touching another. Returns the first fault.
QString LabelFault(const MapLabels& map, const std::vector<NamedCrater>& craters) {
  constexpr double kInnerShare = 0.6;
  for (const PlacedLabel& label : map.labels) {
    if (!QRect(0, 0, kMapWidth, kMapHeight).contains(label.box))
      return label.name + " leaves the map";
    const QPolygonF box{QRectF(label.box)};
    for (const NamedCrater& crater : craters) {
      if (crater.name == label.name || crater.outline.containsPoint(label.anchor, Qt::OddEvenFill))
        continue;
      QPolygonF inner;
      for (const QPointF& p : crater.outline)
        inner << crater.centre + (p - crater.centre) * kInnerShare;
      if (box.intersects(inner)) return label.name + " covers " + crater.name;
    }
    const double own = DistanceToBox(label.box, label.anchor);
    for (const PlacedLabel& other : map.labels) {
      if (&other == &label) continue;
      if (DistanceToBox(label.box, other.anchor) <= own)
        return label.name + " stands nearer " + other.name;
      if (label.box.intersects(other.box)) return label.name + " touches " + other.name;
    }
  }
  return {};
}

// "Diam    87 km" -> 87.
std::optional<double> Kilometres(const std::string& line, const char* word) {
  QString text = QString::fromStdString(line);
  if (!text.startsWith(QLatin1String(word)) || !text.endsWith(QLatin1String("km")))
    return std::nullopt;
  text.chop(2);
  bool ok = false;
  const double value = text.mid(static_cast<int>(strlen(word))).trimmed().toDouble(&ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

const char* const kBroadTitles[] = {"Mare", "Basin", "Sinus", "Lacus", "Region"};

// Every named crater of the table on a map, centred where the map anchors it or, unnamed
// there, where its panel lines put it.
std::vector<NamedCrater> CratersOn(const MapLabels& map, const std::vector<MapEntry>& rows) {
  std::vector<NamedCrater> craters;
  for (const MapEntry& row : rows) {
    // Craters and mounts: a diameter, and not a sea or a basin.
    const QString title = QString::fromStdString(row.TitleLine);
    if (std::any_of(std::begin(kBroadTitles), std::end(kBroadTitles),
                    [&](const char* word) { return title.startsWith(QLatin1String(word)); }))
      continue;
    const auto lat = Degrees(row.LatitudeLine, "Lat");
    const auto lon = Degrees(row.LongitudeLine, "Long");
    const auto diameter = Kilometres(row.SizeLine, "Diam");
    if (!lat || !lon || !diameter) continue;
    const QString name = QString::fromStdString(row.Name);
    QPolygonF outline = CraterOutline(map, *lat, *lon, *diameter);
    const auto at = MoonProjection::Project(*lat, *lon);
    QPointF centre = map.Pixel(at.x, at.y);
    for (const PlacedLabel& label : map.labels) {
      if (label.name != name) continue;
      outline.translate(label.anchor - centre);
      centre = label.anchor;
    }
    if (!at.visible || !QRectF(0, 0, kMapWidth, kMapHeight).intersects(outline.boundingRect()))
      continue;
    craters.push_back({name, centre, outline});
  }
  return craters;
}
}  // namespace

class AssetsTest : public QObject {
  Q_OBJECT

 private slots:
  void tableHasTheRowsInOrder() {
    const auto rows = ShippedRows();
    QCOMPARE(static_cast<int>(rows.size()), kFeatureRows);
    const QStringList names = ReferenceNames();
    QCOMPARE(names.size(), kFeatureRows);
    for (int i = 0; i < kFeatureRows; ++i) QCOMPARE(QString::fromStdString(rows[i].Name), names[i]);
  }

  void tableFileIsPlainUtf8Lines() {
    const QByteArray bytes = ReadBytes(kSource + "/map/feature_table.tsv");
    QVERIFY(!bytes.isEmpty());
    QVERIFY(bytes.startsWith('#'));  // the column header comes first
    QVERIFY(bytes.endsWith('\n'));
    QVERIFY(!bytes.contains('\r'));
    QVERIFY(!bytes.contains('"'));
    QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes);
  }

  void listedRowsAreKeptExactly() {
    const auto rows = ShippedRows();
    QCOMPARE(static_cast<int>(rows.size()), kFeatureRows);
    const auto listed = ListedRows();
    QCOMPARE(static_cast<int>(listed.size()), 24);
    for (const auto& [number, expected] : listed) {
      const MapEntry& row = rows[number - 1];
      const QByteArray where = QByteArray::number(number);
      QVERIFY2(row.Name == expected.Name, where);
      QVERIFY2(row.Left == expected.Left && row.Right == expected.Right, where);
      QVERIFY2(row.Top == expected.Top && row.Bottom == expected.Bottom, where);
      QVERIFY2(row.ImagePath == expected.ImagePath, where);
      QVERIFY2(row.TitleLine == expected.TitleLine, where);
      QVERIFY2(row.SizeLine == expected.SizeLine, where);
      QVERIFY2(row.LatitudeLine == expected.LatitudeLine, where);
      QVERIFY2(row.LongitudeLine == expected.LongitudeLine, where);
      QVERIFY2(row.RegionMapPath == expected.RegionMapPath, where);
    }
  }

  // The frames the Images overlay draws around four features: each differs from the feature's
  // hot rectangle in one edge only, which fixes the hot rectangle the table must hold.
  void pinnedRowsTakeTheirRectangleFromTheImagesFrame_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("frameLeft");
    QTest::addColumn<int>("frameTop");
    QTest::addColumn<int>("frameRight");
    QTest::addColumn<int>("frameBottom");
    QTest::addColumn<QString>("hotEdge");  // the edge where the rectangle leaves the frame
    QTest::addColumn<int>("hotValue");
    QTest::newRow("26 Theophilus")
        << 26 << "Theophilus" << 125 << 131 << 149 << 150 << "top" << 135;
    QTest::newRow("33 Ptolemaeus")
        << 33 << "Ptolemaeus" << 221 << 144 << 239 << 160 << "bottom" << 157;
    QTest::newRow("80 Gay-Lussac")
        << 80 << "Gay-Lussac" << 280 << 228 << 297 << 238 << "top" << 230;
    QTest::newRow("108 Parrot") << 108 << "Parrot" << 204 << 125 << 220 << 137 << "bottom" << 132;
  }
  void pinnedRowsTakeTheirRectangleFromTheImagesFrame() {
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(int, frameLeft);
    QFETCH(int, frameTop);
    QFETCH(int, frameRight);
    QFETCH(int, frameBottom);
    QFETCH(QString, hotEdge);
    QFETCH(int, hotValue);
    int left = frameLeft, top = frameTop, right = frameRight, bottom = frameBottom;
    std::map<QString, int*> edges{
        {"left", &left}, {"top", &top}, {"right", &right}, {"bottom", &bottom}};
    QVERIFY(edges.count(hotEdge));
    QVERIFY(*edges[hotEdge] != hotValue);
    *edges[hotEdge] = hotValue;

    const auto rows = ShippedRows();
    QCOMPARE(static_cast<int>(rows.size()), kFeatureRows);
    const MapEntry& shipped = rows[row - 1];
    QCOMPARE(QString::fromStdString(shipped.Name), name);
    QCOMPARE(shipped.Left, left);
    QCOMPARE(shipped.Top, top);
    QCOMPARE(shipped.Right, right);
    QCOMPARE(shipped.Bottom, bottom);

    // The overlay draws this very frame for the row.
    const auto& overrides = OverlayTables::ImageBoxOverrides();
    const auto drawn =
        std::find_if(overrides.begin(), overrides.end(),
                     [&](const OverlayTables::BoxOverride& special) { return special.row == row; });
    QVERIFY(drawn != overrides.end());
    QCOMPARE(drawn->box.x1, frameLeft);
    QCOMPARE(drawn->box.y1, frameTop);
    QCOMPARE(drawn->box.x2, frameRight);
    QCOMPARE(drawn->box.y2, frameBottom);
  }

  void rectanglesStayOnTheCanvasAndAreLargeEnough() {
    const auto rows = ShippedRows();
    QCOMPARE(static_cast<int>(rows.size()), kFeatureRows);
    int minLeft = 1000, maxRight = 0, minTop = 1000, maxBottom = 0;
    for (const MapEntry& row : rows) {
      QVERIFY2(row.Right - row.Left >= kMinWidth, row.Name.c_str());
      QVERIFY2(row.Bottom - row.Top >= kMinHeight, row.Name.c_str());
      minLeft = std::min(minLeft, row.Left);
      maxRight = std::max(maxRight, row.Right);
      minTop = std::min(minTop, row.Top);
      maxBottom = std::max(maxBottom, row.Bottom);
    }
    QVERIFY(minLeft >= kMinLeft);
    QVERIFY(maxRight <= kMaxRight);
    QVERIFY(minTop >= kMinTop);
    QVERIFY(maxBottom <= kMaxBottom);
  }

  void onlyTheFourKnownPairsOverlap() {
    const auto rows = ShippedRows();
    QCOMPARE(static_cast<int>(rows.size()), kFeatureRows);
    QStringList overlaps;
    for (int i = 0; i < kFeatureRows; ++i)
      for (int j = i + 1; j < kFeatureRows; ++j)
        if (Overlap(rows[i], rows[j])) overlaps << QStringLiteral("%1/%2").arg(i + 1).arg(j + 1);
    QCOMPARE(overlaps, QStringList({"31/73", "38/83", "94/146", "101/140"}));
  }

  // Each rectangle is where its panel lines say the feature is: the generated rows hold their
  // projected position strictly inside, the hand-placed listed rows lie near it.
  void rectanglesSitOnTheirFeatures() {
    const auto rows = ShippedRows();
    QCOMPARE(static_cast<int>(rows.size()), kFeatureRows);
    const auto listed = ListedRows();
    double worst = 0, sumSquares = 0;
    int listedChecked = 0;
    for (int i = 0; i < kFeatureRows; ++i) {
      const MapEntry& row = rows[i];
      const auto lat = Degrees(row.LatitudeLine, "Lat");
      const auto lon = Degrees(row.LongitudeLine, "Long");
      const bool isListed = listed.count(i + 1) > 0;
      if (!isListed) {
        QVERIFY2(lat && lon, row.Name.c_str());
      }
      if (!lat || !lon) continue;
      const auto at = MoonProjection::Project(*lat, *lon);
      if (!isListed) {
        QVERIFY2(at.visible, row.Name.c_str());
        QVERIFY2(row.Contains(at.x, at.y), row.Name.c_str());
        continue;
      }
      if (!at.visible) continue;  // centred just beyond the limb, boxed by its visible part
      const double d =
          std::hypot(at.x - 0.5 * (row.Left + row.Right), at.y - 0.5 * (row.Top + row.Bottom));
      worst = std::max(worst, d);
      sumSquares += d * d;
      ++listedChecked;
      QVERIFY2(d < kListedCentreToleranceUnits, row.Name.c_str());
    }
    QVERIFY(listedChecked > 15);
    qInfo("listed rows: box middle to projected position max %.1f, RMS %.1f units", worst,
          std::sqrt(sumSquares / listedChecked));
  }

  void everyRegionalMapIsUsedAndExists() {
    const auto rows = ShippedRows();
    QSet<QString> used;
    for (const MapEntry& row : rows) used << QString::fromStdString(row.RegionMapPath);
    QCOMPARE(used.size(), kRegionalMaps);
    for (int n = 1; n <= kRegionalMaps; ++n) {
      const QString path = QStringLiteral("\\maps\\map%1.bmp").arg(n, 3, 10, QLatin1Char('0'));
      QVERIFY2(used.contains(path), qPrintable(path));
    }
  }

  void regionalMapsLoad() {
    for (int n = 1; n <= kRegionalMaps; ++n) {
      const QString path = kSource + QStringLiteral("/maps/map%1.bmp").arg(n, 3, 10, QChar('0'));
      const QImage image(path);
      QVERIFY2(!image.isNull(), qPrintable(path));
      QVERIFY(image.width() >= 425 && image.height() >= 403);  // the canvas, pixels
      QCOMPARE(image.format(), QImage::Format_Indexed8);
    }
  }

  void closeUpsAreExactlyTheTablePictures() {
    const auto rows = ShippedRows();
    QSet<QString> files;
    for (const MapEntry& row : rows) {
      const QString path = FileOf(row.ImagePath);
      QVERIFY2(path.startsWith(QLatin1String("/images/")) && path.endsWith(QLatin1String(".bmp")),
               row.ImagePath.c_str());
      files << path.mid(8);
    }
    QCOMPARE(files.size(), kDistinctPictures);
    const QDir folder(kSource + "/images");
    const QStringList entries = folder.entryList(QDir::Files);
    const QSet<QString> present(entries.begin(), entries.end());
    QCOMPARE(present, files);
    for (const QString& file : files) {
      const QImage image(folder.filePath(file));
      QVERIFY2(!image.isNull(), qPrintable(file));
      QCOMPARE(image.format(), QImage::Format_Indexed8);
      QCOMPARE(image.size(), QSize(256, 192));
      // A close-up shows ground, not an empty frame.
      qint64 sum = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += qGray(image.pixel(x, y));
      QVERIFY2(sum / (image.width() * image.height()) > 20, qPrintable(file));
    }
  }

  // An observer's close-up: nothing burnt out, and a real spread of greys however flat the
  // ground.
  void closeUpsSpreadTheirGreyLevels() {
    constexpr double kMaxBurntShare = 0.01;  // pixels at 250 or above
    constexpr int kMinSpreadGreys = 120;     // between the 1st and 99th percentile
    const QDir folder(kSource + "/images");
    const QStringList files = folder.entryList({QStringLiteral("*.bmp")}, QDir::Files);
    QCOMPARE(files.size(), kDistinctPictures);
    for (const QString& file : files) {
      const std::vector<int> greys = SortedGreys(QImage(folder.filePath(file)), false);
      QVERIFY2(!greys.empty(), qPrintable(file));
      const auto burnt = std::count_if(greys.begin(), greys.end(), [](int g) { return g >= 250; });
      QVERIFY2(burnt <= kMaxBurntShare * static_cast<double>(greys.size()), qPrintable(file));
      const int spread = Percentile(greys, 0.99) - Percentile(greys, 0.01);
      QVERIFY2(spread >= kMinSpreadGreys,
               qPrintable(QStringLiteral("%1: %2").arg(file).arg(spread)));
    }
  }

  // The label rules catch a label that a reader would give to the wrong feature: small maps
  // with one fault each.
  void labelRulesFindMisleadingLabels_data() {
    QTest::addColumn<QRect>("box");  // the label of "Own", anchored at (100, 100)
    QTest::addColumn<QString>("fault");
    // "Other" is a crater 40 pixels across centred at (150, 100), with its own label above.
    QTest::newRow("beside its own anchor") << QRect(60, 104, 40, 12) << "";
    QTest::newRow("on the other crater's middle") << QRect(135, 104, 40, 12) << "Own covers Other";
    QTest::newRow("nearer the other anchor") << QRect(124, 60, 30, 12) << "Own stands nearer Other";
    QTest::newRow("over the other label's name")
        << QRect(138, 70, 30, 8) << "Own stands nearer Other";
    QTest::newRow("touching the other label") << QRect(104, 80, 32, 10) << "Own touches Other";
    QTest::newRow("off the map") << QRect(-5, 100, 40, 12) << "Own leaves the map";
  }
  void labelRulesFindMisleadingLabels() {
    QFETCH(QRect, box);
    QFETCH(QString, fault);
    MapLabels map{MoonProjection::kCentreX, MoonProjection::kCentreY, 1.0, {}};
    map.labels.push_back({"Own", QPointF(100, 100), box, false});
    map.labels.push_back({"Other", QPointF(150, 100), QRect(135, 72, 30, 12), false});
    QPolygonF outline;
    for (int i = 0; i < 36; ++i)
      outline << QPointF(150 + 20 * std::cos(i * Constants::kPi / 18),
                         100 + 20 * std::sin(i * Constants::kPi / 18));
    QCOMPARE(LabelFault(map, {{"Other", QPointF(150, 100), outline}}), fault);
  }

  // Every shipped regional map keeps the label rules, names each of its own features, and
  // the recorded labels are what the picture shows.
  void regionalMapLabelsAreUnambiguous_data() {
    QTest::addColumn<int>("number");
    for (int n = 1; n <= kRegionalMaps; ++n)
      QTest::newRow(qPrintable(QStringLiteral("map%1").arg(n, 3, 10, QChar('0')))) << n;
  }
  void regionalMapLabelsAreUnambiguous() {
    QFETCH(int, number);
    // Some hand-placed rectangles stop short of their feature's centre (Condorcet's by 2
    // units at the limb).
    constexpr double kAnchorSlackUnits = 3.0;
    constexpr double kLeaderWidthPixels = 1.5;  // either side of a leader line's middle
    constexpr int kMinTextPixels = 10;          // a name shows at least this many
    const QString file = QStringLiteral("map%1.bmp").arg(number, 3, 10, QChar('0'));
    const auto all = ShippedLabels();
    QVERIFY2(all.count(file), qPrintable(file + " has no recorded labels"));
    const MapLabels& map = all.at(file);
    const auto rows = ShippedRows();
    QCOMPARE(static_cast<int>(rows.size()), kFeatureRows);

    // Its own features are all named, and every anchor lies on its feature: within the hot
    // rectangle of a row of that name.
    const std::string path = "\\maps\\" + file.toStdString();
    for (const MapEntry& row : rows) {
      if (row.RegionMapPath != path) continue;
      QVERIFY2(std::any_of(map.labels.begin(), map.labels.end(),
                           [&](const PlacedLabel& l) { return l.name == row.Name.c_str(); }),
               row.Name.c_str());
    }
    for (const PlacedLabel& label : map.labels) {
      const double x = map.UnitX(label.anchor.x()), y = map.UnitY(label.anchor.y());
      QVERIFY2(std::any_of(rows.begin(), rows.end(),
                           [&](const MapEntry& row) {
                             return label.name == row.Name.c_str() &&
                                    x > row.Left - kAnchorSlackUnits &&
                                    x < row.Right + kAnchorSlackUnits &&
                                    y > row.Top - kAnchorSlackUnits &&
                                    y < row.Bottom + kAnchorSlackUnits;
                           }),
               qPrintable(label.name));
    }

    const QString fault = LabelFault(map, CratersOn(map, rows));
    QVERIFY2(fault.isEmpty(), qPrintable(file + ": " + fault));

    // The picture shows these labels and no others: every pixel of the label colour is a
    // name, an anchor dot or a leader line, and every name is written.
    const QImage image(kSource + "/maps/" + file);
    QVERIFY(!image.isNull());
    std::vector<int> inBox(map.labels.size(), 0);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != kLabelColour) continue;
        const QPointF p(x + 0.5, y + 0.5);
        bool explained = false;
        for (size_t i = 0; i < map.labels.size(); ++i) {
          const PlacedLabel& label = map.labels[i];
          if (label.box.contains(x, y)) {
            ++inBox[i];
            explained = true;
          }
          if (std::hypot(p.x() - label.anchor.x(), p.y() - label.anchor.y()) < 4.0)
            explained = true;
          if (label.leader) {
            const QRectF area(label.box);
            const QPointF end(std::clamp(label.anchor.x(), area.left(), area.right()),
                              std::clamp(label.anchor.y(), area.top(), area.bottom()));
            const QPointF d = end - label.anchor;
            const double t = std::clamp(
                QPointF::dotProduct(p - label.anchor, d) / QPointF::dotProduct(d, d), 0.0, 1.0);
            const QPointF q = label.anchor + d * t;
            if (std::hypot(p.x() - q.x(), p.y() - q.y()) <= kLeaderWidthPixels) explained = true;
          }
        }
        QVERIFY2(
            explained,
            qPrintable(QStringLiteral("%1: stray label pixel at %2, %3").arg(file).arg(x).arg(y)));
      }
    }
    for (size_t i = 0; i < map.labels.size(); ++i)
      QVERIFY2(inBox[i] >= kMinTextPixels, qPrintable(map.labels[i].name));
  }

  // No close-up repeats another: each row's picture shows its own ground (the two rows of
  // the Apennine range show the two parts their rectangles cover).
  void closeUpsAreDistinctPictures() {
    const QDir folder(kSource + "/images");
    const QStringList files = folder.entryList({QStringLiteral("*.bmp")}, QDir::Files);
    QCOMPARE(files.size(), kDistinctPictures);
    std::map<QByteArray, QString> seen;
    for (const QString& file : files) {
      const QImage image(folder.filePath(file));
      QVERIFY2(!image.isNull(), qPrintable(file));
      QCryptographicHash hash(QCryptographicHash::Sha256);
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QRgb pixel = image.pixel(x, y);
          hash.addData(QByteArrayView(reinterpret_cast<const char*>(&pixel), sizeof pixel));
        }
      const auto [at, added] = seen.emplace(hash.result(), file);
      QVERIFY2(added, qPrintable(file + " shows the same as " + at->second));
    }
  }

  // Not even the brightest floor (Aristarchus) is burnt out: a picture's top greys are
  // spread, not piled on one white.
  void closeUpsKeepTheirHighlights() {
    constexpr double kMaxSaturatedShare = 0.001;  // of the ground at 250 or above
    constexpr int kTopGreys = 3;                  // the brightest grey and two below it
    constexpr double kMaxTopShare = 0.002;        // of the ground within them
    const QDir folder(kSource + "/images");
    const QStringList files = folder.entryList({QStringLiteral("*.bmp")}, QDir::Files);
    QCOMPARE(files.size(), kDistinctPictures);
    for (const QString& file : files) {
      const QImage image(folder.filePath(file));
      std::vector<int> count(256, 0);
      int ground = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QRgb p = image.pixel(x, y);
          if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p) || qRed(p) == 0)
            continue;  // marks, sky
          ++count[qRed(p)];
          ++ground;
        }
      QVERIFY2(ground > 0, qPrintable(file));
      int top = 255;
      while (top > 0 && count[top] == 0) --top;
      int saturated = 0, nearTop = 0;
      for (int g = 250; g < 256; ++g) saturated += count[g];
      for (int g = std::max(0, top - kTopGreys + 1); g <= top; ++g) nearTop += count[g];
      QVERIFY2(saturated <= kMaxSaturatedShare * ground,
               qPrintable(QStringLiteral("%1: %2 pixels at 250+").arg(file).arg(saturated)));
      QVERIFY2(
          nearTop <= kMaxTopShare * ground,
          qPrintable(
              QStringLiteral("%1: %2 pixels at its top grey %3").arg(file).arg(nearTop).arg(top)));
    }
  }

  // A feature near the limb is drawn face on, as from above it: its close-up shows ground to
  // every edge, not the mosaic smeared into streaks against the sky.
  void limbCloseUpsAreFaceOn() {
    constexpr double kFaceOnFromDeg = 61.0;  // from the disc's centre; the tool's 60 plus rounding
    constexpr double kMaxSkyShare = 0.005;   // black pixels: shadow, not sky
    const auto rows = ShippedRows();
    QCOMPARE(static_cast<int>(rows.size()), kFeatureRows);
    const double d2r = Constants::kPi / 180.0;
    const double b0 = MoonProjection::kSubObserverLatitudeDeg * d2r;
    int checked = 0;
    for (const MapEntry& row : rows) {
      const auto lat = Degrees(row.LatitudeLine, "Lat");
      const auto lon = Degrees(row.LongitudeLine, "Long");
      if (!lat || !lon) continue;
      const double cosAngle = std::sin(*lat * d2r) * std::sin(b0) +
                              std::cos(*lat * d2r) * std::cos(b0) *
                                  std::cos((*lon - MoonProjection::kSubObserverLongitudeDeg) * d2r);
      if (cosAngle > std::cos(kFaceOnFromDeg * d2r)) continue;
      ++checked;
      const QImage image(kSource + FileOf(row.ImagePath));
      QVERIFY2(!image.isNull(), row.ImagePath.c_str());
      int sky = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sky += qGray(image.pixel(x, y)) == 0;
      QVERIFY2(sky <= kMaxSkyShare * image.width() * image.height(),
               qPrintable(QStringLiteral("%1: %2 black pixels").arg(row.Name.c_str()).arg(sky)));
    }
    QVERIFY(checked > 0);
  }

  // The full Moon shines: its phase pictures and the artwork reach near white, and a phase
  // is no dimmer than the whole disc.
  void fullMoonPicturesAreBright_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("phase 14") << "phase/014.bmp";
    QTest::newRow("phase 14, north up") << "phase/north/014.bmp";
    QTest::newRow("Splash's full Moon") << "app/pictures/full_moon.png";
  }
  void fullMoonPicturesAreBright() {
    QFETCH(QString, path);
    constexpr int kMinBrightGrey = 225;      // 99th percentile
    constexpr double kMinShareOfDisc = 0.9;  // lit median against the whole disc's
    const std::vector<int> greys = SortedGreys(QImage(kSource + "/" + path), false);
    QVERIFY(!greys.empty());
    QVERIFY2(Percentile(greys, 0.99) >= kMinBrightGrey,
             qPrintable(QString::number(Percentile(greys, 0.99))));
    const int litMedian = Percentile(SortedGreys(QImage(kSource + "/" + path), true), 0.5);
    const int discMedian =
        Percentile(SortedGreys(QImage(kSource + "/map/pictures/disc.bmp"), true), 0.5);
    QVERIFY2(litMedian >= kMinShareOfDisc * discMedian,
             qPrintable(QStringLiteral("%1 vs %2").arg(litMedian).arg(discMedian)));
  }

  void discPicturesHaveTheirSizeAndDepth_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("maxColours");
    QTest::newRow("whole disc") << "map/pictures/disc.bmp" << QSize(404, 406) << 256;
    QTest::newRow("small disc") << "map/pictures/small_disc.bmp" << QSize(59, 59) << 16;
  }
  void discPicturesHaveTheirSizeAndDepth() {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(int, maxColours);
    const QImage image(kSource + "/" + path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QVERIFY(image.colorCount() <= maxColours);
  }

  // The overlays assume the limb on the circle of centre (203, 204) units, radius 200.
  void wholeDiscLimbLiesOnTheOverlayCircle() {
    const QImage disc(kSource + "/map/pictures/disc.bmp");
    QVERIFY(!disc.isNull());
    constexpr double kInside = 194, kOutside = 206;  // map units, a few pixels off the limb
    constexpr int kSteps = 72;
    for (int i = 0; i < kSteps; ++i) {
      const double a = 2 * Constants::kPi * i / kSteps;
      const auto pixel = [&](double r) {
        const int x = static_cast<int>(std::lround(MoonProjection::kCentreX + r * std::cos(a)));
        const int y = static_cast<int>(std::lround(
            (MoonProjection::kCentreY + r * std::sin(a) / MoonProjection::kPixelsPerUnitY) *
            MoonProjection::kPixelsPerUnitY));
        // Beyond the picture's edge the canvas is black too.
        return disc.valid(x, y) ? qGray(disc.pixel(x, y)) : 0;
      };
      QVERIFY2(pixel(kInside) > 25, qPrintable(QString::number(i)));
      QCOMPARE(pixel(kOutside), 0);
    }
  }

  // South at the top and east on the left: the maria boxed in the table are dark on the disc.
  void mariaOfTheTableAreDarkOnTheDisc_data() {
    QTest::addColumn<int>("row");
    QTest::newRow("Mare Crisium") << 5;
    QTest::newRow("Mare Humorum") << 121;
    QTest::newRow("Sinus Iridum") << 38;
  }
  void mariaOfTheTableAreDarkOnTheDisc() {
    QFETCH(int, row);
    const auto rows = ShippedRows();
    QCOMPARE(static_cast<int>(rows.size()), kFeatureRows);
    const QImage disc(kSource + "/map/pictures/disc.bmp");
    QVERIFY(!disc.isNull());
    const auto meanOver = [&](double left, double top, double right, double bottom) {
      double sum = 0;
      int count = 0;
      for (int y = static_cast<int>(top * MoonProjection::kPixelsPerUnitY);
           y < bottom * MoonProjection::kPixelsPerUnitY; ++y)
        for (int x = static_cast<int>(left); x < right; ++x, ++count)
          sum += qGray(disc.pixel(x, y));
      return sum / count;
    };
    const MapEntry& mare = rows[row - 1];
    const double inMare = meanOver(mare.Left + 4, mare.Top + 4, mare.Right - 4, mare.Bottom - 4);
    const double southernHighlands = meanOver(150, 40, 250, 90);
    QVERIFY2(inMare < 0.75 * southernHighlands,
             qPrintable(QStringLiteral("%1 vs %2").arg(inMare).arg(southernHighlands)));
  }

  void phasePicturesGrowFromTheEastSide_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("litSideLeft");  // side lit first, at first quarter
    QTest::newRow("south up") << "phase" << true;
    QTest::newRow("north up") << "phase/north" << false;
  }
  void phasePicturesGrowFromTheEastSide() {
    QFETCH(QString, folder);
    QFETCH(bool, litSideLeft);
    std::vector<double> means;
    for (int day = 0; day <= 28; ++day) {
      const QString path =
          kSource + QStringLiteral("/%1/%2.bmp").arg(folder).arg(day, 3, 10, QChar('0'));
      const QImage image(path);
      QVERIFY2(!image.isNull(), qPrintable(path));
      QCOMPARE(image.size(), QSize(64, 64));
      QCOMPARE(image.format(), QImage::Format_Indexed8);
      double left = 0, right = 0;
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) {
          left += qGray(image.pixel(x, y));
          right += qGray(image.pixel(63 - x, y));
        }
      means.push_back((left + right) / (64 * 64));
      if (day == 7) QVERIFY(litSideLeft ? left > 3 * right : right > 3 * left);
      if (day == 21) QVERIFY(litSideLeft ? right > 3 * left : left > 3 * right);
    }
    QVERIFY(means[14] > 4 * means[0]);  // full against new
    QVERIFY(means[14] > means[7]);
    QVERIFY(means[14] > means[21]);
    QVERIFY(means[28] < 0.5 * means[14]);
  }

  void windowPicturesHaveTheirSizes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("about title") << "about_title" << QSize(305, 241);
    QTest::newRow("splash banner") << "splash_banner" << QSize(750, 140);
    QTest::newRow("full moon") << "full_moon" << QSize(197, 193);
    QTest::newRow("binoculars") << "binoculars" << QSize(145, 128);
    QTest::newRow("telescope") << "telescope" << QSize(154, 135);
    QTest::newRow("book cover") << "book_cover" << QSize(90, 139);
    QTest::newRow("link cursor") << "link_cursor" << QSize(32, 32);
  }
  void windowPicturesHaveTheirSizes() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QImage image(kSource + "/app/pictures/" + name + ".png");
    QVERIFY2(!image.isNull(), qPrintable(name));
    QCOMPARE(image.size(), size);
  }

  void linkCursorIsAnArrowOnTransparency() {
    const QImage cursor(kSource + "/app/pictures/link_cursor.png");
    QVERIFY(cursor.hasAlphaChannel());
    QVERIFY(qAlpha(cursor.pixel(0, 0)) > 0);   // the hotspot is on the arrow's tip
    QCOMPARE(qAlpha(cursor.pixel(31, 0)), 0);  // the rest of the square shows through
    QCOMPARE(qAlpha(cursor.pixel(0, 31)), 0);
  }
};

QTEST_GUILESS_MAIN(AssetsTest)
#include "test_assets.moc"
