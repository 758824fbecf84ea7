#include "net/StarSocket.h"

#include "net/Tls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHostAddress>
#include <QHostInfo>
#include <QSocketNotifier>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vx {

// TLS over one connection.
struct TlsStream {
  SSL *ssl = nullptr;
  bool handshaking = false;
  bool failed = false;           // OpenSSL reported a fatal error: no close_notify then
  bool readWantsWrite = false;   // a read waits for the socket to take more
  bool writeWantsRead = false;   // a write waits for something to read
  bool shutdownPending = false;  // close_notify still to go, then our end of the stream
  bool shutdownSent = false;
  bool ended = false;            // the stream ended without close_notify: nothing more to say
  quint16 pendingError = 0;      // a failure of the deferred shutdown
  int hellos = 0;                // client hellos sent
  std::vector<quint16> offeredGroups;  // by the first
  QString error;

  ~TlsStream() { SSL_free(ssl); }
};

namespace {

// Counts the client hellos a stream sends, and keeps the groups the first
// offers (its callback argument is the stream).
void watchHellos(int writing, int, int contentType, const void *data, size_t length, SSL *, void *stream) {
  const auto *bytes = static_cast<const unsigned char *>(data);
  if (!writing || contentType != SSL3_RT_HANDSHAKE || length == 0 || bytes[0] != SSL3_MT_CLIENT_HELLO) return;
  auto *s = static_cast<TlsStream *>(stream);
  if (s->hellos++ == 0) s->offeredGroups = OfferedGroups(bytes, length);
}

}  // namespace

namespace {

// One posted notification: the message number and, for socket events, the
// event code in the low word of `param` and its error in the high word. The
// generation ties a socket event to the socket it was raised for.
class NotifyEvent final : public QEvent {
 public:
  static QEvent::Type type() {
    static const QEvent::Type t = static_cast<QEvent::Type>(QEvent::registerEventType());
    return t;
  }
  NotifyEvent(int message, quint32 generation, quint32 param)
      : QEvent(type()), message(message), generation(generation), param(param) {}
  int message;
  quint32 generation;
  quint32 param;
};

// A socket address for `address` (IPv4 or IPv6) and `port`; its length.
socklen_t makeAddress(const QHostAddress &address, quint16 port, sockaddr_storage &out) {
  out = {};
  if (address.protocol() == QAbstractSocket::IPv6Protocol) {
    auto &a = reinterpret_cast<sockaddr_in6 &>(out);
    a.sin6_family = AF_INET6;
    a.sin6_port = htons(port);
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    std::memcpy(&a.sin6_addr, bytes.c, sizeof a.sin6_addr);
    const QString scope = address.scopeId();
    if (!scope.isEmpty()) {
      bool numeric = false;
      const uint index = scope.toUInt(&numeric);
      a.sin6_scope_id = numeric ? index : ::if_nametoindex(scope.toLatin1().constData());
    }
    return sizeof a;
  }
  auto &a = reinterpret_cast<sockaddr_in &>(out);
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(address.toIPv4Address());
  return sizeof a;
}

QHostAddress fromSockaddr(const sockaddr_storage &s, quint16 *port = nullptr) {
  QHostAddress address(reinterpret_cast<const sockaddr *>(&s));
  if (port)
    *port = s.ss_family == AF_INET6 ? ntohs(reinterpret_cast<const sockaddr_in6 &>(s).sin6_port)
                                    : ntohs(reinterpret_cast<const sockaddr_in &>(s).sin_port);
  return address;
}

QHash<QString, QList<QHostAddress>> &hostTable() {
  static QHash<QString, QList<QHostAddress>> table;
  return table;
}

}  // namespace

quint16 WinsockErrorFromErrno(int err) {
  switch (err) {
    case 0: return 0;
    case EINTR: return 10004;
    case EBADF: return 10009;
    case EACCES:
    case EPERM: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE:
    case ENFILE: return 10024;
    case EAGAIN: return 10035;
    case EINPROGRESS: return 10036;
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    case ECONNRESET:
    case EPIPE: return 10054;  // the peer has gone: WinSock reports a reset
    case ENOBUFS:
    case ENOMEM: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETOOMANYREFS: return 10059;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case ELOOP: return 10062;
    case ENAMETOOLONG: return 10063;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    case ENOTEMPTY: return 10066;
    case EUSERS: return 10068;
    case EDQUOT: return 10069;
    case ESTALE: return 10070;
    case EREMOTE: return 10071;
    default: return wsa::WSAEINVAL;
  }
}

QString TStarSocket::WinsockErrorName(int code) {
  static const char *const low[] = {
      // 10035 to 10071
      "WSAEWOULDBLOCK", "WSAEINPROGRESS", "WSAEALREADY", "WSAENOTSOCK", "WSAEDESTADDRREQ", "WSAEMSGSIZE",
      "WSAEPROTOTYPE", "WSAENOPROTOOPT", "WSAEPROTONOSUPPORT", "WSAESOCKTNOSUPPORT", "WSAEOPNOTSUPP",
      "WSAEPFNOSUPPORT", "WSAEAFNOSUPPORT", "WSAEADDRINUSE", "WSAEADDRNOTAVAIL", "WSAENETDOWN", "WSAENETUNREACH",
      "WSAENETRESET", "WSAECONNABORTED", "WSAECONNRESET", "WSAENOBUFS", "WSAEISCONN", "WSAENOTCONN",
      "WSAESHUTDOWN", "WSAETOOMANYREFS", "WSAETIMEDOUT", "WSAECONNREFUSED", "WSAELOOP", "WSAENAMETOOLONG",
      "WSAEHOSTDOWN", "WSAEHOSTUNREACH", "WSAENOTEMPTY", "WSAEPROCLIM", "WSAEUSERS", "WSAEDQUOT", "WSAESTALE",
      "WSAEREMOTE"};
  static const char *const sys[] = {"WSASYSNOTREADY", "WSAVERNOTSUPPORTED", "WSANOTINITIALISED"};
  static const char *const host[] = {"WSAHOST_NOT_FOUND", "WSATRY_AGAIN", "WSANO_RECOVERY", "WSANO_DATA"};
  switch (code) {
    case 10004: return QStringLiteral("WSAEINTR");
    case 10009: return QStringLiteral("WSAEBADF");
    case 10014: return QStringLiteral("WSAEFAULT");
    case 10022: return QStringLiteral("WSAEINVAL");
    case 10024: return QStringLiteral("WSAEMFILE");
    default: break;
  }
  if (code >= 10035 && code <= 10071) return QLatin1String(low[code - 10035]);
  if (code >= 10091 && code <= 10093) return QLatin1String(sys[code - 10091]);
  if (code >= 11001 && code <= 11004) return QLatin1String(host[code - 11001]);
  return {};
}

TStarSocket::TStarSocket(QObject *owner) : QObject(owner) {}

TStarSocket::~TStarSocket() {
  Close();
  StopWinsock();
}

bool TStarSocket::StartWinsock() {
  if (m_winsockStarted) return true;
  m_winsockStarted = true;
  m_winsockDescription = QStringLiteral("POSIX sockets through Qt %1").arg(QLatin1String(qVersion()));
  m_winsockStatus = QStringLiteral("Running");
  rlimit files{};
  m_maxSockets = getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY
                     ? static_cast<quint32>(files.rlim_cur)
                     : 0xFFFFFFFFu;
  return true;
}

void TStarSocket::StopWinsock() { m_winsockStarted = false; }

void TStarSocket::CreateSocket() {
  if (m_socket >= 0) return;
  const bool ipv6 = m_target.protocol() == QAbstractSocket::IPv6Protocol;
  const int s = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s < 0) {
    m_lastError = WinsockErrorFromErrno(errno);
    return;
  }
  m_socket = s;
  m_ipv6 = ipv6;
  m_fresh = true;
  ++m_generation;
  m_events = 0;
  m_connectPending = false;
  m_closeSignalled = false;
  m_sendBlocked = false;
  m_lastError = 0;
}

void TStarSocket::ResolveHost(const QString &name) {
  if (m_pendingLookup != 0) return;
  const auto known = hostTable().constFind(name.toLower());
  if (known != hostTable().constEnd()) {
    // Answered from the event loop, as a real look-up would be.
    static int nextId = -1;
    const int id = m_pendingLookup = nextId--;
    QHostInfo info(id);
    info.setAddresses(*known);
    QMetaObject::invokeMethod(this, [this, info] { lookupFinished(info); }, Qt::QueuedConnection);
    return;
  }
  // The look-up runs on Qt's resolver threads; its answer comes back to this
  // thread as a queued call, like the window message it stands for.
  m_pendingLookup = QHostInfo::lookupHost(name, this, [this](const QHostInfo &info) { lookupFinished(info); });
  if (m_pendingLookup == 0) m_lastError = wsa::WSANO_RECOVERY;
}

void TStarSocket::lookupFinished(const QHostInfo &info) {
  if (info.lookupId() != m_pendingLookup) return;  // cancelled or superseded
  quint16 error = 0;
  switch (info.error()) {
    case QHostInfo::NoError: error = wsa::WSANO_DATA; break;  // unless an address follows
    case QHostInfo::HostNotFound: error = wsa::WSAHOST_NOT_FOUND; break;
    default: error = wsa::WSATRY_AGAIN; break;
  }
  if (info.error() == QHostInfo::NoError) {
    QList<QHostAddress> usable;
    for (const QHostAddress &a : info.addresses())
      if (a.protocol() == QAbstractSocket::IPv4Protocol || a.protocol() == QAbstractSocket::IPv6Protocol)
        usable.append(a);
    if (!usable.isEmpty()) {
      m_resolved = usable;
      error = 0;
    }
  }
  m_lastError = error;
  m_pendingLookup = 0;
  HostResolved();
}

void TStarSocket::HostResolved() { raise(OnHostResolved, this); }

void TStarSocket::UseResolvedAddress() {
  if (!m_resolved.isEmpty()) m_target = m_resolved.first();
}

void TStarSocket::SetHostTableForTesting(const QHash<QString, QList<QHostAddress>> &table) {
  hostTable().clear();
  for (auto it = table.cbegin(); it != table.cend(); ++it) hostTable().insert(it.key().toLower(), it.value());
}

QHostAddress TStarSocket::ParseAddress(const QString &text) {
  in_addr a{};
  const QString t = text.trimmed();
  if (inet_aton(t.toLatin1().constData(), &a)) return QHostAddress(ntohl(a.s_addr));
  QString v6 = t;
  if (v6.startsWith(QLatin1Char('[')) && v6.endsWith(QLatin1Char(']'))) v6 = v6.mid(1, v6.size() - 2);
  const QHostAddress parsed(v6);
  return parsed.protocol() == QAbstractSocket::IPv6Protocol ? parsed : QHostAddress();
}

void TStarSocket::SetAddress(const QString &text) {
  const QHostAddress parsed = ParseAddress(text);
  m_target = parsed.isNull() ? QHostAddress(0xFFFFFFFFu) : parsed;
}

void TStarSocket::SetPort(quint16 port) { m_targetPort = port; }

QString TStarSocket::AddressText() const { return m_target.toString(); }

void TStarSocket::select(int events) {
  m_events = events;
  if (!m_readNotifier) {
    m_readNotifier = new QSocketNotifier(m_socket, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, [this] { onReadable(); });
    m_writeNotifier = new QSocketNotifier(m_socket, QSocketNotifier::Write, this);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] { onWritable(); });
  }
  m_readNotifier->setEnabled(false);
  m_writeNotifier->setEnabled(false);
}

void TStarSocket::dropNotifiers() {
  delete m_readNotifier;
  delete m_writeNotifier;
  m_readNotifier = nullptr;
  m_writeNotifier = nullptr;
}

bool TStarSocket::matchFamily() {
  if (m_socket < 0) {
    m_lastError = wsa::WSAENOTSOCK;
    return false;
  }
  // A socket made before its address was known may be of the wrong family;
  // nothing has used it yet, so it can be replaced.
  if (m_fresh && m_ipv6 != (m_target.protocol() == QAbstractSocket::IPv6Protocol)) {
    Close();
    CreateSocket();
  }
  return m_socket >= 0;
}

void TStarSocket::Connect() {
  if (!matchFamily()) return;
  m_fresh = false;
  sockaddr_storage a{};
  const socklen_t len = makeAddress(m_target, m_targetPort, a);
  if (::connect(m_socket, reinterpret_cast<const sockaddr *>(&a), len) == 0 || errno == EINPROGRESS) {
    select(FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE);
    m_connectPending = true;
    m_writeNotifier->setEnabled(true);
    m_lastError = 0;
    return;
  }
  const int err = errno;
  switch (err) {
    // Outcomes of the connection attempt itself arrive as FD_CONNECT, as
    // they would from an attempt that took its time.
    case ECONNREFUSED:
    case ETIMEDOUT:
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ECONNRESET:
    case EADDRNOTAVAIL:
      select(FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE);
      m_lastError = 0;
      postNotify(FD_CONNECT, WinsockErrorFromErrno(err));
      return;
    default:
      m_lastError = WinsockErrorFromErrno(err);
  }
}

void TStarSocket::Listen() {
  if (!matchFamily()) return;
  m_fresh = false;
  sockaddr_storage a{};
  const socklen_t len = makeAddress(m_target, m_targetPort, a);
  if (::bind(m_socket, reinterpret_cast<const sockaddr *>(&a), len) != 0) {
    m_lastError = WinsockErrorFromErrno(errno);
    return;
  }
  select(FD_ACCEPT);
  if (::listen(m_socket, 2) != 0) {
    m_lastError = WinsockErrorFromErrno(errno);
    return;
  }
  m_readNotifier->setEnabled(true);
  m_lastError = 0;
}

void TStarSocket::Accept(TStarSocket &listener) {
  sockaddr_storage peer{};
  socklen_t len = sizeof peer;
  const int s = listener.m_socket < 0
                    ? (errno = ENOTSOCK, -1)
                    : ::accept4(listener.m_socket, reinterpret_cast<sockaddr *>(&peer), &len,
                                SOCK_NONBLOCK | SOCK_CLOEXEC);
  // Taking a connection re-arms the listener's FD_ACCEPT.
  if (listener.m_readNotifier && (listener.m_events & FD_ACCEPT)) listener.m_readNotifier->setEnabled(true);
  if (s < 0) {
    m_lastError = WinsockErrorFromErrno(errno);
    return;
  }
  Close();
  m_socket = s;
  ++m_generation;
  m_closeSignalled = false;
  m_sendBlocked = false;
  m_connectPending = false;
  m_target = fromSockaddr(peer, &m_targetPort);
  m_ipv6 = peer.ss_family == AF_INET6;
  m_fresh = false;
  m_lastError = 0;
  m_connected = true;
  select(FD_READ | FD_WRITE | FD_CLOSE);
  m_readNotifier->setEnabled(true);
  postNotify(FD_WRITE, 0);
}

void TStarSocket::Close(bool reset) {
  if (m_pendingLookup != 0) {
    QHostInfo::abortHostLookup(m_pendingLookup);
    m_pendingLookup = 0;
  }
  if (m_socket < 0) return;
  dropNotifiers();
  if (m_tls) {
    // An orderly close says so to the peer; a reset must not: close_notify
    // would tell the server that a half-sent file is complete.
    if (!reset && TlsActive() && !m_tls->ended && !m_tls->shutdownSent) {
      ERR_clear_error();
      SSL_shutdown(m_tls->ssl);
      ERR_clear_error();
    }
    m_tls.reset();
  }
  if (reset) {
    const linger l{1, 0};
    ::setsockopt(m_socket, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  }
  m_lastError = ::close(m_socket) == 0 ? 0 : WinsockErrorFromErrno(errno);
  m_socket = -1;
  ++m_generation;
  m_connected = false;
  m_connectPending = false;
  m_sendBlocked = false;
  m_fresh = false;
  m_events = 0;
}

void TStarSocket::ResetWhenClosedEarly() {
  if (m_socket < 0) return;
  const linger l{1, 0};
  ::setsockopt(m_socket, SOL_SOCKET, SO_LINGER, &l, sizeof l);
}

void TStarSocket::StopNotifying() {
  if (m_socket < 0) return;
  dropNotifiers();
  m_events = 0;
  m_connectPending = false;
  ++m_generation;  // what was posted already is not told either
}

bool TStarSocket::ShutdownSend() {
  if (m_socket < 0) {
    m_lastError = wsa::WSAENOTSOCK;
    return false;
  }
  if (m_tls) {
    if (!TlsActive() || m_tls->ended) {
      m_lastError = wsa::WSAENOTCONN;
      return false;
    }
    continueShutdown();
    if (m_tls->pendingError != 0) {
      m_lastError = m_tls->pendingError;
      m_tls->pendingError = 0;
      return false;
    }
    return true;
  }
  if (::shutdown(m_socket, SHUT_WR) != 0) {
    m_lastError = WinsockErrorFromErrno(errno);
    return false;
  }
  return true;
}

qint64 TStarSocket::UnacknowledgedBytes() const {
  int pending = 0;
  if (m_socket < 0 || ::ioctl(m_socket, SIOCOUTQ, &pending) != 0) return 0;
  // A close_notify that has not gone yet is the last of the stream.
  return pending + (m_tls && m_tls->shutdownPending ? 1 : 0);
}

int TStarSocket::sendWith(const char *buffer, int length, int flags) {
  if (m_socket < 0) {
    m_lastError = wsa::WSAENOTSOCK;
    return 0;
  }
  if (m_tls) {
    // Urgent data would land outside the TLS stream and break it.
    if (flags & MSG_OOB) {
      m_lastError = WinsockErrorFromErrno(EOPNOTSUPP);
      return 0;
    }
    return tlsSend(buffer, length);
  }
  const ssize_t n = ::send(m_socket, buffer, static_cast<size_t>(length), flags | MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n > 0) {
    m_lastError = 0;
    m_sendBlocked = false;
    return static_cast<int>(n);
  }
  if (n == 0) return 0;
  if (errno == EAGAIN || errno == EWOULDBLOCK) {
    m_lastError = 0;
    m_sendBlocked = true;
    if (m_writeNotifier && (m_events & FD_WRITE)) m_writeNotifier->setEnabled(true);
    return 0;
  }
  m_lastError = WinsockErrorFromErrno(errno);
  return 0;
}

int TStarSocket::Send(const char *buffer, int length) { return sendWith(buffer, length, 0); }

int TStarSocket::SendUrgent(const char *buffer, int length) { return sendWith(buffer, length, MSG_OOB); }

int TStarSocket::Receive(char *buffer, int size) {
  if (m_socket < 0) {
    m_lastError = wsa::WSAENOTSOCK;
    return 0;
  }
  if (m_tls) return tlsReceive(buffer, size);
  const ssize_t n = ::recv(m_socket, buffer, static_cast<size_t>(size), MSG_DONTWAIT);
  // Reading re-arms FD_READ (and lets a later end of stream raise FD_CLOSE).
  if (m_readNotifier && !m_closeSignalled && (m_events & (FD_READ | FD_CLOSE)) && !m_connectPending)
    m_readNotifier->setEnabled(true);
  if (n > 0) {
    m_lastError = 0;
    return static_cast<int>(n);
  }
  if (n == 0) return 0;
  m_lastError = (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : WinsockErrorFromErrno(errno);
  return 0;
}

quint16 TStarSocket::TakePendingError() {
  if (m_tls && m_tls->pendingError != 0) {
    const quint16 e = m_tls->pendingError;
    m_tls->pendingError = 0;
    return e;
  }
  int err = 0;
  socklen_t len = sizeof err;
  if (m_socket < 0 || ::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return 0;
  return WinsockErrorFromErrno(err);
}

QString TStarSocket::LocalAddress() {
  if (m_socket < 0) return {};
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  if (::getsockname(m_socket, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
    m_lastError = WinsockErrorFromErrno(errno);
    return {};
  }
  return fromSockaddr(a).toString();
}

quint16 TStarSocket::LocalPort() {
  if (m_socket < 0) return 0;
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  if (::getsockname(m_socket, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
    m_lastError = WinsockErrorFromErrno(errno);
    return 0;
  }
  quint16 port = 0;
  fromSockaddr(a, &port);
  return port;
}

QHostAddress TStarSocket::LocalHostAddress() const {
  if (m_socket < 0) return {};
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  if (::getsockname(m_socket, reinterpret_cast<sockaddr *>(&a), &len) != 0) return {};
  return fromSockaddr(a);
}

QHostAddress TStarSocket::PeerAddress() const {
  if (m_socket < 0) return {};
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  if (::getpeername(m_socket, reinterpret_cast<sockaddr *>(&a), &len) != 0) return {};
  return fromSockaddr(a);
}

void TStarSocket::onReadable() {
  if (m_socket < 0) return;
  if (m_events & FD_ACCEPT) {
    m_readNotifier->setEnabled(false);  // until Accept() takes the connection
    postNotify(FD_ACCEPT, 0);
    return;
  }
  if (m_tls) {
    if (m_tls->handshaking) {
      m_readNotifier->setEnabled(false);
      continueHandshake();
      return;
    }
    if (m_tls->writeWantsRead) {
      m_tls->writeWantsRead = false;
      postNotify(FD_WRITE, 0);
    }
    // Text OpenSSL has taken from the socket but not yet handed out.
    if (m_tls->ssl && SSL_has_pending(m_tls->ssl)) {
      m_readNotifier->setEnabled(false);
      if (m_events & FD_READ) postNotify(FD_READ, 0);
      return;
    }
  }
  char probe;
  const ssize_t n = ::recv(m_socket, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  m_readNotifier->setEnabled(false);  // until Receive() is called
  if (n > 0) {
    if (m_events & FD_READ) postNotify(FD_READ, 0);
    return;
  }
  m_closeSignalled = true;
  if (m_events & FD_CLOSE) postNotify(FD_CLOSE, n == 0 ? 0 : WinsockErrorFromErrno(errno));
}

void TStarSocket::onWritable() {
  if (m_socket < 0) return;
  m_writeNotifier->setEnabled(false);
  if (m_connectPending) {
    m_connectPending = false;
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    postNotify(FD_CONNECT, WinsockErrorFromErrno(err));
    if (err == 0) {
      postNotify(FD_WRITE, 0);
      m_readNotifier->setEnabled(true);
    }
    return;
  }
  if (m_tls) {
    if (m_tls->handshaking) {
      continueHandshake();
      return;
    }
    if (m_tls->shutdownPending) continueShutdown();
    if (m_tls->readWantsWrite) {
      m_tls->readWantsWrite = false;
      postNotify(FD_READ, 0);
    }
  }
  m_sendBlocked = false;
  postNotify(FD_WRITE, 0);
}

// --- TLS ---------------------------------------------------------------------

void TStarSocket::StartTls(TTlsClient &client, const QString &peerName, bool resume) {
  m_tls.reset();
  if (m_socket < 0 || !m_connected) {
    m_lastError = m_socket < 0 ? wsa::WSAENOTSOCK : wsa::WSAENOTCONN;
    return;
  }
  m_lastError = 0;
  m_tls = std::make_unique<TlsStream>();
  m_tls->ssl = client.NewConnection(m_socket, peerName, resume);
  if (!m_tls->ssl) {
    m_tls->failed = true;
    m_tls->error = client.Valid() ? TakeTlsErrorText() : client.ContextError();
    if (m_tls->error.isEmpty()) m_tls->error = QStringLiteral("TLS is not available");
    postNotify(FD_TLS, wsa::kTlsFailed);
    return;
  }
  SSL_set_msg_callback(m_tls->ssl, watchHellos);
  SSL_set_msg_callback_arg(m_tls->ssl, m_tls.get());
  m_tls->handshaking = true;
  continueHandshake();
}

bool TStarSocket::TlsActive() const { return m_tls && m_tls->ssl && !m_tls->handshaking && !m_tls->failed; }

TlsCertificate TStarSocket::PeerCertificate() const {
  if (!m_tls || !m_tls->ssl) return {};
  TlsCertificate c = TlsCertificate::FromX509(SSL_get0_peer_certificate(m_tls->ssl));
  const long result = SSL_get_verify_result(m_tls->ssl);
  c.Verified = !c.isNull() && result == X509_V_OK;
  if (!c.Verified)
    c.Problem = c.isNull() ? QStringLiteral("the server sent no certificate")
                           : QString::fromLatin1(X509_verify_cert_error_string(result));
  return c;
}

bool TStarSocket::TlsResumed() const { return m_tls && m_tls->ssl && SSL_session_reused(m_tls->ssl); }

bool TStarSocket::TlsPeerClosed() const {
  return m_tls && m_tls->ssl && (SSL_get_shutdown(m_tls->ssl) & SSL_RECEIVED_SHUTDOWN) != 0;
}

int TStarSocket::TlsGroup() const {
  const int group = TlsActive() ? SSL_get_negotiated_group(m_tls->ssl) : 0;
  return group > 0 ? group : 0;
}

QString TStarSocket::TlsGroupName() const {
  const int group = TlsGroup();
  const char *name = group ? SSL_group_to_name(m_tls->ssl, group) : nullptr;
  return name ? QString::fromLatin1(name) : QString();
}

int TStarSocket::TlsHellos() const { return m_tls ? m_tls->hellos : 0; }

const std::vector<quint16> &TStarSocket::TlsOfferedGroups() const {
  static const std::vector<quint16> none;
  return m_tls ? m_tls->offeredGroups : none;
}

QString TStarSocket::TlsDescription() const {
  if (!TlsActive()) return {};
  return QStringLiteral("%1 %2").arg(QLatin1String(SSL_get_version(m_tls->ssl)),
                                     QLatin1String(SSL_get_cipher_name(m_tls->ssl)));
}

QString TStarSocket::TlsErrorText() const { return m_tls ? m_tls->error : QString(); }

// The code for a failed TLS call, with its words kept for TlsErrorText().
// An end of stream is a failure only during the handshake; otherwise it is
// the peer's close, reported as such (0).
quint16 TStarSocket::tlsFailure(int result, bool reading) {
  const int e = SSL_get_error(m_tls->ssl, result);
  const int err = errno;
  QString text = e == SSL_ERROR_SSL ? TakeTlsErrorText() : QString();
  ERR_clear_error();
  const bool endOfStream = e == SSL_ERROR_ZERO_RETURN || (e == SSL_ERROR_SYSCALL && err == 0) ||
                           text == QLatin1String("unexpected eof while reading");
  if (endOfStream) {
    if (reading && !m_tls->handshaking) {
      // OpenSSL takes an end without close_notify as fatal: say nothing more.
      if (e == SSL_ERROR_SSL) m_tls->ended = true;
      return 0;
    }
    m_tls->failed = true;
    m_tls->error = QStringLiteral("the server closed the connection");
    return wsa::kTlsFailed;
  }
  m_tls->failed = true;
  if (e == SSL_ERROR_SYSCALL) {
    m_tls->error = QString::fromLocal8Bit(std::strerror(err));
    return WinsockErrorFromErrno(err);
  }
  m_tls->error = text.isEmpty() ? QStringLiteral("TLS error %1").arg(e) : text;
  return wsa::kTlsFailed;
}

void TStarSocket::continueHandshake() {
  ERR_clear_error();
  const int r = SSL_do_handshake(m_tls->ssl);
  if (r == 1) {
    m_tls->handshaking = false;
    postNotify(FD_TLS, 0);
    // What came with the handshake's end may hold the first text.
    if (m_readNotifier && !m_closeSignalled) m_readNotifier->setEnabled(true);
    return;
  }
  switch (SSL_get_error(m_tls->ssl, r)) {
    case SSL_ERROR_WANT_READ:
      if (m_readNotifier) m_readNotifier->setEnabled(true);
      return;
    case SSL_ERROR_WANT_WRITE:
      if (m_writeNotifier) m_writeNotifier->setEnabled(true);
      return;
    default: break;
  }
  const quint16 code = tlsFailure(r, false);
  m_tls->handshaking = false;
  postNotify(FD_TLS, code);
}

void TStarSocket::continueShutdown() {
  ERR_clear_error();
  const int r = SSL_shutdown(m_tls->ssl);
  if (r >= 0) {
    m_tls->shutdownPending = false;
    m_tls->shutdownSent = true;
    if (::shutdown(m_socket, SHUT_WR) != 0) m_tls->pendingError = WinsockErrorFromErrno(errno);
    return;
  }
  if (SSL_get_error(m_tls->ssl, r) == SSL_ERROR_WANT_WRITE) {
    m_tls->shutdownPending = true;
    if (m_writeNotifier) m_writeNotifier->setEnabled(true);
    return;
  }
  m_tls->shutdownPending = false;
  const quint16 code = tlsFailure(r, false);
  m_tls->pendingError = code != 0 ? code : wsa::WSAECONNRESET;
}

int TStarSocket::tlsSend(const char *buffer, int length) {
  if (!TlsActive()) {
    m_lastError = m_tls->failed ? wsa::kTlsFailed : wsa::WSAENOTCONN;
    return 0;
  }
  if (length <= 0) return 0;
  ERR_clear_error();
  const int n = SSL_write(m_tls->ssl, buffer, length);
  if (n > 0) {
    m_lastError = 0;
    m_sendBlocked = false;
    return n;
  }
  switch (SSL_get_error(m_tls->ssl, n)) {
    case SSL_ERROR_WANT_WRITE:
      m_lastError = 0;
      m_sendBlocked = true;
      if (m_writeNotifier && (m_events & FD_WRITE)) m_writeNotifier->setEnabled(true);
      return 0;
    case SSL_ERROR_WANT_READ:
      m_lastError = 0;
      m_sendBlocked = true;
      m_tls->writeWantsRead = true;
      if (m_readNotifier) m_readNotifier->setEnabled(true);
      return 0;
    default: break;
  }
  const quint16 code = tlsFailure(n, false);
  m_lastError = code != 0 ? code : wsa::WSAECONNRESET;
  return 0;
}

int TStarSocket::tlsReceive(char *buffer, int size) {
  if (m_tls->handshaking || !m_tls->ssl) {
    m_lastError = 0;  // nothing for the caller before the handshake ends
    return 0;
  }
  if (m_tls->failed || m_tls->ended) {
    m_lastError = m_tls->failed ? wsa::kTlsFailed : 0;
    return 0;
  }
  ERR_clear_error();
  const int n = SSL_read(m_tls->ssl, buffer, size);
  if (m_readNotifier && !m_closeSignalled && (m_events & (FD_READ | FD_CLOSE)) && !m_connectPending)
    m_readNotifier->setEnabled(true);
  if (n > 0) {
    m_lastError = 0;
    if (SSL_has_pending(m_tls->ssl) && (m_events & FD_READ)) postNotify(FD_READ, 0);
    return n;
  }
  switch (SSL_get_error(m_tls->ssl, n)) {
    case SSL_ERROR_WANT_READ: m_lastError = 0; return 0;
    case SSL_ERROR_WANT_WRITE:
      m_lastError = 0;
      m_tls->readWantsWrite = true;
      if (m_writeNotifier) m_writeNotifier->setEnabled(true);
      return 0;
    default: break;
  }
  // close_notify, or the end of the stream: the socket's end follows.
  m_lastError = tlsFailure(n, true);
  return 0;
}

void TStarSocket::postNotify(int event, quint16 error) {
  QCoreApplication::postEvent(this, new NotifyEvent(kMsgSocketNotify, m_generation,
                                                    static_cast<quint32>(event) | (quint32(error) << 16)));
}

void TStarSocket::PostMessage(int message) {
  QCoreApplication::postEvent(this, new NotifyEvent(message, m_generation, 0));
}

void TStarSocket::raise(const TNotifyEvent &event, QObject *sender) {
  if (event) event(sender);
}

void TStarSocket::customEvent(QEvent *event) {
  if (event->type() != NotifyEvent::type()) {
    QObject::customEvent(event);
    return;
  }
  const auto *e = static_cast<NotifyEvent *>(event);
  if (e->message > kMsgSocketNotify) {
    if (m_ownerMessageHook) m_ownerMessageHook(e->message);
    return;
  }
  if (e->message != kMsgSocketNotify) return;
  // A notification for a socket that has since been closed or replaced.
  if (e->generation != m_generation || m_socket < 0) return;
  const int code = static_cast<int>(e->param & 0xFFFF);
  m_lastError = static_cast<quint16>(e->param >> 16);
  switch (code) {
    case FD_READ: raise(OnDataAvailable, this); break;
    case FD_WRITE: raise(OnSendReady, this); break;
    case FD_ACCEPT: raise(OnAccept, this); break;
    case FD_CONNECT:
      m_connected = true;
      raise(OnConnected, this);
      break;
    case FD_TLS: raise(OnTlsDone, this); break;
    case FD_CLOSE: {
      const quint32 generation = m_generation;
      raise(OnClosed, this);
      // The handler may have closed or replaced the socket itself.
      if (generation == m_generation && m_socket >= 0) {
        const quint16 error = m_lastError;
        Close();
        m_lastError = error;
      }
      break;
    }
    default: break;
  }
}

}  // namespace vx
