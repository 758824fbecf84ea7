#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>

namespace vx {

// A picture control's drawing surface: something that owns an image that
// code draws into, and repaints when told. Code places things on it in
// picture pixels (the control's own coordinates); the image has as many
// device pixels per picture pixel as its device pixel ratio says, so the
// artwork is drawn sharp on a screen that scales.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual QImage &canvasImage() = 0;
  virtual void canvasChanged() = 0;
  // Draws the bitmap resource `name`, as drawn for the surface's ratio,
  // with its top left at `at`, replacing what lay under it, and repaints;
  // false, and nothing drawn, when the bitmap is missing.
  virtual bool drawBitmap(const QString &name, const QPoint &at);
};

// The device pixel a picture-pixel coordinate falls on at `ratio`, rounded
// as Qt rounds where it puts a widget: a piece drawn at (103, 0) at 1.5
// starts where a widget at (103, 0) does.
int DevicePixel(int at, qreal ratio);

// Draws `picture` onto `canvas` with its top left at the picture-pixel point
// `at`. When both carry the same device pixel ratio every pixel lands on a
// device pixel as it is (a piece cut from a larger drawing meets it without
// a seam); otherwise the picture is scaled smoothly to its size.
void DrawPicture(QImage &canvas, const QPoint &at, const QImage &picture,
                 QPainter::CompositionMode mode = QPainter::CompositionMode_Source);

}  // namespace vx
