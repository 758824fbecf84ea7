#include "sftp/SshSession.h"

#include <fcntl.h>
#include <libssh/callbacks.h>
#include <libssh/libssh.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QSocketNotifier>
#include <cctype>
#include <cerrno>
#include <cstring>

Q_LOGGING_CATEGORY(lcSsh, "vx.ssh", QtWarningMsg)

namespace vx {

namespace {

// What both ends should pick, in OpenSSH's order of preference: the
// authenticated ciphers first, then AES-CTR with MACs that are checked
// before anything is decrypted.
constexpr char kCiphers[] =
    "chacha20-poly1305@openssh.com,aes128-gcm@openssh.com,aes256-gcm@openssh.com,aes128-ctr,aes192-ctr,aes256-ctr";
constexpr char kMacs[] =
    "hmac-sha2-256-etm@openssh.com,hmac-sha2-512-etm@openssh.com,hmac-sha1-etm@openssh.com,hmac-sha2-256,"
    "hmac-sha2-512,hmac-sha1";
// The server's proof of its key, as ssh asks for it (no SHA-1 signatures).
const char *const kHostKeyAlgorithms[] = {"ssh-ed25519",         "ecdsa-sha2-nistp256", "ecdsa-sha2-nistp384",
                                          "ecdsa-sha2-nistp521", "rsa-sha2-512",        "rsa-sha2-256"};
// Key files, where and in the order ssh looks for them.
const char *const kKeyFileNames[] = {"id_ed25519", "id_ecdsa", "id_rsa"};
constexpr int kPassphraseTries = 3;

// The library's own messages go to the debug log, never to the terminal.
void logged(int priority, const char *function, const char *text, void *) {
  qCDebug(lcSsh).noquote() << priority << function << text;
}

void libraryStarted() {
  static const int started = [] {
    ssh_set_log_callback(&logged);
    ssh_set_log_level(lcSsh().isDebugEnabled() ? SSH_LOG_PROTOCOL : SSH_LOG_WARN);
    return ssh_init();
  }();
  Q_UNUSED(started);
}

// The host-key algorithms that prove a key of `type`.
QStringList algorithmsFor(const QString &type) {
  if (type == QLatin1String("ssh-rsa")) return {QStringLiteral("rsa-sha2-512"), QStringLiteral("rsa-sha2-256")};
  return {type};
}

bool looksLikeOtherProtocol(const QByteArray &line) {
  // An FTP or mail server's greeting ("220 ...") or a web server's answer.
  if (line.size() >= 4 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1])) &&
      std::isdigit(uchar(line[2])) && (line[3] == ' ' || line[3] == '-'))
    return true;
  return line.startsWith("HTTP/");
}

// A key's wire form, as known_hosts and the agent hold it.
QByteArray keyBlob(ssh_key key) {
  char *base64 = nullptr;
  if (!key || ssh_pki_export_pubkey_base64(key, &base64) != SSH_OK || !base64) return {};
  const QByteArray blob = QByteArray::fromBase64(base64);
  ssh_string_free_char(base64);
  return blob;
}

void freeKey(ssh_key &key) {
  if (key) ssh_key_free(key);
  key = nullptr;
}

// Reads exactly `size` bytes; false at the end or after the socket's time-out.
bool readFully(int fd, char *buffer, size_t size) {
  while (size > 0) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buffer += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

quint32 bigEndian32(const char *p) {
  return (quint32(uchar(p[0])) << 24) | (quint32(uchar(p[1])) << 16) | (quint32(uchar(p[2])) << 8) | uchar(p[3]);
}

// The public keys the ssh-agent at $SSH_AUTH_SOCK holds, by its list of
// identities; empty when there is no agent, or it does not answer in time.
// The log-in itself goes through the library, which tells neither how many
// keys it offered nor which, and key files the agent has offered already
// are not offered again.
QList<QByteArray> agentKeys() {
  const QByteArray path = qgetenv("SSH_AUTH_SOCK");
  sockaddr_un address{};
  if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof address.sun_path) return {};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  const timeval wait{2, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  QList<QByteArray> keys;
  static const char request[] = {0, 0, 0, 1, 11};  // SSH_AGENTC_REQUEST_IDENTITIES
  char head[4];
  if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
      ::send(fd, request, sizeof request, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof request) &&
      readFully(fd, head, 4)) {
    const quint32 length = bigEndian32(head);
    QByteArray reply(length <= 256 * 1024 ? static_cast<qsizetype>(length) : 0, Qt::Uninitialized);
    if (length >= 5 && length <= 256 * 1024 && readFully(fd, reply.data(), length) &&
        reply[0] == 12) {  // SSH_AGENT_IDENTITIES_ANSWER
      const char *p = reply.constData() + 5;
      const char *end = reply.constData() + reply.size();
      for (quint32 count = bigEndian32(reply.constData() + 1); count > 0; --count) {
        QByteArray fields[2];
        for (QByteArray &field : fields) {
          if (end - p < 4 || bigEndian32(p) > quint32(end - p - 4)) return keys;
          field = QByteArray(p + 4, bigEndian32(p));
          p += 4 + field.size();
        }
        keys.append(fields[0]);
      }
    }
  }
  ::close(fd);
  return keys;
}

// Asked by the library when a key file needs a passphrase and none was
// given: the key is protected.
int notePassphraseWanted(const char *, char *, size_t, int, int, void *userdata) {
  *static_cast<bool *>(userdata) = true;
  return -1;
}

QString methodNames(int methods) {
  QStringList names;
  if (methods & SSH_AUTH_METHOD_PUBLICKEY) names.append(QStringLiteral("publickey"));
  if (methods & SSH_AUTH_METHOD_PASSWORD) names.append(QStringLiteral("password"));
  if (methods & SSH_AUTH_METHOD_INTERACTIVE) names.append(QStringLiteral("keyboard-interactive"));
  if (methods & SSH_AUTH_METHOD_HOSTBASED) names.append(QStringLiteral("hostbased"));
  if (methods & SSH_AUTH_METHOD_GSSAPI_MIC) names.append(QStringLiteral("gssapi-with-mic"));
  return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}

// "The server ... while receiving index.html." or, with nothing going on,
// just the start.
QString sentence(const QString &start, const QString &what) {
  return what.isEmpty() ? start + QLatin1Char('.') : start + QLatin1Char(' ') + what + QLatin1Char('.');
}

KnownHosts knownHostsOf(const QString &sshFolder) {
  KnownHosts known;
  known.addFile(sshFolder + QStringLiteral("/known_hosts"));
  known.addFile(sshFolder + QStringLiteral("/known_hosts2"));
  known.addFile(QStringLiteral("/etc/ssh/ssh_known_hosts"));
  known.addFile(QStringLiteral("/etc/ssh/ssh_known_hosts2"));
  return known;
}

}  // namespace

QString DefaultSshFolder() { return QDir::homePath() + QStringLiteral("/.ssh"); }

QString SshErrorText(SshError error) {
  switch (error) {
    case SshError::None: return {};
    case SshError::Cancelled: return QStringLiteral("The transaction was canceled.");
    case SshError::HostNotFound: return QStringLiteral("The server's name could not be found.");
    case SshError::ConnectionRefused: return QStringLiteral("The server refused the connection.");
    case SshError::ConnectTimedOut: return QStringLiteral("The connection attempt to the server timed out.");
    case SshError::NetworkError: return QStringLiteral("The server could not be reached.");
    case SshError::TimedOut: return QStringLiteral("The server stopped answering.");
    case SshError::NotSsh: return QStringLiteral("The server does not speak SSH.");
    case SshError::Handshake: return QStringLiteral("A secure connection could not be agreed with the server.");
    case SshError::HostKeyUnknown: return QStringLiteral("The server's key is not known, and was not trusted.");
    case SshError::HostKeyChanged: return QStringLiteral("The server's key has changed.");
    case SshError::HostKeyRevoked: return QStringLiteral("The server's key has been revoked.");
    case SshError::LoginRefused: return QStringLiteral("The server refused the login.");
    case SshError::NoSftp: return QStringLiteral("The server does not offer SFTP to this account.");
    case SshError::ConnectionLost:
      return QStringLiteral("The connection was unexpectedly closed by the remote server.");
    case SshError::Refused: return QStringLiteral("The server refused the request.");
    case SshError::ProtocolError: return QStringLiteral("The SFTP server has returned an invalid response.");
    case SshError::LocalFile: return QStringLiteral("A local file could not be read.");
    case SshError::NotConnected: return QStringLiteral("Not connected to the server.");
  }
  return {};
}

SshSession::SshSession(QObject *owner) : QObject(owner) {
  libraryStarted();
  m_idle.setSingleShot(true);
  connect(&m_idle, &QTimer::timeout, this, [this] { idleTimeOut(); });
  connect(&m_socket, &TStarSocket::OnHostResolved, this, [this] { advance(); });
  connect(&m_socket, &TStarSocket::OnConnected, this, [this] {
    if (m_stage != Stage::Connecting) return;
    m_connectDone = true;
    advance();
  });
}

SshSession::~SshSession() {
  m_socket.disconnect(this);
  QSignalBlocker quiet(this);
  Close();
}

QString SshSession::SshFolderPath() const { return SshFolder.isEmpty() ? DefaultSshFolder() : SshFolder; }

QString SshSession::displayPath(const QString &path) const {
  const QString home = QDir::homePath();
  if (path.startsWith(home + QLatin1Char('/'))) return QStringLiteral("~") + path.mid(home.size());
  return path;
}

// ---- Failures and the idle time-out ----

void SshSession::Fail(SshError error, const QString &text) {
  if (m_error != SshError::None) return;  // the first failure is the one to tell
  m_error = error;
  m_endedUnawaited = IsOpen() && !m_expecting;
  m_errorText = text.isEmpty() ? SshErrorText(error) : text;
  qCDebug(lcSsh) << "failed:" << m_errorText;
}

void SshSession::ClearError() {
  m_error = SshError::None;
  m_errorText.clear();
  m_endedUnawaited = false;
}

QString SshSession::activityText() const {
  switch (m_stage) {
    case Stage::Resolving:
    case Stage::Connecting: return QStringLiteral("while connecting");
    case Stage::Handshake: return QStringLiteral("while opening a secure connection");
    case Stage::Channel:
    case Stage::Subsystem:
      return Command.isEmpty() ? QStringLiteral("while starting the file transfer")
                               : QStringLiteral("while starting %1").arg(Command.section(QLatin1Char(' '), 0, 0));
    case Stage::Open:
    case Stage::Closed: return m_activity;
    default: return QStringLiteral("while logging in");
  }
}

bool SshSession::watching() const {
  if (IdleTimeOutMs <= 0) return false;
  switch (m_stage) {
    case Stage::Closed:
    // The look-up has the resolver's own time-outs, and the user may take
    // their time over a question: neither is the server's silence.
    case Stage::Resolving:
    case Stage::AskHostKey:
    case Stage::AskPassphrase:
    case Stage::AskPassword: return false;
    case Stage::Open: return m_expecting;
    default: return true;
  }
}

void SshSession::updateIdleWatch() {
  if (!watching()) {
    m_idle.stop();
    return;
  }
  if (!m_idle.isActive()) {
    m_sinceProgress.restart();
    m_idle.start(IdleTimeOutMs);
  }
}

void SshSession::idleTimeOut() {
  if (!watching()) return;
  const qint64 left = IdleTimeOutMs - m_sinceProgress.elapsed();
  if (left > 0) {
    m_idle.start(static_cast<int>(left));
    return;
  }
  if (m_stage == Stage::Connecting) {
    // This address stays silent: the next one is tried.
    m_lastConnectError = ETIMEDOUT;
    m_socket.Close();
    m_connectDone = true;
    m_idle.stop();
    advance();
    return;
  }
  failNow(SshError::TimedOut, sentence(QStringLiteral("The server stopped answering"), activityText()));
}

void SshSession::Expect(const QString &activity) {
  m_activity = activity;
  if (!m_expecting) {
    m_expecting = true;
    m_idle.stop();  // a fresh wait starts its own count
  }
  updateIdleWatch();
}

void SshSession::ExpectNothing() {
  m_expecting = false;
  m_activity.clear();  // what fails from now on fails between two requests
  updateIdleWatch();
}

bool SshSession::peerGone() const {
  const int fd = m_socket.Descriptor();
  if (fd < 0) return true;
  char probe;
  const ssize_t n = ::recv(fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

void SshSession::failFromLibrary(const QString &what) {
  const QString detail = m_session ? QString::fromUtf8(ssh_get_error(m_session)) : QString();
  if (peerGone()) {
    // A server that hangs up after failed log-in attempts has refused them.
    if (m_stage >= Stage::AuthNone && m_stage <= Stage::KeyboardInteractive && !m_tried.isEmpty())
      Fail(SshError::LoginRefused, QStringLiteral("The server refused the login of %1 and closed the connection; "
                                                  "tried: %2.")
                                       .arg(UserName, m_tried.join(QStringLiteral(", "))));
    else
      Fail(SshError::ConnectionLost,
           sentence(QStringLiteral("The connection was unexpectedly closed by the remote server"), what));
  } else {
    Fail(SshError::ProtocolError, QStringLiteral("The SSH connection failed %1: %2.").arg(what, detail));
  }
  teardown(true);
}

// Ends the session by itself, and says so.
void SshSession::failNow(SshError error, const QString &text) {
  Fail(error, text);
  teardown(true);
  signalFailure();
}

// ---- The socket ----

void SshSession::watchSocket() {
  const int fd = m_socket.Descriptor();
  m_readWatch = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(m_readWatch, &QSocketNotifier::activated, this, [this] { onReadable(); });
  m_writeWatch = new QSocketNotifier(fd, QSocketNotifier::Write, this);
  m_writeWatch->setEnabled(false);
  connect(m_writeWatch, &QSocketNotifier::activated, this, [this] { onWritable(); });
}

void SshSession::updateWriteWatch() {
  // Only while the library holds bytes the socket has not taken: a socket
  // that can take more is no news otherwise.
  if (m_writeWatch && m_session) m_writeWatch->setEnabled((ssh_get_poll_flags(m_session) & SSH_WRITE_PENDING) != 0);
}

void SshSession::onReadable() {
  m_sinceProgress.restart();
  // What came is acknowledged at once: a server that holds back its next
  // small packet until then (Nagle's rule) would otherwise wait out our
  // delayed acknowledgement at every step of the log-in.
  const int one = 1;
  ::setsockopt(m_socket.Descriptor(), IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
  if (m_stage == Stage::Open)
    pumpChannel();
  else
    advance();
}

void SshSession::onWritable() {
  m_sinceProgress.restart();
  if (m_session && ssh_blocking_flush(m_session, 0) == SSH_ERROR) {
    failFromLibrary(activityText());
    signalFailure();
    return;
  }
  if (m_stage == Stage::Open)
    pumpChannel();
  else
    advance();
}

// What has come on the channel, and whether it can take more: the library
// reads the socket, answers what needs no answer of ours (window
// adjustments, a new key exchange) and keeps the data for Read().
void SshSession::pumpChannel() {
  m_recheckQueued = false;
  if (!IsOpen()) return;
  // What the server writes as error text is not ours to read; read and
  // dropped, it never fills the channel's window. Its look reads the socket
  // too: what that brings for the channel's data is counted below.
  char scratch[4096];
  int n = 0;
  while (ssh_channel_poll(m_channel, 1) > 0 &&
         (n = ssh_channel_read_nonblocking(m_channel, scratch, sizeof scratch, 1)) > 0) {
    // A command's error text tells why it failed: its last lines are kept.
    if (!Command.isEmpty()) m_commandErrors = (m_commandErrors + QByteArray(scratch, n)).right(4096);
  }
  const int available = ssh_channel_poll(m_channel, 0);
  if (available == SSH_EOF && !Command.isEmpty()) {
    // The command has said all it will: the owner reads the end (once).
    if (!m_ended) {
      m_ended = true;
      emit readyRead();
    }
    return;
  }
  if (available == SSH_ERROR || available == SSH_EOF) {
    if (available == SSH_EOF)
      Fail(SshError::ConnectionLost, sentence(QStringLiteral("The server ended the file transfer"), m_activity));
    else
      failFromLibrary(m_activity);
    teardown(true);
    signalFailure();
    return;
  }
  updateWriteWatch();
  if (available > 0) {
    emit readyRead();
    if (!IsOpen()) return;
  }
  if (m_writeBlocked && ssh_channel_window_size(m_channel) > 0 &&
      !(ssh_get_poll_flags(m_session) & SSH_WRITE_PENDING)) {
    m_writeBlocked = false;
    emit readyWrite();
  }
}

// A look at the channel once the caller has returned to the event loop:
// the caller's own Read() took in what the socket had, the server's leave
// to send more among it, and nothing on the socket will tell of that again.
void SshSession::recheckSoon() {
  if (m_recheckQueued) return;
  m_recheckQueued = true;
  QMetaObject::invokeMethod(
      this, [this] { pumpChannel(); }, Qt::QueuedConnection);
}

qint64 SshSession::Write(const char *data, qint64 size) {
  if (!IsOpen()) return -1;
  // Bytes the socket has not taken yet are not added to: the library's
  // buffer stays small, and the socket's readiness says when to go on.
  const quint32 window = ssh_channel_window_size(m_channel);
  if (window == 0 || (ssh_get_poll_flags(m_session) & SSH_WRITE_PENDING)) {
    m_writeBlocked = true;
    updateWriteWatch();
    return 0;
  }
  const int n = ssh_channel_write(m_channel, data, static_cast<uint32_t>(qMin<qint64>(size, window)));
  if (n == SSH_ERROR) {
    failFromLibrary(m_activity);
    return -1;
  }
  if (n <= 0) {
    m_writeBlocked = true;
    updateWriteWatch();
    recheckSoon();
    return 0;
  }
  // The library sends a packet at once only when it has just seen that the
  // socket can take it; otherwise it keeps it for its next look at the
  // socket. Looked at now, a request goes out without a turn of the event
  // loop; what that look takes in is seen once the caller is back there.
  if (ssh_get_poll_flags(m_session) & SSH_WRITE_PENDING) {
    if (ssh_blocking_flush(m_session, 0) == SSH_ERROR) {
      failFromLibrary(m_activity);
      return -1;
    }
    recheckSoon();
  }
  updateWriteWatch();
  return n;
}

qint64 SshSession::Read(char *buffer, qint64 size) {
  if (!IsOpen()) return -1;
  const int n = ssh_channel_read_nonblocking(m_channel, buffer, static_cast<uint32_t>(qMin<qint64>(size, 1 << 30)), 0);
  if (n > 0) return n;
  if (n == SSH_ERROR) {
    failFromLibrary(m_activity);
    return -1;
  }
  if ((n == SSH_EOF || ssh_channel_is_eof(m_channel)) && !Command.isEmpty()) {
    m_ended = true;
    return -1;
  }
  if (n == SSH_EOF || ssh_channel_is_eof(m_channel)) {
    Fail(SshError::ConnectionLost, sentence(QStringLiteral("The server ended the file transfer"), m_activity));
    teardown(true);
    return -1;
  }
  updateWriteWatch();
  if (m_writeBlocked) recheckSoon();
  return 0;
}

// ---- Opening ----

void SshSession::setStage(Stage stage) {
  m_stage = stage;
  m_stageStarted = false;
  updateIdleWatch();
}

void SshSession::Open() {
  Close();
  ClearError();
  m_hostKey = {};
  m_loggedInWith.clear();
  m_algorithms.clear();
  m_activity.clear();
  m_expecting = false;
  m_tried.clear();
  m_methods = 0;
  m_agentKeys.clear();
  m_hostKeyAnswer.reset();
  m_passphraseAnswer.reset();
  m_passwordAnswer.reset();
  m_passwordAsked = false;
  m_ended = false;
  m_commandErrors.clear();
  m_openedSignalled = false;
  m_failureSignalled = false;
  m_writeBlocked = false;
  m_recheckQueued = false;
  m_addresses.clear();
  m_addressIndex = 0;
  m_lastConnectError = 0;
  m_greetingChecked = false;
  setStage(Stage::Resolving);
  advance();
}

void SshSession::advance() {
  if (m_advancing) {
    // Called from something the running stage signalled: it goes on
    // once that returns.
    m_advanceAgain = true;
    return;
  }
  m_advancing = true;
  for (;;) {
    m_advanceAgain = false;
    if (!IsOpening()) break;
    const Step step = runStage();
    if (step == Step::Done) continue;
    if (!m_advanceAgain) break;
  }
  m_advancing = false;
  if (m_stage == Stage::Open && !m_openedSignalled) {
    m_openedSignalled = true;
    updateWriteWatch();
    emit opened();
  } else if (m_stage == Stage::Closed) {
    signalFailure();
  } else {
    updateWriteWatch();
  }
}

void SshSession::signalFailure() {
  if (m_failureSignalled) return;
  m_failureSignalled = true;
  emit failed();
}

SshSession::Step SshSession::runStage() {
  switch (m_stage) {
    case Stage::Resolving:
    case Stage::Connecting: return connectNext();
    case Stage::Handshake: return handshake();
    case Stage::AuthNone: return authNone();
    case Stage::Agent: return agent();
    case Stage::KeyFile: return keyFile();
    case Stage::Password: return password();
    case Stage::PasswordSend: return sendPassword();
    case Stage::KeyboardInteractive: return keyboardInteractive();
    case Stage::Channel: return channel();
    case Stage::Subsystem: return subsystem();
    case Stage::AskHostKey:
      if (!m_hostKeyAnswer) return Step::Stop;
      return trustHostKey(*m_hostKeyAnswer == HostKeyAnswer::Trust);
    case Stage::AskPassphrase: return passphraseAnswered();
    case Stage::AskPassword:
      if (!m_passwordAnswer) return Step::Stop;
      if (*m_passwordAnswer) Password = **m_passwordAnswer;
      setStage(Stage::Password);
      return Step::Done;
    case Stage::Open:
    case Stage::Closed: break;
  }
  return Step::Stop;
}

SshSession::Step SshSession::connectNext() {
  if (m_stage == Stage::Resolving) {
    if (!m_stageStarted) {
      m_stageStarted = true;
      const QHostAddress literal = TStarSocket::ParseAddress(Host);
      if (!literal.isNull()) {
        m_addresses = {literal};
      } else {
        m_socket.ResolveHost(Host.trimmed());
        if (m_socket.LookupPending()) return Step::Again;
      }
    } else if (m_socket.LookupPending()) {
      return Step::Again;
    }
    if (m_addresses.isEmpty()) {
      if (m_socket.LastError() != 0 || m_socket.ResolvedAddresses().isEmpty()) {
        Fail(SshError::HostNotFound, QStringLiteral("Couldn't find Internet Site ") + Host +
                                         QStringLiteral(".\r\nPlease check that your details are correct."));
        teardown(true);
        return Step::Stop;
      }
      m_addresses = m_socket.ResolvedAddresses();
    }
    setStage(Stage::Connecting);
    m_addressIndex = -1;
    m_connectDone = true;  // none is under way yet
  }

  if (!m_connectDone) return Step::Again;
  if (m_addressIndex >= 0 && m_socket.HasSocket()) {
    // The attempt under way has its outcome.
    if (m_socket.LastError() == 0) {
      m_socket.StopNotifying();
      setStage(Stage::Handshake);
      return Step::Done;
    }
    m_lastConnectError = m_socket.LastError();
  }
  while (++m_addressIndex < m_addresses.size()) {
    m_socket.Close();
    m_socket.SetTargetAddress(m_addresses[m_addressIndex]);
    m_socket.SetPort(Port);
    m_socket.CreateSocket();
    if (!m_socket.HasSocket()) {
      m_lastConnectError = m_socket.LastError();
      continue;
    }
    m_connectDone = false;
    m_socket.Connect();
    if (m_socket.LastError() != 0) {
      m_lastConnectError = m_socket.LastError();
      m_socket.Close();
      continue;
    }
    // Each address has the whole time-out to answer.
    m_idle.stop();
    updateIdleWatch();
    return Step::Again;
  }
  m_socket.Close();
  if (m_lastConnectError == ECONNREFUSED)
    Fail(SshError::ConnectionRefused,
         QStringLiteral("The server refused the connection. Make sure that you have entered the correct address and "
                        "port (%1) for your SFTP server.")
             .arg(Port));
  else if (m_lastConnectError == ETIMEDOUT)
    Fail(SshError::ConnectTimedOut, SshErrorText(SshError::ConnectTimedOut));
  else
    Fail(SshError::NetworkError,
         QStringLiteral("The server could not be reached (%1). Make sure that you have established a connection to "
                        "the network.")
             .arg(SocketErrorText(m_lastConnectError)));
  teardown(true);
  return Step::Stop;
}

bool SshSession::configure() {
  const int one = 1;
  const bool no = false;
  // The library gets a descriptor of its own for the connection, which it
  // closes when it is done; ours stays ours.
  const int fd = ::fcntl(m_socket.Descriptor(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return false;
  // Every step of the log-in is a small packet that waits for an answer:
  // held back for the acknowledgement of the one before, each would cost
  // the peer's delayed-acknowledgement time.
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  ssh_options_set(m_session, SSH_OPTIONS_FD, &fd);
  // Only what is set here counts, never ~/.ssh/config: the program's
  // own rules decide which keys are tried and which hosts are known.
  ssh_options_set(m_session, SSH_OPTIONS_PROCESS_CONFIG, &no);
  ssh_options_set(m_session, SSH_OPTIONS_HOST, Host.trimmed().toUtf8().constData());
  const unsigned int port = Port;
  ssh_options_set(m_session, SSH_OPTIONS_PORT, &port);
  ssh_options_set(m_session, SSH_OPTIONS_USER, UserName.toUtf8().constData());
  for (const auto option : {SSH_OPTIONS_CIPHERS_C_S, SSH_OPTIONS_CIPHERS_S_C})
    if (ssh_options_set(m_session, option, kCiphers) != SSH_OK)
      qCWarning(lcSsh) << "ciphers not taken:" << ssh_get_error(m_session);
  for (const auto option : {SSH_OPTIONS_HMAC_C_S, SSH_OPTIONS_HMAC_S_C})
    if (ssh_options_set(m_session, option, kMacs) != SSH_OK)
      qCWarning(lcSsh) << "MACs not taken:" << ssh_get_error(m_session);

  // Ask first for the kinds of key already known for this host, so a server
  // with several keys proves itself with one the user has trusted, as ssh
  // does; otherwise a known server would look unknown.
  QStringList preferred;
  for (const QString &type : knownHostsOf(SshFolderPath()).knownTypes(Host, Port))
    for (const QString &alg : algorithmsFor(type))
      for (const char *supported : kHostKeyAlgorithms)
        if (alg == QLatin1String(supported) && !preferred.contains(alg)) preferred.append(alg);
  for (const char *alg : kHostKeyAlgorithms)
    if (!preferred.contains(QLatin1String(alg))) preferred.append(QLatin1String(alg));
  if (ssh_options_set(m_session, SSH_OPTIONS_HOSTKEYS, preferred.join(QLatin1Char(',')).toLatin1().constData()) !=
      SSH_OK)
    qCWarning(lcSsh) << "host key algorithms not taken:" << ssh_get_error(m_session);
  ssh_set_blocking(m_session, 0);
  return true;
}

// The first line from the server tells an SSH server ("SSH-2.0-...") from a
// server of another kind on the wrong port, which would otherwise keep the
// user waiting for the time-out. It is looked at before the library reads
// it.
bool SshSession::greetingIsSsh() {
  if (m_greetingChecked) return true;
  char buffer[512];
  const ssize_t n = ::recv(m_socket.Descriptor(), buffer, sizeof buffer, MSG_PEEK | MSG_DONTWAIT);
  if (n <= 0) return true;  // nothing yet, or the library finds out why
  const QByteArray seen(buffer, n);
  const qsizetype end = seen.indexOf('\n');
  if (end < 0 && n < static_cast<ssize_t>(sizeof buffer)) return true;
  m_greetingChecked = true;
  const QByteArray line = seen.left(end);
  if (line.startsWith("SSH-") || !looksLikeOtherProtocol(line)) return true;
  // A web server is no FTP server either: only the port can be wrong.
  Fail(
      SshError::NotSsh,
      line.startsWith("HTTP/")
          ? QStringLiteral("The server at %1 port %2 does not speak SFTP: it answers like a web server. Enter the port "
                           "of its SFTP service (usually 22).")
                .arg(Host)
                .arg(Port)
          : QStringLiteral("The server at %1 port %2 does not speak SFTP: it greets like an FTP server. Choose FTP for "
                           "this server, or the port of its SFTP service (usually 22).")
                .arg(Host)
                .arg(Port));
  teardown(true);
  return false;
}

SshSession::Step SshSession::handshake() {
  if (!m_stageStarted) {
    m_stageStarted = true;
    m_session = ssh_new();
    if (!m_session || !configure()) {
      Fail(SshError::Handshake, QStringLiteral("The SSH library could not start a session."));
      teardown(true);
      return Step::Stop;
    }
    watchSocket();
  }
  if (!greetingIsSsh()) return Step::Stop;
  const int rc = ssh_connect(m_session);
  if (rc == SSH_AGAIN) return Step::Again;
  if (rc != SSH_OK) {
    const QString detail = QString::fromUtf8(ssh_get_error(m_session));
    if (!greetingIsSsh()) return Step::Stop;
    if (detail.contains(QLatin1String("no match")) || detail.contains(QLatin1String("signature")) ||
        (!peerGone() && ssh_get_serverbanner(m_session))) {
      Fail(SshError::Handshake,
           QStringLiteral("A secure connection could not be agreed with the server: %1.").arg(detail));
      teardown(true);
    } else {
      failFromLibrary(ssh_get_serverbanner(m_session) ? QStringLiteral("while opening a secure connection")
                                                      : QStringLiteral("before its greeting"));
    }
    return Step::Stop;
  }
  m_algorithms =
      QStringList{QString::fromLatin1(ssh_get_kex_algo(m_session)), QString::fromLatin1(ssh_get_cipher_out(m_session)),
                  QString::fromLatin1(ssh_get_hmac_out(m_session))}
          .join(QStringLiteral(", "));
  qCDebug(lcSsh) << "secured:" << m_algorithms;
  ssh_key key = nullptr;
  if (ssh_get_server_publickey(m_session, &key) == SSH_OK) m_hostKey.blob = keyBlob(key);
  freeKey(key);
  return checkHostKey();
}

// The command that takes the server's old key out of `file`: ssh-keygen
// reads the user's own known_hosts unless told another file.
QString SshSession::forgetCommand(const QString &file) const {
  QString command = QStringLiteral("ssh-keygen -R \"%1\"").arg(KnownHosts::lookupName(Host, Port));
  if (file != SshFolderPath() + QStringLiteral("/known_hosts")) command += QStringLiteral(" -f \"%1\"").arg(file);
  return command;
}

SshSession::Step SshSession::checkHostKey() {
  if (m_hostKey.isNull()) {
    Fail(SshError::Handshake, QStringLiteral("The server did not show its key."));
    teardown(true);
    return Step::Stop;
  }
  const KnownHosts::Result found = knownHostsOf(SshFolderPath()).check(Host, Port, m_hostKey);
  // Named as the question names it; known_hosts' own form only where the
  // user is told what to remove.
  const QString shown = KnownHosts::displayName(Host, Port);
  const QString fingerprint = m_hostKey.fingerprint();
  switch (found.verdict) {
    case KnownHosts::Verdict::Known: setStage(Stage::AuthNone); return Step::Done;
    case KnownHosts::Verdict::Revoked:
      Fail(SshError::HostKeyRevoked,
           QStringLiteral("The server %1 showed a key that is marked as revoked (line %2 of %3). The connection was "
                          "refused.")
               .arg(shown)
               .arg(found.line)
               .arg(displayPath(found.file)));
      teardown(true);
      return Step::Stop;
    case KnownHosts::Verdict::Changed:
      Fail(SshError::HostKeyChanged,
           QStringLiteral("The key of the server %1 has changed since the last connection, so the connection was "
                          "refused. Someone may be listening in on it, or the server's administrator has replaced "
                          "its key. Ask your provider for the key's fingerprint; if it is %2 %3, remove the old key "
                          "(line %4 of %5; the command %6 does it) and connect again.")
               .arg(shown, m_hostKey.typeLabel(), fingerprint)
               .arg(found.line)
               .arg(displayPath(found.file), forgetCommand(found.file)));
      teardown(true);
      return Step::Stop;
    case KnownHosts::Verdict::Unknown: break;
  }
  if (!TrustedFingerprint.isEmpty()) return trustHostKey(TrustedFingerprint.trimmed() == fingerprint);
  if (!isSignalConnected(QMetaMethod::fromSignal(&SshSession::hostKeyUnknown))) return trustHostKey(false);
  setStage(Stage::AskHostKey);
  m_hostKeyAnswer.reset();
  emit hostKeyUnknown({Host, Port, m_hostKey, SshFolderPath() + QStringLiteral("/known_hosts")});
  return Step::Stop;
}

void SshSession::AnswerHostKey(HostKeyAnswer answer) {
  if (m_stage != Stage::AskHostKey) return;
  m_hostKeyAnswer = answer;
  advance();
}

SshSession::Step SshSession::trustHostKey(bool trusted) {
  const QString shown = KnownHosts::displayName(Host, Port);
  const QString fingerprint = m_hostKey.fingerprint();
  if (!trusted) {
    Fail(SshError::HostKeyUnknown,
         TrustedFingerprint.isEmpty()
             ? QStringLiteral("The server %1 is not known yet: its %2 key has the fingerprint %3. The connection was "
                              "not made, as the key was not trusted.")
                   .arg(shown, m_hostKey.typeLabel(), fingerprint)
             : QStringLiteral("The server %1 is not known yet, and its %2 key has the fingerprint %3, not the %4 "
                              "given to trust. The connection was not made.")
                   .arg(shown, m_hostKey.typeLabel(), fingerprint, TrustedFingerprint.trimmed()));
    teardown(true);
    return Step::Stop;
  }
  QString why;
  if (!KnownHosts::append(SshFolderPath() + QStringLiteral("/known_hosts"), Host, Port, m_hostKey, why))
    emit notice(QStringLiteral("The server's key was trusted for this connection but could not be remembered: ") + why +
                QLatin1Char('.'));
  if (m_stage == Stage::Closed) return Step::Stop;  // closed by whoever was told
  setStage(Stage::AuthNone);
  return Step::Done;
}

// ---- Logging in ----

// What a log-in call's answer settles: the socket is awaited, the session
// has failed, or the user is in (`with` says how, and leaves what was tried
// when it is the last of that); nullopt for a refusal, the caller's to take.
std::optional<SshSession::Step> SshSession::loggedIn(int rc, const QString &with) {
  if (rc == SSH_AUTH_AGAIN) return Step::Again;
  if (rc == SSH_AUTH_ERROR) {
    failFromLibrary(QStringLiteral("while logging in"));
    return Step::Stop;
  }
  if (rc != SSH_AUTH_SUCCESS) return std::nullopt;
  m_loggedInWith = with;
  if (!m_tried.isEmpty() && m_tried.last() == with) m_tried.removeLast();
  freeKey(m_publicKey);
  freeKey(m_privateKey);
  setStage(Stage::Channel);
  return Step::Done;
}

SshSession::Step SshSession::authNone() {
  // A server that lets this user in without a password says so at once.
  if (const auto step = loggedIn(ssh_userauth_none(m_session, nullptr), QStringLiteral("no password"))) return *step;
  m_methods = ssh_userauth_list(m_session, nullptr);
  setStage(Stage::Agent);
  return Step::Done;
}

SshSession::Step SshSession::agent() {
  if (!m_stageStarted) {
    m_stageStarted = true;
    if (m_methods & SSH_AUTH_METHOD_PUBLICKEY) m_agentKeys = agentKeys();
    if (m_agentKeys.isEmpty()) {
      setStage(Stage::KeyFile);
      return Step::Done;
    }
  }
  const int rc = ssh_userauth_agent(m_session, nullptr);
  if (const auto step = loggedIn(rc, QStringLiteral("a key of the ssh-agent"))) return *step;
  if (rc == SSH_AUTH_PARTIAL) m_methods = ssh_userauth_list(m_session, nullptr);
  m_tried.append(m_agentKeys.size() == 1 ? QStringLiteral("the ssh-agent's key")
                                         : QStringLiteral("the ssh-agent's %1 keys").arg(m_agentKeys.size()));
  setStage(Stage::KeyFile);
  return Step::Done;
}

SshSession::Step SshSession::keyFile() {
  if (!m_stageStarted) {
    m_stageStarted = true;
    m_keyFiles.clear();
    if (m_methods & SSH_AUTH_METHOD_PUBLICKEY)
      for (const char *name : kKeyFileNames) {
        const QString path = SshFolderPath() + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo(path).isFile()) m_keyFiles.append(path);
      }
    m_keyIndex = -1;
    return nextKeyFile();
  }
  if (m_keyStep == KeyStep::Probe) {
    // Only a key the server would take is worth its passphrase.
    const int rc = ssh_userauth_try_publickey(m_session, nullptr, m_publicKey);
    if (rc == SSH_AUTH_SUCCESS) return askPassphrase();
    if (const auto step = loggedIn(rc, {})) return *step;
    return nextKeyFile();
  }
  const int rc = ssh_userauth_publickey(m_session, nullptr, m_privateKey);
  if (const auto step = loggedIn(rc, m_tried.last())) return *step;
  if (rc == SSH_AUTH_PARTIAL) m_methods = ssh_userauth_list(m_session, nullptr);
  return nextKeyFile();
}

// The next key file that can be offered, loaded; the password once there
// is none.
SshSession::Step SshSession::nextKeyFile() {
  freeKey(m_publicKey);
  freeKey(m_privateKey);
  if (m_stage != Stage::KeyFile) {
    setStage(Stage::KeyFile);
    m_stageStarted = true;
  }
  while (++m_keyIndex < m_keyFiles.size()) {
    const QString path = m_keyFiles[m_keyIndex];
    const QByteArray file = QFile::encodeName(path);
    // The public half: from the .pub beside the key, else from the key file
    // itself (ssh-keygen's format keeps it in the clear).
    if (ssh_pki_import_pubkey_file((file + ".pub").constData(), &m_publicKey) != SSH_OK) {
      freeKey(m_publicKey);
      if (ssh_pki_import_pubkey_file(file.constData(), &m_publicKey) != SSH_OK) freeKey(m_publicKey);
    }
    bool protectedKey = false;
    if (ssh_pki_import_privkey_file(file.constData(), nullptr, &notePassphraseWanted, &protectedKey, &m_privateKey) !=
        SSH_OK)
      freeKey(m_privateKey);
    if (!m_publicKey && m_privateKey) ssh_pki_export_privkey_to_pubkey(m_privateKey, &m_publicKey);
    // The agent has shown this key already.
    if (m_publicKey && m_agentKeys.contains(keyBlob(m_publicKey))) {
      freeKey(m_publicKey);
      freeKey(m_privateKey);
      continue;
    }
    m_tried.append(QStringLiteral("the key ") + displayPath(path));
    if (m_privateKey) {
      m_keyStep = KeyStep::SignIn;
      return Step::Done;
    }
    if (!protectedKey) {
      m_tried.last() += QFile(path).open(QIODevice::ReadOnly) ? QStringLiteral(" (not a key this program can read)")
                                                              : QStringLiteral(" (it cannot be read)");
      freeKey(m_publicKey);
      continue;
    }
    // A protected key: its passphrase is asked for only once the server has
    // said it would take the key, where its public half is at hand.
    m_passphraseTries = 0;
    if (m_publicKey) {
      m_keyStep = KeyStep::Probe;
      return Step::Done;
    }
    return askPassphrase();
  }
  setStage(Stage::Password);
  return Step::Done;
}

SshSession::Step SshSession::askPassphrase() {
  if (!isSignalConnected(QMetaMethod::fromSignal(&SshSession::passphraseWanted))) return nextKeyFile();
  setStage(Stage::AskPassphrase);
  m_passphraseAnswer.reset();
  emit passphraseWanted(m_keyFiles[m_keyIndex], m_passphraseTries > 0);
  return Step::Stop;
}

void SshSession::AnswerPassphrase(const std::optional<QString> &passphrase) {
  if (m_stage != Stage::AskPassphrase) return;
  m_passphraseAnswer = passphrase;
  advance();
}

SshSession::Step SshSession::passphraseAnswered() {
  if (!m_passphraseAnswer) return Step::Stop;
  const std::optional<QString> passphrase = *m_passphraseAnswer;
  m_passphraseAnswer.reset();
  if (!passphrase) return nextKeyFile();
  QByteArray secret = passphrase->toUtf8();
  const int rc = ssh_pki_import_privkey_file(QFile::encodeName(m_keyFiles[m_keyIndex]).constData(), secret.constData(),
                                             nullptr, nullptr, &m_privateKey);
  secret.fill('\0');
  if (rc != SSH_OK) {
    freeKey(m_privateKey);
    return ++m_passphraseTries < kPassphraseTries ? askPassphrase() : nextKeyFile();
  }
  setStage(Stage::KeyFile);
  m_stageStarted = true;
  m_keyStep = KeyStep::SignIn;
  return Step::Done;
}

SshSession::Step SshSession::password() {
  const bool offered = m_methods & (SSH_AUTH_METHOD_PASSWORD | SSH_AUTH_METHOD_INTERACTIVE);
  if (!offered) return loginFailed();
  // No password kept and no key taken: asked for now, as ssh asks.
  if (Password.isEmpty()) {
    if (m_passwordAsked || !isSignalConnected(QMetaMethod::fromSignal(&SshSession::passwordWanted)))
      return loginFailed();
    setStage(Stage::AskPassword);
    m_passwordAsked = true;
    m_passwordAnswer.reset();
    emit passwordWanted();
    return Step::Stop;
  }
  m_tried.append(QStringLiteral("the password"));
  m_promptAnswered = false;
  setStage((m_methods & SSH_AUTH_METHOD_PASSWORD) ? Stage::PasswordSend : Stage::KeyboardInteractive);
  return Step::Done;
}

void SshSession::AnswerPassword(const std::optional<QString> &password) {
  if (m_stage != Stage::AskPassword) return;
  m_passwordAnswer = password;
  advance();
}

SshSession::Step SshSession::sendPassword() {
  QByteArray password = Password.toUtf8();
  const int rc = ssh_userauth_password(m_session, nullptr, password.constData());
  password.fill('\0');
  if (const auto step = loggedIn(rc, m_tried.last())) return *step;
  if (rc == SSH_AUTH_INFO) {
    // The server asks for a new password instead of taking this one.
    Fail(SshError::LoginRefused,
         QStringLiteral("The server says the password of %1 has expired: change it with your provider first.")
             .arg(UserName));
    teardown(true);
    return Step::Stop;
  }
  return loginFailed();
}

SshSession::Step SshSession::keyboardInteractive() {
  for (;;) {
    const int rc = ssh_userauth_kbdint(m_session, nullptr, nullptr);
    if (const auto step = loggedIn(rc, m_tried.last())) return *step;
    if (rc != SSH_AUTH_INFO) return loginFailed();
    // The password answers the first hidden prompt of the first round; a
    // server that asks again has refused it, and gets empty answers.
    QByteArray password = Password.toUtf8();
    const int count = ssh_userauth_kbdint_getnprompts(m_session);
    for (int i = 0; i < count; ++i) {
      char echo = 1;
      ssh_userauth_kbdint_getprompt(m_session, static_cast<unsigned int>(i), &echo);
      const bool give = !m_promptAnswered && !echo;
      if (give) m_promptAnswered = true;
      ssh_userauth_kbdint_setanswer(m_session, static_cast<unsigned int>(i), give ? password.constData() : "");
    }
    password.fill('\0');
  }
}

SshSession::Step SshSession::loginFailed() {
  if (m_tried.isEmpty()) {
    const bool known = m_methods & (SSH_AUTH_METHOD_PUBLICKEY | SSH_AUTH_METHOD_PASSWORD | SSH_AUTH_METHOD_INTERACTIVE);
    Fail(SshError::LoginRefused,
         known ? QStringLiteral("The server wants a password or a key to log %1 in, and none is at hand: give the "
                                "password, or put your key in %2.")
                     .arg(UserName, displayPath(SshFolderPath()))
               : QStringLiteral("The server offers no way of logging in this program knows (%1).")
                     .arg(methodNames(m_methods)));
  } else {
    Fail(SshError::LoginRefused, QStringLiteral("The server refused the login of %1; tried: %2.")
                                     .arg(UserName, m_tried.join(QStringLiteral(", "))));
  }
  teardown(true);
  return Step::Stop;
}

// ---- The channel ----

SshSession::Step SshSession::channel() {
  if (!m_channel) m_channel = ssh_channel_new(m_session);
  const int rc = m_channel ? ssh_channel_open_session(m_channel) : SSH_ERROR;
  if (rc == SSH_AGAIN) return Step::Again;
  if (rc == SSH_OK) {
    setStage(Stage::Subsystem);
    return Step::Done;
  }
  // A server that will not open the channel or start the subsystem says
  // so with a refusal; anything else is a failure of the connection.
  if (ssh_get_error_code(m_session) == SSH_REQUEST_DENIED && !peerGone()) {
    Fail(SshError::NoSftp,
         QStringLiteral("The server does not let %1 open a session for file transfer.").arg(UserName));
    teardown(true);
  } else {
    failFromLibrary(activityText());
  }
  return Step::Stop;
}

SshSession::Step SshSession::subsystem() {
  const int rc = Command.isEmpty() ? ssh_channel_request_subsystem(m_channel, "sftp")
                                   : ssh_channel_request_exec(m_channel, Command.toUtf8().constData());
  if (rc == SSH_AGAIN) return Step::Again;
  if (rc == SSH_OK) {
    m_expecting = false;
    setStage(Stage::Open);
    return Step::Done;
  }
  if (ssh_get_error_code(m_session) == SSH_REQUEST_DENIED && !peerGone()) {
    Fail(SshError::NoSftp,
         Command.isEmpty()
             ? QStringLiteral("The server does not offer SFTP (file transfer over SSH) to %1.").arg(UserName)
             : QStringLiteral("The server does not let %1 run %2.").arg(UserName, Command.section(QLatin1Char(' '), 0, 0)));
    teardown(true);
  } else {
    failFromLibrary(activityText());
  }
  return Step::Stop;
}

// ---- Closing ----

void SshSession::Close() {
  m_failureSignalled = true;  // whoever closes knows
  if (m_stage == Stage::Closed) return;
  const bool busy = IsOpening() || m_expecting;
  if (busy) Fail(SshError::Cancelled, {});
  teardown(busy);
}

void SshSession::teardown(bool reset) {
  const bool wasOpen = m_stage == Stage::Open;
  m_stage = Stage::Closed;
  m_stageStarted = false;
  m_expecting = false;
  m_writeBlocked = false;
  m_idle.stop();
  delete m_readWatch;
  delete m_writeWatch;
  m_readWatch = nullptr;
  m_writeWatch = nullptr;
  freeKey(m_publicKey);
  freeKey(m_privateKey);
  if (m_session) {
    // A reset must not look like the end of a file: the channel is dropped
    // unannounced, and the connection is reset below. An orderly end says
    // goodbye, if the socket takes it now.
    if (!reset && wasOpen && !peerGone()) ssh_disconnect(m_session);
    ssh_free(m_session);  // frees the channel with it
    m_session = nullptr;
    m_channel = nullptr;
  }
  m_socket.Close(reset);
}

}  // namespace vx
