// The send step's web: a spider's web of pages under a magnifying glass.
// Turning the web rotates it a quarter turn, which brings it back to the
// same picture, so the turning frames and the resting picture join up. The
// page to upload folds into a paper plane and flies into the web.

#include "Art.h"

#include <QJsonArray>

#include <cmath>

namespace art {

namespace {

// Geometry of the web in scene pixels; the values here apply where the configuration gives none.
// spokes must be a multiple of four and not zero: a quarter turn then lays spokes on spokes, and
// the four pages hang on spokes a quarter apart. turn is not read from the configuration.
struct Web {
  QPointF hub{210, 78};
  double rx = 130, ry = 74;
  int spokes = 8, rings = 6;
  QPointF lens{208, 112};
  double lensR = 46;
  QPoint pageAt{320, 114};
  std::vector<QPoint> uploadAt;
  double turn = M_PI / 2;  // one turn of the web; the web repeats itself after it
};

// Takes a pair of numbers as a point. Anything but an array of exactly two elements gives the
// fallback.
QPointF pt(const QJsonValue &v, QPointF fallback) {
  const QJsonArray a = v.toArray();
  return a.size() == 2 ? QPointF(a[0].toDouble(), a[1].toDouble()) : fallback;
}

Web config(const Art &art) {
  const QJsonObject o = art.section(QStringLiteral("web"));
  Web w;
  w.hub = pt(o.value(QStringLiteral("hub")), w.hub);
  // The pair carries the two radii of the ellipse, x for rx and y for ry, so both are replaced or
  // neither.
  const QPointF radius = pt(o.value(QStringLiteral("radius")), QPointF(w.rx, w.ry));
  w.rx = radius.x();
  w.ry = radius.y();
  // The fallbacks for spokes, rings and lens radius are written out here a second time. A changed
  // default in Web has no effect until it is changed here too.
  w.spokes = o.value(QStringLiteral("spokes")).toInt(8);
  w.rings = o.value(QStringLiteral("rings")).toInt(6);
  w.lens = pt(o.value(QStringLiteral("lens")), w.lens);
  w.lensR = o.value(QStringLiteral("lensRadius")).toDouble(46);
  w.pageAt = pt(o.value(QStringLiteral("pageAt")), w.pageAt).toPoint();
  // The position in this list is the flight frame, so the order matters. A malformed entry becomes
  // 0, 0 instead of being dropped, which keeps the later entries at their own frames.
  for (const QJsonValue &v : o.value(QStringLiteral("uploadAt")).toArray()) w.uploadAt.push_back(pt(v, {}).toPoint());
  return w;
}

enum class PageLook { None, Normal, Flash };

// What differs from one rendering of the scene to another. The defaults describe the resting web:
// no page, both buttons up, no flight. makeSendWeb() fills it by position in braces, so the order
// of the fields must stay.
struct Scene {
  double angle = 0;
  PageLook page = PageLook::None;
  bool leftDown = false, rightDown = false;
  int flight = -1;  // upload frame 0..8, or none
};

// Point on a spoke at the fraction f of the way from the hub to the rim. With the default web,
// angle 0, spoke 2 of 8 and f = 0.5, a is a quarter turn and the point is 210, 115, straight below
// the hub because y grows downwards. A spoke index equal to w.spokes wraps round to spoke 0.
QPointF node(const Web &w, double angle, int spoke, double f) {
  const double a = angle + spoke * 2 * M_PI / w.spokes;
  return w.hub + QPointF(w.rx * f * std::cos(a), w.ry * f * std::sin(a));
}

// lineWidth also scales the dew drops, so threads and drops keep their proportions when the lens
// asks for a finer line.
void drawThreads(QPainter &p, const Art &art, const Web &w, double angle, double lineWidth) {
  p.save();
  QPen thread(alpha(art.color(QStringLiteral("blueDark")), 0.55), lineWidth);
  thread.setCapStyle(Qt::RoundCap);
  p.setPen(thread);
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < w.spokes; ++i) p.drawLine(w.hub, node(w, angle, i, 1.0));
  for (int j = 1; j <= w.rings; ++j) {
    const double f = static_cast<double>(j) / w.rings;
    QPainterPath ring;
    for (int i = 0; i < w.spokes; ++i) {
      const QPointF a = node(w, angle, i, f), b = node(w, angle, i + 1, f);
      const QPointF mid = (a + b) / 2;
      // Pulls the middle of each piece 14 percent of the way to the hub, so the thread sags
      // inwards between its spokes. The last piece ends at spoke index w.spokes, which is the
      // starting point again, and so the ring closes.
      const QPointF ctrl = mid + (w.hub - mid) * 0.14;
      if (i == 0) ring.moveTo(a);
      ring.quadTo(ctrl, b);
    }
    p.drawPath(ring);
  }
  // Dew on every other ring.
  p.setPen(QPen(alpha(art.color(QStringLiteral("blue")), 0.7), 0.6));
  // Starts at the second ring and takes the even ones: 2, 4 and 6 of the default six, the last
  // being the rim.
  for (int j = 2; j <= w.rings; j += 2)
    for (int i = 0; i < w.spokes; ++i) {
      const QPointF c = node(w, angle, i, static_cast<double>(j) / w.rings);
      p.setBrush(art.color(QStringLiteral("bluePale")));
      p.drawEllipse(c, 1.7 * lineWidth, 1.7 * lineWidth);
      p.setBrush(Qt::white);
      p.drawEllipse(c - QPointF(0.5, 0.5) * lineWidth, 0.6 * lineWidth, 0.6 * lineWidth);
    }
  p.restore();
}

// Four pages hang in the web, a quarter turn apart.
void drawHangingPages(QPainter &p, const Art &art, const Web &w, double angle, double scale) {
  const QColor headers[4] = {art.color(QStringLiteral("orange")), art.color(QStringLiteral("green")),
                             art.color(QStringLiteral("blue")), art.color(QStringLiteral("orangeDark"))};
  for (int k = 0; k < 4; ++k) {
    // The added quarter turn puts the first page straight below the hub at rest, and the others
    // follow clockwise at the left, the top and the right. With 8 spokes the indices are 0, 2, 4
    // and 6; a count that four does not divide would be rounded down and space them unevenly.
    const QPointF c = node(w, angle + M_PI / 2, k * w.spokes / 4, 0.5);
    // The rectangle is centred on the node and is not rotated, so the pages stay upright while the
    // web carries them round.
    const QRectF r(c.x() - 5.5 * scale, c.y() - 7 * scale, 11 * scale, 14 * scale);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(art.color(QStringLiteral("grey5")), 0.25));
    p.drawRect(r.translated(1, 1));
    p.restore();
    drawPageIcon(p, r, art, headers[k], scale > 1.2);
  }
}

void drawWeb(QPainter &p, const Art &art, const Web &w, double angle) {
  drawThreads(p, art, w, angle, 1.0);
  drawHangingPages(p, art, w, angle, 1.0);
}

// The pressed state drops the shadow, shifts disc and arrow by 0.8 to the lower right and swaps
// the light gradient for a dark one, which makes the button look pushed in.
void drawRotateButton(QPainter &p, const Art &art, const QPointF &c, bool clockwise, bool down) {
  const double r = 20.5;
  p.save();
  prepare(p);
  p.setPen(Qt::NoPen);
  p.setBrush(alpha(art.color(QStringLiteral("grey5")), 0.35));
  if (!down) p.drawEllipse(c + QPointF(1.2, 1.6), r, r);
  QPainterPath disc;
  disc.addEllipse(c + (down ? QPointF(0.8, 0.8) : QPointF()), r, r);
  if (down)
    fillShape(p, disc, art.color(QStringLiteral("blueDark")), art.color(QStringLiteral("blue")),
              art.color(QStringLiteral("blueInk")), 0);
  else
    fillShape(p, disc, art.color(QStringLiteral("blueLight")), art.color(QStringLiteral("blueDark")),
              art.color(QStringLiteral("blueInk")), 0.45);
  // A curved arrow around the middle.
  const QPointF m = c + (down ? QPointF(0.8, 0.8) : QPointF());
  const double ar = 9.5;
  // The flat cap ends the arc exactly at the base of the arrowhead. A longer cap would stick out
  // beside it.
  QPen pen(Qt::white, 4.0, Qt::SolidLine, Qt::FlatCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const double start = clockwise ? 200 : -20, span = clockwise ? -250 : 250;  // degrees, Qt counts anticlockwise
  // Qt takes the angles in sixteenths of a degree, with 0 at three o'clock. The clockwise arrow
  // starts at 200 degrees and spans -250, which is 3200 and -4000 here, and ends at -50 degrees.
  p.drawArc(QRectF(m.x() - ar, m.y() - ar, 2 * ar, 2 * ar), static_cast<int>(start * 16), static_cast<int>(span * 16));
  const double endA = (start + span) * M_PI / 180;
  // The sine is subtracted because the angle counts anticlockwise while y grows downwards. At -50
  // degrees the point lies about 6.1 right of the middle and 7.3 below it.
  const QPointF tip(m.x() + ar * std::cos(endA), m.y() - ar * std::sin(endA));
  // Arrowhead pointing along the arc.
  const double dir = clockwise ? -1 : 1;
  // Unit vector in the direction of travel at the end of the arc. Clockwise at -50 degrees it is
  // about -0.77, 0.64, so the head points left and down. The other arrow ends at 230 degrees,
  // where the same formula gives the mirror image.
  const QPointF along(-std::sin(endA) * dir, -std::cos(endA) * dir);
  const QPointF across(std::cos(endA), -std::sin(endA));
  QPolygonF head;
  // The head is 8.5 long and its base is 14 wide, laid across the arc's end along the radius.
  head << tip + along * 8.5 << tip + across * 7 << tip - across * 7;
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPolygon(head);
  p.restore();
}

// size is the length from nose to tail before tilting. The plane points left, so a positive tilt,
// which Qt turns clockwise, lifts the nose and a negative one lowers it.
void drawPaperPlane(QPainter &p, const Art &art, const QPointF &c, double size, double tilt) {
  p.save();
  prepare(p);
  p.translate(c);
  p.rotate(tilt);
  // The shape is drawn 30 units long, from -15 to 15, so a size of 20 scales it by two thirds,
  // line widths included.
  p.scale(size / 30.0, size / 30.0);
  // Nose to the left: the plane flies into the web.
  QPainterPath top, under;
  top.moveTo(-15, 0);
  top.lineTo(15, -9);
  top.lineTo(6, 1);
  top.closeSubpath();
  under.moveTo(-15, 0);
  under.lineTo(6, 1);
  under.lineTo(11, 9);
  under.closeSubpath();
  // The underside goes first, so that the upper wing covers its edge along the fold they share.
  fillShape(p, under, art.color(QStringLiteral("grey2")), art.color(QStringLiteral("grey3")),
            art.color(QStringLiteral("blueDark")), 0);
  fillShape(p, top, art.color(QStringLiteral("white")), art.color(QStringLiteral("bluePale")),
            art.color(QStringLiteral("blueDark")), 0);
  p.setPen(QPen(art.color(QStringLiteral("orange")), 1.6));
  p.drawLine(QPointF(-6, -1.5), QPointF(8, -5.5));
  p.restore();
}

void drawTrail(QPainter &p, const Art &art, const QPointF &from, const QPointF &to) {
  p.save();
  QPen pen(alpha(art.color(QStringLiteral("orange")), 0.7), 1.4, Qt::DashLine, Qt::RoundCap);
  // The pattern counts in pen widths: at 1.4 it is a dash of 2.8 and a gap of 3.5. The round caps
  // add 0.7 to both ends of a dash, so the visible gap is about 2.1.
  pen.setDashPattern({2, 2.5});
  p.setPen(pen);
  p.drawLine(from, to);
  p.restore();
}

// Draws one step of the upload at fixed scene positions. They do not follow the hub or the page
// place of the configuration, so moving those means adjusting the numbers here and the uploadAt
// places that cut the frames out. A frame outside 0 to 8 draws nothing.
void drawFlight(QPainter &p, const Art &art, int frame) {
  switch (frame) {
    case 0: {  // The page lifts off, tilting.
      p.save();
      p.translate(327, 66);
      p.rotate(-12);
      const QRectF r(-18, -24, 36, 48);
      p.setPen(Qt::NoPen);
      p.setBrush(alpha(art.color(QStringLiteral("grey5")), 0.25));
      p.drawRect(r.translated(2, 3));
      drawPageIcon(p, r, art, art.color(QStringLiteral("blue")));
      p.restore();
      break;
    }
    case 1: {  // The page turns over, folding its corners in.
      p.save();
      p.translate(334, 101);
      p.rotate(-35);
      // Squeezes the sheet's width of 26 to about 16, so that it looks seen at an angle while it
      // turns.
      p.scale(0.62, 1);
      QPainterPath sheet;
      sheet.moveTo(-13, -9);
      sheet.lineTo(0, -17);
      sheet.lineTo(13, -9);
      sheet.lineTo(13, 15);
      sheet.lineTo(-13, 15);
      sheet.closeSubpath();
      fillShape(p, sheet, art.color(QStringLiteral("white")), art.color(QStringLiteral("bluePale")),
                art.color(QStringLiteral("blueDark")), 0);
      p.setPen(QPen(art.color(QStringLiteral("blueDark")), 1.0));
      p.drawLine(QPointF(-13, -9), QPointF(13, -9));
      p.drawLine(QPointF(0, -17), QPointF(0, 15));
      p.setPen(QPen(art.color(QStringLiteral("orange")), 1.6));
      p.drawLine(QPointF(-8, 2), QPointF(8, 2));
      p.restore();
      break;
    }
    case 2:
      drawPaperPlane(p, art, QPointF(331, 100), 31, 25);
      break;
    case 3:
      drawPaperPlane(p, art, QPointF(329, 98), 34, 10);
      break;
    case 4:
      // A plane of size 32 centred on x 308 reaches back to about 324, so this trail begins just
      // behind it and runs in between the wing tips. The next three frames place theirs in the
      // same way.
      drawTrail(p, art, QPointF(326, 100), QPointF(318, 98));
      drawPaperPlane(p, art, QPointF(308, 95), 32, 4);
      break;
    case 5:
      drawTrail(p, art, QPointF(308, 97), QPointF(300, 95));
      drawPaperPlane(p, art, QPointF(290, 93), 28, 0);
      break;
    case 6:
      drawTrail(p, art, QPointF(303, 95), QPointF(297, 94));
      drawPaperPlane(p, art, QPointF(286, 92), 26, -3);
      break;
    case 7:
      drawTrail(p, art, QPointF(278, 94), QPointF(272, 93));
      drawPaperPlane(p, art, QPointF(263, 92), 20, -6);
      break;
    case 8:  // Arrival: a burst where the page joins the web.
      // Three stars on one centre, from the largest to the smallest, since a later one covers the
      // middle of those before it.
      drawStar(p, QPointF(221, 83), 9, 3.6, art.color(QStringLiteral("orangeLight")), 8);
      drawStar(p, QPointF(221, 83), 7, 3, art.color(QStringLiteral("orange")), 4);
      drawStar(p, QPointF(221, 83), 3, 1.5, Qt::white, 4);
      break;
    default:
      break;
  }
}

void drawBigPage(QPainter &p, const Art &art, const Web &w, bool flash) {
  // makeSendWeb() cuts the page out as 71 by 93 from pageAt. The offset of 7.5 leaves the same
  // margin at the right and 9.5 at the bottom, which is the room for the shadow and the glow.
  const QRectF r(w.pageAt.x() + 7.5, w.pageAt.y() + 7.5, 56, 76);
  p.save();
  prepare(p);
  if (flash) {
    // Builds the glow from strokes 10, 8, 6, 4 and 2 wide. Where they overlap the colour adds up:
    // 0.15 at the outer edge and about 0.56 next to the page. The widest reaches 5 beyond the page
    // and so stays within the margin of 7.5.
    for (int i = 5; i >= 1; --i) {
      p.setPen(QPen(alpha(art.color(QStringLiteral("orange")), 0.15), i * 2.0));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(r, 2, 2);
    }
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(art.color(QStringLiteral("grey5")), 0.3));
    p.drawRect(r.translated(2, 3));
  }
  drawPageIcon(p, r, art, flash ? art.color(QStringLiteral("orange")) : art.color(QStringLiteral("blue")));
  if (flash) {
    drawStar(p, r.topLeft() + QPointF(1, 8), 4, 1.5, art.color(QStringLiteral("orangeLight")), 4);
    drawStar(p, r.bottomRight() + QPointF(1, -10), 4, 1.5, art.color(QStringLiteral("orangeLight")), 4);
  }
  // An upward arrow on the page: it goes up to the Web.
  const QPointF c = r.center() + QPointF(0, 14);
  QPainterPath up;
  up.moveTo(c + QPointF(0, -13));
  up.lineTo(c + QPointF(10, -2));
  up.lineTo(c + QPointF(4, -2));
  up.lineTo(c + QPointF(4, 9));
  up.lineTo(c + QPointF(-4, 9));
  up.lineTo(c + QPointF(-4, -2));
  up.lineTo(c + QPointF(-10, -2));
  up.closeSubpath();
  fillShape(p, up, flash ? art.color(QStringLiteral("orangeLight")) : art.color(QStringLiteral("greenLight")),
            flash ? art.color(QStringLiteral("orange")) : art.color(QStringLiteral("green")),
            flash ? art.color(QStringLiteral("orangeDark")) : art.color(QStringLiteral("greenDark")), 0.3);
  p.restore();
}

// Paints the whole picture from back to front: background, clouds, web, glass, page, flight,
// buttons and outline. Each call starts with a new image, so a state shows nothing of the one
// before.
QImage scene(const Art &art, const Web &w, const Scene &s) {
  QImage img = canvas(420, 210);
  QPainter p(&img);
  prepare(p);
  const QPainterPath frame = roundRect(QRectF(0.5, 0.5, 419, 209), 6);
  p.setPen(Qt::NoPen);
  p.setBrush(vgrad(frame.boundingRect(), lighter(art.color(QStringLiteral("bluePale")), 0.1),
                   art.color(QStringLiteral("white"))));
  p.drawPath(frame);
  p.save();
  // Keeps everything up to the matching restore within the rounded corners. The outline is stroked
  // after that restore, because this clip would cut off its outer half.
  p.setClipPath(frame);
  // Soft clouds far behind the web.
  p.setPen(Qt::NoPen);
  p.setBrush(alpha(Qt::white, 0.85));
  for (const QPointF &c : {QPointF(60, 150), QPointF(372, 118), QPointF(40, 96)}) {
    p.drawEllipse(c, 22, 9);
    p.drawEllipse(c + QPointF(-12, 3), 14, 7);
    p.drawEllipse(c + QPointF(13, 2), 15, 7);
  }
  drawWeb(p, art, w, s.angle);

  // The magnifying glass: a magnified piece of the web inside the lens.
  {
    QPainterPath glass;
    glass.addEllipse(w.lens, w.lensR, w.lensR);
    p.save();
    // Set before the scaling, so the glass keeps its own size while its contents grow.
    // Intersecting keeps the clip of the frame in force as well.
    p.setClipPath(glass, Qt::IntersectClip);
    // Half-covers the web already painted at normal size, so that the enlarged threads stand out
    // against it.
    p.fillPath(glass, alpha(Qt::white, 0.5));
    // The three steps together enlarge by 1.8 about the centre of the lens, which itself stays
    // put. With the default web the lowest page, at 210, 115 in the resting picture, moves to
    // 211.6, 117.4 and shows near the middle of the glass.
    p.translate(w.lens);
    p.scale(1.8, 1.8);
    p.translate(-w.lens);
    // The painter's scale applies to the pen too, so a width of 0.9 comes out at about 1.6.
    drawThreads(p, art, w, s.angle, 0.9);
    drawHangingPages(p, art, w, s.angle, 1.0);
    p.restore();
    // Glint, with light from the top left.
    p.save();
    // The restore above also dropped the clip to the glass, so it is set again for the glint.
    p.setClipPath(glass, Qt::IntersectClip);
    QRadialGradient glint(w.lens - QPointF(w.lensR * 0.5, w.lensR * 0.55), w.lensR * 0.7);
    glint.setColorAt(0, alpha(Qt::white, 0.75));
    glint.setColorAt(1, alpha(Qt::white, 0));
    p.fillPath(glass, glint);
    p.fillPath(glass, alpha(art.color(QStringLiteral("bluePale")), 0.18));
    p.restore();
    // Handle towards the lower left, then the rim over everything.
    const QPointF dir(std::cos(145 * M_PI / 180), std::sin(145 * M_PI / 180));
    // a and b are 49 and 84 from the centre for a lens radius of 46. The grip runs from 57 to 84
    // and the collar from 47 to 57, so collar and grip meet without a gap.
    const QPointF a = w.lens + dir * (w.lensR + 3), b = w.lens + dir * (w.lensR + 38);
    QPen grip(art.color(QStringLiteral("orangeDark")), 10.5, Qt::SolidLine, Qt::RoundCap);
    p.setPen(grip);
    p.drawLine(a + dir * 8, b);
    // The narrower stroke leaves one pixel of the darker colour on each side as an edge. The thin
    // stroke after it, shifted to the upper left, is the shine.
    grip.setColor(art.color(QStringLiteral("orange")));
    grip.setWidthF(8.5);
    p.setPen(grip);
    p.drawLine(a + dir * 8, b);
    grip.setColor(alpha(art.color(QStringLiteral("orangeLight")), 0.9));
    grip.setWidthF(2.5);
    p.setPen(grip);
    p.drawLine(a + dir * 8 + QPointF(-1.5, -2), b + QPointF(-1.5, -2));
    QPen collar(art.color(QStringLiteral("grey4")), 9, Qt::SolidLine, Qt::FlatCap);
    p.setPen(collar);
    p.drawLine(a - dir * 2, a + dir * 8);
    QPainterPath rim;
    // The second ellipse cuts the glass out of the first, which leaves a ring 5 wide. Drawn last,
    // the ring also covers the inner end of the collar.
    rim.addEllipse(w.lens, w.lensR + 5, w.lensR + 5);
    rim.addEllipse(w.lens, w.lensR, w.lensR);
    rim.setFillRule(Qt::OddEvenFill);
    fillShape(p, rim, art.color(QStringLiteral("blueLight")), art.color(QStringLiteral("blueDark")),
              art.color(QStringLiteral("blueInk")), 0.5);
  }
  if (s.page != PageLook::None) drawBigPage(p, art, w, s.page == PageLook::Flash);
  if (s.flight >= 0) drawFlight(p, art, s.flight);
  // The left button turns anticlockwise and the right one clockwise. Their centres are tied to the
  // rectangles in makeSendWeb(): 382.5 is the middle of the 53 pixels that start at 356.
  drawRotateButton(p, art, QPointF(25, 25.5), false, s.leftDown);
  drawRotateButton(p, art, QPointF(382.5, 26), true, s.rightDown);
  p.restore();
  p.setPen(QPen(art.color(QStringLiteral("grey4")), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(frame);
  return img;
}

// A small card seen through the glass: rounded, with a coloured band.
QImage card(int w, int h) { return canvas(w, h); }

QImage vantPage(Art &art) {
  QImage img = card(70, 41);
  QPainter p(&img);
  prepare(p);
  const QJsonObject maker = art.section(QStringLiteral("maker"));
  fillShape(p, roundRect(QRectF(0.5, 0.5, 69, 40), 3), art.color(QStringLiteral("white")),
            art.color(QStringLiteral("grey1")), art.color(QStringLiteral("grey4")), 0);
  p.setPen(Qt::NoPen);
  p.setBrush(vgrad(QRectF(1, 1, 68, 15), art.color(QStringLiteral("blueLight")), art.color(QStringLiteral("blue"))));
  p.drawRoundedRect(QRectF(1, 1, 68, 15), 2.5, 2.5);
  // Squares off the lower corners of the rounded band, so that it ends in a straight edge while
  // the top stays rounded.
  p.drawRect(QRectF(1, 8, 68, 8));
  text(art, p, QRectF(2, 1, 66, 15), maker.value(QStringLiteral("name")).toString(), art.font(12, true), Qt::white,
       Align::Center, alpha(art.color(QStringLiteral("blueInk")), 0.6));
  text(art, p, QRectF(2, 16, 66, 13), maker.value(QStringLiteral("tagline")).toString(), art.font(10, false, true),
       art.color(QStringLiteral("blueDark")), Align::Center);
  p.setBrush(art.color(QStringLiteral("grey3")));
  p.drawRect(QRectF(8, 30, 54, 2));
  p.drawRect(QRectF(8, 35, 38, 2));
  p.setBrush(art.color(QStringLiteral("orange")));
  p.drawEllipse(QPointF(56, 36), 3, 3);
  return img;
}

// The index picks both the texts and one of three layouts; anything other than 0 or 1 gets the
// two-line banner. An entry absent from the configuration gives empty strings, and the card is
// still drawn. The slim banner does not show the tagline.
QImage partner(Art &art, int which) {
  const QJsonObject info = art.section(QStringLiteral("web")).value(QStringLiteral("partners")).toArray().at(which).toObject();
  const QString name = info.value(QStringLiteral("name")).toString();
  const QString tagline = info.value(QStringLiteral("tagline")).toString();
  if (which == 0) {  // a slim banner
    QImage img = card(70, 12);
    QPainter p(&img);
    prepare(p);
    fillShape(p, roundRect(QRectF(0.5, 0.5, 69, 11), 5.5), art.color(QStringLiteral("orangeLight")),
              art.color(QStringLiteral("orange")), art.color(QStringLiteral("orangeDark")), 0.3);
    text(art, p, QRectF(3, 0, 64, 12), name, art.font(9, true), darker(art.color(QStringLiteral("orangeDark")), 0.35),
         Align::Center);
    return img;
  }
  if (which == 1) {  // a page with a picture
    QImage img = card(68, 49);
    QPainter p(&img);
    prepare(p);
    fillShape(p, roundRect(QRectF(0.5, 0.5, 67, 48), 3), art.color(QStringLiteral("white")),
              art.color(QStringLiteral("grey1")), art.color(QStringLiteral("grey4")), 0);
    p.setPen(Qt::NoPen);
    p.setBrush(vgrad(QRectF(1, 1, 66, 14), art.color(QStringLiteral("greenLight")), art.color(QStringLiteral("green"))));
    p.drawRoundedRect(QRectF(1, 1, 66, 14), 2.5, 2.5);
    p.drawRect(QRectF(1, 8, 66, 7));
    text(art, p, QRectF(2, 1, 64, 14), name, art.font(11, true), Qt::white, Align::Center,
         alpha(art.color(QStringLiteral("greenDark")), 0.8));
    const QRectF pic(6, 18, 24, 18);
    p.setBrush(vgrad(pic, art.color(QStringLiteral("bluePale")), art.color(QStringLiteral("blueLight"))));
    p.drawRect(pic);
    QPolygonF hill;
    // The outer points stand on y 36, the lower edge of the picture, and the hill fills its whole
    // width from 6 to 30.
    hill << QPointF(6, 36) << QPointF(14, 26) << QPointF(20, 31) << QPointF(24, 27) << QPointF(30, 36);
    p.setBrush(art.color(QStringLiteral("green")));
    p.drawPolygon(hill);
    p.setBrush(art.color(QStringLiteral("orange")));
    p.drawEllipse(QPointF(25, 22), 2.5, 2.5);
    p.setBrush(art.color(QStringLiteral("grey3")));
    // Three lines of pretended text, 6 apart, the last one shorter, like the end of a paragraph.
    for (int i = 0; i < 3; ++i) p.drawRect(QRectF(34, 20 + i * 6, i == 2 ? 18 : 28, 2));
    text(art, p, QRectF(2, 36, 64, 12), tagline, art.font(9, false, true), art.color(QStringLiteral("greenDark")),
         Align::Center);
    return img;
  }
  QImage img = card(70, 25);  // a two-line banner
  QPainter p(&img);
  prepare(p);
  fillShape(p, roundRect(QRectF(0.5, 0.5, 69, 24), 4), art.color(QStringLiteral("blue")),
            art.color(QStringLiteral("blueInk")), darker(art.color(QStringLiteral("blueInk")), 0.3), 0.3);
  text(art, p, QRectF(2, 1, 66, 12), name, art.font(10, true), Qt::white, Align::Center);
  text(art, p, QRectF(2, 12, 66, 12), tagline, art.font(9), art.color(QStringLiteral("orangeLight")), Align::Center);
  return img;
}

QImage yourPage(Art &art) {
  QImage img = card(50, 50);
  QPainter p(&img);
  prepare(p);
  p.setPen(Qt::NoPen);
  p.setBrush(alpha(art.color(QStringLiteral("grey5")), 0.25));
  p.drawRect(QRectF(10, 4, 30, 32).translated(1.5, 1.5));
  drawPageIcon(p, QRectF(10.5, 3.5, 29, 32), art, art.color(QStringLiteral("green")));
  drawCheck(p, QPointF(37, 30), 7, art);
  // The label has the lowest 13 pixels, from 37 to 50, so the page and its shadow must end above
  // that.
  const QString label = art.section(QStringLiteral("web")).value(QStringLiteral("yourPage")).toString();
  text(art, p, QRectF(0, 37, 50, 13), label, art.font(10, true), art.color(QStringLiteral("greenDark")));
  return img;
}

}  // namespace

// Reads the geometry once and paints all states from it, so the cut pieces agree with the
// background in position and colour.
void makeSendWeb(Art &art, Outputs &out) {
  const Web w = config(art);
  const QImage back = scene(art, w, Scene{});
  out.bitmaps.insert(QStringLiteral("Web_Back"), back);
  // Paints a complete scene and keeps one rectangle of it. Laid over Web_Back at the same x and y,
  // the piece fits without a seam as long as everything that differs lies inside the rectangle;
  // what falls outside is cut off.
  auto piece = [&](const QString &name, const Scene &s, int x, int y, int wd, int ht) {
    out.bitmaps.insert(name, crop(scene(art, w, s), x, y, wd, ht));
  };
  // The buttons lie over the web's top corners and the page at its lower
  // right; each is cut from the scene, so it matches what lies around it.
  piece(QStringLiteral("Web_LeftUp"), Scene{}, 0, 0, 51, 54);
  piece(QStringLiteral("Web_LeftDn"), Scene{0, PageLook::None, true, false, -1}, 0, 0, 51, 54);
  piece(QStringLiteral("Web_RightUp"), Scene{}, 356, 0, 53, 55);
  piece(QStringLiteral("Web_RightDn"), Scene{0, PageLook::None, false, true, -1}, 356, 0, 53, 55);
  // The width and height here belong to the margins in drawBigPage(), and both page states use the
  // same rectangle so that one can replace the other.
  piece(QStringLiteral("Web_Page"), Scene{0, PageLook::Normal, false, false, -1}, w.pageAt.x(), w.pageAt.y(), 71, 93);
  piece(QStringLiteral("Web_PageFlash"), Scene{0, PageLook::Flash, false, false, -1}, w.pageAt.x(), w.pageAt.y(), 71,
        93);
  // The steps are fifths of a quarter turn: 18, 36, 54 and 72 degrees. A fifth step would bring
  // the threads back to rest, so it is not painted. The default web spans x 80 to 340 and y 4 to
  // 152, which the rectangle from 72, 0 contains.
  for (int k = 1; k <= 4; ++k)
    piece(QStringLiteral("Web_Rotate%1").arg(k), Scene{w.turn * k / 5.0, PageLook::None, false, false, -1}, 72, 0, 276,
          163);
  // One size per flight frame, in the order of drawFlight() and of uploadAt. A larger drawing
  // there needs a larger size here.
  static const QSize uploadSizes[9] = {{60, 68}, {44, 40}, {44, 38}, {42, 36}, {40, 30},
                                       {36, 28}, {34, 26}, {30, 24}, {24, 22}};
  // A wrong number of places is reported but does not stop the work. The loop ends at the shorter
  // of the two limits, so with seven places Web_Upload8 and Web_Upload9 are left out, and places
  // beyond nine are ignored.
  if (w.uploadAt.size() != 9) art.problem(QStringLiteral("the web needs nine upload places"));
  for (int f = 0; f < 9 && f < static_cast<int>(w.uploadAt.size()); ++f)
    piece(QStringLiteral("Web_Upload%1").arg(f + 1), Scene{0, PageLook::None, false, false, f}, w.uploadAt[f].x(),
          w.uploadAt[f].y(), uploadSizes[f].width(), uploadSizes[f].height());
  out.bitmaps.insert(QStringLiteral("Web_Vant"), vantPage(art));
  // Frames, places and partners count from 0 in the code, while the names count from 1.
  for (int k = 0; k < 3; ++k) out.bitmaps.insert(QStringLiteral("Web_Partner%1").arg(k + 1), partner(art, k));
  out.bitmaps.insert(QStringLiteral("Web_Your"), yourPage(art));
}

}  // namespace art
