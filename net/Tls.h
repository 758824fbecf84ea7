#pragma once

// TLS for the FTP connections, over OpenSSL: one client context per engine,
// shared by its control connection and every data connection, and one
// stream per connection.
//
// The context checks certificates against the system's trust store (and
// SSL_CERT_FILE / SSL_CERT_DIR when set), with the host name or address the
// user gave. A certificate that fails the check does not end the handshake:
// the engine sends nothing over such a connection and decides, from the
// certificate's details, whether the user trusts it.
//
// The context also keeps the sessions the server issues, so data connections
// can resume the control connection's session (servers such as vsftpd
// refuse a data connection that does not). Servers that issue single-use
// TLS 1.3 tickets get a fresh one for each data connection: every ticket is
// offered once, newest first, and only when none is left is the last one
// offered again (servers whose tickets last accept that).
//
// Data connections also lead with the key-exchange group the control
// connection settled on, the other groups it offered following in their
// order: a TLS 1.3 client sends a key share for its first group only, and a
// server that takes another (vsftpd takes only P-256, OpenSSL's clients lead
// with X25519 or whatever the system's configuration puts first) must ask
// for a second hello, a round trip and a key made in vain on every data
// connection.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_session_st SSL_SESSION;
typedef struct x509_st X509;

namespace vx {

// What the user needs to decide whether to trust a server's certificate.
struct TlsCertificate {
  QString Subject;      // "CN = ftp.example.com, O = Example"
  QString Issuer;
  QDateTime NotBefore;  // UTC
  QDateTime NotAfter;
  QString Fingerprint;  // SHA-256, "AB:CD:...", 32 pairs
  // The names and addresses it is made out to (its subject alternative
  // names, else its common name).
  QStringList Names;
  bool Verified = false;  // the trust store vouches for it and it names the host
  QString Problem;        // why it is not verified ("self-signed certificate")

  bool isNull() const { return Fingerprint.isEmpty(); }
  static TlsCertificate FromX509(X509 *certificate);
};

// The check a TLS connection of the FTP engine makes, for a certificate
// chain got another way (Qt's HTTP connections): the chain in DER, the
// server's own first, against the same trust store and with the same host
// check. Null when the chain is empty or cannot be read.
TlsCertificate CheckCertificateChain(const QList<QByteArray> &derChain, const QString &peerName);

// A fingerprint as 64 upper-case hexadecimal digits, from text with or
// without ":" (or spaces) between the pairs and with a "SHA256:" in front;
// empty when the text is no SHA-256 fingerprint.
QString NormalizeFingerprint(const QString &text);
// "AB:CD:..." for a normalized fingerprint.
QString FormatFingerprint(const QString &normalized);
// Both name the same fingerprint (and neither is empty).
bool SameFingerprint(const QString &a, const QString &b);

class TTlsClient {
 public:
  TTlsClient();
  ~TTlsClient();
  TTlsClient(const TTlsClient &) = delete;
  TTlsClient &operator=(const TTlsClient &) = delete;

  // False when OpenSSL could not make the context (then every handshake
  // fails with ContextError()).
  bool Valid() const { return m_ctx != nullptr; }
  const QString &ContextError() const { return m_contextError; }

  // A client stream over the connected socket `fd`: its certificate must be
  // made out to `peerName` (a host name, or an address); with `resume` it
  // offers a session this client was given. Null when OpenSSL fails.
  SSL *NewConnection(int fd, const QString &peerName, bool resume);
  // Drops every session and the settled group: a new control connection
  // starts afresh.
  void ForgetSessions();
  int FreshSessions() const { return static_cast<int>(m_fresh.size()); }
  // The group (a NID) the control connection's handshake used, and the
  // groups its hello offered (their TLS code points, in order): connections
  // offering a session (data connections) offer them so from now on, the
  // settled one first.
  void SettleGroup(int group, const std::vector<quint16> &offered);
  // No protocol above TLS 1.2 for the connections made from now on. A data
  // connection resumes the control connection's session, and a TLS 1.3
  // session cannot be resumed over TLS 1.2, so a cap for the data
  // connections holds for the control connection too.
  void LimitToTls12(bool limit);

 private:
  static int onNewSession(SSL *ssl, SSL_SESSION *session);
  SSL_SESSION *sessionToResume();

  SSL_CTX *m_ctx = nullptr;
  QString m_contextError;
  std::deque<SSL_SESSION *> m_fresh;  // not yet offered, oldest first
  SSL_SESSION *m_last = nullptr;      // the one offered last
  std::vector<int> m_groups;          // for data connections (NIDs), settled one first
  int m_configuredMax = 0;            // the highest version the system's configuration allows (0: any)
};

// The groups a client hello (a whole handshake message) offers, as TLS code
// points in its order; empty when it is no hello or names none.
std::vector<quint16> OfferedGroups(const unsigned char *hello, size_t length);

// The error OpenSSL left for the last call (and clears it), as a short text:
// "wrong version number", "unexpected eof while reading".
QString TakeTlsErrorText();

}  // namespace vx
