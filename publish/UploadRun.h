#pragma once

// One upload of a page to a server entry: connect and log in, change into
// the entry's directory, send what the server does not have yet, put it in
// place, and check the page on the Web. The upload dialog and the command
// line run this same code; it shows nothing itself but reports the status
// line, the progress, each file's outcome and the messages the user must
// see.
//
// The protocol is the entry's (FTP, FTP over TLS or SFTP): the run speaks
// to the server only through TUploadTransport, so every rule below holds for
// each.
//
// The live site never shows half an upload. Every file goes under a
// temporary name beside its own (".vxexpress-" and a random part, which no
// web server lists), is checked with SIZE where the server has it, and only
// once every file has arrived whole are they renamed into place: the
// pictures and other files first, the page last. A failure, a time-out or a
// Cancel before that removes the temporary files and leaves the site as it
// was. A server that will not rename over an existing file has the old file
// step aside first (and come back if the new one cannot take its place).
//
// Only new and changed files are sent, by the entry's journal (SendAll
// sends every file). Files the journal knows were sent before and no page
// names any more are told as stale, and deleted only when asked.
//
// The journal is written at once whenever a run killed right after would
// otherwise leave it wrong: with the temporary names before the first byte
// goes, with the files about to change marked as not known (the server may
// then hold either version), before an old file steps aside and before
// stale files go. What a file put in place adds is only news (that file need
// not go again), so it is written in batches, at most every half second and
// never taking more than a tenth of the time, and at the end: a kill loses
// at most the news of the last batch, which costs those files a second
// sending, never a page that names what is not there.
//
// A Cancel is seen in the middle of any network call (they wait while
// handling events); everything after it is quiet, and it never counts as
// success. Once files are being put in place, a Cancel waits for that to
// finish, so the site is never left between two versions by choice. The
// password is never part of any status or message.

#include "ftp/VantrelFtp.h"
#include "platform/FileLock.h"
#include "publish/FileDigest.h"
#include "publish/UploadTransport.h"
#include "publish/LiveCheck.h"
#include "publish/PublishJournal.h"
#include "publish/ServerList.h"
#include "publish/UploadPlan.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vx {

class TUploadRun {
 public:
  TUploadRun();
  ~TUploadRun();
  TUploadRun(const TUploadRun &) = delete;
  TUploadRun &operator=(const TUploadRun &) = delete;

  // Filled by the caller before the run.
  tWWWServerType ServerEntry;
  QString PageFile;  // the page's HTML file in HtmlFolder
  QList<ResourceDetail> Resources;
  QString HtmlFolder;  // HTMLFolder() unless set
  // Send every file, changed or not.
  bool SendAll = false;
  // Fetch the page from the entry's web address afterwards.
  bool Verify = true;
  // Delete the stale files at the end of a successful upload.
  bool Prune = false;
  // Another upload to the same entry is running (in this program or
  // another): wait for it to end (OnWaiting says so, Cancel ends the wait),
  // or end at once saying so.
  bool WaitForOtherUpload = true;
  std::function<void()> OnWaiting;

  // The status line's text.
  std::function<void(const QString &text)> OnStatus;
  // A message the user must read before going on (a message box).
  std::function<void(const QString &text)> OnMessage;
  // `value` of `maximum`: one step of 100 per file sent, moving within a file.
  std::function<void(int value, int maximum)> OnProgress;
  // A file is done: `why` is empty when it is in place on the server, sent
  // now or already there (item.Change tells), else the reason it is not.
  std::function<void(const TUploadItem &item, const QString &why)> OnFileDone;
  // A stale file was deleted (`why` empty) or could not be.
  std::function<void(const QString &remoteName, const QString &why)> OnFileDeleted;
  // The server's certificate is neither vouched for by the trust store nor
  // the one the entry trusts (`changed`: it trusted another): true when the
  // user trusts it now. The entry then keeps its fingerprint and the upload
  // connects again. Without a handler such a server is refused.
  std::function<bool(const TlsCertificate &certificate, bool changed)> OnCertificateQuestion;
  // An SFTP server not in ~/.ssh/known_hosts: true when the user trusts its
  // key now (it is then written there). Without a handler, and unless
  // TrustedHostKey names it, such a server is refused.
  std::function<bool(const HostKeyQuestion &question)> OnHostKeyQuestion;
  // The passphrase of a protected SSH key file (`again` after a wrong one);
  // nullopt passes the key over.
  std::function<std::optional<QString>(const QString &keyFile, bool again)> OnPassphrase;
  // An SFTP server that wants a password when the entry keeps none and no
  // key of the user's was taken: the password to try, or nullopt for none.
  std::function<std::optional<QString>()> OnPasswordQuestion;
  // "SHA256:...": the key of an SFTP server not known yet to trust without
  // asking (scripts give it).
  QString TrustedHostKey;

  // Connects, then sends, then checks; true only when every file is in
  // place. An entry in auto mode that fell back to active mode is stored
  // with "active"; one that asks for TLS when offered and got it is stored
  // as requiring it.
  bool RunUpload();
  bool ConnectToServer();
  bool SendFiles();
  // Over FTP: ASCII for HTML and text files, binary for everything else.
  static TransferType TransferModeFor(const QString &fileName);
  // How an entry is secured: its TLS value, and implicit TLS for an address
  // given as "ftps://" or with port 990 (unless TLS is off).
  static TlsMode SecurityFor(const tWWWServerType &entry);
  // The question OnCertificateQuestion asks, for the server `host`.
  static QString CertificateQuestion(const QString &host, const TlsCertificate &certificate, bool changed);
  // The question OnHostKeyQuestion asks.
  static QString HostKeyQuestionText(const HostKeyQuestion &question);
  // What the user is told of an entry whose stored password cannot be
  // opened here (sealed under another key, or the key is damaged), and of
  // the key once when it is at fault.
  static QString UnopenedPasswordText();

  // The Cancel button: stops whatever runs, quietly (see above).
  void Cancel();
  bool Cancelled() const { return m_cancelled; }
  // Closing by any path: the connection goes, any running call ends.
  void Close();

  // After a run: the live check's result, and the remote names of the
  // files no page uses any more.
  const TLiveCheckResult &LiveCheck() const { return m_liveCheck; }
  const QStringList &StaleFiles() const { return m_stale; }
  // How many files went to the server, and how many were left as they were
  // there already; and that in words for the user.
  int FilesSent() const { return m_sent; }
  int FilesUnchanged() const { return m_unchanged; }
  QString SummaryText() const;
  // How the journal was found at the start (Missing, Damaged or Foreign:
  // everything was sent).
  std::optional<TPublishJournal::LoadResult> JournalFound() const { return m_journalFound; }
  // Deletes stale files (a choice among StaleFiles) in a session of its
  // own; true when every one went.
  bool DeleteFiles(const QStringList &remoteNames);

  // The components behind the transports (the entry's protocol decides
  // which one an upload uses).
  TVantrelFTP &ftp() { return m_ftpTransport.Component(); }
  SftpClient &sftp() { return m_sftpTransport.Component(); }
  // What was planned at the start of SendFiles, with the changes marked.
  const TUploadPlan &plan() const { return m_plan; }

 private:
  enum class Phase { Idle, Waiting, Sending, Swapping, Cleaning, Checking };
  // A file to send, its temporary name and digest.
  struct Pending {
    TUploadItem item;
    QString local;
    QString temporary;
    TFileDigest digest;
    bool isPage = false;
    QByteArray before;  // the journal's digest of the server's copy
  };

  void status(const QString &text);
  void message(const QString &text);
  void progress(int files, qint64 done = 0, qint64 total = 0);
  void fileDone(const TUploadItem &item, const QString &why);
  bool openSession(bool quiet);
  bool sendOne(Pending &p, QString &why);
  static constexpr qint64 kAbsent = -2;
  std::optional<qint64> storedSize(const QString &name);
  bool holds(const Pending &p, const QString &name, QString &why);
  bool tookItsName(const Pending &p, QString &why);
  bool putInPlace(const Pending &p, QString &why);
  void removeTemporary(QStringList names);
  void record(const Pending &p);
  void updatePages(const QString &page);
  bool takeEntry();
  bool namedByServerPages(const QStringList &names, QHash<QString, QString> &namedBy, QString &why);
  bool deleteStale(const QStringList &names);
  void saveJournal();
  void saveJournalInBatch();
  void keepUnplaced(const QList<Pending> &sending, qsizetype from);
  bool finish(bool ok, const QString &text);
  QString failureReason() const;
  bool connect();
  void checkLive();

  TFtpTransport m_ftpTransport;
  TSftpTransport m_sftpTransport;
  TUploadTransport *m_t = &m_ftpTransport;  // the entry's
  TUploadPlan m_plan;
  std::optional<TPublishJournal> m_journal;
  std::optional<TPublishJournal::LoadResult> m_journalFound;
  QHash<QString, TFileDigest> m_digests;
  QByteArray m_pageSent;       // the page's bytes as sent, for the live check
  QString m_canonicalFolder;   // the HTML folder, every link resolved
  QSet<QString> m_placed;      // remote names put in place by this upload
  std::unique_ptr<FileLock> m_entryLock;  // held while this run uploads to the entry
  QByteArray m_pageBefore;     // the journal's digest of the page before
  QStringList m_stale;
  TLiveCheckResult m_liveCheck;
  TLiveCheck m_check;
  Phase m_phase = Phase::Idle;
  bool m_cancelled = false;
  bool m_cancelWanted = false;  // during the swap: after it
  bool m_cleanupStopped = false;  // a Cancel while temporary files are removed
  bool m_hasSize = false;
  bool m_renameOverRefused = false;
  QElapsedTimer m_sinceSaved;  // the journal's last writing
  qint64 m_saveNs = 0;         // and how long it took
  bool m_journalUnsaved = false;
  int m_filesDone = 0;
  int m_filesToSend = 0;
  int m_sent = 0;
  int m_unchanged = 0;
};

}  // namespace vx
