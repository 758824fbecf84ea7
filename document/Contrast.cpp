/*
 * Turns each colour's channels into linear light through a table built once, weighs them into a
 * luminance, and compares two luminances as a ratio.
 */
#include "document/Contrast.h"

#include <algorithm>
#include <array>
#include <cmath>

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

}  // namespace vx
