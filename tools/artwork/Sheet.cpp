// A contact sheet of the artwork: every picture twice its size on the
// window's silver, labelled, plus the toolbar as the window shows it with
// each lit segment laid over it and the mascot combined in while walking.

#include "Art.h"
#include "Gif.h"

#include <cmath>

namespace art {

namespace {

// Combines the sprite into the canvas by exclusive-or. The mask drops the sprite's alpha byte, so
// the canvas keeps its own alpha, and black sprite pixels change nothing. Pixels that fall outside
// the canvas are skipped, and a null sprite has no rows to loop over.
void xorInto(QImage &canvas, const QImage &sprite, int x, int y) {
  const QImage src = sprite.convertToFormat(QImage::Format_RGB32);
  for (int row = 0; row < src.height(); ++row)
    for (int col = 0; col < src.width(); ++col) {
      const int cx = x + col, cy = y + row;
      if (cx < 0 || cy < 0 || cx >= canvas.width() || cy >= canvas.height()) continue;
      canvas.setPixel(cx, cy, canvas.pixel(cx, cy) ^ (src.pixel(col, row) & 0x00FFFFFFu));
    }
}

}  // namespace

// Gathers labelled images first, the composed views ahead of the single pictures, then runs one
// layout routine twice: once for the height, once to paint. A composed view is left out when its
// base bitmap is absent.
QImage contactSheet(const Art &art, const Outputs &out) {
  struct Item {
    QString label;
    QImage image;
  };
  std::vector<Item> items;
  // The toolbar as the window shows it.
  const QImage bar = out.bitmaps.value(QStringLiteral("Toolbar")).convertToFormat(QImage::Format_ARGB32);
  // These must equal the litLefts setting, because makeToolbar cuts each lit segment at those
  // positions. A differing value would show a seam.
  const int lefts[5] = {0, 103, 230, 354, 481};
  for (int k = 0; k < 5 && !bar.isNull(); ++k) {
    // Each view starts from a fresh copy, so just one segment is lit in it.
    QImage view = bar.copy();
    QPainter p(&view);
    p.drawImage(lefts[k], 0, out.bitmaps.value(QStringLiteral("Toolbutt%1").arg(k + 1)));
    p.end();
    items.push_back({QStringLiteral("Toolbar with step %1 lit").arg(k), view});
  }
  if (!bar.isNull()) {
    QImage walk = bar.copy();
    const int xs[5] = {24, 156, 284, 408, 532};
    // Even k takes WindyDog and odd k its mirror image. The row 12 has to match mascotTop: each
    // sprite row holds the wanted colour xor the body colour of one toolbar row, and the body
    // colour cancels out only on that same row.
    for (int k = 0; k < 5; ++k)
      xorInto(walk, out.bitmaps.value(k % 2 ? QStringLiteral("WindyDogB") : QStringLiteral("WindyDog")), xs[k], 12);
    items.push_back({QStringLiteral("Toolbar with the mascot combined in (xor)"), walk});
  }
  // The build area as the window lays it out: bricks in the tray, a few
  // blocks on the page (the second one current) and the shredder.
  if (out.bitmaps.contains(QStringLiteral("Page_Back"))) {
    QImage panel(301, 273, QImage::Format_ARGB32);
    panel.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&panel);
    p.drawImage(0, 1, out.bitmaps.value(QStringLiteral("Page_Back")));
    const char *bricks[7] = {"PARA", "LINK", "IMAGE", "HEADING", "EMAIL", "LINE", "SOUND"};
    for (int k = 0; k < 7; ++k) p.drawImage(1, 1 + 22 * k, out.bitmaps.value(QLatin1String(bricks[k])));
    // Indices into bricks, from top to bottom: HEADING, PARA, IMAGE, LINK, SOUND. Row 1 adds "_H",
    // so it fetches PARA_H.
    const int column[5] = {3, 0, 2, 1, 6};
    for (int r = 0; r < 5; ++r)
      p.drawImage(199, r * 31 + 1,
                  out.bitmaps.value(QLatin1String(bricks[column[r]]) + (r == 1 ? QStringLiteral("_H") : QString())));
    p.drawImage(-10, 248, out.bitmaps.value(QStringLiteral("Page_BuzzBack")));
    p.setPen(Qt::black);
    QFont f(art.family());
    f.setPixelSize(11);
    p.setFont(f);
    // This drawText overload takes the baseline, so the font's pixel size is added to the top of
    // the line: 163 + 11 = 174.
    p.drawText(17, 163 + 11, QStringLiteral(" Web Blocks"));
    p.drawText(3, 223 + 11, QStringLiteral("Delete Web Block"));
    p.end();
    items.push_back({QStringLiteral("Build area as laid out"), panel});
  }
  if (out.bitmaps.contains(QStringLiteral("Web_Back"))) {
    QImage web = out.bitmaps.value(QStringLiteral("Web_Back")).convertToFormat(QImage::Format_ARGB32);
    QPainter p(&web);
    p.drawImage(320, 114, out.bitmaps.value(QStringLiteral("Web_PageFlash")));
    p.drawImage(172, 92, out.bitmaps.value(QStringLiteral("Web_Vant")));
    p.setPen(Qt::black);
    QFont f(art.family());
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(-2, 54 + 11, QStringLiteral("Rotate Web"));
    p.drawText(355, 55 + 11, QStringLiteral("Rotate Web"));
    p.drawText(QRect(109, 194, 195, 13), Qt::AlignCenter, QStringLiteral("Click the logo to visit  Vantrel"));
    p.end();
    items.push_back({QStringLiteral("Send step web as laid out"), web});
  }
  for (auto it = out.bitmaps.begin(); it != out.bitmaps.end(); ++it) items.push_back({it.key(), it.value()});
  for (auto it = out.cursors.begin(); it != out.cursors.end(); ++it) items.push_back({QStringLiteral("cursor ") + it.key(), it.value()});
  for (auto it = out.anims.begin(); it != out.anims.end(); ++it)
    for (size_t i = 0; i < it.value().size(); ++i)
      items.push_back({QStringLiteral("%1 frame %2").arg(it.key()).arg(i + 1), it.value()[i]});
  for (auto it = out.gifs.begin(); it != out.gifs.end(); ++it) {
    // Encodes and reads back, so the sheet shows what the encoder really produced. Only the first
    // frame is loaded.
    const QImage decoded = QImage::fromData(encodeGif(it.value()), "GIF");
    items.push_back({it.key() + QStringLiteral(".gif (decoded)"), decoded});
  }

  const int width = 1320, pad = 14, scale = 2;
  QFont labelFont(art.family());
  labelFont.setPixelSize(12);
  // Flow layout, first to measure, then to draw.
  auto layout = [&](QPainter *p) {
    int x = pad, y = pad, rowH = 0;
    for (const Item &it : items) {
      // The 18 extra rows hold a 2 pixel gap and a 16 pixel label. A 64 by 59 sprite takes 128 by
      // 136.
      const int w = std::max(it.image.width() * scale, 90), h = it.image.height() * scale + 18;
      // A 620 pixel toolbar ends at 14 + 1240 = 1254, within the limit of 1306, but the next item
      // would start at 1268 and wraps.
      if (x + w > width - pad) {
        x = pad;
        y += rowH + pad;
        rowH = 0;
      }
      if (p) {
        p->drawImage(QRect(x, y, it.image.width() * scale, it.image.height() * scale), it.image);
        p->setPen(QColor(0x20, 0x20, 0x20));
        p->drawText(QRect(x, y + it.image.height() * scale + 2, std::max(w, 200), 16), Qt::AlignLeft, it.label);
      }
      x += w + pad;
      rowH = std::max(rowH, h);
    }
    return y + rowH + pad;
  };
  // The image needs its height before it can be created, so this pass measures without a painter.
  const int height = layout(nullptr);
  QImage sheet(width, height, QImage::Format_RGB32);
  sheet.fill(QColor(0xC0, 0xC0, 0xC0));
  QPainter p(&sheet);
  p.setFont(labelFont);
  // Without smoothing, each source pixel becomes a crisp 2 by 2 block.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  layout(&p);
  return sheet;
}

}  // namespace art
