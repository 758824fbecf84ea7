/*
 * Runs one web folder operation at a time, with m_op as its state. A public call stores its
 * arguments and enters begin(), which clears the last results, then send(), which builds the
 * request; onFinished() sorts the answer by operation and ends in finish(), which emits done(). A
 * question about a certificate or a plain password leaves m_op set and m_asking true until an
 * Answer call ends the operation or runs send() again from the stored arguments. m_generation ties
 * a queued ending to the operation that queued it, so one that was aborted stays silent.
 */
#include "webdav/WebDavClient.h"

#include "net/ServerText.h"

#include <QMetaMethod>
#include <QXmlStreamReader>

namespace vx {

namespace {

// Asks for just the two properties readMultistatus() looks at, which keeps the answer to a listing
// short.
const QByteArray kPropfind =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/><D:getcontentlength/></D:prop></D:propfind>\n";

// What a PROPFIND of a folder may bring back: a listing of some thousand
// files is far below.
constexpr qint64 kListingLimit = 32 << 20;

QString withSlash(QString path) {
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path;
}

}  // namespace

WebDavClient::WebDavClient(QObject *parent) : QObject(parent) {}

WebDavClient::~WebDavClient() { Abort(); }

// A query or fragment is refused because urlOf() copies Base and replaces just its path: either
// would be carried into each request.
bool WebDavClient::IsFolderAddress(const QUrl &url) {
  return url.isValid() && !url.host().isEmpty() &&
         (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) && !url.hasQuery() &&
         !url.hasFragment();
}

QUrl WebDavClient::urlOf(const QString &path, bool folder) const {
  QUrl url = Base;
  url.setUserInfo({});
  QString full = withSlash(Base.path(QUrl::FullyDecoded));
  QString rest = path;
  while (rest.startsWith(QLatin1Char('/'))) rest.remove(0, 1);
  full += rest;
  if (folder) full = withSlash(full);
  url.setPath(full, QUrl::DecodedMode);
  return url;
}

// Told from the server's side, so the verbs look reversed: Put is the server receiving, Get the
// server sending.
QString WebDavClient::activity() const {
  const QString name = m_path.isEmpty() ? QStringLiteral("the folder") : m_path;
  switch (m_op) {
    case Op::Put: return QStringLiteral("while receiving %1").arg(name);
    case Op::Move: return QStringLiteral("while moving %1").arg(name);
    case Op::MakeFolder: return QStringLiteral("while making the folder %1").arg(name);
    case Op::Delete: return QStringLiteral("while deleting %1").arg(name);
    case Op::Get: return QStringLiteral("while sending %1").arg(name);
    case Op::Connect:
    case Op::Stat:
    case Op::List:
    case Op::None: break;
  }
  return QStringLiteral("while telling about %1").arg(name);
}

void WebDavClient::applySettings() {
  // Compared before the assignments below, or a new login would go unnoticed. With an unchanged
  // login the session is kept from one operation to the next.
  if (m_session.UserName != UserName || m_session.Password != Password) m_session.Reset();
  m_session.UserName = UserName;
  m_session.Password = Password;
  m_session.PlainPasswordAllowed = PlainPasswordAllowed;
  m_session.TrustedCertificate = TrustedCertificate;
  m_session.IdleTimeOutMs = IdleTimeOutMs;
}

void WebDavClient::begin(Op op, const QString &path) {
  // Goes first because it marks a running operation as Cancelled in the very fields cleared below.
  // The operation it replaces gets no done(). m_localFile, m_target and m_limit are left alone
  // here: the callers have just set them.
  Abort();
  ++m_generation;
  m_op = op;
  m_path = path;
  m_ok = false;
  m_netError = HttpError::None;
  m_status = 0;
  m_declined = false;
  m_errorText.clear();
  m_serverText.clear();
  m_certificate = {};
  m_folderMissing = false;
  m_size = -1;
  m_isFolder = false;
  m_entries.clear();
  m_bytes.clear();
  applySettings();
  if (!IsFolderAddress(Base)) {
    // No connection was tried, yet it is reported as a network error, so the caller sees that no
    // server answered and Status() stays 0. The ending is queued because the caller is still
    // inside its call.
    m_netError = HttpError::Network;
    m_errorText = QStringLiteral("The web folder's address is not one of http:// or https://.");
    finishLater(false);
    return;
  }
  send();
}

void WebDavClient::Connect() { begin(Op::Connect, {}); }
void WebDavClient::MakeFolder(const QString &path) { begin(Op::MakeFolder, path); }
void WebDavClient::Delete(const QString &path) { begin(Op::Delete, path); }
void WebDavClient::Stat(const QString &path) { begin(Op::Stat, path); }
void WebDavClient::List(const QString &folder) { begin(Op::List, folder); }

void WebDavClient::Put(const QString &localFile, const QString &remote) {
  // Stored before begin(), which already sends the request; the same goes for Move's target and
  // Get's limit.
  m_localFile = localFile;
  begin(Op::Put, remote);
}

void WebDavClient::Move(const QString &from, const QString &to) {
  m_target = to;
  begin(Op::Move, from);
}

void WebDavClient::Get(const QString &path, qint64 limit) {
  m_limit = limit;
  begin(Op::Get, path);
}

// Runs for a new operation and again after a question was answered yes. It therefore builds
// everything from members and changes none of the stored arguments.
void WebDavClient::send() {
  QByteArray method;
  QUrl url = urlOf(m_path);
  switch (m_op) {
    case Op::None: return;
    case Op::Connect: url = urlOf({}, true); [[fallthrough]];
    case Op::Stat: method = "PROPFIND"; break;
    case Op::List:
      method = "PROPFIND";
      url = urlOf(m_path, true);
      break;
    case Op::MakeFolder:
      method = "MKCOL";
      url = urlOf(m_path, true);
      break;
    case Op::Put: method = "PUT"; break;
    case Op::Move: method = "MOVE"; break;
    case Op::Delete: method = "DELETE"; break;
    case Op::Get: method = "GET"; break;
  }
  // The exchange that ended may be the one whose signal runs this.
  if (m_exchange) m_exchange.release()->deleteLater();
  m_exchange = std::make_unique<HttpExchange>(m_session, method, url);
  m_exchange->SetActivity(activity());
  if (method == "PROPFIND") {
    // Depth 1 brings the folder and what lies directly in it, 0 the resource alone. Without the
    // header a server is to take the depth as infinite.
    m_exchange->SetHeader("Depth", m_op == Op::List ? "1" : "0");
    m_exchange->SetHeader("Content-Type", "application/xml; charset=utf-8");
    m_exchange->SetBody(kPropfind);
    m_exchange->SetBodyLimit(kListingLimit);
  }
  if (m_op == Op::Move) {
    // The protocol wants a whole, percent-encoded address here, not a name relative to Base.
    m_exchange->SetHeader("Destination", urlOf(m_target).toEncoded());
    m_exchange->SetHeader("Overwrite", "T");
  }
  if (m_op == Op::Get) m_exchange->SetBodyLimit(m_limit);
  if (m_op == Op::Put) {
    QString why;
    if (!m_exchange->SetBodyFile(m_localFile, why)) {
      m_netError = HttpError::LocalFile;
      // The text names the remote file, since the local path may be a mere descriptor path that
      // tells the user nothing.
      m_errorText = QStringLiteral("%1 could not be read (%2).").arg(m_path, why);
      finishLater(false);
      return;
    }
    connect(m_exchange.get(), &HttpExchange::uploadProgress, this, &WebDavClient::progress);
  }
  // Connected before Start(), so that no ending can be missed.
  connect(m_exchange.get(), &HttpExchange::finished, this, &WebDavClient::onFinished);
  m_exchange->Start();
}

void WebDavClient::onFinished() {
  HttpExchange &x = *m_exchange;
  const HttpError error = x.Error();
  // Without a listener nobody would ever answer and the operation would hang, so it then falls
  // through to the plain error below.
  if (error == HttpError::Certificate && isSignalConnected(QMetaMethod::fromSignal(&WebDavClient::certificateUnknown))) {
    m_certificate = x.Certificate();
    // Set before the signal, because a slot may answer at once and an answer without m_asking is
    // ignored. Such an answer may already have replaced m_exchange or ended the operation, so
    // nothing may follow the signal but the return.
    m_asking = true;
    emit certificateUnknown(x.Certificate(), x.CertificateChanged());
    return;
  }
  if (error == HttpError::PlainPassword && isSignalConnected(QMetaMethod::fromSignal(&WebDavClient::plainPasswordWanted))) {
    m_asking = true;
    emit plainPasswordWanted();
    return;
  }
  if (error != HttpError::None) {
    m_netError = error;
    m_errorText = x.ErrorText();
    if (error == HttpError::Certificate) m_certificate = x.Certificate();
    finish(false);
    return;
  }
  m_status = x.Status();
  m_serverText = DropControls(x.StatusText());
  const bool success = m_status >= 200 && m_status < 300;
  switch (m_op) {
    case Op::None: return;
    // A 404 still proves that the server was reached and took the login, so it counts as success
    // with the folder missing. A 2xx other than 207 comes from a server that does not treat
    // PROPFIND as WebDAV does. A 207 whose body cannot be read ends in the last branch.
    case Op::Connect:
      if (m_status == 404) {
        m_folderMissing = true;
        finish(true);
      } else if (m_status == 207 && readMultistatus(x.Body(), urlOf({}, true).path(QUrl::FullyDecoded))) {
        finish(true);
      } else if (m_status == 405 || m_status == 501 || (success && m_status != 207)) {
        m_errorText = QStringLiteral("The server at %1 does not offer web folders (WebDAV) there (%2).")
                          .arg(Base.host(), m_serverText);
        finish(false);
      } else {
        refused(QStringLiteral("The server refused the folder %1").arg(Base.path()));
      }
      return;
    case Op::MakeFolder:
      // 405: something of that name is there already.
      if (success || m_status == 405) finish(true);
      else refused(QStringLiteral("The server refused to make the folder %1").arg(m_path));
      return;
    case Op::Put:
      if (success) finish(true);
      else refused(QStringLiteral("The server refused to store %1").arg(m_path));
      return;
    case Op::Move:
      if (success) finish(true);
      else refused(QStringLiteral("The server refused to move %1 to %2").arg(m_path, m_target));
      return;
    case Op::Delete:
      if (success) finish(true);
      else refused(QStringLiteral("The server refused to delete %1").arg(m_path));
      return;
    case Op::Stat:
      // The empty folder path makes readMultistatus() take the first response instead of
      // collecting entries.
      if (m_status == 207 && readMultistatus(x.Body(), {})) {
        finish(true);
      } else {
        refused(QStringLiteral("The server did not tell about %1").arg(m_path));
      }
      return;
    case Op::List:
      if (m_status == 207 && readMultistatus(x.Body(), urlOf(m_path, true).path(QUrl::FullyDecoded))) finish(true);
      else refused(QStringLiteral("The server did not list the folder %1").arg(m_path.isEmpty() ? Base.path() : m_path));
      return;
    case Op::Get:
      if (success) {
        m_bytes = x.Body();
        finish(true);
      } else {
        refused(QStringLiteral("The server did not send %1").arg(m_path));
      }
      return;
  }
}

// Gives, for example, "The server refused to delete a.jpg (403 Forbidden)." NetError() stays None,
// which tells a refusal from a failed connection.
void WebDavClient::refused(const QString &what) {
  m_errorText = what + QStringLiteral(" (") + m_serverText + QStringLiteral(").");
  finish(false);
}

// A multistatus answer: for a folder's listing (`folderPath` given, decoded)
// its entries; for Stat the one resource asked about.
bool WebDavClient::readMultistatus(const QByteArray &xml, const QString &folderPath) {
  // Elements are matched by namespace and not by prefix, as servers choose their own: "D:response"
  // and "d:response" are the same here.
  const QString dav = QStringLiteral("DAV:");
  QXmlStreamReader r(xml);
  struct Response {
    QString href;
    qint64 size = -1;
    bool folder = false;
    bool ok = true;
  };
  QList<Response> responses;
  Response current;
  // What the current propstat has told so far. It is held back until the end element, because the
  // status that decides whether it counts follows the properties.
  bool inPropstat = false;
  bool propsOk = true;
  qint64 size = -1;
  bool folder = false;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement() && r.namespaceUri() == dav) {
      const auto name = r.name();
      if (name == QLatin1String("response")) {
        current = {};
      } else if (name == QLatin1String("href") && !inPropstat) {
        // An href inside a propstat belongs to some property's value and must not replace the
        // address of the response.
        current.href = r.readElementText().trimmed();
      } else if (name == QLatin1String("propstat")) {
        inPropstat = true;
        propsOk = true;
        size = -1;
        folder = false;
      } else if (name == QLatin1String("collection")) {
        folder = true;
      } else if (name == QLatin1String("getcontentlength")) {
        bool ok = false;
        const qint64 n = r.readElementText().trimmed().toLongLong(&ok);
        // An empty or unreadable length leaves -1, "not told", rather than passing for a file of 0
        // bytes.
        if (ok && n >= 0) size = n;
      } else if (name == QLatin1String("status")) {
        // "HTTP/1.1 200 OK": a property the server does not have is told
        // in a propstat of its own, with 404.
        const QStringList parts = r.readElementText().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // "HTTP/1.1 404 Not Found" gives 404; a line with fewer than two parts gives 0, which
        // counts as a failure.
        const int code = parts.size() >= 2 ? parts[1].toInt() : 0;
        if (inPropstat) propsOk = code >= 200 && code < 300;
        else current.ok = code >= 200 && code < 300;
      }
    } else if (r.isEndElement() && r.namespaceUri() == dav) {
      if (r.name() == QLatin1String("propstat")) {
        inPropstat = false;
        if (propsOk) {
          // A response may have several propstats, so a later one without a size must not wipe out
          // a size already found.
          if (size >= 0) current.size = size;
          current.folder = current.folder || folder;
        }
      } else if (r.name() == QLatin1String("response")) {
        responses.append(current);
      }
    }
  }
  // Checked before anything is stored, so a listing cut off halfway yields no entries at all.
  if (r.hasError() || responses.isEmpty()) {
    m_errorText = QStringLiteral("The server's answer could not be read.");
    return false;
  }
  if (folderPath.isEmpty()) {
    const Response &one = responses.front();
    m_size = one.folder ? -1 : one.size;
    m_isFolder = one.folder;
    return true;
  }
  // The closing slash keeps "/site/graphics2/a.jpg" from passing as something within
  // "/site/graphics".
  const QString base = withSlash(folderPath);
  for (const Response &resp : responses) {
    if (!resp.ok) continue;
    // An href is a path (or a whole address), percent-encoded.
    QUrl href(resp.href, QUrl::TolerantMode);
    QString path = href.path(QUrl::FullyDecoded);
    // The second test lets the folder itself through when the server writes it without its slash.
    // "/site/graphics" is then one character shorter than base, mid() gives an empty name, and it
    // is skipped below as the folder itself.
    if (!path.startsWith(base) && withSlash(path) != base) continue;  // not within the folder
    QString name = path.mid(base.size());
    while (name.endsWith(QLatin1Char('/'))) name.chop(1);
    if (name.isEmpty()) {
      if (m_op == Op::Connect) m_isFolder = resp.folder;
      continue;  // the folder itself
    }
    if (name.contains(QLatin1Char('/'))) continue;  // deeper: not asked for
    m_entries.append({name, resp.folder ? -1 : resp.size, resp.folder});
  }
  return true;
}

// An answer counts once, and only while a question is open: a second one, or one after Abort(),
// does nothing. A no ends the operation at once, so done() is emitted from within this call.
void WebDavClient::AnswerCertificate(bool trust) {
  if (!m_asking) return;
  m_asking = false;
  if (!trust) {
    m_declined = true;
    m_netError = HttpError::Certificate;
    m_errorText = QStringLiteral("The server's certificate was not trusted.");
    finish(false);
    return;
  }
  // Kept in both places: the session needs it now, as send() does not apply the settings again,
  // and the public field carries it into the next operation.
  TrustedCertificate = m_certificate.Fingerprint;
  m_session.TrustedCertificate = TrustedCertificate;
  send();
}

void WebDavClient::AnswerPlainPassword(bool allow) {
  if (!m_asking) return;
  m_asking = false;
  if (!allow) {
    m_declined = true;
    m_netError = HttpError::PlainPassword;
    m_errorText = HttpErrorText(HttpError::PlainPassword);
    finish(false);
    return;
  }
  PlainPasswordAllowed = true;
  m_session.PlainPasswordAllowed = true;
  send();
}

void WebDavClient::finish(bool ok) {
  m_ok = ok;
  // Cleared before the signal, so a slot of done() finds Busy() false and can start the next
  // operation right there.
  m_op = Op::None;
  m_asking = false;
  emit done();
}

void WebDavClient::finishLater(bool ok) {
  QMetaObject::invokeMethod(
      this, [this, ok, generation = m_generation] {
        // If generation 5 queued this and Abort() or a new operation has since raised the count to
        // 6, the ending is dropped and cannot finish the wrong operation.
        if (m_generation == generation && m_op != Op::None) finish(ok);
      },
      Qt::QueuedConnection);
}

void WebDavClient::Abort() {
  // With nothing running, the results of the last operation stay readable.
  if (m_op == Op::None) return;
  ++m_generation;
  if (m_exchange) m_exchange->Abort();
  m_op = Op::None;
  m_asking = false;
  m_ok = false;
  m_netError = HttpError::Cancelled;
  m_errorText = HttpErrorText(HttpError::Cancelled);
}

}  // namespace vx
