/*
 * Decodes stored fields through one cursor, m_pos, over the bytes at m_data. In memory m_data is
 * the whole input; from a file it is a sliding window that fill tops up, with m_consumed counting
 * the bytes before it. A failed read sets m_failed and later reads then refuse, so a caller can
 * decode a run of fields and test ok() once at the end.
 */
#include "document/FieldCodec.h"

#include "platform/SafeFile.h"

#include <cerrno>
#include <cstring>

namespace vx {

namespace {

bool isAscii(const QByteArray &s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) > 127) return false;
  return true;
}

}  // namespace

FieldReader::FieldReader(const QByteArray &bytes)
    : m_data(bytes.constData()), m_size(bytes.size()), m_total(bytes.size()) {}

FieldReader::FieldReader(int fd, qint64 size) : m_total(size), m_fd(fd) {
  // Twice kWindow, because fill reads only when fewer than n (at most kWindow) bytes are left, so
  // once those have moved to the front there is room for n.
  m_window.resize(2 * kWindow);
  m_data = m_window.constData();
}

// Running out of input returns false without setting m_failed, so peek can still hand out the last
// few bytes; only a read error fails the reader here.
bool FieldReader::fill(qsizetype n) {
  if (m_size - m_pos >= n) return true;
  if (m_fd < 0 || m_failed || n > remaining()) return false;
  // What is left moves to the front, and the window fills up behind it.
  const qsizetype left = m_size - m_pos;
  std::memmove(m_window.data(), m_window.constData() + m_pos, static_cast<size_t>(left));
  m_consumed += m_pos;
  m_pos = 0;
  m_size = left;
  const qsizetype want = qMin<qint64>(m_window.size() - left, remaining() - left);
  const qsizetype got = ReadFully(m_fd, m_window.data() + left, want);
  if (got < 0) {
    m_readError = true;
    return fail();
  }
  m_size += got;
  // A file shorter than its size said has changed under us.
  if (got < want) m_total = m_consumed + m_size;
  return m_size >= n;
}

QByteArrayView FieldReader::peek(qsizetype n) {
  if (m_failed) return {};
  n = qMin<qint64>(n, remaining());
  if (n > kWindow) n = kWindow;
  fill(n);
  return QByteArrayView(m_data + m_pos, qMin(n, m_size - m_pos));
}

bool FieldReader::skip(qsizetype n) {
  if (m_failed || n < 0 || n > remaining()) return fail();
  while (n > 0) {
    const qsizetype step = qMin(n, kWindow);
    if (!fill(step)) return fail();
    m_pos += step;
    n -= step;
  }
  return true;
}

bool FieldReader::raw(qsizetype n, QByteArray &out) {
  if (m_failed || n < 0 || n > remaining()) return fail();
  const qsizetype buffered = qMin(n, m_size - m_pos);
  if (buffered == n || m_fd < 0) {
    if (buffered < n) return fail();
    out = QByteArray(m_data + m_pos, n);
    m_pos += n;
    return true;
  }
  // Longer than the window holds: what it holds, then the rest straight
  // from the file into the text.
  out = QByteArray(n, Qt::Uninitialized);
  std::memcpy(out.data(), m_data + m_pos, static_cast<size_t>(buffered));
  m_pos += buffered;
  const qsizetype rest = n - buffered;
  const qsizetype got = ReadFully(m_fd, out.data() + buffered, rest);
  // Counts the used-up window and what the direct read delivered, so remaining() stays right once
  // the window is marked empty.
  m_consumed += m_size + qMax<qsizetype>(got, 0);
  m_pos = m_size = 0;
  if (got != rest) {
    if (got < 0) m_readError = true;
    out.clear();
    return fail();
  }
  return true;
}

bool FieldReader::int32(qint32 &v) {
  if (m_failed || !fill(4)) return fail();
  v = qFromLittleEndian<qint32>(m_data + m_pos);
  m_pos += 4;
  return true;
}

bool FieldReader::string(QByteArray &out) {
  qint32 lenMinusOne = 0;
  if (!int32(lenMinusOne)) return false;
  if (lenMinusOne == -1) {
    out.clear();
    return true;
  }
  if (lenMinusOne < -1) return fail();
  // A stored 4 means 5 bytes. The sum is made in 64 bits because 2147483647 + 1 would overflow a
  // qint32.
  if (!raw(qint64(lenMinusOne) + 1, out)) return false;
  if (!isAscii(out)) out = StoredTextToUtf8(out);
  return true;
}

bool FieldReader::flag(bool &f) {
  if (m_failed || !fill(1)) return fail();
  f = m_data[m_pos++] != 0;
  return true;
}

}  // namespace vx
