#pragma once

// The field encoding shared by page files and the style list: little-endian
// 32-bit integers, flag bytes, and string fields stored as their length
// minus one followed by the bytes (the empty string is -1 with no bytes).

#include "platform/TextCodec.h"

#include <QByteArray>
#include <QtEndian>

#include <cstring>

namespace vx {

// Counts the bytes a sequence of fields takes, so a file can be written into
// one buffer of exactly its size.
struct FieldSizeSink {
  qsizetype n = 0;
  void int32(qint32) { n += 4; }
  void str(const QByteArray &s) { n += 4 + s.size(); }
  void flag(bool) { n += 1; }
  void raw(const char *, qsizetype len) { n += len; }
};

// Writes fields into a buffer sized by FieldSizeSink.
struct FieldWriteSink {
  char *p;
  void int32(qint32 v) {
    qToLittleEndian(v, p);
    p += 4;
  }
  void str(const QByteArray &s) {
    int32(static_cast<qint32>(s.size()) - 1);
    raw(s.constData(), s.size());
  }
  void flag(bool f) { *p++ = f ? '\1' : '\0'; }
  void raw(const char *d, qsizetype len) {
    if (len > 0) std::memcpy(p, d, static_cast<size_t>(len));
    p += len;
  }
};

// Runs `put(sink)` twice, once to size the buffer and once to fill it.
template <typename Put>
QByteArray WriteFields(Put &&put) {
  FieldSizeSink size;
  put(size);
  QByteArray out(size.n, Qt::Uninitialized);
  FieldWriteSink sink{out.data()};
  put(sink);
  return out;
}

// A cursor over stored bytes. Every read checks what is left first, so a
// damaged length never makes it allocate more than the bytes hold; the first
// failed read leaves it failed.
class FieldReader {
 public:
  explicit FieldReader(const QByteArray &bytes) : m_bytes(bytes) {}

  qsizetype remaining() const { return m_bytes.size() - m_pos; }
  bool ok() const { return !m_failed; }

  // Whether the bytes at the cursor are `bytes`; reads nothing.
  bool at(QByteArrayView bytes) const {
    return !m_failed && bytes.size() <= remaining() &&
           QByteArrayView(m_bytes.constData() + m_pos, bytes.size()) == bytes;
  }

  bool raw(qsizetype n, QByteArray &out) {
    if (m_failed || n < 0 || n > remaining()) return fail();
    out = m_bytes.mid(m_pos, n);
    m_pos += n;
    return true;
  }

  bool int32(qint32 &v) {
    if (m_failed || remaining() < 4) return fail();
    v = qFromLittleEndian<qint32>(m_bytes.constData() + m_pos);
    m_pos += 4;
    return true;
  }

  // A string field; old Windows-1252 text is turned into UTF-8.
  bool string(QByteArray &out) {
    qint32 lenMinusOne = 0;
    if (!int32(lenMinusOne)) return false;
    if (lenMinusOne == -1) {
      out.clear();
      return true;
    }
    if (lenMinusOne < -1) return fail();
    if (!raw(qint64(lenMinusOne) + 1, out)) return false;
    if (!isAscii(out)) out = StoredTextToUtf8(out);
    return true;
  }

  bool flag(bool &f) {
    if (m_failed || remaining() < 1) return fail();
    f = m_bytes.at(m_pos++) != 0;
    return true;
  }

 private:
  static bool isAscii(const QByteArray &s) {
    for (const char c : s)
      if (static_cast<unsigned char>(c) > 127) return false;
    return true;
  }
  bool fail() {
    m_failed = true;
    return false;
  }

  const QByteArray &m_bytes;
  qsizetype m_pos = 0;
  bool m_failed = false;
};

}  // namespace vx
