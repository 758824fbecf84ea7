#pragma once

// A picture control: a widget that owns a drawing surface (a QImage the size
// of the control, transparent until something is drawn) which code paints
// into with DrawBitmapResource or by hand, and which shows that surface.
// Mouse presses, moves and releases are passed on as signals in the
// control's own coordinates; a left press and release inside is a click.
// While it has the keyboard focus it shows the focus ring.
//
// The surface has the device pixels of the control's screen (its device
// pixel ratio, rounded up to a ratio the artwork is drawn at), so the
// artwork is as sharp at 150% or 200% as at 100%. The control keeps what
// was drawn on it (which bitmaps at which places, since the last one that
// covered everything before it) and draws that again, lazily, when it is
// next shown on a screen of another ratio.

#include "platform/Canvas.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace vx {

class TPictureBox : public QWidget, public Canvas {
  Q_OBJECT
  Q_PROPERTY(bool stretch READ stretch WRITE setStretch)

 public:
  explicit TPictureBox(QWidget *parent = nullptr);

  // The surface, at the control's ratio; created (or grown) to at least
  // the control's size on use.
  QImage &canvasImage() override;
  void canvasChanged() override;
  // Bitmaps are drawn when the surface is next used or shown.
  bool drawBitmap(const QString &name, const QPoint &at) override;

  // Replaces the surface by the bitmap resource `name` at its own size;
  // false (and the surface as it was) when it is missing.
  bool setBitmap(const QString &name);
  // Combines the bitmap resource `name` into the surface at `at` by
  // exclusive-or (see XorDraw); false when it is missing.
  bool xorBitmap(const QString &name, const QPoint &at);
  // Shows what `other` shows, sharing its pixels while both are at one ratio.
  void copyPicture(const TPictureBox &other);
  // Replaces the surface by a copy of `picture` (kept at its own size in
  // picture pixels; a picture of another ratio is scaled to this one's).
  void setPicture(const QImage &picture);
  // An empty, transparent surface again.
  void clearPicture();
  bool hasPicture() const { return !m_layers.isEmpty() || !m_canvas.isNull(); }
  // The surface as it is at the control's ratio (null before anything was
  // drawn).
  const QImage &picture() const;
  // The ratio of device pixels to picture pixels the surface is drawn at on
  // the control's screen.
  qreal artScale() const;

  // The control shows pieces cut from the picture of `base`, a control of
  // the same parent that it lies over (a lit toolbar segment, a button of
  // the web): at a ratio like 1.5 it is drawn on the device pixels where
  // its place falls in the base's picture, so the two meet without a seam
  // however Qt rounds either control's place.
  void setPlacedOver(const TPictureBox *base) { m_base = base; }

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
  // What was drawn, in order; drawing it again at another ratio makes the
  // same picture there.
  struct Layer {
    enum class Kind { Whole, Bitmap, Xor };
    Kind kind = Kind::Bitmap;
    QString name;    // a bitmap resource, or empty for `picture`
    QImage picture;  // a whole picture given as it is
    QRect area;      // in picture pixels
  };
  void addLayer(Layer layer);
  // A bitmap resource as a layer of `kind` at `at`; false when it is missing.
  bool addBitmap(Layer::Kind kind, const QString &name, const QPoint &at);
  // Brings the surface up to date: every layer drawn at the control's
  // ratio, from the first when the ratio changed.
  void render() const;
  void drawLayer(const Layer &layer) const;
  QImage &grownCanvas() const;
  // Where the surface is drawn in the control: (0, 0), or for a piece of a
  // base's picture the fraction of a device pixel that puts it on the
  // base's device pixels.
  QPointF placeInBase(const QPainter &p, const QImage &shown) const;

  QList<Layer> m_layers;
  mutable QImage m_canvas;
  mutable qsizetype m_drawn = 0;  // layers already on m_canvas
  QPointer<const TPictureBox> m_base;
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
// (x, y) is in picture pixels; a sprite of another device pixel ratio than
// the canvas's is first brought to it, pixel by pixel.
void XorDraw(QImage &canvas, const QImage &sprite, int x, int y);

}  // namespace vx
