#pragma once

// The SFTP messages (version 3, the one every server speaks) as bytes: a
// writer that builds one request and a reader that takes one reply apart
// (or any other buffer in SSH's wire form: key files, agent replies).
// Every length read is checked against what the reply holds, so a damaged
// or hostile reply gives a failed read, never a read past its end.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace vx::sftp {

enum class Fxp : quint8 {
  Init = 1,
  Version = 2,
  Open = 3,
  Close = 4,
  Read = 5,
  Write = 6,
  Lstat = 7,
  Opendir = 11,
  Readdir = 12,
  Remove = 13,
  Mkdir = 14,
  Realpath = 16,
  Stat = 17,
  Rename = 18,
  Status = 101,
  Handle = 102,
  Data = 103,
  Name = 104,
  Attrs = 105,
  Extended = 200,
  ExtendedReply = 201,
};

enum class Status : quint32 {
  Ok = 0,
  Eof = 1,
  NoSuchFile = 2,
  PermissionDenied = 3,
  Failure = 4,
  BadMessage = 5,
  NoConnection = 6,
  ConnectionLost = 7,
  OpUnsupported = 8,
};

// Flags of an OPEN request.
inline constexpr quint32 kOpenRead = 0x01;
inline constexpr quint32 kOpenWrite = 0x02;
inline constexpr quint32 kOpenCreate = 0x08;
inline constexpr quint32 kOpenTruncate = 0x10;

// Flags of a file's attributes.
inline constexpr quint32 kAttrSize = 0x01;
inline constexpr quint32 kAttrUidGid = 0x02;
inline constexpr quint32 kAttrPermissions = 0x04;
inline constexpr quint32 kAttrTimes = 0x08;
inline constexpr quint32 kAttrExtended = 0x80000000u;

// Larger replies are refused: servers send at most 256 KiB in one.
inline constexpr quint32 kMaxPacketBytes = 1024 * 1024;

struct Attributes {
  quint32 flags = 0;
  quint64 size = 0;
  quint32 permissions = 0;
  quint32 mtime = 0;  // seconds since 1970, UTC
  bool hasSize() const { return flags & kAttrSize; }
  bool isDirectory() const { return (flags & kAttrPermissions) && (permissions & 0170000) == 0040000; }
  bool isLink() const { return (flags & kAttrPermissions) && (permissions & 0170000) == 0120000; }
  bool isFile() const { return (flags & kAttrPermissions) && (permissions & 0170000) == 0100000; }
};

class PacketWriter {
 public:
  // A request of `type` with its id (INIT has none: pass its version).
  PacketWriter(Fxp type, quint32 idOrVersion);
  PacketWriter &u32(quint32 v);
  PacketWriter &u64(quint64 v);
  PacketWriter &string(const QByteArray &s);
  PacketWriter &string(const char *s, qsizetype n);
  // Attributes with no fields set: the server chooses, as for a new file
  // made by any other client.
  PacketWriter &noAttributes() { return u32(0); }
  // The finished packet, its length in front.
  QByteArray take();

 private:
  QByteArray m_bytes;
};

class PacketReader {
 public:
  // `payload` is one whole packet without its length field.
  explicit PacketReader(const QByteArray &payload) : m_bytes(payload) {}
  quint8 u8();
  quint32 u32();
  quint64 u64();
  QByteArray string();
  Attributes attributes();
  void skip(qsizetype n) { need(n) ? void(m_pos += n) : void(); }
  bool ok() const { return m_ok; }
  bool atEnd() const { return m_pos >= m_bytes.size(); }
  qsizetype remaining() const { return m_bytes.size() - m_pos; }

 private:
  bool need(qsizetype n);
  const QByteArray &m_bytes;
  qsizetype m_pos = 0;
  bool m_ok = true;
};

// The bytes before a WRITE request's data, for `handle` and data of
// `length` bytes; written into `out` (WriteHeaderSize(handle) bytes), so the
// data can be read from the file straight after it.
qsizetype WriteHeaderSize(const QByteArray &handle);
void WriteHeader(char *out, quint32 id, const QByteArray &handle, quint64 offset, quint32 length);

// The length of the first packet in `buffer` when all of it is there
// (length field included), 0 while more is needed, -1 when its length is
// out of bounds.
qint64 CompletePacketLength(const char *data, qsizetype size);

// Plain words for a status code without a message of its own.
QString StatusText(Status status);

}  // namespace vx::sftp
