#pragma once

#include <QImage>

namespace vx {

// A picture control's drawing surface: something that owns an image that
// code draws into, and repaints when told.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual QImage &canvasImage() = 0;
  virtual void canvasChanged() = 0;
};

}  // namespace vx
