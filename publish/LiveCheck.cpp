/*
 * Checks a page after an upload in two separate ways: Run fetches the page and compares it with
 * the bytes sent, and FindMissing asks for the files it names and lists those answered with an
 * error status. A local address is settled at once from the disk; a Web address goes through
 * m_manager, whose replies lead to fetched() or asked(). Both ways end in finish(), which queues
 * done(), so a result is read after that signal. They share the one timer and the running,
 * cancelled and timed-out flags, so one check is under way at a time.
 */
#include "publish/LiveCheck.h"

#include "app/Helpers.h"
#include "app/Strings.h"
#include "platform/SafeFile.h"
#include "publish/FileDigest.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace vx {

namespace {

// A page is small; an answer this much bigger than what was sent is not it.
constexpr qint64 kExtraBytes = 1 << 20;
constexpr int kMaxRedirects = 5;

// Works on its own copy of the text. A carriage return with no line feed after it stays, so
// "a\r\nb\rc" becomes "a\nb\rc".
QByteArray lineFeedsOnly(QByteArray text) { return text.replace("\r\n", "\n"); }

QByteArray crLfEverywhere(const QByteArray &text) {
  QByteArray out;
  out.reserve(text.size() + text.size() / 16);
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Looks back in the input, not in what has been written, so a pair already there is not
    // doubled: "a\nb\r\nc" becomes "a\r\nb\r\nc".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

QByteArray sha(const QByteArray &bytes) { return DigestBytes(bytes, {}, false).Sha256; }

// What a page found at the address says, against what was sent.
TLiveCheckResult compareWithSent(TLiveCheckResult result, const QByteArray &body, const QByteArray &sent, bool text,
                                 const QByteArray &olderSha256) {
  using O = TLiveCheckResult::Outcome;
  const QString &address = result.Address;
  // Tested before the older digest: when the page sent is the same as the one it replaced, the
  // answer is Live, not OlderCopy.
  if (body == sent || (text && lineFeedsOnly(body) == lineFeedsOnly(sent))) {
    result.Result = O::Live;
    result.Text = LoadStr(270).arg(address);
  } else if (!olderSha256.isEmpty() && (sha(body) == olderSha256 || (text && sha(crLfEverywhere(body)) == olderSha256))) {
    // Of the older page only a digest is left, so its line ends cannot be evened out as above. The
    // body is hashed as it came and, for text, once more with CR LF line ends, which finds an
    // older page stored with CR LF but given out with LF alone.
    result.Result = O::OlderCopy;
    result.Text = LoadStr(271).arg(address);
  } else {
    result.Result = O::Differs;
    result.Text = LoadStr(272).arg(address).arg(body.size()).arg(sent.size());
  }
  return result;
}

// A site whose address is a folder on this computer (the demo server's,
// or a folder a file server shares) is checked by its copy there, which is
// what a browser opening the address shows.
TLiveCheckResult checkLocalCopy(TLiveCheckResult result, const QUrl &url, const QByteArray &sent, bool text,
                                const QByteArray &olderSha256) {
  const QString file = url.toLocalFile();
  const QFileInfo info(file);
  // Judged by the size on disk, so a huge file is never read into memory. For a page of 4,000
  // bytes the limit is 4,000 + 1,048,576 = 1,052,576 bytes. What is not a file passes on to the
  // read below, which tells why it failed.
  if (info.isFile() && info.size() > sent.size() + kExtraBytes) {
    result.Result = TLiveCheckResult::Outcome::Differs;
    result.Text = LoadStr(272).arg(result.Address).arg(info.size()).arg(sent.size());
    return result;
  }
  const FileContents copy = ReadRegularFile(file);
  if (!copy.ok()) {
    result.Result = TLiveCheckResult::Outcome::Unreachable;
    result.Text = LoadStr(274).arg(result.Address, LoadStr(copy.status == FileContents::Status::Missing ? 215 : 278));
    return result;
  }
  return compareWithSent(std::move(result), copy.bytes, sent, text, olderSha256);
}

}  // namespace

QString PageWebAddress(const QString &entryURL, const QString &pageRemoteName) {
  // An entry with no URL, or only blanks in it, gives an empty address, and Run reports that as
  // NotChecked.
  const QString url = entryURL.trimmed();
  if (url.isEmpty()) return {};
  return JoinURL(url, pageRemoteName).remove(QLatin1Char(' '));
}

bool TLiveCheck::SameSite(const QString &from, const QString &to) {
  const QUrl a(from), b(to);
  if (!b.isValid() || b.host().isEmpty() || a.host().compare(b.host(), Qt::CaseInsensitive) != 0) return false;
  // The scheme may stay or rise from http to https. A step from https down to http is refused, and
  // so is a target of any other scheme, even on the same host.
  const QString sa = a.scheme().toLower(), sb = b.scheme().toLower();
  if (sb != QLatin1String("http") && sb != QLatin1String("https")) return false;
  return !(sa == QLatin1String("https") && sb == QLatin1String("http"));
}

TLiveCheck::TLiveCheck(QObject *owner) : QObject(owner) {
  m_limit.setSingleShot(true);
  connect(&m_limit, &QTimer::timeout, this, [this] {
    // What has not answered by then is not counted.
    m_timedOut = true;
    if (m_reply) m_reply->abort();
    // Goes through a copy of the list: abort() makes a reply finish, and its handler takes it out
    // of m_asking, which would upset a loop over the list itself.
    for (QNetworkReply *r : QList<QNetworkReply *>(m_asking)) r->abort();
  });
}

TLiveCheck::~TLiveCheck() {
  m_running = false;  // nothing is told any more
  Cancel();
}

void TLiveCheck::Cancel() {
  if (!m_running) return;
  // Set before the aborts, since fetched() and asked() read it when the aborted replies finish.
  // They then end the check through finish(), so done() still follows.
  m_cancelled = true;
  if (m_reply) m_reply->abort();
  for (QNetworkReply *r : QList<QNetworkReply *>(m_asking)) r->abort();
}

// Always from the event loop: nothing is told inside the call that starts
// a check.
void TLiveCheck::finish() {
  m_limit.stop();
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!m_running) return;
        // Cleared before the signal, so a slot may start the next check straight from done().
        // Cleared afterwards, it would mark that new check as not running.
        m_running = false;
        emit done();
      },
      Qt::QueuedConnection);
}

void TLiveCheck::FindMissing(const QString &pageAddress, const QStringList &names) {
  // A page of very many files is checked for the first of them: the check
  // must stay quick.
  constexpr qsizetype kMostChecked = 200;
  m_running = true;
  m_cancelled = false;
  m_timedOut = false;
  m_missing.clear();
  m_gone.clear();
  m_page = QUrl::fromUserInput(pageAddress);
  m_asked = names.mid(0, kMostChecked);
  const auto addressOf = [this](const QString &name) {
    // Encodes all but the slashes, so that "#", "?" or ":" in a file name is not taken for a
    // fragment, a query or a scheme: "img/a #1.gif" is asked for as "img/a%20%231.gif", relative
    // to the page's folder.
    return m_page.resolved(QUrl(QString::fromLatin1(QUrl::toPercentEncoding(name, "/"))));
  };
  if (m_page.isLocalFile()) {
    for (const QString &name : m_asked)
      if (!QFileInfo(addressOf(name).toLocalFile()).isFile()) m_missing.append(name);
    return finish();
  }
  const QString scheme = m_page.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return finish();
  for (const QString &name : m_asked) askFor(name, false);
  m_limit.start(TimeOutMs);
  // With no names there is no reply that could end the check, so it is ended here; finish() also
  // stops the timer just started.
  if (m_asking.isEmpty()) finish();
}

void TLiveCheck::askFor(const QString &name, bool get) {
  QNetworkRequest request(m_page.resolved(QUrl(QString::fromLatin1(QUrl::toPercentEncoding(name, "/")))));
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setRawHeader("Cache-Control", "no-cache");
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Vornix Express"));
  QNetworkReply *reply = get ? m_manager.get(request) : m_manager.head(request);
  // Listed as soon as it is asked: asked() takes an empty list to mean that every answer is in.
  m_asking.append(reply);
  // A GET is only for its answer: the file itself is not wanted.
  if (get) connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] { reply->abort(); });
  connect(reply, &QNetworkReply::finished, this, [this, reply, name, get] {
    // Is 0 when no HTTP answer came (a failed connection, an abort before the answer), and then
    // the file is not counted as missing. A 404 counts at once; a 405 to HEAD leads to a GET, and
    // a 405 to that GET counts.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_asking.removeAll(reply);
    reply->deleteLater();
    if (!m_cancelled && !m_timedOut && !get && (status == 405 || status == 501))
      askFor(name, true);
    else if (status >= 400)
      m_gone.insert(name);
    // Comes after the second request, if there is one, has been put in m_asking; called earlier,
    // it could end the check with that GET still open.
    asked();
  });
}

void TLiveCheck::asked() {
  if (!m_asking.isEmpty()) return;
  if (!m_cancelled)
    for (const QString &name : m_asked)
      if (m_gone.contains(name)) m_missing.append(name);
  finish();
}

QString TLiveCheck::MissingText(const QString &address, const QStringList &missing) {
  static const QStringList pictures{"gif", "jpg", "jpeg", "png", "bmp", "webp", "svg", "ico"};
  const bool allPictures = std::all_of(missing.cbegin(), missing.cend(), [](const QString &name) {
    return pictures.contains(QFileInfo(name).suffix().toLower());
  });
  constexpr qsizetype kNamed = 5;
  QString names = QStringList(missing.mid(0, kNamed)).join(QStringLiteral(", "));
  // With eight files missing, five are named and the text added gets the number 3.
  if (missing.size() > kNamed) names += QLatin1Char(' ') + LoadStr(218).arg(missing.size() - kNamed);
  // The texts go in pairs, the first for one file and the next for several: 343 and 344 when all
  // are pictures, 345 and 346 otherwise.
  const int one = allPictures ? 343 : 345;
  return (missing.size() == 1 ? LoadStr(one).arg(address, names)
                              : LoadStr(one + 1).arg(address, QString::number(missing.size()), names)) +
         QLatin1Char(' ') + LoadStr(347);
}

void TLiveCheck::Run(const QString &address, const QByteArray &sent, bool text, const QByteArray &olderSha256) {
  m_running = true;
  m_cancelled = false;
  m_timedOut = false;
  m_tooBig = false;
  m_result = {};
  m_result.Address = address;
  const QUrl url = QUrl::fromUserInput(address);
  const QString scheme = url.scheme().toLower();
  if (!address.isEmpty() && url.isLocalFile()) {
    m_result = checkLocalCopy(std::move(m_result), url, sent, text, olderSha256);
    return finish();
  }
  // The result stays NotChecked with no text, but done() follows all the same, so a caller need
  // not treat this case apart.
  if (address.isEmpty() || !url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return finish();

  QNetworkRequest request(url);
  // Under this policy Qt holds each redirect until redirectAllowed() is emitted, which the handler
  // below does only for the same site.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setMaximumRedirectsAllowed(kMaxRedirects);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // Caches between us and the server must ask it again.
  request.setRawHeader("Cache-Control", "no-cache");
  request.setRawHeader("Pragma", "no-cache");
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Vornix Express"));

  // Kept in members because the comparison takes place in fetched(), long after Run has returned.
  m_sent = sent;
  m_text = text;
  m_older = olderSha256;
  m_body.clear();
  m_elsewhere.clear();
  m_current = url.toString();
  QNetworkReply *reply = m_manager.get(request);
  m_reply = reply;
  connect(reply, &QNetworkReply::redirected, this, [this, reply, url](const QUrl &to) {
    const QString next = url.resolved(to).toString();
    // Measured against the last address reached, not the first: after a step from http to https, a
    // further one back to http is refused.
    if (SameSite(m_current, next)) {
      m_current = next;
      emit reply->redirectAllowed();
    } else {
      // Set before the abort, which brings on fetched(); that tells this case from a failed
      // connection by m_elsewhere.
      m_elsewhere = next;
      reply->abort();
    }
  });
  connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
    m_body += reply->readAll();
    if (m_body.size() > m_sent.size() + kExtraBytes) {
      m_tooBig = true;
      reply->abort();
    }
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply] { fetched(reply); });
  // Started once and not again at a redirect, so the time allowed covers the whole chain and the
  // body.
  m_limit.start(TimeOutMs);
}

void TLiveCheck::fetched(QNetworkReply *reply) {
  m_limit.stop();
  // Takes what arrived after the last readyRead. An aborted reply is closed and has nothing more
  // to give.
  if (!m_tooBig && reply->isOpen()) m_body += reply->readAll();
  m_reply = nullptr;
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
  const QNetworkReply::NetworkError error = reply->error();
  const QString errorText = reply->errorString();
  reply->deleteLater();

  using O = TLiveCheckResult::Outcome;
  const QString &address = m_result.Address;
  // The program's own reasons for stopping come before the reply's error: abort() leaves an error
  // there too, which would otherwise be shown as an unreachable server.
  if (m_cancelled) {
    m_result = {};
    m_result.Address = address;
  } else if (!m_elsewhere.isEmpty()) {
    m_result.Result = O::Elsewhere;
    m_result.Text = LoadStr(276).arg(address, m_elsewhere);
  } else if (m_timedOut) {
    m_result.Result = O::TimedOut;
    m_result.Text = LoadStr(275).arg(address).arg(TimeOutMs / 1000);
  } else if (m_tooBig) {
    m_result.Result = O::Differs;
    m_result.Text = LoadStr(272).arg(address).arg(m_body.size()).arg(m_sent.size());
  } else if (status >= 400 || (status == 0 && error != QNetworkReply::NoError)) {
    // An HTTP status of 400 or more means the server did answer; Unreachable is left for an error
    // with no status at all.
    m_result.Result = status >= 400 ? O::HttpError : O::Unreachable;
    m_result.Text = status >= 400
                        ? LoadStr(273).arg(address, (QString::number(status) + QLatin1Char(' ') + reason).trimmed())
                        : LoadStr(274).arg(address, errorText);
  } else {
    m_result = compareWithSent(std::move(m_result), m_body, m_sent, m_text, m_older);
  }
  finish();
}

}  // namespace vx
