// The toolbar: four step segments and the product logo, drawn as arrows that
// point on to the next step. A lit segment is the same toolbar drawn with
// that one segment brighter, cut out at the left and width where the window
// lays it, so it covers the plain toolbar without a seam.

#include "Art.h"

#include <QJsonArray>

#include <cmath>

namespace art {

namespace {

struct Geometry {
  int height = 96;
  double top = 3, bottom = 93, mid = 48, gap = 3;
  std::vector<int> lefts, widths;
  int mascotTop = 12;
  double badgeY = 27, badgeR = 12;

  int right(int k) const { return lefts[k] + widths[k]; }
  // Depth of the arrow between segment k and k + 1.
  double depth(int k) const { return right(k) - lefts[k + 1]; }
  // X of the boundary between segment k and k + 1 at row y.
  double boundary(int k, double y) const { return lefts[k + 1] + depth(k) * (1 - std::abs(y - mid) / mid); }
  double leftEdge(int k, double y) const { return k == 0 ? 4 : boundary(k - 1, y) + gap / 2; }
  double rightEdge(int k, double y) const { return k == 4 ? 616 : boundary(k, y) - gap / 2; }
};

Geometry geometry(const Art &art) {
  const QJsonObject t = art.section(QStringLiteral("toolbar"));
  Geometry g;
  g.height = t.value(QStringLiteral("height")).toInt(96);
  g.top = t.value(QStringLiteral("top")).toDouble(3);
  g.bottom = t.value(QStringLiteral("bottom")).toDouble(93);
  g.mid = g.height / 2.0;
  g.gap = t.value(QStringLiteral("gap")).toDouble(3);
  for (const QJsonValue &v : t.value(QStringLiteral("litLefts")).toArray()) g.lefts.push_back(v.toInt());
  for (const QJsonValue &v : t.value(QStringLiteral("litWidths")).toArray()) g.widths.push_back(v.toInt());
  g.mascotTop = t.value(QStringLiteral("mascotTop")).toInt(12);
  g.badgeY = t.value(QStringLiteral("badgeY")).toDouble(27);
  g.badgeR = t.value(QStringLiteral("badgeRadius")).toDouble(12);
  return g;
}

// A polygon with its corners rounded off by up to `radius`.
QPainterPath roundedPolygon(const std::vector<QPointF> &pts, const std::vector<double> &radii) {
  QPainterPath path;
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    const QPointF prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
    auto toward = [](QPointF a, QPointF b, double d) {
      const QPointF v = b - a;
      const double len = std::hypot(v.x(), v.y());
      return a + v * (std::min(d, len / 2) / len);
    };
    const QPointF a = toward(cur, prev, radii[i]), b = toward(cur, next, radii[i]);
    if (i == 0)
      path.moveTo(a);
    else
      path.lineTo(a);
    path.quadTo(cur, b);
  }
  path.closeSubpath();
  return path;
}

QPainterPath segmentPath(const Geometry &g, int k) {
  std::vector<QPointF> pts;
  std::vector<double> radii;
  // Top edge from left to right, down the right side, back along the bottom
  // and up the left side.
  pts.emplace_back(g.leftEdge(k, g.top), g.top);
  radii.push_back(k == 0 ? 7 : 2);
  pts.emplace_back(g.rightEdge(k, g.top), g.top);
  radii.push_back(k == 4 ? 7 : 2);
  if (k != 4) {
    pts.emplace_back(g.rightEdge(k, g.mid), g.mid);
    radii.push_back(3);
  }
  pts.emplace_back(g.rightEdge(k, g.bottom), g.bottom);
  radii.push_back(k == 4 ? 7 : 2);
  pts.emplace_back(g.leftEdge(k, g.bottom), g.bottom);
  radii.push_back(k == 0 ? 7 : 2);
  if (k != 0) {
    pts.emplace_back(g.leftEdge(k, g.mid), g.mid);
    radii.push_back(2);
  }
  return roundedPolygon(pts, radii);
}

// The widest box that lies inside segment k over rows y0..y1, for content.
QRectF contentBox(const Geometry &g, int k, double y0, double y1) {
  double left = -1e9, right = 1e9;
  for (double y = y0; y <= y1; y += 0.5) {
    left = std::max(left, g.leftEdge(k, y));
    right = std::min(right, g.rightEdge(k, y));
  }
  return QRectF(left + 3, y0, right - left - 6, y1 - y0);
}

// The body colours depend on the row only, so the mascot sprite can be made
// to show its true colours wherever it crosses a plain body.
QLinearGradient bodyGradient(const Geometry &g, const Art &art, bool lit) {
  QLinearGradient grad(QPointF(0, g.top), QPointF(0, g.bottom));
  const QColor blue = art.color(QStringLiteral("blue"));
  const QColor light = art.color(QStringLiteral("blueLight"));
  const QColor dark = art.color(QStringLiteral("blueDark"));
  if (lit) {
    grad.setColorAt(0, lighter(light, 0.45));
    grad.setColorAt(0.5, light);
    grad.setColorAt(1, mix(light, blue, 0.7));
  } else {
    grad.setColorAt(0, lighter(blue, 0.3));
    grad.setColorAt(0.5, blue);
    grad.setColorAt(1, dark);
  }
  return grad;
}

struct Look {
  bool plugin = false;
  int lit = -1;          // the brighter segment, or none
  bool content = true;   // lettering and badges
};

void drawBadge(QPainter &p, const Art &art, const QPointF &c, double r, bool lit, const QString &digit) {
  QPainterPath disc;
  disc.addEllipse(c, r, r);
  if (lit)
    fillShape(p, disc, art.color(QStringLiteral("orangeLight")), art.color(QStringLiteral("orange")),
              art.color(QStringLiteral("orangeDark")), 0.35);
  else
    fillShape(p, disc, art.color(QStringLiteral("white")), art.color(QStringLiteral("bluePale")),
              art.color(QStringLiteral("blueInk")), 0);
  if (lit) {
    p.save();
    p.setPen(QPen(alpha(Qt::white, 0.9), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r + 1.6, r + 1.6);
    p.restore();
  }
  const QColor ink = lit ? QColor(Qt::white) : art.color(QStringLiteral("blueDark"));
  text(const_cast<Art &>(art), p, QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), digit,
       art.font(16, true), ink, Align::Center, lit ? alpha(art.color(QStringLiteral("orangeDark")), 0.8) : Qt::transparent);
}

QImage render(Art &art, const Geometry &g, const Look &look) {
  const QJsonObject t = art.section(QStringLiteral("toolbar"));
  QImage img = canvas(640, g.height);
  QPainter p(&img);
  prepare(p);
  // Tray behind the segments.
  p.fillRect(pictureRect(img), vgrad(pictureRect(img), art.color(QStringLiteral("grey1")), art.color(QStringLiteral("grey2"))));
  p.fillRect(QRect(0, g.height - 1, 640, 1), art.color(QStringLiteral("grey3")));
  p.fillRect(QRect(0, 0, 640, 1), art.color(QStringLiteral("white")));

  const QColor shadow = alpha(art.color(QStringLiteral("blueInk")), 0.65);
  for (int k = 0; k < 5; ++k) {
    const bool lit = look.lit == k;
    const QPainterPath shape = segmentPath(g, k);
    p.save();
    // A soft shadow under each arrow, inside the tray.
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(art.color(QStringLiteral("grey4")), 0.35));
    p.drawPath(shape.translated(0.0, 1.5));
    p.setBrush(bodyGradient(g, art, lit));
    p.drawPath(shape);
    p.setClipPath(shape);
    if (lit) {
      // The glow: a bright rim inside the arrow, fading inwards.
      for (int w = 9; w >= 3; w -= 2) {
        p.setPen(QPen(alpha(k == 4 ? art.color(QStringLiteral("greenLight")) : Qt::white, 0.16), w));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
      }
    }
    // A highlight along the top edge: light from above.
    p.setPen(QPen(alpha(Qt::white, lit ? 0.8 : 0.5), 1.0));
    p.drawLine(QPointF(0, g.top + 1.5), QPointF(640, g.top + 1.5));
    p.setClipping(false);
    const QColor edge = lit ? (k == 4 ? art.color(QStringLiteral("greenDark")) : art.color(QStringLiteral("orangeDark")))
                            : art.color(QStringLiteral("blueInk"));
    p.setPen(QPen(edge, lit ? 1.5 : 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.restore();

    if (!look.content) continue;
    const QRectF box = contentBox(g, k, 14, 80);
    const double cx = box.center().x();
    if (k < 4) {
      QJsonArray lines = t.value(QStringLiteral("steps")).toArray().at(k).toArray();
      if (k == 3 && look.plugin) lines = t.value(QStringLiteral("pluginStep4")).toArray();
      drawBadge(p, art, QPointF(cx, g.badgeY), g.badgeR, lit, QString::number(k + 1));
      text(art, p, QRectF(box.left(), 43, box.width(), 18), lines.at(0).toString(), art.font(16, true), Qt::white,
           Align::Center, shadow);
      text(art, p, QRectF(box.left(), 61, box.width(), 16), lines.at(1).toString(), art.font(13, true),
           lit ? QColor(Qt::white) : lighter(art.color(QStringLiteral("bluePale")), 0.3), Align::Center, shadow);
    } else {
      const QJsonObject prod = art.section(QStringLiteral("product"));
      // The logo: a web mark, then the two words of the name.
      const QPointF mark(cx, g.badgeY - 1);
      if (lit) {
        drawCheck(p, mark, g.badgeR, art);
      } else {
        p.save();
        p.setPen(QPen(alpha(Qt::white, 0.9), 1.2));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 4; ++i) {
          const double a = i * M_PI / 4;
          p.drawLine(mark + QPointF(std::cos(a), std::sin(a)) * 11, mark - QPointF(std::cos(a), std::sin(a)) * 11);
        }
        p.drawEllipse(mark, 4, 4);
        p.drawEllipse(mark, 8, 8);
        p.restore();
        drawStar(p, mark + QPointF(7, -7), 4.5, 2, art.color(QStringLiteral("orangeLight")));
      }
      text(art, p, QRectF(box.left(), 40, box.width(), 21), prod.value(QStringLiteral("first")).toString(),
           art.font(19, true), Qt::white, Align::Center, shadow);
      text(art, p, QRectF(box.left(), 60, box.width(), 17), prod.value(QStringLiteral("second")).toString(),
           art.font(14, true), art.color(QStringLiteral("orangeLight")), Align::Center, shadow);
      if (look.plugin)
        text(art, p, QRectF(box.left(), 77, box.width(), 12), t.value(QStringLiteral("pluginNote")).toString(),
             art.font(10, true), lighter(art.color(QStringLiteral("bluePale")), 0.3), Align::Center, shadow);
    }
  }
  return img;
}

// Makes a sprite that, combined into the toolbar by exclusive-or, shows the
// mascot in its own colours wherever it crosses a plain segment body: each
// pixel is the wanted colour exclusive-or the body colour of its row. Where
// the figure is absent the sprite is black, which leaves the toolbar as it is.
QImage mascotSprite(Art &art, const Geometry &g, const QImage &plainBars, int sampleX) {
  // In device pixels: the window combines the sprite at the device pixel
  // of the mascot's place, whose top row is this one.
  QImage want = canvas(64, 59);
  const int top = devicePixel(g.mascotTop), column = devicePixel(sampleX);
  std::vector<QRgb> rows(want.height());
  for (int y = 0; y < want.height(); ++y) {
    rows[y] = plainBars.pixel(column, top + y) & 0x00FFFFFFu;
    for (int x = 0; x < want.width(); ++x) want.setPixel(x, y, 0xFF000000u | rows[y]);
  }
  {
    QPainter p(&want);
    prepare(p);
    drawMascot(p, art, Pose::Walk);
  }
  QImage sprite(want.size(), QImage::Format_RGB32);
  sprite.setDevicePixelRatio(want.devicePixelRatio());
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x)
      sprite.setPixel(x, y, 0xFF000000u | ((want.pixel(x, y) & 0x00FFFFFFu) ^ rows[y]));
  return sprite;
}

}  // namespace

void makeToolbar(Art &art, Outputs &out) {
  const Geometry g = geometry(art);
  if (g.lefts.size() != 5 || g.widths.size() != 5) {
    art.problem(QStringLiteral("toolbar needs five lit lefts and widths"));
    return;
  }
  for (bool plugin : {false, true}) {
    const QString prefix = plugin ? QStringLiteral("VX4") : QString();
    const QImage plain = render(art, g, Look{plugin, -1, true});
    out.bitmaps.insert(prefix + QStringLiteral("Toolbar"), crop(plain, 0, 0, 620, g.height));
    for (int k = plugin ? 2 : 0; k < 5; ++k) {
      const QImage lit = render(art, g, Look{plugin, k, true});
      out.bitmaps.insert(prefix + QStringLiteral("Toolbutt%1").arg(k + 1),
                         crop(lit, g.lefts[k], 0, g.widths[k], g.height));
    }
  }
  // Sample the body colours in a column of segment 2 that holds no lettering.
  const QImage bars = render(art, g, Look{false, -1, false});
  const int sampleX = static_cast<int>(g.leftEdge(1, g.mid)) + 6;
  // The body colours do not change along a row, so the left-facing sprite
  // is the mirror image of the right-facing one.
  const QImage right = mascotSprite(art, g, bars, sampleX);
  out.bitmaps.insert(QStringLiteral("WindyDog"), right);
  out.bitmaps.insert(QStringLiteral("WindyDogB"), right.mirrored(true, false));
}

}  // namespace art
