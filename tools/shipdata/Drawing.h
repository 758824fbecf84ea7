#pragma once

// Drawing units shared by the tiles and the templates' pictures.

#include <QColor>
#include <QPainterPath>

class QPainter;

namespace vx::shipdata {

// A small deterministic noise in [0, 1): the same number for the same n.
double noise(quint32 n);

// One outline around every part of `path`, however its parts overlap.
QPainterPath merged(QPainterPath path);

// A cloud: a flat bottom and round puffs on top, at (x, y) (the middle of
// its bottom), `s` times the size of a 60-pixel cloud.
QPainterPath cloudShape(double x, double y, double s);

// A leaf of `length` pointing along `angle` degrees from its middle at
// (x, y), with a midrib; no outline when `outline` is transparent.
void drawLeaf(QPainter &p, double x, double y, double angle, double length, const QColor &fill, const QColor &rib,
              const QColor &outline = Qt::transparent);

}  // namespace vx::shipdata
