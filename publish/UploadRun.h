#pragma once

// One upload of a page to a server entry: connect and log in, change into
// the entry's directory, send what the server does not have yet, put it in
// place, and check the page on the Web. The upload dialog and the command
// line run this same session; it shows nothing itself but tells, by
// signals, the status line, the progress in bytes, each file's outcome, the
// messages the user must see and the questions the user must answer, and
// that it has finished.
//
// Nothing here waits. Start() begins, and the session goes on as each step
// it asked for ends (a server's answer, a timer, the user's answer to a
// question, the Web's answer to the live check): a state machine whose
// states are its operations, held on a stack, each with the step it is at.
// An operation's Send() asks for what it needs (of the transport, or of an
// operation it starts in turn), its Reply() takes the outcome and says
// what comes next. Cancel() is a slot that works the same at every moment:
// while waiting for another upload, for an answer, for the server or for
// the Web.
//
// The protocol is the entry's (FTP, FTP over TLS or SFTP): the session
// speaks to the server only through TUploadTransport, so every rule below
// holds for each.
//
// The live site never shows half an upload. Every file goes under a
// temporary name beside its own (".vxexpress-" and a random part, which no
// web server lists), is checked with SIZE where the server has it, and only
// once every file has arrived whole are they renamed into place: the
// pictures and other files first, the page last. A failure, a time-out or a
// Cancel before that removes the temporary files and leaves the site as it
// was. A server that will not rename over an existing file has the old file
// step aside first (and come back if the new one cannot take its place).
// Each rename is checked: the name must hold the new file and the temporary
// name be gone (asked in the same go as the rename where the protocol
// allows).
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
// A Cancel is quiet from then on, and it never counts as success. Once
// files are being put in place, a Cancel waits for that to finish, so the
// site is never left between two versions by choice. The password is never
// part of any status or message.

#include "ftp/VantrelFtp.h"
#include "platform/FileLock.h"
#include "publish/FileDigest.h"
#include "publish/LiveCheck.h"
#include "publish/PublishJournal.h"
#include "publish/ServerList.h"
#include "publish/UploadPlan.h"
#include "publish/UploadTransport.h"
#include "sftp/SftpClient.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMetaMethod>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

namespace vx {

class TUploadRun final : public QObject {
  Q_OBJECT

 public:
  explicit TUploadRun(QObject *owner = nullptr);
  ~TUploadRun() override;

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
  // another): wait for it to end (waiting() says so, Cancel ends the wait),
  // or end at once saying so.
  bool WaitForOtherUpload = true;
  // "SHA256:...": the key of an SFTP server not known yet to trust without
  // asking (scripts give it).
  QString TrustedHostKey;

  // Connects, then sends, then checks; finished(true) only when every file
  // is in place. An entry in auto mode that fell back to active mode is
  // stored with "active"; one that asks for TLS when offered and got it is
  // stored as requiring it.
  void Start();
  // Deletes stale files (a choice among StaleFiles()) in a session of its
  // own; finished(true) when every one went.
  void StartDeleting(const QStringList &remoteNames);
  bool Running() const { return !m_ops.empty(); }

  // Over FTP: ASCII for HTML and text files, binary for everything else.
  static TransferType TransferModeFor(const QString &fileName);
  // How an entry is secured: its TLS value, and implicit TLS for an address
  // given as "ftps://" or with port 990 (unless TLS is off).
  static TlsMode SecurityFor(const tWWWServerType &entry);
  // The question certificateQuestion asks, for the server `host`.
  static QString CertificateQuestion(const QString &host, const TlsCertificate &certificate, bool changed);
  // The question hostKeyQuestion asks.
  static QString HostKeyQuestionText(const HostKeyQuestion &question);
  // What the user is told of an entry whose stored password cannot be
  // opened here (sealed under another key, or the key is damaged), and of
  // the key once when it is at fault.
  static QString UnopenedPasswordText();

  bool Cancelled() const { return m_cancelled; }
  // Closing by any path: the connection goes, a running session ends
  // without a word more.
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

  // The components behind the transports (the entry's protocol decides
  // which one an upload uses).
  TVantrelFTP &ftp();
  SftpClient &sftp();
  // The transport the entry's protocol uses.
  TUploadTransport &transport() { return *m_t; }
  // What was planned at the start of the upload, with the changes marked.
  const TUploadPlan &plan() const { return m_plan; }

 public slots:
  // The Cancel button: stops whatever runs, quietly (see above).
  void Cancel();
  // The answers to the questions below; each may come at once (from the
  // question's handler) or later.
  void AnswerCertificate(bool trust);
  void AnswerHostKey(bool trust);
  void AnswerPassphrase(const std::optional<QString> &passphrase);
  void AnswerPassword(const std::optional<QString> &password);

 signals:
  // The status line's text.
  void status(const QString &text);
  // A message the user must read before going on (a message box).
  void message(const QString &text);
  // Bytes sent of all the files that go (`total`); at the end, done.
  void progress(qint64 done, qint64 total);
  // A file is done: `why` is empty when it is in place on the server, sent
  // now or already there (item.Change tells), else the reason it is not.
  void fileDone(const TUploadItem &item, const QString &why);
  // A stale file was deleted (`why` empty) or could not be.
  void fileDeleted(const QString &remoteName, const QString &why);
  // Another upload to the entry runs: this one waits for it.
  void waiting();
  // The server's certificate is neither vouched for by the trust store nor
  // the one the entry trusts (`changed`: it trusted another). Answered yes,
  // the entry keeps its fingerprint and the upload connects again. Nobody
  // listening: such a server is refused.
  void certificateQuestion(const TlsCertificate &certificate, bool changed);
  // An SFTP server not in ~/.ssh/known_hosts: trusted, its key is written
  // there. Nobody listening, and unless TrustedHostKey names it, refused.
  void hostKeyQuestion(const HostKeyQuestion &question);
  // The passphrase of a protected SSH key file (`again` after a wrong one);
  // nullopt passes the key over.
  void passphraseQuestion(const QString &keyFile, bool again);
  // The login's password, for an entry that keeps none that can be used
  // here (FTP, whose stored password cannot be opened), or an SFTP server
  // that wants one when no key of the user's was taken; nullopt: none.
  void passwordQuestion();
  // The session is over; `ok` as Start() and StartDeleting() say.
  void finished(bool ok);

 public:
  // The session's operations (UploadOps.h, for its own sources).
  class Op;
  class UploadOp;
  class LockOp;
  class OpenOp;
  class SendFilesOp;
  class CleanupOp;
  class PlaceOp;
  class StoredSizeOp;
  class PruneOp;
  class CheckOp;
  class DeleteOp;

 private:
  enum class Phase { Idle, Waiting, Asking, Sending, Swapping, Cleaning, Checking };
  // A file to send, its temporary name and digest.
  struct Pending {
    TUploadItem item;
    QString local;
    QString temporary;
    TFileDigest digest;
    bool isPage = false;
    QByteArray before;  // the journal's digest of the server's copy
  };

  // The operation stack: begin() starts a session with its first
  // operation, push() starts one from inside another (which waits for it),
  // drive() goes on with the one on top.
  void begin(std::unique_ptr<Op> first);
  void push(std::unique_ptr<Op> op);
  void drive(std::optional<bool> outcome);
  void driveLater(bool outcome);

  void setStatus(const QString &text);
  void tell(const QString &text);
  void showProgress(qint64 withinFile = 0);
  void tellFile(const TUploadItem &item, const QString &why);
  QString failureReason() const;
  // Whether a file stored under a name of `size` bytes is `p` whole (a
  // text file may be kept with other line ends than it travelled with).
  bool holdsFile(const Pending &p, qint64 size) const;
  // A failure's words for a file on its way: its own name, not the
  // temporary one it travelled under (nor the descriptor it was read by).
  QString failureFor(const Pending &p) const;
  bool takeEntry();
  void saveJournal();
  void saveJournalInBatch();
  void keepUnplaced(const QList<Pending> &sending, qsizetype from);
  void record(const Pending &p);
  void updatePages(const QString &page);
  // The session's end: the journal written, the connection closed, the
  // status and the message; true when `ok` and not cancelled.
  bool finishRun(bool ok, const QString &text);
  TConnectSettings connectSettings() const;
  void chooseTransport();
  template <typename Signal>
  bool listening(Signal signal) const {
    return isSignalConnected(QMetaMethod::fromSignal(signal));
  }

  TFtpTransport m_ftpTransport;
  TSftpTransport m_sftpTransport;
  TUploadTransport *m_t = &m_ftpTransport;  // the entry's
  std::vector<std::unique_ptr<Op>> m_ops;
  bool m_pushed = false;
  bool m_driving = false;
  QTimer m_retry;  // the wait for another upload's end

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
  bool m_passwordAsked = false;   // the session's own question, not the transport's
  bool m_hasSize = false;
  bool m_renameOverRefused = false;
  QElapsedTimer m_sinceSaved;  // the journal's last writing
  qint64 m_saveNs = 0;         // and how long it took
  bool m_journalUnsaved = false;
  qint64 m_bytesTotal = 0;     // of the files that go
  qint64 m_bytesDone = 0;      // of the files gone whole
  qint64 m_fileBytes = 0;      // of the one on its way
  int m_sent = 0;
  int m_unchanged = 0;
};

}  // namespace vx
