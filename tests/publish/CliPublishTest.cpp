// vxexpress-cli publish, run as a program against vsftpd with an entry of
// the server list read from the settings store.
#include "app/Settings.h"
#include "app/Strings.h"
#include "document/WebBlocks.h"
#include "document/WebPage.h"
#include "platform/Registry.h"
#include "publish/ServerList.h"
#include "tests/ftp/support/RealFtpServer.h"
#include "tests/publish/support/CliRun.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace vx;
using ftptest::RealFtpServer;
using publishtest::CliRun;
using publishtest::runCli;

namespace {

class CliPublish : public ::testing::Test {
 protected:
  void SetUp() override {
    QString why;
    ASSERT_TRUE(m_server.start(why)) << why.toStdString();
    QFile::remove(Registry::defaultFilePath());
    ASSERT_TRUE(Registry().createKey(kProductKey));
    m_app = vxtest::scratchDir() + "/cli-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    QDir(m_app).removeRecursively();
    ASSERT_TRUE(vxtest::writeFile(html() + "/graphics/button.gif", "GIF89a logo"));
    ASSERT_TRUE(vxtest::writeFile(html() + "/graphics/Pic.GIF", "GIF89a picture"));
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert("VX_APP_FOLDER", m_app);
  }

  QString html() const { return m_app + "/HTMLFiles"; }

  // A saved page with one picture; its HTML file is not written yet.
  QString savePage(const QString &name) {
    TWebPage page;
    page.InsertBlock(0, CreateBlock(bkImage));
    page.Block(0).Image().FileName = "graphics/Pic.GIF";
    const QString file = m_app + "/Save/" + name + ".vxe";
    EXPECT_TRUE(QDir().mkpath(m_app + "/Save"));
    EXPECT_TRUE(page.SaveBuilder(file));
    return file;
  }

  void storeEntry(const QString &password, bool flat = false) {
    TServerList list;
    tWWWServerType e;
    e.Name = "My Site";
    e.Address = QStringLiteral("127.0.0.1:%1").arg(m_server.port());
    e.UserName = m_server.user();
    e.Password = password;
    e.Directory = m_server.uploadDir();
    e.FlatDir = flat;
    list.ServerList = {e};
    ASSERT_TRUE(list.SaveServerList());
  }

  CliRun publish(const QStringList &args) {
    CliRun r = runCli(QStringList{"publish"} + args, m_env);
    EXPECT_FALSE((r.out + r.err).contains(m_server.password())) << "the password was shown";
    return r;
  }
  QByteArray stored(const QString &name) { return vxtest::readFile(m_server.uploadPath() + '/' + name); }

  RealFtpServer m_server{RealFtpServer::Kind::Vsftpd};
  QString m_app;
  QProcessEnvironment m_env;
};

}  // namespace

// With no HTML file yet, the page's own HTML is written first; the password
// comes from the entry; one line per file; exit 0.
TEST_F(CliPublish, PublishesASavedPage) {
  const QString page = savePage("Club News");
  storeEntry(m_server.password());
  const CliRun r = publish({page, "--server", "my site"});
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "sent ClubNews.html\nsent graphics/Pic.GIF\nsent graphics/button.gif\n");
  const QByteArray written = vxtest::readFile(html() + "/Club News.html");
  EXPECT_TRUE(written.contains("graphics/Pic.GIF"));
  EXPECT_EQ(stored("ClubNews.html"), QByteArray(written).replace("\r\n", "\n"));
  EXPECT_EQ(stored("graphics/Pic.GIF"), QByteArray("GIF89a picture"));
}

// The HTML file as the view step left it, hand edits and all, in flat mode;
// a file outside the folder is listed as not sent and the exit is 1.
TEST_F(CliPublish, SendsTheHandEditedFileAndRefusesOutsideFiles) {
  const QString page = savePage("Edited");
  ASSERT_TRUE(vxtest::writeFile(m_app + "/secret.txt", "TOP SECRET"));
  ASSERT_TRUE(vxtest::writeFile(html() + "/Edited.html",
                                "<BODY><IMG SRC=\"graphics/Pic.GIF\"><IMG SRC=\"../secret.txt\"></BODY>\r\n"));
  storeEntry(m_server.password(), true);
  const CliRun r = publish({page, "--server", "My Site"});
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(r.out, "sent Edited.html\nsent Pic.GIF\nnot sent ../secret.txt: " + LoadStr(214) + "\n");
  EXPECT_TRUE(r.err.contains(LoadStr(213))) << r.err.toStdString();
  EXPECT_EQ(stored("Edited.html"), QByteArray("<BODY><IMG SRC=\"Pic.GIF\"><IMG SRC=\"../secret.txt\"></BODY>\n"));
  EXPECT_EQ(stored("Pic.GIF"), QByteArray("GIF89a picture"));
  EXPECT_TRUE(stored("secret.txt").isEmpty());
}

// The password from a file or the environment instead of the entry's; a
// wrong one fails with the dialog's message 212.
TEST_F(CliPublish, PasswordOptionsAndRefusedLogin) {
  const QString page = savePage("Pw");
  storeEntry(QString());
  const QString file = vxtest::scratchDir() + "/cli-password";
  ASSERT_TRUE(vxtest::writeFile(file, m_server.password().toUtf8() + "\n"));
  CliRun r = publish({page, "--server", "My Site", "--password-file", file});
  EXPECT_EQ(r.exit, 0) << r.err.toStdString();

  m_env.insert("VX_TEST_PW", "wrong");
  r = publish({page, "--server", "My Site", "--password-env", "VX_TEST_PW"});
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(r.err, "vxexpress-cli publish: " + LoadStr(212) + "\n");
  EXPECT_TRUE(r.out.isEmpty());
}

// The dialog's failures reach the command line as its messages, exit 1: a
// directory that is not there, and a file the server refuses, which is
// named while the others still arrive.
TEST_F(CliPublish, FailuresCarryTheDialogsMessages) {
  const QString page = savePage("Fails");
  TServerList list;
  storeEntry(m_server.password(), true);
  list.LoadServerList();
  list.ServerList[0].Directory = m_server.uploadDir() + "/not-there";
  ASSERT_TRUE(list.SaveServerList());
  CliRun r = publish({page, "--server", "My Site"});
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(r.err, "vxexpress-cli publish: " + LoadStr(205) + " " + LoadStr(206) + "\n");
  EXPECT_TRUE(r.out.isEmpty());

  storeEntry(m_server.password());
  // A folder where the picture should go: the server cannot store it.
  ASSERT_TRUE(QDir().mkpath(m_server.uploadPath() + "/graphics/Pic.GIF"));
  ASSERT_TRUE(QFile::setPermissions(m_server.uploadPath() + "/graphics",
                                    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                        QFile::WriteOther | QFile::ExeOther));
  r = publish({page, "--server", "My Site"});
  EXPECT_EQ(r.exit, 1);
  EXPECT_TRUE(r.out.startsWith("sent Fails.html\nnot sent graphics/Pic.GIF: ")) << r.out.toStdString();
  EXPECT_TRUE(r.out.endsWith("sent graphics/button.gif\n")) << r.out.toStdString();
  EXPECT_TRUE(r.err.startsWith("vxexpress-cli publish: " + LoadStr(213) + " graphics/Pic.GIF (")) << r.err.toStdString();
  EXPECT_EQ(stored("graphics/button.gif"), QByteArray("GIF89a logo"));
}

// Wrong use: exit 2, nothing sent.
TEST_F(CliPublish, WrongUse) {
  const QString page = savePage("Use");
  storeEntry(m_server.password());
  const QList<QStringList> cases = {
      {},
      {page},
      {"--server", "My Site"},
      {page, "--server", "Nobody"},
      {page, "--server", "My Site", "--password", "x"},
      {page, "--server", "My Site", "--password-env", "A", "--password-file", "B"},
      {page, "--server", "My Site", "--password-env", "VX_SURELY_NOT_SET"},
      {page, "--server", "My Site", "--bogus"},
  };
  for (const QStringList &args : cases) EXPECT_EQ(publish(args).exit, 2) << args.join(' ').toStdString();
  EXPECT_TRUE(stored("Use.html").isEmpty());
}
