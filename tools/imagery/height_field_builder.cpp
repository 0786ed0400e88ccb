/*
 * Recovers surface heights from the slopes in the normal map and stores them as a 16-bit PNG.
 * Integrate turns each normal into east and north slopes. It then converts these into km steps
 * between neighbouring cells, using a cell width that depends on latitude, and mirrors the grid
 * below the south pole so that both axes wrap. Finally it solves the Poisson equation with a 2-D
 * FFT. Write calls Integrate, subtracts the mean height and stores metres offset by kZeroLevel.
 */
#include "tools/imagery/height_field_builder.h"
#include "text/constants.h"

#include <QDir>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <complex>

namespace HeightFieldBuilder {
namespace {

using Constants::kPi;
constexpr double kMoonRadiusKm = 1737.4;  // IAU mean radius
// However steep the source says, a normal keeps pointing out of the ground.
constexpr double kLowestNormalUp = 0.05;

using Complex = std::complex<double>;

// In-place radix-2 FFT of n values spaced stride apart (n a power of two).
void Fft(Complex* data, int n, int stride, bool inverse) {
  // This loop is the bit-reversal permutation, with j holding i's index reversed. For n = 8, i = 1
  // gives j = 4, so elements 1 and 4 swap.
  for (int i = 1, j = 0; i < n; ++i) {
    int bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    // Swapping only when i < j moves each pair once; a second swap would undo the first.
    if (i < j) std::swap(data[i * stride], data[j * stride]);
  }
  for (int length = 2; length <= n; length <<= 1) {
    // The sign of the angle picks the forward or inverse transform. The inverse is not scaled
    // here; Integrate divides by the cell count afterwards.
    const double angle = 2 * kPi / length * (inverse ? 1 : -1);
    const Complex step(std::cos(angle), std::sin(angle));
    for (int start = 0; start < n; start += length) {
      Complex w(1);
      for (int k = 0; k < length / 2; ++k) {
        Complex& a = data[(start + k) * stride];
        Complex& b = data[(start + k + length / 2) * stride];
        const Complex t = b * w;
        b = a - t;
        a += t;
        w *= step;
      }
    }
  }
}

// Rows are transformed first, then columns with stride width. The grid must therefore be row-major
// width × height, and both sizes must be powers of two.
void Fft2d(std::vector<Complex>& grid, int width, int height, bool inverse) {
  for (int y = 0; y < height; ++y)
    Fft(&grid[static_cast<std::size_t>(y) * width], width, 1, inverse);
  for (int x = 0; x < width; ++x) Fft(&grid[static_cast<std::size_t>(x)], height, width, inverse);
}

}  // namespace

bool Integrate(const QString& normalsSource, std::vector<double>* heightsKm, std::string* error) {
  const QImage source = QImage(normalsSource).convertToFormat(QImage::Format_RGB32);
  if (source.isNull()) {
    *error = normalsSource.toStdString() + ": cannot read the normal map";
    return false;
  }
  if (source.width() != kWidth || source.height() != kHeight) {
    *error = normalsSource.toStdString() + ": expected " + std::to_string(kWidth) + " x " +
             std::to_string(kHeight) + " pixels";
    return false;
  }
  // Slopes dz/dx (east) and dz/dy (north), km per km, at each pixel centre.
  const std::size_t cells = static_cast<std::size_t>(kWidth) * kHeight;
  std::vector<double> slopeEast(cells), slopeNorth(cells);
  for (int y = 0; y < kHeight; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int x = 0; x < kWidth; ++x) {
      const double east = qRed(line[x]) / 127.5 - 1.0;
      const double north = 1.0 - qGreen(line[x]) / 127.5;  // the source's green grows south
      // Clamping the up component keeps -east/up finite; at the floor of 0.05 the slope is 20
      // times the east component.
      const double up = std::max(kLowestNormalUp, qBlue(line[x]) / 127.5 - 1.0);
      slopeEast[static_cast<std::size_t>(y) * kWidth + x] = -east / up;
      slopeNorth[static_cast<std::size_t>(y) * kWidth + x] = -north / up;
    }
  }
  // Height steps between neighbouring cells (km): east along a row, and down a column (south).
  // The grid is mirrored below the south pole so that both directions wrap for the FFT.
  const int rows = 2 * kHeight;
  // Each row spans π·1737.4/512 ≈ 10.66 km of meridian. A column is just as wide at the equator
  // and narrows toward the poles with cos(latitude).
  const double rowKm = kPi * kMoonRadiusKm / kHeight;
  std::vector<double> stepEast(static_cast<std::size_t>(kWidth) * rows);
  std::vector<double> stepSouth(static_cast<std::size_t>(kWidth) * rows);
  for (int y = 0; y < kHeight; ++y) {
    const double latitude = (0.5 - (y + 0.5) / kHeight) * kPi;
    const double columnKm = 2 * kPi * kMoonRadiusKm * std::cos(latitude) / kWidth;
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
      const std::size_t east = static_cast<std::size_t>(y) * kWidth + (x + 1) % kWidth;
      // Each step averages the slopes of two neighbouring cells (the trapezoid rule), and x wraps
      // from column 1023 to column 0.
      stepEast[i] = 0.5 * (slopeEast[i] + slopeEast[east]) * columnKm;
      // Going south reverses a northward slope. The last real row has no neighbour to the south,
      // so its step is 0.
      stepSouth[i] =
          y + 1 < kHeight ? -0.5 * (slopeNorth[i] + slopeNorth[i + kWidth]) * rowKm : 0.0;
    }
  }
  for (int y = kHeight; y < rows; ++y) {
    const int mirror = rows - 1 - y;
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
      const std::size_t m = static_cast<std::size_t>(mirror) * kWidth + x;
      stepEast[i] = stepEast[m];
      // Rows y and y+1 of the mirror copy original rows mirror and mirror-1, so their step is the
      // negated original step. The last row (mirror 0) wraps onto a copy of row 0, which gives 0.
      stepSouth[i] = mirror >= 1 ? -stepSouth[m - kWidth] : 0.0;
    }
  }
  // Least-squares heights: the discrete Poisson equation, laplacian = divergence of the
  // steps, solved in the Fourier domain (Frankot-Chellappa with consistent differences).
  std::vector<Complex> grid(static_cast<std::size_t>(kWidth) * rows);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
      const std::size_t west = static_cast<std::size_t>(y) * kWidth + (x + kWidth - 1) % kWidth;
      const std::size_t north = static_cast<std::size_t>((y + rows - 1) % rows) * kWidth + x;
      // Backward differences of the forward steps give the divergence, which pairs with the
      // periodic 5-point Laplacian that is inverted below.
      grid[i] = (stepEast[i] - stepEast[west]) + (stepSouth[i] - stepSouth[north]);
    }
  }
  Fft2d(grid, kWidth, rows, false);
  for (int v = 0; v < rows; ++v) {
    for (int u = 0; u < kWidth; ++u) {
      // This is the eigenvalue of the periodic 5-point Laplacian at frequency (u, v). It is zero
      // only at (0, 0), which is set to 0 because the steps leave the mean height open.
      const double eigen =
          2 * std::cos(2 * kPi * u / kWidth) - 2 + 2 * std::cos(2 * kPi * v / rows) - 2;
      Complex& value = grid[static_cast<std::size_t>(v) * kWidth + u];
      value = (u == 0 && v == 0) ? Complex(0) : value / eigen;
    }
  }
  Fft2d(grid, kWidth, rows, true);
  heightsKm->assign(cells, 0.0);
  // The inverse transform is unscaled, so the result is divided by 1024 × 1024. Only the first
  // kHeight rows, the unmirrored half, are copied out.
  const double scale = 1.0 / (static_cast<double>(kWidth) * rows);
  for (std::size_t i = 0; i < cells; ++i) (*heightsKm)[i] = grid[i].real() * scale;
  return true;
}

bool Write(const QString& normalsSource, const QString& outFolder, std::string* error) {
  std::vector<double> heights;
  if (!Integrate(normalsSource, &heights, error)) return false;
  double mean = 0;
  for (double h : heights) mean += h;
  mean /= static_cast<double>(heights.size());
  QImage out(kWidth, kHeight, QImage::Format_Grayscale16);
  for (int y = 0; y < kHeight; ++y) {
    auto* line = reinterpret_cast<quint16*>(out.scanLine(y));
    for (int x = 0; x < kWidth; ++x) {
      // With one step per metre, a point 1.2 km above the mean is stored as 32768 + 1200 = 33968.
      // Heights beyond ±32.7 km are clamped.
      const double metres = (heights[static_cast<std::size_t>(y) * kWidth + x] - mean) * 1000.0;
      line[x] = static_cast<quint16>(
          std::clamp(kZeroLevel + std::lround(metres / kMetresPerStep), 0L, 65535L));
    }
  }
  QDir().mkpath(outFolder);
  const QString path = outFolder + "/globe_heights.png";
  if (!out.save(path, "PNG")) {
    *error = path.toStdString() + ": cannot write";
    return false;
  }
  return true;
}

}  // namespace HeightFieldBuilder
