/*
 * Keeps a widget's picture as a list of drawing steps and turns them into pixels late, so that the
 * same steps can be replayed at another device pixel ratio. Setters store a layer and ask for a
 * repaint; painting, size hints and canvas access go through render(), which draws the layers
 * still pending. m_layers, m_canvas and m_drawn have to change together, since m_drawn counts the
 * leading layers already in m_canvas. Pixels painted by hand through canvasImage() belong to no
 * layer and last only until the canvas is dropped.
 */
#include "window/PictureBox.h"

#include "platform/Resources.h"
#include "window/FocusRing.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vx {

TPictureBox::TPictureBox(QWidget *parent) : QWidget(parent) {
  // The transparent parts of a picture show the parent's background.
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

namespace {

// Device pixels that cover `n` picture pixels at `ratio` wherever they lie.
int cover(int n, qreal ratio) { return static_cast<int>(std::ceil(n * ratio - 1e-6)); }

// Size in picture pixels, the unit of a layer's area: 48 by 48 device pixels at ratio 1.5 give 32
// by 32.
QSize pictureSize(const QImage &img) { return img.deviceIndependentSize().toSize(); }

}  // namespace

qreal TPictureBox::artScale() const { return Resources::artScale(devicePixelRatioF()); }

// The canvas grows but never shrinks here: 150 by 30 device pixels in a control of 80 by 40 at
// ratio 1.5 (120 by 60) becomes 150 by 60. The minimum of one pixel keeps it from being null for a
// control without size.
QImage &TPictureBox::grownCanvas() const {
  const qreal ratio = artScale();
  const QSize want =
      m_canvas.size().expandedTo(QSize(cover(width(), ratio), cover(height(), ratio))).expandedTo(QSize(1, 1));
  if (m_canvas.size() != want) {
    QImage grown(want, QImage::Format_ARGB32_Premultiplied);
    grown.setDevicePixelRatio(ratio);
    grown.fill(Qt::transparent);
    if (!m_canvas.isNull()) DrawPicture(grown, QPoint(0, 0), m_canvas);
    m_canvas = grown;
  }
  return m_canvas;
}

void TPictureBox::render() const {
  const qreal ratio = artScale();
  if (!m_canvas.isNull() && !qFuzzyCompare(m_canvas.devicePixelRatio(), ratio)) {
    m_canvas = QImage();
    m_drawn = 0;
  }
  // Each layer is drawn once and then counted. Drawing an exclusive-or layer a second time would
  // take it away again.
  for (; m_drawn < m_layers.size(); ++m_drawn) drawLayer(m_layers[m_drawn]);
}

void TPictureBox::drawLayer(const Layer &layer) const {
  const qreal ratio = artScale();
  // A named bitmap is fetched anew for the current ratio; a picture that was handed over has no
  // name and is used as it is.
  const QImage picture = layer.name.isEmpty() ? layer.picture : Resources::bitmap(layer.name, ratio);
  switch (layer.kind) {
    case Layer::Kind::Whole:
      if (qFuzzyCompare(picture.devicePixelRatio(), ratio)) {
        m_canvas = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
      } else {
        // Rounded up so that no edge is cut off: a width of 33 at ratio 1.5 is 49.5 and takes 50
        // device pixels.
        m_canvas = QImage(cover(layer.area.width(), ratio), cover(layer.area.height(), ratio),
                          QImage::Format_ARGB32_Premultiplied);
        m_canvas.setDevicePixelRatio(ratio);
        m_canvas.fill(Qt::transparent);
        DrawPicture(m_canvas, QPoint(0, 0), picture);
      }
      break;
    case Layer::Kind::Bitmap:
      DrawPicture(grownCanvas(), layer.area.topLeft(), picture);
      break;
    case Layer::Kind::Xor:
      XorDraw(grownCanvas(), picture, layer.area.x(), layer.area.y());
      break;
  }
}

void TPictureBox::addLayer(Layer layer) {
  // What the new layer hides need not be drawn again: a whole picture
  // starts afresh, and so does a bitmap over the whole surface; a bitmap
  // over an earlier one (an animation's frames) takes its place.
  QSize surface = size();
  // A whole picture may reach beyond the control. Over one 120 wide in a control 100 wide, a
  // bitmap 100 wide does not hide everything, so the earlier layers stay.
  if (!m_layers.isEmpty() && m_layers.first().kind == Layer::Kind::Whole)
    surface = surface.expandedTo(m_layers.first().area.size());
  const bool fresh = layer.kind == Layer::Kind::Whole ||
                     (layer.kind == Layer::Kind::Bitmap && layer.area.contains(QRect(QPoint(0, 0), surface)));
  if (fresh) {
    m_layers.clear();
    m_canvas = QImage();
    m_drawn = 0;
  } else if (layer.kind == Layer::Kind::Bitmap) {
    // Going backwards, a removal does not shift the layers still to be looked at.
    for (qsizetype i = m_layers.size() - 1; i >= 0; --i) {
      if (m_layers[i].kind == Layer::Kind::Whole || !layer.area.contains(m_layers[i].area)) continue;
      m_layers.removeAt(i);
      // Removing a drawn layer lowers the count with it: with 4 layers all drawn, dropping one
      // leaves 3 and 3, so the layer appended next is the one render() draws.
      if (i < m_drawn) --m_drawn;
    }
  }
  m_layers.append(std::move(layer));
  update();
}

// Pending layers are drawn first, so that what the caller paints lies on top of them.
QImage &TPictureBox::canvasImage() {
  render();
  return grownCanvas();
}

const QImage &TPictureBox::picture() const {
  render();
  return m_canvas;
}

void TPictureBox::canvasChanged() { update(); }

// This lookup only proves that the bitmap exists and gives its size; drawLayer() fetches the
// pixels for the screen's ratio.
bool TPictureBox::addBitmap(Layer::Kind kind, const QString &name, const QPoint &at) {
  const QImage picture = Resources::bitmap(name);
  if (picture.isNull()) return false;
  addLayer({kind, name, QImage(), QRect(at, picture.size())});
  return true;
}

bool TPictureBox::drawBitmap(const QString &name, const QPoint &at) { return addBitmap(Layer::Kind::Bitmap, name, at); }
bool TPictureBox::setBitmap(const QString &name) { return addBitmap(Layer::Kind::Whole, name, QPoint(0, 0)); }
bool TPictureBox::xorBitmap(const QString &name, const QPoint &at) { return addBitmap(Layer::Kind::Xor, name, at); }

void TPictureBox::copyPicture(const TPictureBox &other) {
  other.render();
  m_layers = other.m_layers;
  // At equal ratios the finished pixels are shared, hand-painted ones included, and all layers
  // count as drawn. Otherwise the copied layers are replayed from the first.
  if (!other.m_canvas.isNull() && qFuzzyCompare(other.m_canvas.devicePixelRatio(), artScale())) {
    m_canvas = other.m_canvas;
    m_drawn = m_layers.size();
  } else {
    m_canvas = QImage();
    m_drawn = 0;
  }
  update();
}

void TPictureBox::setPicture(const QImage &picture) {
  if (picture.isNull()) {
    clearPicture();
    return;
  }
  addLayer({Layer::Kind::Whole, QString(), picture, QRect(QPoint(0, 0), pictureSize(picture))});
}

void TPictureBox::clearPicture() {
  m_layers.clear();
  m_canvas = QImage();
  m_drawn = 0;
  update();
}

void TPictureBox::setStretch(bool on) {
  m_stretch = on;
  update();
}

QSize TPictureBox::sizeHint() const {
  const QImage &shown = picture();
  return shown.isNull() ? QSize(32, 32) : pictureSize(shown);
}

void TPictureBox::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const QImage &shown = picture();
  if (!shown.isNull()) {
    // Between the ratios the artwork is drawn at (a screen at 125%), Qt
    // scales the next larger one down.
    p.setRenderHint(QPainter::SmoothPixmapTransform,
                    m_stretch || !qFuzzyCompare(shown.devicePixelRatio(), devicePixelRatioF()));
    if (m_stretch)
      p.drawImage(QRectF(rect()), shown);
    else
      p.drawImage(placeInBase(p, shown), shown);
  }
  if (hasFocus()) paintFocusRing(p, rect());
}

QPointF TPictureBox::placeInBase(const QPainter &p, const QImage &shown) const {
  const qreal ratio = devicePixelRatioF();
  // m_base turns null by itself when the base is destroyed. The positions compare only under one
  // parent, and a picture of another ratio is scaled anyway.
  if (!m_base || m_base->parentWidget() != parentWidget() || !qFuzzyCompare(shown.devicePixelRatio(), ratio))
    return QPointF(0, 0);
  // Where this control and the base begin on the device being painted
  // (the screen, or a grab), in device pixels and between them.
  const QPointF here = p.deviceTransform().map(QPointF(0, 0));
  const QPointF there = here - QPointF(pos() - m_base->pos()) * ratio;
  // Qt puts the base's picture on the device pixel nearest its place; the
  // pieces were cut from it at the device pixel of this control's place in
  // the parent, counted from the base's.
  const QPointF wanted(qRound(there.x()) + DevicePixel(x(), ratio) - DevicePixel(m_base->x(), ratio),
                       qRound(there.y()) + DevicePixel(y(), ratio) - DevicePixel(m_base->y(), ratio));
  // Back to the painter's units. With the base at x 10 and this control at 21, ratio 1.5, the
  // control begins at 31.5; if DevicePixel gives 32, the picture moves by 0.5 / 1.5, a third of a
  // unit.
  return (wanted - here) / ratio;
}

void TPictureBox::setKeyboardButton(bool on) {
  m_keyboardButton = on;
  setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
}

void TPictureBox::keyPressEvent(QKeyEvent *event) {
  const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter on the number pad carries the keypad modifier, which is let through; with Ctrl, Shift or
  // Alt held the key goes on to QWidget.
  if (m_keyboardButton && press && !(event->modifiers() & ~Qt::KeypadModifier)) {
    emit clicked();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TPictureBox::focusInEvent(QFocusEvent *event) {
  QWidget::focusInEvent(event);
  update();
}

void TPictureBox::focusOutEvent(QFocusEvent *event) {
  QWidget::focusOutEvent(event);
  update();
}

void TPictureBox::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) m_pressedInside = true;
  emit mouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TPictureBox::mouseMoveEvent(QMouseEvent *event) {
  emit mouseMove(event->buttons(), event->modifiers(), event->position().toPoint());
}

void TPictureBox::mouseReleaseEvent(QMouseEvent *event) {
  const QPoint pos = event->position().toPoint();
  // Decided before the flag is cleared. A press inside that is released outside gives mouseUp but
  // no click, and for a real click mouseUp comes first.
  const bool click = event->button() == Qt::LeftButton && m_pressedInside && rect().contains(pos);
  if (event->button() == Qt::LeftButton) m_pressedInside = false;
  emit mouseUp(event->button(), event->modifiers(), pos);
  if (click) emit clicked();
}

bool TryDrawBitmap(Canvas &canvas, const QString &name) { return canvas.drawBitmap(name, QPoint(0, 0)); }

void XorDraw(QImage &canvas, const QImage &sprite, int atX, int atY) {
  if (canvas.isNull() || sprite.isNull()) return;
  // The loop below reads each pixel as 32 bits, so a canvas of another format is converted first.
  if (canvas.format() != QImage::Format_ARGB32_Premultiplied && canvas.format() != QImage::Format_RGB32 &&
      canvas.format() != QImage::Format_ARGB32)
    canvas.convertTo(QImage::Format_ARGB32_Premultiplied);
  const qreal ratio = canvas.devicePixelRatio();
  QImage src = sprite.convertToFormat(QImage::Format_RGB32);
  // Pixel by pixel, never blended: a blend would make colours that the
  // second exclusive-or cannot take away.
  if (!qFuzzyCompare(src.devicePixelRatio(), ratio))
    src = src.scaled(cover(pictureSize(src).width(), ratio), cover(pictureSize(src).height(), ratio),
                     Qt::IgnoreAspectRatio, Qt::FastTransformation);
  const int x = DevicePixel(atX, ratio), y = DevicePixel(atY, ratio);
  // Clipped to the canvas: a sprite 10 wide at x = -4 changes columns 0 to 5 from its own columns
  // 4 to 9. Without an overlap the area is empty and the loop does not run.
  const QRect area = QRect(x, y, src.width(), src.height()).intersected(canvas.rect());
  for (int row = area.top(); row <= area.bottom(); ++row) {
    auto *dst = reinterpret_cast<QRgb *>(canvas.scanLine(row));
    const auto *from = reinterpret_cast<const QRgb *>(src.constScanLine(row - y));
    // The mask leaves the alpha alone. Black changes nothing and white inverts: 0xFF204060 becomes
    // 0xFFDFBF9F, and a second pass brings it back.
    for (int col = area.left(); col <= area.right(); ++col) dst[col] ^= (from[col - x] & 0x00FFFFFFu);
  }
}

}  // namespace vx
