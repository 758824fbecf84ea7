#include "sftp/SftpPacket.h"

#include <QtEndian>

#include <cstring>

namespace vx::sftp {

PacketWriter::PacketWriter(Fxp type, quint32 idOrVersion) {
  m_bytes.reserve(64);
  u32(0);  // the length, filled in by take()
  m_bytes.append(static_cast<char>(type));
  u32(idOrVersion);
}

PacketWriter &PacketWriter::u32(quint32 v) {
  char b[4];
  qToBigEndian(v, b);
  m_bytes.append(b, 4);
  return *this;
}

PacketWriter &PacketWriter::u64(quint64 v) {
  char b[8];
  qToBigEndian(v, b);
  m_bytes.append(b, 8);
  return *this;
}

PacketWriter &PacketWriter::string(const char *s, qsizetype n) {
  u32(static_cast<quint32>(n));
  m_bytes.append(s, n);
  return *this;
}

PacketWriter &PacketWriter::string(const QByteArray &s) { return string(s.constData(), s.size()); }

QByteArray PacketWriter::take() {
  qToBigEndian(static_cast<quint32>(m_bytes.size() - 4), m_bytes.data());
  return std::move(m_bytes);
}

bool PacketReader::need(qsizetype n) {
  if (!m_ok || n < 0 || m_bytes.size() - m_pos < n) {
    m_ok = false;
    return false;
  }
  return true;
}

quint8 PacketReader::u8() {
  if (!need(1)) return 0;
  return static_cast<quint8>(m_bytes[m_pos++]);
}

quint32 PacketReader::u32() {
  if (!need(4)) return 0;
  const quint32 v = qFromBigEndian<quint32>(m_bytes.constData() + m_pos);
  m_pos += 4;
  return v;
}

quint64 PacketReader::u64() {
  if (!need(8)) return 0;
  const quint64 v = qFromBigEndian<quint64>(m_bytes.constData() + m_pos);
  m_pos += 8;
  return v;
}

QByteArray PacketReader::string() {
  const quint32 n = u32();
  if (!need(static_cast<qsizetype>(n))) return {};
  QByteArray s = m_bytes.mid(m_pos, n);
  m_pos += n;
  return s;
}

Attributes PacketReader::attributes() {
  Attributes a;
  a.flags = u32();
  if (a.flags & kAttrSize) a.size = u64();
  if (a.flags & kAttrUidGid) u64();
  if (a.flags & kAttrPermissions) a.permissions = u32();
  if (a.flags & kAttrTimes) {
    u32();  // the last access
    a.mtime = u32();
  }
  if (a.flags & kAttrExtended) {
    const quint32 count = u32();
    // Each pair takes at least eight bytes, so a count beyond what is left
    // is a damaged reply, found before looping over it.
    if (!need(static_cast<qsizetype>(qMin<quint64>(count, kMaxPacketBytes) * 8))) return a;
    for (quint32 i = 0; i < count && m_ok; ++i) {
      string();
      string();
    }
  }
  return a;
}

qsizetype WriteHeaderSize(const QByteArray &handle) { return 4 + 1 + 4 + 4 + handle.size() + 8 + 4; }

void WriteHeader(char *out, quint32 id, const QByteArray &handle, quint64 offset, quint32 length) {
  const qsizetype header = WriteHeaderSize(handle);
  qToBigEndian(static_cast<quint32>(header - 4 + length), out);
  out[4] = static_cast<char>(Fxp::Write);
  qToBigEndian(id, out + 5);
  qToBigEndian(static_cast<quint32>(handle.size()), out + 9);
  std::memcpy(out + 13, handle.constData(), static_cast<size_t>(handle.size()));
  qToBigEndian(offset, out + 13 + handle.size());
  qToBigEndian(length, out + 21 + handle.size());
}

qint64 CompletePacketLength(const char *data, qsizetype size) {
  if (size < 4) return 0;
  const quint32 n = qFromBigEndian<quint32>(data);
  if (n < 5 || n > kMaxPacketBytes) return -1;  // a type and an id at the least
  return size - 4 >= static_cast<qsizetype>(n) ? 4 + n : 0;
}

QString StatusText(Status status) {
  switch (status) {
    case Status::Ok: return QStringLiteral("success");
    case Status::Eof: return QStringLiteral("end of file");
    case Status::NoSuchFile: return QStringLiteral("no such file or folder");
    case Status::PermissionDenied: return QStringLiteral("permission denied");
    case Status::Failure: return QStringLiteral("the server could not do it");
    case Status::BadMessage: return QStringLiteral("the server did not understand the request");
    case Status::NoConnection: return QStringLiteral("no connection");
    case Status::ConnectionLost: return QStringLiteral("the connection was lost");
    case Status::OpUnsupported: return QStringLiteral("the server does not support this");
  }
  return QStringLiteral("error %1").arg(static_cast<quint32>(status));
}

}  // namespace vx::sftp
