#include "publish/UploadRun.h"

#include "app/Settings.h"
#include "app/Strings.h"
#include "ftp/FtpSettings.h"
#include "net/ServerText.h"
#include "platform/FileLock.h"
#include "platform/SafeFile.h"
#include "publish/OpenedFile.h"
#include "publish/ServerAddress.h"
#include "publish/UploadChanges.h"
#include "sftp/KnownHosts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace vx {

namespace {

constexpr int kStepsPerFile = 100;
// The journal's news is written at most this often...
constexpr qint64 kJournalBatchNs = 500'000'000;
// ...and so that writing it takes at most a tenth of the time, however
// large the site: its cost stays linear in the files sent.
constexpr qint64 kJournalCostShare = 10;
// A message names at most this many files; the rest are counted.
constexpr int kListedFiles = 12;

// A message: its first line, then one line per file, then what it means.
QString listMessage(const QString &first, const QStringList &files, const QString &last = QString()) {
  QString text = first;
  for (qsizetype i = 0; i < files.size() && i < kListedFiles; ++i) text += QStringLiteral("\r\n") + files[i];
  if (files.size() > kListedFiles) text += QStringLiteral("\r\n") + LoadStr(218).arg(files.size() - kListedFiles);
  if (!last.isEmpty()) text += QStringLiteral("\r\n\r\n") + last;
  return text;
}

QString listLine(const TUploadItem &item, const QString &why) {
  TUploadItem shown = item;
  shown.Refused = why;
  return UploadListLine(shown);
}

}  // namespace

TUploadRun::TUploadRun() {
  for (TUploadTransport *t : {static_cast<TUploadTransport *>(&m_ftpTransport),
                              static_cast<TUploadTransport *>(&m_sftpTransport)})
    t->OnProgress = [this](qint64 done, qint64 total) { progress(m_filesDone, done, total); };
}

TUploadRun::~TUploadRun() {
  m_ftpTransport.OnProgress = nullptr;
  m_sftpTransport.OnProgress = nullptr;
}

void TUploadRun::status(const QString &text) {
  if (OnStatus) OnStatus(text);
}

void TUploadRun::message(const QString &text) {
  if (!m_cancelled && OnMessage) OnMessage(text);
}

void TUploadRun::progress(int files, qint64 done, qint64 total) {
  if (!OnProgress) return;
  int within = 0;
  if (total > 0) within = static_cast<int>(std::clamp<qint64>(done * kStepsPerFile / total, 0, kStepsPerFile - 1));
  OnProgress(files * kStepsPerFile + within, std::max(1, m_filesToSend) * kStepsPerFile);
}

void TUploadRun::fileDone(const TUploadItem &item, const QString &why) {
  if (OnFileDone) OnFileDone(item, why);
}

TransferType TUploadRun::TransferModeFor(const QString &fileName) {
  return IsTextFileName(fileName) ? ttAsciiTransfer : ttBinaryTransfer;
}

bool TUploadRun::RunUpload() {
  m_liveCheck = {};
  m_stale.clear();
  m_placed.clear();
  if (!takeEntry()) return false;
  const bool ok = ConnectToServer();
  const bool sent = ok && !m_cancelled && SendFiles() && !m_cancelled;
  m_entryLock.reset();  // the journal is written: the next upload may go
  m_t->Remember(ServerEntry);
  if (sent && Verify && !m_cancelWanted) checkLive();
  if (sent) status(LoadStr(211) + QLatin1Char(' ') + SummaryText());
  return sent;
}

// One upload to an entry at a time, in this program or another: a second
// would take the first's temporary files for left-overs and delete them,
// and the two journals would each miss the other's files. The lock file
// lies beside the entry's journal; the system lets it go when its holder
// ends, however it ends.
bool TUploadRun::takeEntry() {
  const QString file = TPublishJournal::FileNameFor(ServerEntry.Name) + QStringLiteral(".lock");
  MakeFolderPath(TPublishJournal::Folder(), 0700);
  const auto tryLock = [&] {
    m_entryLock = std::make_unique<FileLock>(file, FileLock::Wait::No);
    // Without a lock file to be had (a folder that cannot be written), the
    // journal cannot be kept either: the upload goes on as without one.
    return m_entryLock->ok() || !m_entryLock->busy();
  };
  if (tryLock()) return true;
  if (!WaitForOtherUpload) {
    message(LoadStr(352));
    return false;
  }
  const Phase was = m_phase;
  m_phase = Phase::Waiting;
  status(LoadStr(353));
  if (OnWaiting) OnWaiting();
  QTimer again;  // wakes the wait to try once more
  again.start(100);
  bool taken = false;
  while (!m_cancelled && !(taken = tryLock())) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  m_phase = was;
  if (!taken) m_entryLock.reset();
  return taken;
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

// Connects, putting the connection's questions to the user; a "no" ends
// the upload as Cancel does.
bool TUploadRun::connect() {
  if (m_t->Connect(true)) return true;
  if (m_t->Declined()) Cancel();  // the user's own choice: nothing more to say
  return false;
}

bool TUploadRun::ConnectToServer() { return openSession(false); }

QString TUploadRun::UnopenedPasswordText() {
  const QString key = KeyProblemText();
  return key.isEmpty() ? LoadStr(335) : LoadStr(335) + QStringLiteral("\r\n\r\n") + key;
}

// Logs in and changes into the entry's directory. Quiet: for removing what
// a failed upload left, after a Cancel too; no message, no folder made.
bool TUploadRun::openSession(bool quiet) {
  const tWWWServerType &e = ServerEntry;
  const bool cleaning = m_phase == Phase::Cleaning;
  auto stopped = [&] { return cleaning ? m_cleanupStopped : m_cancelled; };
  // A password stored sealed under a key this computer cannot use is asked
  // for as a missing one is, and never sent empty. Over SFTP the user's
  // keys come first: it is asked for when the server wants it.
  const bool unopened = e.Password.isEmpty() && !e.UnopenedPassword.isEmpty();
  if (unopened && !quiet && !IsSftpEntry(e)) {
    const std::optional<QString> typed = OnPasswordQuestion ? OnPasswordQuestion() : std::nullopt;
    if (!typed) {
      if (OnPasswordQuestion)
        Cancel();
      else
        message(UnopenedPasswordText());
      return false;
    }
    ServerEntry.Password = *typed;
  }
  if (!quiet) status(LoadStr(204) + e.Address);
  m_t = IsSftpEntry(e) ? static_cast<TUploadTransport *>(&m_sftpTransport) : &m_ftpTransport;
  TConnectQuestions questions;
  questions.Certificate = OnCertificateQuestion;
  questions.HostKey = OnHostKeyQuestion;
  questions.Passphrase = OnPassphrase;
  questions.Password = OnPasswordQuestion;
  questions.TrustedHostKey = TrustedHostKey;
  questions.Notice = [this](const QString &text) { message(text); };
  m_t->Configure(ServerEntry, questions);
  // Quiet: whatever was asked about is trusted by now.
  if (!(quiet ? m_t->Connect(false) : connect())) {
    if (!quiet && !m_cancelled) {
      const QString text = unopened && m_t->LoginRefused() ? UnopenedPasswordText() : m_t->ConnectFailureText();
      if (!text.isEmpty()) message(text);
    }
    return false;
  }
  if (!quiet) {
    m_t->Remember(ServerEntry);
    status(LoadStr(204) + e.Address);
  }
  if (!e.Directory.isEmpty() && !stopped()) {
    if (!e.FlatDir && !quiet) m_t->MakeDir(e.Directory);  // it may exist already
    if (!m_t->ChangeDir(e.Directory) && !stopped()) {
      if (!quiet) message(LoadStr(205) + QStringLiteral("\r\n") + LoadStr(206));
      m_t->Abort();
      if (m_t->Connected()) m_t->Disconnect();
      return false;
    }
  }
  return !stopped();
}

QString TUploadRun::failureReason() const {
  const QString reason = m_t->LastErrorString();
  return reason.isEmpty() || m_t->Cancelled() ? LoadStr(216) : reason;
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

bool TUploadRun::finish(bool ok, const QString &text) {
  m_phase = Phase::Idle;
  if (m_journalUnsaved) saveJournal();
  // After a Cancel the status line keeps saying so.
  if (!m_cancelled) status(LoadStr(209));
  if (m_t->Connected()) m_t->Disconnect();
  status(m_cancelled ? LoadStr(203) : LoadStr(211));
  if (!text.isEmpty()) message(text);
  return ok && !m_cancelled;
}

// What the server holds under `name`, by SIZE where it tells sizes, else
// by a listing of that one name. Absent: it holds nothing there; a size of
// -1: the listing does not say; nullopt: the connection failed.
std::optional<qint64> TUploadRun::storedSize(const QString &name) {
  qint64 size = -1;
  if (m_hasSize) {
    if (m_t->Size(name, size)) return size;
    if (!m_t->Connected()) return std::nullopt;
    // Refused: the file is not there, or the server will not tell sizes
    // after all (it listed SIZE among its features); the listing decides.
  }
  if (m_t->Listed(name, size)) {
    if (!m_t->Connected()) return std::nullopt;
    // Listed though SIZE was refused: it is SIZE that does not work here.
    m_hasSize = false;
    return size;
  }
  if (!m_t->Connected()) return std::nullopt;
  return kAbsent;
}

bool TUploadRun::holds(const Pending &p, const QString &name, QString &why) {
  const std::optional<qint64> size = storedSize(name);
  if (!size) {
    why = failureReason();
    return false;
  }
  if (*size == kAbsent) {
    why = name == p.temporary ? LoadStr(216) : LoadStr(342);
    return false;
  }
  if (*size < 0) return true;  // listed, without a size
  const TFileDigest &d = p.digest;
  // A text file may be kept with other line ends than it travelled with.
  const bool text = m_t->SendsAsText(p.item.RemoteName);
  if (*size == d.Size || (text && (*size == d.CrLfSize() || *size == d.LfSize()))) return true;
  why = name == p.temporary ? LoadStr(280).arg(*size).arg(d.Size) : LoadStr(342);
  return false;
}

bool TUploadRun::sendOne(Pending &p, QString &why) {
  // Opened once: the file checked, digested and sent is one and the same,
  // whatever becomes of its name meanwhile. What is recorded of it is what
  // went.
  const TOpenedFile file(p.local, m_canonicalFolder);
  if (file.ok()) p.digest = file.digest(IsTextFileName(p.item.RemoteName));
  if (!file.ok() || !p.digest.Ok) {
    why = file.ok() ? LoadStr(278) : file.refusal();
    return false;
  }
  if (p.isPage) m_pageSent = file.bytes();
  if (!m_t->Put(file.path(), p.temporary, m_t->SendsAsText(p.item.RemoteName))) {
    why = failureReason().replace(file.path(), p.local);
    return false;
  }
  return holds(p, p.temporary, why);
}

// A server may say it renamed a file and not have done it: the name must
// now hold the new file, and the temporary one be gone.
bool TUploadRun::tookItsName(const Pending &p, QString &why) {
  if (!holds(p, p.item.RemoteName, why)) return false;
  // SIZE still works here, and told the temporary file's size before the
  // rename: refused now, that name is gone, and no listing (a data
  // connection a file) need say so.
  qint64 size = 0;
  if (m_hasSize && !m_t->Size(p.temporary, size)) {
    if (m_t->Connected()) return true;
    why = failureReason();
    return false;
  }
  const std::optional<qint64> left = m_hasSize ? std::optional<qint64>(size) : storedSize(p.temporary);
  if (!left) {
    why = failureReason();
    return false;
  }
  if (*left == kAbsent) return true;
  why = LoadStr(342);
  return false;
}

bool TUploadRun::putInPlace(const Pending &p, QString &why) {
  const QString &name = p.item.RemoteName;
  QString reply;
  auto refused = [&] {
    why = m_t->Connected() ? LoadStr(291).arg(DropControls(reply.isEmpty() ? m_t->LastReply() : reply))
                            : failureReason();
    return false;
  };
  if (!m_renameOverRefused) {
    if (m_t->Rename(p.temporary, name)) return true;
    reply = m_t->LastReply();
    if (!m_t->Connected()) return refused();
  }
  // Only a file steps aside: a folder of that name is no old version of it.
  qint64 existing = 0;
  if (!m_t->Size(name, existing)) {
    if (m_renameOverRefused && m_t->Connected() && m_t->Rename(p.temporary, name)) return true;
    return refused();
  }
  // Some servers will not rename over an existing file: the old one steps
  // aside, and comes back should the new one not take its place. Until it
  // is gone the journal knows it as a temporary file (and the name it left
  // as one whose copy on the server is not known, since the upload began).
  const QString aside = TPublishJournal::TemporaryNameFor(name);
  auto restore = [&] {
    m_journal->Temporary.removeAll(aside);
    saveJournalInBatch();
  };
  m_journal->Temporary.append(aside);
  saveJournal();
  if (!m_t->Rename(name, aside)) {
    restore();
    return refused();
  }
  if (m_t->Rename(p.temporary, name)) {
    m_renameOverRefused = true;
    if (m_t->Delete(aside)) m_journal->Temporary.removeAll(aside);
    return true;
  }
  refused();
  if (m_t->Connected() && m_t->Rename(aside, name)) restore();
  return false;
}

void TUploadRun::removeTemporary(QStringList names) {
  if (names.isEmpty() || !m_journal) return;
  const Phase was = m_phase;
  m_phase = Phase::Cleaning;
  m_cleanupStopped = false;
  status(LoadStr(282));
  if (!m_t->Connected()) {
    // Once more when the first try fails at once: what the cancelled
    // session left to come in (its connection's end, the aborted command's
    // reply) can end it, and the files must not stay behind for that. A
    // server that does not answer is not waited for twice.
    QElapsedTimer tried;
    tried.start();
    if (!openSession(true) && !m_cleanupStopped && tried.elapsed() < 2000) openSession(true);
  }
  for (const QString &name : names) {
    if (m_cleanupStopped || !m_t->Connected()) break;
    // Refused with the connection alive: it is not there (its upload was
    // refused before it began).
    if (m_t->Delete(name) || m_t->Connected()) m_journal->Temporary.removeAll(name);
  }
  saveJournal();
  m_phase = was;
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

// The pages in the entry's folder on the server, read there, and which of
// `names` each names (any mention of the name counts, in any letter case,
// with its %-escapes and backslashes undone): false, with `why`, when they
// cannot all be read.
bool TUploadRun::namedByServerPages(const QStringList &names, QHash<QString, QString> &namedBy, QString &why) {
  // Far more than a site of this program's pages has, and far larger.
  constexpr qsizetype kMostPages = 500;
  constexpr qint64 kLargestPage = 4 << 20;
  status(LoadStr(348));
  QStringList listed;
  if (!m_t->CanRead() || !m_t->ListNames(listed)) {
    why = m_t->Connected() ? LoadStr(349) : failureReason();
    return false;
  }
  static const QStringList kPageExtensions{"html", "htm", "shtml", "xhtml"};
  QStringList pages;
  for (const QString &name : listed)
    if (kPageExtensions.contains(QFileInfo(name).suffix().toLower()) && !TPublishJournal::IsTemporaryName(name))
      pages.append(name);
  if (pages.size() > kMostPages) {
    why = LoadStr(349);
    return false;
  }
  for (const QString &page : pages) {
    QByteArray bytes;
    if (m_cancelled || !m_t->Get(page, bytes, kLargestPage)) {
      why = m_t->Connected() ? LoadStr(350).arg(page) : failureReason();
      return false;
    }
    QString text = QUrl::fromPercentEncoding(bytes).toLower();
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QString &name : names)
      if (!namedBy.contains(name) && text.contains(name.toLower())) namedBy.insert(name, page);
  }
  return true;
}

bool TUploadRun::deleteStale(const QStringList &asked) {
  // A copy: `asked` may be m_stale itself, which changes on the way.
  const QStringList names = asked;
  if (names.isEmpty()) return true;
  bool all = true;
  // The journal knows only the pages sent since it was started (on this
  // computer, since it was last lost): a file goes only when no page on
  // the server names it, whoever sent that page.
  QHash<QString, QString> namedBy;
  QString unread;
  const bool read = namedByServerPages(names, namedBy, unread);
  status(LoadStr(286));
  QList<std::pair<QString, QByteArray>> deleting;  // and its digest
  for (const QString &name : names) {
    // Only what no page of ours uses: never a file a page names.
    const auto known = m_journal->Files.find(name);
    if (known == m_journal->Files.end() || !known->Pages.isEmpty()) continue;
    if (!read || namedBy.contains(name)) {
      all = false;
      if (read) {
        // A page of the site uses it after all: it is no longer stale.
        known->Pages.append(namedBy.value(name));
        m_stale.removeAll(name);
      }
      if (OnFileDeleted) OnFileDeleted(name, read ? LoadStr(351).arg(namedBy.value(name)) : unread);
      continue;
    }
    // Until it is known to be gone, a file about to be deleted is one whose
    // copy on the server is not known: a page that names it again sends it.
    deleting.append({name, std::exchange(known->Sha256, QByteArray())});
  }
  saveJournal();
  for (const auto &[name, digest] : deleting) {
    const auto known = m_journal->Files.find(name);
    if (m_cancelled || !m_t->Connected()) {
      known->Sha256 = digest;  // not tried: it is there as it was
      all = false;
      continue;
    }
    QString why;
    qint64 size = 0;
    if (m_t->Delete(name)) {
      m_journal->Files.erase(known);
    } else if (m_t->Connected() && !m_t->Size(name, size) && m_t->Connected()) {
      // Refused, and the server knows no such file: it was removed by
      // other means.
      m_journal->Files.erase(known);
    } else {
      // Refused: it stays as it was (unless the connection went meanwhile).
      if (m_t->Connected()) known->Sha256 = digest;
      why = m_t->Connected() ? LoadStr(287) : failureReason();
      all = false;
    }
    if (why.isEmpty()) m_stale.removeAll(name);
    if (OnFileDeleted) OnFileDeleted(name, why);
  }
  saveJournal();
  return all;
}

bool TUploadRun::DeleteFiles(const QStringList &remoteNames) {
  if (!takeEntry()) return false;
  const auto release = qScopeGuard([this] { m_entryLock.reset(); });
  m_journal.emplace(ServerEntry);
  if (m_journal->Load() != TPublishJournal::LoadResult::Loaded) return false;
  m_stale.clear();
  for (auto it = m_journal->Files.cbegin(); it != m_journal->Files.cend(); ++it)
    if (it->Pages.isEmpty()) m_stale.append(it.key());
  if (!openSession(false)) return false;
  const bool ok = deleteStale(remoteNames);
  return finish(ok, QString());
}

void TUploadRun::checkLive() {
  const QString address = PageWebAddress(ServerEntry.URL, m_plan.Page.RemoteName);
  if (address.isEmpty()) return;
  m_phase = Phase::Checking;
  status(LoadStr(277).arg(address));
  m_liveCheck = m_check.Run(address, m_pageSent, IsTextFileName(m_plan.Page.LocalPath), m_pageBefore);
  // What was not sent now is what the journal says is there: it may have
  // gone from the server behind its back.
  QStringList unsent;
  for (const TUploadItem &item : m_plan.Resources)
    if (item.Refused.isEmpty() && !m_placed.contains(item.RemoteName)) unsent.append(item.RemoteName);
  if (m_liveCheck.Live() && !unsent.isEmpty()) {
    const QStringList missing = m_check.Missing(address, unsent);
    if (!missing.isEmpty()) {
      m_liveCheck.Result = TLiveCheckResult::Outcome::FilesMissing;
      m_liveCheck.Missing = missing;
      m_liveCheck.Text = TLiveCheck::MissingText(address, missing);
    }
  }
  m_phase = Phase::Idle;
  status(LoadStr(211));
}

bool TUploadRun::SendFiles() {
  const QString htmlFolder = HtmlFolder.isEmpty() ? HTMLFolder() : HtmlFolder;
  m_canonicalFolder = QFileInfo(htmlFolder).canonicalFilePath();
  const bool flat = ServerEntry.FlatDir;
  const QString page = PageRemoteName(PageFile);
  m_plan = PlanUpload(PageFile, Resources, htmlFolder, flat);
  m_journal.emplace(ServerEntry);
  m_journalFound = m_journal->Load();
  const bool known = *m_journalFound == TPublishJournal::LoadResult::Loaded;
  m_filesDone = 0;
  m_filesToSend = 0;
  m_sent = 0;
  m_unchanged = 0;
  m_stale.clear();
  status(LoadStr(285));
  m_digests.clear();
  MarkChanges(m_plan, known ? &*m_journal : nullptr, flat, &m_digests);
  progress(0);
  status(LoadStr(207));

  // A file that should go but cannot (missing, unreadable) keeps the whole
  // page off the server: it would show a page that names what is not there.
  // A file outside the HTML folder is never sent, by design: the page goes
  // without it. Without the page itself nothing can go.
  if (!m_plan.Page.Refused.isEmpty()) {
    fileDone(m_plan.Page, m_plan.Page.Refused);
    return finish(false, LoadStr(208) + QStringLiteral("\r\n\r\n") + listLine(m_plan.Page, m_plan.Page.Refused) +
                             QStringLiteral("\r\n\r\n") + LoadStr(279));
  }
  QStringList refused;
  for (const TUploadItem &item : m_plan.Resources)
    if (!item.Refused.isEmpty()) {
      fileDone(item, item.Refused);
      if (!item.OutsideFolder) refused.append(listLine(item, item.Refused));
    }
  if (!refused.isEmpty()) return finish(false, listMessage(LoadStr(213), refused, LoadStr(279)));

  // The page: in flat mode from a copy whose links name files beside it.
  QString pageLocal = m_plan.Page.LocalPath;
  const FileContents pageText = ReadRegularFile(pageLocal);
  if (!pageText.ok()) return finish(false, LoadStr(208) + QStringLiteral("\r\n\r\nError reading from ") + pageLocal);
  m_pageSent = pageText.bytes;
  if (flat) {
    pageLocal = FlatPageFileName(pageLocal);
    m_pageSent = FlattenPageText(pageText.bytes);
    if (!WriteFileAtomically(pageLocal, m_pageSent))
      return finish(false, LoadStr(208) + QStringLiteral("\r\n\r\nError writing to ") + pageLocal);
  }
  m_pageBefore = known && m_journal->Files.contains(page) ? m_journal->Files.value(page).Sha256 : QByteArray();

  // What goes: new and changed files (or all), the page last.
  QList<Pending> sending;
  auto consider = [&](const TUploadItem &item, const QString &local, bool isPage) {
    if (!item.Refused.isEmpty()) return;  // told already
    if (!SendAll && item.Change == TChange::Unchanged) {
      ++m_unchanged;
      fileDone(item, QString());
      return;
    }
    sending.append({item, local, QString(), m_digests.value(item.RemoteName), isPage, QByteArray()});
  };
  for (const TUploadItem &item : m_plan.Resources) consider(item, item.LocalPath, false);
  consider(m_plan.Page, pageLocal, true);
  m_filesToSend = static_cast<int>(sending.size());
  progress(0);

  // What an earlier run could not remove.
  removeTemporary(m_journal->Temporary);
  if (m_cancelled) return finish(false, {});

  if (!sending.isEmpty()) {
    m_hasSize = m_t->CanTellSize();
    if (!m_t->Connected()) return finish(false, m_cancelled ? QString() : LoadStr(208) + QStringLiteral("\r\n\r\n") + failureReason());
    if (!flat) {
      // The folders the files sent need, parents first.
      QSet<QString> needed;
      for (const Pending &p : sending)
        for (qsizetype slash = p.item.RemoteName.indexOf(QLatin1Char('/')); slash > 0;
             slash = p.item.RemoteName.indexOf(QLatin1Char('/'), slash + 1))
          needed.insert(p.item.RemoteName.left(slash));
      for (const QString &folder : m_plan.Folders) {
        if (m_cancelled) break;
        if (needed.contains(folder)) m_t->MakeDir(folder);  // it may exist already
      }
    }
    // The temporary names are known before the first byte goes, so a run
    // that is killed leaves nothing the next one does not remove.
    for (Pending &p : sending) {
      p.temporary = TPublishJournal::TemporaryNameFor(p.item.RemoteName);
      m_journal->Temporary.append(p.temporary);
      // From its renaming on, the server may hold either version.
      const auto known = m_journal->Files.find(p.item.RemoteName);
      if (known != m_journal->Files.end()) {
        p.before = known->Sha256;
        known->Sha256.clear();
      }
    }
    saveJournal();
  }

  // Every file to its temporary name, checked.
  m_phase = Phase::Sending;
  qsizetype failed = -1;
  QString why;
  qsizetype started = 0;
  for (qsizetype i = 0; i < sending.size() && !m_cancelled; ++i) {
    started = i + 1;
    // The file on its way, by the name it takes on the server.
    status(LoadStr(223).arg(sending[i].item.RemoteName).arg(i + 1).arg(sending.size()));
    if (!sendOne(sending[i], why)) {
      failed = i;
      break;
    }
    progress(++m_filesDone);
  }
  if (m_cancelled || failed >= 0) {
    // The site stays as it was: nothing is renamed, and what arrived goes.
    QStringList temporary;
    for (qsizetype i = 0; i < sending.size(); ++i) {
      if (i < started) temporary.append(sending[i].temporary);
      else m_journal->Temporary.removeAll(sending[i].temporary);
    }
    if (!m_cancelled) {
      for (qsizetype i = 0; i < sending.size(); ++i) fileDone(sending[i].item, i == failed ? why : LoadStr(283));
    }
    keepUnplaced(sending, 0);
    removeTemporary(temporary);
    if (m_cancelled) return finish(false, {});
    const Pending &f = sending[failed];
    const QString text = f.isPage ? LoadStr(208) + QStringLiteral("\r\n\r\n") + why + QStringLiteral("\r\n\r\n") + LoadStr(279)
                                  : listMessage(LoadStr(213), {listLine(f.item, why)}, LoadStr(279));
    return finish(false, text);
  }

  // Into place: the files the page uses first, the page last.
  m_phase = Phase::Swapping;
  if (!sending.isEmpty()) status(LoadStr(281));
  for (qsizetype i = 0; i < sending.size(); ++i) {
    if (!putInPlace(sending[i], why) || !tookItsName(sending[i], why)) {
      fileDone(sending[i].item, why);
      QStringList rest;
      for (qsizetype j = i + 1; j < sending.size(); ++j) fileDone(sending[j].item, LoadStr(283));
      for (qsizetype j = i; j < sending.size(); ++j) rest.append(sending[j].temporary);
      // The one that failed may have lost its old copy on the way.
      keepUnplaced(sending, i + 1);
      removeTemporary(rest);
      m_cancelled = false;  // what happened is told, Cancel or not
      return finish(false, listMessage(LoadStr(284), {listLine(sending[i].item, why)},
                                       i == 0 ? LoadStr(279) : LoadStr(288)));
    }
    record(sending[i]);
    saveJournalInBatch();
    ++m_sent;
    fileDone(sending[i].item, QString());
  }
  m_phase = Phase::Idle;
  updatePages(page);
  if (Prune && !m_cancelWanted) deleteStale(m_stale);
  saveJournal();
  progress(std::max(1, m_filesToSend));
  return finish(true, {});
}

void TUploadRun::Cancel() {
  switch (m_phase) {
    case Phase::Swapping:
      // Half the new files in place beside the old page is what Cancel
      // must not leave; the swap is short.
      m_cancelWanted = true;
      status(LoadStr(290));
      return;
    case Phase::Checking: m_check.Cancel(); return;
    case Phase::Cleaning:
      m_cleanupStopped = true;
      m_cancelled = true;
      if (m_t->Connected()) m_t->Disconnect();
      m_t->Abort();
      return;
    case Phase::Idle:
    case Phase::Waiting:
    case Phase::Sending: break;
  }
  m_cancelled = true;
  if (m_t->Connected()) m_t->Disconnect();
  m_t->Abort();
  status(LoadStr(203));
}

void TUploadRun::Close() {
  m_check.Cancel();
  if (m_t->Connected()) m_t->Disconnect();
  m_t->Abort();
  QCoreApplication::processEvents();
}

}  // namespace vx
