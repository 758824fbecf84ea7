// Small pictures: button glyphs, the preview size button, the tree's node
// pictures, the hand cursors, the program icon, the upload animation and the
// logo button that pages link to.

#include "Art.h"

#include <QJsonArray>

#include <cmath>

namespace art {

namespace {

// Draws four bars as lines of text. Only x depends on align: 0 starts every bar at 2, 1 centres it
// in the 16 pixels, and any other value ends it at 14. Rounding keeps the bars on whole pixels:
// the 11 wide bar centred would start at 2.5 and is moved to 3.
QImage alignGlyph(const Art &art, int align) {
  QImage img = canvas(16, 16);
  QPainter p(&img);
  const double widths[4] = {12, 8, 11, 6};
  for (int i = 0; i < 4; ++i) {
    const double w = widths[i];
    const double x = align == 0 ? 2 : align == 1 ? (16 - w) / 2 : 14 - w;
    p.fillRect(QRectF(std::round(x), 3 + i * 3, w, 2), i == 0 ? art.color(QStringLiteral("blueDark")) : art.color(QStringLiteral("ink")));
  }
  return img;
}

// The hook stops at x = 6, one pixel inside the head, whose base is at x = 7. The head is painted
// afterwards and covers the blunt end, so no gap shows between them.
QImage returnGlyph(const Art &art) {
  QImage img = canvas(16, 16);
  QPainter p(&img);
  prepare(p);
  QPen pen(art.color(QStringLiteral("blueDark")), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  p.setPen(pen);
  QPainterPath hook;
  hook.moveTo(13, 2.5);
  hook.lineTo(13, 9);
  hook.lineTo(6, 9);
  p.drawPath(hook);
  QPolygonF head;
  head << QPointF(2, 9) << QPointF(7, 4.5) << QPointF(7, 13.5);
  p.setPen(Qt::NoPen);
  p.setBrush(art.color(QStringLiteral("orange")));
  p.drawPolygon(head);
  return img;
}

// The back with its tab is painted first and the front flap over it. Both share the bottom edge at
// 11.5, while the flap's top edge is shifted one pixel to the right, which makes the folder look
// ajar.
QImage folderGlyph(const Art &art) {
  QImage img = canvas(13, 13);
  QPainter p(&img);
  prepare(p);
  QPainterPath back;
  back.moveTo(0.5, 2.5);
  back.lineTo(4.5, 2.5);
  back.lineTo(5.5, 3.5);
  back.lineTo(11.5, 3.5);
  back.lineTo(11.5, 11.5);
  back.lineTo(0.5, 11.5);
  back.closeSubpath();
  fillShape(p, back, art.color(QStringLiteral("orange")), art.color(QStringLiteral("orangeDark")),
            darker(art.color(QStringLiteral("orangeDark")), 0.2), 0);
  QPainterPath front;
  front.moveTo(2.5, 5.5);
  front.lineTo(12.5, 5.5);
  front.lineTo(11.5, 11.5);
  front.lineTo(0.5, 11.5);
  front.closeSubpath();
  fillShape(p, front, art.color(QStringLiteral("orangeLight")), art.color(QStringLiteral("orange")),
            darker(art.color(QStringLiteral("orangeDark")), 0.2), 0);
  return img;
}

// The two outlines are mirror images written out by hand, with y becoming 16 - y: the up arrow's
// shoulders at 9 are at 7 in the down arrow. A change to one has to be repeated in the other.
QImage arrowGlyph(const Art &art, bool up) {
  QImage img = canvas(16, 16);
  QPainter p(&img);
  prepare(p);
  QPainterPath a;
  if (up) {
    a.moveTo(8, 2.5);
    a.lineTo(14, 9);
    a.lineTo(10.5, 9);
    a.lineTo(10.5, 13.5);
    a.lineTo(5.5, 13.5);
    a.lineTo(5.5, 9);
    a.lineTo(2, 9);
  } else {
    a.moveTo(8, 13.5);
    a.lineTo(14, 7);
    a.lineTo(10.5, 7);
    a.lineTo(10.5, 2.5);
    a.lineTo(5.5, 2.5);
    a.lineTo(5.5, 7);
    a.lineTo(2, 7);
  }
  a.closeSubpath();
  fillShape(p, a, art.color(QStringLiteral("blueLight")), art.color(QStringLiteral("blue")),
            art.color(QStringLiteral("blueInk")), 0.3);
  return img;
}

// Painted back to front: the globe, the server tower over its left side, and the pencil last, over
// both.
QImage editWwwGlyph(const Art &art) {
  QImage img = canvas(24, 24);
  QPainter p(&img);
  prepare(p);
  drawGlobe(p, QPointF(15, 9), 7.5, art);
  const QRectF tower(2.5, 6.5, 10, 16);
  fillShape(p, roundRect(tower, 2), art.color(QStringLiteral("grey1")), art.color(QStringLiteral("grey3")),
            art.color(QStringLiteral("grey5")), 0.3);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 3; ++i) {
    p.setBrush(art.color(QStringLiteral("grey4")));
    p.drawRect(QRectF(4.5, 9 + i * 4, 6, 1.8));
  }
  p.setBrush(art.color(QStringLiteral("greenLight")));
  p.drawEllipse(QPointF(7.5, 20), 1.2, 1.2);
  // A pencil: the list can be edited.
  p.save();
  // The pencil is drawn upright around the origin and then turned, so its tip at (0, 7) lands near
  // (13, 23), pointing down and left. Translate has to come before rotate, or the offset itself
  // would be turned as well.
  p.translate(18, 18);
  p.rotate(45);
  fillShape(p, roundRect(QRectF(-2, -8, 4, 11), 1), art.color(QStringLiteral("orangeLight")),
            art.color(QStringLiteral("orange")), art.color(QStringLiteral("orangeDark")), 0);
  QPainterPath tip;
  // The base of the tip lies at y = 3, where the body ends (-8 + 11).
  tip.moveTo(-2, 3);
  tip.lineTo(2, 3);
  tip.lineTo(0, 7);
  tip.closeSubpath();
  fillShape(p, tip, art.color(QStringLiteral("fur")), art.color(QStringLiteral("furShade")),
            art.color(QStringLiteral("furOutline")), 0);
  p.restore();
  return img;
}

// The preview size button: a screen with arrows pointing out (to make the
// preview big) or in (to make it small again).
QImage sizeButton(const Art &art, bool maximise, bool down, bool disabled) {
  QImage img = canvas(54, 20);
  QPainter p(&img);
  prepare(p);
  const QPainterPath shape = roundRect(QRectF(0.5, 0.5, 53, 19), 4);
  // The disabled look wins over the pressed one, since it is tested first.
  if (disabled)
    fillShape(p, shape, art.color(QStringLiteral("grey1")), art.color(QStringLiteral("grey2")),
              art.color(QStringLiteral("grey3")), 0.3);
  else if (down)
    fillShape(p, shape, art.color(QStringLiteral("blueDark")), art.color(QStringLiteral("blue")),
              art.color(QStringLiteral("blueInk")), 0);
  else
    fillShape(p, shape, art.color(QStringLiteral("blueLight")), art.color(QStringLiteral("blueDark")),
              art.color(QStringLiteral("blueInk")), 0.4);
  // All of the button's symbol is placed relative to c, so this small shift moves screen and
  // arrows together when the button is pressed.
  const QPointF c = QPointF(27, 10) + (down ? QPointF(0.7, 0.7) : QPointF());
  const QColor ink = disabled ? art.color(QStringLiteral("grey3")) : QColor(Qt::white);
  p.setPen(QPen(ink, 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(c.x() - 6.5, c.y() - 4.5, 13, 9));
  QPen arrow(disabled ? art.color(QStringLiteral("grey3")) : art.color(QStringLiteral("orangeLight")), 1.6,
             Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(arrow);
  for (int sx : {-1, 1})
    for (int sy : {-1, 1}) {
      // Each corner has one arrow along the same line, from 9.5, 3.5 to 15, 7 off the centre. The
      // inner end lies outside the screen's box of 6.5 by 4.5, so the arrows never cross it.
      // Growing and shrinking differ only in which end gets the head.
      const QPointF inner = c + QPointF(sx * 9.5, sy * 3.5);
      const QPointF outer = c + QPointF(sx * 15, sy * 7);
      const QPointF from = maximise ? inner : outer, to = maximise ? outer : inner;
      p.drawLine(from, to);
      // d is the arrow's direction with length 1 and n is square to it; each stroke of the head
      // runs 3 back and 2.2 to one side. The two ends are always about 6.5 apart, so the division
      // cannot be by zero.
      const QPointF d = (to - from) / std::hypot((to - from).x(), (to - from).y());
      const QPointF n(-d.y(), d.x());
      p.drawLine(to, to - d * 3 + n * 2.2);
      p.drawLine(to, to - d * 3 - n * 2.2);
    }
  return img;
}

QImage treePicture(const Art &art, bool templ) {
  QImage img = canvas(32, 32);
  QPainter p(&img);
  prepare(p);
  if (templ) {
    // A stack of ready-made pages with a star.
    for (int i = 2; i >= 1; --i) {
      // The farther sheet comes first so that the nearer one overlaps it: i = 2 lies at (9.5,
      // 1.5), i = 1 at (7, 2), and the front page below at (3.5, 4.5).
      const QRectF r(4.5 + i * 2.5, 2.5 + i * 0 - i * 0.5, 20, 26);
      fillShape(p, roundRect(r, 1), art.color(QStringLiteral("grey1")), art.color(QStringLiteral("grey2")),
                art.color(QStringLiteral("grey4")), 0);
    }
    drawPageIcon(p, QRectF(3.5, 4.5, 20, 26), art, art.color(QStringLiteral("orange")));
    // The larger dark star stays visible as a rim around the lighter one painted on top of it.
    drawStar(p, QPointF(24, 23), 7.5, 3.4, art.color(QStringLiteral("orangeDark")));
    drawStar(p, QPointF(24, 23), 6, 2.6, art.color(QStringLiteral("orangeLight")));
  } else {
    drawPageIcon(p, QRectF(4.5, 2.5, 20, 26), art, art.color(QStringLiteral("blue")));
    drawGlobe(p, QPointF(23, 23), 7, art);
  }
  return img;
}

// A hand cursor drawn at 32 x 32 as the union of a palm, fingers and thumb.
QImage hand(const Art &art, int kind) {
  QImage img = canvas(32, 32);
  QPainter p(&img);
  prepare(p);
  // A corner radius of half the width gives fully round ends, provided h is not less than w.
  auto capsule = [](double x, double y, double w, double h) {
    QPainterPath c;
    c.addRoundedRect(QRectF(x, y, w, h), w / 2, w / 2);
    return c;
  };
  // All parts are united into one path before anything is painted, so the outline runs round the
  // whole hand and not across the places where fingers and palm meet. Neighbouring parts must
  // overlap a little for this: the first finger here ends at x = 13 and the next starts at 12.2.
  QPainterPath shape;
  if (kind == 0) {  // pointing
    shape = capsule(8, 0.5, 5, 19);
    shape = shape.united(capsule(12.2, 9, 4.8, 12));
    shape = shape.united(capsule(16.2, 10, 4.8, 11));
    shape = shape.united(capsule(20.2, 11.5, 4.6, 10));
    QPainterPath palm;
    palm.addRoundedRect(QRectF(8, 14, 16.8, 14.5), 5, 5);
    shape = shape.united(palm);
    QPainterPath thumb;
    thumb.moveTo(9, 22);
    thumb.cubicTo(6, 20, 3, 16.5, 3.5, 14.5);
    thumb.cubicTo(4.5, 12.5, 7, 13.5, 9, 16.5);
    thumb.closeSubpath();
    shape = shape.united(thumb);
  } else if (kind == 1) {  // open
    shape = capsule(9.5, 3, 4.4, 16);
    shape = shape.united(capsule(13.6, 1, 4.4, 17));
    shape = shape.united(capsule(17.7, 2, 4.4, 16));
    shape = shape.united(capsule(21.7, 5, 4.2, 13));
    QPainterPath palm;
    palm.addRoundedRect(QRectF(9.5, 12, 16.4, 16.5), 5.5, 5.5);
    shape = shape.united(palm);
    QPainterPath thumb;
    thumb.moveTo(10.5, 25);
    thumb.cubicTo(7, 22, 3.5, 17.5, 4, 15);
    thumb.cubicTo(5, 12.5, 8, 13.5, 10.5, 17);
    thumb.closeSubpath();
    shape = shape.united(thumb);
  } else {  // closed, holding on
    // The palm below is the same as in the open hand and only the fingers are shorter, starting at
    // y = 8 to 10 where the open ones start at 1 to 5. The hand therefore closes without shifting
    // when one cursor replaces the other.
    shape = capsule(9.5, 9, 4.4, 8);
    shape = shape.united(capsule(13.6, 8, 4.4, 8));
    shape = shape.united(capsule(17.7, 8.5, 4.4, 8));
    shape = shape.united(capsule(21.7, 10, 4.2, 7));
    QPainterPath palm;
    palm.addRoundedRect(QRectF(9.5, 12, 16.4, 16.5), 5.5, 5.5);
    shape = shape.united(palm);
    QPainterPath thumb;
    thumb.moveTo(10.5, 24);
    thumb.cubicTo(8, 22, 6.5, 19, 7, 17);
    thumb.cubicTo(8, 15.5, 10, 16, 11, 18);
    thumb.closeSubpath();
    shape = shape.united(thumb);
  }
  p.setPen(QPen(art.color(QStringLiteral("ink")), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(vgrad(shape.boundingRect(), Qt::white, art.color(QStringLiteral("grey1"))));
  p.drawPath(shape);
  // Finger creases.
  p.setPen(QPen(art.color(QStringLiteral("grey4")), 0.9));
  // The union has swallowed the edges inside the shape, so a few lines are put back: on the
  // pointing hand down the middle of two bent fingers, on the others where neighbouring fingers
  // meet.
  if (kind == 0) {
    p.drawLine(QPointF(14.6, 14), QPointF(14.6, 17));
    p.drawLine(QPointF(18.6, 14.5), QPointF(18.6, 17.5));
  } else {
    for (double x : {13.8, 17.9, 21.9}) p.drawLine(QPointF(x, kind == 1 ? 12 : 13), QPointF(x, kind == 1 ? 16 : 16.5));
  }
  return img;
}

// The program icon: a page with the step arrow, on a blue tile.
QImage appIcon(const Art &art, int size) {
  QImage img = canvas(size, size);
  QPainter p(&img);
  prepare(p);
  // Everything below is laid out on a 32 x 32 grid and scaled to the wanted size.
  const double s = size / 32.0;
  p.scale(s, s);
  const double lw = 1.0 / s;  // a 1-pixel line at every size
  // The inset grows with the line width, so the outer edge of the outline stays at 0.5 and 31.5
  // grid units at every size. At 16 pixels lw is 2 and the path starts at 1.5; at 256 lw is 0.125
  // and it starts at 0.5625.
  QPainterPath tile = roundRect(QRectF(0.5 * lw + 0.5, 0.5 * lw + 0.5, 31 - lw, 31 - lw), 7);
  p.setPen(Qt::NoPen);
  p.setBrush(vgrad(tile.boundingRect(), art.color(QStringLiteral("blueLight")), art.color(QStringLiteral("blueDark"))));
  p.drawPath(tile);
  p.setPen(QPen(art.color(QStringLiteral("blueInk")), lw));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tile);
  // Small sizes get a plain white sheet with a single bar in place of the detailed page.
  if (size >= 32) {
    drawPageIcon(p, QRectF(6, 5, 16, 21), art, art.color(QStringLiteral("blue")), size >= 48);
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 5, 15, 21));
    p.setBrush(art.color(QStringLiteral("blue")));
    p.drawRect(QRectF(8, 8, 11, 3));
  }
  // Painted last, so the arrow lies over the page's lower right corner. The point at (20, 22) cuts
  // the notch into its tail.
  QPainterPath arrow;
  arrow.moveTo(14, 16);
  arrow.lineTo(20, 16);
  arrow.lineTo(27, 22);
  arrow.lineTo(20, 28);
  arrow.lineTo(14, 28);
  arrow.lineTo(20, 22);
  arrow.closeSubpath();
  fillShape(p, arrow, art.color(QStringLiteral("orangeLight")), art.color(QStringLiteral("orange")),
            art.color(QStringLiteral("orangeDark")), size >= 32 ? 0.3 : 0);
  return img;
}

}  // namespace

// Draws each picture once and files it in out under its name. Max_ pictures have arrows pointing
// out and Min_ ones arrows pointing in; only the first kind is also made in a disabled form.
void makeGlyphs(Art &art, Outputs &out) {
  out.bitmaps.insert(QStringLiteral("Glyph_AlignLeft"), alignGlyph(art, 0));
  out.bitmaps.insert(QStringLiteral("Glyph_AlignCenter"), alignGlyph(art, 1));
  out.bitmaps.insert(QStringLiteral("Glyph_AlignRight"), alignGlyph(art, 2));
  out.bitmaps.insert(QStringLiteral("Glyph_Return"), returnGlyph(art));
  out.bitmaps.insert(QStringLiteral("Glyph_Folder"), folderGlyph(art));
  out.bitmaps.insert(QStringLiteral("Arrow_Up"), arrowGlyph(art, true));
  out.bitmaps.insert(QStringLiteral("Arrow_Down"), arrowGlyph(art, false));
  out.bitmaps.insert(QStringLiteral("Glyph_EditWWW"), editWwwGlyph(art));
  out.bitmaps.insert(QStringLiteral("Max_Dis"), sizeButton(art, true, false, true));
  out.bitmaps.insert(QStringLiteral("Max_Up"), sizeButton(art, true, false, false));
  out.bitmaps.insert(QStringLiteral("Max_Dn"), sizeButton(art, true, true, false));
  out.bitmaps.insert(QStringLiteral("Min_Up"), sizeButton(art, false, false, false));
  out.bitmaps.insert(QStringLiteral("Min_Dn"), sizeButton(art, false, true, false));
  out.bitmaps.insert(QStringLiteral("Tree_Template"), treePicture(art, true));
  out.bitmaps.insert(QStringLiteral("Tree_Page"), treePicture(art, false));
  // Every size is drawn afresh, not scaled from another, which keeps the outline one pixel wide
  // and lets the small ones use the simpler page.
  for (int size : {16, 32, 48, 256}) out.bitmaps.insert(QStringLiteral("AppIcon_%1").arg(size), appIcon(art, size));
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
    out.icons.insert(QStringLiteral("AppIcon_%1").arg(size), appIcon(art, size));
  // The order must match the kind numbers of hand() and the hot spots below: 0 pointing, 1 open, 2
  // closed.
  const char *cursors[3] = {"Cursor_Hand", "Hand_Open", "Hand_Closed"};
  // The pointing hand's spot is at its fingertip. The open and closed hands share a spot in the
  // palm, so swapping them during a drag does not make the picture jump.
  const QPoint hot[3] = {{10, 1}, {16, 15}, {16, 15}};
  for (int k = 0; k < 3; ++k) {
    out.cursors.insert(QLatin1String(cursors[k]), hand(art, k));
    out.hotSpots.insert(QLatin1String(cursors[k]), hot[k]);
  }
}

// The upload dialog's loop: pages fly from the computer to the Web.
void makeProgress(Art &art, Outputs &out) {
  const QJsonObject cfg = art.section(QStringLiteral("progress"));
  // Twelve frames if the setting is missing. All motion below is computed from f / frames, so
  // another count changes the smoothness and not the path.
  const int frames = cfg.value(QStringLiteral("frames")).toInt(12);
  std::vector<QImage> list;
  for (int f = 0; f < frames; ++f) {
    QImage img = canvas(271, 59);
    QPainter p(&img);
    prepare(p);
    const QPainterPath frame = roundRect(QRectF(0.5, 0.5, 270, 58), 6);
    fillShape(p, frame, art.color(QStringLiteral("white")), art.color(QStringLiteral("bluePale")),
              art.color(QStringLiteral("grey3")), 0);
    // The computer.
    const QRectF screen(12.5, 10.5, 40, 29);
    fillShape(p, roundRect(screen, 3), art.color(QStringLiteral("grey2")), art.color(QStringLiteral("grey4")),
              art.color(QStringLiteral("grey5")), 0.3);
    p.fillRect(QRectF(16, 14, 33, 22), vgrad(QRectF(16, 14, 33, 22), art.color(QStringLiteral("blueLight")),
                                             art.color(QStringLiteral("blue"))));
    drawPageIcon(p, QRectF(26, 16, 13, 17), art, art.color(QStringLiteral("orange")), false);
    fillShape(p, roundRect(QRectF(24.5, 39.5, 16, 4), 1), art.color(QStringLiteral("grey3")),
              art.color(QStringLiteral("grey4")), art.color(QStringLiteral("grey5")), 0);
    fillShape(p, roundRect(QRectF(16.5, 43.5, 32, 5), 2), art.color(QStringLiteral("grey2")),
              art.color(QStringLiteral("grey4")), art.color(QStringLiteral("grey5")), 0);
    // The globe, turning slowly.
    const QPointF g(240, 29);
    drawGlobe(p, g, 20, art, false);
    p.save();
    p.setPen(QPen(alpha(Qt::white, 0.55), 1.2));
    p.setBrush(Qt::NoBrush);
    // Meridians 45 degrees apart, turning a quarter of that per loop.
    for (int m = 0; m < 4; ++m) {
      // Over one loop each meridian advances 45 degrees, exactly the spacing, and ends where the
      // next one began, so the restart does not show. The last one arrives at 180 degrees, where
      // it is the same upright line as at 0.
      const double lon = (m * 45.0 + 45.0 * f / frames) * M_PI / 180;
      // A meridian seen from the side is half an ellipse whose half-width is the sine of its
      // angle: at 22.5 degrees it is about 7.7 of the 20 pixels, and at 0 a straight line.
      const double rx = 20 * std::abs(std::sin(lon));
      const QRectF box(g.x() - rx, g.y() - 20, 2 * rx, 40);
      // The half towards the viewer: right of the axis or left of it.
      p.drawArc(box, std::cos(lon) > 0 ? -90 * 16 : 90 * 16, 180 * 16);
    }
    p.restore();
    // The arc of flight, its dashes moving along, and three pages on it.
    auto at = [&](double t) {
      // A quadratic curve from a to b pulled up by c. The control point lies above the picture,
      // but the curve only goes half way to it: at t = 0.5 it is at (136, 10).
      const QPointF a(58, 26), b(214, 26), c(136, -6);
      return a * (1 - t) * (1 - t) + c * 2 * t * (1 - t) + b * t * t;
    };
    QPen dash(alpha(art.color(QStringLiteral("orange")), 0.75), 1.6, Qt::CustomDashLine, Qt::RoundCap);
    dash.setDashPattern({2, 3});
    dash.setDashOffset(-5.0 * f * 12 / frames);
    p.setPen(dash);
    QPainterPath arc;
    arc.moveTo(at(0));
    // Uses the same at() as the pages, so they ride on the dashed line.
    for (int i = 1; i <= 40; ++i) arc.lineTo(at(i / 40.0));
    p.drawPath(arc);
    for (int k = 0; k < 3; ++k) {
      // The pages are a third of the way apart and each covers one third per loop, ending where
      // the next one started. With 12 frames, frame 6 has them at 1/6, 1/2 and 5/6.
      const double t = std::fmod((static_cast<double>(f) / frames + k) / 3.0, 1.0);
      const QPointF c = at(t);
      // Pages grow from 0.75 at both ends to 1.1 in mid-flight.
      const double s = 0.75 + 0.35 * std::sin(M_PI * t);
      p.save();
      p.translate(c);
      // The origin is already at the page's centre, so it tilts about its own middle, from -20
      // degrees at the start through level at the top to +20.
      p.rotate(-20 + 40 * t);
      p.setPen(Qt::NoPen);
      p.setBrush(alpha(art.color(QStringLiteral("grey5")), 0.2));
      p.drawRect(QRectF(-6 * s + 1, -8 * s + 1.5, 12 * s, 16 * s));
      drawPageIcon(p, QRectF(-6 * s, -8 * s, 12 * s, 16 * s), art, art.color(QStringLiteral("blue")), false);
      p.restore();
    }
    list.push_back(img);
  }
  out.anims.insert(QStringLiteral("ProgressAvi"), list);
  // 80 milliseconds per frame unless the settings say otherwise; the entry must use the same name
  // as the frames.
  out.animIntervals.insert(QStringLiteral("ProgressAvi"), cfg.value(QStringLiteral("intervalMs")).toInt(80));
}

// The button a page's visitors see at its foot: a classic 88 x 31 badge.
void makeLogoButton(Art &art, Outputs &out) {
  QImage img = canvas(88, 31);
  QPainter p(&img);
  prepare(p);
  // The two captions come from the settings. An entry that is not there reads as an undefined
  // value and gives an empty string, so the badge is still drawn without that line.
  const QJsonArray lines = art.section(QStringLiteral("button")).value(QStringLiteral("lines")).toArray();
  const QRectF r(0, 0, 88, 31);
  p.fillRect(r, vgrad(r, art.color(QStringLiteral("blueLight")), art.color(QStringLiteral("blueDark"))));
  p.setPen(QPen(alpha(Qt::white, 0.6), 1));
  p.drawLine(QPointF(1, 1.5), QPointF(86, 1.5));
  p.setPen(QPen(art.color(QStringLiteral("blueInk")), 1));
  p.setBrush(Qt::NoBrush);
  // Half-pixel coordinates make the one-pixel pen fill exactly the outermost rows and columns, 0
  // to 87 and 0 to 30.
  p.drawRect(QRectF(0.5, 0.5, 87, 30));
  // Fills rows 28 and 29, just inside the border, and the second caption's box ends at 28 so that
  // it stays clear of the band.
  p.fillRect(QRectF(1, 28, 86, 2), art.color(QStringLiteral("orange")));
  text(art, p, QRectF(3, 2, 82, 11), lines.at(0).toString(), art.font(9, false, true),
       lighter(art.color(QStringLiteral("bluePale")), 0.4));
  text(art, p, QRectF(3, 13, 82, 15), lines.at(1).toString(), art.font(11, true), Qt::white, Align::Center,
       alpha(art.color(QStringLiteral("blueInk")), 0.7));
  out.gifs.insert(QStringLiteral("button"), img);
}

}  // namespace art
