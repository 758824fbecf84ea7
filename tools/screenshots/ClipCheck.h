#pragma once

#include <QSize>
#include <QString>

#include <vector>

class QWidget;

namespace vx {

// A text that does not fit the box the window gives it, so part of it is
// cut off (or spills over its neighbour): a label's, a button's, a check
// box's, a group box's title, a tab's, or an item of a drop-down list.
struct ClippedText {
  QString widget;  // its object name, with those of the widgets it lies in
  QString text;
  QSize needed;
  QSize box;
};

// Every visible text of `root` and its children that is wider or taller
// than its box, measured with the widget's own font and the style's
// margins as the widget draws it.
std::vector<ClippedText> FindClippedTexts(QWidget *root);

}  // namespace vx
