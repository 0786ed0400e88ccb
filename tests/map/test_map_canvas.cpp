/*
 * Exercises MapCanvas, a drawing surface that takes coordinates in map units and paints into a
 * persistent image held in device pixels. Each slot builds a fresh canvas, draws arcs, lines,
 * boxes, text or a background picture, and then inspects the result either through PixelAt, which
 * takes map units, or by scanning raw device pixels with PixelsOf. Lines and boxes also move the
 * text position that Print starts from, so some tests depend on the order of drawing calls. The
 * last slot sends synthetic mouse events and checks that the emitted signals carry map units.
 */
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

#include "map/map_canvas.h"

namespace {
// Pure colours, distinct from the black starting image, so a match means the pixel was drawn in
// that colour.
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kYellow{255, 255, 0};

// Needs a valid colour whose three channels all equal rgb; alpha is ignored, and an invalid QColor
// never matches.
bool Is(const QColor& colour, Rgb rgb) {
  return colour.isValid() && colour.red() == rgb.r && colour.green() == rgb.g &&
         colour.blue() == rgb.b;
}

// Device pixels of the persistent image that have this colour.
QList<QPoint> PixelsOf(const QImage& image, Rgb rgb) {
  QList<QPoint> found;
  // Both sides are masked to the low 24 bits, so the alpha byte that RGB32 pixels carry plays no
  // part in the comparison.
  const QRgb wanted = qRgb(rgb.r, rgb.g, rgb.b);
  // Scans row by row, so points come out ordered by y and then x; the callers only take minima,
  // maxima or bounds, so this order does not matter to them.
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF)) found.append(QPoint(x, y));
    }
  }
  return found;
}

// A solid picture of the given pixel size, used as a background whose extent can be seen in the
// canvas image.
QImage Filled(int width, int height, Qt::GlobalColor colour) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(colour);
  return picture;
}
}  // namespace

class MapCanvasTest : public QObject {
  Q_OBJECT

 private slots:
  void imageCoversTheCanvasInDevicePixels() {
    MapCanvas canvas;
    // 425 x 407 units on 425 x 403 pixels at the design resolution.
    QCOMPARE(canvas.Image().size(), QSize(425, 403));
    // A fresh canvas starts black.
    QVERIFY(Is(canvas.PixelAt(200, 200), Rgb{0, 0, 0}));
  }

  void wholeCircleTouchesItsRightEdge() {
    MapCanvas canvas;
    EllipticArc limb;
    limb.centreX = 203;
    limb.centreY = 204;
    limb.radius = 200;
    // Equal start and end angles draw the whole ellipse rather than an empty arc.
    limb.startRad = 2;
    limb.endRad = 2;
    canvas.Arc(limb, kGreen);
    // Radius 200 from centre 203 reaches x 403 on the right and x 3 on the left; 403 is also
    // asserted below as the rightmost green pixel, so nothing is drawn past it.
    QVERIFY(Is(canvas.PixelAt(403, 204), kGreen));
    QVERIFY(Is(canvas.PixelAt(3, 204), kGreen));
    // Up and down the circle spans 200 pixels, 202 units.
    QVERIFY(Is(canvas.PixelAt(203, 204 - 202), kGreen));
    QVERIFY(Is(canvas.PixelAt(203, 204 + 202), kGreen));
    int right = 0;
    for (const QPoint& p : PixelsOf(canvas.Image(), kGreen)) right = std::max(right, p.x());
    QCOMPARE(right, 403);
    // The centre stays undrawn because the arc is an outline, not a filled disc.
    QVERIFY(!Is(canvas.PixelAt(203, 204), kGreen));
  }

  void rightHandHalfStaysOnTheRight() {
    MapCanvas canvas;
    EllipticArc half;
    half.centreX = 200;
    half.centreY = 200;
    half.radius = 150;
    // With pi/2 pointing up, 4.7 and 1.7 rad both lie just past the vertical and slightly left of
    // centre, so the counter-clockwise sweep from 4.7 through 0 to 1.7 covers the right-hand side
    // and a little more.
    half.startRad = 4.7;
    half.endRad = 1.7;
    canvas.Arc(half, kGreen);
    const QList<QPoint> pixels = PixelsOf(canvas.Image(), kGreen);
    QVERIFY(!pixels.isEmpty());
    // Slightly more than half: its ends reach a little past the centre line, no further.
    const double endX = 200 + 150 * std::cos(1.7);
    int left = 1000;
    for (const QPoint& p : pixels) left = std::min(left, p.x());
    // cos(1.7) is about -0.129, so endX is about 180.7, and the leftmost green column must be 180
    // or greater; floor leaves room for the end pixel.
    QVERIFY2(left >= std::floor(endX), qPrintable(QString::number(left)));
    QVERIFY(Is(canvas.PixelAt(350, 200), kGreen));
    // The mirror point on the left, 150 units from the centre, stays blank.
    QVERIFY(!Is(canvas.PixelAt(50, 200), kGreen));
  }

  void tallArcUsesTheRadiusDownwards() {
    MapCanvas canvas;
    EllipticArc tall;
    tall.centreX = 200;
    tall.centreY = 200;
    tall.radius = 100;
    tall.startRad = 0;
    tall.endRad = 0;
    // With aspect 4 the radius runs vertically, and the horizontal radius is radius / aspect,
    // which is 25 units.
    tall.aspect = 4;
    canvas.Arc(tall, kGreen);
    QVERIFY(Is(canvas.PixelAt(225, 200), kGreen));  // 100 / 4 across
    // Going up, the 100-unit radius reaches 101 units, the same 202-per-200 vertical scale that
    // the whole-circle test shows.
    QVERIFY(Is(canvas.PixelAt(200, 200 - 101), kGreen));
    // x 300 would need a full horizontal radius of 100, which the narrow ellipse never reaches.
    QVERIFY(!Is(canvas.PixelAt(300, 200), kGreen));
  }

  void linesAndBoxesMoveTheTextPosition() {
    MapCanvas canvas;
    canvas.Line(10, 20, 30, 40, kRed);
    // Line leaves the text position at its end point (30, 40).
    QCOMPARE(canvas.TextPosition().x, 30.0);
    QCOMPARE(canvas.TextPosition().y, 40.0);
    QVERIFY(Is(canvas.PixelAt(10, 20), kRed));
    QVERIFY(Is(canvas.PixelAt(30, 40), kRed));
    canvas.Box(70, 90, 50, 60, kRed);
    // Box leaves the text position at its second corner, here (50, 60), even when that corner is
    // the smaller one.
    QCOMPARE(canvas.TextPosition().x, 50.0);
    QCOMPARE(canvas.TextPosition().y, 60.0);
  }

  void textStartsAtTheTextPosition_data() {
    QTest::addColumn<bool>("byBox");
    QTest::newRow("after a zero-length line") << false;
    QTest::newRow("after a zero-size box") << true;
  }
  void textStartsAtTheTextPosition() {
    QFETCH(bool, byBox);
    MapCanvas canvas;
    canvas.SetForeColour(kYellow);
    if (byBox) {
      // A zero-size box and a zero-length line at (100, 120) only place the text position; no red
      // may reach the image.
      canvas.Box(100, 120, 100, 120, kRed);
    } else {
      // This Line call has no colour argument; either way nothing red may appear.
      canvas.Line(100, 120, 100, 120);
    }
    // Placing the position leaves no mark.
    QVERIFY(PixelsOf(canvas.Image(), kRed).isEmpty());
    // The text is printed in the fore colour set above, yellow, so it can be told apart from the
    // red that must stay absent.
    canvas.Print("Mare");
    const QList<QPoint> text = PixelsOf(canvas.Image(), kYellow);
    QVERIFY(!text.isEmpty());
    // x 100 is used as a device column as it stands, because units and pixels match horizontally;
    // y is converted, so 120 units becomes about 118.8, rounded to row 119.
    const QPoint corner(100, static_cast<int>(std::lround(canvas.Scale().ToDeviceY(120))));
    QRect bounds;
    // The union of one-pixel rects gives the bounding box of all yellow pixels.
    for (const QPoint& p : text) bounds |= QRect(p, QSize(1, 1));
    QVERIFY2(bounds.left() >= corner.x() && bounds.top() >= corner.y(),
             qPrintable(QString("%1,%2").arg(bounds.left()).arg(bounds.top())));
    // A line of 8.25-point text: starts within a few pixels, about one line high.
    constexpr int kLeading = 4;      // side bearing and ascent above the capitals, pixels
    constexpr int kLineHeight = 16;  // 8.25 pt at 96 dpi with descent, pixels
    QVERIFY(bounds.left() - corner.x() <= kLeading);
    QVERIFY(bounds.top() - corner.y() <= kLeading);
    QVERIFY(bounds.height() <= kLineHeight);
    // The box is wider than tall, as a four-letter word on one line should be.
    QVERIFY(bounds.width() > bounds.height());
  }

  void boxIsAnOutlineOnItsCorners() {
    MapCanvas canvas;
    canvas.Box(237, 42, 252, 54, kRed);
    // The four corners and the midpoints of the top and left edges must all be red.
    for (const auto& corner : {QPointF(237, 42), QPointF(252, 42), QPointF(252, 54),
                               QPointF(237, 54), QPointF(245, 42), QPointF(237, 48)}) {
      QVERIFY2(Is(canvas.PixelAt(corner.x(), corner.y()), kRed),
               qPrintable(QString("%1,%2").arg(corner.x()).arg(corner.y())));
    }
    // The centre of the box is unfilled, and the columns just outside each side edge stay clear.
    QVERIFY(!Is(canvas.PixelAt(245, 48), kRed));
    QVERIFY(!Is(canvas.PixelAt(253, 48), kRed));
    QVERIFY(!Is(canvas.PixelAt(236, 48), kRed));
  }

  void zeroWidthBoxIsAStraightLine() {
    MapCanvas canvas;
    // An equal x on both corners gives a single vertical line from y 152 to y 170.
    canvas.Box(295, 152, 295, 170, kYellow);
    QVERIFY(Is(canvas.PixelAt(295, 152), kYellow));
    QVERIFY(Is(canvas.PixelAt(295, 160), kYellow));
    QVERIFY(Is(canvas.PixelAt(295, 170), kYellow));
    QVERIFY(!Is(canvas.PixelAt(296, 160), kYellow));
  }

  void drawingsSurviveARepaint() {
    MapCanvas canvas;
    // A 404 x 406 blue picture, narrower than the 425-pixel image.
    canvas.SetPicture(Filled(404, 406, Qt::blue));
    canvas.Line(10, 10, 100, 10, kRed);
    const QImage before = canvas.Image();
    // Repaint followed by processEvents lets a queued paint run; the stored image must come out of
    // it unchanged.
    canvas.Repaint();
    QCoreApplication::processEvents();
    QCOMPARE(canvas.Image(), before);
    // grab renders the widget itself, so this checks what is shown on screen: the red line over
    // the blue picture.
    const QImage shown = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.pixelColor(50, 10), QColor(255, 0, 0));
    QCOMPARE(shown.pixelColor(50, 50), QColor(0, 0, 255));
  }

  void newPictureDiscardsDrawingsAndKeepsTheCanvasState() {
    MapCanvas canvas;
    // The defaults before any change: kStartForeColour and an 8.25-point font.
    QVERIFY(canvas.ForeColour() == MapCanvas::kStartForeColour);
    QCOMPARE(canvas.FontSize(), 8.25);
    canvas.Line(10, 10, 100, 10, kRed);
    canvas.SetForeColour(kYellow);
    canvas.SetFontSize(8);
    // The new picture replaces the red line, so (50, 10) is blue again, while the colour and font
    // size keep the values set before it.
    canvas.SetPicture(Filled(404, 406, Qt::blue));
    QVERIFY(Is(canvas.PixelAt(50, 10), Rgb{0, 0, 255}));
    QVERIFY(canvas.ForeColour() == kYellow);
    QCOMPARE(canvas.FontSize(), 8.0);
  }

  void pictureKeepsItsOwnPixelSize_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("whole-disc picture") << QSize(404, 406);
    QTest::newRow("smaller map") << QSize(300, 200);
    QTest::newRow("larger map") << QSize(600, 500);
  }
  void pictureKeepsItsOwnPixelSize() {
    QFETCH(QSize, size);
    MapCanvas canvas;
    // Whatever the picture size, the image keeps the canvas size of 425 x 403; the picture neither
    // stretches nor resizes it.
    canvas.SetPicture(Filled(size.width(), size.height(), Qt::blue));
    const QImage& image = canvas.Image();
    QCOMPARE(image.size(), QSize(425, 403));
    const QColor blue(0, 0, 255);
    const QColor black(0, 0, 0);
    // This is the last pixel covered by both the picture and the image; for the 600 x 500 case it
    // is (424, 402).
    const int right = std::min(size.width(), image.width()) - 1;
    const int bottom = std::min(size.height(), image.height()) - 1;
    QCOMPARE(image.pixelColor(0, 0), blue);
    QCOMPARE(image.pixelColor(right, bottom), blue);
    // Only a picture that is narrower or shorter than the image leaves black beyond it, for
    // example from column 300 for the 300 x 200 map.
    if (size.width() < image.width()) QCOMPARE(image.pixelColor(size.width(), 0), black);
    if (size.height() < image.height()) QCOMPARE(image.pixelColor(0, size.height()), black);
  }

  void mousePositionsArriveInMapUnits() {
    MapCanvas canvas;
    // The widget size matches the image, so logical mouse positions map straight onto units.
    canvas.resize(425, 403);
    QSignalSpy moved(&canvas, &MapCanvas::MouseMoved);
    QSignalSpy released(&canvas, &MapCanvas::MouseReleased);
    QMouseEvent move(QEvent::MouseMove, QPointF(238, 48), QPointF(238, 48), Qt::NoButton,
                     Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(&canvas, &move);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).toDouble(), 238.0);
    // x passes through unchanged, while y 48 is scaled by 15 / 14.85185, giving about 48.479
    // units.
    QVERIFY(std::fabs(moved.at(0).at(1).toDouble() - 48 * 15 / 14.85185) < 1e-9);
    // A right-button release inside the canvas emits MouseReleased once.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(238, 48), QPointF(238, 48), Qt::RightButton,
                   Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &up);
    QCOMPARE(released.count(), 1);
    // A release dragged off the canvas is no click on it.
    QMouseEvent outside(QEvent::MouseButtonRelease, QPointF(500, 48), QPointF(500, 48),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &outside);
    // x 500 lies past the 425-pixel width, so no second signal is emitted.
    QCOMPARE(released.count(), 1);
  }
};

QTEST_MAIN(MapCanvasTest)
#include "test_map_canvas.moc"
