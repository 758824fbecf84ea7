/*
 * Drives one non-blocking socket from two notifiers and turns their readiness into queued signals.
 * onReadable() and onWritable() find out what happened and call post(); deliver() emits the signal
 * later, provided m_generation still matches. A notifier is switched off once it has told
 * something, and the next receive, accept or blocked send switches it on again. While m_tls is
 * set, the same readiness first drives the handshake, and sending and receiving go through
 * OpenSSL. Failures are left in m_lastError, or in the stream's pendingError when no caller is
 * there to be told.
 */
#include "net/StarSocket.h"

#include "net/Tls.h"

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
#include <netdb.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vx {

// TLS over one connection.
struct TlsStream {
  // Owned by the stream; null when no connection object could be made.
  SSL *ssl = nullptr;
  // While set, both notifiers lead to continueHandshake() and Receive() gives nothing.
  bool handshaking = false;
  bool failed = false;           // OpenSSL reported a fatal error: no close_notify then
  bool readWantsWrite = false;   // a read waits for the socket to take more
  bool writeWantsRead = false;   // a write waits for something to read
  bool shutdownPending = false;  // close_notify still to go, then our end of the stream
  // Keeps Close() from sending a second close_notify.
  bool shutdownSent = false;
  bool ended = false;            // the stream ended without close_notify: nothing more to say
  int pendingError = 0;          // a failure of the deferred shutdown
  int hellos = 0;                // client hellos sent
  std::vector<quint16> offeredGroups;  // by the first
  QString peerName;              // the name the certificate must be made out to
  // The words for TlsErrorText(), set wherever `failed` is.
  QString error;

  ~TlsStream() { SSL_free(ssl); }
};

namespace {

// Counts the client hellos a stream sends, and keeps the groups the first
// offers (its callback argument is the stream).
void watchHellos(int writing, int, int contentType, const void *data, size_t length, SSL *, void *stream) {
  const auto *bytes = static_cast<const unsigned char *>(data);
  // `writing` is nonzero for outgoing messages, and the first byte of a handshake message is its
  // type.
  if (!writing || contentType != SSL3_RT_HANDSHAKE || length == 0 || bytes[0] != SSL3_MT_CLIENT_HELLO) return;
  auto *s = static_cast<TlsStream *>(stream);
  // A server that asks for another group causes a second hello: the count becomes 2 and the groups
  // of the first stay.
  if (s->hellos++ == 0) s->offeredGroups = OfferedGroups(bytes, length);
}

}  // namespace

namespace {

// A socket address for `address` (IPv4 or IPv6) and `port`; its length.
socklen_t makeAddress(const QHostAddress &address, quint16 port, sockaddr_storage &out) {
  // Zeroed so that fields not set below, such as the scope of an address without one, are 0.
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
      // A scope may be a number or an interface name: "2" is used as it is, "eth0" is looked up,
      // giving 0 when there is no such interface.
      a.sin6_scope_id = numeric ? index : ::if_nametoindex(scope.toLatin1().constData());
    }
    return sizeof a;
  }
  auto &a = reinterpret_cast<sockaddr_in &>(out);
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  // toIPv4Address() gives host order, the socket call wants network order. An address that is not
  // IPv6 ends up here, a null one as 0.0.0.0.
  a.sin_addr.s_addr = htonl(address.toIPv4Address());
  return sizeof a;
}

// The port comes back in host order, as m_targetPort keeps it.
QHostAddress fromSockaddr(const sockaddr_storage &s, quint16 *port = nullptr) {
  QHostAddress address(reinterpret_cast<const sockaddr *>(&s));
  if (port)
    *port = s.ss_family == AF_INET6 ? ntohs(reinterpret_cast<const sockaddr_in6 &>(s).sin6_port)
                                    : ntohs(reinterpret_cast<const sockaddr_in &>(s).sin_port);
  return address;
}

// One table for all sockets, with lower-case keys: both the writer and ResolveHost() fold the name
// first.
QHash<QString, QList<QHostAddress>> &hostTable() {
  static QHash<QString, QList<QHostAddress>> table;
  return table;
}

}  // namespace

QString SocketErrorText(int error) {
  if (error == 0) return {};
  // The sign picks the table: EAI_ codes are negative here and errno values positive, so both
  // share one int.
  return QString::fromLocal8Bit(error < 0 ? ::gai_strerror(error) : std::strerror(error));
}

TStarSocket::TStarSocket(QObject *owner) : QObject(owner) {}

// Defined in this file because the unique_ptr needs the complete TlsStream to delete it.
TStarSocket::~TStarSocket() { Close(); }

// On failure m_socket stays -1 and just m_lastError changes, so callers check HasSocket() or
// LastError().
void TStarSocket::CreateSocket() {
  if (m_socket >= 0) return;
  const bool ipv6 = m_target.protocol() == QAbstractSocket::IPv6Protocol;
  const int s = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s < 0) {
    m_lastError = errno;
    return;
  }
  m_socket = s;
  m_ipv6 = ipv6;
  m_fresh = true;
  // Notices still queued for an earlier descriptor carry the old number and are dropped by
  // deliver().
  ++m_generation;
  m_use = Use::None;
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
    // The ids count down from -1 and so keep clear of 0, which means no look-up. The id is stored
    // before the call is queued, so lookupFinished() accepts the answer, and Close() can void it
    // by clearing the id.
    const int id = m_pendingLookup = nextId--;
    QHostInfo info(id);
    info.setAddresses(*known);
    QMetaObject::invokeMethod(this, [this, info] { lookupFinished(info); }, Qt::QueuedConnection);
    return;
  }
  // The look-up runs on Qt's resolver threads; its answer comes back to this
  // thread as a queued call, like the window message it stands for.
  m_pendingLookup = QHostInfo::lookupHost(name, this, [this](const QHostInfo &info) { lookupFinished(info); });
  if (m_pendingLookup == 0) m_lastError = EAI_FAIL;
}

void TStarSocket::lookupFinished(const QHostInfo &info) {
  if (info.lookupId() != m_pendingLookup) return;  // cancelled or superseded
  int error = 0;
  switch (info.error()) {
    case QHostInfo::NoError: error = EAI_NODATA; break;  // unless an address follows
    case QHostInfo::HostNotFound: error = EAI_NONAME; break;
    default: error = EAI_AGAIN; break;
  }
  if (info.error() == QHostInfo::NoError) {
    QList<QHostAddress> usable;
    for (const QHostAddress &a : info.addresses())
      if (a.protocol() == QAbstractSocket::IPv4Protocol || a.protocol() == QAbstractSocket::IPv6Protocol)
        usable.append(a);
    // A look-up without a usable address leaves m_resolved with the addresses of an earlier one.
    if (!usable.isEmpty()) {
      m_resolved = usable;
      error = 0;
    }
  }
  m_lastError = error;
  // Cleared before the signal, so a handler can call ResolveHost() again at once.
  m_pendingLookup = 0;
  emit OnHostResolved(error);
}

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
  // inet_aton takes short forms too: "127.1" is 127.0.0.1. Its result is in network order, while
  // QHostAddress takes host order.
  if (inet_aton(t.toLatin1().constData(), &a)) return QHostAddress(ntohl(a.s_addr));
  QString v6 = t;
  // "[::1]" becomes "::1"; a bracket on one side alone stays and makes the parse fail.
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

// Needs an open socket, as the notifiers are bound to its descriptor when first made. Both are
// left disabled, because a new QSocketNotifier starts enabled; the caller then switches on the one
// it waits for.
void TStarSocket::select(Use use) {
  m_use = use;
  if (!m_readNotifier) {
    m_readNotifier = new QSocketNotifier(m_socket, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, [this] { onReadable(); });
    m_writeNotifier = new QSocketNotifier(m_socket, QSocketNotifier::Write, this);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] { onWritable(); });
  }
  m_readNotifier->setEnabled(false);
  m_writeNotifier->setEnabled(false);
}

// Must run before the descriptor is closed, or a notifier would go on watching a number the system
// may hand out again. Signals are emitted from deliver() and lookupFinished(), not from a
// notifier's own slot, so a handler may close the socket without deleting a notifier in the middle
// of its signal.
void TStarSocket::dropNotifiers() {
  delete m_readNotifier;
  delete m_writeNotifier;
  m_readNotifier = nullptr;
  m_writeNotifier = nullptr;
}

// False means there is no socket to go on with, and m_lastError says why.
bool TStarSocket::matchFamily() {
  if (m_socket < 0) {
    m_lastError = ENOTSOCK;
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
  // An immediate success takes the same path as a pending attempt: the socket turns writable and
  // onWritable() reads the outcome.
  if (::connect(m_socket, reinterpret_cast<const sockaddr *>(&a), len) == 0 || errno == EINPROGRESS) {
    select(Use::Connection);
    m_connectPending = true;
    m_writeNotifier->setEnabled(true);
    m_lastError = 0;
    return;
  }
  const int err = errno;
  switch (err) {
    // Outcomes of the connection attempt itself arrive as OnConnected, as
    // they would from an attempt that took its time.
    case ECONNREFUSED:
    case ETIMEDOUT:
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ECONNRESET:
    case EADDRNOTAVAIL:
      select(Use::Connection);
      m_lastError = 0;
      // deliver() puts the error into m_lastError when the signal is emitted; until then the call
      // counts as having gone well.
      post(Notice::Connect, err);
      return;
    // No OnConnected follows here, so the caller has to look at LastError() after the call.
    default:
      m_lastError = err;
  }
}

// With port 0 the kernel picks a free one, which LocalPort() then tells. When bind or listen
// fails, the socket stays open until Close().
void TStarSocket::Listen() {
  if (!matchFamily()) return;
  m_fresh = false;
  sockaddr_storage a{};
  const socklen_t len = makeAddress(m_target, m_targetPort, a);
  if (::bind(m_socket, reinterpret_cast<const sockaddr *>(&a), len) != 0) {
    m_lastError = errno;
    return;
  }
  select(Use::Listener);
  if (::listen(m_socket, 2) != 0) {
    m_lastError = errno;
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
  // Saved at once, as switching the notifier on may change errno.
  const int err = errno;
  // Taking a connection re-arms the listener's OnAccept.
  if (listener.m_readNotifier && listener.m_use == Use::Listener) listener.m_readNotifier->setEnabled(true);
  if (s < 0) {
    m_lastError = err;
    return;
  }
  // Done only after accept4() succeeded, so a failed Accept() leaves this object's own socket
  // alone.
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
  // An accepted socket is connected already: no OnConnected follows, just the OnSendReady posted
  // below.
  m_connected = true;
  select(Use::Connection);
  m_readNotifier->setEnabled(true);
  post(Notice::Write, 0);
}

// Target address and resolved addresses survive, so the object can be used for another connection.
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
      // Tried once and its result ignored: the descriptor goes away below, so nothing could wait
      // for a blocked close_notify. OpenSSL's error queue belongs to the thread, hence the
      // clearing before and after.
      SSL_shutdown(m_tls->ssl);
      ERR_clear_error();
    }
    m_tls.reset();
  }
  if (reset) {
    // Lingering for zero seconds makes close() discard unsent data and send a reset.
    const linger l{1, 0};
    ::setsockopt(m_socket, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  }
  m_lastError = ::close(m_socket) == 0 ? 0 : errno;
  m_socket = -1;
  // Whatever is still queued for this connection is now dropped by deliver().
  ++m_generation;
  m_connected = false;
  m_connectPending = false;
  m_sendBlocked = false;
  m_fresh = false;
  m_use = Use::None;
}

void TStarSocket::ResetWhenClosedEarly() {
  if (m_socket < 0) return;
  // The same option Close(true) sets, but set ahead and left on the descriptor.
  const linger l{1, 0};
  ::setsockopt(m_socket, SOL_SOCKET, SO_LINGER, &l, sizeof l);
}

void TStarSocket::StopNotifying() {
  if (m_socket < 0) return;
  dropNotifiers();
  // With this and the notifiers gone, rearmRead() and a blocked send no longer arm anything.
  m_use = Use::None;
  m_connectPending = false;
  ++m_generation;  // what was queued already is not told either
}

bool TStarSocket::ShutdownSend() {
  if (m_socket < 0) {
    m_lastError = ENOTSOCK;
    return false;
  }
  if (m_tls) {
    if (!TlsActive() || m_tls->ended) {
      m_lastError = ENOTCONN;
      return false;
    }
    // When close_notify is blocked this still returns true; onWritable() finishes the job, and a
    // failure met then waits in pendingError for TakePendingError().
    continueShutdown();
    if (m_tls->pendingError != 0) {
      m_lastError = m_tls->pendingError;
      m_tls->pendingError = 0;
      return false;
    }
    return true;
  }
  if (::shutdown(m_socket, SHUT_WR) != 0) {
    m_lastError = errno;
    return false;
  }
  return true;
}

// Under TLS this counts encrypted bytes, so it can exceed what Send() accepted. 100 bytes plus a
// waiting close_notify give 101, which keeps a caller that waits for 0 from stopping too early.
qint64 TStarSocket::UnacknowledgedBytes() const {
  int pending = 0;
  if (m_socket < 0 || ::ioctl(m_socket, SIOCOUTQ, &pending) != 0) return 0;
  // A close_notify that has not gone yet is the last of the stream.
  return pending + (m_tls && m_tls->shutdownPending ? 1 : 0);
}

int TStarSocket::sendWith(const char *buffer, int length, int flags) {
  if (m_socket < 0) {
    m_lastError = ENOTSOCK;
    return 0;
  }
  if (m_tls) {
    // Urgent data would land outside the TLS stream and break it.
    if (flags & MSG_OOB) {
      m_lastError = EOPNOTSUPP;
      return 0;
    }
    return tlsSend(buffer, length);
  }
  // MSG_NOSIGNAL turns the SIGPIPE of a broken connection into EPIPE. The kernel may take part of
  // the data: if it takes 300 of 1000 bytes, 300 is returned and the caller must offer the other
  // 700 again.
  const ssize_t n = ::send(m_socket, buffer, static_cast<size_t>(length), flags | MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n > 0) {
    m_lastError = 0;
    m_sendBlocked = false;
    return static_cast<int>(n);
  }
  if (n == 0) return 0;
  if (errno == EAGAIN || errno == EWOULDBLOCK) {
    m_lastError = 0;
    // Set only when nothing was taken. A partial send does not arm the notifier, so the caller has
    // to go on until a call returns 0.
    m_sendBlocked = true;
    if (m_writeNotifier && m_use == Use::Connection) m_writeNotifier->setEnabled(true);
    return 0;
  }
  m_lastError = errno;
  return 0;
}

int TStarSocket::Send(const char *buffer, int length) { return sendWith(buffer, length, 0); }

int TStarSocket::SendUrgent(const char *buffer, int length) { return sendWith(buffer, length, MSG_OOB); }

int TStarSocket::Receive(char *buffer, int size) {
  if (m_socket < 0) {
    m_lastError = ENOTSOCK;
    return 0;
  }
  if (m_tls) return tlsReceive(buffer, size);
  const ssize_t n = ::recv(m_socket, buffer, static_cast<size_t>(size), MSG_DONTWAIT);
  // Saved before rearmRead(), which may change errno.
  const int err = errno;
  rearmRead();
  if (n > 0) {
    m_lastError = 0;
    return static_cast<int>(n);
  }
  // The peer's end of stream; onReadable() meets it again on its next peek and posts the close.
  if (n == 0) return 0;
  m_lastError = (err == EAGAIN || err == EWOULDBLOCK) ? 0 : err;
  return 0;
}

// Reading re-arms OnDataAvailable (and lets a later end of stream tell
// OnClosed).
void TStarSocket::rearmRead() {
  // After the close has been signalled the socket stays readable for good, so arming it again
  // would fire without end.
  if (m_readNotifier && !m_closeSignalled && m_use == Use::Connection && !m_connectPending)
    m_readNotifier->setEnabled(true);
}

int TStarSocket::TakePendingError() {
  if (m_tls && m_tls->pendingError != 0) {
    const int e = m_tls->pendingError;
    m_tls->pendingError = 0;
    return e;
  }
  // Reading SO_ERROR also clears it in the kernel, so a second call gives 0 unless something new
  // went wrong.
  int err = 0;
  socklen_t len = sizeof err;
  if (m_socket < 0 || ::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return 0;
  return err;
}

QString TStarSocket::LocalAddress() {
  if (m_socket < 0) return {};
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  if (::getsockname(m_socket, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
    m_lastError = errno;
    return {};
  }
  return fromSockaddr(a).toString();
}

quint16 TStarSocket::LocalPort() {
  if (m_socket < 0) return 0;
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  if (::getsockname(m_socket, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
    m_lastError = errno;
    return 0;
  }
  quint16 port = 0;
  fromSockaddr(a, &port);
  return port;
}

// Unlike LocalAddress(), this leaves m_lastError untouched, as it is const.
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
  if (m_use == Use::Listener) {
    m_readNotifier->setEnabled(false);  // until Accept() takes the connection
    post(Notice::Accept, 0);
    return;
  }
  if (m_tls) {
    if (m_tls->handshaking) {
      m_readNotifier->setEnabled(false);
      continueHandshake();
      return;
    }
    if (m_tls->writeWantsRead) {
      // The blocked write was waiting for input, which is here now, so the sender is told to try
      // again.
      m_tls->writeWantsRead = false;
      post(Notice::Write, 0);
    }
    // Text OpenSSL has taken from the socket but not yet handed out.
    if (m_tls->ssl && SSL_has_pending(m_tls->ssl)) {
      m_readNotifier->setEnabled(false);
      if (m_use == Use::Connection) post(Notice::Read, 0);
      return;
    }
  }
  char probe;
  // Looks at one byte without taking it, to tell three cases apart: 1 means data, 0 the peer's end
  // of stream, -1 an error. The end shows up only once the data before it has been read, so
  // OnClosed comes after it.
  const ssize_t n = ::recv(m_socket, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
  const int err = errno;
  // A false alarm: the notifier stays on and nothing is told.
  if (n < 0 && (err == EAGAIN || err == EWOULDBLOCK || err == EINTR)) return;
  m_readNotifier->setEnabled(false);  // until Receive() is called
  if (n > 0) {
    if (m_use == Use::Connection) post(Notice::Read, 0);
    return;
  }
  // Stops rearmRead() from arming the notifier, so the close is posted once.
  m_closeSignalled = true;
  if (m_use == Use::Connection) post(Notice::Close, n == 0 ? 0 : err);
}

void TStarSocket::onWritable() {
  if (m_socket < 0) return;
  // A socket with room in its buffer is writable all the time; left on, the notifier would fire
  // continuously.
  m_writeNotifier->setEnabled(false);
  if (m_connectPending) {
    m_connectPending = false;
    int err = 0;
    socklen_t len = sizeof err;
    // SO_ERROR holds the outcome of the connect: 0 for success, otherwise the reason it failed.
    if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    post(Notice::Connect, err);
    if (err == 0) {
      // Posted after the connect notice, and queued calls arrive in order, so OnConnected comes
      // before OnSendReady. After a failure neither this nor reading is started.
      post(Notice::Write, 0);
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
      // The blocked read was waiting for room to write, so the reader is told to call Receive()
      // again.
      m_tls->readWantsWrite = false;
      post(Notice::Read, 0);
    }
  }
  m_sendBlocked = false;
  post(Notice::Write, 0);
}

// --- TLS ---------------------------------------------------------------------

void TStarSocket::StartTls(TTlsClient &client, const QString &peerName, bool resume) {
  m_tls.reset();
  // deliver() sets m_connected before it emits OnConnected, so TLS can be started from that
  // handler.
  if (m_socket < 0 || !m_connected) {
    m_lastError = m_socket < 0 ? ENOTSOCK : ENOTCONN;
    return;
  }
  m_lastError = 0;
  m_tls = std::make_unique<TlsStream>();
  m_tls->peerName = peerName;
  m_tls->ssl = client.NewConnection(m_socket, peerName, resume);
  if (!m_tls->ssl) {
    // The stream is kept although it has no ssl, so that TlsErrorText() has words when OnTlsDone
    // arrives.
    m_tls->failed = true;
    m_tls->error = client.Valid() ? TakeTlsErrorText() : client.ContextError();
    if (m_tls->error.isEmpty()) m_tls->error = QStringLiteral("TLS is not available");
    post(Notice::Tls, EPROTO);
    return;
  }
  SSL_set_msg_callback(m_tls->ssl, watchHellos);
  // The raw pointer stays good because the stream owns the ssl and frees it in its own destructor.
  SSL_set_msg_callback_arg(m_tls->ssl, m_tls.get());
  m_tls->handshaking = true;
  // Even a handshake that fails right here is told through the queue, not from inside StartTls().
  continueHandshake();
}

bool TStarSocket::TlsActive() const { return m_tls && m_tls->ssl && !m_tls->handshaking && !m_tls->failed; }

TlsCertificate TStarSocket::PeerCertificate() const {
  if (!m_tls || !m_tls->ssl) return {};
  TlsCertificate c = TlsCertificate::FromX509(SSL_get0_peer_certificate(m_tls->ssl));
  const long result = SSL_get_verify_result(m_tls->ssl);
  // OpenSSL also reports X509_V_OK when the peer sent no certificate, so the null check is what
  // keeps that case from counting as verified.
  c.Verified = !c.isNull() && result == X509_V_OK;
  if (c.Verified) return c;
  if (c.isNull())
    c.Problem = QStringLiteral("the server sent no certificate");
  else if ((result == X509_V_ERR_HOSTNAME_MISMATCH || result == X509_V_ERR_IP_ADDRESS_MISMATCH) &&
           !c.Names.isEmpty())
    // The commonest mistake: the provider's name for the server is another
    // than the one typed (their web address, say).
    c.Problem = QStringLiteral("it is made out to %1, not to %2")
                    .arg(c.Names.mid(0, 5).join(QStringLiteral(", ")), m_tls->peerName);
  else
    c.Problem = QString::fromLatin1(X509_verify_cert_error_string(result));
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
  // Gives the reference something to point to without TLS. With TLS it points into m_tls and dies
  // with the next Close() or StartTls().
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
int TStarSocket::tlsFailure(int result, bool reading) {
  // Asked before the error queue is read and cleared, because the answer depends on it; errno is
  // saved next, before other calls can change it.
  const int e = SSL_get_error(m_tls->ssl, result);
  const int err = errno;
  QString text = e == SSL_ERROR_SSL ? TakeTlsErrorText() : QString();
  ERR_clear_error();
  // The end of the stream has three shapes: close_notify, a system error with errno 0, and a fatal
  // library error known here by its text.
  const bool endOfStream = e == SSL_ERROR_ZERO_RETURN || (e == SSL_ERROR_SYSCALL && err == 0) ||
                           text == QLatin1String("unexpected eof while reading");
  if (endOfStream) {
    // On a read this is not a failure: `failed` stays false, so TlsActive() remains true and our
    // side can still send close_notify unless `ended` is set.
    if (reading && !m_tls->handshaking) {
      // OpenSSL takes an end without close_notify as fatal: say nothing more.
      if (e == SSL_ERROR_SSL) m_tls->ended = true;
      return 0;
    }
    m_tls->failed = true;
    m_tls->error = QStringLiteral("the server closed the connection");
    return EPROTO;
  }
  m_tls->failed = true;
  if (e == SSL_ERROR_SYSCALL) {
    m_tls->error = QString::fromLocal8Bit(std::strerror(err));
    return err;
  }
  m_tls->error = text.isEmpty() ? QStringLiteral("TLS error %1").arg(e) : text;
  return EPROTO;
}

// Runs one step at a time, from StartTls() and then from whichever notifier OpenSSL's answer
// switched on, until the handshake succeeds or fails.
void TStarSocket::continueHandshake() {
  ERR_clear_error();
  const int r = SSL_do_handshake(m_tls->ssl);
  if (r == 1) {
    // Cleared before the notice arrives, so TlsActive() is already true in the OnTlsDone handler.
    m_tls->handshaking = false;
    post(Notice::Tls, 0);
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
  const int code = tlsFailure(r, false);
  m_tls->handshaking = false;
  post(Notice::Tls, code);
}

void TStarSocket::continueShutdown() {
  ERR_clear_error();
  const int r = SSL_shutdown(m_tls->ssl);
  // 0 means our close_notify went out and the peer's has not come, 1 that both are done. Either is
  // enough, as only our direction ends here.
  if (r >= 0) {
    m_tls->shutdownPending = false;
    m_tls->shutdownSent = true;
    // The TCP end follows close_notify, so the peer reads an orderly end of TLS first.
    if (::shutdown(m_socket, SHUT_WR) != 0) m_tls->pendingError = errno;
    return;
  }
  if (SSL_get_error(m_tls->ssl, r) == SSL_ERROR_WANT_WRITE) {
    m_tls->shutdownPending = true;
    if (m_writeNotifier) m_writeNotifier->setEnabled(true);
    return;
  }
  m_tls->shutdownPending = false;
  const int code = tlsFailure(r, false);
  // Must not be 0, which would read as no error in ShutdownSend() and TakePendingError().
  m_tls->pendingError = code != 0 ? code : ECONNRESET;
}

int TStarSocket::tlsSend(const char *buffer, int length) {
  if (!TlsActive()) {
    m_lastError = m_tls->failed ? EPROTO : ENOTCONN;
    return 0;
  }
  // SSL_write() has no defined result for a length of 0.
  if (length <= 0) return 0;
  ERR_clear_error();
  // After a blocked write OpenSSL expects the same data in the next call, so the caller must offer
  // those bytes again before others.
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
      if (m_writeNotifier && m_use == Use::Connection) m_writeNotifier->setEnabled(true);
      return 0;
    case SSL_ERROR_WANT_READ:
      m_lastError = 0;
      m_sendBlocked = true;
      // Room in the socket would not help here; onReadable() clears this and posts the write
      // notice.
      m_tls->writeWantsRead = true;
      if (m_readNotifier) m_readNotifier->setEnabled(true);
      return 0;
    default: break;
  }
  const int code = tlsFailure(n, false);
  // With 0 the caller would take the failure for a send that merely has to wait.
  m_lastError = code != 0 ? code : ECONNRESET;
  return 0;
}

int TStarSocket::tlsReceive(char *buffer, int size) {
  if (m_tls->handshaking || !m_tls->ssl) {
    m_lastError = 0;  // nothing for the caller before the handshake ends
    return 0;
  }
  // Neither state goes back to OpenSSL: a failed stream repeats EPROTO, an ended one gives 0
  // without an error.
  if (m_tls->failed || m_tls->ended) {
    m_lastError = m_tls->failed ? EPROTO : 0;
    return 0;
  }
  ERR_clear_error();
  const int n = SSL_read(m_tls->ssl, buffer, size);
  rearmRead();
  if (n > 0) {
    m_lastError = 0;
    // Text held inside OpenSSL does not make the socket readable, so the notifier would stay
    // silent. Reading a record of 16384 bytes with a buffer of 4096 leaves 12288 there, and this
    // notice brings the reader back for them.
    if (SSL_has_pending(m_tls->ssl) && m_use == Use::Connection) post(Notice::Read, 0);
    return n;
  }
  switch (SSL_get_error(m_tls->ssl, n)) {
    // What arrived held no complete text; rearmRead() has already armed the next notice.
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

void TStarSocket::post(Notice notice, int error) {
  // Told from the event loop, never from inside the call that caused it; a
  // notice for a socket since closed or replaced is dropped on arrival.
  QMetaObject::invokeMethod(
      this, [this, generation = m_generation, notice, error] { deliver(generation, notice, error); },
      Qt::QueuedConnection);
}

void TStarSocket::deliver(quint32 generation, Notice notice, int error) {
  if (generation != m_generation || m_socket < 0) return;
  // Set before the signal, so a handler finds the same error in LastError().
  m_lastError = error;
  switch (notice) {
    case Notice::Read: emit OnDataAvailable(); break;
    case Notice::Write: emit OnSendReady(); break;
    case Notice::Accept: emit OnAccept(); break;
    case Notice::Connect:
      m_connected = true;
      emit OnConnected(error);
      break;
    case Notice::Tls: emit OnTlsDone(error); break;
    case Notice::Close:
      emit OnClosed(error);
      // The handler may have closed or replaced the socket itself.
      if (generation == m_generation && m_socket >= 0) {
        Close();
        // Close() has put its own result there, so the reason for the end is restored.
        m_lastError = error;
      }
      break;
  }
}

}  // namespace vx
