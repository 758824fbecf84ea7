/*
 * Shows a picture in a widget and reports mouse and key input as signals, with two helpers that
 * draw on images. The picture lives in m_canvas, which paintEvent() copies to the screen. Code
 * that draws through canvasImage() has to call canvasChanged() afterwards to get a repaint, as
 * TryDrawBitmap() does.
 */
#include "window/PictureBox.h"

#include "platform/Resources.h"
#include "window/FocusRing.h"

#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vx {

TPictureBox::TPictureBox(QWidget *parent) : QWidget(parent) {
  // The transparent parts of a picture show the parent's background.
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QImage &TPictureBox::canvasImage() {
  // Grows to cover both the old canvas and the widget, and does not shrink: a 100x20 canvas in an
  // 80x50 box becomes 100x50. The 1x1 minimum gives a painter something to draw on even in an
  // empty box.
  const QSize want = m_canvas.size().expandedTo(size()).expandedTo(QSize(1, 1));
  if (m_canvas.size() != want) {
    QImage grown(want, QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!m_canvas.isNull()) {
      QPainter p(&grown);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(0, 0, m_canvas);
    }
    m_canvas = grown;
  }
  return m_canvas;
}

void TPictureBox::canvasChanged() { update(); }

void TPictureBox::setPicture(const QImage &picture) {
  // A null picture stays null through the conversion and leaves the box empty, as clearPicture()
  // does.
  m_canvas = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  update();
}

void TPictureBox::clearPicture() {
  m_canvas = QImage();
  update();
}

void TPictureBox::setStretch(bool on) {
  m_stretch = on;
  update();
}

QSize TPictureBox::sizeHint() const { return m_canvas.isNull() ? QSize(32, 32) : m_canvas.size(); }

void TPictureBox::paintEvent(QPaintEvent *) {
  QPainter p(this);
  if (!m_canvas.isNull()) {
    if (m_stretch) {
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      // Fills the whole box without keeping the proportions.
      p.drawImage(rect(), m_canvas);
    } else {
      p.drawImage(0, 0, m_canvas);
    }
  }
  if (hasFocus()) paintFocusRing(p, rect());
}

void TPictureBox::setKeyboardButton(bool on) {
  m_keyboardButton = on;
  // Tab reaches the box, but a mouse click does not take the focus.
  setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
}

void TPictureBox::keyPressEvent(QKeyEvent *event) {
  const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // The keypad's Enter arrives with KeypadModifier set, so that flag is masked out; with Ctrl,
  // Shift or Alt the key goes on to QWidget.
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
  // Worked out before the flag is reset. The release also arrives when the pointer has left the
  // box, hence the test of the position.
  const bool click = event->button() == Qt::LeftButton && m_pressedInside && rect().contains(pos);
  if (event->button() == Qt::LeftButton) m_pressedInside = false;
  emit mouseUp(event->button(), event->modifiers(), pos);
  if (click) emit clicked();
}

bool TryDrawBitmap(Canvas &canvas, const QString &name) {
  // The toolbar and its lit segments are drawn again at every step change
  // and every frame of the mascot's walk: each picture is read once.
  static QHash<QString, QImage> decoded;
  const QString key = name.toLower();
  auto it = decoded.constFind(key);
  if (it == decoded.constEnd()) {
    const QImage picture = Resources::bitmap(name);
    // A failed read is not stored: the canvas stays untouched and the next call tries again.
    if (picture.isNull()) return false;
    it = decoded.insert(key, picture);
  }
  QPainter p(&canvas.canvasImage());
  // Replaces the pixels, alpha included, so transparent parts of the picture clear what was there.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, *it);
  p.end();
  canvas.canvasChanged();
  return true;
}

// Drawing the same sprite twice at the same place restores the canvas: 0xF0 with 0x0F gives 0xFF,
// and with 0x0F again 0xF0.
void XorDraw(QImage &canvas, const QImage &sprite, int x, int y) {
  if (canvas.isNull() || sprite.isNull()) return;
  // The loop reads each pixel as a 32-bit QRgb, so other formats are converted first.
  if (canvas.format() != QImage::Format_ARGB32_Premultiplied && canvas.format() != QImage::Format_RGB32 &&
      canvas.format() != QImage::Format_ARGB32)
    canvas.convertTo(QImage::Format_ARGB32_Premultiplied);
  const QImage src = sprite.convertToFormat(QImage::Format_RGB32);
  // Clipping keeps both images in range. With x at -5 the columns start at 0 and read the sprite
  // from column 5; without an overlap the loops do not run.
  const QRect area = QRect(x, y, src.width(), src.height()).intersected(canvas.rect());
  for (int row = area.top(); row <= area.bottom(); ++row) {
    auto *dst = reinterpret_cast<QRgb *>(canvas.scanLine(row));
    const auto *from = reinterpret_cast<const QRgb *>(src.constScanLine(row - y));
    // The mask leaves the canvas's alpha byte as it is.
    for (int col = area.left(); col <= area.right(); ++col) dst[col] ^= (from[col - x] & 0x00FFFFFFu);
  }
}

}  // namespace vx
