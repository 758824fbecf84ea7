#pragma once

// After an upload: is the page the Web server shows the page that was sent?
// A "file://" address (a site in a folder of this computer) is read from
// that folder. Otherwise the page is fetched over HTTP or HTTPS, with at most ten seconds for the
// whole fetch and redirects followed only within the same site, past any
// cache (no-cache), and compared byte for byte with what was sent; a page
// sent as text may come back with other line ends. An old copy is told from
// any other difference by the digest of what was there before.
//
// The fetch waits while handling events, as the FTP component's calls do,
// so a Cancel button stays live.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QNetworkReply;

namespace vx {

struct TLiveCheckResult {
  enum class Outcome {
    NotChecked,   // no web address, or the check was stopped
    Live,         // the server shows what was sent
    OlderCopy,    // it shows the page as it was before this upload
    Differs,      // it shows something else
    HttpError,    // it answered with an error status
    Unreachable,  // no answer: the name, the connection or TLS failed
    TimedOut,     // no whole answer within the time allowed
    Elsewhere,    // it sends visitors to another site
    FilesMissing, // the page is live, but files it names are not on the Web
  };
  Outcome Result = Outcome::NotChecked;
  QString Address;
  QString Text;  // what the user reads; empty when not checked
  QStringList Missing;  // FilesMissing: the files, as the page names them

  bool Live() const { return Result == Outcome::Live; }
};

// The address of a page uploaded to an entry: its URL and the page's remote
// name joined as the send step joins them; empty without a URL.
QString PageWebAddress(const QString &entryURL, const QString &pageRemoteName);

class TLiveCheck {
 public:
  TLiveCheck();
  ~TLiveCheck();
  TLiveCheck(const TLiveCheck &) = delete;
  TLiveCheck &operator=(const TLiveCheck &) = delete;

  int TimeOutMs = 10000;

  // `sent`: the page's bytes as sent; `text`: sent as text; `olderSha256`:
  // the hexadecimal SHA-256 of what was there before (empty if nothing).
  TLiveCheckResult Run(const QString &address, const QByteArray &sent, bool text, const QByteArray &olderSha256);
  // Which of `names` (files a page names, relative to the page at
  // `pageAddress`) the Web server does not give out: each is asked for
  // with HEAD (a GET that stops at the answer where HEAD is refused),
  // several at once, all within TimeOutMs; one without an answer by then
  // is not counted. A "file://" page's files are looked for in its folder.
  QStringList Missing(const QString &pageAddress, const QStringList &names);
  // The result's text for a live page whose files are missing.
  static QString MissingText(const QString &address, const QStringList &missing);

  // Ends a running check (NotChecked); a no-op otherwise.
  void Cancel();
  bool Running() const { return m_reply != nullptr || !m_asking.isEmpty(); }

  // "the same site": the same host; http may become https, not the reverse.
  static bool SameSite(const QString &from, const QString &to);

 private:
  QNetworkReply *m_reply = nullptr;
  QList<QNetworkReply *> m_asking;  // Missing()'s questions under way
  bool m_cancelled = false;
};

}  // namespace vx
