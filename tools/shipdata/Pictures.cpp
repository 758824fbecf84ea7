// The pictures the templates show: small friendly scenes in the program's
// own art direction (its palette, soft vertical gradients, 1-pixel darker
// outlines, light from the top left), at the sizes the image blocks give,
// so a page looks finished the moment a template is opened.

#include "ShippedData.h"

#include "Art.h"
#include "Drawing.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <functional>

namespace vx::shipdata {

namespace {

using art::alpha;
using art::darker;
using art::lighter;
using art::mix;

// The palette, by the names the art direction gives its colours.
struct Palette {
  // Looks up each colour by name once and keeps a copy, so the drawing functions read plain
  // members and do not need the Art for these colours again. A new colour has to be added both
  // here and in the member declaration below, in the same order, since members are initialised in
  // the order they are declared.
  explicit Palette(const art::Art &a)
      : blue(a.color(QStringLiteral("blue"))),
        blueLight(a.color(QStringLiteral("blueLight"))),
        bluePale(a.color(QStringLiteral("bluePale"))),
        blueDark(a.color(QStringLiteral("blueDark"))),
        blueInk(a.color(QStringLiteral("blueInk"))),
        orange(a.color(QStringLiteral("orange"))),
        orangeLight(a.color(QStringLiteral("orangeLight"))),
        orangeDark(a.color(QStringLiteral("orangeDark"))),
        green(a.color(QStringLiteral("green"))),
        greenLight(a.color(QStringLiteral("greenLight"))),
        greenDark(a.color(QStringLiteral("greenDark"))),
        paper(a.color(QStringLiteral("paper"))),
        grey1(a.color(QStringLiteral("grey1"))),
        grey2(a.color(QStringLiteral("grey2"))),
        grey3(a.color(QStringLiteral("grey3"))),
        grey4(a.color(QStringLiteral("grey4"))),
        ink(a.color(QStringLiteral("ink"))),
        blush(a.color(QStringLiteral("blush"))) {}
  QColor blue, blueLight, bluePale, blueDark, blueInk, orange, orangeLight, orangeDark, green, greenLight, greenDark,
      paper, grey1, grey2, grey3, grey4, ink, blush;
  // Colours made from the palette for things it has no name for.
  QColor sand() const { return mix(orangeLight, paper, 0.55); }
  QColor wood() const { return darker(orangeDark, 0.3); }
  QColor skyTop() const { return mix(blueLight, bluePale, 0.35); }
  QColor skyLow() const { return lighter(bluePale, 0.6); }
};

// A picture of w x h that `draw` paints over `ground` (transparent for a
// picture that lies on the page's own background).
QImage painted(int w, int h, const QColor &ground, const std::function<void(QPainter &, const QRectF &)> &draw) {
  // A fully opaque ground gets an image format without an alpha channel; any other ground goes to
  // art::canvas. The fill that follows is needed in both cases, since it replaces whatever the
  // pixels held and sets the ground before the first stroke.
  QImage img = ground.alpha() == 255 ? QImage(w, h, QImage::Format_RGB32) : art::canvas(w, h);
  img.fill(ground);
  QPainter p(&img);
  art::prepare(p);
  // The scene is told its area as a rectangle starting at (0, 0). It may draw past that area, and
  // several scenes do so on purpose to push outlines out of view, because the painter cuts
  // everything off at the image's edge.
  draw(p, QRectF(0, 0, w, h));
  return img;
}

void sky(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom) {
  // Saving and restoring keeps the missing pen and the gradient brush from leaking into whatever
  // the scene draws next.
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(art::vgrad(r, top, bottom));
  p.drawRect(r);
  p.restore();
}

// A sun with a soft glow around it.
void sun(QPainter &p, const Palette &c, const QPointF &at, double r) {
  p.save();
  // The glow fades to fully transparent exactly at the edge of the circle it fills, so no rim
  // shows. With r = 26 it reaches 62.4 pixels from the centre, and a scene has to leave that much
  // room for it.
  QRadialGradient glow(at, r * 2.4);
  glow.setColorAt(0, alpha(c.orangeLight, 0.55));
  glow.setColorAt(1, alpha(c.orangeLight, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(at, r * 2.4, r * 2.4);
  // The bright point is moved up and to the left of the centre. The far edge of the disc is about
  // 1.5 r away from that point while the gradient ends at 1.3 r, so the lower right rim is plain
  // orange.
  QRadialGradient disc(at - QPointF(r * 0.35, r * 0.35), r * 1.3);
  disc.setColorAt(0, lighter(c.orangeLight, 0.5));
  disc.setColorAt(1, c.orange);
  p.setBrush(disc);
  p.setPen(QPen(darker(c.orange, 0.12), 1));
  p.drawEllipse(at, r, r);
  p.restore();
}

void cloud(QPainter &p, const Palette &c, double x, double y, double s) {
  // The point (x, y) is the middle of the cloud's flat bottom, so the puffs rise above y. At s = 1
  // the highest puff reaches 30 pixels above it.
  const QPainterPath shape = cloudShape(x, y, s);
  art::fillShape(p, shape, Qt::white, lighter(c.bluePale, 0.3), mix(c.bluePale, c.blueLight, 0.45), 0);
}

// Ground with a gently rolling top edge, from `top` (its highest) to the
// bottom of `r`.
QPainterPath hillShape(const QRectF &r, double top, double amplitude, double period, double phase) {
  // The term (1 - cos) / 2 runs from 0 to 1, so the edge stays between top and top + amplitude.
  // With top 96, amplitude 26, period 300 and phase 40 it lies between 96 and 122, and is highest
  // where x + 40 is a multiple of 300, for example at x = 260. The path starts and ends 2 pixels
  // outside the sides and the bottom, which keeps the outline there out of the picture.
  QPainterPath path;
  path.moveTo(r.left() - 2, r.bottom() + 2);
  for (double x = r.left() - 2; x <= r.right() + 2; x += 2)
    path.lineTo(x, top + amplitude * (1 - std::cos((x + phase) * 2 * M_PI / period)) / 2);
  path.lineTo(r.right() + 2, r.bottom() + 2);
  path.closeSubpath();
  return path;
}

// Height of hillShape's top edge at x.
double hillTop(double x, double top, double amplitude, double period, double phase) {
  // This must stay the same formula as in hillShape, and callers must pass the same four numbers
  // they gave to hill, or whatever stands on the slope will float or sink. For x = 160 with 126,
  // 22, 420 and -60 the result is about 136.2.
  return top + amplitude * (1 - std::cos((x + phase) * 2 * M_PI / period)) / 2;
}

void hill(QPainter &p, const QRectF &r, double top, double amplitude, double period, double phase, const QColor &upper,
          const QColor &lower) {
  // The outline is derived from the lower colour, so a paler, more distant hill also gets a paler
  // edge without a separate argument.
  art::fillShape(p, hillShape(r, top, amplitude, period, phase), upper, lower, darker(lower, 0.18), 0.15);
}

// A round tree standing on (x, groundY), `s` times a 40-pixel tree.
void tree(QPainter &p, const Palette &c, double x, double groundY, double s) {
  // The trunk is drawn first and reaches up to 18 s above the ground, while the middle of the
  // crown comes down to 16 s, so the crown hides the trunk's top. The trunk also runs 1 s below
  // groundY to avoid a gap at its foot.
  art::fillShape(p, art::roundRect(QRectF(x - 3 * s, groundY - 18 * s, 6 * s, 19 * s), 2 * s), lighter(c.wood(), 0.25),
                 c.wood(), darker(c.wood(), 0.3), 0.2);
  // The three ellipses are merged before filling, so a single outline runs round the crown and
  // none of the ellipses shows inside it.
  QPainterPath crown;
  crown.addEllipse(QPointF(x, groundY - 30 * s), 15 * s, 14 * s);
  crown.addEllipse(QPointF(x - 10 * s, groundY - 22 * s), 10 * s, 9 * s);
  crown.addEllipse(QPointF(x + 10 * s, groundY - 23 * s), 10 * s, 9 * s);
  art::fillShape(p, merged(crown), c.greenLight, c.green, c.greenDark, 0.35);
}

// A pine: three stacked triangles on a short trunk.
void pine(QPainter &p, const Palette &c, double x, double groundY, double h) {
  art::fillShape(p, QPainterPath([&] {
                   QPainterPath t;
                   // The trunk is 0.2 h tall but the lowest branches start at 0.15 h, so its top
                   // end is covered by the body drawn afterwards.
                   t.addRect(QRectF(x - h * 0.05, groundY - h * 0.2, h * 0.1, h * 0.2));
                   return t;
                 }()),
                 c.wood(), darker(c.wood(), 0.2), darker(c.wood(), 0.4), 0);
  QPainterPath body;
  for (int i = 0; i < 3; ++i) {
    // Each tier starts 0.24 h above the one below and is 0.42 h tall, so neighbours overlap and
    // can be united into one outline. The bases sit at 0.15, 0.39 and 0.63 h with half-widths of
    // 0.36, 0.28 and 0.20 h. The tip therefore ends at 1.05 h, slightly above the nominal height:
    // for h = 46 it is 48.3 pixels above the ground.
    const double base = groundY - h * (0.15 + i * 0.24), width = h * (0.36 - i * 0.08);
    QPainterPath t;
    t.moveTo(x - width, base);
    t.lineTo(x, base - h * 0.42);
    t.lineTo(x + width, base);
    t.closeSubpath();
    body = body.united(t);
  }
  art::fillShape(p, body, mix(c.green, c.greenDark, 0.3), darker(c.greenDark, 0.15), darker(c.greenDark, 0.45), 0.2);
}

// A small flower: five dots around a centre.
void flower(QPainter &p, const QPointF &at, double r, const QColor &petal, const QColor &middle) {
  p.save();
  p.setPen(QPen(darker(petal, 0.25), 0.8));
  p.setBrush(petal);
  for (int i = 0; i < 5; ++i) {
    // Subtracting a quarter turn puts the first petal straight up, since y grows downwards, and
    // the others follow at steps of 72 degrees. The petals reach 1.75 r from the centre, so r =
    // 2.2 gives a flower about 7.7 pixels across.
    const double a = i * 2 * M_PI / 5 - M_PI / 2;
    p.drawEllipse(at + QPointF(std::cos(a), std::sin(a)) * r, r * 0.75, r * 0.75);
  }
  p.setPen(Qt::NoPen);
  // The middle is painted last, over the inner ends of the petals.
  p.setBrush(middle);
  p.drawEllipse(at, r * 0.6, r * 0.6);
  p.restore();
}

// A bird far away: two small arcs.
void bird(QPainter &p, const QPointF &at, double s, const QColor &ink) {
  p.save();
  QPen pen(ink, 1.4);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  QPainterPath path;
  // The given point is where the two wings meet, not the centre of the bird. Each wing is a
  // quadratic curve with its control point 5 s above that point, so the bird spans 12 s in width
  // and always lies above the point.
  path.moveTo(at + QPointF(-6 * s, -2 * s));
  path.quadTo(at + QPointF(-3 * s, -5 * s), at);
  path.quadTo(at + QPointF(3 * s, -5 * s), at + QPointF(6 * s, -2 * s));
  p.drawPath(path);
  p.restore();
}

// A cottage standing on (x, groundY): white walls, an orange roof, a blue
// door and two windows.
void cottage(QPainter &p, const Palette &c, double x, double groundY, double s) {
  // The point (x, groundY) is the middle of the bottom of the walls. The order of drawing does the
  // hiding: the chimney comes first so that the roof covers its foot, and the roof comes after the
  // walls, overlapping their top by 2 s and overhanging them by 6 s on either side.
  const QRectF walls(x - 28 * s, groundY - 34 * s, 56 * s, 34 * s);
  art::fillShape(p, art::roundRect(QRectF(x + 12 * s, groundY - 58 * s, 8 * s, 16 * s), 1), lighter(c.orangeDark, 0.2),
                 c.orangeDark, darker(c.orangeDark, 0.35), 0.2);
  art::fillShape(p, art::roundRect(walls, 1.5), Qt::white, c.grey1, c.grey4, 0.2);
  QPainterPath roof;
  roof.moveTo(x - 34 * s, groundY - 32 * s);
  roof.lineTo(x, groundY - 56 * s);
  roof.lineTo(x + 34 * s, groundY - 32 * s);
  roof.closeSubpath();
  art::fillShape(p, roof, c.orangeLight, c.orange, c.orangeDark, 0.3);
  art::fillShape(p, art::roundRect(QRectF(x - 6 * s, groundY - 20 * s, 12 * s, 20 * s), 5 * s), c.blueLight, c.blue,
                 c.blueDark, 0.3);
  // The values are the left edges of windows 10 s wide. They cover -20 s to -10 s and 10 s to 20
  // s, which is symmetrical about x and clear of the door between -6 s and 6 s.
  for (double wx : {x - 20 * s, x + 10 * s}) {
    art::fillShape(p, art::roundRect(QRectF(wx, groundY - 26 * s, 10 * s, 10 * s), 1), lighter(c.bluePale, 0.4),
                   c.bluePale, c.blueDark, 0.4);
    p.setPen(QPen(c.blueDark, 1));
    p.drawLine(QPointF(wx + 5 * s, groundY - 26 * s), QPointF(wx + 5 * s, groundY - 16 * s));
  }
}

// ---- the pictures ----

QImage homeHills(const art::Art &a) {
  const Palette c(a);
  return painted(560, 180, Qt::white, [&](QPainter &p, const QRectF &all) {
    // The scene is layered from back to front, and each layer paints over the one before. Moving a
    // call up or down therefore changes what stands in front of what.
    sky(p, all, c.skyTop(), c.skyLow());
    sun(p, c, QPointF(470, 52), 26);
    cloud(p, c, 110, 58, 0.95);
    cloud(p, c, 300, 40, 0.7);
    cloud(p, c, 380, 82, 0.5);
    bird(p, QPointF(230, 34), 1.0, c.blueInk);
    bird(p, QPointF(248, 44), 0.8, c.blueInk);
    hill(p, all, 96, 26, 300, 40, lighter(c.greenLight, 0.35), lighter(c.green, 0.35));
    // The hillTop arguments repeat those of the hill drawn just above. The extra 6 pixels sink the
    // trunks into the slope, so they do not appear to balance on its outline. These trees belong
    // to the far hill and must come before the near one is drawn.
    for (double x : {330.0, 352.0, 520.0}) tree(p, c, x, hillTop(x, 96, 26, 300, 40) + 6, 0.45);
    hill(p, all, 126, 22, 420, -60, c.greenLight, c.green);
    // At x = 160 the near hill is about 136.2 high in picture coordinates, so the cottage stands
    // at about 144.2, a little below the crest line.
    cottage(p, c, 160, hillTop(160, 126, 22, 420, -60) + 8, 1.0);
    tree(p, c, 232, hillTop(232, 126, 22, 420, -60) + 8, 1.05);
    tree(p, c, 92, hillTop(92, 126, 22, 420, -60) + 8, 0.8);
    // The path from the door down the hill.
    QPainterPath path;
    // Recomputes the cottage's ground line, so the path begins at the foot of the door. Its top
    // runs from x = 154 to 166, the width of the door at scale 1 around x = 160. Changing the
    // cottage's position or the near hill means changing these numbers too.
    const double door = hillTop(160, 126, 22, 420, -60) + 8;
    path.moveTo(154, door);
    // The path ends at y = 182 in a picture 180 pixels high, which leaves its lower outline
    // outside.
    path.cubicTo(150, door + 14, 200, door + 18, 188, 182);
    path.lineTo(214, 182);
    path.cubicTo(222, door + 20, 168, door + 12, 166, door);
    path.closeSubpath();
    art::fillShape(p, path, c.sand(), darker(c.sand(), 0.08), darker(c.sand(), 0.3), 0);
    for (int i = 0; i < 14; ++i) {
      // Integer remainders spread the flowers unevenly without random numbers, so the picture
      // comes out the same on each run. The y values stay between 160 and 175, and x runs from 260
      // for the first flower to 538 for the last.
      const double x = 260 + i * 21.0 + (i % 3) * 5, y = 160 + (i * 7) % 16;
      flower(p, QPointF(x, y), 2.2, i % 2 ? Qt::white : c.orangeLight, c.orange);
    }
  });
}

// A checked blanket: a four-sided shape split into squares of two colours.
void blanket(QPainter &p, const Palette &c, const QPointF corners[4]) {
  // Maps (u, v) in the unit square onto the four-sided shape by going along the top and bottom
  // edges and then between them. The corners must be given in order round the shape: top left, top
  // right, bottom right, bottom left. For (250,158), (410,154), (440,186), (230,192), the point
  // (0.5, 0.5) is midway between (330,156) and (335,189), at (332.5, 172.5).
  auto at = [&](double u, double v) {
    const QPointF top = corners[0] + (corners[1] - corners[0]) * u;
    const QPointF bottom = corners[3] + (corners[2] - corners[3]) * u;
    return top + (bottom - top) * v;
  };
  p.save();
  p.setPen(Qt::NoPen);
  const int n = 8, m = 4;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j) {
      QPolygonF cell;
      // The casts to double matter: dividing the integers would give 0 for nearly all cells and
      // collapse the pattern onto one corner.
      cell << at(double(i) / n, double(j) / m) << at(double(i + 1) / n, double(j) / m)
           << at(double(i + 1) / n, double(j + 1) / m) << at(double(i) / n, double(j + 1) / m);
      p.setBrush((i + j) % 2 ? QColor(Qt::white) : c.orange);
      p.drawPolygon(cell);
    }
  p.setBrush(Qt::NoBrush);
  // The outline is drawn after the squares, as they would otherwise cover the inner half of it.
  p.setPen(QPen(c.orangeDark, 1));
  p.drawPolygon(QPolygonF() << corners[0] << corners[1] << corners[2] << corners[3]);
  p.restore();
}

void basket(QPainter &p, const Palette &c, double x, double y) {
  p.save();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(darker(c.wood(), 0.2), 3, Qt::SolidLine, Qt::RoundCap));
  // Qt measures arc angles in sixteenths of a degree, so 180 * 16 is a half turn, here the upper
  // half of the ellipse. The ends of the handle lie at y - 7, where the rim drawn last covers
  // them.
  p.drawArc(QRectF(x - 16, y - 22, 32, 30), 0, 180 * 16);
  p.restore();
  QPainterPath body;
  body.moveTo(x - 22, y - 6);
  body.lineTo(x + 22, y - 6);
  body.lineTo(x + 17, y + 16);
  body.lineTo(x - 17, y + 16);
  body.closeSubpath();
  art::fillShape(p, body, lighter(c.orangeDark, 0.35), c.orangeDark, darker(c.orangeDark, 0.4), 0.25);
  p.save();
  // The weave lines are wider than the basket and are trimmed to its sloping sides by this clip.
  // The clip has to be lifted before the rim, which is wider than the body and would lose its
  // ends.
  p.setClipPath(body);
  p.setPen(QPen(darker(c.orangeDark, 0.25), 1));
  for (double yy = y - 1; yy < y + 16; yy += 5) p.drawLine(QPointF(x - 24, yy), QPointF(x + 24, yy));
  p.restore();
  art::fillShape(p, art::roundRect(QRectF(x - 24, y - 9, 48, 6), 2), c.orangeLight, c.orange, c.orangeDark, 0.3);
}

void kite(QPainter &p, const Palette &c, const QPointF &top, const QPointF &hand) {
  // The corners are fixed offsets from the top, so the kite keeps its size wherever it is placed.
  // Only the string depends on the hand, and it is tied to the lower corner.
  const QPointF left = top + QPointF(-20, 26), right = top + QPointF(22, 22), tail = top + QPointF(4, 62);
  const QPointF middle = top + QPointF(2, 28);
  // The string first, so the kite lies over it.
  p.save();
  p.setPen(QPen(c.grey4, 1));
  p.setBrush(Qt::NoBrush);
  QPainterPath string;
  string.moveTo(tail);
  string.cubicTo(tail + QPointF(-10, 40), hand + QPointF(30, -60), hand);
  p.drawPath(string);
  // The tail with its bows.
  QPainterPath ribbon;
  ribbon.moveTo(tail);
  ribbon.cubicTo(tail + QPointF(18, 10), tail + QPointF(-14, 24), tail + QPointF(6, 40));
  p.setPen(QPen(c.blueDark, 1.2));
  p.drawPath(ribbon);
  p.restore();
  for (double t : {0.35, 0.7}) {
    // For a single curve Qt maps this fraction to the curve's own parameter and not to a measured
    // length, so the bows sit roughly, not exactly, at 35 and 70 percent of the ribbon.
    const QPointF b = ribbon.pointAtPercent(t);
    QPainterPath bow;
    bow.moveTo(b);
    bow.lineTo(b + QPointF(-6, -4));
    bow.lineTo(b + QPointF(-6, 4));
    bow.closeSubpath();
    bow.moveTo(b);
    bow.lineTo(b + QPointF(6, -4));
    bow.lineTo(b + QPointF(6, 4));
    bow.closeSubpath();
    art::fillShape(p, bow, c.orangeLight, c.orange, c.orangeDark, 0);
  }
  // Four triangles share the crossing point of the spars and go round the kite, each starting at
  // the corner where the last one ended. Alternating the colours by index therefore gives opposite
  // panels the same colour.
  const QPointF quads[4][3] = {{top, right, middle}, {right, tail, middle}, {tail, left, middle}, {left, top, middle}};
  for (int i = 0; i < 4; ++i) {
    QPainterPath q;
    q.moveTo(quads[i][0]);
    q.lineTo(quads[i][1]);
    q.lineTo(quads[i][2]);
    q.closeSubpath();
    const bool warm = i % 2 == 0;
    art::fillShape(p, q, warm ? c.orangeLight : c.blueLight, warm ? c.orange : c.blue, warm ? c.orangeDark : c.blueDark,
                   0.25);
  }
}

QImage familyPicnic(const art::Art &a) {
  const Palette c(a);
  return painted(560, 200, Qt::white, [&](QPainter &p, const QRectF &all) {
    sky(p, all, c.skyTop(), c.skyLow());
    sun(p, c, QPointF(70, 46), 24);
    cloud(p, c, 270, 52, 0.8);
    cloud(p, c, 520, 96, 0.55);
    bird(p, QPointF(330, 30), 0.9, c.blueInk);
    hill(p, all, 118, 18, 560, 120, lighter(c.greenLight, 0.3), lighter(c.green, 0.3));
    hill(p, all, 140, 14, 700, -200, c.greenLight, c.green);
    // The big shady tree.
    const double ground = hillTop(150, 140, 14, 700, -200) + 12;
    // The ground value already includes 12 pixels of sinking into the hill, and the trunk goes 2
    // pixels further. The crown is drawn afterwards and covers the upper part of the trunk.
    art::fillShape(p, art::roundRect(QRectF(140, ground - 60, 18, 62), 4), lighter(c.wood(), 0.25), c.wood(),
                   darker(c.wood(), 0.35), 0.2);
    QPainterPath crown;
    crown.addEllipse(QPointF(150, ground - 92), 52, 40);
    crown.addEllipse(QPointF(104, ground - 70), 34, 26);
    crown.addEllipse(QPointF(198, ground - 70), 36, 27);
    crown.addEllipse(QPointF(150, ground - 62), 40, 22);
    art::fillShape(p, merged(crown), c.greenLight, c.green, c.greenDark, 0.35);
    // Spring blossom all over the crown.
    for (int i = 0; i < 16; ++i) {
      // Each blossom uses two consecutive noise inputs, an even one for x and an odd one for y, so
      // the coordinates do not repeat each other. As noise lies in [0, 1), x stays from 100 to
      // below 200 and y from 116 to 60 above the ground.
      const QPointF at(100 + noise(quint32(60 + 2 * i)) * 100, ground - 116 + noise(quint32(61 + 2 * i)) * 56);
      flower(p, at, 2.4, i % 3 ? Qt::white : lighter(c.blush, 0.35), c.orangeLight);
    }
    // The corners follow the order that blanket expects. The near edge is 210 pixels wide and the
    // far edge 160, which makes the blanket appear to lie flat on the grass. The food is placed by
    // hand on top, so it has to move along with these numbers.
    const QPointF corners[4] = {{250, 158}, {410, 154}, {440, 186}, {230, 192}};
    blanket(p, c, corners);
    basket(p, c, 300, 164);
    // A plate of sandwiches and two cups.
    p.save();
    p.setPen(QPen(c.grey3, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(362, 172), 18, 7);
    p.restore();
    QPainterPath sandwich;
    sandwich.moveTo(352, 172);
    sandwich.lineTo(372, 172);
    sandwich.lineTo(362, 164);
    sandwich.closeSubpath();
    art::fillShape(p, sandwich, lighter(c.sand(), 0.3), c.sand(), darker(c.sand(), 0.35), 0);
    for (double x : {392.0, 404.0})
      art::fillShape(p, art::roundRect(QRectF(x, 164, 8, 10), 2), c.blueLight, c.blue, c.blueDark, 0.3);
    kite(p, c, QPointF(440, 28), QPointF(420, 156));
    for (int i = 0; i < 10; ++i)
      flower(p, QPointF(470 + (i % 5) * 18.0, 170 + (i / 5) * 16 + (i % 2) * 4), 2.2, i % 3 ? Qt::white : c.orangeLight,
             c.orange);
  });
}

// A string of pennants hanging between two points.
void bunting(QPainter &p, const Palette &c, const QPointF &from, const QPointF &to, double sag, int flags, int shift) {
  QPainterPath string;
  string.moveTo(from);
  // A quadratic curve passes halfway between the middle of its chord and its control point, so the
  // control point is placed twice as far down as the wanted sag. With sag 16 it lies 32 pixels
  // below the chord's middle, and the string hangs 16 pixels there.
  string.quadTo((from + to) / 2 + QPointF(0, sag * 2), to);
  p.save();
  p.setPen(QPen(c.grey4, 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(string);
  p.restore();
  const QColor fills[4][3] = {{c.blueLight, c.blue, c.blueDark},
                              {c.orangeLight, c.orange, c.orangeDark},
                              {c.greenLight, c.green, c.greenDark},
                              {Qt::white, c.grey1, c.grey4}};
  for (int i = 0; i < flags; ++i) {
    // Each flag has an equal slot of the curve and fills the middle 70 percent of it, leaving gaps
    // between neighbours. With 9 flags the first runs from about 0.017 to 0.094. The count must be
    // above zero for a flag to appear.
    const double t0 = (i + 0.15) / flags, t1 = (i + 0.85) / flags;
    const QPointF a = string.pointAtPercent(t0), b = string.pointAtPercent(t1);
    // The tip hangs straight down from the middle of the flag's upper edge, even where the string
    // slopes, as cloth would under its own weight.
    const QPointF tip = (a + b) / 2 + QPointF(0, 24);
    QPainterPath flag;
    flag.moveTo(a);
    flag.lineTo(b);
    flag.lineTo(tip);
    flag.closeSubpath();
    // The shift moves the start of the colour cycle and must not be negative, since the remainder
    // is used as an index into four rows.
    const auto &f = fills[(i + shift) % 4];
    art::fillShape(p, flag, f[0], f[1], f[2], 0.3);
  }
}

// A signpost with two arms pointing along the path.
void signpost(QPainter &p, const Palette &c, double x, double groundY) {
  art::fillShape(p, art::roundRect(QRectF(x - 3, groundY - 60, 6, 62), 1.5), lighter(c.wood(), 0.3), c.wood(),
                 darker(c.wood(), 0.35), 0.2);
  // One outline serves both arms: d mirrors every horizontal offset, so the point of the board is
  // 42 pixels to the right or left of the post. The arms are 12 pixels high and are placed 16
  // apart, which leaves 4 pixels of post visible between them.
  auto arm = [&](double y, bool right) {
    QPainterPath board;
    const double d = right ? 1 : -1;
    board.moveTo(x, y);
    board.lineTo(x + d * 34, y);
    board.lineTo(x + d * 42, y + 6);
    board.lineTo(x + d * 34, y + 12);
    board.lineTo(x, y + 12);
    board.closeSubpath();
    art::fillShape(p, board, c.orangeLight, c.orange, c.orangeDark, 0.3);
  };
  arm(groundY - 58, true);
  arm(groundY - 42, false);
}

QImage clubBunting(const art::Art &a) {
  const Palette c(a);
  return painted(560, 140, Qt::white, [&](QPainter &p, const QRectF &all) {
    sky(p, all, c.skyTop(), c.skyLow());
    sun(p, c, QPointF(430, 60), 18);
    cloud(p, c, 250, 74, 0.6);
    hill(p, all, 84, 30, 380, 90, lighter(c.greenLight, 0.35), lighter(c.green, 0.35));
    hill(p, all, 104, 20, 520, -100, c.greenLight, c.green);
    // A path winding over the hills to the signpost.
    QPainterPath path;
    path.moveTo(290, 142);
    path.cubicTo(300, 124, 250, 116, 268, 104);
    path.lineTo(276, 104);
    path.cubicTo(266, 116, 330, 124, 322, 142);
    path.closeSubpath();
    art::fillShape(p, path, c.sand(), darker(c.sand(), 0.06), darker(c.sand(), 0.3), 0);
    // The post is set 18 pixels below the hill's edge, deeper than the pines, so it stands nearer
    // to the viewer and beside the path.
    signpost(p, c, 352, hillTop(352, 104, 20, 520, -100) + 18);
    for (double x : {60.0, 96.0, 500.0}) pine(p, c, x, hillTop(x, 104, 20, 520, -100) + 10, 46);
    tree(p, c, 140, hillTop(140, 104, 20, 520, -100) + 10, 0.8);
    // The outer ends are outside the picture and the strings overlap slightly near x = 280, so
    // together they read as one line. The first string ends on flag 8, which is blue (8 % 4 = 0).
    // The shift of 2 starts the second on green, where a shift of 0 would put two blue flags side
    // by side.
    bunting(p, c, QPointF(-4, 6), QPointF(282, 8), 16, 9, 0);
    bunting(p, c, QPointF(278, 8), QPointF(564, 4), 16, 9, 2);
  });
}

// The white border of a printed photo, with a thin outline, around a scene
// that `scene` draws into a picture of the inner size.
QImage photo(const Palette &c, int w, int h, const std::function<void(QPainter &, const QRectF &)> &scene) {
  constexpr int kBorder = 8;
  // The scene is painted into an image of its own, so it is cut at the border and its coordinates
  // begin inside the border. For a photo of 400 x 270 it gets 384 x 254, and positions in the
  // scene functions refer to that smaller area.
  const QImage inner = painted(w - 2 * kBorder, h - 2 * kBorder, Qt::white, scene);
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.drawImage(kBorder, kBorder, inner);
  p.setPen(c.grey3);
  // A rectangle stroked with a 1-pixel pen covers one more pixel than its width and height, hence
  // the - 1 to keep the right and bottom lines inside the image.
  p.drawRect(QRect(0, 0, w - 1, h - 1));
  p.setPen(darker(c.grey2, 0.05));
  // Runs just outside the scene: for a width of 400 the lines fall on columns 7 and 392, while the
  // scene fills 8 to 391.
  p.drawRect(QRect(kBorder - 1, kBorder - 1, inner.width() + 1, inner.height() + 1));
  return img;
}

void sailboat(QPainter &p, const Palette &c, double x, double waterY, double s) {
  // The point (x, waterY) is the middle of the hull's bottom. The mast rises from the deck 8 s
  // above it, and the two sails leave 2 s free on either side so that the mast stays visible.
  QPainterPath hull;
  hull.moveTo(x - 22 * s, waterY - 8 * s);
  hull.lineTo(x + 24 * s, waterY - 8 * s);
  hull.lineTo(x + 16 * s, waterY);
  hull.lineTo(x - 16 * s, waterY);
  hull.closeSubpath();
  art::fillShape(p, hull, c.orangeLight, c.orange, c.orangeDark, 0.3);
  p.save();
  p.setPen(QPen(c.wood(), 1.5 * s));
  p.drawLine(QPointF(x, waterY - 8 * s), QPointF(x, waterY - 52 * s));
  p.restore();
  QPainterPath big;
  big.moveTo(x + 2 * s, waterY - 50 * s);
  big.lineTo(x + 24 * s, waterY - 12 * s);
  big.lineTo(x + 2 * s, waterY - 12 * s);
  big.closeSubpath();
  art::fillShape(p, big, Qt::white, c.grey1, c.grey4, 0);
  QPainterPath small;
  small.moveTo(x - 2 * s, waterY - 44 * s);
  small.lineTo(x - 2 * s, waterY - 12 * s);
  small.lineTo(x - 18 * s, waterY - 12 * s);
  small.closeSubpath();
  art::fillShape(p, small, Qt::white, c.grey1, c.grey4, 0);
}

QImage albumSeaside(const art::Art &a) {
  const Palette c(a);
  return photo(c, 400, 270, [&](QPainter &p, const QRectF &r) {
    sky(p, r, c.skyTop(), c.skyLow());
    sun(p, c, QPointF(300, 60), 24);
    cloud(p, c, 110, 70, 0.8);
    cloud(p, c, 220, 46, 0.5);
    bird(p, QPointF(170, 90), 0.9, c.blueInk);
    bird(p, QPointF(186, 98), 0.7, c.blueInk);
    const QRectF sea(r.left(), 140, r.width(), 70);
    p.setPen(Qt::NoPen);
    p.setBrush(art::vgrad(sea, c.blue, mix(c.blueLight, c.blue, 0.4)));
    p.drawRect(sea);
    p.setPen(QPen(alpha(Qt::white, 0.7), 1.4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
      // The remainders scatter short strokes over the water, with x from 20 to 379 and y from 150
      // to 199. The second stroke, for example, starts at (87, 173). Some of them fall where the
      // beach is painted later and disappear under it.
      const double x = 20 + (i * 67) % 360, y = 150 + (i * 23) % 50;
      p.drawLine(QPointF(x, y), QPointF(x + 14, y));
    }
    sailboat(p, c, 250, 170, 1.0);
    QPainterPath beach;
    beach.moveTo(r.left(), 214);
    beach.cubicTo(120, 196, 250, 206, r.right(), 188);
    beach.lineTo(r.right(), r.bottom());
    beach.lineTo(r.left(), r.bottom());
    beach.closeSubpath();
    art::fillShape(p, beach, lighter(c.sand(), 0.2), mix(c.sand(), c.orangeLight, 0.3), darker(c.sand(), 0.2), 0);
    // Foam where the waves reach the sand.
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath foam;
    foam.moveTo(r.left(), 212);
    // This is the beach's upper curve moved up by 2 pixels, so the two sets of numbers have to be
    // changed together or the foam will leave the waterline.
    foam.cubicTo(120, 194, 250, 204, r.right(), 186);
    p.drawPath(foam);
    // A sandcastle with a flag.
    const double bx = 96, by = 246;
    QPainterPath castle;
    castle.addRect(QRectF(bx - 30, by - 26, 60, 26));
    castle.addRect(QRectF(bx - 36, by - 42, 18, 42));
    castle.addRect(QRectF(bx + 18, by - 42, 18, 42));
    castle.addRect(QRectF(bx - 10, by - 48, 20, 22));
    // The walls and towers overlap, and merging them gives the castle one silhouette with no lines
    // where the parts meet.
    art::fillShape(p, merged(castle), lighter(c.orangeLight, 0.2), c.orangeLight, c.orangeDark, 0.2);
    p.setPen(QPen(c.wood(), 1.2));
    p.drawLine(QPointF(bx, by - 48), QPointF(bx, by - 66));
    QPainterPath pennant;
    pennant.moveTo(bx, by - 66);
    pennant.lineTo(bx + 14, by - 61);
    pennant.lineTo(bx, by - 56);
    pennant.closeSubpath();
    art::fillShape(p, pennant, c.blueLight, c.blue, c.blueDark, 0);
    // A striped parasol.
    const QPointF top(310, 196);
    p.setPen(QPen(c.grey4, 2));
    p.drawLine(top, top + QPointF(4, 56));
    for (int i = 0; i < 6; ++i) {
      QPainterPath wedge;
      wedge.moveTo(top);
      // Angles from pi to 2 pi give negative sines, which is upwards on screen, so the six wedges
      // form the upper half of an ellipse 88 wide and 22 high. The first wedge goes from (266,
      // 196) to about (271.9, 185). Its outer edge is a straight line, which gives the canopy its
      // angular rim.
      const double a0 = M_PI + i * M_PI / 6, a1 = M_PI + (i + 1) * M_PI / 6;
      wedge.lineTo(top + QPointF(std::cos(a0) * 44, std::sin(a0) * 22));
      wedge.lineTo(top + QPointF(std::cos(a1) * 44, std::sin(a1) * 22));
      wedge.closeSubpath();
      art::fillShape(p, wedge, i % 2 ? Qt::white : c.orangeLight, i % 2 ? c.grey1 : c.orange,
                     i % 2 ? c.grey3 : c.orangeDark, 0);
    }
  });
}

QImage albumMountains(const art::Art &a) {
  const Palette c(a);
  return photo(c, 400, 270, [&](QPainter &p, const QRectF &r) {
    sky(p, r, c.skyTop(), c.skyLow());
    cloud(p, c, 300, 54, 0.7);
    const double lake = 168;
    // The fields are the x of the summit, its y, and half the width of the base at the waterline.
    struct Peak {
      double x, top, half;
    };
    const Peak peaks[] = {{90, 62, 110}, {230, 38, 130}, {340, 76, 100}};
    auto mountain = [&](const Peak &m, bool reflected) {
      const double flip = reflected ? -1 : 1;
      // Mirrors a height about the waterline when flip is -1 and leaves it unchanged when it is 1.
      // The summit at 38 becomes 168 + 130 = 298 in the reflection, beyond the 254 pixels of the
      // scene, so the reflected tips are cut off. Every point of the mountain must pass through
      // this function to stay mirrored.
      auto y = [&](double v) { return lake + flip * (v - lake); };
      QPainterPath body;
      body.moveTo(m.x - m.half, y(lake));
      body.lineTo(m.x, y(m.top));
      body.lineTo(m.x + m.half, y(lake));
      body.closeSubpath();
      const QColor top = mix(c.grey3, c.blueLight, 0.35), bottom = mix(c.grey4, c.blue, 0.3);
      // The reflection has no outlines: the still water blurs them.
      const QColor edge = reflected ? QColor(Qt::transparent) : darker(c.grey4, 0.2);
      // The two fill colours change places for the reflection, so that the shading is turned over
      // along with the shape.
      art::fillShape(p, body, reflected ? bottom : top, reflected ? top : bottom, edge, reflected ? 0 : 0.2);
      // The snow: the top third, with a ragged lower edge.
      const double snowLine = m.top + (lake - m.top) * 0.32;
      // By similar triangles this is half the mountain's width at the snow line, which puts the
      // ends of the snow exactly on the slopes. For the middle peak the line is at 38 + 130 * 0.32
      // = 79.6 and the half-width there is 41.6.
      const double w = m.half * (snowLine - m.top) / (lake - m.top);
      QPainterPath snow;
      snow.moveTo(m.x, y(m.top));
      snow.lineTo(m.x + w, y(snowLine));
      snow.lineTo(m.x + w * 0.45, y(snowLine - 6));
      snow.lineTo(m.x + w * 0.1, y(snowLine + 2));
      snow.lineTo(m.x - w * 0.35, y(snowLine - 7));
      snow.lineTo(m.x - w, y(snowLine));
      snow.closeSubpath();
      art::fillShape(p, snow, Qt::white, c.grey1, reflected ? QColor(Qt::transparent) : c.grey3, 0);
    };
    for (const Peak &m : peaks) mountain(m, false);
    // The lake mirrors the peaks, paler and bluer.
    const QRectF water(r.left(), lake, r.width(), r.bottom() - lake);
    p.save();
    // Keeps the mirrored peaks inside the lake; the clip and the opacity are both undone by the
    // restore below.
    p.setClipRect(water);
    p.fillRect(water, mix(c.blueLight, c.blue, 0.3));
    // Drawn partly transparent over the water, the same mountains take on its colour. Opacity goes
    // back to 1 before the light strokes, which carry their own transparency.
    p.setOpacity(0.45);
    for (const Peak &m : peaks) mountain(m, true);
    p.setOpacity(1);
    p.setPen(QPen(alpha(Qt::white, 0.6), 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 10; ++i) {
      const double x = 30 + (i * 71) % 340, y = lake + 14 + (i * 17) % 70;
      p.drawLine(QPointF(x, y), QPointF(x + 18, y));
    }
    p.restore();
    // Pines along the near shore.
    QPainterPath shore;
    shore.moveTo(r.left(), 236);
    shore.cubicTo(120, 226, 260, 240, r.right(), 228);
    shore.lineTo(r.right(), r.bottom());
    shore.lineTo(r.left(), r.bottom());
    shore.closeSubpath();
    art::fillShape(p, shore, c.greenLight, c.green, c.greenDark, 0);
    // The remainder turns each position into a different height without a table: 26 gives 52 + 9 =
    // 61 and 70 gives 52 + 2 = 54. The pines stand at 246, on the shore painted just before them.
    for (double x : {26.0, 48.0, 70.0, 320.0, 346.0, 372.0}) pine(p, c, x, 246, 52 + std::fmod(x, 17.0));
  });
}

// A tulip on a stem whose foot is at (x, y).
void tulip(QPainter &p, const Palette &c, double x, double y, double h, const QColor &bloom) {
  p.save();
  p.setPen(QPen(c.greenDark, 2));
  // The stem ends at the height h, and the bloom painted later reaches 2 pixels below that point
  // and hides its end.
  p.drawLine(QPointF(x, y), QPointF(x, y - h));
  p.restore();
  // The negative angle turns the leaf upwards, as the painter's positive angles go clockwise. Its
  // size and height follow h, so a taller tulip gets a larger leaf.
  drawLeaf(p, x - 6, y - h * 0.3, -70, h * 0.45, c.green, c.greenLight, c.greenDark);
  QPainterPath cup;
  cup.moveTo(x - 8, y - h - 12);
  cup.lineTo(x - 4, y - h - 6);
  cup.lineTo(x, y - h - 13);
  cup.lineTo(x + 4, y - h - 6);
  cup.lineTo(x + 8, y - h - 12);
  cup.cubicTo(x + 9, y - h - 2, x + 5, y - h + 2, x, y - h + 2);
  cup.cubicTo(x - 5, y - h + 2, x - 9, y - h - 2, x - 8, y - h - 12);
  art::fillShape(p, cup, lighter(bloom, 0.35), bloom, darker(bloom, 0.35), 0.3);
}

void butterfly(QPainter &p, const Palette &c, const QPointF &at) {
  // Both halves come from the same offsets, mirrored by side. The body is drawn after the loop so
  // that it covers the place where the wings meet.
  for (int side : {-1, 1}) {
    QPainterPath wings;
    wings.addEllipse(at + QPointF(side * 9, -6), 9, 8);
    wings.addEllipse(at + QPointF(side * 7, 6), 6, 5);
    art::fillShape(p, merged(wings), c.blueLight, c.blue, c.blueDark, 0.35);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c.orangeLight);
    p.drawEllipse(at + QPointF(side * 10, -7), 2.5, 2.5);
    p.restore();
  }
  art::fillShape(p, art::roundRect(QRectF(at.x() - 1.5, at.y() - 9, 3, 19), 1.5), c.grey4, c.ink, c.ink, 0);
}

QImage albumGarden(const art::Art &a) {
  const Palette c(a);
  return photo(c, 400, 270, [&](QPainter &p, const QRectF &r) {
    sky(p, r, c.skyTop(), c.skyLow());
    sun(p, c, QPointF(70, 50), 20);
    cloud(p, c, 260, 50, 0.7);
    tree(p, c, 330, 156, 1.7);
    // A white picket fence.
    for (double x = r.left() + 4; x < r.right(); x += 18) {
      // Each picket is 12 pixels wide and they repeat every 18, so a gap of 6 shows the garden
      // behind. The tree is drawn earlier and therefore stands behind the fence.
      QPainterPath picket;
      picket.moveTo(x, 150);
      picket.lineTo(x + 6, 142);
      picket.lineTo(x + 12, 150);
      picket.lineTo(x + 12, 196);
      picket.lineTo(x, 196);
      picket.closeSubpath();
      art::fillShape(p, picket, Qt::white, c.grey1, c.grey3, 0.2);
    }
    art::fillShape(p, art::roundRect(QRectF(r.left(), 158, r.width(), 6), 1), Qt::white, c.grey1, c.grey3, 0);
    art::fillShape(p, art::roundRect(QRectF(r.left(), 182, r.width(), 6), 1), Qt::white, c.grey1, c.grey3, 0);
    // The lawn begins at 190 while the pickets end at 196, so the grass covers their feet. The
    // lower rail ends at 188 and stays free.
    const QRectF lawn(r.left(), 190, r.width(), r.bottom() - 190);
    p.setPen(Qt::NoPen);
    p.setBrush(art::vgrad(lawn, c.greenLight, c.green));
    p.drawRect(lawn);
    const QColor blooms[] = {c.orange, c.blush, lighter(c.orange, 0.5), Qt::white};
    for (int row = 0; row < 2; ++row)
      for (int i = 0; i < 13; ++i) {
        // The second row is moved by 14, half the spacing, so its tulips stand in the gaps of the
        // first. It is also 28 pixels lower and drawn later, which puts it in front. The last one
        // is at x = 374, still inside the 384-pixel scene.
        const double x = 24 + i * 28.0 + row * 14, y = 226 + row * 28;
        tulip(p, c, x, y, 30 + (i * 7 + row * 3) % 10, blooms[(i + row) % 4]);
      }
    butterfly(p, c, QPointF(250, 106));
  });
}

QImage albumEvening(const art::Art &a) {
  const Palette c(a);
  return photo(c, 400, 270, [&](QPainter &p, const QRectF &r) {
    // The gradient line runs straight down the left side, so the colour depends on the height
    // alone. Below the last stop, at 0.8 of the height, the orange simply continues.
    QLinearGradient dusk(r.topLeft(), r.bottomLeft());
    dusk.setColorAt(0, c.blueDark);
    dusk.setColorAt(0.45, mix(c.blueLight, c.blush, 0.6));
    dusk.setColorAt(0.8, c.orangeLight);
    p.setPen(Qt::NoPen);
    p.setBrush(dusk);
    p.drawRect(r);
    for (int i = 0; i < 14; ++i) {
      // Even noise inputs give x and odd ones y. The stars stay 12 pixels away from the sides and
      // between 10 and 90 from the top, well above the roofs.
      const double x = 12 + noise(quint32(2 * i)) * (r.width() - 24), y = 10 + noise(quint32(2 * i + 1)) * 80;
      art::drawStar(p, QPointF(x, y), i % 3 ? 2.0 : 3.2, i % 3 ? 0.9 : 1.3, alpha(Qt::white, 0.85));
    }
    // The disc reaches down to 230 and the roofs are painted over its lower part, which makes it
    // look as if it were setting behind the town.
    sun(p, c, QPointF(250, 200), 30);
    bird(p, QPointF(120, 120), 1.0, c.blueInk);
    bird(p, QPointF(140, 110), 0.8, c.blueInk);
    // The old town in silhouette: steep roofs, chimneys and a spire.
    const QColor town = mix(c.blueInk, c.ink, 0.4);
    QPainterPath roofs;
    roofs.moveTo(r.left(), r.bottom());
    // The wall and roof fields are y positions of the eaves and the ridge, not heights, so a
    // smaller number is higher up. The field x is the left edge.
    struct House {
      double x, w, wall, roof;
    };
    roofs.lineTo(r.left(), 190);
    const House houses[] = {{0, 46, 190, 168},   {54, 40, 200, 176},  {94, 52, 184, 158},
                            {146, 30, 196, 178}, {176, 20, 150, 92},  {196, 48, 196, 170},
                            {244, 44, 206, 184}, {288, 56, 188, 160}, {344, 48, 198, 174}};
    // The town is one continuous outline drawn from left to right, so the houses must be listed by
    // rising x and must not overlap. Neighbours are joined by a straight line from eave to eave,
    // for example from (46, 190) to (54, 200). The last house ends at 392, past the scene's edge,
    // and is cut there.
    for (const House &h : houses) {
      roofs.lineTo(h.x, h.wall);
      roofs.lineTo(h.x + h.w / 2, h.roof);
      roofs.lineTo(h.x + h.w, h.wall);
    }
    roofs.lineTo(r.right(), 200);
    roofs.lineTo(r.right(), r.bottom());
    roofs.closeSubpath();
    QPainterPath chimneys;
    // All chimneys reach down to 190, below the roof line at their positions. Uniting them with
    // the roofs removes the hidden part and leaves no line where they meet.
    for (double x : {30.0, 112.0, 300.0, 356.0}) chimneys.addRect(QRectF(x, 150, 6, 40));
    art::fillShape(p, roofs.united(chimneys), lighter(town, 0.1), town, darker(town, 0.3), 0);
    // Lit windows.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 16; ++i) {
      // The lowest eaves are at 206, so starting there keeps the windows inside the silhouette.
      // With the remainders, x is at most 375 and y at most 241.
      const double x = 16 + (i * 53) % 360, y = 206 + (i * 19) % 36;
      p.setBrush(i % 4 ? c.orangeLight : lighter(c.orangeLight, 0.5));
      p.drawRect(QRectF(x, y, 7, 9));
    }
  });
}

void awning(QPainter &p, const Palette &c, const QRectF &r, int stripes) {
  const double w = r.width() / stripes;
  for (int i = 0; i < stripes; ++i) {
    QPainterPath s;
    s.moveTo(r.left() + i * w, r.top());
    s.lineTo(r.left() + (i + 1) * w, r.top());
    s.lineTo(r.left() + (i + 1) * w, r.bottom() - 6);
    // A negative sweep goes clockwise, from the right end through the bottom to the left end,
    // giving each stripe a rounded lower edge. The arc begins at bottom - 6, exactly where the
    // straight side stops, so the outline has no step.
    s.arcTo(QRectF(r.left() + i * w, r.bottom() - 12, w, 12), 0, -180);
    s.closeSubpath();
    // Even stripes are orange, so an odd number of stripes, such as the 11 of the shop, ends in
    // orange on both sides.
    const bool warm = i % 2 == 0;
    art::fillShape(p, s, warm ? c.orangeLight : Qt::white, warm ? c.orange : c.grey1, warm ? c.orangeDark : c.grey3,
                   0.25);
  }
}

QImage shopFront(const art::Art &a) {
  const Palette c(a);
  return painted(560, 220, Qt::white, [&](QPainter &p, const QRectF &all) {
    sky(p, all, c.skyTop(), c.skyLow());
    // The building, in warm cream brick.
    const QRectF wall(40, 14, 480, 186);
    art::fillShape(p, art::roundRect(wall, 2), lighter(c.sand(), 0.35), c.sand(), darker(c.sand(), 0.3), 0.15);
    p.save();
    // Shrinking the clip by one pixel protects the outline of the wall from the brick lines.
    p.setClipRect(wall.adjusted(1, 1, -1, -1));
    p.setPen(QPen(darker(c.sand(), 0.07), 1));
    for (int row = 0; row * 10 < 186; ++row) {
      const double y = 14 + row * 10;
      p.drawLine(QPointF(40, y), QPointF(520, y));
      // Odd rows start 14 pixels further right, half a brick, so the upright joints do not line up
      // from one row to the next.
      for (double x = 40 + (row % 2) * 14; x < 520; x += 28) p.drawLine(QPointF(x, y), QPointF(x, y + 10));
    }
    p.restore();
    // The sign board above the awning.
    const QRectF sign(120, 24, 320, 34);
    art::fillShape(p, art::roundRect(sign, 5), c.blueLight, c.blueDark, c.blueInk, 0.3);
    art::fillShape(p, art::roundRect(sign.adjusted(6, 6, -6, -6), 3), c.blue, c.blueDark, lighter(c.blueLight, 0.3), 0);
    for (double x : {150.0, 410.0}) art::drawStar(p, QPointF(x, 41), 9, 4, c.orangeLight);
    p.save();
    p.setPen(QPen(c.orangeLight, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(172, 41), QPointF(388, 41));
    p.restore();
    awning(p, c, QRectF(60, 66, 440, 34), 11);
    // The shop window with shelves of jars and boxes.
    const QRectF window(74, 106, 270, 86);
    // The frame is a larger white shape that the glass is painted over, leaving 5 pixels of it
    // visible all round.
    art::fillShape(p, art::roundRect(window.adjusted(-5, -5, 5, 5), 2), Qt::white, c.grey1, c.grey4, 0.2);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(art::vgrad(window, lighter(c.bluePale, 0.3), c.bluePale));
    p.drawRect(window);
    // Trims the goods and the slanted reflection, whose lower corner at x = 70 lies outside the
    // window's left edge at 74.
    p.setClipRect(window);
    for (int shelf = 0; shelf < 2; ++shelf) {
      const double y = 142 + shelf * 40;
      art::fillShape(p, art::roundRect(QRectF(74, y, 270, 4), 1), lighter(c.wood(), 0.3), c.wood(),
                     darker(c.wood(), 0.3), 0);
      for (int i = 0; i < 9; ++i) {
        const double x = 84 + i * 29.0;
        const QColor goods[][3] = {{c.orangeLight, c.orange, c.orangeDark},
                                   {c.greenLight, c.green, c.greenDark},
                                   {c.blueLight, c.blue, c.blueDark},
                                   {Qt::white, c.grey2, c.grey4}};
        // The second shelf starts two places further in the cycle, so equal goods never stand
        // directly above each other.
        const auto &g = goods[(i + shelf * 2) % 4];
        // Heights run from 18 to 27 and are measured up from the shelf. The tallest item on the
        // lower shelf reaches 182 - 27 = 155, below the upper board, which ends at 146.
        const double h = 18 + (i * 5 + shelf * 3) % 10;
        art::fillShape(p, art::roundRect(QRectF(x, y - h, 18, h), (i % 2) ? 5 : 1.5), g[0], g[1], g[2], 0.35);
      }
    }
    // A reflection across the glass.
    p.setBrush(alpha(Qt::white, 0.28));
    QPolygonF shine;
    shine << QPointF(120, 106) << QPointF(150, 106) << QPointF(100, 192) << QPointF(70, 192);
    p.drawPolygon(shine);
    p.restore();
    p.setPen(QPen(c.grey4, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(window);
    // The door, with its window and handle.
    const QRectF door(380, 104, 64, 96);
    // The frame has no lower edge because the door reaches the ground at 200.
    art::fillShape(p, art::roundRect(door.adjusted(-5, -5, 5, 0), 2), Qt::white, c.grey1, c.grey4, 0.2);
    art::fillShape(p, art::roundRect(door, 2), c.blueLight, c.blue, c.blueDark, 0.3);
    art::fillShape(p, art::roundRect(QRectF(390, 114, 44, 36), 2), lighter(c.bluePale, 0.3), c.bluePale, c.blueDark,
                   0.4);
    art::fillShape(
        p,
        [&] {
          QPainterPath knob;
          knob.addEllipse(QPointF(434, 160), 3.5, 3.5);
          return knob;
        }(),
        c.orangeLight, c.orange, c.orangeDark, 0.3);
    // Flower pots on either side of the door.
    for (double x : {358.0, 466.0}) {
      for (int i = 0; i < 3; ++i)
        flower(p, QPointF(x - 8 + i * 8, 172 - (i % 2) * 6), 3, i % 2 ? Qt::white : c.orangeLight, c.orange);
      drawLeaf(p, x - 10, 182, -40, 12, c.green, c.greenLight, c.greenDark);
      drawLeaf(p, x + 10, 182, 40, 12, c.green, c.greenLight, c.greenDark);
      // The pot comes after the flowers and leaves, so that its rim covers whatever hangs below
      // 184. The two pots are each 54 pixels from the middle of the door.
      QPainterPath pot;
      pot.moveTo(x - 13, 184);
      pot.lineTo(x + 13, 184);
      pot.lineTo(x + 9, 200);
      pot.lineTo(x - 9, 200);
      pot.closeSubpath();
      art::fillShape(p, pot, c.orangeLight, c.orangeDark, darker(c.orangeDark, 0.3), 0.3);
    }
    // The pavement.
    const QRectF pavement(0, 200, 560, 20);
    // The pavement is painted last, from the line where the building, the door and the pots all
    // end, so it covers any outline that runs over that edge.
    art::fillShape(
        p,
        [&] {
          QPainterPath path;
          path.addRect(pavement);
          return path;
        }(),
        c.grey2, c.grey3, c.grey4, 0);
    p.setPen(QPen(darker(c.grey3, 0.05), 1));
    for (double x = 20; x < 560; x += 40) p.drawLine(QPointF(x, 201), QPointF(x - 6, 220));
  });
}

// A landmass on the globe: a blob of overlapping round shapes.
QPainterPath land(std::initializer_list<std::array<double, 3>> blobs) {
  QPainterPath path;
  // Each entry holds the centre's x and y in picture coordinates and half the width; the height is
  // 0.8 of the width. An entry of 38, 42, 15 is an ellipse 30 wide and 24 high.
  for (const auto &b : blobs) path.addEllipse(QPointF(b[0], b[1]), b[2], b[2] * 0.8);
  return merged(path);
}

QImage linksGlobe(const art::Art &a) {
  const Palette c(a);
  return painted(150, 150, Qt::transparent, [&](QPainter &p, const QRectF &) {
    const QPointF centre(72, 74);
    const double r = 58;
    // A soft shadow under the globe.
    QRadialGradient shadow(QPointF(76, 140), 50);
    shadow.setColorAt(0, alpha(c.ink, 0.25));
    shadow.setColorAt(1, alpha(c.ink, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QPointF(76, 140), 50, 8);
    QPainterPath ball;
    ball.addEllipse(centre, r, r);
    QRadialGradient sea(centre - QPointF(r * 0.4, r * 0.4), r * 1.5);
    sea.setColorAt(0, c.blueLight);
    sea.setColorAt(1, c.blue);
    p.setBrush(sea);
    p.drawPath(ball);
    p.save();
    // Land, shading and grid lines are cut at the ball's edge, so the shapes may spill over it
    // without being trimmed by hand.
    p.setClipPath(ball);
    const QPainterPath lands[] = {
        land({{{38, 42, 15}}, {{52, 52, 14}}, {{46, 66, 11}}, {{54, 80, 9}}, {{62, 94, 8}}}),
        land({{{92, 40, 11}}, {{106, 50, 14}}, {{100, 66, 12}}, {{110, 80, 10}}, {{104, 94, 7}}}),
        land({{{78, 120, 12}}, {{62, 124, 9}}}),
    };
    for (const QPainterPath &l : lands) art::fillShape(p, l, c.greenLight, c.green, c.greenDark, 0.2);
    // The globe's shading: light from the top left.
    QRadialGradient shade(centre - QPointF(r * 0.45, r * 0.5), r * 1.9);
    // One gradient does both jobs: the white highlight has faded out at 0.35 of the radius, and
    // from there the dark tint grows towards the far side. It has to come after the land, so that
    // sea and land are shaded alike.
    shade.setColorAt(0, alpha(Qt::white, 0.45));
    shade.setColorAt(0.35, alpha(Qt::white, 0));
    shade.setColorAt(1, alpha(c.blueInk, 0.35));
    p.setBrush(shade);
    p.drawPath(ball);
    p.setPen(QPen(alpha(Qt::white, 0.45), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, r * 0.45, r);
    p.drawLine(QPointF(centre.x(), centre.y() - r), QPointF(centre.x(), centre.y() + r));
    p.drawLine(QPointF(centre.x() - r, centre.y()), QPointF(centre.x() + r, centre.y()));
    p.restore();
    // The outline waits until the clip is gone, because a clipped stroke would lose its outer
    // half.
    p.setPen(QPen(c.blueInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(ball);
    // A bookmark ribbon hanging over the top right.
    QPainterPath ribbon;
    ribbon.moveTo(102, 4);
    ribbon.lineTo(126, 4);
    ribbon.lineTo(126, 62);
    ribbon.lineTo(114, 52);
    ribbon.lineTo(102, 62);
    ribbon.closeSubpath();
    art::fillShape(p, ribbon, c.orangeLight, c.orange, c.orangeDark, 0.35);
    art::drawStar(p, QPointF(114, 24), 7, 3, Qt::white);
  });
}

QImage soonRocket(const art::Art &a) {
  const Palette c(a);
  return painted(300, 260, Qt::transparent, [&](QPainter &p, const QRectF &) {
    // Stars, kept clear of the rocket's path up the middle.
    for (int i = 0; i < 10; ++i) {
      const double side = i % 2 ? 1 : -1;
      // The side alternates and the distance from the middle is at least 60 pixels, so stars fall
      // between x = 10 and 90 or between 210 and 290, and from y = 14 to 164.
      const QPointF at(150 + side * (60 + noise(quint32(40 + 2 * i)) * 80), 14 + noise(quint32(41 + 2 * i)) * 150);
      art::drawStar(p, at, i % 3 ? 4.5 : 6.5, i % 3 ? 1.9 : 2.7, i % 3 ? c.orangeLight : c.blueLight);
    }
    // Puffs of smoke where the rocket left the ground.
    for (const auto &puff : {std::array<double, 3>{150, 246, 1.6}, std::array<double, 3>{88, 252, 1.2},
                             std::array<double, 3>{214, 252, 1.25}, std::array<double, 3>{46, 258, 0.9},
                             std::array<double, 3>{256, 258, 0.9}})
      art::fillShape(p, cloudShape(puff[0], puff[1], puff[2]), Qt::white, c.grey1, c.grey3, 0);
    p.save();
    // From here to the restore the rocket is drawn upright about its own origin, and the painter
    // tilts it 12 degrees clockwise. The nose at (0, -92) ends up at about (169, 38) in the
    // picture, so edit the shapes in the upright coordinates.
    p.translate(150, 128);
    p.rotate(12);
    // The flame.
    QPainterPath flame;
    flame.moveTo(-14, 52);
    flame.cubicTo(-16, 76, -4, 92, 0, 108);
    flame.cubicTo(4, 92, 16, 76, 14, 52);
    flame.closeSubpath();
    art::fillShape(p, flame, lighter(c.orangeLight, 0.5), c.orange, c.orangeDark, 0);
    QPainterPath core;
    core.moveTo(-7, 52);
    core.cubicTo(-8, 66, -2, 76, 0, 86);
    core.cubicTo(2, 76, 8, 66, 7, 52);
    core.closeSubpath();
    art::fillShape(p, core, Qt::white, lighter(c.orangeLight, 0.4), Qt::transparent, 0);
    // Fins behind the body.
    for (int side : {-1, 1}) {
      QPainterPath fin;
      // The inner edge of each fin lies behind the body, which is painted later and hides the
      // join. The factor side mirrors the left fin from the right one.
      fin.moveTo(side * 18, 14);
      fin.cubicTo(side * 38, 26, side * 40, 44, side * 38, 60);
      fin.lineTo(side * 16, 44);
      fin.closeSubpath();
      art::fillShape(p, fin, c.orangeLight, c.orange, c.orangeDark, 0.3);
    }
    // The body, white with a nose in orange.
    QPainterPath body;
    body.moveTo(0, -92);
    body.cubicTo(26, -66, 26, -10, 18, 50);
    body.lineTo(-18, 50);
    body.cubicTo(-26, -10, -26, -66, 0, -92);
    body.closeSubpath();
    art::fillShape(p, body, Qt::white, c.grey2, c.grey4, 0.3);
    p.save();
    // The nose is only a rectangle; this clip gives it the curve of the body. Its lower edge at
    // -58 becomes the colour boundary.
    p.setClipPath(body);
    QPainterPath nose;
    nose.addRect(QRectF(-30, -100, 60, 42));
    art::fillShape(p, nose, c.orangeLight, c.orange, Qt::transparent, 0.3);
    p.restore();
    p.setPen(QPen(c.grey4, 1));
    p.setBrush(Qt::NoBrush);
    // The body's outline is stroked again because the nose was painted over the inner half of it.
    p.drawPath(body);
    QPainterPath porthole;
    porthole.addEllipse(QPointF(0, -24), 12, 12);
    art::fillShape(p, porthole, c.grey1, c.grey3, c.grey4, 0);
    QPainterPath glass;
    glass.addEllipse(QPointF(0, -24), 8, 8);
    art::fillShape(p, glass, c.blueLight, c.blueDark, c.blueInk, 0.5);
    p.restore();
  });
}

QImage cardLeaves(const art::Art &a) {
  const Palette c(a);
  return painted(110, 110, Qt::transparent, [&](QPainter &p, const QRectF &) {
    QPainterPath badge;
    badge.addEllipse(QPointF(55, 55), 50, 50);
    art::fillShape(p, badge, c.greenLight, c.green, c.greenDark, 0.35);
    QPainterPath ring;
    ring.addEllipse(QPointF(55, 55), 44, 44);
    p.setPen(QPen(alpha(Qt::white, 0.6), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(ring);
    // A sprig: a curved stem with leaves in pairs and one at the tip.
    QPainterPath stem;
    stem.moveTo(38, 88);
    stem.cubicTo(46, 70, 52, 46, 70, 24);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stem);
    const QColor leafFill = Qt::white, rib = c.greenLight;
    for (double t : {0.25, 0.5, 0.72}) {
      const QPointF at = stem.pointAtPercent(t);
      // Qt gives the path's angle counter-clockwise, while the painter turns clockwise, so the
      // sign is reversed. Without it the leaves would lean the wrong way along the stem.
      const double angle = -stem.angleAtPercent(t);
      // The leaf is placed by its middle, and 9 pixels is half its length of 18, so its base
      // touches the stem. The midrib starts 2 pixels before the base and joins the stem. The
      // offset and the rotation must use the same angle, here 50 degrees to either side of the
      // stem's direction.
      drawLeaf(p, at.x() + 9 * std::cos((angle - 50) * M_PI / 180), at.y() + 9 * std::sin((angle - 50) * M_PI / 180),
               angle - 50, 18, leafFill, rib);
      drawLeaf(p, at.x() + 9 * std::cos((angle + 50) * M_PI / 180), at.y() + 9 * std::sin((angle + 50) * M_PI / 180),
               angle + 50, 18, leafFill, rib);
    }
    // The stem ends at (70, 24) and the leaf's middle is about 6.4 pixels further on, less than
    // half its length of 16, so the last leaf overlaps the tip.
    drawLeaf(p, 74, 19, -stem.angleAtPercent(1), 16, leafFill, rib);
  });
}

}  // namespace

// Pairs each file name with the function that paints it. Nothing is drawn while the list is built;
// a picture comes into being when its function is called with an Art. A new scene needs an entry
// here to be part of the list.
std::vector<Picture> TemplatePictures() {
  return {
      {"graphics/home-hills.png", homeHills},           {"graphics/family-picnic.png", familyPicnic},
      {"graphics/club-bunting.png", clubBunting},       {"graphics/album-seaside.png", albumSeaside},
      {"graphics/album-mountains.png", albumMountains}, {"graphics/album-garden.png", albumGarden},
      {"graphics/album-evening.png", albumEvening},     {"graphics/shop-front.png", shopFront},
      {"graphics/links-globe.png", linksGlobe},         {"graphics/soon-rocket.png", soonRocket},
      {"graphics/card-leaves.png", cardLeaves},
  };
}

}  // namespace vx::shipdata
