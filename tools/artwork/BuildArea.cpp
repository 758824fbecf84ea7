// The build area: the toolbox tray, the ring-bound page that takes the
// blocks, and the shredder with its eight frames. Everything is drawn in the
// coordinates of the toolbox panel, so the separate pictures line up.

#include "Art.h"

#include <cmath>

namespace art {

namespace {

constexpr double kMouthY = 257.5;  // top of the shredder's slot

QPainterPath shredderBody() {
  QPainterPath body;
  body.addRoundedRect(QRectF(3.5, 256.5, 80, 15), 3, 3);
  return body;
}

void drawShredder(QPainter &p, const Art &art, bool running, bool ledOn) {
  p.save();
  prepare(p);
  fillShape(p, shredderBody(), art.color(QStringLiteral("grey3")), art.color(QStringLiteral("grey5")),
            darker(art.color(QStringLiteral("grey5")), 0.3), 0.45);
  // The slot with its lip.
  p.setPen(Qt::NoPen);
  p.setBrush(darker(art.color(QStringLiteral("grey5")), 0.55));
  p.drawRoundedRect(QRectF(9, kMouthY, 66, 3), 1.5, 1.5);
  p.setBrush(alpha(Qt::white, 0.45));
  p.drawRect(QRectF(9, kMouthY + 3, 66, 0.8));
  // Warning stripes on the front.
  p.save();
  const QRectF plate(10, 264, 36, 5);
  p.setClipRect(plate);
  p.fillRect(plate, art.color(QStringLiteral("orange")));
  p.setBrush(art.color(QStringLiteral("ink")));
  for (double x = plate.left() - 6; x < plate.right() + 6; x += 6) {
    QPolygonF stripe;
    stripe << QPointF(x, plate.bottom()) << QPointF(x + 3, plate.bottom()) << QPointF(x + 6, plate.top())
           << QPointF(x + 3, plate.top());
    p.drawPolygon(stripe);
  }
  p.restore();
  p.setPen(QPen(darker(art.color(QStringLiteral("grey5")), 0.3), 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(10, 264, 36, 5));
  // Vents and the lamp: green at rest, orange while shredding.
  p.setPen(QPen(alpha(darker(art.color(QStringLiteral("grey5")), 0.5), 0.9), 1));
  for (int i = 0; i < 4; ++i) p.drawLine(QPointF(52 + i * 4, 264), QPointF(52 + i * 4, 269));
  const QColor lamp = running ? (ledOn ? art.color(QStringLiteral("orangeLight")) : art.color(QStringLiteral("orangeDark")))
                              : art.color(QStringLiteral("greenLight"));
  QRadialGradient glow(QPointF(76, 266), 3);
  glow.setColorAt(0, lighter(lamp, 0.5));
  glow.setColorAt(1, lamp);
  p.setPen(QPen(darker(art.color(QStringLiteral("grey5")), 0.4), 0.8));
  p.setBrush(glow);
  p.drawEllipse(QPointF(76.5, 266.5), 2.4, 2.4);
  p.restore();
}

// A blank block, as the shredder sees it.
void drawPaper(QPainter &p, const Art &art, double top) {
  p.save();
  p.setClipRect(QRectF(0, 0, 400, kMouthY + 1));
  const QRectF r(16.5, top, 55, 20);
  fillShape(p, roundRect(r, 3.5), art.color(QStringLiteral("white")), art.color(QStringLiteral("grey2")),
            art.color(QStringLiteral("grey4")), 0.3);
  fillShape(p, roundRect(QRectF(r.left() + 3, r.top() + 3.5, 12, 12), 2.5), art.color(QStringLiteral("blueLight")),
            art.color(QStringLiteral("blue")), art.color(QStringLiteral("blueDark")), 0);
  p.setPen(Qt::NoPen);
  p.setBrush(art.color(QStringLiteral("grey3")));
  p.drawRect(QRectF(r.left() + 19, r.top() + 6, 28, 2));
  p.drawRect(QRectF(r.left() + 19, r.top() + 11, 20, 2));
  p.restore();
}

// Paper bits thrown up by the shredder: launched at a frame, then falling.
void drawBits(QPainter &p, const Art &art, int frame) {
  struct Bit {
    int start;
    double x, vx, vy;
    const char *colour;
  };
  static const Bit bits[] = {
      {2, 30, -3.0, -9.5, "blue"},   {2, 52, 2.5, -10.5, "orange"}, {3, 40, -1.5, -11.5, "white"},
      {3, 62, 3.5, -8.5, "blueLight"}, {4, 24, -3.5, -9.0, "orange"}, {4, 47, 0.8, -12.0, "green"},
      {5, 36, -2.2, -10.0, "white"}, {5, 58, 2.8, -9.5, "blue"},    {6, 44, -0.5, -8.0, "orangeLight"},
  };
  p.save();
  prepare(p);
  for (const Bit &b : bits) {
    const int age = frame - b.start;
    if (age < 0) continue;
    const double x = b.x + b.vx * age;
    const double y = kMouthY - 1 + b.vy * age + 3.2 * age * age;
    if (y > kMouthY || y < 237) continue;
    p.save();
    p.translate(x, y);
    p.rotate(35.0 * age + b.x * 7);
    p.setPen(QPen(art.color(QStringLiteral("grey4")), 0.6));
    p.setBrush(art.color(QLatin1String(b.colour)));
    p.drawRect(QRectF(-2, -1.2, 4, 2.4));
    p.restore();
  }
  p.restore();
}

QImage scene(const Art &art) {
  QImage img = canvas(301, 274, art.color(QStringLiteral("silver")));
  QPainter p(&img);
  prepare(p);

  // Toolbox tray behind the bricks, with room below them for its label.
  fillShape(p, roundRect(QRectF(0.5, 0.5, 97, 183), 5), art.color(QStringLiteral("grey1")),
            art.color(QStringLiteral("grey2")), art.color(QStringLiteral("grey4")), 0.3);
  p.setPen(QPen(art.color(QStringLiteral("grey3")), 1));
  p.drawLine(QPointF(6, 158.5), QPointF(92, 158.5));
  p.setPen(QPen(alpha(Qt::white, 0.9), 1));
  p.drawLine(QPointF(6, 159.5), QPointF(92, 159.5));

  // A hint of the way blocks go: from the tray onto the page.
  {
    QPainterPath arrow;
    arrow.moveTo(18, 194);
    arrow.lineTo(66, 194);
    arrow.lineTo(66, 189);
    arrow.lineTo(78, 197.5);
    arrow.lineTo(66, 206);
    arrow.lineTo(66, 201);
    arrow.lineTo(18, 201);
    arrow.closeSubpath();
    fillShape(p, arrow, art.color(QStringLiteral("orangeLight")), art.color(QStringLiteral("orange")),
              art.color(QStringLiteral("orangeDark")), 0.3);
  }

  // The delete corner, holding its label and the shredder.
  fillShape(p, roundRect(QRectF(0.5, 215.5, 97, 57), 5), art.color(QStringLiteral("grey2")),
            art.color(QStringLiteral("grey3")), art.color(QStringLiteral("grey4")), 0.3);

  // The page: a sheet with a shadow, ruled rows, a margin and binder rings.
  const QRectF page(106.5, 1.5, 191, 270);
  p.setPen(Qt::NoPen);
  p.setBrush(alpha(art.color(QStringLiteral("grey5")), 0.35));
  p.drawRect(page.translated(2, 2));
  p.setBrush(art.color(QStringLiteral("paper")));
  p.setPen(QPen(art.color(QStringLiteral("grey3")), 1));
  p.drawRect(page);
  p.setPen(QPen(alpha(art.color(QStringLiteral("blueLight")), 0.45), 1));
  for (int r = 0; r < 8; ++r) p.drawLine(QPointF(page.left() + 1, r * 31 + 27.5), QPointF(page.right() - 1, r * 31 + 27.5));
  p.setPen(QPen(alpha(art.color(QStringLiteral("orange")), 0.5), 1));
  p.drawLine(QPointF(190.5, page.top() + 1), QPointF(190.5, page.bottom() - 1));
  // Where blocks land: faint dashed places for the eight rows.
  QPen dash(alpha(art.color(QStringLiteral("blue")), 0.35), 1, Qt::DashLine);
  dash.setDashPattern({3, 2});
  p.setPen(dash);
  p.setBrush(Qt::NoBrush);
  for (int r = 0; r < 8; ++r) p.drawRoundedRect(QRectF(199.5, r * 31 + 2.5, 94, 19), 4, 4);
  for (int r = 0; r < 9; ++r) {
    const double y = r * 31 + 12.5;
    // Hole through the paper.
    QRadialGradient hole(QPointF(118, y - 1), 4.5);
    hole.setColorAt(0, art.color(QStringLiteral("grey4")));
    hole.setColorAt(1, art.color(QStringLiteral("grey3")));
    p.setPen(QPen(art.color(QStringLiteral("grey4")), 0.8));
    p.setBrush(hole);
    p.drawEllipse(QPointF(118, y), 3.6, 3.6);
    // The ring, coming round the page's edge into the hole.
    QLinearGradient metal(QPointF(0, y - 3), QPointF(0, y + 3));
    metal.setColorAt(0, art.color(QStringLiteral("white")));
    metal.setColorAt(0.5, art.color(QStringLiteral("grey3")));
    metal.setColorAt(1, art.color(QStringLiteral("grey5")));
    p.setPen(QPen(art.color(QStringLiteral("grey5")), 0.8));
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(100.5, y - 2.5, 19, 5), 2.5, 2.5);
  }
  drawShredder(p, art, false, false);
  return img;
}

}  // namespace

void makeBuildArea(Art &art, Outputs &out) {
  const QImage all = scene(art);
  out.bitmaps.insert(QStringLiteral("Page_Back"), crop(all, 0, 1, 300, 272));

  // The shredder at rest sits at (-10, 248) of the panel: only its body is
  // solid, so a block pushed onto it shows above the slot.
  {
    QImage rest = canvas(96, 24);
    QPainter p(&rest);
    p.translate(-snapped(-10), -snapped(248));
    drawShredder(p, art, false, false);
    out.bitmaps.insert(QStringLiteral("Page_BuzzBack"), rest);
  }
  // Frames at (7, 238): the block sinks into the slot, bits fly, the lamp
  // blinks, and at the end the lamp is green again.
  const double tops[8] = {239, 243, 247.5, 251.5, 255, 260, 260, 260};
  for (int f = 0; f < 8; ++f) {
    QImage frame = canvas(78, 34);
    QPainter p(&frame);
    prepare(p);
    p.translate(-snapped(7), -snapped(238));
    drawPaper(p, art, tops[f]);
    drawBits(p, art, f);
    drawShredder(p, art, f < 7, f % 2 == 0);
    out.bitmaps.insert(QStringLiteral("Page_Buzz%1").arg(f + 1), frame);
  }
}

}  // namespace art
