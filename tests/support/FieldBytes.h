#pragma once

// Building page files and style lists byte by byte for tests, in the field
// encoding both use: little-endian 32-bit integers, flag bytes, and string
// fields stored as their length minus one and then the bytes (the empty
// string is -1 with no bytes). Written out by hand rather than through the
// program's own writer, so a fault in that writer cannot hide in a fixture.

#include <QByteArray>
#include <QtEndian>

#include <initializer_list>

namespace vxtest {

inline QByteArray le32(qint32 v) {
  char b[4];
  qToLittleEndian(v, b);
  return QByteArray(b, 4);
}

inline QByteArray field(const QByteArray &s) { return le32(static_cast<qint32>(s.size()) - 1) + s; }

inline QByteArray flag(bool on) { return QByteArray(1, on ? '\1' : '\0'); }

// ---- page files ----

// The first bytes of every page file; a version such as "1.52" follows.
inline QByteArray pageHeader() { return QByteArrayLiteral("Vornix Express File"); }

// What a page file ends with after its last block.
inline QByteArray pageTail() { return le32(4) + le32(-1) + "End of Vornix Express File >=)"; }

// A whole page file of version 1.52: style entry, title, the block count
// and the blocks' bytes (each a kind code and its record) as given.
inline QByteArray pageFile(const QByteArray &style, const QByteArray &title, qint32 count, const QByteArray &blocks) {
  return pageHeader() + "1.52" + field(style) + field(title) + le32(count) + blocks + pageTail();
}

// A paragraph block: kind 0, text, alignment, new line.
inline QByteArray paraBlock(const QByteArray &text, qint32 align = 0, bool newLine = false) {
  return le32(0) + field(text) + le32(align) + flag(newLine);
}

// ---- the style list ----

// One style: name, background picture and its five colour texts.
inline QByteArray styleRecord(const QByteArray &name, const QByteArray &background,
                              std::initializer_list<QByteArray> colours) {
  QByteArray out = field(name) + field(background);
  for (const QByteArray &c : colours) out += field(c);
  return out;
}

}  // namespace vxtest
