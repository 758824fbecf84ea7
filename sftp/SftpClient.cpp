#include "sftp/SftpClient.h"

#include "net/ServerText.h"
#include "sftp/SftpPacket.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QtEndian>

#include <limits>

namespace vx {

using namespace vx::sftp;

namespace {

// A file's writes in flight at once: enough to keep a long, fast line full
// (the server's channel window is a few megabytes).
constexpr qint64 kMaxInFlight = 8 * 1024 * 1024;
// How long a transfer that never has to wait may keep the window from
// painting.
constexpr qint64 kBreathMs = 30;
// Requests smaller than this are sent together.
constexpr qsizetype kCoalesceBelow = 32 * 1024;
// What every server takes in one WRITE; a server that states its limits
// may be sent up to this much more.
constexpr quint32 kSafeWriteChunk = 32 * 1024;
constexpr quint32 kLargestWriteChunk = 256 * 1024;

const char kPosixRename[] = "posix-rename@openssh.com";
const char kLimits[] = "limits@openssh.com";

QByteArray remoteBytes(const QString &path) { return path.toUtf8(); }

}  // namespace

// Every waiting call: the idle time-out watches it, and when the session has
// ended by its close the protocol state goes with it.
class SftpClient::Call {
 public:
  Call(SftpClient &client, const QString &activity) : m_client(client) {
    SshSession &ssh = client.m_ssh;
    // A session the server ended between two calls keeps its reason, which
    // the call then tells instead of "not connected".
    if (client.m_depth++ == 0 && (ssh.IsOpen() || !ssh.EndedUnawaited())) ssh.ClearError();
    if (ssh.IsOpen()) ssh.Expect(activity);
  }
  ~Call() {
    if (--m_client.m_depth > 0) return;
    m_client.m_ssh.ExpectNothing();
    if (!m_client.m_ssh.IsOpen()) m_client.dropState();
  }
  Call(const Call &) = delete;
  Call &operator=(const Call &) = delete;

 private:
  SftpClient &m_client;
};

SftpClient::SftpClient(QObject *owner) : QObject(owner) {
  m_readBuffer.resize(64 * 1024);
  auto news = [this] {
    m_news = true;
    // Some dispatchers handle posted events and then sleep in the same
    // pass; woken, the wait sees the news now.
    if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance()) d->wakeUp();
  };
  for (auto signal : {&SshSession::opened, &SshSession::failed, &SshSession::readyRead, &SshSession::readyWrite})
    connect(&m_ssh, signal, this, news);
  connect(&m_ssh, &SshSession::hostKeyUnknown, this, [this, news](const HostKeyQuestion &q) {
    m_question = Question::HostKey;
    m_hostKeyQuestion = q;
    news();
  });
  connect(&m_ssh, &SshSession::passphraseWanted, this, [this, news](const QString &keyFile, bool again) {
    m_question = Question::Passphrase;
    m_keyFile = keyFile;
    m_again = again;
    news();
  });
  connect(&m_ssh, &SshSession::passwordWanted, this, [this, news] {
    m_question = Question::Password;
    news();
  });
  connect(&m_ssh, &SshSession::notice, this, [this, news](const QString &text) {
    m_notices.append(text);
    news();
  });
}

SftpClient::~SftpClient() = default;

void SftpClient::dropState() {
  m_ready = false;
  m_out.clear();
  m_outPos = 0;
  m_in.clear();
  m_replies.clear();
  m_pending.clear();
  m_version.clear();
}

QString SftpClient::RemotePath(const QString &name) const {
  if (name.startsWith(QLatin1Char('/')) || m_cwd.isEmpty()) return name;
  return m_cwd + (m_cwd.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + name;
}

void SftpClient::queue(quint32 id, const QByteArray &packet) {
  m_pending.insert(id);
  send(QByteArray(packet));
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

bool SftpClient::protocolError(const QString &what) {
  m_ssh.Fail(SshError::ProtocolError,
             QStringLiteral("The SFTP server has returned an invalid response ") + what + QLatin1Char('.'));
  m_ssh.Close();
  return false;
}

bool SftpClient::pump() {
  m_moved = false;
  m_news = false;  // what the session had to tell is looked at now
  while (!m_out.empty()) {
    const QByteArray &front = m_out.front();
    const qint64 n = m_ssh.Write(front.constData() + m_outPos, front.size() - m_outPos);
    if (n < 0) return false;
    if (n == 0) break;
    m_outPos += n;
    m_moved = true;
    if (m_outPos == front.size()) {
      m_out.pop_front();
      m_outPos = 0;
    }
  }
  for (;;) {
    const qint64 n = m_ssh.Read(m_readBuffer.data(), m_readBuffer.size());
    if (n < 0) return false;
    if (n == 0) break;
    m_in.append(m_readBuffer.constData(), n);
    m_moved = true;
  }
  qsizetype pos = 0;
  for (;;) {
    const qint64 length = CompletePacketLength(m_in.constData() + pos, m_in.size() - pos);
    if (length < 0) return protocolError(QStringLiteral("(a reply of an impossible length)"));
    if (length == 0) break;
    QByteArray payload = m_in.mid(pos + 4, length - 4);
    pos += length;
    if (static_cast<Fxp>(payload[0]) == Fxp::Version) {
      m_version = std::move(payload);
      continue;
    }
    const quint32 id = qFromBigEndian<quint32>(payload.constData() + 1);
    // A reply nobody asked for means the two sides no longer agree on what
    // is going on; nor may a server fill memory with them.
    if (!m_pending.remove(id)) return protocolError(QStringLiteral("(a reply to no request)"));
    m_replies.insert(id, std::move(payload));
  }
  if (pos > 0) m_in.remove(0, pos);
  return true;
}

bool SftpClient::await(quint32 id, QByteArray &reply) {
  for (;;) {
    if (!pump()) return false;
    const auto it = m_replies.find(id);
    if (it != m_replies.end()) {
      reply = std::move(*it);
      m_replies.erase(it);
      return true;
    }
    if (m_moved)
      breathe();
    else if (!waitForNews())
      return false;
  }
}

bool SftpClient::waitForNews() {
  QPointer<SftpClient> self(this);
  while (!m_news && (m_ssh.IsOpen() || m_ssh.IsOpening())) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!self) return false;
  }
  m_news = false;
  m_sinceBreath.restart();
  return m_ssh.IsOpen() || m_ssh.IsOpening();
}

void SftpClient::breathe() {
  if (m_sinceBreath.elapsed() < kBreathMs) return;
  QPointer<SftpClient> self(this);
  QCoreApplication::processEvents();
  if (self) m_sinceBreath.restart();
}

void SftpClient::answerQuestion() {
  QPointer<SftpClient> self(this);
  while (!m_notices.isEmpty()) {
    const QString text = m_notices.takeFirst();
    if (OnNotice) OnNotice(text);
    if (!self) return;
  }
  const Question question = std::exchange(m_question, Question::None);
  switch (question) {
    case Question::None: break;
    case Question::HostKey: {
      const HostKeyAnswer answer = OnUnknownHostKey ? OnUnknownHostKey(m_hostKeyQuestion) : HostKeyAnswer::Refuse;
      if (self) m_ssh.AnswerHostKey(answer);
      break;
    }
    case Question::Passphrase: {
      const std::optional<QString> passphrase = OnNeedPassphrase ? OnNeedPassphrase(m_keyFile, m_again) : std::nullopt;
      if (self) m_ssh.AnswerPassphrase(passphrase);
      break;
    }
    case Question::Password: {
      const std::optional<QString> password = OnNeedPassword ? OnNeedPassword() : std::nullopt;
      if (self) m_ssh.AnswerPassword(password);
      break;
    }
  }
}

bool SftpClient::statusOk(const QByteArray &reply, const QString &what, quint32 *code) {
  PacketReader r(reply);
  const auto type = static_cast<Fxp>(r.u8());
  r.u32();
  if (type != Fxp::Status) return protocolError(QStringLiteral("to the request to ") + what);
  const quint32 status = r.u32();
  const QByteArray message = r.string();
  if (!r.ok()) return protocolError(QStringLiteral("to the request to ") + what);
  if (code) *code = status;
  if (status == static_cast<quint32>(Status::Ok)) return true;
  m_serverMessage = DropControls(QString::fromUtf8(message));
  const QString text = m_serverMessage.isEmpty() ? StatusText(static_cast<Status>(status)) : m_serverMessage;
  m_ssh.Fail(SshError::Refused, QStringLiteral("The server refused to %1: %2.").arg(what, text));
  return false;
}

bool SftpClient::usable(const QStringList &names) {
  if (!Connected()) {
    m_ssh.Fail(SshError::NotConnected, {});
    return false;
  }
  for (const QString &name : names) {
    if (name.isEmpty() || name.contains(QChar(0))) {
      m_ssh.Fail(SshError::Refused, QStringLiteral("The name \"%1\" cannot be sent to the server.")
                                        .arg(DropControls(name)));
      return false;
    }
  }
  return true;
}

bool SftpClient::Connect() {
  dropState();
  m_cwd.clear();
  m_extensions.clear();
  m_lastId = 0;
  m_writeChunk = kSafeWriteChunk;
  m_question = Question::None;
  m_notices.clear();
  QPointer<SftpClient> self(this);
  ++m_depth;
  m_news = false;
  m_ssh.Open();
  while (m_ssh.IsOpening() || m_question != Question::None || !m_notices.isEmpty()) {
    if (m_question != Question::None || !m_notices.isEmpty())
      answerQuestion();
    else
      waitForNews();
    if (!self) return false;
  }
  --m_depth;
  if (!m_ssh.IsOpen()) return false;
  Call call(*this, QStringLiteral("while starting the file transfer"));
  return negotiate();
}

bool SftpClient::negotiate() {
  send(PacketWriter(Fxp::Init, 3).take());
  while (m_version.isEmpty()) {
    if (!pump()) return false;
    if (m_version.isEmpty() && !m_moved && !waitForNews()) return false;
  }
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

  quint32 limitsId = 0;
  if (HasExtension(QLatin1String(kLimits))) {
    limitsId = nextId();
    queue(limitsId, PacketWriter(Fxp::Extended, limitsId).string(kLimits, sizeof kLimits - 1).take());
  }
  const quint32 homeId = nextId();
  queue(homeId, PacketWriter(Fxp::Realpath, homeId).string(".", 1).take());

  QByteArray reply;
  if (limitsId) {
    if (!await(limitsId, reply)) return false;
    PacketReader r(reply);
    if (static_cast<Fxp>(r.u8()) == Fxp::ExtendedReply) {
      r.u32();
      r.u64();  // the longest packet
      r.u64();  // the longest read
      const quint64 write = r.u64();
      if (r.ok() && write >= kSafeWriteChunk) m_writeChunk = static_cast<quint32>(qMin<quint64>(write, kLargestWriteChunk));
    }
  }
  if (!await(homeId, reply)) return false;
  PacketReader r(reply);
  const auto type = static_cast<Fxp>(r.u8());
  r.u32();
  if (type == Fxp::Name && r.u32() >= 1) {
    const QByteArray home = r.string();
    if (r.ok()) m_cwd = QString::fromUtf8(home);
  }
  m_ready = true;
  return true;
}

bool SftpClient::MakeDir(const QString &dir) {
  Call call(*this, QStringLiteral("while creating the folder ") + dir);
  if (!usable({dir})) return false;
  const quint32 id = nextId();
  queue(id, PacketWriter(Fxp::Mkdir, id).string(remoteBytes(RemotePath(dir))).noAttributes().take());
  QByteArray reply;
  return await(id, reply) && statusOk(reply, QStringLiteral("create the folder ") + dir);
}

bool SftpClient::ChangeDir(const QString &dir) {
  Call call(*this, QStringLiteral("while changing to the folder ") + dir);
  if (!usable({dir})) return false;
  const QString path = RemotePath(dir);
  const quint32 statId = nextId();
  queue(statId, PacketWriter(Fxp::Stat, statId).string(remoteBytes(path)).take());
  const quint32 realId = nextId();
  queue(realId, PacketWriter(Fxp::Realpath, realId).string(remoteBytes(path)).take());
  QByteArray stat, real;
  if (!await(statId, stat) || !await(realId, real)) return false;
  PacketReader s(stat);
  if (static_cast<Fxp>(s.u8()) != Fxp::Attrs) return statusOk(stat, QStringLiteral("change to the folder ") + dir);
  s.u32();
  const Attributes attributes = s.attributes();
  if (!s.ok()) return protocolError(QStringLiteral("to the request for the folder ") + dir);
  if ((attributes.flags & kAttrPermissions) && !attributes.isDirectory()) {
    m_ssh.Fail(SshError::Refused, QStringLiteral("The server refused to change to the folder %1: it is a file.").arg(dir));
    return false;
  }
  PacketReader n(real);
  m_cwd = path;
  if (static_cast<Fxp>(n.u8()) == Fxp::Name) {
    n.u32();
    if (n.u32() >= 1) {
      const QByteArray canonical = n.string();
      if (n.ok() && !canonical.isEmpty()) m_cwd = QString::fromUtf8(canonical);
    }
  }
  return true;
}

bool SftpClient::Put(const QString &localFile, const QString &remoteFile) {
  Call call(*this, QStringLiteral("while receiving ") + remoteFile);
  if (!usable({remoteFile})) return false;
  QFile file(localFile);
  if (!file.open(QIODevice::ReadOnly)) {
    m_ssh.Fail(SshError::LocalFile, QStringLiteral("Error opening ") + localFile);
    return false;
  }
  const qint64 total = file.size();
  const QString what = QStringLiteral("store ") + remoteFile;

  // No attributes: the file gets the permissions the server gives new files,
  // as with FTP, so a page that is private here is still readable there.
  const quint32 openId = nextId();
  queue(openId, PacketWriter(Fxp::Open, openId)
                    .string(remoteBytes(RemotePath(remoteFile)))
                    .u32(kOpenWrite | kOpenCreate | kOpenTruncate)
                    .noAttributes()
                    .take());
  QByteArray reply;
  if (!await(openId, reply)) return false;
  PacketReader opened(reply);
  if (static_cast<Fxp>(opened.u8()) != Fxp::Handle) return statusOk(reply, what);
  opened.u32();
  const QByteArray handle = opened.string();
  if (!opened.ok() || handle.isEmpty() || handle.size() > 256)
    return protocolError(QStringLiteral("to the request to ") + what);

  if (OnProgress) OnProgress(0, total);
  const qsizetype header = WriteHeaderSize(handle);
  QHash<quint32, qint64> writes;  // id -> bytes
  qint64 offset = 0, inFlight = 0, done = 0;
  bool atEnd = false, refused = false, readFailed = false;
  quint32 closeId = 0;
  for (;;) {
    while (!atEnd && !refused && !readFailed && inFlight < kMaxInFlight) {
      // The data goes from the file straight behind its request header.
      QByteArray packet(header + m_writeChunk, Qt::Uninitialized);
      const qint64 n = file.read(packet.data() + header, m_writeChunk);
      if (n <= 0) {
        (n < 0 ? readFailed : atEnd) = true;
        break;
      }
      packet.resize(header + n);
      const quint32 id = nextId();
      WriteHeader(packet.data(), id, handle, static_cast<quint64>(offset), static_cast<quint32>(n));
      m_pending.insert(id);
      send(std::move(packet));
      writes.insert(id, n);
      offset += n;
      inFlight += n;
    }
    // Closing follows the last write at once; the server answers in order.
    if ((atEnd || refused || readFailed) && closeId == 0) {
      closeId = nextId();
      queue(closeId, PacketWriter(Fxp::Close, closeId).string(handle).take());
    }
    if (!pump()) return false;
    const qint64 before = done;
    for (auto it = writes.begin(); it != writes.end();) {
      const auto r = m_replies.constFind(it.key());
      if (r == m_replies.cend()) {
        ++it;
        continue;
      }
      if (statusOk(*r, what))
        done += it.value();
      else
        refused = true;
      if (!m_ssh.IsOpen()) return false;
      inFlight -= it.value();
      m_replies.erase(r);
      it = writes.erase(it);
    }
    if (done != before && OnProgress) OnProgress(done, total);
    if (closeId && writes.isEmpty() && m_replies.contains(closeId)) {
      const bool closed = statusOk(m_replies.take(closeId), what);
      if (readFailed) m_ssh.Fail(SshError::LocalFile, QStringLiteral("Error reading from ") + localFile);
      return closed && !refused && !readFailed;
    }
    if (m_moved)
      breathe();
    else if (!waitForNews())
      return false;
  }
}

bool SftpClient::Rename(const QString &from, const QString &to) {
  Call call(*this, QStringLiteral("while renaming ") + from);
  if (!usable({from, to})) return false;
  const QByteArray source = remoteBytes(RemotePath(from));
  const QByteArray target = remoteBytes(RemotePath(to));
  const QString what = QStringLiteral("rename %1 to %2").arg(from, to);
  QByteArray reply;
  if (HasExtension(QLatin1String(kPosixRename))) {
    const quint32 id = nextId();
    queue(id, PacketWriter(Fxp::Extended, id).string(kPosixRename, sizeof kPosixRename - 1).string(source).string(target).take());
    quint32 code = 0;
    if (!await(id, reply)) return false;
    if (statusOk(reply, what, &code)) return true;
    // A server may list the extension and still refuse it (an administrator
    // can forbid requests one by one): the other way may be allowed.
    if (!m_ssh.IsOpen() || code == static_cast<quint32>(Status::NoSuchFile)) return false;
    m_ssh.ClearError();
  }
  // The plain rename: most servers refuse to replace a file with it (the
  // upload then moves the old one aside first), some replace it.
  const quint32 id = nextId();
  queue(id, PacketWriter(Fxp::Rename, id).string(source).string(target).take());
  return await(id, reply) && statusOk(reply, what);
}

bool SftpClient::Size(const QString &name, qint64 &size) {
  Call call(*this, QStringLiteral("while telling the size of ") + name);
  if (!usable({name})) return false;
  const quint32 id = nextId();
  queue(id, PacketWriter(Fxp::Stat, id).string(remoteBytes(RemotePath(name))).take());
  QByteArray reply;
  if (!await(id, reply)) return false;
  PacketReader r(reply);
  if (static_cast<Fxp>(r.u8()) != Fxp::Attrs) return statusOk(reply, QStringLiteral("tell the size of ") + name);
  r.u32();
  const Attributes attributes = r.attributes();
  if (!r.ok()) return protocolError(QStringLiteral("to the request for the size of ") + name);
  if (!attributes.hasSize() || attributes.size > quint64(std::numeric_limits<qint64>::max())) {
    m_ssh.Fail(SshError::Refused, QStringLiteral("The server did not tell the size of %1.").arg(name));
    return false;
  }
  size = static_cast<qint64>(attributes.size);
  return true;
}

bool SftpClient::Delete(const QString &name) {
  Call call(*this, QStringLiteral("while deleting ") + name);
  if (!usable({name})) return false;
  const quint32 id = nextId();
  queue(id, PacketWriter(Fxp::Remove, id).string(remoteBytes(RemotePath(name))).take());
  QByteArray reply;
  return await(id, reply) && statusOk(reply, QStringLiteral("delete ") + name);
}

void SftpClient::Abort() {
  if (Busy()) m_ssh.Close();
}

void SftpClient::Disconnect() {
  m_ssh.Close();
  if (!Busy()) dropState();
}

}  // namespace vx
