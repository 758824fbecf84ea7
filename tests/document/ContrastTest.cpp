#include "document/Contrast.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace vx;

// Ratios of known pairs, in either order; red sits in the lowest byte, so a
// swapped byte order would fail the red and blue rows.
TEST(Contrast, KnownPairs) {
  const struct {
    TColor a, b;
    double ratio;
  } cases[] = {
      {0x00000000, 0x00FFFFFF, 21.0},  // black on white
      {0x00FFFFFF, 0x00FFFFFF, 1.0},
      {0x00777777, 0x00FFFFFF, 4.478},  // the grey that just fails
      {0x00767676, 0x00FFFFFF, 4.542},  // the grey that just passes
      {0x000000FF, 0x00FFFFFF, 3.998},  // red on white
      {0x00FF0000, 0x00FFFFFF, 8.592},  // blue on white
      {0x0000FF00, 0x00000000, 15.304},  // lime on black
      {0x8000000F, 0x0000000F, 1.0},  // a system colour counts by its low bytes
  };
  for (const auto &c : cases) {
    EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.001) << std::hex << c.a << " on " << c.b;
    EXPECT_DOUBLE_EQ(ContrastRatio(c.a, c.b), ContrastRatio(c.b, c.a));
  }
  EXPECT_LT(ContrastRatio(0x00777777, 0x00FFFFFF), kMinimumTextContrast);
  EXPECT_GE(ContrastRatio(0x00767676, 0x00FFFFFF), kMinimumTextContrast);
  EXPECT_DOUBLE_EQ(RelativeLuminance(0x00000000), 0.0);
  EXPECT_DOUBLE_EQ(RelativeLuminance(0x00FFFFFF), 1.0);
}

// The measure of what lies behind the text finds a dark or light patch
// however small a share of the tile it is, also where it crosses the edge;
// where the picture lets the colour under it through, that colour counts.
TEST(Contrast, BehindTextFindsPatchesAcrossTheEdge) {
  QImage tile(40, 40, QImage::Format_RGB32);
  tile.fill(qRgb(200, 200, 200));
  for (int y : {38, 39, 0, 1, 2, 3, 4, 5})
    for (int x : {37, 38, 39, 0, 1, 2, 3, 4}) tile.setPixel(x, y, qRgb(0, 0, 0));
  tile.setPixel(20, 20, qRgb(255, 255, 255));
  const BehindText b = BehindTextOn(tile, 0x00FFFFFF);
  EXPECT_EQ(b.darkest, 0x00000000u);
  EXPECT_EQ(b.lightest, 0x00C8C8C8u);
  const TColor mean = (200 * 1535 + 255) / 1600;  // 1535 grey, 64 black and 1 white pixel
  EXPECT_EQ(b.average, mean | mean << 8 | mean << 16);

  QImage clear(16, 16, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  for (int x = 0; x < 16; ++x) clear.setPixel(x, 0, qRgb(255, 255, 255));
  const BehindText under = BehindTextOn(clear, 0x00000080);  // a dark red under a picture that hides little of it
  EXPECT_EQ(under.darkest, 0x00000080u);
  EXPECT_EQ(under.average & 0xFF, (0x80u * 15 + 255) / 16);
  EXPECT_EQ(BehindTextOn(QImage(), 0x00123456).lightest, 0x00123456u) << "no picture: the colour alone";
}
