#include "sftp/SshSession.h"

#include "sftp/RsaSha2.h"
#include "sftp/SshKeyFiles.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QScopeGuard>

#include <libssh2.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>

Q_LOGGING_CATEGORY(lcSsh, "vx.ssh", QtWarningMsg)

namespace vx {

namespace {

// How long a transfer that never has to wait may keep the window from
// painting.
constexpr qint64 kBreathMs = 30;
// Bytes of packets gathered before the socket is given them.
constexpr qint64 kSendGather = 256 * 1024;

void libraryStarted() {
  static const int started = libssh2_init(0);
  Q_UNUSED(started);
}

// The host-key algorithms that prove a key of `type`.
QStringList algorithmsFor(const QString &type) {
  if (type == QLatin1String("ssh-rsa"))
    return {QStringLiteral("rsa-sha2-512"), QStringLiteral("rsa-sha2-256"), QStringLiteral("ssh-rsa")};
  return {type};
}

bool looksLikeOtherProtocol(const QByteArray &line) {
  // An FTP or mail server's greeting ("220 ...") or a web server's answer.
  if (line.size() >= 4 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1])) &&
      std::isdigit(uchar(line[2])) && (line[3] == ' ' || line[3] == '-'))
    return true;
  return line.startsWith("HTTP/");
}

}  // namespace

// The library's callbacks find their session through its "abstract" pointer.
struct SshCallbacks {
  // The library talks to the ssh-agent through these too, on the agent's
  // own socket: that goes straight to it.
  static ssize_t send(libssh2_socket_t fd, const void *buffer, size_t length, int flags, void **abstract) {
    auto *session = static_cast<SshSession *>(*abstract);
    if (fd != session->m_sshFd) {
      const ssize_t n = ::send(fd, buffer, length, flags | MSG_NOSIGNAL);
      return n < 0 ? -errno : n;
    }
    return session->sendBytes(buffer, length);
  }
  static ssize_t receive(libssh2_socket_t fd, void *buffer, size_t length, int flags, void **abstract) {
    auto *session = static_cast<SshSession *>(*abstract);
    if (fd != session->m_sshFd) {
      const ssize_t n = ::recv(fd, buffer, length, flags);
      return n < 0 ? -errno : n;
    }
    return session->receiveBytes(buffer, length);
  }
  static void prompts(const char *, int, const char *, int, int count, const LIBSSH2_USERAUTH_KBDINT_PROMPT *prompts,
                      LIBSSH2_USERAUTH_KBDINT_RESPONSE *responses, void **abstract) {
    static_cast<SshSession *>(*abstract)->answerPrompts(count, prompts, responses);
  }
  // Signs for an RSA key by SHA-256, with the signer the log-in passed.
  static int sign(LIBSSH2_SESSION *, unsigned char **signature, size_t *length, const unsigned char *data,
                  size_t dataLength, void **abstract) {
    const auto *signer = static_cast<const SshSession::Signer *>(*abstract);
    const std::optional<QByteArray> s =
        (*signer)(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(dataLength)));
    if (!s) return -1;
    // The library frees it with its allocator, which is malloc's.
    *signature = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(s->size())));
    if (!*signature) return -1;
    std::memcpy(*signature, s->constData(), static_cast<size_t>(s->size()));
    *length = static_cast<size_t>(s->size());
    return 0;
  }
  // Only asks whether the server would take a key: the library calls this
  // once the server has said yes, and the failure sends nothing further.
  static int probe(LIBSSH2_SESSION *, unsigned char **, size_t *, const unsigned char *, size_t, void **abstract) {
    *static_cast<bool *>(*abstract) = true;
    return -1;
  }
};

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
  m_socket.OnHostResolved = [this](QObject *) {
    m_resolved = true;
    signal();
  };
  m_socket.OnConnected = [this](QObject *) {
    m_connectDone = true;
    signal();
  };
  m_socket.OnDataAvailable = [this](QObject *) { signal(); };
  m_socket.OnSendReady = [this](QObject *) { signal(); };
  m_socket.OnClosed = [this](QObject *) {
    m_peerClosed = true;
    signal();
  };
}

SshSession::~SshSession() {
  m_socket.OnHostResolved = nullptr;
  m_socket.OnConnected = nullptr;
  m_socket.OnDataAvailable = nullptr;
  m_socket.OnSendReady = nullptr;
  m_socket.OnClosed = nullptr;
  m_depth = 0;
  Close();
}

QString SshSession::SshFolderPath() const { return SshFolder.isEmpty() ? DefaultSshFolder() : SshFolder; }

QString SshSession::displayPath(const QString &path) const {
  const QString home = QDir::homePath();
  if (path.startsWith(home + QLatin1Char('/'))) return QStringLiteral("~") + path.mid(home.size());
  return path;
}

void SshSession::signal() {
  m_signalled = true;
  // Some dispatchers handle posted events and then sleep in the same pass;
  // wake them so the wait sees the flag now.
  if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

void SshSession::Fail(SshError error, const QString &text) {
  if (m_error != SshError::None) return;  // the first failure is the one to tell
  m_error = error;
  m_errorText = text.isEmpty() ? SshErrorText(error) : text;
  qCDebug(lcSsh) << "failed:" << m_errorText;
}

void SshSession::ClearError() {
  m_error = SshError::None;
  m_errorText.clear();
}

void SshSession::BeginCall(const QString &activity) {
  if (m_depth++ == 0) {
    ClearError();
    m_sinceProgress.restart();
    m_sinceBreath.restart();
    if (IdleTimeOutMs > 0) m_idle.start(IdleTimeOutMs);
  }
  m_activity = activity;
}

void SshSession::EndCall() {
  if (--m_depth > 0) return;
  m_depth = 0;
  m_idle.stop();
  if (m_stopped) teardown();
}

void SshSession::idleTimeOut() {
  if (m_depth == 0 || m_paused || IdleTimeOutMs <= 0 || m_stopped) return;
  const qint64 left = IdleTimeOutMs - m_sinceProgress.elapsed();
  if (left > 0) {
    m_idle.start(static_cast<int>(left));
    return;
  }
  if (m_connecting) {
    m_attemptTimedOut = true;
    signal();
    return;
  }
  Fail(SshError::TimedOut, QStringLiteral("The server stopped answering ") + m_activity + QLatin1Char('.'));
  m_stopped = true;
  m_socket.Close(true);
  signal();
}

bool SshSession::Wait() {
  QPointer<SshSession> self(this);
  if (!m_stopped && !flush()) {
    failFromLibrary(LIBSSH2_ERROR_SOCKET_SEND, m_activity);
    return false;
  }
  while (!m_signalled && !m_stopped) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!self) return false;
  }
  m_signalled = false;
  m_sinceBreath.restart();
  return !m_stopped;
}

void SshSession::Breathe() {
  if (m_sinceBreath.elapsed() < kBreathMs) return;
  QPointer<SshSession> self(this);
  QCoreApplication::processEvents();
  if (self) m_sinceBreath.restart();
}

int SshSession::retry(const std::function<int()> &step) {
  for (;;) {
    if (m_stopped) return LIBSSH2_ERROR_SOCKET_DISCONNECT;
    const int rc = step();
    if (rc != LIBSSH2_ERROR_EAGAIN) return rc;
    if (!Wait()) return LIBSSH2_ERROR_SOCKET_DISCONNECT;
  }
}

void SshSession::failFromLibrary(int rc, const QString &what) {
  if (m_stopped) return;  // the reason is known already
  char *message = nullptr;
  if (m_session) libssh2_session_last_error(m_session, &message, nullptr, 0);
  const QString detail = message ? QString::fromUtf8(message) : QString();
  if (m_peerClosed || rc == LIBSSH2_ERROR_SOCKET_RECV || rc == LIBSSH2_ERROR_SOCKET_SEND ||
      rc == LIBSSH2_ERROR_SOCKET_DISCONNECT || rc == LIBSSH2_ERROR_CHANNEL_CLOSED ||
      rc == LIBSSH2_ERROR_CHANNEL_EOF_SENT) {
    Fail(SshError::ConnectionLost, QStringLiteral("The connection was unexpectedly closed by the remote server ") +
                                       what + QLatin1Char('.'));
  } else {
    Fail(SshError::ProtocolError,
         QStringLiteral("The SSH connection failed %1: %2.").arg(what, detail.isEmpty() ? QString::number(rc) : detail));
  }
  m_stopped = true;
  m_socket.Close(true);
}

qint64 SshSession::sendBytes(const void *data, size_t length) {
  if (m_stopped) return static_cast<qint64>(length);  // tearing down: nothing more reaches the server
  if (m_peerClosed || !m_socket.HasSocket() || m_sendFailed) return -EPIPE;
  // The library sends one packet at a time; gathered, they cost the kernel
  // far fewer calls. What is gathered goes out before any wait.
  if (pendingSend() >= kSendGather && !flush()) return -ECONNRESET;
  if (pendingSend() >= kSendGather) return -EAGAIN;  // the socket is full: FD_WRITE will come
  const qint64 n = static_cast<qint64>(qMin<size_t>(length, kSendGather));
  m_sendBuffer.append(static_cast<const char *>(data), n);
  if (pendingSend() >= kSendGather && !flush()) return -ECONNRESET;
  return n;
}

qint64 SshSession::pendingSend() const { return m_sendBuffer.size() - m_sendPos; }

bool SshSession::flush() {
  while (pendingSend() > 0 && m_socket.HasSocket()) {
    const int n = m_socket.Send(m_sendBuffer.constData() + m_sendPos,
                                static_cast<int>(qMin<qint64>(pendingSend(), 1 << 30)));
    if (n <= 0) {
      if (m_socket.SendWouldBlock()) break;
      m_sendFailed = true;
      return false;
    }
    m_sendPos += n;
    m_sinceProgress.restart();
  }
  if (m_sendPos == m_sendBuffer.size()) {
    m_sendBuffer.resize(0);
    m_sendPos = 0;
  } else if (m_sendPos >= kSendGather) {
    m_sendBuffer.remove(0, m_sendPos);
    m_sendPos = 0;
  }
  return true;
}

qint64 SshSession::receiveBytes(void *buffer, size_t length) {
  if (m_stopped || !m_socket.HasSocket()) return -ECONNRESET;
  const int n = m_socket.Receive(static_cast<char *>(buffer), static_cast<int>(qMin<size_t>(length, 1 << 30)));
  if (n <= 0) {
    if (m_socket.LastError() != 0) return -ECONNRESET;
    return m_peerClosed ? 0 : -EAGAIN;
  }
  m_sinceProgress.restart();
  if (!m_greetingChecked) {
    // The first line tells an SSH server ("SSH-2.0-...") from a server of
    // another kind on the wrong port, which would otherwise keep the user
    // waiting for the time-out.
    m_greeting.append(static_cast<const char *>(buffer), qMin<qint64>(n, 512));
    const qsizetype end = m_greeting.indexOf('\n');
    if (end >= 0 || m_greeting.size() >= 512) {
      m_greetingChecked = true;
      const QByteArray line = m_greeting.left(end);
      if (!line.startsWith("SSH-") && looksLikeOtherProtocol(line)) {
        // A web server is no FTP server either: only the port can be wrong.
        Fail(SshError::NotSsh,
             line.startsWith("HTTP/")
                 ? QStringLiteral("The server at %1 port %2 does not speak SFTP: it answers like a web server. Enter "
                                  "the port of its SFTP service (usually 22).")
                       .arg(Host)
                       .arg(Port)
                 : QStringLiteral("The server at %1 port %2 does not speak SFTP: it greets like an FTP server. Choose "
                                  "FTP for this server, or the port of its SFTP service (usually 22).")
                       .arg(Host)
                       .arg(Port));
        m_stopped = true;
        m_socket.Close(true);
        signal();
        return -ECONNRESET;
      }
    }
  }
  return n;
}

void SshSession::answerPrompts(int count, const void *prompts, void *responses) {
  const auto *p = static_cast<const LIBSSH2_USERAUTH_KBDINT_PROMPT *>(prompts);
  auto *r = static_cast<LIBSSH2_USERAUTH_KBDINT_RESPONSE *>(responses);
  // The password answers the first hidden prompt of the first round; a
  // server that asks again has refused it, and gets empty answers.
  const QByteArray password = Password.toUtf8();
  for (int i = 0; i < count; ++i) {
    const bool give = !m_promptAnswered && !p[i].echo;
    const QByteArray text = give ? password : QByteArray();
    if (give) m_promptAnswered = true;
    r[i].text = static_cast<char *>(std::malloc(static_cast<size_t>(text.size()) + 1));
    r[i].length = 0;
    if (r[i].text) {
      std::memcpy(r[i].text, text.constData(), static_cast<size_t>(text.size()) + 1);
      r[i].length = static_cast<unsigned int>(text.size());
    }
  }
}

bool SshSession::Open() {
  Close();
  m_stopped = false;
  m_peerClosed = false;
  m_greetingChecked = false;
  m_greeting.clear();
  m_sendBuffer.clear();
  m_sendPos = 0;
  m_sendFailed = false;
  m_hostKey = {};
  m_loggedInWith.clear();
  BeginCall(QStringLiteral("while connecting"));
  const bool ok = connectSocket() && handshake() && checkHostKey() && logIn() && startSftp();
  if (!ok && !m_stopped) {
    m_stopped = true;
    m_socket.Close(true);
  }
  EndCall();
  return ok && !m_stopped;
}

bool SshSession::connectSocket() {
  QList<QHostAddress> addresses;
  const QHostAddress literal = TStarSocket::ParseAddress(Host);
  if (!literal.isNull()) {
    addresses.append(literal);
  } else {
    // The look-up has the resolver's own time-outs; it is no wait on the
    // server.
    m_resolved = false;
    m_paused = true;
    m_socket.ResolveHost(Host.trimmed());
    while (m_socket.LookupPending() && !m_resolved)
      if (!Wait()) return false;
    m_paused = false;
    m_sinceProgress.restart();
    if (m_socket.LastError() != 0 || m_socket.ResolvedAddresses().isEmpty()) {
      Fail(SshError::HostNotFound, QStringLiteral("Couldn't find Internet Site ") + Host +
                                       QStringLiteral(".\r\nPlease check that your details are correct."));
      return false;
    }
    addresses = m_socket.ResolvedAddresses();
  }
  quint16 lastError = 0;
  for (const QHostAddress &address : addresses) {
    m_socket.Close();
    m_socket.SetTargetAddress(address);
    m_socket.SetPort(Port);
    m_socket.CreateSocket();
    if (!m_socket.HasSocket()) {
      lastError = m_socket.LastError();
      continue;
    }
    m_connectDone = false;
    m_attemptTimedOut = false;
    m_connecting = true;
    m_sinceProgress.restart();
    m_socket.Connect();
    if (m_socket.LastError() != 0) {
      m_connecting = false;
      lastError = m_socket.LastError();
      continue;
    }
    while (!m_connectDone && !m_attemptTimedOut) {
      if (!Wait()) {
        m_connecting = false;
        return false;
      }
    }
    m_connecting = false;
    m_sinceProgress.restart();
    if (m_attemptTimedOut) {
      lastError = wsa::WSAETIMEDOUT;
      continue;
    }
    if (m_socket.LastError() == 0) return true;
    lastError = m_socket.LastError();
  }
  m_socket.Close();
  if (lastError == wsa::WSAECONNREFUSED)
    Fail(SshError::ConnectionRefused,
         QStringLiteral("The server refused the connection. Make sure that you have entered the correct address and "
                        "port (%1) for your SFTP server.")
             .arg(Port));
  else if (lastError == wsa::WSAETIMEDOUT)
    Fail(SshError::ConnectTimedOut, SshErrorText(SshError::ConnectTimedOut));
  else
    Fail(SshError::NetworkError,
         QStringLiteral("The server could not be reached (%1). Make sure that you have established a connection to "
                        "the network.")
             .arg(TStarSocket::WinsockErrorName(lastError)));
  return false;
}

bool SshSession::handshake() {
  m_activity = QStringLiteral("while opening a secure connection");
  m_session = libssh2_session_init_ex(nullptr, nullptr, nullptr, this);
  if (!m_session) {
    Fail(SshError::Handshake, QStringLiteral("The SSH library could not start a session."));
    return false;
  }
  libssh2_session_callback_set(m_session, LIBSSH2_CALLBACK_SEND, reinterpret_cast<void *>(&SshCallbacks::send));
  libssh2_session_callback_set(m_session, LIBSSH2_CALLBACK_RECV, reinterpret_cast<void *>(&SshCallbacks::receive));
  libssh2_session_set_blocking(m_session, 0);

  // Ask first for the kinds of key already known for this host, so a server
  // with several keys proves itself with one the user has trusted, as ssh
  // does; otherwise a known server would look unknown.
  KnownHosts known;
  known.addFile(SshFolderPath() + QStringLiteral("/known_hosts"));
  known.addFile(SshFolderPath() + QStringLiteral("/known_hosts2"));
  known.addFile(QStringLiteral("/etc/ssh/ssh_known_hosts"));
  known.addFile(QStringLiteral("/etc/ssh/ssh_known_hosts2"));
  const QStringList knownTypes = known.knownTypes(Host, Port);
  if (!knownTypes.isEmpty()) {
    const char **algs = nullptr;
    const int n = libssh2_session_supported_algs(m_session, LIBSSH2_METHOD_HOSTKEY, &algs);
    QStringList supported;
    for (int i = 0; i < n; ++i) supported.append(QString::fromLatin1(algs[i]));
    if (algs) libssh2_free(m_session, algs);
    QStringList preferred;
    for (const QString &type : knownTypes)
      for (const QString &alg : algorithmsFor(type))
        if (supported.contains(alg) && !preferred.contains(alg)) preferred.append(alg);
    for (const QString &alg : supported)
      if (!preferred.contains(alg)) preferred.append(alg);
    if (!preferred.isEmpty())
      libssh2_session_method_pref(m_session, LIBSSH2_METHOD_HOSTKEY, preferred.join(QLatin1Char(',')).toLatin1());
  }

  // Kept, not read from the socket again: once the socket is closed the
  // library still names this number, which may by then be another file's.
  m_sshFd = m_socket.Descriptor();
  const int rc = retry([this] { return libssh2_session_handshake(m_session, m_sshFd); });
  if (rc != 0) {
    if (m_stopped) return false;
    if (rc == LIBSSH2_ERROR_BANNER_RECV || rc == LIBSSH2_ERROR_BANNER_SEND) {
      failFromLibrary(rc, QStringLiteral("before its greeting"));
      return false;
    }
    if (rc == LIBSSH2_ERROR_KEX_FAILURE || rc == LIBSSH2_ERROR_METHOD_NONE ||
        rc == LIBSSH2_ERROR_KEY_EXCHANGE_FAILURE || rc == LIBSSH2_ERROR_HOSTKEY_INIT ||
        rc == LIBSSH2_ERROR_HOSTKEY_SIGN) {
      char *message = nullptr;
      libssh2_session_last_error(m_session, &message, nullptr, 0);
      Fail(SshError::Handshake, QStringLiteral("A secure connection could not be agreed with the server: %1.")
                                    .arg(QString::fromUtf8(message ? message : "")));
      return false;
    }
    failFromLibrary(rc, QStringLiteral("while opening a secure connection"));
    return false;
  }

  qCDebug(lcSsh) << "secured:" << libssh2_session_methods(m_session, LIBSSH2_METHOD_KEX)
                 << libssh2_session_methods(m_session, LIBSSH2_METHOD_CRYPT_CS)
                 << libssh2_session_methods(m_session, LIBSSH2_METHOD_MAC_CS);
  size_t length = 0;
  int type = 0;
  const char *key = libssh2_session_hostkey(m_session, &length, &type);
  if (key) m_hostKey.blob = QByteArray(key, static_cast<qsizetype>(length));
  return true;
}

// The command that takes the server's old key out of `file`: ssh-keygen
// reads the user's own known_hosts unless told another file.
QString SshSession::forgetCommand(const QString &file) const {
  QString command = QStringLiteral("ssh-keygen -R \"%1\"").arg(KnownHosts::lookupName(Host, Port));
  if (file != SshFolderPath() + QStringLiteral("/known_hosts")) command += QStringLiteral(" -f \"%1\"").arg(file);
  return command;
}

bool SshSession::checkHostKey() {
  if (m_hostKey.isNull()) {
    Fail(SshError::Handshake, QStringLiteral("The server did not show its key."));
    return false;
  }
  const QString userFile = SshFolderPath() + QStringLiteral("/known_hosts");
  KnownHosts known;
  known.addFile(userFile);
  known.addFile(SshFolderPath() + QStringLiteral("/known_hosts2"));
  known.addFile(QStringLiteral("/etc/ssh/ssh_known_hosts"));
  known.addFile(QStringLiteral("/etc/ssh/ssh_known_hosts2"));
  const KnownHosts::Result found = known.check(Host, Port, m_hostKey);
  // Named as the question names it; known_hosts' own form only where the
  // user is told what to remove.
  const QString shown = KnownHosts::displayName(Host, Port);
  const QString fingerprint = m_hostKey.fingerprint();
  switch (found.verdict) {
    case KnownHosts::Verdict::Known: return true;
    case KnownHosts::Verdict::Revoked:
      Fail(SshError::HostKeyRevoked,
           QStringLiteral("The server %1 showed a key that is marked as revoked (line %2 of %3). The connection was "
                          "refused.")
               .arg(shown)
               .arg(found.line)
               .arg(displayPath(found.file)));
      return false;
    case KnownHosts::Verdict::Changed:
      Fail(SshError::HostKeyChanged,
           QStringLiteral("The key of the server %1 has changed since the last connection, so the connection was "
                          "refused. Someone may be listening in on it, or the server's administrator has replaced "
                          "its key. Ask your provider for the key's fingerprint; if it is %2 %3, remove the old key "
                          "(line %4 of %5; the command %6 does it) and connect again.")
               .arg(shown, m_hostKey.typeLabel(), fingerprint)
               .arg(found.line)
               .arg(displayPath(found.file), forgetCommand(found.file)));
      return false;
    case KnownHosts::Verdict::Unknown: break;
  }

  bool trusted = false;
  QString refusal = QStringLiteral(
                        "The server %1 is not known yet: its %2 key has the fingerprint %3. The connection was not "
                        "made, as the key was not trusted.")
                        .arg(shown, m_hostKey.typeLabel(), fingerprint);
  if (!TrustedFingerprint.isEmpty()) {
    trusted = TrustedFingerprint.trimmed() == fingerprint;
    if (!trusted)
      refusal = QStringLiteral(
                    "The server %1 is not known yet, and its %2 key has the fingerprint %3, not the %4 given to "
                    "trust. The connection was not made.")
                    .arg(shown, m_hostKey.typeLabel(), fingerprint, TrustedFingerprint.trimmed());
  } else if (OnUnknownHostKey) {
    // The user may take their time: the server's silence meanwhile is ours.
    m_paused = true;
    QPointer<SshSession> self(this);
    const HostKeyAnswer answer = OnUnknownHostKey({Host, Port, m_hostKey, userFile});
    if (!self) return false;
    m_paused = false;
    m_sinceProgress.restart();
    if (m_stopped) return false;
    trusted = answer == HostKeyAnswer::Trust;
  }
  if (!trusted) {
    Fail(SshError::HostKeyUnknown, refusal);
    return false;
  }
  QString why;
  if (!KnownHosts::append(userFile, Host, Port, m_hostKey, why) && OnNotice)
    OnNotice(QStringLiteral("The server's key was trusted for this connection but could not be remembered: ") + why +
             QLatin1Char('.'));
  return true;
}

bool SshSession::logIn() {
  m_activity = QStringLiteral("while logging in");
  const QByteArray user = UserName.toUtf8();
  char *list = nullptr;
  int rc = retry([&] {
    list = libssh2_userauth_list(m_session, user.constData(), static_cast<unsigned int>(user.size()));
    if (list || libssh2_userauth_authenticated(m_session)) return 0;
    return libssh2_session_last_errno(m_session);
  });
  if (rc != 0) {
    failFromLibrary(rc, QStringLiteral("while logging in"));
    return false;
  }
  if (!list) {
    m_loggedInWith = QStringLiteral("no password");
    return true;  // the server lets this user in without one
  }
  const QStringList methods = QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts);
  QStringList tried;
  if (methods.contains(QLatin1String("publickey"))) {
    QList<QByteArray> offered;
    if (tryAgent(offered, tried) || tryKeyFiles(offered, tried)) return true;
    if (m_stopped) return false;
  }
  if (tryPassword(methods, tried)) return true;
  if (m_stopped) {
    // A server that hangs up after failed attempts has refused them.
    if (m_error == SshError::ConnectionLost && !tried.isEmpty()) {
      ClearError();
      Fail(SshError::LoginRefused, QStringLiteral("The server refused the login of %1 and closed the connection; "
                                                  "tried: %2.")
                                       .arg(UserName, tried.join(QStringLiteral(", "))));
    }
    return false;
  }
  if (tried.isEmpty()) {
    const bool known = methods.contains(QLatin1String("publickey")) || methods.contains(QLatin1String("password")) ||
                       methods.contains(QLatin1String("keyboard-interactive"));
    Fail(SshError::LoginRefused,
         known ? QStringLiteral("The server wants a password or a key to log %1 in, and none is at hand: give the "
                                "password, or put your key in %2.")
                     .arg(UserName, displayPath(SshFolderPath()))
               : QStringLiteral("The server offers no way of logging in this program knows (%1).")
                     .arg(methods.join(QStringLiteral(", "))));
  } else {
    Fail(SshError::LoginRefused,
         QStringLiteral("The server refused the login of %1; tried: %2.").arg(UserName, tried.join(QStringLiteral(", "))));
  }
  return false;
}

bool SshSession::tryAgent(QList<QByteArray> &offered, QStringList &tried) {
  if (qEnvironmentVariableIsEmpty("SSH_AUTH_SOCK")) return false;
  LIBSSH2_AGENT *agent = libssh2_agent_init(m_session);
  if (!agent) return false;
  bool ok = false;
  int keys = 0;
  if (libssh2_agent_connect(agent) == 0 && libssh2_agent_list_identities(agent) == 0) {
    const QByteArray user = UserName.toUtf8();
    libssh2_agent_publickey *identity = nullptr;
    libssh2_agent_publickey *previous = nullptr;
    while (!ok && !m_stopped && libssh2_agent_get_identity(agent, &identity, previous) == 0) {
      ++keys;
      const QByteArray blob(reinterpret_cast<const char *>(identity->blob), static_cast<qsizetype>(identity->blob_len));
      offered.append(blob);
      if (IsRsaKeyBlob(blob))
        ok = rsaLogIn(blob, [&blob](const QByteArray &data) { return AgentSignRsaSha2(blob, data); }) == 0;
      else
        ok = retry([&] { return libssh2_agent_userauth(agent, user.constData(), identity); }) == 0;
      previous = identity;
    }
    libssh2_agent_disconnect(agent);
  }
  libssh2_agent_free(agent);
  if (ok)
    m_loggedInWith = QStringLiteral("a key of the ssh-agent");
  else if (keys > 0)
    tried.append(keys == 1 ? QStringLiteral("the ssh-agent's key") : QStringLiteral("the ssh-agent's %1 keys").arg(keys));
  return ok;
}

bool SshSession::serverTakes(const QByteArray &requestBlob) {
  const QByteArray user = UserName.toUtf8();
  bool accepted = false;
  void *abstract = &accepted;
  const int rc = retry([&] {
    return libssh2_userauth_publickey(m_session, user.constData(),
                                      reinterpret_cast<const unsigned char *>(requestBlob.constData()),
                                      static_cast<size_t>(requestBlob.size()), &SshCallbacks::probe, &abstract);
  });
  Q_UNUSED(rc);
  return accepted;
}

int SshSession::rsaLogIn(const QByteArray &blob, const Signer &sign) {
  const QByteArray user = UserName.toUtf8();
  const QByteArray request = RsaSha2RequestBlob(blob);
  void *abstract = const_cast<Signer *>(&sign);
  return retry([&] {
    return libssh2_userauth_publickey(m_session, user.constData(),
                                      reinterpret_cast<const unsigned char *>(request.constData()),
                                      static_cast<size_t>(request.size()), &SshCallbacks::sign, &abstract);
  });
}

std::optional<QString> SshSession::askPassphrase(const QString &keyFile, bool again) {
  if (!OnNeedPassphrase || m_stopped) return std::nullopt;
  // The user may take their time: the server's silence meanwhile is ours.
  m_paused = true;
  QPointer<SshSession> self(this);
  std::optional<QString> passphrase = OnNeedPassphrase(keyFile, again);
  if (!self) return std::nullopt;
  m_paused = false;
  m_sinceProgress.restart();
  if (m_stopped) return std::nullopt;
  return passphrase;
}

bool SshSession::tryKeyFiles(const QList<QByteArray> &offered, QStringList &tried) {
  for (const SshKeyFile &key : FindKeyFiles(SshFolderPath())) {
    if (m_stopped) return false;
    // The agent has shown this key already.
    if (!key.publicKey.isNull() && offered.contains(key.publicKey.blob)) continue;
    tried.append(QStringLiteral("the key ") + displayPath(key.privatePath));
    const bool in = key.rsa ? tryRsaKeyFile(key, offered, tried.last()) : tryKeyFile(key);
    if (in) {
      m_loggedInWith = tried.takeLast();
      return true;
    }
  }
  return false;
}

bool SshSession::tryKeyFile(const SshKeyFile &key) {
  const QByteArray user = UserName.toUtf8();
  const QByteArray privatePath = QFile::encodeName(key.privatePath);
  const QByteArray publicPath = QFile::encodeName(key.publicPath);
  const char *pub = key.publicPath.isEmpty() ? nullptr : publicPath.constData();
  auto logIn = [&](const QByteArray &passphrase) {
    return retry([&] {
      return libssh2_userauth_publickey_fromfile_ex(m_session, user.constData(), static_cast<unsigned int>(user.size()),
                                                    pub, privatePath.constData(), passphrase.constData());
    });
  };
  if (!key.encrypted) return logIn(QByteArray()) == 0;
  // A protected key: its passphrase is asked for only once the server has
  // said it would take the key (which needs its .pub to ask).
  if (!key.publicKey.isNull() && !serverTakes(key.publicKey.blob)) return false;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::optional<QString> passphrase = askPassphrase(key.privatePath, attempt > 0);
    if (!passphrase) return false;
    QByteArray secret = passphrase->toUtf8();
    const int rc = logIn(secret);
    secret.fill('\0');
    if (rc == 0) return true;
    // The server refused the signed request: the passphrase was right.
    if (rc == LIBSSH2_ERROR_AUTHENTICATION_FAILED || m_stopped) return false;
  }
  return false;
}

bool SshSession::tryRsaKeyFile(const SshKeyFile &key, const QList<QByteArray> &offered, QString &label) {
  QFile file(key.privatePath);
  if (!file.open(QIODevice::ReadOnly)) {
    label += QStringLiteral(" (it cannot be read)");
    return false;
  }
  QByteArray text = file.read(256 * 1024);
  auto wipe = qScopeGuard([&text] { text.fill('\0'); });
  QString why;
  auto logIn = [&](const RsaPrivateKey &k) {
    const QByteArray blob = k.PublicBlob();
    if (offered.contains(blob)) return false;
    return rsaLogIn(blob, [&k](const QByteArray &data) { return k.Sign(data); }) == 0;
  };
  if (!key.encrypted) {
    const std::unique_ptr<RsaPrivateKey> k = RsaPrivateKey::Load(text, {}, why);
    if (!k) label += QStringLiteral(" (") + why + QLatin1Char(')');
    return k && logIn(*k);
  }
  if (text.contains("-----BEGIN OPENSSH PRIVATE KEY-----") && !OpenSshKeyDecryptable(text)) {
    label += QStringLiteral(" (its passphrase protection is of a kind only ssh can open: add the key to ssh-agent "
                            "with ssh-add to use it)");
    return false;
  }
  if (!key.publicKey.isNull() && !serverTakes(RsaSha2RequestBlob(key.publicKey.blob))) return false;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::optional<QString> passphrase = askPassphrase(key.privatePath, attempt > 0);
    if (!passphrase) return false;
    bool wrong = false;
    QByteArray secret = passphrase->toUtf8();
    const std::unique_ptr<RsaPrivateKey> k = RsaPrivateKey::Load(text, secret, why, &wrong);
    secret.fill('\0');
    if (k) return logIn(*k);
    if (!wrong) {
      label += QStringLiteral(" (") + why + QLatin1Char(')');
      return false;
    }
  }
  return false;
}

bool SshSession::tryPassword(const QStringList &methods, QStringList &tried) {
  if (m_stopped) return false;
  const bool offered =
      methods.contains(QLatin1String("password")) || methods.contains(QLatin1String("keyboard-interactive"));
  // No password kept and no key taken: asked for now, as ssh asks.
  if (Password.isEmpty() && offered && OnNeedPassword) {
    m_paused = true;
    QPointer<SshSession> self(this);
    const std::optional<QString> given = OnNeedPassword();
    if (!self) return false;
    m_paused = false;
    m_sinceProgress.restart();
    if (given) Password = *given;
  }
  if (Password.isEmpty() || m_stopped) return false;
  const QByteArray user = UserName.toUtf8();
  QByteArray password = Password.toUtf8();
  int rc = LIBSSH2_ERROR_METHOD_NONE;
  if (methods.contains(QLatin1String("password"))) {
    tried.append(QStringLiteral("the password"));
    rc = retry([&] {
      return libssh2_userauth_password_ex(m_session, user.constData(), static_cast<unsigned int>(user.size()),
                                          password.constData(), static_cast<unsigned int>(password.size()), nullptr);
    });
  } else if (methods.contains(QLatin1String("keyboard-interactive"))) {
    tried.append(QStringLiteral("the password"));
    m_promptAnswered = false;
    rc = retry([&] {
      return libssh2_userauth_keyboard_interactive_ex(m_session, user.constData(),
                                                      static_cast<unsigned int>(user.size()), &SshCallbacks::prompts);
    });
  }
  password.fill('\0');
  if (rc == 0) {
    m_loggedInWith = QStringLiteral("the password");
    return true;
  }
  if (rc == LIBSSH2_ERROR_PASSWORD_EXPIRED) {
    Fail(SshError::LoginRefused,
         QStringLiteral("The server says the password of %1 has expired: change it with your provider first.")
             .arg(UserName));
    m_stopped = true;
    m_socket.Close(true);
  }
  return false;
}

bool SshSession::startSftp() {
  m_activity = QStringLiteral("while starting the file transfer");
  // A server that will not open the channel or start the subsystem says
  // so with a refusal; anything else is a failure of the connection.
  auto failed = [this](int rc, const QString &refusal) {
    if (rc == LIBSSH2_ERROR_CHANNEL_FAILURE || rc == LIBSSH2_ERROR_CHANNEL_REQUEST_DENIED)
      Fail(SshError::NoSftp, refusal.arg(UserName));
    else
      failFromLibrary(rc, m_activity);
    return false;
  };
  int rc = retry([this] {
    m_channel = libssh2_channel_open_session(m_session);
    return m_channel ? 0 : libssh2_session_last_errno(m_session);
  });
  if (rc != 0) return failed(rc, QStringLiteral("The server does not let %1 open a session for file transfer."));
  // Whatever the server writes as error text is not ours to read; dropped,
  // it can never fill the channel's window.
  retry([this] { return libssh2_channel_handle_extended_data2(m_channel, LIBSSH2_CHANNEL_EXTENDED_DATA_IGNORE); });
  rc = retry([this] { return libssh2_channel_process_startup(m_channel, "subsystem", 9, "sftp", 4); });
  if (rc != 0) return failed(rc, QStringLiteral("The server does not offer SFTP (file transfer over SSH) to %1."));
  return true;
}

qint64 SshSession::Write(const char *data, qint64 size) {
  if (!IsOpen()) return -1;
  const ssize_t rc = libssh2_channel_write(m_channel, data, static_cast<size_t>(size));
  if (rc >= 0) return rc;
  if (rc == LIBSSH2_ERROR_EAGAIN) return 0;
  failFromLibrary(static_cast<int>(rc), m_activity);
  return -1;
}

qint64 SshSession::Read(char *buffer, qint64 size) {
  if (!IsOpen()) return -1;
  const ssize_t rc = libssh2_channel_read(m_channel, buffer, static_cast<size_t>(size));
  if (rc > 0) return rc;
  if (rc == LIBSSH2_ERROR_EAGAIN) return 0;
  if (rc == 0 && !libssh2_channel_eof(m_channel)) return 0;
  if (rc == 0) {
    Fail(SshError::ConnectionLost, QStringLiteral("The server ended the file transfer ") + m_activity + QLatin1Char('.'));
    m_stopped = true;
    m_socket.Close(true);
    return -1;
  }
  failFromLibrary(static_cast<int>(rc), m_activity);
  return -1;
}

void SshSession::Close() {
  if (m_depth > 0) {
    // A call is running: it returns false; the library is freed after it.
    if (!m_stopped) Fail(SshError::Cancelled, {});
    m_stopped = true;
    m_socket.Close(true);
    m_idle.stop();
    signal();
    return;
  }
  if (m_session && !m_stopped && !m_peerClosed && m_socket.HasSocket() && libssh2_userauth_authenticated(m_session)) {
    // Nothing is running: say goodbye, if the socket takes it now.
    libssh2_session_disconnect(m_session, "Goodbye");
    flush();
    m_stopped = true;
    m_socket.Close(false);
  } else {
    m_stopped = true;
    m_socket.Close(true);
  }
  m_idle.stop();
  teardown();
}

void SshSession::teardown() {
  if (!m_session) return;
  // The socket is gone, and what the library sends now goes nowhere. A
  // packet it had half sent must be finished first, or it refuses to let go:
  // the call that started it finishes it.
  if (m_channel) {
    // Never read when the packet was copied already; large enough for any
    // packet the library could still be building from it.
    static const char nothing[64 * 1024] = {};
    char scratch[256];
    for (int round = 0; round < 4; ++round) {
      const bool writing = libssh2_channel_write(m_channel, nothing, sizeof nothing) == LIBSSH2_ERROR_EAGAIN;
      const bool reading = libssh2_channel_read(m_channel, scratch, sizeof scratch) == LIBSSH2_ERROR_EAGAIN;
      if (!writing && !reading) break;
    }
    for (int i = 0; i < 4 && libssh2_channel_free(m_channel) == LIBSSH2_ERROR_EAGAIN; ++i) {
    }
    m_channel = nullptr;
  }
  libssh2_session_disconnect(m_session, "Goodbye");
  int rc = 0;
  for (int i = 0; i < 4 && (rc = libssh2_session_free(m_session)) == LIBSSH2_ERROR_EAGAIN; ++i) {
  }
  if (rc == LIBSSH2_ERROR_EAGAIN) qCWarning(lcSsh) << "the SSH library kept a session it could not finish";
  m_session = nullptr;
}

}  // namespace vx
