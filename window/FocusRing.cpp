#include "window/FocusRing.h"

#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QRect>

namespace vx {

void paintFocusRing(QPainter &painter, const QRect &area) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  const QRectF outer = QRectF(area).adjusted(1, 1, -1, -1);
  painter.setPen(QPen(QColor(0x0A, 0x24, 0x66), 2));
  painter.drawRoundedRect(outer, 3, 3);
  painter.setPen(QPen(Qt::white, 1));
  painter.drawRoundedRect(outer.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
  painter.restore();
}

namespace {

constexpr char kMarked[] = "focusRing";

}  // namespace

TFocusFrame::TFocusFrame(QWidget *window) : QWidget(window), m_window(window) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  hide();
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
}

void TFocusFrame::mark(QWidget *control) { control->setProperty(kMarked, true); }

void TFocusFrame::follow(QWidget *now) {
  if (!now || !now->property(kMarked).toBool() || now->window() != m_window || !now->parentWidget()) {
    hide();
    return;
  }
  // Beside the control, in front of it (a child of it would show up as a
  // part of the control to a screen reader).
  setParent(now->parentWidget());
  setGeometry(now->geometry());
  raise();
  show();
}

void TFocusFrame::paintEvent(QPaintEvent *) {
  QPainter p(this);
  paintFocusRing(p, rect());
}

}  // namespace vx
