// The larger pictures: splash and About background, the About box's hidden
// greeting, the wizards' side pictures, the Upload Successful picture, the
// maker's logo and the choose step's placeholder.

#include "Art.h"

#include <QJsonArray>

#include <cmath>

namespace art {

namespace {

// Reads a rectangle stored in the settings as four numbers: left, top, width, height. A value that
// isn't an array, or has another length, gives a null rectangle. That intersects nothing, so
// splash() simply skips its overlap check for an area that is absent.
QRectF area(const QJsonValue &v) {
  const QJsonArray a = v.toArray();
  return a.size() == 4 ? QRectF(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble()) : QRectF();
}

// Draws the mascot with its own origin moved to topLeft and its size multiplied by scale, so
// callers place it by its corner and not by its feet. The painter's state is restored afterwards,
// which lets callers go on in picture coordinates.
void mascotAt(QPainter &p, const Art &art, const QPointF &topLeft, double scale, Pose pose, bool mirror = false) {
  p.save();
  p.translate(topLeft);
  p.scale(scale, scale);
  if (mirror) {
    // Mirroring maps x to 64 - x, in units before scaling: 0 lands on 64 and 64 on 0. Without the
    // shift the flipped figure would fall to the left of topLeft.
    p.translate(64, 0);
    p.scale(-1, 1);
  }
  drawMascot(p, art, pose);
  p.restore();
}

void shadowUnder(QPainter &p, const Art &art, const QPointF &c, double rx, double ry) {
  QRadialGradient g(c, rx);
  g.setColorAt(0, alpha(art.color(QStringLiteral("grey5")), 0.35));
  g.setColorAt(1, alpha(art.color(QStringLiteral("grey5")), 0));
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.translate(c);
  p.scale(1, ry / rx);
  p.drawEllipse(QPointF(0, 0), rx, rx);
  p.restore();
}

// A thin web in a corner, for decoration.
void cornerWeb(QPainter &p, const Art &art, const QPointF &c, double r, double fromDeg, double toDeg) {
  // Angles run clockwise from the right because y grows downwards, so each corner needs its own
  // range: 0 to 90 reaches right and down from a top left corner, 180 to 270 left and up from a
  // bottom right one, and 270 to 360 right and up from a bottom left one.
  p.save();
  p.setPen(QPen(alpha(art.color(QStringLiteral("blue")), 0.18), 1));
  p.setBrush(Qt::NoBrush);
  const int spokes = 6;
  // Six is the number of gaps, so seven lines are drawn, including both ends of the range. A
  // quarter circle gives a spoke every 15 degrees.
  for (int i = 0; i <= spokes; ++i) {
    const double a = (fromDeg + (toDeg - fromDeg) * i / spokes) * M_PI / 180;
    p.drawLine(c, c + QPointF(std::cos(a), std::sin(a)) * r);
  }
  // The five rings are evenly spaced up to the full radius: with r = 150 they cross the spokes at
  // 30, 60, 90, 120 and 150.
  for (int j = 1; j <= 5; ++j) {
    QPainterPath ring;
    for (int i = 0; i <= spokes; ++i) {
      const double a = (fromDeg + (toDeg - fromDeg) * i / spokes) * M_PI / 180;
      const QPointF pt = c + QPointF(std::cos(a), std::sin(a)) * (r * j / 5);
      if (i == 0)
        ring.moveTo(pt);
      else {
        // The control point lies halfway between two spokes, at 0.9 of the ring's radius. This
        // pulls each thread inwards like a sagging web. With spokes 15 degrees apart, the middle
        // of the curve is at about 0.95 of the radius.
        const double am = (fromDeg + (toDeg - fromDeg) * (i - 0.5) / spokes) * M_PI / 180;
        ring.quadTo(c + QPointF(std::cos(am), std::sin(am)) * (r * j / 5 * 0.9), pt);
      }
    }
    p.drawPath(ring);
  }
  p.restore();
}

// The four steps as small arrows, as on the toolbar.
void stepStrip(Art &art, QPainter &p, const QRectF &r) {
  // Each step is itself an array whose first entry is the label. The number of arrows follows the
  // settings, and an empty list draws nothing because the loop never runs.
  const QJsonArray steps = art.section(QStringLiteral("toolbar")).value(QStringLiteral("steps")).toArray();
  const int n = steps.size();
  // d is the depth of an arrow's tip. Neighbours overlap by that much, so n widths less n - 1
  // overlaps must fill the strip exactly. For four steps in 411 by 34, d is 14.28 and w is (411 +
  // 42.84) / 4 = 113.46, which puts the arrows 99.18 apart.
  const double d = r.height() * 0.42, w = (r.width() + d * (n - 1)) / n;
  for (int k = 0; k < n; ++k) {
    // Taking 1.5 off both ends leaves a gap of 3 between one arrow's tip and the notch of the
    // next.
    const double x0 = r.left() + k * (w - d) + 1.5, x1 = x0 + w - 3;
    QPainterPath arrow;
    arrow.moveTo(x0, r.top());
    arrow.lineTo(x1 - d, r.top());
    arrow.lineTo(x1, r.center().y());
    arrow.lineTo(x1 - d, r.bottom());
    arrow.lineTo(x0, r.bottom());
    // The notch takes the tip of the arrow before it, so the first arrow keeps a flat back.
    if (k > 0) arrow.lineTo(x0 + d, r.center().y());
    arrow.closeSubpath();
    fillShape(p, arrow, lighter(art.color(QStringLiteral("blue")), 0.3), art.color(QStringLiteral("blueDark")),
              art.color(QStringLiteral("blueInk")), 0.3);
    // The label is centred between the notch and the start of the tip, not over the whole arrow.
    // The first arrow has no notch and gets a margin of 4 instead.
    const double left = x0 + (k > 0 ? d : 4), right = x1 - d;
    const QRectF box(left, r.top(), right - left, r.height());
    const QString label = QStringLiteral("%1  %2").arg(k + 1).arg(steps.at(k).toArray().at(0).toString());
    text(art, p, box, label, art.font(12, true), Qt::white, Align::Center, alpha(art.color(QStringLiteral("blueInk")), 0.7));
  }
}

QImage splash(Art &art) {
  QImage img = canvas(471, 286);
  QPainter p(&img);
  prepare(p);
  const QJsonObject cfg = art.section(QStringLiteral("splash"));
  const QJsonObject prod = art.section(QStringLiteral("product"));
  p.fillRect(pictureRect(img), vgrad(pictureRect(img), art.color(QStringLiteral("white")), art.color(QStringLiteral("bluePale"))));
  cornerWeb(p, art, QPointF(0, 0), 150, 0, 90);
  // This web hangs from y = 250 and not from the picture's bottom edge, because the light band
  // painted later begins at 248 and goes over its lowest spoke.
  cornerWeb(p, art, QPointF(471, 250), 120, 180, 270);

  // The mascot, sitting beside a page it has just made.
  shadowUnder(p, art, QPointF(110, 181), 70, 7);
  // The page turns about its own top left corner, and its shadow is drawn inside the same rotation
  // so that both tilt together. The mascot comes after the restore, upright and in front of the
  // page.
  p.save();
  p.translate(128, 78);
  p.rotate(6);
  const QRectF page(0, 0, 58, 76);
  p.setPen(Qt::NoPen);
  p.setBrush(alpha(art.color(QStringLiteral("grey5")), 0.25));
  p.drawRect(page.translated(3, 3));
  drawPageIcon(p, page, art, art.color(QStringLiteral("orange")));
  p.restore();
  mascotAt(p, art, QPointF(28, 62), 1.95, Pose::Sit);

  // The name, with the tagline under it; the version goes below them.
  const QRectF nameBox(206, 56, 250, 52), secondBox(206, 104, 250, 34), taglineBox(206, 134, 250, 15);
  // This must stay equal to the rectangle handed to stepStrip() below. The overlap check only
  // looks at this copy, so moving the strip alone would leave the check testing the old place.
  const QRectF stripBox(30, 200, 411, 34);
  text(art, p, nameBox, prod.value(QStringLiteral("first")).toString(), art.font(46, true),
       art.color(QStringLiteral("blue")), Align::Center, alpha(art.color(QStringLiteral("blueInk")), 0.35));
  text(art, p, secondBox, prod.value(QStringLiteral("second")).toString(), art.font(30, true),
       art.color(QStringLiteral("orange")), Align::Center, alpha(art.color(QStringLiteral("orangeDark")), 0.45));
  text(art, p, taglineBox, prod.value(QStringLiteral("tagline")).toString(), art.font(13, false, true),
       art.color(QStringLiteral("grey5")), Align::Center);
  // The window writes the version, the copyright line and a partner's logo
  // over the picture: the picture's own lettering keeps out of their way.
  for (const char *key : {"versionArea", "copyrightArea", "partnerArea"})
    for (const QRectF &box : {nameBox, secondBox, taglineBox, stripBox})
      if (area(cfg.value(QLatin1String(key))).intersects(box))
        art.problem(QStringLiteral("splash lettering reaches into the %1").arg(QLatin1String(key)));

  stepStrip(art, p, QRectF(30, 200, 411, 34));

  // The copyright line sits on a light band along the bottom.
  const QRectF band(0, 248, 471, 38);
  // The band goes down first and the two coloured lines over its top edge: blue from 248 to 250,
  // then orange from 250 to 251.
  p.fillRect(band, vgrad(band, art.color(QStringLiteral("white")), art.color(QStringLiteral("grey1"))));
  p.fillRect(QRectF(0, 248, 471, 2), art.color(QStringLiteral("blue")));
  p.fillRect(QRectF(0, 250, 471, 1), art.color(QStringLiteral("orangeLight")));
  return img;
}

QImage greeting(Art &art) {
  QImage img = canvas(241, 184);
  QPainter p(&img);
  prepare(p);
  const QJsonArray words = art.section(QStringLiteral("splash")).value(QStringLiteral("greeting")).toArray();
  const QPainterPath frame = roundRect(QRectF(0.5, 0.5, 240, 183), 8);
  // The clip keeps the background, the rays and the ribbon inside the rounded corners. It stays on
  // through the nested save and restore pairs until it is switched off for the outline.
  p.setClipPath(frame);
  p.fillRect(pictureRect(img), vgrad(pictureRect(img), art.color(QStringLiteral("orangeLight")), lighter(art.color(QStringLiteral("orangeLight")), 0.6)));
  // Sun rays from behind the mascot.
  const QPointF sun(82, 78);
  p.setPen(Qt::NoPen);
  p.setBrush(alpha(Qt::white, 0.45));
  // The circle is cut into 16 slices of 22.5 degrees and every other one is filled, giving eight
  // rays. Their length of 260 exceeds the distance to the farthest corner, about 191, so no ray
  // ends within the picture; the clip trims the rest.
  for (int i = 0; i < 16; i += 2) {
    const double a0 = i * M_PI / 8, a1 = (i + 1) * M_PI / 8;
    QPolygonF ray;
    ray << sun << sun + QPointF(std::cos(a0), std::sin(a0)) * 260 << sun + QPointF(std::cos(a1), std::sin(a1)) * 260;
    p.drawPolygon(ray);
  }
  shadowUnder(p, art, QPointF(82, 136), 48, 6);
  mascotAt(p, art, QPointF(18, 16), 2.05, Pose::Cheer);
  // Speech bubble.
  QPainterPath bubble = roundRect(QRectF(136.5, 14.5, 96, 50), 12);
  QPainterPath tail;
  tail.moveTo(148, 56);
  tail.lineTo(132, 74);
  tail.lineTo(162, 62);
  tail.closeSubpath();
  // Joining the tail to the bubble makes a single shape, so the outline runs round both and no
  // line crosses where they meet.
  bubble = bubble.united(tail);
  fillShape(p, bubble, art.color(QStringLiteral("white")), art.color(QStringLiteral("grey1")),
            art.color(QStringLiteral("orangeDark")), 0);
  // The greeting's first two entries fill the bubble, one per line. An entry that is absent comes
  // out as an empty string.
  text(art, p, QRectF(140, 18, 88, 22), words.at(0).toString(), art.font(15, true), art.color(QStringLiteral("blueDark")));
  text(art, p, QRectF(140, 38, 88, 22), words.at(1).toString(), art.font(18, true), art.color(QStringLiteral("orangeDark")));
  // A calm ribbon where the About box writes its message over the picture.
  const QRectF ribbon(0, 141, 241, 26);
  p.fillRect(ribbon, vgrad(ribbon, alpha(Qt::white, 0.92), alpha(art.color(QStringLiteral("grey1")), 0.92)));
  p.fillRect(QRectF(0, 141, 241, 1), art.color(QStringLiteral("orange")));
  p.fillRect(QRectF(0, 166, 241, 1), art.color(QStringLiteral("orange")));
  // Confetti below.
  const char *colours[] = {"blue", "green", "orange", "blueLight", "orangeDark"};
  for (int i = 0; i < 26; ++i) {
    // The remainders scatter the pieces without a random generator, so each run gives the same
    // picture. x stays from 6 to below 235 and y from 171 to below 182, under the ribbon that ends
    // at 167. For i = 7, 261.1 leaves 32.1 and 53.9 leaves 9.9, so the piece is at (38.1, 180.9).
    const double x = 6 + std::fmod(i * 37.3, 229), y = 171 + std::fmod(i * 7.7, 11);
    p.save();
    p.translate(x, y);
    p.rotate(i * 41);
    p.setBrush(art.color(QLatin1String(colours[i % 5])));
    p.drawRect(QRectF(-2.5, -1.2, 5, 2.4));
    p.restore();
  }
  for (const QPointF &s : {QPointF(150, 96), QPointF(214, 118), QPointF(20, 128), QPointF(222, 82)})
    drawStar(p, s, 6, 2.5, Qt::white);
  // The clip follows the same path as the outline and would cut away the outer half of its stroke,
  // so it has to be off before the frame is drawn.
  p.setClipping(false);
  p.setPen(QPen(art.color(QStringLiteral("orangeDark")), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(frame);
  return img;
}

// Both wizard pictures share the frame, the web, the two title lines and the mascot; the flag
// chooses the words and the middle scene.
QImage wizardSide(Art &art, bool server) {
  QImage img = canvas(110, 225);
  QPainter p(&img);
  prepare(p);
  const QJsonArray words =
      art.section(QStringLiteral("wizards")).value(server ? QStringLiteral("server") : QStringLiteral("style")).toArray();
  const QPainterPath frame = roundRect(QRectF(0.5, 0.5, 109, 224), 6);
  fillShape(p, frame, art.color(QStringLiteral("blueLight")), art.color(QStringLiteral("blueDark")),
            art.color(QStringLiteral("blueInk")), 0.35);
  p.save();
  // The web's radius of 120 is larger than the picture's width of 110, so it is clipped to the
  // frame. The save and restore around it end the clip before the lettering.
  p.setClipPath(frame);
  cornerWeb(p, art, QPointF(110, 225), 120, 180, 270);
  p.restore();
  text(art, p, QRectF(6, 12, 98, 26), words.at(0).toString(), art.font(22, true), Qt::white, Align::Center,
       alpha(art.color(QStringLiteral("blueInk")), 0.6));
  text(art, p, QRectF(6, 36, 98, 20), words.at(1).toString(), art.font(16, true), art.color(QStringLiteral("orangeLight")),
       Align::Center, alpha(art.color(QStringLiteral("blueInk")), 0.6));
  if (server) {
    // A server, the globe it reaches and the upload arrow between them.
    drawGlobe(p, QPointF(70, 96), 22, art);
    const QRectF tower(18.5, 112.5, 34, 60);
    fillShape(p, roundRect(tower, 4), art.color(QStringLiteral("grey1")), art.color(QStringLiteral("grey3")),
              art.color(QStringLiteral("grey5")), 0.4);
    // The slots are 11 apart, and the lamps use the same step: 122 is the middle of the first
    // slot, which runs from 119 to 125. Change both together. The top lamp is green, the others
    // orange.
    for (int i = 0; i < 4; ++i) {
      const QRectF slot(23, 119 + i * 11, 25, 6);
      fillShape(p, roundRect(slot, 1.5), art.color(QStringLiteral("grey4")), art.color(QStringLiteral("grey5")),
                Qt::transparent, 0);
      p.setPen(Qt::NoPen);
      p.setBrush(i == 0 ? art.color(QStringLiteral("greenLight")) : art.color(QStringLiteral("orangeLight")));
      p.drawEllipse(QPointF(44, 122 + i * 11), 1.5, 1.5);
    }
    QPainterPath up;
    // The arrow is symmetrical about x = 70, the same x as the globe's centre, so it points
    // straight at the globe.
    up.moveTo(70, 128);
    up.lineTo(82, 142);
    up.lineTo(75, 142);
    up.lineTo(75, 160);
    up.lineTo(65, 160);
    up.lineTo(65, 142);
    up.lineTo(58, 142);
    up.closeSubpath();
    fillShape(p, up, art.color(QStringLiteral("orangeLight")), art.color(QStringLiteral("orange")),
              art.color(QStringLiteral("orangeDark")), 0.3);
  } else {
    // A painter's palette and brush over a page of colour swatches.
    p.save();
    p.translate(14, 104);
    p.rotate(-6);
    drawPageIcon(p, QRectF(0, 0, 56, 70), art, art.color(QStringLiteral("blue")), false);
    p.restore();
    QPainterPath palette;
    palette.addEllipse(QRectF(36, 120, 62, 46));
    QPainterPath thumb;
    thumb.addEllipse(QRectF(70, 146, 13, 10));
    // The thumb hole is cut out of the shape rather than painted on, so whatever lies behind the
    // palette shows through it.
    palette = palette.subtracted(thumb);
    fillShape(p, palette, art.color(QStringLiteral("fur")), art.color(QStringLiteral("furShade")),
              art.color(QStringLiteral("furOutline")), 0.4);
    const char *blobs[] = {"blue", "orange", "green", "blueDark", "orangeLight"};
    const QPointF at[] = {{49, 134}, {62, 128}, {77, 131}, {86, 141}, {48, 149}};
    // Colours and positions are paired by index, and the count of 5 is written out here: a new
    // blob needs an entry in both lists and a higher limit.
    for (int i = 0; i < 5; ++i) {
      QPainterPath b;
      b.addEllipse(at[i], 5, 4.2);
      fillShape(p, b, lighter(art.color(QLatin1String(blobs[i])), 0.2), art.color(QLatin1String(blobs[i])),
                darker(art.color(QLatin1String(blobs[i])), 0.3), 0.4);
    }
    p.save();
    // The brush is built upright around its own origin, bristles at the top, then turned 50
    // degrees anticlockwise. Its tip therefore points up and left, near (50, 174), and the handle
    // runs down to the right.
    p.translate(64, 186);
    p.rotate(-50);
    fillShape(p, roundRect(QRectF(-3, -4, 6, 40), 3), art.color(QStringLiteral("orangeLight")),
              art.color(QStringLiteral("orangeDark")), art.color(QStringLiteral("furOutline")), 0.3);
    // The metal sleeve reaches from -12 to -3 and the handle starts at -4. Drawn second, the
    // sleeve covers the joint.
    fillShape(p, roundRect(QRectF(-3.5, -12, 7, 9), 1), art.color(QStringLiteral("grey2")),
              art.color(QStringLiteral("grey4")), art.color(QStringLiteral("grey5")), 0.3);
    QPainterPath tip;
    tip.moveTo(-3.5, -12);
    // The control point at -24 is not reached: the curve peaks halfway, at -18.
    tip.quadTo(0, -24, 3.5, -12);
    tip.closeSubpath();
    fillShape(p, tip, art.color(QStringLiteral("blueLight")), art.color(QStringLiteral("blue")),
              art.color(QStringLiteral("blueInk")), 0);
    p.restore();
  }
  // Drawn last in both versions, so the mascot stands in front of the scene.
  mascotAt(p, art, QPointF(52, 168), 0.85, Pose::Sit);
  return img;
}

QImage joy(Art &art) {
  QImage img = canvas(199, 197);
  QPainter p(&img);
  prepare(p);
  // Unlike the other pictures' words, these come from an array at the top level of the settings,
  // not from inside a section.
  const QJsonArray words = art.rootArray(QStringLiteral("joy"));
  p.fillRect(pictureRect(img), vgrad(pictureRect(img), lighter(art.color(QStringLiteral("bluePale")), 0.2), art.color(QStringLiteral("white"))));
  cornerWeb(p, art, QPointF(0, 197), 110, 270, 360);
  text(art, p, QRectF(6, 6, 187, 24), words.at(0).toString(), art.font(20, true), art.color(QStringLiteral("blueDark")));
  text(art, p, QRectF(6, 28, 187, 26), words.at(1).toString(), art.font(22, true), art.color(QStringLiteral("green")),
       Align::Center, alpha(art.color(QStringLiteral("greenDark")), 0.3));
  // The globe with the page on it, and the mascot cheering.
  drawGlobe(p, QPointF(128, 150), 40, art);
  // The page leans over the globe, so it must come after it. The shadow is the page's own size
  // moved by 2, inside the same rotation.
  p.save();
  p.translate(136, 78);
  p.rotate(10);
  p.setPen(Qt::NoPen);
  p.setBrush(alpha(art.color(QStringLiteral("grey5")), 0.25));
  p.drawRect(QRectF(2, 2, 34, 44));
  drawPageIcon(p, QRectF(0, 0, 34, 44), art, art.color(QStringLiteral("green")));
  p.restore();
  // The tick comes after the restore and so stays upright, by the tilted page's lower right
  // corner, which lands near (162, 127).
  drawCheck(p, QPointF(170, 122), 13, art);
  shadowUnder(p, art, QPointF(56, 186), 44, 5);
  mascotAt(p, art, QPointF(8, 72), 1.8, Pose::Cheer);
  for (const QPointF &s : {QPointF(18, 66), QPointF(112, 64), QPointF(186, 86), QPointF(94, 120)})
    drawStar(p, s, 6, 2.4, art.color(QStringLiteral("orangeLight")));
  return img;
}

QImage makerLogo(Art &art) {
  QImage img = canvas(85, 41);
  QPainter p(&img);
  prepare(p);
  const QJsonObject maker = art.section(QStringLiteral("maker"));
  // The mark: a rounded tile with a "V" of two strokes, blue and orange.
  const QRectF tile(1.5, 8.5, 24, 24);
  fillShape(p, roundRect(tile, 5), art.color(QStringLiteral("white")), art.color(QStringLiteral("grey2")),
            art.color(QStringLiteral("grey4")), 0.4);
  QPen a(art.color(QStringLiteral("blue")), 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(a);
  // Both strokes end at (13.5, 27), where their round caps merge into the point of the V. The
  // orange one is drawn second and lies on top there.
  p.drawLine(QPointF(7, 14), QPointF(13.5, 27));
  a.setColor(art.color(QStringLiteral("orange")));
  // The painter holds its own copy of the pen, so the new colour has no effect until the pen is
  // set again.
  p.setPen(a);
  p.drawLine(QPointF(13.5, 27), QPointF(20, 14));
  // Both text boxes end at x = 85, the picture's right edge, so a longer name or tagline has no
  // spare room there.
  text(art, p, QRectF(28, 6, 57, 20), maker.value(QStringLiteral("name")).toString(), art.font(16, true),
       art.color(QStringLiteral("blueInk")), Align::Left);
  text(art, p, QRectF(29, 23, 56, 13), maker.value(QStringLiteral("tagline")).toString(), art.font(10, false, true),
       art.color(QStringLiteral("grey5")), Align::Left);
  return img;
}

QImage placeholder(Art &art) {
  QImage img = canvas(83, 98);
  QPainter p(&img);
  prepare(p);
  // An empty page waiting for a choice, with the mascot beside it.
  const QRectF page(14.5, 2.5, 62, 72);
  QPen dash(art.color(QStringLiteral("grey3")), 1.2, Qt::DashLine);
  // Dash lengths count in pen widths: at 1.2 wide, 3 and 2 give dashes of 3.6 with gaps of 2.4.
  dash.setDashPattern({3, 2});
  p.setPen(dash);
  p.setBrush(lighter(art.color(QStringLiteral("bluePale")), 0.5));
  p.drawRoundedRect(page, 3, 3);
  text(art, p, QRectF(16, 14, 58, 40), QStringLiteral("?"), art.font(36, true), art.color(QStringLiteral("blueLight")));
  shadowUnder(p, art, QPointF(30, 94), 26, 3);
  mascotAt(p, art, QPointF(0, 40), 0.92, Pose::Sit);
  return img;
}

}  // namespace

// Each picture is painted from scratch and none uses another's result, so the calls can be
// reordered. The names are the keys the pictures are stored under and must stay distinct, or two
// pictures would compete for one entry.
void makeScreens(Art &art, Outputs &out) {
  out.bitmaps.insert(QStringLiteral("SPLASH_BACK"), splash(art));
  out.bitmaps.insert(QStringLiteral("VBSlab"), greeting(art));
  out.bitmaps.insert(QStringLiteral("Wizard_Style"), wizardSide(art, false));
  out.bitmaps.insert(QStringLiteral("Wizard_Server"), wizardSide(art, true));
  out.bitmaps.insert(QStringLiteral("Joy"), joy(art));
  out.bitmaps.insert(QStringLiteral("Logo"), makerLogo(art));
  out.bitmaps.insert(QStringLiteral("Preview"), placeholder(art));
}

}  // namespace art
