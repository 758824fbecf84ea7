#pragma once

// How well one colour reads on another, by the WCAG 2 measure: the relative
// luminance of each and the contrast ratio between them (1 to 21). Colours
// are taken as a page writes them, from their low three bytes, so a system
// colour counts as the value the browser is given.

#include "document/StyleList.h"

namespace vx {

// Text below this ratio on its background is hard to read for many people.
constexpr double kMinimumTextContrast = 4.5;

// 0 for black to 1 for white.
double RelativeLuminance(TColor colour);
// (lighter + 0.05) / (darker + 0.05), whatever the order of the two.
double ContrastRatio(TColor a, TColor b);

}  // namespace vx
