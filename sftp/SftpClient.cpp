#include "sftp/SftpClient.h"

#include "net/ServerText.h"
#include "sftp/SftpPacket.h"

#include <QtEndian>

#include <limits>

namespace vx {

using namespace vx::sftp;

namespace {

// A file's writes in flight at once: enough to keep a long, fast line full
// (the server's channel window is a few megabytes).
constexpr qint64 kMaxInFlight = 8 * 1024 * 1024;
// Requests smaller than this are sent together.
constexpr qsizetype kCoalesceBelow = 32 * 1024;
// What every server takes in one WRITE; a server that states its limits
// may be sent up to this much more.
constexpr quint32 kSafeWriteChunk = 32 * 1024;
constexpr quint32 kLargestWriteChunk = 256 * 1024;
// What one READ asks for; every server gives at least this much.
constexpr quint32 kReadChunk = 32 * 1024;
// A folder of more names, or longer ones, is no folder of pages: it is not
// taken in whole.
constexpr qsizetype kMostNames = 100000;
constexpr qint64 kMostNameBytes = 8 << 20;

// Sent with sizeof - 1 as the length, which leaves out the terminating NUL.
const char kPosixRename[] = "posix-rename@openssh.com";
const char kLimits[] = "limits@openssh.com";

QByteArray remoteBytes(const QString &path) { return path.toUtf8(); }

}  // namespace

SftpClient::SftpClient(QObject *owner) : QObject(owner) {
  m_readBuffer.resize(64 * 1024);
  connect(&m_ssh, &SshSession::opened, this, [this] {
    if (m_running) negotiate();
  });
  connect(&m_ssh, &SshSession::failed, this, [this] { sessionEnded(); });
  connect(&m_ssh, &SshSession::readyRead, this, [this] { pump(); });
  connect(&m_ssh, &SshSession::readyWrite, this, [this] { pump(); });
}

SftpClient::~SftpClient() = default;

void SftpClient::dropState() {
  m_ready = false;
  m_out.clear();
  m_outPos = 0;
  m_in.clear();
  m_pending.clear();
  m_version.clear();
  m_awaitingVersion = false;
}

// Joins text only and resolves nothing: with the folder "/home/alice", "a.html" becomes
// "/home/alice/a.html", and with the folder "/" it becomes "/a.html". While no folder is known the
// name goes out unchanged, and the server decides what it is relative to.
QString SftpClient::RemotePath(const QString &name) const {
  if (name.startsWith(QLatin1Char('/')) || m_cwd.isEmpty()) return name;
  return m_cwd + (m_cwd.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + name;
}

bool SftpClient::begin(const QString &activity, const QStringList &names) {
  if (m_running) {
    QMetaObject::invokeMethod(this, [this] { emit done(false); }, Qt::QueuedConnection);
    return false;
  }
  m_running = true;
  ++m_opSerial;
  // A session the server ended between two operations keeps its reason,
  // which this one then tells instead of "not connected".
  if (m_ssh.IsOpen() || !m_ssh.EndedUnawaited()) m_ssh.ClearError();
  m_serverMessage.clear();
  if (!Connected()) {
    m_ssh.Fail(SshError::NotConnected, {});
    finish(false);
    return false;
  }
  for (const QString &name : names) {
    if (name.isEmpty() || name.contains(QChar(0))) {
      m_ssh.Fail(SshError::Refused,
                 QStringLiteral("The name \"%1\" cannot be sent to the server.").arg(DropControls(name)));
      finish(false);
      return false;
    }
  }
  m_ssh.Expect(activity);
  return true;
}

void SftpClient::finish(bool ok) {
  if (!m_running) return;
  m_running = false;
  m_ssh.ExpectNothing();
  if (!m_ssh.IsOpen()) dropState();
  if (m_file.isOpen()) m_file.close();
  // Always from the event loop: the caller may start the next operation
  // from its handler, and this one's replies may still be being taken.
  const quint32 serial = m_opSerial;
  QMetaObject::invokeMethod(
      this,
      [this, ok, serial] {
        if (serial == m_opSerial && !m_running) emit done(ok);
      },
      Qt::QueuedConnection);
}

void SftpClient::sessionEnded() {
  dropState();
  finish(false);
}

void SftpClient::request(quint32 id, const QByteArray &packet, Handler handler) {
  m_pending.insert(id, std::move(handler));
  send(QByteArray(packet));
  pump();
}

void SftpClient::send(QByteArray packet) {
  // Small requests share a buffer, so they go in one channel write; a
  // file's data keeps the buffer it was read into. The buffer being written
  // only ever grows at its end, which the library never looks at again.
  if (!m_out.empty() && packet.size() < kCoalesceBelow && m_out.back().size() + packet.size() <= kCoalesceBelow)
    m_out.back().append(packet);
  else
    m_out.push_back(std::move(packet));
}

void SftpClient::protocolError(const QString &what) {
  m_ssh.Fail(SshError::ProtocolError,
             QStringLiteral("The SFTP server has returned an invalid response ") + what + QLatin1Char('.'));
  m_ssh.Close();
  sessionEnded();
}

bool SftpClient::writeOut() {
  while (!m_out.empty()) {
    const QByteArray &front = m_out.front();
    const qint64 n = m_ssh.Write(front.constData() + m_outPos, front.size() - m_outPos);
    if (n < 0) return false;
    if (n == 0) break;  // readyWrite() goes on
    m_outPos += n;
    if (m_outPos == front.size()) {
      m_out.pop_front();
      m_outPos = 0;
    }
  }
  return true;
}

bool SftpClient::readIn() {
  for (;;) {
    const qint64 n = m_ssh.Read(m_readBuffer.data(), m_readBuffer.size());
    if (n < 0) return false;
    if (n == 0) return true;  // readyRead() goes on
    m_in.append(m_readBuffer.constData(), n);
  }
}

void SftpClient::pump() {
  if (m_pumping) {
    // A handler put a request in line: the loop below sends it.
    m_pumpAgain = true;
    return;
  }
  if (!m_ssh.IsOpen()) return;
  m_pumping = true;
  do {
    m_pumpAgain = false;
    if (!writeOut() || !readIn()) {
      m_pumping = false;
      sessionEnded();
      return;
    }
    qsizetype pos = 0;
    for (;;) {
      const qint64 length = CompletePacketLength(m_in.constData() + pos, m_in.size() - pos);
      if (length < 0) {
        m_pumping = false;
        protocolError(QStringLiteral("(a reply of an impossible length)"));
        return;
      }
      if (length == 0) break;
      QByteArray payload = m_in.mid(pos + 4, length - 4);
      pos += length;
      if (static_cast<Fxp>(payload[0]) == Fxp::Version) {
        if (!m_awaitingVersion) {
          m_pumping = false;
          protocolError(QStringLiteral("(a reply to no request)"));
          return;
        }
        m_awaitingVersion = false;
        m_version = std::move(payload);
        versionReceived();
      } else {
        const quint32 id = qFromBigEndian<quint32>(payload.constData() + 1);
        // A reply nobody asked for means the two sides no longer agree on
        // what is going on; nor may a server fill memory with them.
        const auto it = m_pending.find(id);
        if (it == m_pending.end()) {
          m_pumping = false;
          protocolError(QStringLiteral("(a reply to no request)"));
          return;
        }
        const Handler handler = std::move(*it);
        m_pending.erase(it);
        handler(payload);
      }
      if (!m_ssh.IsOpen()) {
        m_pumping = false;
        sessionEnded();
        return;
      }
    }
    if (pos > 0) m_in.remove(0, pos);
  } while (m_pumpAgain);
  m_pumping = false;
}

bool SftpClient::statusOk(const QByteArray &reply, const QString &what, quint32 *code) {
  PacketReader r(reply);
  const auto type = static_cast<Fxp>(r.u8());
  r.u32();
  if (type != Fxp::Status) {
    protocolError(QStringLiteral("to the request to ") + what);
    return false;
  }
  const quint32 status = r.u32();
  const QByteArray message = r.string();
  if (!r.ok()) {
    protocolError(QStringLiteral("to the request to ") + what);
    return false;
  }
  if (code) *code = status;
  if (status == static_cast<quint32>(Status::Ok)) return true;
  m_serverMessage = DropControls(QString::fromUtf8(message));
  const QString text = m_serverMessage.isEmpty() ? StatusText(static_cast<Status>(status)) : m_serverMessage;
  m_ssh.Fail(SshError::Refused, QStringLiteral("The server refused to %1: %2.").arg(what, text));
  return false;
}

// ---- connecting ----

void SftpClient::Connect() {
  if (m_running) {
    QMetaObject::invokeMethod(this, [this] { emit done(false); }, Qt::QueuedConnection);
    return;
  }
  m_running = true;
  ++m_opSerial;
  dropState();
  m_cwd.clear();
  m_extensions.clear();
  m_serverMessage.clear();
  m_lastId = 0;
  m_writeChunk = kSafeWriteChunk;
  m_ssh.Open();  // opened() or failed() follows
}

void SftpClient::negotiate() {
  m_ssh.Expect(QStringLiteral("while starting the file transfer"));
  m_awaitingVersion = true;
  send(PacketWriter(Fxp::Init, 3).take());
  pump();
}

void SftpClient::versionReceived() {
  PacketReader version(m_version);
  version.u8();
  const quint32 number = version.u32();
  while (version.ok() && !version.atEnd()) {
    const QByteArray name = version.string();
    version.string();
    if (version.ok()) m_extensions.append(QString::fromLatin1(name));
  }
  if (!version.ok()) return protocolError(QStringLiteral("to the start of the file transfer"));
  if (number < 3)
    return protocolError(QStringLiteral("(it speaks SFTP version %1, and version 3 is needed)").arg(number));

  if (HasExtension(QLatin1String(kLimits))) {
    const quint32 id = nextId();
    request(id, PacketWriter(Fxp::Extended, id).string(kLimits, sizeof kLimits - 1).take(), [this](const QByteArray &reply) {
      PacketReader r(reply);
      if (static_cast<Fxp>(r.u8()) != Fxp::ExtendedReply) return;
      r.u32();
      r.u64();  // the longest packet
      r.u64();  // the longest read
      const quint64 write = r.u64();
      if (r.ok() && write >= kSafeWriteChunk) m_writeChunk = static_cast<quint32>(qMin<quint64>(write, kLargestWriteChunk));
    });
  }
  const quint32 homeId = nextId();
  request(homeId, PacketWriter(Fxp::Realpath, homeId).string(".", 1).take(), [this](const QByteArray &reply) {
    PacketReader r(reply);
    const auto type = static_cast<Fxp>(r.u8());
    r.u32();
    if (type == Fxp::Name && r.u32() >= 1) {
      const QByteArray home = r.string();
      if (r.ok()) m_cwd = QString::fromUtf8(home);
    }
    m_ready = true;
    finish(true);
  });
}

// ---- folders and names ----

void SftpClient::MakeDir(const QString &dir) {
  if (!begin(QStringLiteral("while creating the folder ") + dir, {dir})) return;
  const quint32 id = nextId();
  request(id, PacketWriter(Fxp::Mkdir, id).string(remoteBytes(RemotePath(dir))).noAttributes().take(),
          [this, dir](const QByteArray &reply) { finish(statusOk(reply, QStringLiteral("create the folder ") + dir)); });
}

void SftpClient::ChangeDir(const QString &dir) {
  if (!begin(QStringLiteral("while changing to the folder ") + dir, {dir})) return;
  const QString path = RemotePath(dir);
  // Both at once: the folder's kind, and its name as the server writes it;
  // taken once both have come, in whichever order.
  struct Replies {
    QByteArray stat, real;
    int in = 0;
  };
  auto replies = std::make_shared<Replies>();
  const auto taken = [this, replies, dir, path] {
    if (++replies->in < 2) return;
    PacketReader s(replies->stat);
    if (static_cast<Fxp>(s.u8()) != Fxp::Attrs) {
      finish(statusOk(replies->stat, QStringLiteral("change to the folder ") + dir));
      return;
    }
    s.u32();
    const Attributes attributes = s.attributes();
    if (!s.ok()) return protocolError(QStringLiteral("to the request for the folder ") + dir);
    if ((attributes.flags & kAttrPermissions) && !attributes.isDirectory()) {
      m_ssh.Fail(SshError::Refused, QStringLiteral("The server refused to change to the folder %1: it is a file.").arg(dir));
      finish(false);
      return;
    }
    PacketReader n(replies->real);
    m_cwd = path;
    if (static_cast<Fxp>(n.u8()) == Fxp::Name) {
      n.u32();
      if (n.u32() >= 1) {
        const QByteArray canonical = n.string();
        if (n.ok() && !canonical.isEmpty()) m_cwd = QString::fromUtf8(canonical);
      }
    }
    finish(true);
  };
  const quint32 statId = nextId();
  request(statId, PacketWriter(Fxp::Stat, statId).string(remoteBytes(path)).take(), [replies, taken](const QByteArray &reply) {
    replies->stat = reply;
    taken();
  });
  const quint32 realId = nextId();
  request(realId, PacketWriter(Fxp::Realpath, realId).string(remoteBytes(path)).take(), [replies, taken](const QByteArray &reply) {
    replies->real = reply;
    taken();
  });
}

void SftpClient::Rename(const QString &from, const QString &to) {
  if (!begin(QStringLiteral("while renaming ") + to, {from, to})) return;
  const QByteArray source = remoteBytes(RemotePath(from));
  const QByteArray target = remoteBytes(RemotePath(to));
  const QString what = QStringLiteral("rename %1 to %2").arg(from, to);
  // The plain rename: most servers refuse to replace a file with it (the
  // upload then moves the old one aside first), some replace it.
  const auto plain = [this, source, target, what] {
    const quint32 id = nextId();
    request(id, PacketWriter(Fxp::Rename, id).string(source).string(target).take(),
            [this, what](const QByteArray &reply) { finish(statusOk(reply, what)); });
  };
  if (!HasExtension(QLatin1String(kPosixRename))) return plain();
  const quint32 id = nextId();
  request(id, PacketWriter(Fxp::Extended, id).string(kPosixRename, sizeof kPosixRename - 1).string(source).string(target).take(),
          [this, what, plain](const QByteArray &reply) {
            quint32 code = 0;
            if (statusOk(reply, what, &code)) return finish(true);
            // A server may list the extension and still refuse it (an
            // administrator can forbid requests one by one): the other way
            // may be allowed.
            if (!m_ssh.IsOpen() || code == static_cast<quint32>(Status::NoSuchFile)) return finish(false);
            m_ssh.ClearError();
            plain();
          });
}

void SftpClient::Size(const QString &name) {
  m_size = -1;
  if (!begin(QStringLiteral("while telling the size of ") + name, {name})) return;
  const quint32 id = nextId();
  request(id, PacketWriter(Fxp::Stat, id).string(remoteBytes(RemotePath(name))).take(), [this, name](const QByteArray &reply) {
    PacketReader r(reply);
    if (static_cast<Fxp>(r.u8()) != Fxp::Attrs) return finish(statusOk(reply, QStringLiteral("tell the size of ") + name));
    r.u32();
    const Attributes attributes = r.attributes();
    if (!r.ok()) return protocolError(QStringLiteral("to the request for the size of ") + name);
    if (!attributes.hasSize() || attributes.size > quint64(std::numeric_limits<qint64>::max())) {
      m_ssh.Fail(SshError::Refused, QStringLiteral("The server did not tell the size of %1.").arg(name));
      return finish(false);
    }
    m_size = static_cast<qint64>(attributes.size);
    finish(true);
  });
}

void SftpClient::Delete(const QString &name) {
  if (!begin(QStringLiteral("while deleting ") + name, {name})) return;
  const quint32 id = nextId();
  request(id, PacketWriter(Fxp::Remove, id).string(remoteBytes(RemotePath(name))).take(),
          [this, name](const QByteArray &reply) { finish(statusOk(reply, QStringLiteral("delete ") + name)); });
}

// Ends what a handle was opened for: closed on the server (its answer is
// awaited, so the next operation finds it closed), then done.
void SftpClient::closeHandle(bool ok) {
  const quint32 id = nextId();
  request(id, PacketWriter(Fxp::Close, id).string(m_handle).take(), [this, ok](const QByteArray &) {
    m_handle.clear();
    finish(ok);
  });
}

namespace {

// A HANDLE reply's handle; empty when it holds none fit to use.
QByteArray handleOf(const QByteArray &reply) {
  PacketReader opened(reply);
  if (static_cast<Fxp>(opened.u8()) != Fxp::Handle) return {};
  opened.u32();
  const QByteArray handle = opened.string();
  return opened.ok() && handle.size() <= 256 ? handle : QByteArray();
}

}  // namespace

// A HANDLE reply taken: the handle is kept; else the refusal or the
// protocol error ends the operation (false).
bool SftpClient::opened(const QByteArray &reply) {
  m_handle = handleOf(reply);
  if (!m_handle.isEmpty()) return true;
  PacketReader r(reply);
  if (static_cast<Fxp>(r.u8()) == Fxp::Handle)
    protocolError(QStringLiteral("to the request to ") + m_what);
  else
    finish(statusOk(reply, m_what));
  return false;
}

// A STATUS where a READ or READDIR wants its data: the end of it (the
// handle closed, done) or a refusal (closed, failed); false for anything
// else.
bool SftpClient::readEnded(const QByteArray &reply) {
  PacketReader r(reply);
  if (static_cast<Fxp>(r.u8()) != Fxp::Status) return false;
  r.u32();
  if (r.u32() == static_cast<quint32>(Status::Eof) && r.ok()) {
    closeHandle(true);
    return true;
  }
  statusOk(reply, m_what);
  if (m_ssh.IsOpen()) closeHandle(false);
  return true;
}

void SftpClient::ListNames(const QString &folder) {
  m_names.clear();
  m_entries = {};
  const QString shown = folder.isEmpty() ? QStringLiteral(".") : folder;
  if (!begin(QStringLiteral("while listing the folder ") + shown)) return;
  m_what = QStringLiteral("list the folder ") + shown;
  m_total = 0;
  const quint32 id = nextId();
  request(id, PacketWriter(Fxp::Opendir, id).string(remoteBytes(folder.isEmpty() ? m_cwd : RemotePath(folder))).take(),
          [this](const QByteArray &reply) {
            if (!opened(reply)) return;
            readDirectory();
          });
}

void SftpClient::readDirectory() {
  const quint32 id = nextId();
  request(id, PacketWriter(Fxp::Readdir, id).string(m_handle).take(), [this](const QByteArray &reply) {
    if (readEnded(reply)) return;
    PacketReader r(reply);
    const auto type = static_cast<Fxp>(r.u8());
    r.u32();
    if (type != Fxp::Name) return protocolError(QStringLiteral("to the request to ") + m_what);
    const quint32 count = r.u32();
    for (quint32 i = 0; i < count && r.ok(); ++i) {
      const QByteArray name = r.string();
      const QByteArray longName = r.string();  // as ls -l writes it
      const Attributes a = r.attributes();
      if (!r.ok()) break;
      m_total += name.size();
      if (name == "." || name == "..") continue;
      m_names.append(QString::fromUtf8(name));
      TRemoteEntry e;
      if (!TakeListedName(name, e.Name)) {
        ++m_entries.Refused;
        continue;
      }
      // A server that leaves out the permissions still writes the type
      // first in the long form.
      const char kind = longName.isEmpty() ? '\0' : longName.at(0);
      e.Type = a.isDirectory() || (!(a.flags & kAttrPermissions) && kind == 'd')   ? TRemoteEntry::Kind::Folder
               : a.isLink() || (!(a.flags & kAttrPermissions) && kind == 'l')      ? TRemoteEntry::Kind::Link
               : a.isFile() || (!(a.flags & kAttrPermissions) && kind == '-')      ? TRemoteEntry::Kind::File
                                                                                   : TRemoteEntry::Kind::Other;
      if (a.hasSize() && a.size <= quint64(std::numeric_limits<qint64>::max())) e.Size = static_cast<qint64>(a.size);
      if (a.flags & kAttrTimes) e.Modified = QDateTime::fromSecsSinceEpoch(a.mtime, Qt::UTC);
      m_entries.Entries.append(e);
    }
    if (!r.ok()) return protocolError(QStringLiteral("to the request to ") + m_what);
    if (m_names.size() > kMostNames || m_total > kMostNameBytes) {
      m_ssh.Fail(SshError::Refused, QStringLiteral("The folder holds more names than a folder of pages would."));
      return closeHandle(false);
    }
    readDirectory();
  });
}

void SftpClient::Get(const QString &name, qint64 limit) {
  m_received.clear();
  if (!begin(QStringLiteral("while sending ") + name, {name})) return;
  m_what = QStringLiteral("send ") + name;
  m_limit = limit;
  const quint32 id = nextId();
  request(id, PacketWriter(Fxp::Open, id).string(remoteBytes(RemotePath(name))).u32(kOpenRead).noAttributes().take(),
          [this](const QByteArray &reply) {
            if (!opened(reply)) return;
            readFile();
          });
}

void SftpClient::readFile() {
  const quint32 id = nextId();
  request(id, PacketWriter(Fxp::Read, id).string(m_handle).u64(quint64(m_received.size())).u32(kReadChunk).take(),
          [this](const QByteArray &reply) {
            if (readEnded(reply)) return;
            PacketReader r(reply);
            const auto type = static_cast<Fxp>(r.u8());
            r.u32();
            const QByteArray data = r.string();
            if (type != Fxp::Data || !r.ok() || data.size() > qsizetype(kReadChunk))
              return protocolError(QStringLiteral("to the request to ") + m_what);
            if (m_received.size() + data.size() > m_limit) {
              m_ssh.Fail(SshError::Refused, QStringLiteral("The file is larger than %1 bytes.").arg(m_limit));
              m_received.clear();
              return closeHandle(false);
            }
            m_received.append(data);
            readFile();
          });
}

// ---- sending a file ----

void SftpClient::Put(const QString &localFile, const QString &remoteFile) {
  if (!begin(QStringLiteral("while receiving ") + remoteFile, {remoteFile})) return;
  m_file.setFileName(localFile);
  if (!m_file.open(QIODevice::ReadOnly)) {
    m_ssh.Fail(SshError::LocalFile, QStringLiteral("Error opening ") + localFile);
    return finish(false);
  }
  m_localName = localFile;
  m_total = m_file.size();
  m_what = QStringLiteral("store ") + remoteFile;
  m_offset = m_inFlight = m_written = 0;
  m_writes = 0;
  m_atEnd = m_refused = m_readFailed = m_closing = false;
  // No attributes: the file gets the permissions the server gives new files,
  // as with FTP, so a page that is private here is still readable there.
  const quint32 id = nextId();
  request(id, PacketWriter(Fxp::Open, id)
                  .string(remoteBytes(RemotePath(remoteFile)))
                  .u32(kOpenWrite | kOpenCreate | kOpenTruncate)
                  .noAttributes()
                  .take(),
          [this](const QByteArray &reply) {
            if (!opened(reply)) return;
            emit progress(0, m_total);
            fillWrites();
          });
}

void SftpClient::fillWrites() {
  const qsizetype header = WriteHeaderSize(m_handle);
  while (!m_atEnd && !m_refused && !m_readFailed && m_inFlight < kMaxInFlight) {
    // The data goes from the file straight behind its request header.
    QByteArray packet(header + m_writeChunk, Qt::Uninitialized);
    const qint64 n = m_file.read(packet.data() + header, m_writeChunk);
    if (n <= 0) {
      (n < 0 ? m_readFailed : m_atEnd) = true;
      break;
    }
    packet.resize(header + n);
    const quint32 id = nextId();
    WriteHeader(packet.data(), id, m_handle, static_cast<quint64>(m_offset), static_cast<quint32>(n));
    m_pending.insert(id, [this, n](const QByteArray &reply) { writeAcknowledged(reply, n); });
    send(std::move(packet));
    m_offset += n;
    m_inFlight += n;
    ++m_writes;
  }
  // Closing follows the last write at once; the server answers in order.
  if ((m_atEnd || m_refused || m_readFailed) && !m_closing) {
    m_closing = true;
    const quint32 id = nextId();
    m_pending.insert(id, [this](const QByteArray &reply) {
      const bool closed = statusOk(reply, m_what);
      if (!m_ssh.IsOpen()) return;
      m_handle.clear();
      if (m_readFailed) m_ssh.Fail(SshError::LocalFile, QStringLiteral("Error reading from ") + m_localName);
      finish(closed && !m_refused && !m_readFailed);
    });
    send(PacketWriter(Fxp::Close, id).string(m_handle).take());
  }
  pump();
}

void SftpClient::writeAcknowledged(const QByteArray &reply, qint64 bytes) {
  --m_writes;
  m_inFlight -= bytes;
  if (statusOk(reply, m_what))
    m_written += bytes;
  else
    m_refused = true;
  if (!m_ssh.IsOpen()) return;
  emit progress(m_written, m_total);
  if (!m_closing) fillWrites();
}

// ---- ending ----

void SftpClient::Abort() {
  if (!m_running) return;
  m_ssh.Close();
  sessionEnded();
}

void SftpClient::Disconnect() {
  m_ssh.Close();
  dropState();
  finish(false);
}

}  // namespace vx
