#pragma once

// A picture control: a widget that owns a drawing surface (a QImage the size
// of the control, transparent until something is drawn) which code paints
// into with DrawBitmapResource or by hand, and which shows that surface.
// Mouse presses, moves and releases are passed on as signals in the
// control's own coordinates; a left press and release inside is a click.
// While it has the keyboard focus it shows the focus ring.

#include "platform/Canvas.h"

#include <QImage>
#include <QWidget>

namespace vx {

class TPictureBox : public QWidget, public Canvas {
  Q_OBJECT
  Q_PROPERTY(bool stretch READ stretch WRITE setStretch)

 public:
  explicit TPictureBox(QWidget *parent = nullptr);

  // The surface; created (or grown) to at least the control's size on use.
  QImage &canvasImage() override;
  void canvasChanged() override;

  // Replaces the surface by a copy of `picture` (kept at its own size).
  void setPicture(const QImage &picture);
  // An empty, transparent surface again.
  void clearPicture();
  bool hasPicture() const { return !m_canvas.isNull(); }
  // The surface as it is (null before anything was drawn).
  const QImage &picture() const { return m_canvas; }

  // Shows the surface scaled to the control instead of at its top left.
  bool stretch() const { return m_stretch; }
  void setStretch(bool on);

  QSize sizeHint() const override;

  // The picture works as a button from the keyboard too: Tab stops at it,
  // and Space or Enter is a click.
  void setKeyboardButton(bool on);
  bool keyboardButton() const { return m_keyboardButton; }

 signals:
  void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
  void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint &pos);
  void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
  void clicked();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  // The focus ring comes and goes with the focus.
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

 private:
  QImage m_canvas;
  bool m_stretch = false;
  bool m_pressedInside = false;
  bool m_keyboardButton = false;
};

// Draws the bitmap resource `name` at the top left of `canvas`; a missing
// bitmap leaves the picture as it was and gives false, so one missing
// picture never stops the others from being drawn.
bool TryDrawBitmap(Canvas &canvas, const QString &name);

// Combines `sprite` into `canvas` at (x, y) by exclusive-or of the colour
// channels; the canvas keeps its alpha. Doing it twice restores the canvas.
void XorDraw(QImage &canvas, const QImage &sprite, int x, int y);

}  // namespace vx
