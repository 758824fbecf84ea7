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

}  // namespace

TEST(KilledPublish, TheJournalNeverClaimsWhatTheServerDoesNotHold) {
  RealFtpServer server(RealFtpServer::Kind::Pyftpdlib);
  QString why;
  ASSERT_TRUE(server.start(why)) << why.toStdString();
  tWWWServerType e;
  e.Name = QStringLiteral("Killed");
  e.Address = QStringLiteral("127.0.0.1:%1").arg(server.port());
  e.UserName = server.user();
  e.Password = server.password();
  e.Directory = server.uploadDir();
  QFile::remove(Registry::defaultFilePath());
  ASSERT_TRUE(Registry().createKey(kProductKey));
  TServerList list;
  list.ServerList = {e};
  ASSERT_TRUE(list.SaveServerList());

  // The second version: every file changed, and two.gif no longer named,
  // so it is stale and pruned. Four files go: three, then the page.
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
    QDir(server.uploadPath()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(server.uploadPath()));
    QFile::remove(TPublishJournal::FileNameFor(e.Name));
    PageFolder f(QStringLiteral("killed"));
    const QString app = QFileInfo(f.html).path();
    const QString document = app + "/Save/My Page.vxe";
    ASSERT_TRUE(QDir().mkpath(app + "/Save"));
    ASSERT_TRUE(TWebPage().SaveBuilder(document));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VX_APP_FOLDER", app);
    const QStringList args{"publish", document, "--server", e.Name, "--no-verify", "--prune"};

    addPageFiles(f);
    const QMap<QString, QByteArray> first = f.files;
    CliRun r = runCli(args, env);
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();

    addPageFiles(f, 50);
    f.writePage(QByteArray(kPageText).replace("<IMG SRC=graphics/two.gif>\r\n", "").replace("Mine", "Mine, again"));
    server.holdAfter(QString::fromLatin1(m.verb), m.count);
    QProcess killed;
    killed.setProcessEnvironment(env);
    killed.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    killed.start(cliPath(), args);
    ASSERT_TRUE(server.waitHeld()) << "the server never held its answer to " << m.verb << ' ' << m.count << ": "
                                   << killed.readAllStandardOutput().toStdString();
    ::kill(static_cast<pid_t>(killed.processId()), SIGKILL);
    ASSERT_TRUE(killed.waitForFinished(10000)) << "the killed publish did not end";
    server.holdAfter(QString(), 0);
    expectJournalHolds(e, server.uploadPath());

    // Back to the first version: whatever the killed run left, that is
    // what the server must hold now, and nothing temporary.
    addPageFiles(f);
    r = runCli(args, env);
    ASSERT_EQ(r.exit, 0) << r.out.toStdString() << r.err.toStdString();
    QMap<QString, QByteArray> want = first;
    want["MyPage.html"] = vxtest::readFile(f.page).replace("\r\n", "\n");
    EXPECT_EQ(tree(server.uploadPath()), want);
    EXPECT_EQ(temporaries(server.uploadPath()), QStringList());
    expectJournalHolds(e, server.uploadPath());
  }
}
