#pragma once

// TStarSocket: one non-blocking TCP socket whose readiness is reported as
// events, the way WinSock's message notifications report it.
//
// Readiness comes from a pair of QSocketNotifier objects; each notification is
// turned into a posted event carrying the event code and its error, delivered
// through customEvent() on the thread that owns the object. Errors are kept as
// WinSock numbers (errno and look-up failures are translated), so callers can
// reason about them by the classic names.
//
// The notification rules follow WinSock:
//  - FD_CONNECT once when a connect completes, with its error;
//  - FD_WRITE after a connect or accept, and again only after a send that
//    would have blocked;
//  - FD_READ while data waits, re-armed by each Receive();
//  - FD_CLOSE when the peer has closed (after the data it sent was read), raised
//    before our side of the socket is closed;
//  - FD_ACCEPT on a listener, re-armed by each Accept().
//
// Addresses are IPv4 or IPv6; a socket takes the family of its target
// address. Every byte read or written goes through Receive() and sendWith().
//
// A connected socket can carry TLS as its client (StartTls): the handshake
// runs on the same notifications and ends with FD_TLS; from then on Send and
// Receive carry the plain text, FD_READ means that some may be waiting (a
// record that turns out to hold none makes Receive return 0), and FD_WRITE
// that the last blocked send may go on. ShutdownSend sends TLS's
// close_notify before ending our direction of the stream.

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <QHash>

#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;
class QHostInfo;

namespace vx {

// A component event: the sender is its only parameter.
using TNotifyEvent = std::function<void(QObject *Sender)>;

// The message numbers of the notification queue.
inline constexpr int WM_USER = 0x400;
inline constexpr int kMsgHostResolved = WM_USER;       // a look-up has finished
inline constexpr int kMsgSocketNotify = WM_USER + 1;   // a socket event

// Socket event codes.
inline constexpr int FD_READ = 1;
inline constexpr int FD_WRITE = 2;
inline constexpr int FD_ACCEPT = 8;
inline constexpr int FD_CONNECT = 16;
inline constexpr int FD_CLOSE = 32;
// Not a WinSock event: a TLS handshake has ended (its error: 0 for done).
inline constexpr int FD_TLS = 0x100;

// The WinSock error numbers this layer produces.
namespace wsa {
inline constexpr quint16 WSAEINTR = 10004;
inline constexpr quint16 WSAEBADF = 10009;
inline constexpr quint16 WSAEACCES = 10013;
inline constexpr quint16 WSAEFAULT = 10014;
inline constexpr quint16 WSAEINVAL = 10022;
inline constexpr quint16 WSAEMFILE = 10024;
inline constexpr quint16 WSAEWOULDBLOCK = 10035;
inline constexpr quint16 WSAEINPROGRESS = 10036;
inline constexpr quint16 WSAEALREADY = 10037;
inline constexpr quint16 WSAENOTSOCK = 10038;
inline constexpr quint16 WSAEMSGSIZE = 10040;
inline constexpr quint16 WSAEADDRINUSE = 10048;
inline constexpr quint16 WSAEADDRNOTAVAIL = 10049;
inline constexpr quint16 WSAENETDOWN = 10050;
inline constexpr quint16 WSAENETUNREACH = 10051;
inline constexpr quint16 WSAECONNABORTED = 10053;
inline constexpr quint16 WSAECONNRESET = 10054;
inline constexpr quint16 WSAENOBUFS = 10055;
inline constexpr quint16 WSAEISCONN = 10056;
inline constexpr quint16 WSAENOTCONN = 10057;
inline constexpr quint16 WSAETIMEDOUT = 10060;
inline constexpr quint16 WSAECONNREFUSED = 10061;
inline constexpr quint16 WSAEHOSTUNREACH = 10065;
inline constexpr quint16 WSANOTINITIALISED = 10093;
inline constexpr quint16 WSAHOST_NOT_FOUND = 11001;
inline constexpr quint16 WSATRY_AGAIN = 11002;
inline constexpr quint16 WSANO_RECOVERY = 11003;
inline constexpr quint16 WSANO_DATA = 11004;
// Not a WinSock number: TLS failed (TlsErrorText() says how).
inline constexpr quint16 kTlsFailed = 20000;
}  // namespace wsa

// The WinSock number for an errno value (0 for 0).
quint16 WinsockErrorFromErrno(int err);

class TTlsClient;
struct TlsCertificate;
struct TlsStream;

class TStarSocket : public QObject {
  Q_OBJECT

 public:
  explicit TStarSocket(QObject *owner = nullptr);
  // Cancels a pending look-up and closes a socket that is still open.
  ~TStarSocket() override;

  // There is no library to start on this platform; the flag and the data
  // fields are kept for callers that report them. Always succeeds.
  bool StartWinsock();
  void StopWinsock();
  bool WinsockStarted() const { return m_winsockStarted; }
  const QString &WinsockDescription() const { return m_winsockDescription; }
  const QString &WinsockStatus() const { return m_winsockStatus; }
  quint32 MaxSockets() const { return m_maxSockets; }

  // A new socket of the target address's family, only when there is none.
  void CreateSocket();
  // Starts an asynchronous look-up unless one is pending; HostResolved()
  // follows. The whole name is looked up, however long, to every address.
  void ResolveHost(const QString &name);
  bool LookupPending() const { return m_pendingLookup != 0; }
  // Target address := the first address of the last successful look-up.
  void UseResolvedAddress();
  // Every address of the last successful look-up, in the resolver's order.
  const QList<QHostAddress> &ResolvedAddresses() const { return m_resolved; }
  // Target address from text: dotted IPv4 (inet_aton's forms) or IPv6, with
  // or without brackets. An unparsable text gives 255.255.255.255, as
  // inet_addr does.
  void SetAddress(const QString &text);
  // The address `text` names in the forms SetAddress() takes; null for any
  // other text.
  static QHostAddress ParseAddress(const QString &text);
  void SetTargetAddress(const QHostAddress &address) { m_target = address; }
  void SetPort(quint16 port);
  QString AddressText() const;
  // Starts connecting to the target address; FD_CONNECT reports the outcome.
  // A fresh socket of the other family is replaced by one of the target's.
  void Connect();
  // Binds to the target address and listens (backlog 2); FD_ACCEPT follows.
  void Listen();
  // Takes the pending connection of `listener`; the peer becomes the target
  // address.
  void Accept(TStarSocket &listener);
  // Cancels a pending look-up and closes the socket. With `reset` the peer
  // sees a reset rather than an orderly end of the stream, so a half-sent
  // file is not taken for a whole one.
  void Close(bool reset = false);
  // From now on every close of this connection before both ends have
  // finished is a reset, whoever closes it: also the kernel's, when the
  // program ends without closing. A connection that has ended in order
  // closes quietly.
  void ResetWhenClosedEarly();
  // From now on a library reads and writes the connected descriptor itself
  // (Descriptor()): this object tells of nothing more, and Close() still
  // ends the connection.
  void StopNotifying();

  // Starts TLS over the connected socket, as its client; FD_TLS follows,
  // with LastError() 0 or the failure (see TlsErrorText()). The certificate
  // is checked against `peerName`; `resume` offers one of the client's
  // sessions.
  void StartTls(TTlsClient &client, const QString &peerName, bool resume);
  bool TlsStarted() const { return m_tls != nullptr; }
  // The handshake is done: what is sent and received is encrypted.
  bool TlsActive() const;
  // After FD_TLS: the server's certificate and whether it checked out; the
  // session was resumed; "TLSv1.3 TLS_AES_256_GCM_SHA384".
  TlsCertificate PeerCertificate() const;
  bool TlsResumed() const;
  // The peer has ended its side of the TLS stream (close_notify): what it
  // sent has all been read once Receive() gives nothing more.
  bool TlsPeerClosed() const;
  QString TlsDescription() const;
  // The key-exchange group the handshake used (a NID, 0 when not known) and
  // its name ("X25519", "P-256"); the client hellos it took (2: the server
  // asked for another group).
  int TlsGroup() const;
  QString TlsGroupName() const;
  int TlsHellos() const;
  // The groups its first hello offered, as TLS code points in order.
  const std::vector<quint16> &TlsOfferedGroups() const;
  QString TlsErrorText() const;

  // Positive: bytes sent or received. 0: nothing (would block, the peer has
  // closed, or an error: see LastError()).
  int Send(const char *buffer, int length);
  int SendUrgent(const char *buffer, int length);
  int Receive(char *buffer, int size);
  // True when the last Send or SendUrgent accepted nothing because it would
  // have blocked; FD_WRITE comes once the socket can take more.
  bool SendWouldBlock() const { return m_sendBlocked; }
  // Ends our direction of the stream: the peer reads its end after the
  // bytes already sent. False (with the last error) when the connection is
  // already gone.
  bool ShutdownSend();
  // Bytes handed to the socket that the peer has not yet acknowledged
  // (0 when there is no socket or the count is unknown).
  qint64 UnacknowledgedBytes() const;
  // The WinSock number of an error the connection has met and no call has
  // reported yet (a reset that came after the peer's end of stream); 0 for
  // none. Reading it clears it.
  quint16 TakePendingError();

  QString LocalAddress();
  quint16 LocalPort();
  QHostAddress LocalHostAddress() const;
  // The connected peer; null when unknown.
  QHostAddress PeerAddress() const;
  const QHostAddress &TargetAddress() const { return m_target; }
  // The socket (or, without one, the target address) is IPv6.
  bool IsIPv6() const { return m_socket >= 0 ? m_ipv6 : m_target.protocol() == QAbstractSocket::IPv6Protocol; }

  bool HasSocket() const { return m_socket >= 0; }
  // The descriptor, for a library that must be handed one; -1 without a
  // socket. Reads and writes still go through Receive() and Send().
  int Descriptor() const { return m_socket; }
  bool IsConnected() const { return m_connected; }
  quint16 LastError() const { return m_lastError; }
  void SetLastError(quint16 code) { m_lastError = code; }

  // The classic symbolic name of a WinSock error number, empty for others.
  static QString WinsockErrorName(int code);

  // Tests only: names in `table` resolve to its addresses without asking the
  // system's resolver (an empty table restores it).
  static void SetHostTableForTesting(const QHash<QString, QList<QHostAddress>> &table);

  TNotifyEvent OnHostResolved;
  TNotifyEvent OnConnected;
  TNotifyEvent OnClosed;
  TNotifyEvent OnDataAvailable;
  TNotifyEvent OnSendReady;
  TNotifyEvent OnAccept;
  TNotifyEvent OnTlsDone;

 protected:
  // A look-up has finished (LastError() holds its outcome); raises
  // OnHostResolved.
  virtual void HostResolved();
  // Posts a message to this instance's own queue; messages above
  // kMsgSocketNotify go to the owner message hook.
  void PostMessage(int message);
  void customEvent(QEvent *event) override;

  // Receives every message above kMsgSocketNotify.
  std::function<void(int message)> m_ownerMessageHook;

  QString m_addressText;   // dotted address of the server, when known
  QString m_hostNameText;  // host name of the server, when given by name
  QString m_ftpServer;     // the server as the user gave it
  quint16 m_ftpPort = 0;

 private:
  void postNotify(int event, quint16 error);
  bool matchFamily();
  void select(int events);
  void dropNotifiers();
  void onReadable();
  void onWritable();
  void lookupFinished(const QHostInfo &info);
  int sendWith(const char *buffer, int length, int flags);
  int tlsSend(const char *buffer, int length);
  int tlsReceive(char *buffer, int size);
  void continueHandshake();
  void continueShutdown();
  quint16 tlsFailure(int result, bool reading);
  static void raise(const TNotifyEvent &event, QObject *sender);

  int m_socket = -1;
  bool m_ipv6 = false;          // the socket's family, when there is one
  bool m_fresh = false;         // created, not yet connected, bound or accepted
  QHostAddress m_target{QHostAddress::AnyIPv4};
  quint16 m_targetPort = 0;     // host order
  bool m_connected = false;
  bool m_winsockStarted = false;
  QString m_winsockDescription;
  QString m_winsockStatus;
  quint32 m_maxSockets = 0;
  QList<QHostAddress> m_resolved;
  int m_pendingLookup = 0;
  quint16 m_lastError = 0;

  // Notification state.
  QSocketNotifier *m_readNotifier = nullptr;
  QSocketNotifier *m_writeNotifier = nullptr;
  int m_events = 0;              // the events asked for
  bool m_connectPending = false;
  bool m_closeSignalled = false;
  bool m_sendBlocked = false;
  quint32 m_generation = 0;      // events of an earlier socket are dropped

  std::unique_ptr<TlsStream> m_tls;
};

}  // namespace vx
