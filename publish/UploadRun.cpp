// The publishing session: its stack of operations, what they share (the
// journal, the progress, the messages), Cancel, and the answers to the
// questions. The operations themselves are in UploadSteps.cpp.
#include "publish/UploadRun.h"

#include "app/Strings.h"
#include "net/ServerText.h"
#include "publish/UploadOps.h"
#include "sftp/KnownHosts.h"
#include "sftp/SftpClient.h"

#include <QDir>
#include <QScopedValueRollback>

#include <algorithm>

namespace vx {

namespace {

// The journal's news is written at most this often...
constexpr qint64 kJournalBatchNs = 500'000'000;
// ...and so that writing it takes at most a tenth of the time, however
// large the site: its cost stays linear in the files sent.
constexpr qint64 kJournalCostShare = 10;
// While another upload to the entry runs, its lock is tried this often.
constexpr int kLockRetryMs = 100;

}  // namespace

TUploadRun::TUploadRun(QObject *owner) : QObject(owner) {
  m_retry.setInterval(kLockRetryMs);
  connect(&m_retry, &QTimer::timeout, this, [this] { drive(true); });
  connect(&m_check, &TLiveCheck::done, this, [this] { drive(true); });
  for (TUploadTransport *t : {static_cast<TUploadTransport *>(&m_ftpTransport),
                              static_cast<TUploadTransport *>(&m_sftpTransport)}) {
    connect(t, &TUploadTransport::done, this, [this, t](bool ok) {
      if (t == m_t) drive(ok);
    });
    connect(t, &TUploadTransport::progress, this, [this](qint64 done, qint64) { showProgress(done); });
    connect(t, &TUploadTransport::certificateQuestion, this, &TUploadRun::certificateQuestion);
    connect(t, &TUploadTransport::hostKeyQuestion, this, &TUploadRun::hostKeyQuestion);
    connect(t, &TUploadTransport::passphraseQuestion, this, &TUploadRun::passphraseQuestion);
    connect(t, &TUploadTransport::passwordQuestion, this, &TUploadRun::passwordQuestion);
    connect(t, &TUploadTransport::notice, this, [this](const QString &text) { tell(text); });
  }
}

TUploadRun::~TUploadRun() {
  m_ops.clear();
  m_ftpTransport.disconnect(this);
  m_sftpTransport.disconnect(this);
}

TVantrelFTP &TUploadRun::ftp() { return m_ftpTransport.Component(); }
SftpClient &TUploadRun::sftp() { return m_sftpTransport.Component(); }

// ---- the operation stack ----

void TUploadRun::begin(std::unique_ptr<Op> first) {
  if (Running()) return;
  m_ops.push_back(std::move(first));
  // From the event loop: nothing is told inside the call that starts it.
  QMetaObject::invokeMethod(this, [this] { drive(std::nullopt); }, Qt::QueuedConnection);
}

void TUploadRun::push(std::unique_ptr<Op> op) {
  m_ops.push_back(std::move(op));
  m_pushed = true;
}

void TUploadRun::drive(std::optional<bool> outcome) {
  if (m_ops.empty()) return;
  if (m_driving) {
    // Only ever from a handler of a signal the session sends while it
    // goes on: after that.
    if (outcome) driveLater(*outcome);
    return;
  }
  const QScopedValueRollback driving(m_driving, true);
  using Next = Op::Next;
  Next next = outcome ? m_ops.back()->Reply(*outcome) : m_ops.back()->Send();
  for (;;) {
    if (m_pushed) {
      // An operation started another and waits for it: it starts now.
      m_pushed = false;
      next = m_ops.back()->Send();
      continue;
    }
    switch (next) {
      case Next::Wait: return;
      case Next::Again: next = m_ops.back()->Send(); continue;
      case Next::Done:
      case Next::Failed: {
        m_ops.pop_back();
        const bool ok = next == Next::Done;
        if (m_ops.empty()) {
          m_phase = Phase::Idle;
          emit finished(ok);
          return;
        }
        next = m_ops.back()->Reply(ok);
        continue;
      }
    }
  }
}

void TUploadRun::driveLater(bool outcome) {
  QMetaObject::invokeMethod(this, [this, outcome] { drive(outcome); }, Qt::QueuedConnection);
}

void TUploadRun::Start() {
  if (Running()) return;
  m_cancelled = false;
  m_cancelWanted = false;
  begin(std::make_unique<UploadOp>(*this));
}

void TUploadRun::StartDeleting(const QStringList &remoteNames) {
  if (Running()) return;
  m_cancelled = false;
  m_cancelWanted = false;
  begin(std::make_unique<DeleteOp>(*this, remoteNames));
}

// ---- what the operations share ----

void TUploadRun::setStatus(const QString &text) { emit status(text); }

void TUploadRun::tell(const QString &text) {
  if (!m_cancelled) emit message(text);
}

void TUploadRun::showProgress(qint64 withinFile) {
  m_fileBytes = withinFile;
  const qint64 done = std::min(m_bytesTotal, m_bytesDone + std::max<qint64>(0, withinFile));
  emit progress(done, m_bytesTotal);
}

void TUploadRun::tellFile(const TUploadItem &item, const QString &why) { emit fileDone(item, why); }

TransferType TUploadRun::TransferModeFor(const QString &fileName) {
  return IsTextFileName(fileName) ? ttAsciiTransfer : ttBinaryTransfer;
}

// One upload to an entry at a time, in this program or another: a second
// would take the first's temporary files for left-overs and delete them,
// and the two journals would each miss the other's files. The lock file
// lies beside the entry's journal; the system lets it go when its holder
// ends, however it ends.
bool TUploadRun::takeEntry() {
  const QString file = TPublishJournal::FileNameFor(ServerEntry.Name) + QStringLiteral(".lock");
  MakeFolderPath(TPublishJournal::Folder(), 0700);
  m_entryLock = std::make_unique<FileLock>(file, FileLock::Wait::No);
  // Without a lock file to be had (a folder that cannot be written), the
  // journal cannot be kept either: the upload goes on as without one.
  if (m_entryLock->ok() || !m_entryLock->busy()) return true;
  m_entryLock.reset();
  return false;
}

QString TUploadRun::SummaryText() const { return LoadStr(224).arg(m_sent).arg(m_unchanged); }

TlsMode TUploadRun::SecurityFor(const tWWWServerType &entry) { return EntrySecurity(entry); }

QString TUploadRun::CertificateQuestion(const QString &host, const TlsCertificate &c, bool changed) {
  const auto day = [](const QDateTime &t) { return t.toUTC().date().toString(Qt::ISODate); };
  // The names come from the server: nothing in them may act on the window.
  return LoadStr(changed ? 242 : 241).arg(host, c.Problem) + QStringLiteral("\r\n\r\n") +
         LoadStr(243).arg(DropControls(c.Subject), DropControls(c.Issuer), day(c.NotBefore), day(c.NotAfter),
                          c.Fingerprint) +
         QStringLiteral("\r\n\r\n") + LoadStr(244);
}

QString TUploadRun::HostKeyQuestionText(const HostKeyQuestion &q) {
  const QString host = KnownHosts::displayName(q.host, q.port);
  QString file = q.knownHostsFile;
  const QString home = QDir::homePath() + QLatin1Char('/');
  if (file.startsWith(home)) file = QStringLiteral("~/") + file.mid(home.size());
  return LoadStr(311).arg(host) + QStringLiteral("\r\n\r\n") +
         LoadStr(312).arg(q.key.typeLabel(), q.key.fingerprint()) + QStringLiteral("\r\n\r\n") + LoadStr(313).arg(file);
}

QString TUploadRun::UnopenedPasswordText() {
  const QString key = KeyProblemText();
  return key.isEmpty() ? LoadStr(335) : LoadStr(335) + QStringLiteral("\r\n\r\n") + key;
}

TConnectSettings TUploadRun::connectSettings() const {
  TConnectSettings s = EntrySettings(ServerEntry);
  s.TrustedHostKey = TrustedHostKey;
  s.AskCertificate = listening(&TUploadRun::certificateQuestion);
  s.AskHostKey = listening(&TUploadRun::hostKeyQuestion);
  s.AskPassphrase = listening(&TUploadRun::passphraseQuestion);
  s.AskPassword = listening(&TUploadRun::passwordQuestion);
  return s;
}

void TUploadRun::chooseTransport() {
  m_t = IsSftpEntry(ServerEntry) ? static_cast<TUploadTransport *>(&m_sftpTransport) : &m_ftpTransport;
}

QString TUploadRun::failureReason() const {
  const QString reason = m_t->LastErrorString();
  return reason.isEmpty() || m_t->Cancelled() ? LoadStr(216) : reason;
}

bool TUploadRun::holdsFile(const Pending &p, qint64 size) const {
  const TFileDigest &d = p.digest;
  const bool text = m_t->SendsAsText(p.item.RemoteName);
  return size == d.Size || (text && (size == d.CrLfSize() || size == d.LfSize()));
}

QString TUploadRun::failureFor(const Pending &p) const {
  QString why = failureReason();
  if (!p.temporary.isEmpty()) why.replace(p.temporary, p.item.RemoteName);
  return why;
}

void TUploadRun::saveJournal() {
  // A journal that cannot be written costs a full upload next time, no more:
  // it never says more than the server holds.
  if (!m_journal) return;
  QElapsedTimer took;
  took.start();
  m_journal->Save();
  m_saveNs = took.nsecsElapsed();
  m_sinceSaved.start();
  m_journalUnsaved = false;
}

// News that may wait for the next batch.
void TUploadRun::saveJournalInBatch() {
  m_journalUnsaved = true;
  if (m_sinceSaved.isValid() && m_sinceSaved.nsecsElapsed() < std::max(kJournalBatchNs, kJournalCostShare * m_saveNs))
    return;
  saveJournal();
}

// The files from `from` on were not put in place: the server keeps the
// version the journal knew.
void TUploadRun::keepUnplaced(const QList<Pending> &sending, qsizetype from) {
  for (qsizetype i = from; i < sending.size(); ++i) {
    const auto known = m_journal->Files.find(sending[i].item.RemoteName);
    if (known != m_journal->Files.end() && known->Sha256.isEmpty()) known->Sha256 = sending[i].before;
  }
}

void TUploadRun::record(const Pending &p) {
  m_placed.insert(p.item.RemoteName);
  TJournalFile file;
  file.Size = p.digest.Size;
  file.Modified = p.digest.Modified;
  file.Sha256 = p.digest.Sha256;
  file.Pages = m_journal->Files.value(p.item.RemoteName).Pages;
  if (!file.Pages.contains(m_plan.Page.RemoteName)) file.Pages.append(m_plan.Page.RemoteName);
  m_journal->Files.insert(p.item.RemoteName, file);
  m_journal->Temporary.removeAll(p.temporary);
}

// The page uses what it names now and nothing else; a file no page uses
// any more is stale.
void TUploadRun::updatePages(const QString &page) {
  QSet<QString> named;
  for (const TUploadItem &item : m_plan.Resources)
    if (item.Refused.isEmpty()) named.insert(item.RemoteName);
  named.insert(m_plan.Page.RemoteName);
  m_stale.clear();
  for (auto it = m_journal->Files.begin(); it != m_journal->Files.end(); ++it) {
    if (named.contains(it.key())) {
      if (!it->Pages.contains(page)) it->Pages.append(page);
    } else {
      it->Pages.removeAll(page);
    }
    if (it->Pages.isEmpty()) m_stale.append(it.key());
  }
}

bool TUploadRun::finishRun(bool ok, const QString &text) {
  m_phase = Phase::Idle;
  if (m_journalUnsaved) saveJournal();
  // After a Cancel the status line keeps saying so.
  if (!m_cancelled) setStatus(LoadStr(209));
  if (m_t->Connected()) m_t->Disconnect();
  setStatus(m_cancelled ? LoadStr(203) : LoadStr(211));
  if (!text.isEmpty()) tell(text);
  return ok && !m_cancelled;
}

// ---- Cancel and the answers ----

void TUploadRun::Cancel() {
  if (!Running()) return;
  switch (m_phase) {
    case Phase::Swapping:
      // Half the new files in place beside the old page is what Cancel
      // must not leave; the swap is short.
      if (!m_cancelWanted) setStatus(LoadStr(290));
      m_cancelWanted = true;
      return;
    case Phase::Checking:
      // The files are in place: only the look at the Web ends.
      m_cancelWanted = true;
      m_check.Cancel();
      return;
    case Phase::Cleaning:
      m_cleanupStopped = true;
      m_cancelled = true;
      if (m_t->Connected()) m_t->Disconnect();
      m_t->Abort();
      return;
    case Phase::Waiting:
    case Phase::Asking:
      // Nothing runs on the server: the wait (for another upload, for the
      // user's password) ends here.
      if (m_cancelled) return;
      m_cancelled = true;
      m_passwordAsked = false;
      m_retry.stop();
      setStatus(LoadStr(203));
      driveLater(false);
      return;
    case Phase::Idle:
    case Phase::Sending: break;
  }
  if (m_cancelled) return;
  m_cancelled = true;
  if (m_t->Connected()) m_t->Disconnect();
  m_t->Abort();
  setStatus(LoadStr(203));
}

void TUploadRun::Close() {
  m_check.Cancel();
  m_retry.stop();
  // A session closed while it runs ends without a word more; what it
  // leaves on the server is what a killed one leaves, which the next one
  // clears up.
  m_ops.clear();
  m_entryLock.reset();
  for (TUploadTransport *t : {static_cast<TUploadTransport *>(&m_ftpTransport),
                              static_cast<TUploadTransport *>(&m_sftpTransport)}) {
    if (t->Connected()) t->Disconnect();
    t->Abort();
  }
}

// Answers go on from the event loop, whenever they come: an answer given
// inside the question's own handler does not run the session from there.
void TUploadRun::AnswerCertificate(bool trust) {
  if (trust) {
    // The entry keeps it, here and in the store, so the next upload does
    // not ask again.
    const QString fingerprint = m_ftpTransport.Certificate().Fingerprint;
    ServerEntry.TrustedCertificate = fingerprint;
    WriteServerValue(ServerEntry.Name, QStringLiteral("TrustedCertificate"), fingerprint);
  }
  QMetaObject::invokeMethod(this, [this, trust] { m_ftpTransport.AnswerCertificate(trust); }, Qt::QueuedConnection);
}

void TUploadRun::AnswerHostKey(bool trust) {
  QMetaObject::invokeMethod(this, [this, trust] { m_sftpTransport.AnswerHostKey(trust); }, Qt::QueuedConnection);
}

void TUploadRun::AnswerPassphrase(const std::optional<QString> &passphrase) {
  QMetaObject::invokeMethod(
      this, [this, passphrase] { m_sftpTransport.AnswerPassphrase(passphrase); }, Qt::QueuedConnection);
}

void TUploadRun::AnswerPassword(const std::optional<QString> &password) {
  // For the rest of this upload: a quiet reconnection must not ask again.
  if (password) ServerEntry.Password = *password;
  if (m_passwordAsked) {
    // The session's own question, before it connects.
    m_passwordAsked = false;
    if (!m_cancelled) driveLater(password.has_value());
    return;
  }
  QMetaObject::invokeMethod(this, [this, password] { m_sftpTransport.AnswerPassword(password); }, Qt::QueuedConnection);
}

}  // namespace vx
