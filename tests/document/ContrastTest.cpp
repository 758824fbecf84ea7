#include "document/Contrast.h"

#include <gtest/gtest.h>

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
