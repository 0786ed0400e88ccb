// The whole disc drawn larger from the globe's albedo: the same framing and orientation as the
// designed picture, its tones kept, and more detail than the designed picture enlarged.
#include <QtTest>
#include <cmath>

#include "features/moon_projection.h"
#include "map/globe_pictures.h"
#include "map/map_pictures.h"
#include "map/sharp_disc.h"

namespace {
// The designed picture is the albedo shaded by relief and tone-mapped; the albedo alone
// follows it closely wherever the picture is compared.
constexpr double kLeastFramingCorrelation = 0.95;
// Mirrored, the maria fall on highlands: far less alike.
constexpr double kMostMirroredCorrelation = 0.5;
// Pixels on one picture's disc and the other's sky: the limb's one-pixel ring at most, as a
// share of the disc.
constexpr double kMostLimbMismatch = 0.02;
// Averaged back to the designed size, the enlarged picture keeps the designed tones to within
// this many grey levels on average (the albedo's detail averages out, not quite exactly).
constexpr double kMostMeanToneDifference = 3.0;
// The fast sampling against the projection's own inverse and the texture's own sample, pixel
// by pixel: single precision and straight lines between exact points move a sample by at most
// a tenth of a texel, a few grey levels on the texture's steepest edges (80 levels a texel) and
// a small fraction of one on average.
constexpr int kMostSamplingDifference = 8;
constexpr double kMostMeanSamplingDifference = 0.1;
// Enlarged from the albedo, the picture has at least this much more pixel-to-pixel detail than
// the designed picture smoothly enlarged.
constexpr double kLeastDetailGain = 1.3;

QImage Grey(const QImage& image) {
  return image.convertToFormat(QImage::Format_Grayscale8);
}

// Pearson correlation of two grey pictures over the pixels where both show the disc, the
// second shifted by (dx, dy).
double Correlation(const QImage& a, const QImage& b, int dx, int dy) {
  double n = 0, sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const int bx = x + dx, by = y + dy;
      if (bx < 0 || by < 0 || bx >= b.width() || by >= b.height()) continue;
      const double va = a.constScanLine(y)[x], vb = b.constScanLine(by)[bx];
      if (va == 0 || vb == 0) continue;
      n += 1;
      sa += va;
      sb += vb;
      saa += va * va;
      sbb += vb * vb;
      sab += va * vb;
    }
  }
  const double cov = sab / n - sa / n * sb / n;
  return cov / std::sqrt((saa / n - sa / n * sa / n) * (sbb / n - sb / n * sb / n));
}

// Mean absolute difference between neighbouring pixels across, on the disc.
double Detail(const QImage& grey) {
  double sum = 0;
  long n = 0;
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* line = grey.constScanLine(y);
    for (int x = 1; x < grey.width(); ++x) {
      if (line[x] == 0 || line[x - 1] == 0) continue;
      sum += std::abs(line[x] - line[x - 1]);
      ++n;
    }
  }
  return sum / static_cast<double>(n);
}
}  // namespace

class SharpDiscTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QString problem;
    surface_ = GlobePictures::Surface(&problem);
    QVERIFY2(surface_, qPrintable(problem));
    disc_ = Grey(MapPictures::WholeDisc());
    QVERIFY(!disc_.isNull());
  }

  // At the designed size the albedo lies on the designed picture: best aligned unshifted,
  // the same limb, and not mirrored.
  void framingAndOrientationMatchTheDesignedPicture() {
    const QImage albedo = SharpDisc::AlbedoPicture(*surface_, disc_.size(), 1.0);
    QCOMPARE(albedo.size(), disc_.size());
    double best = -1;
    QPoint bestShift;
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const double c = Correlation(disc_, albedo, dx, dy);
        if (c > best) {
          best = c;
          bestShift = QPoint(dx, dy);
        }
      }
    }
    qInfo("correlation %.3f at shift (%d, %d)", best, bestShift.x(), bestShift.y());
    QCOMPARE(bestShift, QPoint(0, 0));
    QVERIFY(best > kLeastFramingCorrelation);
    QVERIFY(Correlation(disc_, albedo.mirrored(true, false), 0, 0) < kMostMirroredCorrelation);
    QVERIFY(Correlation(disc_, albedo.mirrored(false, true), 0, 0) < kMostMirroredCorrelation);

    long discPixels = 0, mismatched = 0;
    for (int y = 0; y < disc_.height(); ++y) {
      for (int x = 0; x < disc_.width(); ++x) {
        const bool onDesigned = disc_.constScanLine(y)[x] != 0;
        const bool onAlbedo = albedo.constScanLine(y)[x] != 0;
        discPixels += onDesigned;
        mismatched += onDesigned != onAlbedo;
      }
    }
    qInfo("limb: %ld of %ld disc pixels differ", mismatched, discPixels);
    QVERIFY(mismatched < kMostLimbMismatch * discPixels);
  }

  void albedoFollowsTheProjectionExactly_data() {
    QTest::addColumn<double>("factor");
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("200 %") << 2.0;
  }
  void albedoFollowsTheProjectionExactly() {
    QFETCH(double, factor);
    const QImage fast = SharpDisc::AlbedoPicture(*surface_, disc_.size(), factor);
    int most = 0;
    double sum = 0;
    long pixels = 0, skyDiffers = 0;
    for (int j = 0; j < fast.height(); ++j) {
      for (int i = 0; i < fast.width(); ++i) {
        // Disc pixel (px, py) is map unit (px - 0.5, (py - 0.5) / rows per unit).
        const double px = (i + 0.5) / factor, py = (j + 0.5) / factor;
        const auto point =
            MoonProjection::Unproject(px - 0.5, (py - 0.5) / MoonProjection::kPixelsPerUnitY);
        const int got = fast.constScanLine(j)[i];
        if (!point) {
          skyDiffers += got != 0;
          continue;
        }
        const int exact = std::max(
            1, static_cast<int>(
                   std::lround(surface_->Albedo(point->latitudeDeg, point->longitudeDeg) * 255.0)));
        // A pixel on the limb itself may fall either side in single precision.
        if (got == 0) continue;
        most = std::max(most, std::abs(got - exact));
        sum += std::abs(got - exact);
        ++pixels;
      }
    }
    qInfo("max %d, mean %.3f grey levels over %ld pixels; %ld sky pixels drawn", most, sum / pixels,
          pixels, skyDiffers);
    QVERIFY(most <= kMostSamplingDifference);
    QVERIFY(sum / pixels < kMostMeanSamplingDifference);
    QVERIFY(skyDiffers < 0.001 * pixels);
  }

  void enlargedKeepsTheTonesAndAddsDetail_data() {
    QTest::addColumn<double>("factor");
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("200 %") << 2.0;
    QTest::newRow("200 % on a scale-2 screen") << 4.0;
  }
  void enlargedKeepsTheTonesAndAddsDetail() {
    QFETCH(double, factor);
    const QImage enlarged = Grey(SharpDisc::Enlarged(disc_, *surface_, factor));
    QCOMPARE(enlarged.size(),
             QSize(std::lround(disc_.width() * factor), std::lround(disc_.height() * factor)));
    const QImage back =
        enlarged.scaled(disc_.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0, squares = 0, most = 0;
    for (int y = 0; y < disc_.height(); ++y) {
      for (int x = 0; x < disc_.width(); ++x) {
        const double d = std::abs(back.constScanLine(y)[x] - disc_.constScanLine(y)[x]);
        sum += d;
        squares += d * d;
        most = std::max(most, d);
      }
    }
    const double pixels = static_cast<double>(disc_.width()) * disc_.height();
    qInfo("tones: mean %.2f, RMS %.2f, max %.0f grey levels", sum / pixels,
          std::sqrt(squares / pixels), most);
    QVERIFY(sum / pixels < kMostMeanToneDifference);

    const QImage smooth =
        disc_.scaled(enlarged.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    qInfo("detail %.2f against %.2f smoothly enlarged", Detail(enlarged), Detail(smooth));
    QVERIFY(Detail(enlarged) > kLeastDetailGain * Detail(smooth));
  }

  // Without the globe's texture the picture is the designed one smoothly enlarged.
  void withoutTheTextureTheDesignedPictureIsEnlarged() {
    const GlobeSurface none;
    const QImage enlarged = Grey(SharpDisc::Enlarged(disc_, none, 2.0));
    const QImage smooth =
        disc_.scaled(disc_.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QCOMPARE(enlarged, smooth);
    QVERIFY(SharpDisc::AlbedoPicture(none, disc_.size(), 2.0).isNull());
  }

 private:
  const GlobeSurface* surface_ = nullptr;
  QImage disc_;
};

QTEST_MAIN(SharpDiscTest)
#include "test_sharp_disc.moc"
