/*
 * Runs the test as a state machine over one transport: each request sets m_stage first, and
 * transportDone() reads it to see which request ended and what comes next. An FTP test makes a
 * passive session and then an active one, while SFTP needs a single session. The write test runs
 * once, in the first session whose data connection works, or straight after the folder opens for
 * SFTP. Results gather in m_passive, m_active, m_folderWorked and m_writeWorked, and end() turns
 * them into advice, learnt values and the verdict. Failures of the folder or the write first pass
 * through suggestFolders().
 */
#include "publish/ServerTest.h"

#include "ftp/FtpSettings.h"
#include "ftp/FtpTypes.h"

#include <QRandomGenerator>
#include <QTemporaryFile>

namespace vx {

namespace {

// The test file's bytes: small, and saying what it is should it be found.
const QByteArray kTestText = "Vornix Express tested writing here: this file is deleted at once.\n";

}  // namespace

TServerTest::TServerTest(QObject *owner) : QObject(owner) {}

TServerTest::~TServerTest() {
  // Members are destroyed after this body, so a signal from the dying transport could otherwise
  // reach an object already half gone. The pointer is null if Start() was not called.
  if (m_t) m_t->disconnect(this);
}

QString TServerTest::StepTitle(const QString &step) {
  if (step == QLatin1String("connect")) return tr("Connect and log in");
  if (step == QLatin1String("TLS")) return tr("Encryption (TLS)");
  if (step == QLatin1String("folder")) return tr("Folder");
  if (step == QLatin1String("passive mode")) return tr("Passive mode");
  if (step == QLatin1String("active mode")) return tr("Active mode");
  if (step == QLatin1String("write")) return tr("Write a test file");
  if (step == QLatin1String("size")) return tr("Its size");
  if (step == QLatin1String("rename")) return tr("Rename it");
  if (step == QLatin1String("delete")) return tr("Delete it");
  // A word without a title is shown as it is.
  return step;
}

const QStringList &TServerTest::UsualFolders() {
  // The order is the preference: transportDone() suggests the first of these it finds.
  static const QStringList folders = {QStringLiteral("public_html"), QStringLiteral("www"),
                                      QStringLiteral("htdocs"),      QStringLiteral("html"),
                                      QStringLiteral("httpdocs"),    QStringLiteral("web")};
  return folders;
}

// Clears the results of an earlier run, so the object can be started again. Entry is left alone,
// with whatever that run learnt.
void TServerTest::Start() {
  m_lines.clear();
  m_advice.clear();
  m_learnt.clear();
  m_loginFolders.clear();
  m_passive.reset();
  m_active.reset();
  m_written = m_writeWorked = m_folderWorked = m_tlsTold = m_works = false;
  m_loginFolder.clear();
  // The old transport is about to be replaced; cut off first, it cannot report into the new run.
  if (m_t) m_t->disconnect(this);
  if (isFtp())
    m_t = std::make_unique<TFtpTransport>();
  else
    m_t = std::make_unique<TSftpTransport>();
  TUploadTransport *t = m_t.get();
  connect(t, &TUploadTransport::done, this, &TServerTest::transportDone);
  // The questions are passed on signal to signal; the connection's answer comes back through the
  // Answer...() calls.
  connect(t, &TUploadTransport::certificateQuestion, this, &TServerTest::certificateQuestion);
  connect(t, &TUploadTransport::hostKeyQuestion, this, &TServerTest::hostKeyQuestion);
  connect(t, &TUploadTransport::passphraseQuestion, this, &TServerTest::passphraseQuestion);
  connect(t, &TUploadTransport::passwordQuestion, this, &TServerTest::passwordQuestion);
  // Passive first: it is what publishing tries first, and what most
  // firewalls let through.
  connectSession(isFtp() ? ConnectionMode::Passive : ConnectionMode::Auto);
}

void TServerTest::connectSession(ConnectionMode mode) {
  m_mode = mode;
  // Built anew from Entry for each session, so what the passive session learnt is there for the
  // active one.
  TConnectSettings s = EntrySettings(Entry);
  // Overrides the mode the entry itself names: the test tries each mode on purpose, and end()
  // looks at the entry's own choice.
  s.Connection = mode;
  s.TrustedHostKey = TrustedHostKey;
  s.AskCertificate = s.AskHostKey = s.AskPassphrase = s.AskPassword = Ask;
  m_t->Configure(s);
  // Set before the call, so that the answer is taken for this connection's.
  m_stage = Stage::Connect;
  m_t->Connect(Ask);
}

void TServerTest::Cancel() {
  // Does nothing before a start or after the end, so finished() is not sent a second time.
  if (m_stage == Stage::Idle || m_stage == Stage::Done) return;
  // Set before disconnecting: whatever the transport still reports is then dropped by
  // transportDone().
  m_stage = Stage::Done;
  m_t->Disconnect();
  m_works = false;
  // Queued, so the caller is back from Cancel() before finished() reaches it.
  QMetaObject::invokeMethod(this, [this] { emit finished(false); }, Qt::QueuedConnection);
}

void TServerTest::AnswerCertificate(bool trust) {
  if (!m_t) return;
  // A yes is the user's: the certificate is kept for the entry.
  if (trust)
    if (auto *ftp = dynamic_cast<TFtpTransport *>(m_t.get()))
      learn(QStringLiteral("TrustedCertificate"), Entry.TrustedCertificate, ftp->Certificate().Fingerprint);
  m_t->AnswerCertificate(trust);
}

void TServerTest::AnswerHostKey(bool trust) {
  // Only passed on: unlike a certificate, a trusted host key is not recorded in Learnt().
  if (m_t) m_t->AnswerHostKey(trust);
}

void TServerTest::AnswerPassphrase(const std::optional<QString> &passphrase) {
  if (m_t) m_t->AnswerPassphrase(passphrase);
}

void TServerTest::AnswerPassword(const std::optional<QString> &password) {
  // Goes to the transport alone; Entry.Password is not changed by it.
  if (m_t) m_t->AnswerPassword(password);
}

void TServerTest::say(const QString &step, const QString &text, TTestLine::Result outcome) {
  // Kept before it is signalled, so a receiver that reads Lines() finds the new line there
  // already.
  m_lines.append({step, text, outcome});
  emit line(m_lines.last());
}

// Changes a field of Entry in place and notes its name. A value already right is not noted, so
// Learnt() names just what changed, each name once.
void TServerTest::learn(const QString &value, QString &field, const QString &to) {
  if (field == to) return;
  field = to;
  if (!m_learnt.contains(value)) m_learnt.append(value);
}

QString TServerTest::folderShown() const {
  return Entry.Directory.isEmpty() ? tr("the login folder") : Entry.Directory;
}

void TServerTest::transportDone(bool ok) {
  switch (m_stage) {
    case Stage::Idle:
    // Late answers after Cancel() or end() stop here.
    case Stage::Done: return;
    case Stage::Connect: afterConnect(ok); return;
    case Stage::Features:
      // The outcome of the features request is not looked at: a server that cannot list them is
      // still tested.
      m_stage = Stage::LoginFolder;
      m_t->AskCurrentFolder();
      return;
    case Stage::LoginFolder:
      // Kept from the first session that tells it. If none does it stays empty, which
      // suggestFolders() allows for.
      if (ok && m_loginFolder.isEmpty()) m_loginFolder = m_t->CurrentFolder();
      if (!Entry.Directory.isEmpty()) {
        m_stage = Stage::Folder;
        m_t->ChangeDir(Entry.Directory);
        return;
      }
      // With no folder to change to there is nothing to fail; a server that would not name its
      // login folder must not count as a folder that will not open.
      ok = true;  // the login folder, where the session is
      [[fallthrough]];
    case Stage::Folder:
      if (!ok) {
        const QString reply = m_t->LastReply().trimmed();
        say(QStringLiteral("folder"),
            reply.isEmpty() ? tr("%1 cannot be opened").arg(folderShown())
                            : tr("%1 cannot be opened (the server says: %2)").arg(folderShown(), reply),
            TTestLine::Result::Failed);
        suggestFolders(QStringLiteral("folder"));
        return;
      }
      // The active session opens the folder again, but the line is said once.
      if (!m_folderWorked) say(QStringLiteral("folder"), tr("%1 opens").arg(folderShown()), TTestLine::Result::Worked);
      m_folderWorked = true;
      // SFTP has no separate data connections to try, so it goes on to the write.
      if (!isFtp()) {
        startWrite();
        return;
      }
      // A listing is a data connection of the mode this session tries.
      m_stage = Stage::Data;
      m_t->ListEntries();
      return;
    case Stage::Data: afterData(ok); return;
    case Stage::Put:
    case Stage::Size:
    case Stage::Rename:
    case Stage::RenamedSize:
    case Stage::Delete:
    case Stage::Cleanup: afterWrite(m_stage, ok); return;
    case Stage::SuggestBack:
      // Lists whether or not the change back worked; at worst the listing offers no usual folder.
      m_stage = Stage::SuggestList;
      m_t->ListEntries();
      return;
    case Stage::SuggestList: {
      // A failed listing leaves no folders, and the advice then comes without a suggestion.
      if (ok) m_loginFolders = FoldersOf(m_t->Listing().Entries);
      QStringList found;
      for (const QString &usual : UsualFolders())
        for (const TRemoteEntry &f : m_loginFolders)
          if (f.Name == usual && f.Name != Entry.Directory) found << f.Name;
      const QString choice = found.isEmpty() ? QString() : found.first();
      if (m_suggestWhy == QLatin1String("folder"))
        m_advice << (choice.isEmpty() ? tr("The folder %1 cannot be opened: check its name (your provider tells it).")
                                            .arg(folderShown())
                                      : tr("The folder %1 cannot be opened: check its name, or choose %2.")
                                            .arg(folderShown(), choice));
      else
        m_advice << (choice.isEmpty() ? tr("This folder cannot be written: ask your provider.")
                                      : tr("This folder cannot be written: ask your provider, or choose %1.")
                                            .arg(choice));
      end();
      return;
    }
  }
}

void TServerTest::afterConnect(bool ok) {
  // True until a data connection has been tried or a file written, that is, in the first session.
  // It keeps the connect and TLS lines from being said twice.
  const bool first = !m_passive.has_value() && !m_written;
  if (!ok) {
    const QString why = m_t->Declined() ? tr("you did not trust the server, so nothing was sent")
                                        : m_t->ConnectFailureText();
    if (first) {
      say(QStringLiteral("connect"), why, TTestLine::Result::Failed);
      if (m_t->LoginRefused()) m_advice << tr("Check the login name and the password.");
    } else {
      // Counts as active mode not working, so end() can judge; a passive mode that worked still
      // lets the test succeed.
      m_active = false;
      say(QStringLiteral("active mode"), tr("could not be tried: %1").arg(why), TTestLine::Result::Failed);
    }
    end();
    return;
  }
  if (first) {
    say(QStringLiteral("connect"),
        tr("logged in to %1 port %2 as %3").arg(EntryHost(Entry)).arg(EntryPort(Entry)).arg(Entry.UserName),
        TTestLine::Result::Worked);
    if (auto *ftp = dynamic_cast<TFtpTransport *>(m_t.get())) {
      // The entry's setting as it was for this connection, read before learn() may raise it to
      // Require below.
      const TlsMode security = EntrySecurity(Entry);
      if (ftp->TlsUsed()) {
        const TlsCertificate &c = ftp->Certificate();
        const QString trust = c.Verified ? tr("its certificate is vouched for and names the server")
                                         : tr("its certificate is trusted by its fingerprint");
        say(QStringLiteral("TLS"),
            ftp->DataProtected() ? tr("used (%1), for the data connections too; %2").arg(ftp->TlsDescription(), trust)
                                 : tr("used (%1) for the login only: the server will not encrypt the files; %2")
                                       .arg(ftp->TlsDescription(), trust),
            TTestLine::Result::Worked);
        // Once TLS has worked it is required, so a later connection whose
        // offer was stripped on the way is refused.
        if (security == TlsMode::Auto && ftp->DataProtected())
          learn(QStringLiteral("TLS"), Entry.TLS, TlsModeName(TlsMode::Require));
      } else if (security == TlsMode::Off) {
        say(QStringLiteral("TLS"), tr("off for this server: the password and the files travel unencrypted"),
            TTestLine::Result::Found);
      } else {
        say(QStringLiteral("TLS"), tr("not offered by the server: the password and the files travel unencrypted"),
            TTestLine::Result::Found);
      }
    }
  }
  // Each session goes through the folder steps again, as a new login does not stand in the folder
  // the last one opened.
  m_stage = isFtp() ? Stage::Features : Stage::LoginFolder;
  if (isFtp())
    m_t->AskFeatures();
  else
    m_t->AskCurrentFolder();
}

void TServerTest::afterData(bool ok) {
  const bool passive = m_mode == ConnectionMode::Passive;
  (passive ? m_passive : m_active) = ok;
  const QString why = m_t->LastErrorString();
  say(passive ? QStringLiteral("passive mode") : QStringLiteral("active mode"),
      ok ? tr("works") : why.isEmpty() ? tr("blocked") : tr("blocked (%1)").arg(why),
      ok ? TTestLine::Result::Worked : TTestLine::Result::Failed);
  // If passive works the file is written there, and the active session later just lists. If
  // passive is blocked, the write waits for the active session. If both are blocked, nothing is
  // written and m_writeWorked stays false.
  if (ok && !m_written) {
    startWrite();
    return;
  }
  nextSessionOrEnd();
}

// After the passive session, the active one; after that, the end.
void TServerTest::nextSessionOrEnd() {
  // The next session starts as this one ended: over TLS 1.2 where the
  // server wanted it.
  if (auto *ftp = dynamic_cast<TFtpTransport *>(m_t.get()); ftp && ftp->TlsFellBack())
    learn(QStringLiteral("TLSData"), Entry.TLSData, QLatin1String(kTlsData12));
  // A value in m_active means the active session has been had, whatever came of it; this is what
  // ends the loop of sessions.
  if (isFtp() && !m_active.has_value()) {
    m_t->Disconnect();
    connectSession(ConnectionMode::Active);
    return;
  }
  end();
}

void TServerTest::startWrite() {
  // Set before anything can fail, so the write test is not begun a second time.
  m_written = true;
  // A member, because the upload reads the file after this function returns; end() drops it, which
  // deletes it from this computer.
  m_file = std::make_unique<QTemporaryFile>();
  // Flushed because the transport opens the file by its name and must find all the bytes in it.
  if (!m_file->open() || m_file->write(kTestText) != kTestText.size() || !m_file->flush()) {
    say(QStringLiteral("write"), tr("no test file could be made on this computer"), TTestLine::Result::Failed);
    end();
    return;
  }
  m_testSize = kTestText.size();
  // A random tag makes it very unlikely that a file already on the server is overwritten. The tag
  // "ff" gives ".vxexpress-test-ff.txt" and ".vxexpress-test-ff-renamed.txt".
  const QString tag = QString::number(QRandomGenerator::global()->generate64(), 16);
  m_testName = QStringLiteral(".vxexpress-test-%1.txt").arg(tag);
  m_renamedName = QStringLiteral(".vxexpress-test-%1-renamed.txt").arg(tag);
  m_stage = Stage::Put;
  m_t->Put(m_file->fileName(), m_testName, false);
}

void TServerTest::afterWrite(Stage stage, bool ok) {
  // Prefers the server's own words, then the transport's error, then a bare "refused".
  const auto refusal = [this] {
    const QString reply = m_t->LastReply().trimmed();
    const QString why = m_t->LastErrorString();
    return !reply.isEmpty() ? tr("refused (the server says: %1)").arg(reply)
                            : why.isEmpty() ? tr("refused") : tr("refused (%1)").arg(why);
  };
  // A refused upload may still have left part of a file, so it is deleted before a better folder
  // is looked for.
  const auto removeAndSuggest = [this](const QString &name) {
    m_suggestWhy = QStringLiteral("write");
    m_stage = Stage::Cleanup;
    m_t->Delete(name);
  };
  switch (stage) {
    case Stage::Put:
      if (!ok) {
        say(QStringLiteral("write"), refusal(), TTestLine::Result::Failed);
        // With the connection lost there is nothing to delete through or to list.
        if (!m_t->Connected()) return end();
        return removeAndSuggest(m_testName);
      }
      say(QStringLiteral("write"), tr("a test file of %1 bytes was stored as %2").arg(m_testSize).arg(m_testName),
          TTestLine::Result::Worked);
      m_stage = Stage::Size;
      // Both requests answer in Stage::Size; the listing is the way for a server that cannot be
      // asked for a size.
      if (m_t->SizeWorks())
        m_t->AskSize(m_testName);
      else
        m_t->Listed(m_testName);
      return;
    case Stage::Size: {
      const qint64 size = m_t->Size();
      // A negative size means unknown and passes if the file is there. Of the 66 bytes sent, a
      // size of 66 or -1 passes, and 40 or 0 fails.
      if (!ok || (size >= 0 && size != m_testSize)) {
        say(QStringLiteral("size"),
            ok ? tr("the server holds %1 bytes of it instead of %2").arg(size).arg(m_testSize)
               : tr("the server does not hold it"),
            TTestLine::Result::Failed);
        m_advice << tr("The server does not keep what it is sent here whole: ask your provider.");
        m_stage = Stage::Cleanup;
        // Emptied so that the cleanup goes straight to the end: the advice is given already, and
        // no other folder is to be suggested.
        m_suggestWhy.clear();
        m_t->Delete(m_testName);
        return;
      }
      say(QStringLiteral("size"), size < 0 ? tr("the server lists it, without its size") : tr("the server holds all %1 bytes").arg(size),
          TTestLine::Result::Worked);
      m_stage = Stage::Rename;
      m_t->Rename(m_testName, m_renamedName);
      return;
    }
    case Stage::Rename:
      if (!ok) {
        say(QStringLiteral("rename"), refusal(), TTestLine::Result::Failed);
        m_advice << tr("The server will not rename files in this folder, which publishing needs to put each file "
                       "in place whole: ask your provider.");
        m_stage = Stage::Cleanup;
        m_suggestWhy.clear();
        // The rename failed, so the file is deleted under its first name.
        m_t->Delete(m_testName);
        return;
      }
      say(QStringLiteral("rename"), tr("renamed it to %1").arg(m_renamedName), TTestLine::Result::Worked);
      m_stage = Stage::Delete;
      m_t->Delete(m_renamedName);
      return;
    case Stage::Delete:
      // Set even if the delete was refused: storing, checking and renaming are what a publish
      // needs, and a file left behind only earns advice.
      m_writeWorked = true;
      if (ok) {
        say(QStringLiteral("delete"), tr("deleted it: nothing is left on the server"), TTestLine::Result::Worked);
      } else {
        say(QStringLiteral("delete"), refusal() + tr("; the test file %1 is left in the folder").arg(m_renamedName),
            TTestLine::Result::Failed);
        m_advice << tr("The server will not delete files in this folder: publishing works, but cannot remove files "
                       "no page uses any more. Delete %1 by other means.")
                        .arg(m_renamedName);
      }
      nextSessionOrEnd();
      return;
    case Stage::Cleanup:
      // The outcome of the delete is not looked at; the failure that led here has its line
      // already.
      if (m_suggestWhy.isEmpty()) return end();
      return suggestFolders(m_suggestWhy);
    default: return;
  }
}

// Reads the login folder for one of the folders providers use, to suggest.
void TServerTest::suggestFolders(const QString &why) {
  // Kept for transportDone(), which words the advice by it once the listing is in.
  m_suggestWhy = why;
  if (!m_t->Connected()) {
    m_stage = Stage::SuggestList;
    // Plays the part of a failed listing, so that the advice and the end still come without a
    // connection.
    transportDone(false);
    return;
  }
  // With no folder of its own the session stands in the login folder already; with the login
  // folder unknown, the folder it stands in is listed instead.
  if (m_loginFolder.isEmpty() || Entry.Directory.isEmpty()) {
    m_stage = Stage::SuggestList;
    m_t->ListEntries();
    return;
  }
  // After a failed write the session stands in the entry's folder, so it must go back before the
  // login folder can be listed.
  m_stage = Stage::SuggestBack;
  m_t->ChangeDir(m_loginFolder);
}

void TServerTest::end() {
  // Set first, so nothing the disconnect reports is taken for a step.
  m_stage = Stage::Done;
  if (isFtp()) {
    // A mode name that is not known counts as Auto.
    const ConnectionMode mode = ConnectionModeFromName(Entry.Connection).value_or(ConnectionMode::Auto);
    // A mode that was not tried has no value and equals neither true nor false, so a test that
    // ended early blames no mode. Passive working with active blocked is mentioned only if the
    // entry asks for active.
    if (m_passive == false && m_active == true) {
      m_advice << tr("Passive mode is blocked; active mode works and will be used for this server.");
      learn(QStringLiteral("Connection"), Entry.Connection, ConnectionModeName(ConnectionMode::Active));
    } else if (m_passive == true && m_active == false && mode == ConnectionMode::Active) {
      m_advice << tr("Active mode is blocked; passive mode works and will be used for this server.");
      learn(QStringLiteral("Connection"), Entry.Connection, ConnectionModeName(ConnectionMode::Passive));
    } else if (m_passive == false && m_active == false) {
      m_advice << tr("Neither passive nor active data connections get through: something between you and the "
                     "server (a firewall) blocks them. Ask your provider.");
    }
    // Asked here too, since the last session, or a test that ended early, does not pass the same
    // check in nextSessionOrEnd(). A value learnt there is not noted twice.
    if (auto *ftp = dynamic_cast<TFtpTransport *>(m_t.get()); ftp && ftp->TlsFellBack())
      learn(QStringLiteral("TLSData"), Entry.TLSData, QLatin1String(kTlsData12));
  }
  // One working data mode is enough for FTP: passive blocked, active working and a good write give
  // true.
  m_works = m_folderWorked && m_writeWorked && (!isFtp() || m_passive == true || m_active == true);
  m_t->Disconnect();
  m_file.reset();
  // Queued, so finished() comes after the call that ended the test has returned, and a receiver
  // may start the next test from it.
  QMetaObject::invokeMethod(this, [this] { emit finished(m_works); }, Qt::QueuedConnection);
}

}  // namespace vx
