/*
 * Turns a picture into the bytes of a single-frame GIF. encodeGif counts the opaque colours, has
 * medianCut reduce them to a palette, maps each pixel to a palette index and hands the result to
 * encodeGifIndexed, which writes header, colour table and image data in the order the format
 * fixes. There lzw compresses the indices and passes codes of growing width to BitWriter, which
 * appends them in length-prefixed blocks to the same output array. Null pictures and sizes or
 * palettes out of range give an empty array, not a partial stream.
 */
#include "Gif.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace art {

namespace {

// Low byte first, as GIF stores its numbers: 301 is 0x012D and goes out as 2D 01.
void put16(QByteArray &out, int v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>((v >> 8) & 0xFF));
}

// Packs codes least significant bit first into 255-byte sub-blocks.
class BitWriter {
 public:
  explicit BitWriter(QByteArray &out) : m_out(out) {}
  void write(int code, int bits) {
    // At most 7 bits are left over between calls and lzw's codes have at most 12, so no more than
    // 19 of the 32 bits are in use.
    m_acc |= static_cast<quint32>(code) << m_count;
    m_count += bits;
    while (m_count >= 8) {
      byte(static_cast<char>(m_acc & 0xFF));
      m_acc >>= 8;
      m_count -= 8;
    }
  }
  // Call once, after the last code: it pads the leftover bits with zeros to a full byte and writes
  // the partly filled block.
  void finish() {
    if (m_count > 0) byte(static_cast<char>(m_acc & 0xFF));
    m_acc = 0;
    m_count = 0;
    flushBlock();
    m_out.append('\0');  // block terminator
  }

 private:
  void byte(char b) {
    m_block.append(b);
    if (m_block.size() == 255) flushBlock();
  }
  void flushBlock() {
    // A block of length 0 would read as the terminator and cut the image data short.
    if (m_block.isEmpty()) return;
    m_out.append(static_cast<char>(m_block.size()));
    m_out.append(m_block);
    m_block.clear();
  }
  QByteArray &m_out;
  QByteArray m_block;
  quint32 m_acc = 0;
  int m_count = 0;
};

void lzw(QByteArray &out, const QByteArray &indices, int minCodeSize) {
  const int clear = 1 << minCodeSize;
  const int eoi = clear + 1;
  out.append(static_cast<char>(minCodeSize));
  BitWriter bits(out);
  // Dictionary: (prefix code << 8 | next index) -> code.
  QHash<quint32, int> dict;
  int codeSize = minCodeSize + 1;
  int maxCode = eoi;  // highest code in use
  bits.write(clear, codeSize);
  int cur = -1;
  for (char c : indices) {
    // Through unsigned char, because plain char may be signed and indices from 128 up would turn
    // negative.
    const int px = static_cast<unsigned char>(c);
    if (cur < 0) {
      cur = px;
      continue;
    }
    const quint32 key = (static_cast<quint32>(cur) << 8) | static_cast<quint32>(px);
    const auto it = dict.constFind(key);
    if (it != dict.constEnd()) {
      cur = *it;
      continue;
    }
    bits.write(cur, codeSize);
    dict.insert(key, ++maxCode);
    // The reader adds its entry one code later but widens at the same
    // moment, so both sides change code size in step.
    if (maxCode >= (1 << codeSize) && codeSize < 12) ++codeSize;
    if (maxCode == 4095) {
      // The clear code itself still goes out at the old width; only the codes after it start
      // narrow again. The pending px is kept and begins the first string of the new dictionary.
      bits.write(clear, codeSize);
      dict.clear();
      codeSize = minCodeSize + 1;
      maxCode = eoi;
    }
    cur = px;
  }
  if (cur >= 0) {
    bits.write(cur, codeSize);
    // The reader adds an entry for this last code too, which may widen the
    // end code.
    if (maxCode < 4095) {
      ++maxCode;
      if (maxCode >= (1 << codeSize) && codeSize < 12) ++codeSize;
    }
  }
  bits.write(eoi, codeSize);
  bits.finish();
}

struct Box {
  std::vector<std::pair<QRgb, int>> colours;  // colour and pixel count
};

// Median cut: split the box with the widest channel range at its weighted
// median until there are enough boxes; each box's mean is one colour.
QVector<QRgb> medianCut(const QHash<QRgb, int> &histogram, int wanted) {
  std::vector<Box> boxes(1);
  for (auto it = histogram.begin(); it != histogram.end(); ++it) boxes[0].colours.emplace_back(it.key(), it.value());
  if (boxes[0].colours.empty()) return {};
  auto channel = [](QRgb c, int ch) { return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c); };
  while (static_cast<int>(boxes.size()) < wanted) {
    int best = -1, bestRange = 0, bestChannel = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].colours.size() < 2) continue;
      for (int ch = 0; ch < 3; ++ch) {
        int lo = 255, hi = 0;
        for (const auto &[c, n] : boxes[i].colours) {
          lo = std::min(lo, channel(c, ch));
          hi = std::max(hi, channel(c, ch));
        }
        if (hi - lo > bestRange) {
          bestRange = hi - lo;
          best = static_cast<int>(i);
          bestChannel = ch;
        }
      }
    }
    // No box has two differing colours left, so the palette comes out smaller than wanted and
    // holds each colour exactly.
    if (best < 0) break;
    auto &cs = boxes[best].colours;
    std::sort(cs.begin(), cs.end(),
              [&](const auto &a, const auto &b) { return channel(a.first, bestChannel) < channel(b.first, bestChannel); });
    long total = 0;
    for (const auto &e : cs) total += e.second;
    long run = 0;
    // The cut stays between 1 and size - 1, so neither half is empty. Counts 5, 1, 1 cut after the
    // first colour (5 * 2 >= 7); counts 1, 1, 5 run to the end and cut after the second.
    size_t cut = 1;
    for (size_t i = 0; i + 1 < cs.size(); ++i) {
      run += cs[i].second;
      cut = i + 1;
      if (run * 2 >= total) break;
    }
    Box other;
    other.colours.assign(cs.begin() + static_cast<long>(cut), cs.end());
    cs.erase(cs.begin() + static_cast<long>(cut), cs.end());
    // Growing the vector can move the boxes, so cs must not be used after this.
    boxes.push_back(std::move(other));
  }
  QVector<QRgb> palette;
  for (const Box &b : boxes) {
    double r = 0, g = 0, bl = 0, n = 0;
    for (const auto &[c, count] : b.colours) {
      r += qRed(c) * double(count);
      g += qGreen(c) * double(count);
      bl += qBlue(c) * double(count);
      n += count;
    }
    palette.push_back(qRgb(int(r / n + 0.5), int(g / n + 0.5), int(bl / n + 0.5)));
  }
  return palette;
}

}  // namespace

QByteArray encodeGifIndexed(int width, int height, const QByteArray &indices, const QVector<QRgb> &palette,
                            int transparent) {
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return {};
  if (indices.size() != qsizetype(width) * height || palette.isEmpty() || palette.size() > 256) return {};
  int tableBits = 1;  // the table holds 2^tableBits colours
  while ((1 << tableBits) < palette.size()) ++tableBits;
  QByteArray out("GIF89a");
  put16(out, width);
  put16(out, height);
  out.append(static_cast<char>(0x80 | (7 << 4) | (tableBits - 1)));
  out.append('\0');  // background colour index
  out.append('\0');  // pixel aspect ratio
  for (int i = 0; i < (1 << tableBits); ++i) {
    // Entries past the palette are filled with black: 5 colours need 3 bits, so 3 of the 8 entries
    // are padding.
    const QRgb c = i < palette.size() ? palette[i] : 0;
    out.append(static_cast<char>(qRed(c)));
    out.append(static_cast<char>(qGreen(c)));
    out.append(static_cast<char>(qBlue(c)));
  }
  if (transparent >= 0) {
    // This block must come before the image descriptor it applies to.
    out.append("\x21\xF9\x04", 3);
    out.append('\x01');
    put16(out, 0);
    out.append(static_cast<char>(transparent));
    out.append('\0');
  }
  out.append('\x2C');
  put16(out, 0);
  put16(out, 0);
  put16(out, width);
  put16(out, height);
  out.append('\0');
  // GIF allows no code size below 2, so even a two-colour picture uses 2 here.
  lzw(out, indices, std::max(2, tableBits));
  out.append('\x3B');
  return out;
}

QByteArray encodeGif(const QImage &image) {
  if (image.isNull()) return {};
  const QImage src = image.convertToFormat(QImage::Format_ARGB32);
  QHash<QRgb, int> histogram;
  bool anyTransparent = false;
  for (int y = 0; y < src.height(); ++y) {
    const QRgb *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
    for (int x = 0; x < src.width(); ++x) {
      if (qAlpha(line[x]) < 128)
        anyTransparent = true;
      else
        ++histogram[line[x] | 0xFF000000u];
    }
  }
  // One slot is held back for the transparent entry, which is appended last and so has the index
  // medianCut's size gives.
  QVector<QRgb> palette = medianCut(histogram, anyTransparent ? 255 : 256);
  const int transparent = anyTransparent ? static_cast<int>(palette.size()) : -1;
  if (anyTransparent) palette.push_back(qRgb(255, 255, 255));
  QHash<QRgb, int> nearest;
  auto indexOf = [&](QRgb c) {
    const auto it = nearest.constFind(c);
    if (it != nearest.constEnd()) return *it;
    int best = 0;
    long bestD = -1;
    // Leaves out the transparent entry; otherwise an opaque white pixel could match its white and
    // vanish.
    const int limit = anyTransparent ? static_cast<int>(palette.size()) - 1 : static_cast<int>(palette.size());
    for (int i = 0; i < limit; ++i) {
      const long dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]), db = qBlue(c) - qBlue(palette[i]);
      const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
      if (bestD < 0 || d < bestD) {
        bestD = d;
        best = i;
      }
    }
    nearest.insert(c, best);
    return best;
  };
  QByteArray indices;
  indices.reserve(qsizetype(src.width()) * src.height());
  for (int y = 0; y < src.height(); ++y) {
    const QRgb *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
    for (int x = 0; x < src.width(); ++x)
      indices.append(static_cast<char>(qAlpha(line[x]) < 128 ? transparent : indexOf(line[x] | 0xFF000000u)));
  }
  if (palette.isEmpty()) palette.push_back(qRgb(255, 255, 255));
  return encodeGifIndexed(src.width(), src.height(), indices, palette, transparent);
}

}  // namespace art
