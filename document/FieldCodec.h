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
  void str(QByteArrayView s) { n += 4 + s.size(); }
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
  void str(QByteArrayView s) {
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

// A cursor over stored bytes, either in memory or read from a file through
// a window of its own, so a reader never holds a whole file. Every read
// checks what is left first, so a damaged length never makes it allocate
// more than the bytes hold; the first failed read leaves it failed.
class FieldReader {
 public:
  explicit FieldReader(const QByteArray &bytes);
  // Reads `size` bytes (the file's size) from the open file `fd`, from
  // where it stands.
  FieldReader(int fd, qint64 size);

  qint64 remaining() const { return m_total - m_consumed - m_pos; }
  bool ok() const { return !m_failed; }
  // The file could not be read (not only: it ended early).
  bool readError() const { return m_readError; }

  // Up to `n` bytes at the cursor, fewer only where the input ends; valid
  // until the next read. Reads nothing.
  QByteArrayView peek(qsizetype n);
  // Whether the bytes at the cursor are `bytes`; reads nothing.
  bool at(QByteArrayView bytes) { return !m_failed && peek(bytes.size()) == bytes; }
  bool skip(qsizetype n);

  bool raw(qsizetype n, QByteArray &out);
  bool int32(qint32 &v);
  // A string field; old Windows-1252 text is turned into UTF-8.
  bool string(QByteArray &out);
  bool flag(bool &f);

  // The most peek() gives at once from a file.
  static constexpr qsizetype kWindow = 64 * 1024;

 private:
  // At least `n` bytes (n <= kWindow) at the cursor, reading more as needed.
  bool fill(qsizetype n);
  bool fail() {
    m_failed = true;
    return false;
  }

  const char *m_data = nullptr;  // the input, or the window on the file
  qsizetype m_size = 0;          // bytes at m_data
  qsizetype m_pos = 0;           // the cursor, from m_data
  qint64 m_consumed = 0;         // bytes of the input before m_data
  qint64 m_total = 0;
  int m_fd = -1;
  QByteArray m_window;
  bool m_failed = false;
  bool m_readError = false;
};

}  // namespace vx
