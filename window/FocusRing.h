#pragma once

// The ring that shows which of the program's own picture controls (the
// bricks, the blocks of the page column, the toolbar's steps, the send
// step's pictures) has the keyboard focus: a deep navy line, apart from the
// orange edge of the current block, with a white edge inside so it shows on
// dark and light pictures alike.

#include <QPointer>
#include <QWidget>

class QPainter;
class QRect;

namespace vx {

void paintFocusRing(QPainter &painter, const QRect &area);

// The ring over whichever control marked for it has the focus, for
// controls whose look shows no focus of its own (the flat icon buttons of
// the detail panels). One per window; it follows the focus.
class TFocusFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit TFocusFrame(QWidget *window);
  // Controls marked so get the ring while they have the focus.
  static void mark(QWidget *control);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void follow(QWidget *now);
  QPointer<QWidget> m_window;
};

}  // namespace vx
