/*
 * Sends one HTTP request through the session's shared connection manager and follows it to an
 * answer or an error. Start() calls send(), whose reply signals drive the rest: the certificate
 * check, the head, the body and the end. onFinished() either sends again with a login or emits
 * finished(). Failures are recorded by fail() before the reply is aborted, so the first cause is
 * the one reported. The login challenge lives in the session, so later exchanges can answer it
 * without being asked first.
 */
#include "net/HttpExchange.h"

#include <QIODevice>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace vx {

namespace {

// The request target as Qt sends it, which a Digest answer must name.
QByteArray requestTarget(const QUrl &url) {
  QUrl copy = url;
  QUrl::FormattingOptions format =
      QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment | QUrl::FullyEncoded;
  if (copy.path().isEmpty())
    copy.setPath(QStringLiteral("/"));
  else
    format |= QUrl::NormalizePathSegments;
  return copy.toEncoded(format);
}

QString sentence(const QString &text, const QString &activity) {
  // The activity goes in before the full stop: "The server stopped answering" with "while sending
  // index.html" gives "The server stopped answering while sending index.html."
  return activity.isEmpty() ? text + QLatin1Char('.') : text + QLatin1Char(' ') + activity + QLatin1Char('.');
}

}  // namespace

QString HttpErrorText(HttpError error) {
  switch (error) {
    case HttpError::None: return {};
    case HttpError::Cancelled: return QStringLiteral("Cancelled.");
    case HttpError::HostNotFound: return QStringLiteral("The server's name could not be found.");
    case HttpError::ConnectionRefused: return QStringLiteral("The server refused the connection.");
    case HttpError::ConnectTimedOut: return QStringLiteral("The server did not answer the connection.");
    case HttpError::TimedOut: return QStringLiteral("The server stopped answering.");
    case HttpError::ConnectionLost: return QStringLiteral("The connection was unexpectedly closed by the server.");
    case HttpError::Certificate: return QStringLiteral("The server's certificate is not trusted.");
    case HttpError::TlsFailed: return QStringLiteral("The secure connection to the server failed.");
    case HttpError::LoginRefused: return QStringLiteral("The server did not accept the login name or password.");
    case HttpError::PlainPassword:
      return QStringLiteral("The server wants the password sent in the clear, over a connection that is not secured.");
    case HttpError::TooLarge: return QStringLiteral("The server's answer is too large.");
    case HttpError::LocalFile: return QStringLiteral("The file to send could not be read.");
    case HttpError::Network: return QStringLiteral("The connection to the server failed.");
  }
  return {};
}

HttpSession::HttpSession(QObject *parent) : QObject(parent) {
  // Redirects are the owner's to judge: a login must not follow one to
  // another server.
  m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HttpSession::~HttpSession() = default;

void HttpSession::Reset() {
  // With the challenge gone, the next request goes without an Authorization header until the
  // server asks for a login again.
  m_login.Reset();
  m_manager.clearConnectionCache();
}

// The session is held by reference and its manager makes the replies, so it must outlive the
// exchange.
HttpExchange::HttpExchange(HttpSession &session, const QByteArray &method, const QUrl &url, QObject *parent)
    : QObject(parent), m_session(session), m_method(method), m_url(url) {
  m_idle.setSingleShot(true);
  connect(&m_idle, &QTimer::timeout, this, &HttpExchange::idleTimeOut);
}

// The reply is disconnected before it is aborted, so no signal reaches a half-destroyed exchange.
HttpExchange::~HttpExchange() { stopReply(); }

void HttpExchange::SetHeader(const QByteArray &name, const QByteArray &value) { m_headers.append({name, value}); }

void HttpExchange::SetBody(const QByteArray &body) { m_bodyBytes = body; }

bool HttpExchange::SetBodyFile(const QString &path, QString &why) {
  auto file = std::make_unique<QFile>(path);
  // The file is opened in a local first; on failure an earlier body file stays in place.
  if (!file->open(QIODevice::ReadOnly)) {
    why = file->errorString();
    return false;
  }
  m_file = std::move(file);
  return true;
}

void HttpExchange::Start() {
  m_answered = false;
  // Reset here and not in send(), because the mark must last through the resends of one Start(),
  // or a server that always says "stale" would be asked without end.
  m_staleTried = false;
  send();
}

void HttpExchange::send() {
  // On a resend the old reply has finished, so stopReply() leaves the body file with the exchange
  // for the next sending. All that the last answer left is then cleared, so nothing of a 401 shows
  // in the next one.
  stopReply();
  m_error = HttpError::None;
  m_errorText.clear();
  m_status = 0;
  m_reason.clear();
  m_answerHeaders.clear();
  m_body.clear();
  m_fresh.clear();
  m_certificate = {};
  m_certificateChanged = false;

  QNetworkRequest request(m_url);
  // One protocol, the one the servers of web folders and Git all speak.
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  if (m_url.scheme() == QLatin1String("https")) {
    // Qt's own check is switched off for ours, which runs before anything
    // is sent (onEncrypted).
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // In this mode Qt accepts whatever certificate comes, so onEncrypted() alone decides whether
    // the server is the right one.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    request.setSslConfiguration(tls);
  }
  // setRawHeader replaces an earlier value of the same name: a name given twice goes with its last
  // value, and the login below overrides an Authorization header set by the owner.
  for (const auto &[name, value] : m_headers) request.setRawHeader(name, value);
  HttpLogin &login = m_session.Login();
  m_answered = false;
  // A challenge remembered from an earlier request is answered at once, which saves a refused
  // round trip. m_answered tells loginAgain() that a 401 now refuses this login.
  if (login.Known() && !m_session.UserName.isEmpty()) {
    request.setRawHeader("Authorization", login.Answer(m_session.UserName, m_session.Password, m_method,
                                                       requestTarget(m_url)));
    m_answered = true;
  }
  if (m_file) {
    // An earlier sending may have read the file to its end, so each one starts from the beginning.
    if (!m_file->seek(0)) {
      fail(HttpError::LocalFile, HttpErrorText(HttpError::LocalFile));
      // No reply exists to end the exchange here. The queued call lets Start() return before the
      // owner hears finished().
      QMetaObject::invokeMethod(this, &HttpExchange::finished, Qt::QueuedConnection);
      return;
    }
    request.setHeader(QNetworkRequest::ContentLengthHeader, m_file->size());
    m_reply = m_session.Manager().sendCustomRequest(request, m_method, m_file.get());
  } else if (!m_bodyBytes.isEmpty() || m_method == "PUT" || m_method == "POST") {
    m_reply = m_session.Manager().sendCustomRequest(request, m_method, m_bodyBytes);
  } else {
    m_reply = m_session.Manager().sendCustomRequest(request, m_method);
  }
  // Direct: the check must come before Qt sends the request.
  connect(m_reply, &QNetworkReply::encrypted, this, &HttpExchange::onEncrypted, Qt::DirectConnection);
  connect(m_reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
    touch();
    emit uploadProgress(sent, total);
  });
  connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpExchange::touch);
  connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
    touch();
    takeHead();
  });
  connect(m_reply, &QNetworkReply::readyRead, this, &HttpExchange::onReadyRead);
  connect(m_reply, &QNetworkReply::finished, this, &HttpExchange::onFinished);
  // Starts the clock at sending, so the time spent on connecting counts as silence too.
  touch();
}

void HttpExchange::touch() {
  // Starting a running timer begins it anew, so only unbroken silence ends the exchange: at 30000
  // ms, a sign of life every 20 seconds keeps it going.
  if (m_session.IdleTimeOutMs > 0 && m_reply) m_idle.start(m_session.IdleTimeOutMs);
}

void HttpExchange::onEncrypted() {
  touch();
  if (!m_reply) return;
  QList<QByteArray> chain;
  for (const QSslCertificate &c : m_reply->sslConfiguration().peerCertificateChain()) chain.append(c.toDer());
  // The chain is handed over in DER form, in the order Qt gives it, and judged against the URL's
  // host.
  TlsCertificate certificate = CheckCertificateChain(chain, m_url.host());
  if (certificate.isNull()) {
    certificate.Problem = QStringLiteral("the server sent no certificate");
  } else if (certificate.Verified || SameFingerprint(certificate.Fingerprint, m_session.TrustedCertificate)) {
    return;
  }
  m_certificate = certificate;
  // Reached only when nothing matched, so a trusted fingerprint on record means the server now
  // shows something else.
  m_certificateChanged = !NormalizeFingerprint(m_session.TrustedCertificate).isEmpty();
  fail(HttpError::Certificate, m_certificateChanged
                                   ? QStringLiteral("The server's certificate has changed since you trusted it (%1).")
                                         .arg(certificate.Problem)
                                   : QStringLiteral("The server's certificate is not trusted (%1).").arg(certificate.Problem));
  // Nothing has gone yet; finished() follows from the reply's end.
  m_reply->abort();
}

// The status and headers, as soon as they have come: a body read as it
// comes is judged by them.
void HttpExchange::takeHead() {
  if (!m_reply) return;
  const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // Before the head has come there is no status, and the fields keep their cleared values.
  if (!status.isValid()) return;
  m_status = status.toInt();
  m_reason = m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
  m_answerHeaders = m_reply->rawHeaderPairs();
}

void HttpExchange::onReadyRead() {
  touch();
  if (!m_reply) return;
  // The head is taken first because the 401 test below needs the status of this very answer.
  takeHead();
  // The body of a login's refusal is the server's, not the answer's.
  if (m_status == 401) {
    m_reply->readAll();
    return;
  }
  if (m_limit == 0) {
    m_fresh += m_reply->readAll();
    emit readyRead();
    return;
  }
  m_body += m_reply->readAll();
  // A body of exactly the limit passes: with a limit of 10, pieces of 6 and 4 bytes are kept, and
  // one byte more clears the body and fails.
  if (m_body.size() > m_limit) {
    m_body.clear();
    fail(HttpError::TooLarge, HttpErrorText(HttpError::TooLarge));
    // abort() may run onFinished() before it returns, so nothing here may follow it.
    m_reply->abort();
  }
}

QByteArray HttpExchange::TakeBody() { return std::exchange(m_fresh, {}); }

void HttpExchange::fail(HttpError error, const QString &text) {
  // The first failure stays. An abort that follows a certificate error or a time-out ends the
  // reply with an error of its own, which must not hide the cause.
  if (m_error != HttpError::None) return;
  m_error = error;
  m_errorText = text;
}

// Answers the server's request for a login, and says whether to send again.
bool HttpExchange::loginAgain() {
  QList<QByteArray> values;
  for (const auto &[name, value] : m_reply->rawHeaderPairs())
    if (name.compare("WWW-Authenticate", Qt::CaseInsensitive) == 0) values.append(value);
  // All header values are judged together, so a Digest offered in one header wins over a Basic in
  // another.
  const HttpChallenge challenge = ChooseChallenge(ParseChallenges(values));
  if (challenge.isNull()) {
    fail(HttpError::LoginRefused, QStringLiteral("The server asks for a login this program cannot give."));
    return false;
  }
  if (m_session.UserName.isEmpty()) {
    fail(HttpError::LoginRefused, QStringLiteral("The server wants a login name and password."));
    return false;
  }
  // Tested before Take(), so a refused Basic challenge is not remembered and send() cannot answer
  // it on a later request.
  if (challenge.scheme == HttpChallenge::Scheme::Basic && m_url.scheme() != QLatin1String("https") &&
      !m_session.PlainPasswordAllowed) {
    fail(HttpError::PlainPassword, HttpErrorText(HttpError::PlainPassword));
    return false;
  }
  // A login that went and was refused is refused, unless Digest only says
  // its nonce ran out (once: a server that always says so is refusing).
  if (m_answered && !(challenge.scheme == HttpChallenge::Scheme::Digest && challenge.stale && !m_staleTried)) {
    fail(HttpError::LoginRefused, HttpErrorText(HttpError::LoginRefused));
    return false;
  }
  // A first 401 with no login sent does not use up the stale retry. One Start() thus sends three
  // times at most: without a login, with one, and once more with a fresh nonce.
  if (m_answered) m_staleTried = true;
  m_session.Login().Take(challenge);
  return true;
}

void HttpExchange::onFinished() {
  QNetworkReply *reply = m_reply;
  // An ended or replaced reply leaves no m_reply, and there is nothing to finish.
  if (!reply) return;
  m_idle.stop();
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // The status is looked at before reply->error(), because Qt reports answers such as 404 as
  // errors too, while here they are answers.
  if (m_error == HttpError::None && status.isValid()) {
    takeHead();
    if (m_status == 401 && loginAgain()) {
      // send() disposes of this reply and starts the next; finished() is held back, so the owner
      // sees one exchange.
      send();
      return;
    }
    // Takes what came after the last readyRead, so the body is whole when finished() is emitted.
    if (m_limit == 0) m_fresh += reply->readAll();
    else m_body += reply->readAll();
    if (m_status == 401) m_status = 0;  // told as LoginRefused
    // An answer that stopped short is no answer.
    if (reply->error() == QNetworkReply::RemoteHostClosedError)
      fail(HttpError::ConnectionLost, sentence(QStringLiteral("The server closed the connection"), m_activity));
  } else if (m_error == HttpError::None) {
    // No status came, so Qt's error is all there is to go by. This is also skipped when fail() has
    // already named a cause.
    switch (reply->error()) {
      case QNetworkReply::HostNotFoundError:
        fail(HttpError::HostNotFound, HttpErrorText(HttpError::HostNotFound));
        break;
      case QNetworkReply::ConnectionRefusedError:
        fail(HttpError::ConnectionRefused, HttpErrorText(HttpError::ConnectionRefused));
        break;
      case QNetworkReply::TimeoutError:
        fail(HttpError::ConnectTimedOut, HttpErrorText(HttpError::ConnectTimedOut));
        break;
      case QNetworkReply::RemoteHostClosedError:
        fail(HttpError::ConnectionLost, sentence(QStringLiteral("The server closed the connection"), m_activity));
        break;
      case QNetworkReply::SslHandshakeFailedError:
        fail(HttpError::TlsFailed,
             QStringLiteral("The secure connection to the server failed (%1).").arg(reply->errorString()));
        break;
      default: fail(HttpError::Network, reply->errorString() + QLatin1Char('.'));
    }
  }
  // After a failure Status() is 0, even when a head had come before the connection broke.
  if (m_error != HttpError::None) m_status = 0;
  // Done before the signal, so Running() is already false in the owner's slot and it may call
  // Start() from there.
  stopReply();
  emit finished();
}

void HttpExchange::idleTimeOut() {
  if (!m_reply) return;
  fail(HttpError::TimedOut, sentence(QStringLiteral("The server stopped answering"), m_activity));
  // The reply's end leads to onFinished(), which emits finished() with the time-out already
  // recorded.
  m_reply->abort();
}

void HttpExchange::Abort() {
  if (!m_reply) return;
  fail(HttpError::Cancelled, HttpErrorText(HttpError::Cancelled));
  // Unlike idleTimeOut(), this goes through stopReply(), which cuts the signals first, so
  // onFinished() does not run; Error() still tells Cancelled.
  stopReply();
}

void HttpExchange::stopReply() {
  m_idle.stop();
  if (!m_reply) return;
  // m_reply is cleared and the signals cut before abort(), which would otherwise call back into
  // onFinished().
  QNetworkReply *reply = std::exchange(m_reply, nullptr);
  reply->disconnect(this);
  if (reply->isRunning()) {
    reply->abort();
    // Qt may still read the body of a request cut short: the file goes
    // with the reply, not before it.
    if (m_file) m_file.release()->setParent(reply);
  }
  // Deleted later, not at once, since this can run inside a slot called by one of the reply's own
  // signals.
  reply->deleteLater();
}

QString HttpExchange::StatusText() const {
  // Without a reason phrase the number stands alone, as in "404".
  return m_reason.isEmpty() ? QString::number(m_status)
                            : QString::number(m_status) + QLatin1Char(' ') + QString::fromLatin1(m_reason);
}

QByteArray HttpExchange::Header(const QByteArray &name) const {
  // The first header of that name wins, whatever its case; a missing one and an empty one look the
  // same to the caller.
  for (const auto &[n, v] : m_answerHeaders)
    if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
  return {};
}

}  // namespace vx
