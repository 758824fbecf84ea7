#pragma once

// HTTP for publishing (WebDAV, Git over https), on Qt Network, with the rules
// the FTP connections keep:
//
// - A server's certificate is checked as FTP over TLS checks it (the same
//   trust store, the same host check, see CheckCertificateChain), or must be
//   the one the entry trusts. The check runs as soon as a connection is
//   secured, before the request goes: a certificate that passes neither
//   ends the exchange with HttpError::Certificate and nothing was sent, so
//   the owner can ask the user and try again.
// - The login is ours (see HttpAuth.h): Digest where the server offers it,
//   Basic otherwise; Basic sends the password itself, so over plain http it
//   is sent only when the user has allowed that (PlainPasswordAllowed),
//   else the exchange ends with HttpError::PlainPassword before it goes.
// - A server silent for the idle time-out has failed; a connection is
//   never waited on longer.
//
// An exchange is one request: Start() sends it (again after a login was
// asked for, and again when Digest's nonce went stale), signals follow, and
// finished() comes once, unless Abort() ended it first (Abort signals
// nothing). An answer of any status is no error: Status() tells it.

#include "net/HttpAuth.h"
#include "net/Tls.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>

class QNetworkReply;

namespace vx {

enum class HttpError {
  None,
  Cancelled,  // Abort()
  HostNotFound,
  ConnectionRefused,
  ConnectTimedOut,
  TimedOut,        // the server stopped answering (the idle time-out)
  ConnectionLost,  // closed or reset before the answer was whole
  Certificate,     // not trusted: Certificate() tells what to ask about
  TlsFailed,       // the secure connection could not be made
  LoginRefused,    // the login given (or none) was not taken
  PlainPassword,   // only a Basic login, over plain http, not allowed
  TooLarge,        // the answer is larger than the exchange takes
  LocalFile,       // the body to send could not be read
  Network,         // anything else on the way
};

// What the exchanges with one server share: the login, the certificate
// trusted, the connections.
class HttpSession final : public QObject {
  Q_OBJECT

 public:
  explicit HttpSession(QObject *parent = nullptr);
  ~HttpSession() override;

  QString UserName;
  QString Password;
  // Basic over plain http: the user said yes once, for this entry.
  bool PlainPasswordAllowed = false;
  // The fingerprint ("AB:CD:...") of a certificate the user trusts though
  // the trust store does not vouch for it.
  QString TrustedCertificate;
  int IdleTimeOutMs = 30000;  // 0: no time-out

  QNetworkAccessManager &Manager() { return m_manager; }
  HttpLogin &Login() { return m_login; }
  // Forgets the login's challenge and closes the connections (after the
  // user has changed what the session logs in with).
  void Reset();

 private:
  QNetworkAccessManager m_manager;
  HttpLogin m_login;
};

class HttpExchange final : public QObject {
  Q_OBJECT

 public:
  HttpExchange(HttpSession &session, const QByteArray &method, const QUrl &url, QObject *parent = nullptr);
  ~HttpExchange() override;

  // Before Start().
  void SetHeader(const QByteArray &name, const QByteArray &value);
  void SetBody(const QByteArray &body);
  // The body read from a file, opened now (false with the reason when it
  // cannot be). It stays open as long as a request may read it.
  bool SetBodyFile(const QString &path, QString &why);
  // The answer's body is kept up to `limit` bytes; more ends the exchange
  // with TooLarge. 0: read by TakeBody() as it comes, nothing kept.
  void SetBodyLimit(qint64 limit) { m_limit = limit; }
  // What the exchange is about, for a time-out's text ("while sending
  // index.html").
  void SetActivity(const QString &activity) { m_activity = activity; }

  void Start();
  void Abort();
  bool Running() const { return m_reply != nullptr; }

  const QUrl &Url() const { return m_url; }
  const QByteArray &Method() const { return m_method; }
  // As soon as the answer's head has come (before finished(), for a body
  // read as it comes).
  int Status() const { return m_status; }
  const QByteArray &Reason() const { return m_reason; }
  // "404 Not Found"
  QString StatusText() const;
  QByteArray Header(const QByteArray &name) const;
  const QByteArray &Body() const { return m_body; }
  // With a limit of 0: what has come since the last call.
  QByteArray TakeBody();

  HttpError Error() const { return m_error; }
  const QString &ErrorText() const { return m_errorText; }
  // After HttpError::Certificate: the server's certificate, and whether the
  // entry trusted another one.
  const TlsCertificate &Certificate() const { return m_certificate; }
  bool CertificateChanged() const { return m_certificateChanged; }

 signals:
  void uploadProgress(qint64 sent, qint64 total);
  void readyRead();
  void finished();

 private:
  void send();
  void onEncrypted();
  void onReadyRead();
  void takeHead();
  void onFinished();
  void fail(HttpError error, const QString &text);
  void stopReply();
  bool loginAgain();
  void touch();
  void idleTimeOut();

  HttpSession &m_session;
  QByteArray m_method;
  QUrl m_url;
  QList<std::pair<QByteArray, QByteArray>> m_headers;
  QByteArray m_bodyBytes;
  std::unique_ptr<QFile> m_file;
  qint64 m_limit = 16 << 20;
  QString m_activity;

  QNetworkReply *m_reply = nullptr;
  QTimer m_idle;
  bool m_answered = false;   // a login went with the last sending
  bool m_staleTried = false;
  int m_status = 0;
  QByteArray m_reason;
  QList<std::pair<QByteArray, QByteArray>> m_answerHeaders;
  QByteArray m_body;
  QByteArray m_fresh;  // with a limit of 0: not yet taken
  HttpError m_error = HttpError::None;
  QString m_errorText;
  TlsCertificate m_certificate;
  bool m_certificateChanged = false;
};

// Plain words for each kind of failure, where nothing more precise is known.
QString HttpErrorText(HttpError error);

}  // namespace vx
