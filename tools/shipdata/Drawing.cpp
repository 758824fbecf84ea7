/*
 * Supplies repeatable noise and two parametric shapes for larger drawings. The cloud is assembled
 * from overlapping parts and joined by merged, while the leaf is painted directly in its own
 * rotated coordinates.
 */
#include "Drawing.h"

#include <QPainter>

namespace vx::shipdata {

double noise(quint32 x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  // Keeps 24 bits and divides by 2^24, so the largest result is 16777215/16777216, just under 1.
  return (x & 0xFFFFFF) / double(0x1000000);
}

QPainterPath merged(QPainterPath path) {
  // With the default odd-even rule, areas covered twice would turn into holes.
  path.setFillRule(Qt::WindingFill);
  return path.simplified();
}

QPainterPath cloudShape(double x, double y, double s) {
  QPainterPath path;
  path.addRoundedRect(QRectF(x - 30 * s, y - 14 * s, 60 * s, 14 * s), 7 * s, 7 * s);
  path.addEllipse(QPointF(x - 14 * s, y - 12 * s), 11 * s, 10 * s);
  path.addEllipse(QPointF(x + 2 * s, y - 17 * s), 14 * s, 13 * s);
  path.addEllipse(QPointF(x + 17 * s, y - 11 * s), 10 * s, 9 * s);
  return merged(path);
}

void drawLeaf(QPainter &p, double x, double y, double angle, double length, const QColor &fill, const QColor &rib,
              const QColor &outline) {
  p.save();
  p.translate(x, y);
  p.rotate(angle);
  QPainterPath shape;
  const double w = length * 0.42;
  shape.moveTo(-length / 2, 0);
  shape.cubicTo(-length / 4, -w, length / 4, -w, length / 2, 0);
  shape.cubicTo(length / 4, w, -length / 4, w, -length / 2, 0);
  p.setPen(outline.alpha() > 0 ? QPen(outline, 1.0) : QPen(Qt::NoPen));
  p.setBrush(fill);
  p.drawPath(shape);
  p.setPen(QPen(rib, 1.0));
  p.drawLine(QPointF(-length / 2 - 2, 0), QPointF(length / 2 - 3, 0));
  p.restore();
}

}  // namespace vx::shipdata
