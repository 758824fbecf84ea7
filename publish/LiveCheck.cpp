#include "publish/LiveCheck.h"

#include "app/Helpers.h"
#include "app/Strings.h"
#include "platform/SafeFile.h"
#include "publish/FileDigest.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace vx {

namespace {

// A page is small; an answer this much bigger than what was sent is not it.
constexpr qint64 kExtraBytes = 1 << 20;
constexpr int kMaxRedirects = 5;

QByteArray lineFeedsOnly(QByteArray text) { return text.replace("\r\n", "\n"); }

QByteArray crLfEverywhere(const QByteArray &text) {
  QByteArray out;
  out.reserve(text.size() + text.size() / 16);
  for (qsizetype i = 0; i < text.size(); ++i) {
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
  if (body == sent || (text && lineFeedsOnly(body) == lineFeedsOnly(sent))) {
    result.Result = O::Live;
    result.Text = LoadStr(270).arg(address);
  } else if (!olderSha256.isEmpty() && (sha(body) == olderSha256 || (text && sha(crLfEverywhere(body)) == olderSha256))) {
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
  const QString url = entryURL.trimmed();
  if (url.isEmpty()) return {};
  return JoinURL(url, pageRemoteName).remove(QLatin1Char(' '));
}

bool TLiveCheck::SameSite(const QString &from, const QString &to) {
  const QUrl a(from), b(to);
  if (!b.isValid() || b.host().isEmpty() || a.host().compare(b.host(), Qt::CaseInsensitive) != 0) return false;
  const QString sa = a.scheme().toLower(), sb = b.scheme().toLower();
  if (sb != QLatin1String("http") && sb != QLatin1String("https")) return false;
  return !(sa == QLatin1String("https") && sb == QLatin1String("http"));
}

TLiveCheck::TLiveCheck() = default;

TLiveCheck::~TLiveCheck() { Cancel(); }

void TLiveCheck::Cancel() {
  if (!m_reply && m_asking.isEmpty()) return;
  m_cancelled = true;
  if (m_reply) m_reply->abort();
  for (QNetworkReply *r : QList<QNetworkReply *>(m_asking)) r->abort();
}

QStringList TLiveCheck::Missing(const QString &pageAddress, const QStringList &names) {
  // A page of very many files is checked for the first of them: the check
  // must stay quick.
  constexpr qsizetype kMostChecked = 200;
  const QUrl page = QUrl::fromUserInput(pageAddress);
  const auto addressOf = [&page](const QString &name) {
    return page.resolved(QUrl(QString::fromLatin1(QUrl::toPercentEncoding(name, "/"))));
  };
  const QStringList asked = names.mid(0, kMostChecked);
  QStringList missing;
  if (page.isLocalFile()) {
    for (const QString &name : asked)
      if (!QFileInfo(addressOf(name).toLocalFile()).isFile()) missing.append(name);
    return missing;
  }
  const QString scheme = page.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};

  QNetworkAccessManager manager;
  m_cancelled = false;
  QSet<QString> gone;
  std::function<void(const QString &, bool)> ask = [&](const QString &name, bool get) {
    QNetworkRequest request(addressOf(name));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Vornix Express"));
    QNetworkReply *reply = get ? manager.get(request) : manager.head(request);
    m_asking.append(reply);
    // A GET is only for its answer: the file itself is not wanted.
    if (get) QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] { reply->abort(); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply, name, get] {
      const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      m_asking.removeAll(reply);
      reply->deleteLater();
      if (!m_cancelled && !get && (status == 405 || status == 501)) {
        ask(name, true);
        return;
      }
      if (status >= 400) gone.insert(name);
    });
  };
  for (const QString &name : asked) ask(name, false);
  // What has not answered by then is not counted.
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &manager, [this] {
    for (QNetworkReply *r : QList<QNetworkReply *>(m_asking)) r->abort();
  });
  limit.start(TimeOutMs);
  while (!m_asking.isEmpty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  limit.stop();
  if (m_cancelled) return {};
  for (const QString &name : asked)
    if (gone.contains(name)) missing.append(name);
  return missing;
}

QString TLiveCheck::MissingText(const QString &address, const QStringList &missing) {
  static const QStringList pictures{"gif", "jpg", "jpeg", "png", "bmp", "webp", "svg", "ico"};
  const bool allPictures = std::all_of(missing.cbegin(), missing.cend(), [](const QString &name) {
    return pictures.contains(QFileInfo(name).suffix().toLower());
  });
  constexpr qsizetype kNamed = 5;
  QString names = QStringList(missing.mid(0, kNamed)).join(QStringLiteral(", "));
  if (missing.size() > kNamed) names += QLatin1Char(' ') + LoadStr(218).arg(missing.size() - kNamed);
  const int one = allPictures ? 343 : 345;
  return (missing.size() == 1 ? LoadStr(one).arg(address, names)
                              : LoadStr(one + 1).arg(address, QString::number(missing.size()), names)) +
         QLatin1Char(' ') + LoadStr(347);
}

TLiveCheckResult TLiveCheck::Run(const QString &address, const QByteArray &sent, bool text,
                                 const QByteArray &olderSha256) {
  TLiveCheckResult result;
  result.Address = address;
  const QUrl url = QUrl::fromUserInput(address);
  const QString scheme = url.scheme().toLower();
  if (!address.isEmpty() && url.isLocalFile()) return checkLocalCopy(std::move(result), url, sent, text, olderSha256);
  if (address.isEmpty() || !url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return result;

  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setMaximumRedirectsAllowed(kMaxRedirects);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // Caches between us and the server must ask it again.
  request.setRawHeader("Cache-Control", "no-cache");
  request.setRawHeader("Pragma", "no-cache");
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Vornix Express"));

  m_cancelled = false;
  bool finished = false, timedOut = false, tooBig = false;
  QString elsewhere;
  QByteArray body;
  const qint64 limit = sent.size() + kExtraBytes;
  QNetworkReply *reply = manager.get(request);
  m_reply = reply;
  QString current = url.toString();
  QObject::connect(reply, &QNetworkReply::redirected, reply, [&, reply](const QUrl &to) {
    const QString next = url.resolved(to).toString();
    if (SameSite(current, next)) {
      current = next;
      emit reply->redirectAllowed();
    } else {
      elsewhere = next;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [&, reply] {
    body += reply->readAll();
    if (body.size() > limit) {
      tooBig = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, reply, [&] { finished = true; });
  QTimer limitTimer;
  limitTimer.setSingleShot(true);
  QObject::connect(&limitTimer, &QTimer::timeout, reply, [&, reply] {
    timedOut = true;
    reply->abort();
  });
  limitTimer.start(TimeOutMs);
  while (!finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  limitTimer.stop();
  if (!tooBig) body += reply->readAll();
  m_reply = nullptr;

  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
  const QNetworkReply::NetworkError error = reply->error();
  const QString errorText = reply->errorString();
  reply->deleteLater();

  using O = TLiveCheckResult::Outcome;
  if (m_cancelled) return result;
  if (!elsewhere.isEmpty()) {
    result.Result = O::Elsewhere;
    result.Text = LoadStr(276).arg(address, elsewhere);
  } else if (timedOut) {
    result.Result = O::TimedOut;
    result.Text = LoadStr(275).arg(address).arg(TimeOutMs / 1000);
  } else if (tooBig) {
    result.Result = O::Differs;
    result.Text = LoadStr(272).arg(address).arg(body.size()).arg(sent.size());
  } else if (status >= 400 || (status == 0 && error != QNetworkReply::NoError)) {
    result.Result = status >= 400 ? O::HttpError : O::Unreachable;
    result.Text = status >= 400 ? LoadStr(273).arg(address, (QString::number(status) + QLatin1Char(' ') + reason).trimmed())
                                : LoadStr(274).arg(address, errorText);
  } else {
    return compareWithSent(std::move(result), body, sent, text, olderSha256);
  }
  return result;
}

}  // namespace vx
