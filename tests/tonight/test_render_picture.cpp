#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "ephemeris/precise_moon.h"
#include "text/constants.h"
#include "time/instant.h"

namespace {
constexpr double kRadToDeg = 180.0 / Constants::kPi;
// A refusal quotes at most an excerpt of the argument (80 characters) beside its own words.
constexpr int kLongestRefusalChars = 200;
constexpr int kPicturePixels = 512;
// A disc pixel counts as sunlit above this grey: without earthshine the night side is black;
// with it (crescent rows), the brightest earthshine stays below kLitGreyWithEarthshine.
constexpr int kLitGrey = 3;
constexpr int kLitGreyWithEarthshine = 24;
// The shadows and the slopes turned from a low Sun darken some sunlit ground near the
// terminator, and the disc's edge pixels count whole.
constexpr double kLitShareTolerance = 0.03;
// Position angle of the lit side's centroid against the bright limb's (deg): the lit area is
// lopsided by the albedo and the shadows by a few degrees at most.
constexpr double kBrightLimbToleranceDeg = 6.0;

struct Run {
  int status = -1;
  QByteArray err;
};

// The real program, with no display and no platform chosen: a picture needs neither.
Run Selenara(const QStringList& args) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(SELENARA_BINARY), args);
  Run run;
  if (!process.waitForFinished(60000)) return run;
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.err = process.readAllStandardError();
  return run;
}
}  // namespace

class RenderPictureTest : public QObject {
  Q_OBJECT

 private slots:
  void litShareAndBrightSideMatchTheEphemeris_data() {
    QTest::addColumn<QString>("at");
    QTest::addColumn<int>("litGrey");
    QTest::newRow("crescent") << "2024-03-13T12:00:00Z" << kLitGreyWithEarthshine;
    QTest::newRow("past first quarter") << "2024-03-18T00:00:00Z" << kLitGrey;
    QTest::newRow("gibbous") << "2024-03-21T18:00:00Z" << kLitGrey;
    QTest::newRow("last quarter") << "2024-04-02T03:00:00Z" << kLitGrey;
  }
  void litShareAndBrightSideMatchTheEphemeris() {
    QFETCH(QString, at);
    QFETCH(int, litGrey);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("moon.png"));
    const Run run =
        Selenara({"--render", path, "--at", at, "--size", QString::number(kPicturePixels)});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    const QImage picture(path);
    QCOMPARE(picture.size(), QSize(kPicturePixels, kPicturePixels));
    const MoonFigures m = ComputeMoonFigures(*Instant::FromIsoText(at.toStdString()), {});
    const double centre = kPicturePixels / 2.0, radius = kPicturePixels / 2.0 - 1;
    int disc = 0, lit = 0;
    double sumX = 0, sumY = 0;
    for (int y = 0; y < kPicturePixels; ++y)
      for (int x = 0; x < kPicturePixels; ++x) {
        const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
        if (dx * dx + dy * dy > radius * radius) continue;
        ++disc;
        if (qGray(picture.pixel(x, y)) < litGrey) continue;
        ++lit;
        sumX += dx;
        sumY += dy;
      }
    const double share = double(lit) / disc;
    // North up, east to the left: the position angle runs from up toward the left.
    const double angle = std::atan2(-sumX, -sumY) * kRadToDeg;
    const double angleError = std::remainder(angle - m.brightLimbPositionAngleDeg, 360.0);
    qInfo("lit share %.3f, illuminated fraction %.3f; bright side at %.1f deg, limb %.1f deg",
          share, m.illuminatedFraction, angle, m.brightLimbPositionAngleDeg);
    QVERIFY(std::fabs(share - m.illuminatedFraction) < kLitShareTolerance);
    QVERIFY(std::fabs(angleError) < kBrightLimbToleranceDeg);
  }

  void badArgumentsAreRefusedWithOneLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("named");
    QTest::newRow("size too small") << QStringList{"--size", "63"} << "--size";
    QTest::newRow("size too large") << QStringList{"--size", "8193"} << "--size";
    QTest::newRow("size not a number") << QStringList{"--size", "1k"} << "--size";
    QTest::newRow("no instant") << QStringList{} << "--at";
    QTest::newRow("bad orientation") << QStringList{"--orientation", "east"} << "--orientation";
    QTest::newRow("latitude out of range") << QStringList{"--lat", "91"} << "--lat";
    QTest::newRow("unknown switch") << QStringList{"--zoom"} << "--zoom";
    // A huge value with a line break is quoted short and on one line.
    QTest::newRow("long instant with a line break")
        << QStringList{"--at", QStringLiteral("2024\n") + QString(5000, QLatin1Char('9'))}
        << "--at";
    QTest::newRow("long orientation")
        << QStringList{"--orientation", QString(5000, QLatin1Char('e'))} << "--orientation";
  }
  void badArgumentsAreRefusedWithOneLine() {
    QFETCH(QStringList, args);
    QFETCH(QString, named);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("moon.png"));
    if (named != QLatin1String("--at"))
      args << "--at"
           << "2024-03-18T00:00:00Z";
    const Run run = Selenara(QStringList{"--render", path} + args);
    QCOMPARE(run.status, 2);
    const QString message = QString::fromUtf8(run.err).trimmed();
    QVERIFY2(message.contains(named), qPrintable(message));
    QVERIFY2(!message.contains(QLatin1Char('\n')), qPrintable(message));
    QVERIFY2(message.size() < kLongestRefusalChars, qPrintable(message));
    QVERIFY(QDir(folder.path()).isEmpty());
  }

  void anUnwritablePlaceIsRefusedAndNothingIsLeft() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("no-such-folder/moon.png"));
    const Run run = Selenara({"--render", path, "--at", "2024-03-18T00:00:00Z", "--size", "64"});
    QCOMPARE(run.status, 2);
    const QString message = QString::fromUtf8(run.err).trimmed();
    QVERIFY2(message.contains(path), qPrintable(message));
    QVERIFY2(!message.contains(QLatin1Char('\n')), qPrintable(message));
    QVERIFY2(message.size() < kLongestRefusalChars, qPrintable(message));
    QVERIFY(QDir(folder.path()).isEmpty());
  }
};

QTEST_GUILESS_MAIN(RenderPictureTest)
#include "test_render_picture.moc"
