/*
 * Paints pictures onto an image surface, pixel for pixel when both share a device pixel ratio and
 * scaled otherwise; drawBitmap loads a resource for the surface's ratio and passes it to
 * DrawPicture.
 */
#include "platform/Canvas.h"

#include "platform/Resources.h"

namespace vx {

bool Canvas::drawBitmap(const QString &name, const QPoint &at) {
  QImage &surface = canvasImage();
  const QImage picture = Resources::bitmap(name, surface.devicePixelRatio());
  if (picture.isNull()) return false;
  DrawPicture(surface, at, picture);
  canvasChanged();
  return true;
}

int DevicePixel(int at, qreal ratio) { return qRound(at * ratio); }

void DrawPicture(QImage &canvas, const QPoint &at, const QImage &picture, QPainter::CompositionMode mode) {
  if (canvas.isNull() || picture.isNull()) return;
  const qreal ratio = canvas.devicePixelRatio();
  if (!qFuzzyCompare(picture.devicePixelRatio(), ratio)) {
    QPainter p(&canvas);
    p.setCompositionMode(mode);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // This painter works in picture pixels: a 30 by 30 image at ratio 1.5 fills 20 by 20 of them.
    p.drawImage(QRectF(at, picture.deviceIndependentSize()), picture);
    return;
  }
  // Device pixel for device pixel: both seen without their ratio, through
  // views of their own pixels (nothing is copied but what is drawn).
  const QImage source = picture.colorCount() ? picture.convertToFormat(QImage::Format_ARGB32_Premultiplied) : picture;
  QImage target(canvas.bits(), canvas.width(), canvas.height(), canvas.bytesPerLine(), canvas.format());
  // A view made from bare bits has no colour table, hence the conversion of indexed pictures
  // above. It also owns nothing, so `source` must outlive the drawing.
  const QImage pixels(source.constBits(), source.width(), source.height(), source.bytesPerLine(), source.format());
  QPainter p(&target);
  p.setCompositionMode(mode);
  p.drawImage(QPoint(DevicePixel(at.x(), ratio), DevicePixel(at.y(), ratio)), pixels);
}

}  // namespace vx
