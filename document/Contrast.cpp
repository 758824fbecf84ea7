#include "document/Contrast.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vx {

namespace {

// The linear light of each 8-bit sRGB channel value.
const std::array<double, 256> &linearChannel() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      t[static_cast<size_t>(i)] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return t;
  }();
  return table;
}

}  // namespace

double RelativeLuminance(TColor colour) {
  const auto &lin = linearChannel();
  // Red is the lowest byte; bits above the third byte are ignored.
  const double r = lin[colour & 0xFF];
  const double g = lin[(colour >> 8) & 0xFF];
  const double b = lin[(colour >> 16) & 0xFF];
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

double ContrastRatio(TColor a, TColor b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  // Lighter over darker, so argument order does not matter: white and black give 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

BehindText BehindTextOn(const QImage &tile, TColor ground) {
  BehindText out{ground, ground, ground};
  if (tile.isNull()) return out;
  // A picture larger than this is measured shrunk: an area of a letter in
  // it is then a little larger than a letter, which a reader would not tell.
  constexpr int kMostSide = 1024;
  QImage img(tile.size().boundedTo(QSize(kMostSide, kMostSide)), QImage::Format_RGB32);
  img.fill(QColor(ground & 0xFF, (ground >> 8) & 0xFF, (ground >> 16) & 0xFF));
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(img.rect(), tile);
  }
  const int w = img.width(), h = img.height();
  constexpr int kArea = 8;
  const auto colourOf = [](qint64 r, qint64 g, qint64 b, qint64 n) {
    return TColor(r / n) | TColor(g / n) << 8 | TColor(b / n) << 16;
  };
  // Each row's sums over kArea pixels from each column, wrapping round;
  // then, down each column, the sums of kArea such rows.
  std::vector<std::array<qint64, 3>> rowSums(static_cast<size_t>(w) * kArea);
  std::vector<std::array<qint64, 3>> window(static_cast<size_t>(w), {0, 0, 0});
  qint64 total[3] = {0, 0, 0};
  const auto sumsOfRow = [&](int y, std::array<qint64, 3> *sums) {
    const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y % h));
    qint64 run[3] = {0, 0, 0};
    for (int k = 0; k < kArea; ++k) {
      const QRgb c = line[k % w];
      run[0] += qRed(c), run[1] += qGreen(c), run[2] += qBlue(c);
    }
    for (int x = 0; x < w; ++x) {
      sums[x] = {run[0], run[1], run[2]};
      const QRgb gone = line[x], come = line[(x + kArea) % w];
      run[0] += qRed(come) - qRed(gone), run[1] += qGreen(come) - qGreen(gone), run[2] += qBlue(come) - qBlue(gone);
    }
  };
  for (int y = 0; y < h; ++y) {
    const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
    for (int x = 0; x < w; ++x) total[0] += qRed(line[x]), total[1] += qGreen(line[x]), total[2] += qBlue(line[x]);
  }
  out.average = colourOf(total[0], total[1], total[2], qint64(w) * h);
  // The first window: rows 0 to kArea - 1.
  for (int k = 0; k < kArea; ++k) {
    std::array<qint64, 3> *sums = &rowSums[static_cast<size_t>(k % kArea) * w];
    sumsOfRow(k, sums);
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) window[x][c] += sums[x][c];
  }
  double low = 2, high = -1;
  constexpr qint64 n = kArea * kArea;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const TColor c = colourOf(window[x][0], window[x][1], window[x][2], n);
      const double l = RelativeLuminance(c);
      if (l < low) low = l, out.darkest = c;
      if (l > high) high = l, out.lightest = c;
    }
    // Down one row: row y leaves the window, row y + kArea comes in.
    std::array<qint64, 3> *sums = &rowSums[static_cast<size_t>(y % kArea) * w];
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) window[x][c] -= sums[x][c];
    sumsOfRow(y + kArea, sums);
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) window[x][c] += sums[x][c];
  }
  return out;
}

}  // namespace vx
