#pragma once

// After an upload: is the page the Web server shows the page that was sent?
// A "file://" address (a site in a folder of this computer) is read from
// that folder. Otherwise the page is fetched over HTTP or HTTPS, with at most ten seconds for the
// whole fetch and redirects followed only within the same site, past any
// cache (no-cache), and compared byte for byte with what was sent; a page
// sent as text may come back with other line ends. An old copy is told from
// any other difference by the digest of what was there before.
//
// Nothing here waits: a check starts, and done() follows from the event
// loop when it is over (answered, timed out, or cancelled).

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QSet>
#include <QTimer>
#include <QUrl>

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

class TLiveCheck final : public QObject {
  Q_OBJECT

 public:
  explicit TLiveCheck(QObject *owner = nullptr);
  ~TLiveCheck() override;

  int TimeOutMs = 10000;

  // Starts the check of the page at `address`; Result() once done().
  // `sent`: the page's bytes as sent; `text`: sent as text; `olderSha256`:
  // the hexadecimal SHA-256 of what was there before (empty if nothing).
  void Run(const QString &address, const QByteArray &sent, bool text, const QByteArray &olderSha256);
  const TLiveCheckResult &Result() const { return m_result; }
  // Starts asking which of `names` (files a page names, relative to the
  // page at `pageAddress`) the Web server does not give out: each is asked
  // for with HEAD (a GET that stops at the answer where HEAD is refused),
  // several at once, all within TimeOutMs; one without an answer by then
  // is not counted. A "file://" page's files are looked for in its folder.
  // MissingFiles() once done().
  void FindMissing(const QString &pageAddress, const QStringList &names);
  const QStringList &MissingFiles() const { return m_missing; }
  // The result's text for a live page whose files are missing.
  static QString MissingText(const QString &address, const QStringList &missing);

  // Ends a running check: done() follows, with nothing found (NotChecked,
  // no file missing); a no-op otherwise.
  void Cancel();
  bool Running() const { return m_running; }

  // "the same site": the same host; http may become https, not the reverse.
  static bool SameSite(const QString &from, const QString &to);

 signals:
  void done();

 private:
  void finish();
  void fetched(QNetworkReply *reply);
  void askFor(const QString &name, bool get);
  void asked();

  QNetworkAccessManager m_manager;
  QTimer m_limit;
  bool m_running = false;
  bool m_cancelled = false;
  TLiveCheckResult m_result;
  QStringList m_missing;
  // Run's fetch.
  QNetworkReply *m_reply = nullptr;
  QByteArray m_sent, m_older, m_body;
  bool m_text = false, m_timedOut = false, m_tooBig = false;
  QString m_current, m_elsewhere;
  // FindMissing's questions under way, and what they found.
  QUrl m_page;
  QStringList m_asked;
  QList<QNetworkReply *> m_asking;
  QSet<QString> m_gone;
};

}  // namespace vx
