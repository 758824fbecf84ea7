#pragma once

// TStarSocket: one non-blocking TCP socket whose readiness is reported by
// signals.
//
// Readiness comes from a pair of QSocketNotifier objects; each notification
// is queued and its signal emitted from the event loop on the thread that
// owns the object, never from inside the call that caused it. Errors are
// errno values (ECONNREFUSED, ETIMEDOUT, ...), getaddrinfo's EAI_ codes
// (negative) for a failed look-up, and EPROTO for a TLS handshake or stream
// that failed (TlsErrorText() says how); 0 is none. SocketErrorText() puts
// one in the system's words.
//
// The notifications:
//  - OnConnected once when a connect completes, with its error;
//  - OnSendReady after a connect or accept, and again only after a send
//    that would have blocked;
//  - OnDataAvailable while data waits, re-armed by each Receive();
//  - OnClosed when the peer has closed (after the data it sent was read),
//    emitted before our side of the socket is closed;
//  - OnAccept on a listener, re-armed by each Accept().
//
// Addresses are IPv4 or IPv6; a socket takes the family of its target
// address. Every byte read or written goes through Receive() and sendWith().
//
// A connected socket can carry TLS as its client (StartTls): the handshake
// runs on the same notifications and ends with OnTlsDone; from then on Send
// and Receive carry the plain text, OnDataAvailable means that some may be
// waiting (a record that turns out to hold none makes Receive return 0), and
// OnSendReady that the last blocked send may go on. ShutdownSend sends TLS's
// close_notify before ending our direction of the stream.

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <QHash>

#include <memory>
#include <vector>

class QSocketNotifier;
class QHostInfo;

namespace vx {

// An error of this layer in the system's words ("Connection refused", "Name
// or service not known"); empty for 0.
QString SocketErrorText(int error);

class TTlsClient;
struct TlsCertificate;
struct TlsStream;

class TStarSocket : public QObject {
  Q_OBJECT

 public:
  explicit TStarSocket(QObject *owner = nullptr);
  // Cancels a pending look-up and closes a socket that is still open.
  ~TStarSocket() override;

  // A new socket of the target address's family, only when there is none.
  void CreateSocket();
  // Starts an asynchronous look-up unless one is pending; OnHostResolved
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
  // Starts connecting to the target address; OnConnected tells the outcome.
  // A fresh socket of the other family is replaced by one of the target's.
  void Connect();
  // Binds to the target address and listens (backlog 2); OnAccept follows.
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

  // Starts TLS over the connected socket, as its client; OnTlsDone follows,
  // with 0 or the failure (see TlsErrorText()). The certificate is checked
  // against `peerName`; `resume` offers one of the client's sessions.
  void StartTls(TTlsClient &client, const QString &peerName, bool resume);
  bool TlsStarted() const { return m_tls != nullptr; }
  // The handshake is done: what is sent and received is encrypted.
  bool TlsActive() const;
  // After OnTlsDone: the server's certificate and whether it checked out;
  // the session was resumed; "TLSv1.3 TLS_AES_256_GCM_SHA384".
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
  // have blocked; OnSendReady comes once the socket can take more.
  bool SendWouldBlock() const { return m_sendBlocked; }
  // Ends our direction of the stream: the peer reads its end after the
  // bytes already sent. False (with the last error) when the connection is
  // already gone.
  bool ShutdownSend();
  // Bytes handed to the socket that the peer has not yet acknowledged
  // (0 when there is no socket or the count is unknown).
  qint64 UnacknowledgedBytes() const;
  // An error the connection has met and no call has reported yet (a reset
  // that came after the peer's end of stream); 0 for none. Reading it
  // clears it.
  int TakePendingError();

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
  // The error of the last failed call or notification; 0 when the last call
  // went well.
  int LastError() const { return m_lastError; }
  void SetLastError(int error) { m_lastError = error; }

  // Tests only: names in `table` resolve to its addresses without asking the
  // system's resolver (an empty table restores it).
  static void SetHostTableForTesting(const QHash<QString, QList<QHostAddress>> &table);

 signals:
  // Each carries the error of its notification (also LastError() by then),
  // 0 for none.
  void OnHostResolved(int error);
  void OnConnected(int error);
  void OnClosed(int error);
  void OnDataAvailable();
  void OnSendReady();
  void OnAccept();
  void OnTlsDone(int error);

 private:
  // What a queued notification tells.
  enum class Notice { Read, Write, Accept, Connect, Close, Tls };
  // What the socket was opened for: the notices it gives.
  enum class Use { None, Connection, Listener };

  void post(Notice notice, int error);
  void deliver(quint32 generation, Notice notice, int error);
  bool matchFamily();
  void select(Use use);
  void dropNotifiers();
  void onReadable();
  void onWritable();
  void lookupFinished(const QHostInfo &info);
  int sendWith(const char *buffer, int length, int flags);
  int tlsSend(const char *buffer, int length);
  int tlsReceive(char *buffer, int size);
  void rearmRead();
  void continueHandshake();
  void continueShutdown();
  int tlsFailure(int result, bool reading);

  int m_socket = -1;
  bool m_ipv6 = false;          // the socket's family, when there is one
  bool m_fresh = false;         // created, not yet connected, bound or accepted
  QHostAddress m_target{QHostAddress::AnyIPv4};
  quint16 m_targetPort = 0;     // host order
  bool m_connected = false;
  QList<QHostAddress> m_resolved;
  int m_pendingLookup = 0;
  int m_lastError = 0;

  // Notification state.
  QSocketNotifier *m_readNotifier = nullptr;
  QSocketNotifier *m_writeNotifier = nullptr;
  Use m_use = Use::None;
  bool m_connectPending = false;
  bool m_closeSignalled = false;
  bool m_sendBlocked = false;
  quint32 m_generation = 0;      // notices of an earlier socket are dropped

  std::unique_ptr<TlsStream> m_tls;
};

}  // namespace vx
