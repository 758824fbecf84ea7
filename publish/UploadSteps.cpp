// The operations of a publishing session, one after the other as they
// run: the upload, the entry's lock, the session, the files (each sent,
// checked, put in place), the clearing up, the stale files, the live check
// and the deletion of chosen files.
#include "publish/UploadOps.h"

#include "app/Settings.h"
#include "app/Strings.h"
#include "net/ServerText.h"
#include "platform/SafeFile.h"
#include "publish/UploadChanges.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace vx {

namespace {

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

using Next = TUploadRun::Op::Next;

// ---- the upload ----

Next TUploadRun::UploadOp::Send() {
  r.m_liveCheck = {};
  r.m_stale.clear();
  r.m_placed.clear();
  step = 1;
  r.push(std::make_unique<LockOp>(r));
  return Next::Wait;
}

Next TUploadRun::UploadOp::Reply(bool ok) {
  switch (step) {
    case 1:
      if (!ok) return Next::Failed;
      step = 2;
      r.push(std::make_unique<OpenOp>(r, false));
      return Next::Wait;
    case 2:
      if (!ok || r.m_cancelled) return afterSending(false);
      step = 3;
      r.push(std::make_unique<SendFilesOp>(r));
      return Next::Wait;
    case 3: return afterSending(ok && !r.m_cancelled);
    default:
      if (m_sent) r.setStatus(LoadStr(211) + QLatin1Char(' ') + r.SummaryText());
      return m_sent ? Next::Done : Next::Failed;
  }
}

Next TUploadRun::UploadOp::afterSending(bool sent) {
  m_sent = sent;
  r.m_entryLock.reset();  // the journal is written: the next upload may go
  t().Remember(r.ServerEntry);
  step = 4;
  if (sent && r.Verify && !r.m_cancelWanted) {
    r.push(std::make_unique<CheckOp>(r));
    return Next::Wait;
  }
  return Reply(true);
}

// ---- the entry's lock ----

Next TUploadRun::LockOp::Send() {
  if (r.takeEntry()) return Next::Done;
  if (!r.WaitForOtherUpload) {
    r.tell(LoadStr(352));
    return Next::Failed;
  }
  r.m_phase = Phase::Waiting;
  r.m_retry.start();
  r.setStatus(LoadStr(353));
  emit r.waiting();
  return Next::Wait;
}

// The retry timer's tick, or a Cancel.
Next TUploadRun::LockOp::Reply(bool ok) {
  if (ok && !r.m_cancelled && !r.takeEntry()) return Next::Wait;
  r.m_retry.stop();
  r.m_phase = Phase::Idle;
  return ok && !r.m_cancelled ? Next::Done : Next::Failed;
}

// ---- the session ----

TUploadRun::OpenOp::OpenOp(TUploadRun &run, bool quiet)
    : Op(run), m_quiet(quiet), m_cleaning(run.m_phase == Phase::Cleaning) {}

bool TUploadRun::OpenOp::stopped() const { return m_cleaning ? r.m_cleanupStopped : r.m_cancelled; }

Next TUploadRun::OpenOp::Send() {
  const tWWWServerType &e = r.ServerEntry;
  // A password stored sealed under a key this computer cannot use is asked
  // for as a missing one is, and never sent empty. Over SFTP the user's
  // keys come first: it is asked for when the server wants it.
  m_unopened = e.Password.isEmpty() && !e.UnopenedPassword.isEmpty();
  if (m_unopened && !m_quiet && !IsSftpEntry(e)) {
    if (!r.listening(&TUploadRun::passwordQuestion)) {
      r.tell(UnopenedPasswordText());
      return Next::Failed;
    }
    step = 1;
    r.m_phase = Phase::Asking;
    r.m_passwordAsked = true;
    emit r.passwordQuestion();
    return Next::Wait;
  }
  return connect();
}

Next TUploadRun::OpenOp::connect() {
  const tWWWServerType &e = r.ServerEntry;
  if (!m_quiet) r.setStatus(LoadStr(204) + e.Address);
  // A Cancel may come from what the status line's change runs.
  if (stopped()) return Next::Failed;
  r.chooseTransport();
  TConnectSettings settings = r.connectSettings();
  if (m_quiet) settings.AskCertificate = settings.AskHostKey = settings.AskPassphrase = settings.AskPassword = false;
  t().Configure(settings);
  step = 2;
  t().Connect(!m_quiet);
  return Next::Wait;
}

Next TUploadRun::OpenOp::Reply(bool ok) {
  const tWWWServerType &e = r.ServerEntry;
  switch (step) {
    case 1:  // the password, or none
      r.m_phase = Phase::Idle;
      if (!ok) {
        r.Cancel();  // the user's own choice: nothing more to say
        return Next::Failed;
      }
      return connect();
    case 2:
      if (!ok) {
        // A "no" to the connection's question ends the upload as Cancel
        // does.
        if (!m_quiet && t().Declined()) r.Cancel();
        if (!m_quiet && !r.m_cancelled) {
          const QString text = m_unopened && t().LoginRefused() ? UnopenedPasswordText() : t().ConnectFailureText();
          if (!text.isEmpty()) r.tell(text);
        }
        return Next::Failed;
      }
      if (!m_quiet) {
        t().Remember(r.ServerEntry);
        r.setStatus(LoadStr(204) + e.Address);
      }
      if (e.Directory.isEmpty() || stopped()) return stopped() ? Next::Failed : Next::Done;
      if (!e.FlatDir && !m_quiet) {
        step = 3;
        t().MakeDir(e.Directory);  // it may exist already
        return Next::Wait;
      }
      [[fallthrough]];
    case 3:
      step = 4;
      t().ChangeDir(e.Directory);
      return Next::Wait;
    default:
      if (!ok && !stopped()) {
        if (!m_quiet) r.tell(LoadStr(205) + QStringLiteral("\r\n") + LoadStr(206));
        t().Abort();
        if (t().Connected()) t().Disconnect();
        return Next::Failed;
      }
      return stopped() ? Next::Failed : Next::Done;
  }
}

// ---- the files ----

Next TUploadRun::SendFilesOp::Send() {
  if (step == 0) return prepare();
  return Next::Wait;
}

Next TUploadRun::SendFilesOp::prepare() {
  const QString htmlFolder = r.HtmlFolder.isEmpty() ? HTMLFolder() : r.HtmlFolder;
  r.m_canonicalFolder = QFileInfo(htmlFolder).canonicalFilePath();
  const bool flat = r.ServerEntry.FlatDir;
  m_page = PageRemoteName(r.PageFile);
  r.m_plan = PlanUpload(r.PageFile, r.Resources, htmlFolder, flat);
  r.m_journal.emplace(r.ServerEntry);
  r.m_journalFound = r.m_journal->Load();
  const bool known = *r.m_journalFound == TPublishJournal::LoadResult::Loaded;
  r.m_bytesTotal = r.m_bytesDone = r.m_fileBytes = 0;
  r.m_sent = 0;
  r.m_unchanged = 0;
  r.m_stale.clear();
  r.setStatus(LoadStr(285));
  r.m_digests.clear();
  MarkChanges(r.m_plan, known ? &*r.m_journal : nullptr, flat, &r.m_digests);
  r.setStatus(LoadStr(207));

  // A file that should go but cannot (missing, unreadable) keeps the whole
  // page off the server: it would show a page that names what is not there.
  // A file outside the HTML folder is never sent, by design: the page goes
  // without it. Without the page itself nothing can go.
  const TUploadPlan &plan = r.m_plan;
  if (!plan.Page.Refused.isEmpty()) {
    r.tellFile(plan.Page, plan.Page.Refused);
    return fail(LoadStr(208) + QStringLiteral("\r\n\r\n") + listLine(plan.Page, plan.Page.Refused) +
                QStringLiteral("\r\n\r\n") + LoadStr(279));
  }
  QStringList refused;
  for (const TUploadItem &item : plan.Resources)
    if (!item.Refused.isEmpty()) {
      r.tellFile(item, item.Refused);
      if (!item.OutsideFolder) refused.append(listLine(item, item.Refused));
    }
  if (!refused.isEmpty()) return fail(listMessage(LoadStr(213), refused, LoadStr(279)));

  // The page: in flat mode from a copy whose links name files beside it.
  QString pageLocal = plan.Page.LocalPath;
  const FileContents pageText = ReadRegularFile(pageLocal);
  if (!pageText.ok()) return fail(LoadStr(208) + QStringLiteral("\r\n\r\nError reading from ") + pageLocal);
  r.m_pageSent = pageText.bytes;
  if (flat) {
    pageLocal = FlatPageFileName(pageLocal);
    r.m_pageSent = FlattenPageText(pageText.bytes);
    if (!WriteFileAtomically(pageLocal, r.m_pageSent))
      return fail(LoadStr(208) + QStringLiteral("\r\n\r\nError writing to ") + pageLocal);
  }
  r.m_pageBefore = known && r.m_journal->Files.contains(m_page) ? r.m_journal->Files.value(m_page).Sha256 : QByteArray();

  // What goes: new and changed files (or all), the page last.
  auto consider = [&](const TUploadItem &item, const QString &local, bool isPage) {
    if (!item.Refused.isEmpty()) return;  // told already
    if (!r.SendAll && item.Change == TChange::Unchanged) {
      ++r.m_unchanged;
      r.tellFile(item, QString());
      return;
    }
    m_sending.append({item, local, QString(), r.m_digests.value(item.RemoteName), isPage, QByteArray()});
    r.m_bytesTotal += m_sending.last().digest.Size;
  };
  for (const TUploadItem &item : plan.Resources) consider(item, item.LocalPath, false);
  consider(plan.Page, pageLocal, true);
  if (r.m_bytesTotal > 0) r.showProgress();

  // What an earlier run could not remove.
  step = 1;
  r.push(std::make_unique<CleanupOp>(r, r.m_journal->Temporary));
  return Next::Wait;
}

Next TUploadRun::SendFilesOp::Reply(bool ok) {
  switch (step) {
    case 1:  // what an earlier run left is gone
      if (r.m_cancelled) return fail({});
      if (m_sending.isEmpty()) return nextPlace();
      step = 2;
      t().AskFeatures();
      return Next::Wait;
    case 2: {  // whether SIZE works
      r.m_hasSize = t().SizeWorks();
      if (!t().Connected())
        return fail(r.m_cancelled ? QString() : LoadStr(208) + QStringLiteral("\r\n\r\n") + r.failureReason());
      if (!r.ServerEntry.FlatDir) {
        // The folders the files sent need, parents first.
        QSet<QString> needed;
        for (const Pending &p : m_sending)
          for (qsizetype slash = p.item.RemoteName.indexOf(QLatin1Char('/')); slash > 0;
               slash = p.item.RemoteName.indexOf(QLatin1Char('/'), slash + 1))
            needed.insert(p.item.RemoteName.left(slash));
        for (const QString &folder : r.m_plan.Folders)
          if (needed.contains(folder)) m_folders.append(folder);
      }
      return nextFolder();
    }
    case 3: return nextFolder();  // made, or there already
    case 4:     // a file has gone to its temporary name
    case 41: {  // and with it the size of the one before was told
      Pending &p = m_sending[m_index];
      if (!ok) {
        m_why = r.failureFor(p).replace(m_file->path(), p.local);
        m_file.reset();
        m_failed = m_index;
        return sendingFailed();
      }
      m_file.reset();
      r.m_bytesDone += p.digest.Size;
      r.showProgress();
      if (step == 41) {
        const qsizetype before = std::exchange(m_unchecked, -1);
        const std::optional<qint64> size = t().SizeAsked();
        // Refused: what the server holds decides, as for any file.
        if (!size) return check(before);
        m_why = temporaryProblem(m_sending[before], *size);
        if (!m_why.isEmpty()) {
          m_failed = before;
          return sendingFailed();
        }
      }
      return afterSent();
    }
    case 5: {  // a temporary file checked
      const Pending &p = m_sending[m_checking];
      m_why = ok ? temporaryProblem(p, m_size) : r.failureFor(p);
      if (!m_why.isEmpty()) {
        m_failed = m_checking;
        return sendingFailed();
      }
      // The one before the file just sent, asked again: that one's turn now.
      if (m_checking != m_index) return afterSent();
      ++m_index;
      return nextFile();
    }
    case 6:  // the temporary files of a failed sending are gone
      if (r.m_cancelled) return fail({});
      {
        const Pending &f = m_sending[m_failed];
        return fail(f.isPage ? LoadStr(208) + QStringLiteral("\r\n\r\n") + m_why + QStringLiteral("\r\n\r\n") + LoadStr(279)
                             : listMessage(LoadStr(213), {listLine(f.item, m_why)}, LoadStr(279)));
      }
    case 7: {  // a file put in place, or not
      const Pending &p = m_sending[m_index];
      if (!ok) {
        r.tellFile(p.item, m_why);
        QStringList rest;
        for (qsizetype j = m_index + 1; j < m_sending.size(); ++j) r.tellFile(m_sending[j].item, LoadStr(283));
        for (qsizetype j = m_index; j < m_sending.size(); ++j) rest.append(m_sending[j].temporary);
        // The one that failed may have lost its old copy on the way.
        r.keepUnplaced(m_sending, m_index + 1);
        step = 8;
        r.push(std::make_unique<CleanupOp>(r, rest));
        return Next::Wait;
      }
      r.record(p);
      r.saveJournalInBatch();
      ++r.m_sent;
      r.tellFile(p.item, QString());
      ++m_index;
      return nextPlace();
    }
    case 8:
      r.m_cancelled = false;  // what happened is told, Cancel or not
      return fail(listMessage(LoadStr(284), {listLine(m_sending[m_index].item, m_why)},
                              m_index == 0 ? LoadStr(279) : LoadStr(288)));
    default:  // the stale files are dealt with
      return afterPlacing();
  }
}

Next TUploadRun::SendFilesOp::nextFolder() {
  if (m_folder < m_folders.size() && !r.m_cancelled) {
    step = 3;
    t().MakeDir(m_folders[m_folder++]);  // it may exist already
    return Next::Wait;
  }
  // The temporary names are known before the first byte goes, so a run
  // that is killed leaves nothing the next one does not remove.
  for (Pending &p : m_sending) {
    p.temporary = TPublishJournal::TemporaryNameFor(p.item.RemoteName);
    r.m_journal->Temporary.append(p.temporary);
    // From its renaming on, the server may hold either version.
    const auto known = r.m_journal->Files.find(p.item.RemoteName);
    if (known != r.m_journal->Files.end()) {
      p.before = known->Sha256;
      known->Sha256.clear();
    }
  }
  r.saveJournal();
  r.m_phase = Phase::Sending;
  m_index = 0;
  return nextFile();
}

// Every file to its temporary name, checked.
Next TUploadRun::SendFilesOp::nextFile() {
  if (r.m_cancelled) return sendingFailed();
  if (m_index == m_sending.size()) {
    // Into place: the files the page uses first, the page last.
    r.m_phase = Phase::Swapping;
    r.setStatus(LoadStr(281));
    m_index = 0;
    return nextPlace();
  }
  Pending &p = m_sending[m_index];
  m_started = m_index + 1;
  // The file on its way, by the name it takes on the server.
  r.setStatus(LoadStr(223).arg(p.item.RemoteName).arg(m_index + 1).arg(m_sending.size()));
  if (r.m_cancelled) return sendingFailed();
  // Opened once: the file checked, digested and sent is one and the same,
  // whatever becomes of its name meanwhile. What is recorded of it is what
  // went.
  m_file = std::make_unique<TOpenedFile>(p.local, r.m_canonicalFolder);
  const qint64 planned = p.digest.Size;
  if (m_file->ok()) p.digest = m_file->digest(IsTextFileName(p.item.RemoteName));
  if (!m_file->ok() || !p.digest.Ok) {
    m_why = m_file->ok() ? LoadStr(278) : m_file->refusal();
    m_file.reset();
    m_failed = m_index;
    return sendingFailed();
  }
  r.m_bytesTotal += p.digest.Size - planned;
  if (p.isPage) r.m_pageSent = m_file->bytes();
  const bool text = t().SendsAsText(p.item.RemoteName);
  if (m_unchecked >= 0) {
    step = 41;
    t().PutAfterSize(m_file->path(), p.temporary, text, m_sending[m_unchecked].temporary);
  } else {
    step = 4;
    t().Put(m_file->path(), p.temporary, text);
  }
  return Next::Wait;
}

// The file just sent is checked under its temporary name: with the next
// file's sending where the protocol asks both in one go, else now.
Next TUploadRun::SendFilesOp::afterSent() {
  const qsizetype next = m_index + 1;
  if (r.m_hasSize && next < m_sending.size() && t().CanPutAfterSize(t().SendsAsText(m_sending[next].item.RemoteName))) {
    m_unchecked = m_index;
    ++m_index;
    return nextFile();
  }
  return check(m_index);
}

Next TUploadRun::SendFilesOp::check(qsizetype file) {
  m_checking = file;
  step = 5;
  r.push(std::make_unique<StoredSizeOp>(r, m_sending[file].temporary, m_size));
  return Next::Wait;
}

// Why a file stored under its temporary name with `size` bytes (as
// StoredSizeOp tells it) is not whole; empty when it is.
QString TUploadRun::SendFilesOp::temporaryProblem(const Pending &p, qint64 size) const {
  if (size == StoredSizeOp::kAbsent) return LoadStr(216);
  if (size >= 0 && !r.holdsFile(p, size)) return LoadStr(280).arg(size).arg(p.digest.Size);
  return {};
}

// The site stays as it was: nothing is renamed, and what arrived goes.
Next TUploadRun::SendFilesOp::sendingFailed() {
  QStringList temporary;
  for (qsizetype i = 0; i < m_sending.size(); ++i) {
    if (i < m_started)
      temporary.append(m_sending[i].temporary);
    else
      r.m_journal->Temporary.removeAll(m_sending[i].temporary);
  }
  if (!r.m_cancelled)
    for (qsizetype i = 0; i < m_sending.size(); ++i) r.tellFile(m_sending[i].item, i == m_failed ? m_why : LoadStr(283));
  r.keepUnplaced(m_sending, 0);
  step = 6;
  r.push(std::make_unique<CleanupOp>(r, temporary));
  return Next::Wait;
}

Next TUploadRun::SendFilesOp::nextPlace() {
  if (m_index < m_sending.size()) {
    step = 7;
    r.push(std::make_unique<PlaceOp>(r, m_sending[m_index], m_why));
    return Next::Wait;
  }
  r.m_phase = Phase::Idle;
  r.updatePages(m_page);
  if (r.Prune && !r.m_cancelWanted) {
    step = 9;
    r.push(std::make_unique<PruneOp>(r, r.m_stale));
    return Next::Wait;
  }
  return afterPlacing();
}

Next TUploadRun::SendFilesOp::afterPlacing() {
  r.saveJournal();
  r.m_bytesDone = r.m_bytesTotal;
  r.showProgress();
  return r.finishRun(true, {}) ? Next::Done : Next::Failed;
}

// ---- what the server holds ----

Next TUploadRun::StoredSizeOp::Send() {
  m_result = kAbsent;
  step = r.m_hasSize ? 1 : 2;
  if (r.m_hasSize)
    t().AskSize(m_name);
  else
    t().Listed(m_name);
  return Next::Wait;
}

Next TUploadRun::StoredSizeOp::Reply(bool ok) {
  if (step == 1) {
    if (ok) {
      m_result = t().Size();
      return Next::Done;
    }
    if (!t().Connected()) return Next::Failed;
    // Refused: the file is not there, or the server will not tell sizes
    // after all (it listed SIZE among its features); the listing decides.
    step = 2;
    m_sizeRefused = true;
    t().Listed(m_name);
    return Next::Wait;
  }
  if (!t().Connected()) return Next::Failed;
  if (!ok) {
    m_result = kAbsent;
    return Next::Done;
  }
  // Listed though SIZE was refused: it is SIZE that does not work here.
  r.m_hasSize = false;
  m_result = t().Size();
  return Next::Done;
}

// ---- into place ----

// Where SIZE works, the rename and both checks go in one round trip.
Next TUploadRun::PlaceOp::Send() {
  if (r.m_renameOverRefused) {
    step = 2;
    t().AskSize(m_p.item.RemoteName);
  } else if (r.m_hasSize) {
    step = 10;
    t().RenameAndCheck(m_p.temporary, m_p.item.RemoteName);
  } else {
    step = 1;
    t().Rename(m_p.temporary, m_p.item.RemoteName);
  }
  return Next::Wait;
}

Next TUploadRun::PlaceOp::refused() {
  m_why = t().Connected() ? LoadStr(291).arg(DropControls(m_reply.isEmpty() ? t().LastReply() : m_reply))
                          : r.failureFor(m_p);
  // The old file's name aside is no name of the user's either.
  if (!m_aside.isEmpty()) m_why.replace(m_aside, m_p.item.RemoteName);
  return Next::Failed;
}

// Some servers will not rename over an existing file: the old one steps
// aside, and comes back should the new one not take its place. Until it is
// gone the journal knows it as a temporary file (and the name it left as
// one whose copy on the server is not known, since the upload began).
Next TUploadRun::PlaceOp::stepAside() {
  m_aside = TPublishJournal::TemporaryNameFor(m_p.item.RemoteName);
  r.m_journal->Temporary.append(m_aside);
  r.saveJournal();
  step = 21;
  t().Rename(m_p.item.RemoteName, m_aside);
  return Next::Wait;
}

// A server may say it renamed a file and not have done it: the name must
// now hold the new file, and the temporary one be gone.
Next TUploadRun::PlaceOp::checkName() {
  step = 31;
  r.push(std::make_unique<StoredSizeOp>(r, m_p.item.RemoteName, m_size));
  return Next::Wait;
}

Next TUploadRun::PlaceOp::Reply(bool ok) {
  const QString &name = m_p.item.RemoteName;
  auto restore = [&] {
    r.m_journal->Temporary.removeAll(m_aside);
    r.saveJournalInBatch();
  };
  switch (step) {
    case 10: {  // RNFR, RNTO, SIZE of the name, SIZE of the temporary name
      if (!ok) return refused();
      const TRenameCheck &c = t().RenameChecked();
      if (c.Renamed) {
        if (!c.SizeOfNew) return checkName();  // SIZE refused after all: the listing decides
        if (!r.holdsFile(m_p, *c.SizeOfNew)) {
          m_why = LoadStr(342);
          return Next::Failed;
        }
        // Refused now, where it told that name's size before the rename:
        // the temporary name is gone.
        if (!c.SizeOfOld) return Next::Done;
        m_why = LoadStr(342);
        return Next::Failed;
      }
      m_reply = t().LastReply();
      if (!t().Connected()) return refused();
      // Only a file steps aside: a folder of that name is no old version
      // of it.
      if (!c.SizeOfNew) return refused();
      return stepAside();
    }
    case 1:  // the rename alone
      if (ok) return checkName();
      m_reply = t().LastReply();
      if (!t().Connected()) return refused();
      step = 2;
      t().AskSize(name);
      return Next::Wait;
    case 2:  // is there an old file to step aside?
      if (ok) return stepAside();
      if (r.m_renameOverRefused && t().Connected()) {
        step = 3;
        t().Rename(m_p.temporary, name);
        return Next::Wait;
      }
      return refused();
    case 3: return ok ? checkName() : refused();
    case 21:  // the old file has stepped aside, or not
      if (!ok) {
        restore();
        return refused();
      }
      step = 22;
      t().Rename(m_p.temporary, name);
      return Next::Wait;
    case 22:  // the new one has taken its name, or not
      if (ok) {
        r.m_renameOverRefused = true;
        step = 23;
        t().Delete(m_aside);
        return Next::Wait;
      }
      refused();
      if (!t().Connected()) return Next::Failed;
      step = 24;
      t().Rename(m_aside, name);
      return Next::Wait;
    case 23:
      if (ok) r.m_journal->Temporary.removeAll(m_aside);
      return checkName();
    case 24:  // the old file back in its place
      if (ok) restore();
      return Next::Failed;
    case 31:  // what the name holds
      if (!ok) {
        m_why = r.failureFor(m_p);
        return Next::Failed;
      }
      if (m_size == StoredSizeOp::kAbsent || (m_size >= 0 && !r.holdsFile(m_p, m_size))) {
        m_why = LoadStr(342);
        return Next::Failed;
      }
      // SIZE still works here, and told the temporary file's size before
      // the rename: refused now, that name is gone, and no listing (a data
      // connection a file) need say so.
      if (r.m_hasSize) {
        step = 32;
        t().AskSize(m_p.temporary);
        return Next::Wait;
      }
      step = 33;
      r.push(std::make_unique<StoredSizeOp>(r, m_p.temporary, m_size));
      return Next::Wait;
    case 32:
      if (!ok) {
        if (t().Connected()) return Next::Done;
        m_why = r.failureFor(m_p);
        return Next::Failed;
      }
      m_why = LoadStr(342);
      return Next::Failed;
    default:  // 33: what the temporary name holds, by the listing
      if (!ok) {
        m_why = r.failureFor(m_p);
        return Next::Failed;
      }
      if (m_size == StoredSizeOp::kAbsent) return Next::Done;
      m_why = LoadStr(342);
      return Next::Failed;
  }
}

// ---- clearing up ----

Next TUploadRun::CleanupOp::Send() {
  if (step == 0) {
    if (m_names.isEmpty() || !r.m_journal) return Next::Done;
    m_was = r.m_phase;
    r.m_phase = Phase::Cleaning;
    r.m_cleanupStopped = false;
    r.setStatus(LoadStr(282));
    if (r.m_cleanupStopped) return nextDelete();
    if (!t().Connected()) {
      m_tried.start();
      step = 1;
      r.push(std::make_unique<OpenOp>(r, true));
      return Next::Wait;
    }
    return nextDelete();
  }
  return Next::Wait;
}

Next TUploadRun::CleanupOp::Reply(bool ok) {
  switch (step) {
    case 1:
      // Once more when the first try fails at once: what the cancelled
      // session left to come in (its connection's end, the aborted
      // command's reply) can end it, and the files must not stay behind
      // for that. A server that does not answer is not waited for twice.
      if (!ok && !r.m_cleanupStopped && m_tried.elapsed() < 2000) {
        step = 2;
        r.push(std::make_unique<OpenOp>(r, true));
        return Next::Wait;
      }
      return nextDelete();
    case 2: return nextDelete();
    default:
      // Refused with the connection alive: it is not there (its upload was
      // refused before it began).
      if (ok || t().Connected()) r.m_journal->Temporary.removeAll(m_names[m_index]);
      ++m_index;
      return nextDelete();
  }
}

Next TUploadRun::CleanupOp::nextDelete() {
  if (m_index < m_names.size() && !r.m_cleanupStopped && t().Connected()) {
    step = 3;
    t().Delete(m_names[m_index]);
    return Next::Wait;
  }
  r.saveJournal();
  r.m_phase = m_was;
  return Next::Done;
}

// ---- stale files ----

Next TUploadRun::PruneOp::Send() {
  if (step != 0) return Next::Wait;
  if (m_names.isEmpty()) return Next::Done;
  // The journal knows only the pages sent since it was started (on this
  // computer, since it was last lost): a file goes only when no page on
  // the server names it, whoever sent that page.
  r.setStatus(LoadStr(348));
  step = 1;
  t().ListNames();
  return Next::Wait;
}

Next TUploadRun::PruneOp::unread(const QString &why) {
  m_read = false;
  m_unread = why;
  return decide();
}

Next TUploadRun::PruneOp::Reply(bool ok) {
  switch (step) {
    case 1: {  // the names in the entry's folder
      if (!ok) return unread(t().Connected() ? LoadStr(349) : r.failureReason());
      // Far more than a site of this program's pages has.
      constexpr qsizetype kMostPages = 500;
      static const QStringList kPageExtensions{"html", "htm", "shtml", "xhtml"};
      for (const QString &name : t().Names())
        if (kPageExtensions.contains(QFileInfo(name).suffix().toLower()) && !TPublishJournal::IsTemporaryName(name))
          m_pages.append(name);
      if (m_pages.size() > kMostPages) return unread(LoadStr(349));
      return nextPage();
    }
    case 2: {  // a page's text
      const QString &page = m_pages[m_page];
      if (!ok) return unread(t().Connected() ? LoadStr(350).arg(page) : r.failureReason());
      // Any mention of the name counts, in any letter case, with its
      // %-escapes and backslashes undone.
      QString text = QUrl::fromPercentEncoding(t().Bytes()).toLower();
      text.replace(QLatin1Char('\\'), QLatin1Char('/'));
      for (const QString &name : m_names)
        if (!m_namedBy.contains(name) && text.contains(name.toLower())) m_namedBy.insert(name, page);
      ++m_page;
      return nextPage();
    }
    case 3: {  // a file deleted, or not
      const QString &name = m_deleting[m_index].first;
      if (ok) {
        r.m_journal->Files.remove(name);
        return deleted(QString());
      }
      if (t().Connected()) {
        step = 4;
        t().AskSize(name);
        return Next::Wait;
      }
      m_all = false;
      return deleted(r.failureReason());
    }
    default: {  // 4: refused; is it there at all?
      const auto known = r.m_journal->Files.find(m_deleting[m_index].first);
      if (!ok && t().Connected()) {
        // Refused, and the server knows no such file: it was removed by
        // other means.
        r.m_journal->Files.erase(known);
        return deleted(QString());
      }
      // Refused: it stays as it was (unless the connection went meanwhile).
      if (t().Connected()) known->Sha256 = m_deleting[m_index].second;
      m_all = false;
      return deleted(t().Connected() ? LoadStr(287) : r.failureReason());
    }
  }
}

Next TUploadRun::PruneOp::nextPage() {
  // Far larger than a page of this program's.
  constexpr qint64 kLargestPage = 4 << 20;
  if (m_page == m_pages.size()) {
    m_read = true;
    return decide();
  }
  if (r.m_cancelled) return unread(t().Connected() ? LoadStr(350).arg(m_pages[m_page]) : r.failureReason());
  step = 2;
  t().Get(m_pages[m_page], kLargestPage);
  return Next::Wait;
}

Next TUploadRun::PruneOp::decide() {
  r.setStatus(LoadStr(286));
  for (const QString &name : m_names) {
    // Only what no page of ours uses: never a file a page names.
    const auto known = r.m_journal->Files.find(name);
    if (known == r.m_journal->Files.end() || !known->Pages.isEmpty()) continue;
    if (!m_read || m_namedBy.contains(name)) {
      m_all = false;
      if (m_read) {
        // A page of the site uses it after all: it is no longer stale.
        known->Pages.append(m_namedBy.value(name));
        r.m_stale.removeAll(name);
      }
      emit r.fileDeleted(name, m_read ? LoadStr(351).arg(m_namedBy.value(name)) : m_unread);
      continue;
    }
    // Until it is known to be gone, a file about to be deleted is one whose
    // copy on the server is not known: a page that names it again sends it.
    m_deleting.append({name, std::exchange(known->Sha256, QByteArray())});
  }
  r.saveJournal();
  return nextDelete();
}

Next TUploadRun::PruneOp::nextDelete() {
  for (; m_index < m_deleting.size(); ++m_index) {
    const auto &[name, digest] = m_deleting[m_index];
    if (r.m_cancelled || !t().Connected()) {
      r.m_journal->Files.find(name)->Sha256 = digest;  // not tried: it is there as it was
      m_all = false;
      continue;
    }
    step = 3;
    t().Delete(name);
    return Next::Wait;
  }
  r.saveJournal();
  return m_all ? Next::Done : Next::Failed;
}

Next TUploadRun::PruneOp::deleted(const QString &why) {
  const QString name = m_deleting[m_index].first;
  if (why.isEmpty()) r.m_stale.removeAll(name);
  emit r.fileDeleted(name, why);
  ++m_index;
  return nextDelete();
}

// ---- the live check ----

Next TUploadRun::CheckOp::Send() {
  if (step != 0) return Next::Wait;
  m_address = PageWebAddress(r.ServerEntry.URL, r.m_plan.Page.RemoteName);
  if (m_address.isEmpty()) return Next::Done;
  r.m_phase = Phase::Checking;
  r.setStatus(LoadStr(277).arg(m_address));
  if (r.m_cancelWanted) return end();
  step = 1;
  r.m_check.Run(m_address, r.m_pageSent, IsTextFileName(r.m_plan.Page.LocalPath), r.m_pageBefore);
  return Next::Wait;
}

Next TUploadRun::CheckOp::Reply(bool) {
  if (step == 1) {
    r.m_liveCheck = r.m_check.Result();
    // What was not sent now is what the journal says is there: it may have
    // gone from the server behind its back.
    QStringList unsent;
    for (const TUploadItem &item : r.m_plan.Resources)
      if (item.Refused.isEmpty() && !r.m_placed.contains(item.RemoteName)) unsent.append(item.RemoteName);
    if (!r.m_liveCheck.Live() || unsent.isEmpty() || r.m_cancelWanted) return end();
    step = 2;
    r.m_check.FindMissing(m_address, unsent);
    return Next::Wait;
  }
  const QStringList &missing = r.m_check.MissingFiles();
  if (!missing.isEmpty()) {
    r.m_liveCheck.Result = TLiveCheckResult::Outcome::FilesMissing;
    r.m_liveCheck.Missing = missing;
    r.m_liveCheck.Text = TLiveCheck::MissingText(m_address, missing);
  }
  return end();
}

Next TUploadRun::CheckOp::end() {
  r.m_phase = Phase::Idle;
  r.setStatus(LoadStr(211));
  return Next::Done;
}

// ---- deleting chosen files ----

Next TUploadRun::DeleteOp::Send() {
  if (step != 0) return Next::Wait;
  step = 1;
  r.push(std::make_unique<LockOp>(r));
  return Next::Wait;
}

Next TUploadRun::DeleteOp::Reply(bool ok) {
  switch (step) {
    case 1:
      if (!ok) return Next::Failed;
      r.m_journal.emplace(r.ServerEntry);
      if (r.m_journal->Load() != TPublishJournal::LoadResult::Loaded) {
        r.m_entryLock.reset();
        return Next::Failed;
      }
      r.m_stale.clear();
      for (auto it = r.m_journal->Files.cbegin(); it != r.m_journal->Files.cend(); ++it)
        if (it->Pages.isEmpty()) r.m_stale.append(it.key());
      step = 2;
      r.push(std::make_unique<OpenOp>(r, false));
      return Next::Wait;
    case 2:
      if (!ok) {
        r.m_entryLock.reset();
        return Next::Failed;
      }
      step = 3;
      r.push(std::make_unique<PruneOp>(r, m_names));
      return Next::Wait;
    default: {
      const bool all = r.finishRun(ok, QString());
      r.m_entryLock.reset();
      return all ? Next::Done : Next::Failed;
    }
  }
}

}  // namespace vx
