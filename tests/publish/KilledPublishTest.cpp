// vxexpress-cli publish killed (SIGKILL) at the moments that matter, against
// pyftpdlib holding back its answer there: the journal left behind never
// says the server holds a file it does not hold as the journal says, and
// the next publish puts the site right, even when the files went back to
// what the journal knew before the killed run.
#include "app/Settings.h"
#include "document/WebPage.h"
#include "platform/Registry.h"
#include "publish/PublishJournal.h"
#include "publish/ServerList.h"
#include "tests/ftp/support/RealFtpServer.h"
#include "tests/publish/support/CliRun.h"
#include "tests/publish/support/UploadFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>

using namespace vx;
using namespace publishtest;
using ftptest::RealFtpServer;

namespace {

// The journal's word against the server's folder: every file it knows the
// digest of is there with those bytes (a text file as sent, CR LF and all).
void expectJournalHolds(const tWWWServerType &e, const QString &root) {
  TPublishJournal j(e);
  ASSERT_EQ(j.Load(), TPublishJournal::LoadResult::Loaded);
  for (auto it = j.Files.cbegin(); it != j.Files.cend(); ++it) {
    if (it->Sha256.isEmpty()) continue;  // not known: it goes again
    QFile stored(root + '/' + it.key());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << it.key().toStdString() << " is not on the server";
    QByteArray bytes = stored.readAll();
    if (IsTextFileName(it.key())) bytes.replace("\n", "\r\n");
    EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(), it->Sha256)
        << it.key().toStdString() << " on the server is not what the journal says";
  }
}

// An entry for pyftpdlib in the server list, and the document of a page
// whose HTML folder is a PageFolder's, published by vxexpress-cli.
class KilledPublish : public ::testing::Test {
 protected:
  void SetUp() override {
    QString why;
    ASSERT_TRUE(m_server.start(why)) << why.toStdString();
    m_entry.Name = QStringLiteral("Killed");
    m_entry.Address = QStringLiteral("127.0.0.1:%1").arg(m_server.port());
    m_entry.UserName = m_server.user();
    m_entry.Password = m_server.password();
    m_entry.Directory = m_server.uploadDir();
    QFile::remove(Registry::defaultFilePath());
    ASSERT_TRUE(Registry().createKey(kProductKey));
    TServerList list;
    list.ServerList = {m_entry};
    ASSERT_TRUE(list.SaveServerList());
  }

  // A fresh server folder, no journal, and the page's first version
  // published; `args` publish it again.
  void publishFirst(PageFolder &f, QProcessEnvironment &env, QStringList &args) {
    QDir(m_server.uploadPath()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(m_server.uploadPath()));
    QFile::remove(TPublishJournal::FileNameFor(m_entry.Name));
    const QString app = QFileInfo(f.html).path();
    const QString document = app + "/Save/My Page.vxe";
    ASSERT_TRUE(QDir().mkpath(app + "/Save"));
    ASSERT_TRUE(TWebPage().SaveBuilder(document));
    env = QProcessEnvironment::systemEnvironment();
    env.insert("VX_APP_FOLDER", app);
    args = QStringList{"publish", document, "--server", m_entry.Name, "--no-verify", "--prune"};
    addPageFiles(f);
    const CliRun r = runCli(args, env);
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  }

  // The second version: every file changed, and two.gif no longer named,
  // so it is stale and pruned. Four files go: three, then the page.
  static void secondVersion(PageFolder &f) {
    addPageFiles(f, 50);
    f.writePage(QByteArray(kPageText).replace("<IMG SRC=graphics/two.gif>\r\n", "").replace("Mine", "Mine, again"));
  }

  // Starts `args` and sends `sig` once the server holds its answer after
  // the `count`-th `verb`; then lets the server answer again.
  void signalAtHold(QProcess &p, const QProcessEnvironment &env, const QStringList &args, const char *verb, int count,
                    int sig) {
    m_server.holdAfter(QString::fromLatin1(verb), count);
    p.setProcessEnvironment(env);
    p.start(cliPath(), args);
    ASSERT_TRUE(m_server.waitHeld()) << "the server never held its answer to " << verb << ' ' << count << ": "
                                     << p.readAllStandardOutput().toStdString();
    ::kill(static_cast<pid_t>(p.processId()), sig);
    // A Cancel goes on: it clears up.
    if (sig != SIGKILL) m_server.holdAfter(QString(), 0);
    ASSERT_TRUE(p.waitForFinished(20000)) << "the publish did not end after the signal";
    m_server.holdAfter(QString(), 0);
  }

  RealFtpServer m_server{RealFtpServer::Kind::Pyftpdlib};
  tWWWServerType m_entry;
};

}  // namespace

TEST_F(KilledPublish, TheJournalNeverClaimsWhatTheServerDoesNotHold) {
  const struct {
    const char *name;
    const char *verb;
    int count;
  } moments[] = {
      {"a temporary file stored", "STOR", 2},
      {"the first file renamed, before it is told", "RNTO", 1},
      {"two files renamed and told, the next on its way", "RNFR", 3},
      {"the page renamed, before it is told", "RNTO", 4},
      {"a stale file deleted, before it is told", "DELE", 1},
  };
  for (const auto &m : moments) {
    SCOPED_TRACE(m.name);
    PageFolder f(QStringLiteral("killed"));
    QProcessEnvironment env;
    QStringList args;
    publishFirst(f, env, args);
    const QMap<QString, QByteArray> first = f.files;
    secondVersion(f);
    QProcess killed;
    killed.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    signalAtHold(killed, env, args, m.verb, m.count, SIGKILL);
    expectJournalHolds(m_entry, m_server.uploadPath());

    // Back to the first version: whatever the killed run left, that is
    // what the server must hold now, and nothing temporary.
    addPageFiles(f);
    const CliRun r = runCli(args, env);
    ASSERT_EQ(r.exit, 0) << r.out.toStdString() << r.err.toStdString();
    QMap<QString, QByteArray> want = first;
    want["MyPage.html"] = vxtest::readFile(f.page).replace("\r\n", "\n");
    EXPECT_EQ(tree(m_server.uploadPath()), want);
    EXPECT_EQ(temporaries(m_server.uploadPath()), QStringList());
    expectJournalHolds(m_entry, m_server.uploadPath());
  }
}

// SIGINT and SIGTERM are Cancel: with a file on its way the publish ends
// with 128 and the signal, the site as it was and nothing temporary left;
// reading the server's pages before pruning, or deleting a stale file, it
// stops there, the new site in place. The journal holds in each case.
TEST_F(KilledPublish, ASignalIsCancelAtEveryMoment) {
  const struct {
    const char *name;
    const char *verb;
    int count;
    int sig;
    int exit;
    bool newSite;
  } moments[] = {
      {"a file on its way", "STOR", 2, SIGINT, 128 + SIGINT, false},
      {"the pages on the server being read", "RETR", 1, SIGTERM, 128 + SIGTERM, true},
      {"a stale file deleted", "DELE", 1, SIGINT, 128 + SIGINT, true},
  };
  for (const auto &m : moments) {
    SCOPED_TRACE(m.name);
    PageFolder f(QStringLiteral("signalled"));
    QProcessEnvironment env;
    QStringList args;
    publishFirst(f, env, args);
    const QMap<QString, QByteArray> before = tree(m_server.uploadPath());
    secondVersion(f);
    QProcess p;
    signalAtHold(p, env, args, m.verb, m.count, m.sig);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(p.exitCode(), m.exit) << err.toStdString();
    EXPECT_EQ(temporaries(m_server.uploadPath()), QStringList());
    expectJournalHolds(m_entry, m_server.uploadPath());
    QMap<QString, QByteArray> now = tree(m_server.uploadPath());
    if (m.newSite) {
      now.remove("graphics/two.gif");  // stale: deleted, or not yet
      QMap<QString, QByteArray> want = f.files;
      want.remove("graphics/two.gif");
      want["MyPage.html"] = vxtest::readFile(f.page).replace("\r\n", "\n");
      EXPECT_EQ(now, want);
    } else {
      EXPECT_EQ(now, before);
    }
    EXPECT_TRUE(err.contains(m.sig == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM")) << err.toStdString();
  }
}
