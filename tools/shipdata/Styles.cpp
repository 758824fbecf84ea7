// The shipped styles and their tiled background pictures. Every tile is
// quiet: a pale (or, for the dark styles, a dark) ground with shapes only a
// little lighter or darker, so text in the style's colours stays readable
// wherever it falls on the picture. Each tile repeats without a seam.

#include "ShippedData.h"

#include "Art.h"
#include "Drawing.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vx::shipdata {

namespace {

// 0x00BBGGRR from a web colour written 0xRRGGBB.
TColor web(quint32 rrggbb) { return (rrggbb >> 16 & 0xFF) | (rrggbb & 0xFF00) | (rrggbb & 0xFF) << 16; }

// A tile whose every pixel comes from a formula.
QImage perPixel(int w, int h, const std::function<QColor(int, int)> &pixel) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, pixel(x, y).rgb());
  return img;
}

// A tile painted on a flat ground; what `draw` paints across an edge comes
// back in on the other side, so the tile repeats without a seam.
QImage wrapped(int w, int h, const QColor &ground, const std::function<void(QPainter &)> &draw) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(ground);
  QPainter p(&img);
  art::prepare(p);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      p.save();
      p.translate(dx * w, dy * h);
      draw(p);
      p.restore();
    }
  return img;
}

// Cream writing paper with a faint fibre.
QImage paperTile() {
  const QColor base(0xFB, 0xF6, 0xE9), fibre(0xEA, 0xE0, 0xC8);
  return perPixel(64, 64, [&](int x, int y) {
    const double n = noise(quint32(y * 64 + x));
    const double streak = 0.5 + 0.5 * std::sin((x + 2 * y) * 2 * M_PI / 32.0);
    return art::mix(base, fibre, n * n * 0.55 + streak * 0.06);
  });
}

// A pale blue sky with a few small white clouds.
QImage skyTile() {
  return wrapped(200, 150, QColor(0xDD, 0xEC, 0xFA), [](QPainter &p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF4, 0xF9, 0xFE));
    p.drawPath(cloudShape(48, 44, 0.9));
    p.drawPath(cloudShape(150, 112, 1.15));
    p.setBrush(QColor(0xEA, 0xF3, 0xFC));
    p.drawPath(cloudShape(128, 30, 0.55));
    p.drawPath(cloudShape(36, 132, 0.6));
  });
}

// Light green with leaves scattered at rest.
QImage leavesTile() {
  const QColor a(0xD6, 0xEA, 0xC8), b(0xCF, 0xE6, 0xC4), rib(0xE6, 0xF2, 0xDC);
  return wrapped(120, 120, QColor(0xEE, 0xF6, 0xE6), [&](QPainter &p) {
    drawLeaf(p, 22, 24, -35, 22, a, rib);
    drawLeaf(p, 78, 16, 20, 18, b, rib);
    drawLeaf(p, 54, 62, 65, 24, a, rib);
    drawLeaf(p, 104, 74, -10, 20, b, rib);
    drawLeaf(p, 20, 92, 40, 19, b, rib);
    drawLeaf(p, 82, 108, -60, 22, a, rib);
  });
}

// Soft turquoise water with slow waves.
QImage wavesTile() {
  return wrapped(120, 64, QColor(0xE3, 0xF4, 0xF4), [](QPainter &p) {
    p.setBrush(Qt::NoBrush);
    for (int row = 0; row < 2; ++row) {
      QPainterPath wave;
      const double y0 = 16 + row * 32;
      const double shift = row * 30;
      for (int x = -4; x <= 124; x += 2) {
        const double y = y0 + 4 * std::sin((x + shift) * 2 * M_PI / 120.0);
        if (x == -4)
          wave.moveTo(x, y);
        else
          wave.lineTo(x, y);
      }
      p.setPen(QPen(QColor(0xCB, 0xEA, 0xEA), 3.0, Qt::SolidLine, Qt::RoundCap));
      p.drawPath(wave);
      p.setPen(QPen(QColor(0xF2, 0xFB, 0xFB), 1.5, Qt::SolidLine, Qt::RoundCap));
      p.drawPath(wave.translated(0, -3));
    }
  });
}

// Confetti in pale tints of the palette on a warm white.
QImage confettiTile(const art::Art &art) {
  const QColor tints[] = {art::lighter(art.color(QStringLiteral("blue")), 0.72),
                          art::lighter(art.color(QStringLiteral("orange")), 0.62),
                          art::lighter(art.color(QStringLiteral("green")), 0.66), QColor(0xF8, 0xCC, 0xD8)};
  return wrapped(150, 150, QColor(0xFF, 0xF4, 0xF0), [&](QPainter &p) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
      const double x = noise(quint32(3 * i + 1)) * 150, y = noise(quint32(3 * i + 2)) * 150;
      const double turn = noise(quint32(3 * i + 3)) * 180;
      p.setBrush(tints[i % 4]);
      p.save();
      p.translate(x, y);
      p.rotate(turn);
      if (i % 3 == 0)
        p.drawEllipse(QPointF(0, 0), 3.2, 3.2);
      else
        p.drawRoundedRect(QRectF(-5, -2, 10, 4), 1.5, 1.5);
      p.restore();
    }
  });
}

// White squared paper: faint blue lines every 20 pixels, a little stronger
// every 100.
QImage squaresTile() {
  const QColor minor(0xE6, 0xEE, 0xF9), major(0xD0, 0xDF, 0xF3);
  return perPixel(100, 100, [&](int x, int y) {
    if (x == 99 || y == 99) return major;
    if (x % 20 == 19 || y % 20 == 19) return minor;
    return QColor(Qt::white);
  });
}

// A dark green board with the dust of wiped chalk.
QImage chalkTile() {
  const QColor board(0x24, 0x35, 0x2C), dust(0x3A, 0x4E, 0x43);
  return perPixel(128, 128, [&](int x, int y) {
    const double n = noise(quint32(y * 128 + x) + 7777u);
    // Broad wipes: slow waves that repeat on the tile's edges.
    const double wipe =
        0.5 + 0.5 * std::sin(2 * M_PI * (x / 128.0 + 2 * y / 128.0)) * std::cos(2 * M_PI * (3 * x / 128.0 - y / 128.0));
    return art::mix(board, dust, wipe * 0.22 + (n > 0.95 ? 0.45 : n * 0.12));
  });
}

}  // namespace

std::vector<Picture> Backgrounds() {
  return {
      {"backgrnd/paper.png", [](const art::Art &) { return paperTile(); }},
      {"backgrnd/sky.png", [](const art::Art &) { return skyTile(); }},
      {"backgrnd/leaves.png", [](const art::Art &) { return leavesTile(); }},
      {"backgrnd/waves.png", [](const art::Art &) { return wavesTile(); }},
      {"backgrnd/confetti.png", confettiTile},
      {"backgrnd/squares.png", [](const art::Art &) { return squaresTile(); }},
      {"backgrnd/chalk.png", [](const art::Art &) { return chalkTile(); }},
  };
}

TStyleList Styles() {
  TStyleList list;
  // Name, background, then the background, text, link, active link and
  // visited link colours.
  list.Styles = {
      {"Plain White", "", web(0xFFFFFF), web(0x000000), web(0x0000FF), web(0xCC0000), web(0x800080)},
      {"Writing Paper", "backgrnd/paper.png", web(0xFBF6E9), web(0x333333), web(0x1F5FAF), web(0xA4421A),
       web(0x6A4A9C)},
      {"Blue Sky", "backgrnd/sky.png", web(0xDDECFA), web(0x142B4C), web(0x0B52B8), web(0xA4421A), web(0x5A3E9E)},
      {"Garden", "backgrnd/leaves.png", web(0xEEF6E6), web(0x1E3A1E), web(0x1D5C8C), web(0xA4421A), web(0x6B4A8A)},
      {"Seaside", "backgrnd/waves.png", web(0xE3F4F4), web(0x0E3348), web(0x0A5A8A), web(0xA4421A), web(0x5A3E9E)},
      {"Party Time", "backgrnd/confetti.png", web(0xFFF4F0), web(0x4A1F2E), web(0xA3154A), web(0x1B4A9A),
       web(0x6A2C91)},
      {"Squared Paper", "backgrnd/squares.png", web(0xFFFFFF), web(0x1E2836), web(0x1B4A9A), web(0xB0300A),
       web(0x6A3D9A)},
      {"Sunshine", "", web(0xFFF6D5), web(0x3A2A10), web(0x9A4A00), web(0xB02A1A), web(0x6A3D9A)},
      {"Chalkboard", "backgrnd/chalk.png", web(0x24352C), web(0xF4F1E6), web(0xFFD27F), web(0xFFA98A), web(0xC5E1A5)},
      {"Midnight", "", web(0x101828), web(0xE8EEF8), web(0xFFC857), web(0xFF7A59), web(0x9AD1D4)},
  };
  return list;
}

}  // namespace vx::shipdata
