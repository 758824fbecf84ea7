#pragma once

// A cell of the build column: a picture control that shows one block of the
// page. It only points at the block (BlockIndex, its position in the page)
// and knows its place among the visible cells (Slot, 0 at the top); it owns
// no page data, so freeing a cell never touches the page.

#include "window/PictureBox.h"

#include <QVariant>

namespace vx {

class TWebBlock : public TPictureBox {
  Q_OBJECT

 public:
  static constexpr int kWidth = 95;
  static constexpr int kHeight = 22;
  // The help number of the page column ("What's This?").
  static constexpr int kHelpTag = 11;

  explicit TWebBlock(QWidget *parent = nullptr) : TPictureBox(parent) {
    resize(kWidth, kHeight);
    setProperty("tag", kHelpTag);
  }

  int BlockIndex = 0;
  int Slot = 0;
};

}  // namespace vx
