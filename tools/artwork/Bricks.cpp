// Web Block bricks: one per kind for the toolbox and the page column, the
// highlighted brick of the current block, and the detail panels' titles.

#include "Art.h"

#include <QJsonArray>

namespace art {

namespace {

// The position is the kind number: it also picks the glyph and the entries of the names and titles
// arrays, so all of them must be reordered together.
const char *const kNames[7] = {"PARA", "LINK", "IMAGE", "HEADING", "EMAIL", "LINE", "SOUND"};

QImage brick(Art &art, int kind, const QString &label, bool highlighted) {
  QImage img = canvas(95, 22);
  QPainter p(&img);
  prepare(p);
  // Half pixel edges let the 1 pixel outline cover whole pixels instead of blurring over two.
  const QRectF r(0.5, 1.5, 94, 19);
  const QPainterPath shape = roundRect(r, 4);
  if (highlighted) {
    fillShape(p, shape, art.color(QStringLiteral("white")), lighter(art.color(QStringLiteral("bluePale")), 0.2),
              Qt::transparent, 0.5);
    // The 2 pixel orange stroke runs half a pixel further in, so its outer edge matches that of
    // the thin dark stroke painted over it. One pixel of dark orange remains outside and one of
    // orange inside.
    p.setPen(QPen(art.color(QStringLiteral("orange")), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3.5));
    p.setPen(QPen(art.color(QStringLiteral("orangeDark")), 1.0));
    p.drawPath(shape);
  } else {
    fillShape(p, shape, art.color(QStringLiteral("white")), art.color(QStringLiteral("grey2")),
              art.color(QStringLiteral("grey4")), 0.4);
  }
  // The kind's picture on a small tile.
  const QRectF tile(4.5, 4.5, 13, 13);
  const QColor top = highlighted ? art.color(QStringLiteral("orangeLight")) : art.color(QStringLiteral("blueLight"));
  const QColor bottom = highlighted ? art.color(QStringLiteral("orange")) : art.color(QStringLiteral("blue"));
  fillShape(p, roundRect(tile, 3), top, bottom,
            highlighted ? art.color(QStringLiteral("orangeDark")) : art.color(QStringLiteral("blueDark")), 0.3);
  drawKindGlyph(p, kind, tile.adjusted(0.5, 0.5, -0.5, -0.5), Qt::white,
                highlighted ? art.color(QStringLiteral("blueDark")) : art.color(QStringLiteral("orangeLight")));
  // Starts to the right of the tile, which ends at 17.5. A label wider than 70 is reported by
  // text() as a problem.
  text(art, p, QRectF(23, 2, 70, 18), label, art.font(12, true),
       highlighted ? art.color(QStringLiteral("blueInk")) : art.color(QStringLiteral("ink")), Align::Left);
  return img;
}

QImage title(Art &art, int kind, const QString &label) {
  QImage img = canvas(83, 16);
  QPainter p(&img);
  prepare(p);
  // The radius is half the band's height of 15, which gives fully round ends.
  const QPainterPath band = roundRect(QRectF(0.5, 0.5, 82, 15), 7.5);
  fillShape(p, band, art.color(QStringLiteral("blueLight")), art.color(QStringLiteral("blueDark")),
            art.color(QStringLiteral("blueInk")), 0.35);
  drawKindGlyph(p, kind, QRectF(5, 2.5, 11, 11), Qt::white, art.color(QStringLiteral("orangeLight")));
  text(art, p, QRectF(18, 1, 62, 14), label, art.font(11, true), Qt::white, Align::Center,
       alpha(art.color(QStringLiteral("blueInk")), 0.7));
  return img;
}

}  // namespace

// Stores three pictures per kind under names built from one base, such as LINK, LINK_H for the
// highlighted brick and LINK_T for the title. An array that is too short yields empty labels, not
// an error.
void makeBricks(Art &art, Outputs &out) {
  const QJsonObject cfg = art.section(QStringLiteral("bricks"));
  const QJsonArray names = cfg.value(QStringLiteral("names")).toArray();
  const QJsonArray titles = cfg.value(QStringLiteral("titles")).toArray();
  for (int k = 0; k < 7; ++k) {
    const QString base = QLatin1String(kNames[k]);
    out.bitmaps.insert(base, brick(art, k, names.at(k).toString(), false));
    out.bitmaps.insert(base + QStringLiteral("_H"), brick(art, k, names.at(k).toString(), true));
    out.bitmaps.insert(base + QStringLiteral("_T"), title(art, k, titles.at(k).toString()));
  }
}

}  // namespace art
