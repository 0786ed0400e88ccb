#include <QtTest>
#include <cmath>
#include <cstdint>
#include <vector>

#include "map/scaled_disc.h"

namespace {
// Bilinear blending in 1/256 weights rounds each channel down, and the coded picture rounds its
// positions to levels: together under 2 levels (about 2 pixels of position at these radii).
constexpr int kBlendToleranceLevels = 2;
// The whole-disc picture's radius (pixels): its coarser pixels blur positions by one of its own.
constexpr double kWholeRadius = 30;

// A picture of a disc whose pixels encode the plane position they show: red grows to the
// east, green to the south, 255 levels across the disc.
struct CodedDisc {
  std::vector<std::uint32_t> pixels;
  DiscFrame frame;
};

CodedDisc Coded(int size, double centreX, double centreY, double radius) {
  CodedDisc disc;
  disc.pixels.assign(static_cast<std::size_t>(size) * size, 0xFF000000u);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double u = (x + 0.5 - centreX) / radius, v = (y + 0.5 - centreY) / radius;
      if (u * u + v * v > 1) continue;
      const auto red = static_cast<std::uint32_t>(std::lround((u + 1) * 127.5));
      const auto green = static_cast<std::uint32_t>(std::lround((v + 1) * 127.5));
      disc.pixels[static_cast<std::size_t>(y) * size + x] = 0xFF000080u | red << 16 | green << 8;
    }
  disc.frame = {disc.pixels.data(), size, size, size, centreX, centreY, radius};
  return disc;
}
}  // namespace

class ScaledDiscTest : public QObject {
  Q_OBJECT

 private slots:
  // Every disc pixel of the new picture shows the plane position it should, from the sharp
  // picture where that covers it and from the whole-disc picture elsewhere; the sky is black.
  void eachPixelShowsItsGround_data() {
    QTest::addColumn<double>("sharpRadius");
    QTest::addColumn<double>("sharpCentreX");
    QTest::addColumn<double>("newRadius");
    QTest::addColumn<double>("newCentreX");
    QTest::addColumn<bool>("withWhole");
    QTest::newRow("same place") << 120.0 << 100.0 << 120.0 << 100.0 << false;
    QTest::newRow("zoomed in off the centre") << 120.0 << 100.0 << 150.0 << 90.0 << false;
    QTest::newRow("zoomed out, the whole disc behind") << 300.0 << 40.0 << 240.0 << 60.0 << true;
    QTest::newRow("zoomed out, nothing behind") << 300.0 << 40.0 << 240.0 << 60.0 << false;
  }
  void eachPixelShowsItsGround() {
    QFETCH(double, sharpRadius);
    QFETCH(double, sharpCentreX);
    QFETCH(double, newRadius);
    QFETCH(double, newCentreX);
    QFETCH(bool, withWhole);
    constexpr int kSize = 200;
    const CodedDisc sharp = Coded(kSize, sharpCentreX, kSize / 2.0, sharpRadius);
    const CodedDisc whole = Coded(64, 32, 32, kWholeRadius);
    std::vector<std::uint32_t> out(kSize * kSize, 0x12345678u);
    const DiscPlacement placement{newCentreX, kSize / 2.0 + 7, newRadius};
    DrawScaledDisc(sharp.frame, withWhole ? whole.frame : DiscFrame(), placement, out.data(), kSize,
                   kSize, kSize);
    int checked = 0, black = 0, largest = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const std::uint32_t p = out[static_cast<std::size_t>(y) * kSize + x];
        const double u = (x + 0.5 - placement.centreX) / newRadius;
        const double v = (y + 0.5 - placement.centreY) / newRadius;
        const double r = std::hypot(u, v);
        if (r > 1) {
          QCOMPARE(p, 0xFF000000u);
          continue;
        }
        // Near either picture's limb the blend takes in sky.
        const double sharpX = sharpCentreX + u * sharpRadius,
                     sharpY = kSize / 2.0 + v * sharpRadius;
        const bool inSharp =
            sharpX > 1.5 && sharpX < kSize - 1.5 && sharpY > 1.5 && sharpY < kSize - 1.5;
        if (r > 1 - 3.0 / std::min(newRadius, kWholeRadius)) continue;
        if (!inSharp && !withWhole) {
          black += p == 0xFF000000u;
          ++checked;
          continue;
        }
        const int red = static_cast<int>(p >> 16 & 0xFF), green = static_cast<int>(p >> 8 & 0xFF);
        // The coarse whole-disc picture quantises positions to its own pixels.
        const double tolerance = kBlendToleranceLevels + (inSharp ? 0.0 : 127.5 / kWholeRadius);
        const int error = static_cast<int>(
            std::max(std::fabs(red - (u + 1) * 127.5), std::fabs(green - (v + 1) * 127.5)));
        largest = std::max(largest, error);
        QVERIFY2(error <= tolerance, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        ++checked;
      }
    qInfo("largest error %d levels over %d pixels", largest, checked);
    QVERIFY(checked > 1000);
    if (!withWhole && newRadius < sharpRadius) QVERIFY(black > 0);
    if (withWhole) QCOMPARE(black, 0);
  }
};

QTEST_GUILESS_MAIN(ScaledDiscTest)
#include "test_scaled_disc.moc"
