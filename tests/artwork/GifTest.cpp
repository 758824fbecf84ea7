// The GIF writer, checked by reading its output back with Qt's own GIF
// reader: exact palette indices for indexed pictures of many shapes (code
// size changes, dictionary resets), transparency, and colour reduction.

#include "Gif.h"

#include <gtest/gtest.h>

#include <QImage>

#include <random>

namespace {

struct Case {
  const char *what;
  int width, height, colours;
  int pattern;  // 0 random, 1 stripes, 2 one colour
};

// Indexed pictures come back pixel for pixel.
TEST(Gif, IndexedPicturesReadBackExactly) {
  const Case cases[] = {
      {"one pixel", 1, 1, 1, 2},
      {"two colours", 7, 5, 2, 0},
      {"sixteen colours", 64, 64, 16, 0},
      {"long runs", 500, 40, 4, 1},
      {"full palette, noise, many resets", 300, 200, 256, 0},
      {"one row, odd length", 4097, 1, 256, 0},
      {"three colours pad the table", 33, 17, 3, 0},
  };
  std::mt19937 rng(7);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    QVector<QRgb> palette;
    for (int i = 0; i < c.colours; ++i) palette.push_back(qRgb((i * 37) & 255, (i * 91 + 13) & 255, (i * 53 + 200) & 255));
    QByteArray indices;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        int v = 0;
        if (c.pattern == 0) v = static_cast<int>(rng() % static_cast<unsigned>(c.colours));
        if (c.pattern == 1) v = (x / 23 + y) % c.colours;
        indices.append(static_cast<char>(v));
      }
    const QByteArray gif = art::encodeGifIndexed(c.width, c.height, indices, palette);
    ASSERT_TRUE(gif.startsWith("GIF89a"));
    ASSERT_TRUE(gif.endsWith('\x3B'));
    const QImage img = QImage::fromData(gif, "GIF");
    ASSERT_FALSE(img.isNull());
    ASSERT_EQ(img.size(), QSize(c.width, c.height));
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        if ((img.pixel(x, y) | 0xFF000000u) != palette[static_cast<unsigned char>(indices[y * c.width + x])]) ++wrong;
    EXPECT_EQ(wrong, 0);
  }
}

// Bad input gives nothing rather than a broken file.
TEST(Gif, RefusesInconsistentInput) {
  const QVector<QRgb> two = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
  EXPECT_TRUE(art::encodeGifIndexed(0, 1, QByteArray(), two).isEmpty());
  EXPECT_TRUE(art::encodeGifIndexed(2, 2, QByteArray(3, '\0'), two).isEmpty());
  EXPECT_TRUE(art::encodeGifIndexed(1, 1, QByteArray(1, '\0'), {}).isEmpty());
  EXPECT_TRUE(art::encodeGifIndexed(1, 1, QByteArray(1, '\0'), QVector<QRgb>(257, 0)).isEmpty());
  EXPECT_TRUE(art::encodeGif(QImage()).isEmpty());
}

// A picture of few colours keeps them exactly; transparent pixels stay
// transparent and the rest opaque.
TEST(Gif, KeepsFewColoursAndTransparency) {
  QImage src(40, 30, QImage::Format_ARGB32);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      // 200 different colours, fewer than a GIF's palette holds.
      src.setPixel(x, y, (x + y) % 9 == 0 ? qRgba(0, 0, 0, 0) : qRgb((x % 20) * 12, (y % 10) * 25, 90));
  const QImage img = QImage::fromData(art::encodeGif(src), "GIF").convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(img.size(), src.size());
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      if (qAlpha(src.pixel(x, y)) == 0)
        EXPECT_EQ(qAlpha(img.pixel(x, y)), 0) << x << "," << y;
      else
        EXPECT_EQ(img.pixel(x, y), src.pixel(x, y)) << x << "," << y;
    }
}

// A picture of many colours is reduced to 256 that stay close to it.
TEST(Gif, ReducesManyColoursCloseToTheOriginal) {
  QImage src(128, 96, QImage::Format_RGB32);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 128; ++x) src.setPixel(x, y, qRgb(x * 2, y * 255 / 95, (x + y) % 256));
  const QImage img = QImage::fromData(art::encodeGif(src), "GIF").convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(img.size(), src.size());
  double error = 0;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 128; ++x) {
      const QRgb a = src.pixel(x, y), b = img.pixel(x, y);
      error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    }
  EXPECT_LT(error / (128 * 96 * 3), 6.0);
}

}  // namespace
