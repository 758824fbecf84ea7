/*
 * Turns stored bytes of unknown encoding into text or UTF-8. The bytes are first tested as strict
 * UTF-8, and if one sequence fails, the whole input is taken as Windows-1252. That order matters,
 * because the Windows-1252 table gives every byte a character and so cannot reject anything.
 */
#include "platform/TextCodec.h"

namespace vx {

bool IsValidUtf8(QByteArrayView bytes) {
  const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra;
    char32_t cp;
    // C0 and C1 could only start overlong forms, so two-byte sequences need no overlong check
    // below.
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra, so a sequence cut off by the end fails before
    // it is read.
    if (i + extra >= n) return false;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char cc = p[i + k];
      if ((cc & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

namespace {

// 0x80..0x9F differ from Latin-1; the five unassigned codes keep their
// Latin-1 control meaning, as Windows does when it converts them.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t from1252(unsigned char c) { return (c >= 0x80 && c <= 0x9F) ? kHigh1252[c - 0x80] : char16_t(c); }

}  // namespace

QString DecodeWindows1252(const QByteArray &bytes) {
  QString out;
  out.resize(bytes.size());
  QChar *d = out.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) d[i] = QChar(from1252(static_cast<unsigned char>(bytes[i])));
  return out;
}

// Must count exactly what Windows1252ToUtf8 writes, since StoredTextToUtf8 allocates its buffer
// from this result. Three bytes suffice because from1252 yields a single UTF-16 unit and no
// surrogates.
qsizetype Windows1252Utf8Size(QByteArrayView bytes) {
  qsizetype n = 0;
  for (const char b : bytes) {
    const char16_t c = from1252(static_cast<unsigned char>(b));
    n += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
  }
  return n;
}

// The caller provides the room; no length is checked and no terminator written. Byte E9 becomes C3
// A9, and 80 becomes E2 82 AC.
void Windows1252ToUtf8(QByteArrayView bytes, char *out) {
  for (const char b : bytes) {
    const char16_t c = from1252(static_cast<unsigned char>(b));
    if (c < 0x80) {
      *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *out++ = static_cast<char>(0xC0 | (c >> 6));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *out++ = static_cast<char>(0xE0 | (c >> 12));
      *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
}

QString DecodeStoredText(const QByteArray &bytes) {
  // Plain ASCII and empty input pass here too, with the same result either way.
  if (IsValidUtf8(bytes)) return QString::fromUtf8(bytes);
  return DecodeWindows1252(bytes);
}

QByteArray StoredTextToUtf8(const QByteArray &bytes) {
  if (IsValidUtf8(bytes)) return bytes;
  QByteArray out(Windows1252Utf8Size(bytes), Qt::Uninitialized);
  Windows1252ToUtf8(bytes, out.data());
  return out;
}

}  // namespace vx
