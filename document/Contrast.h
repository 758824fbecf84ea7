#pragma once

// How well one colour reads on another, by the WCAG 2 measure: the relative
// luminance of each and the contrast ratio between them (1 to 21). Colours
// are taken as a page writes them, from their low three bytes, so a system
// colour counts as the value the browser is given.

#include "document/StyleList.h"

class QImage;

namespace vx {

// Text below this ratio on its background is hard to read for many people.
constexpr double kMinimumTextContrast = 4.5;
// Large text (24 pixels, or 18.66 pixels bold, and more) needs less.
constexpr double kMinimumLargeTextContrast = 3.0;

// 0 for black to 1 for white.
double RelativeLuminance(TColor colour);
// (lighter + 0.05) / (darker + 0.05), whatever the order of the two.
double ContrastRatio(TColor a, TColor b);

// What a reader sees behind a letter on a picture tiled over a colour (the
// picture's transparent parts show the colour): the average of the whole
// picture, and the average of its darkest and of its lightest area of 8 x 8
// pixels (about one letter), counted across the picture's edges as it
// repeats. A picture too large to measure at once is measured shrunk.
struct BehindText {
  TColor average = 0, darkest = 0, lightest = 0;
};
BehindText BehindTextOn(const QImage &tile, TColor ground);

}  // namespace vx
