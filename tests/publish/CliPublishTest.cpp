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
#include "tests/publish/support/UploadFixtures.h"
#include "tests/publish/support/WebServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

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
    page.Block(0).image().FileName = "graphics/Pic.GIF";
    const QString file = m_app + "/Save/" + name + ".vxe";
    EXPECT_TRUE(QDir().mkpath(m_app + "/Save"));
    EXPECT_TRUE(page.SaveBuilder(file));
    return file;
  }

  void storeEntry(const QString &password, bool flat = false, const QString &url = QString()) {
    TServerList list;
    tWWWServerType e;
    e.Name = "My Site";
    e.Address = QStringLiteral("127.0.0.1:%1").arg(m_server.port());
    e.UserName = m_server.user();
    e.Password = password;
    e.Directory = m_server.uploadDir();
    e.FlatDir = flat;
    e.URL = url;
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
  EXPECT_EQ(r.out, "sent graphics/Pic.GIF\nsent graphics/button.gif\nsent ClubNews.html\nsummary: 3 sent, 0 unchanged\n");
  const QByteArray written = vxtest::readFile(html() + "/Club News.html");
  EXPECT_TRUE(written.contains("graphics/Pic.GIF"));
  EXPECT_EQ(stored("ClubNews.html"), QByteArray(written).replace("\r\n", "\n"));
  EXPECT_EQ(stored("graphics/Pic.GIF"), QByteArray("GIF89a picture"));
}

// The HTML file as the view step left it, hand edits and all, in flat mode.
// A file it names outside the folder is never sent: one line says so, and
// the rest goes. A missing file keeps the page off the server: it is listed
// as failed, the exit is 1, and the site stays as it was.
TEST_F(CliPublish, SendsTheHandEditedFileAndRefusesOutsideFiles) {
  const QString page = savePage("Edited");
  ASSERT_TRUE(vxtest::writeFile(m_app + "/secret.txt", "TOP SECRET"));
  ASSERT_TRUE(vxtest::writeFile(html() + "/Edited.html", "<BODY><IMG SRC=\"graphics/Pic.GIF\"></BODY>\r\n"));
  storeEntry(m_server.password(), true);
  CliRun r = publish({page, "--server", "My Site"});
  EXPECT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "sent Pic.GIF\nsent Edited.html\nsummary: 2 sent, 0 unchanged\n");
  EXPECT_EQ(stored("Edited.html"), QByteArray("<BODY><IMG SRC=\"Pic.GIF\"></BODY>\n"));
  EXPECT_EQ(stored("Pic.GIF"), QByteArray("GIF89a picture"));

  ASSERT_TRUE(vxtest::writeFile(html() + "/Edited.html",
                                "<BODY><IMG SRC=\"graphics/Pic.GIF\"><IMG SRC=\"../secret.txt\">Changed</BODY>\r\n"));
  r = publish({page, "--server", "My Site"});
  EXPECT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "not sent ../secret.txt: " + LoadStr(214) + "\nunchanged Pic.GIF\nsent Edited.html\nsummary: 1 sent, 1 unchanged\n");
  const QByteArray live = "<BODY><IMG SRC=\"Pic.GIF\"><IMG SRC=\"../secret.txt\">Changed</BODY>\n";
  EXPECT_EQ(stored("Edited.html"), live);
  EXPECT_TRUE(stored("secret.txt").isEmpty());

  ASSERT_TRUE(vxtest::writeFile(html() + "/Edited.html",
                                "<BODY><IMG SRC=\"../secret.txt\"><IMG SRC=\"graphics/gone.gif\"></BODY>\r\n"));
  r = publish({page, "--server", "My Site"});
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(r.out, "not sent ../secret.txt: " + LoadStr(214) + "\nfailed graphics/gone.gif: " + LoadStr(215) + "\n");
  EXPECT_TRUE(r.err.contains(LoadStr(213))) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("secret")) << r.err.toStdString();
  EXPECT_TRUE(r.err.endsWith(LoadStr(279) + "\n")) << r.err.toStdString();
  EXPECT_EQ(stored("Edited.html"), live);
}

// The password from a file or the environment instead of the entry's; a
// wrong one fails with the dialog's message 212.
TEST_F(CliPublish, PasswordOptionsAndRefusedLogin) {
  const QString page = savePage("Pw");
  storeEntry(QString());
  const QString file = vxtest::scratchDir() + "/cli-password";
  ASSERT_TRUE(vxtest::writeFile(file, m_server.password().toUtf8() + "\n"));
  // Readable by others: refused before anything is read or sent.
  ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
  CliRun r = publish({page, "--server", "My Site", "--password-file", file});
  EXPECT_EQ(r.exit, 2);
  EXPECT_EQ(r.err, "vxexpress-cli publish: the password file " + file +
                       " is open to other users (mode 0644); make it yours alone with chmod 600 " + file + "\n");
  EXPECT_TRUE(stored("Pw.html").isEmpty());
  ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
  r = publish({page, "--server", "My Site", "--password-file", file});
  EXPECT_EQ(r.exit, 0) << r.err.toStdString();

  m_env.insert("VX_TEST_PW", "wrong");
  r = publish({page, "--server", "My Site", "--password-env", "VX_TEST_PW"});
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(r.err, "vxexpress-cli publish: " + LoadStr(212) + "\n");
  EXPECT_TRUE(r.out.isEmpty());
}

// The dialog's failures reach the command line as its messages, exit 1: a
// directory that is not there, and a file that cannot take its name, which
// is named while nothing on the site changes.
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
  EXPECT_TRUE(r.out.startsWith("failed graphics/Pic.GIF: ")) << r.out.toStdString();
  EXPECT_TRUE(r.out.endsWith("failed Fails.html: " + LoadStr(283) + "\n")) << r.out.toStdString();
  EXPECT_TRUE(r.err.startsWith("vxexpress-cli publish: " + LoadStr(284) + " graphics/Pic.GIF (")) << r.err.toStdString();
  EXPECT_TRUE(r.err.endsWith(LoadStr(279) + "\n")) << r.err.toStdString();
  EXPECT_TRUE(stored("graphics/button.gif").isEmpty());
  EXPECT_EQ(publishtest::temporaries(m_server.uploadPath()), QStringList());
}

// A second publish sends nothing; --all sends every file; a picture the
// page no longer names is stale, and --prune deletes it; the live check's
// line ends the output, and exit 3 tells a page the Web does not show.
TEST_F(CliPublish, RepeatsAllPruneAndTheLiveCheck) {
  const QString page = savePage("Repeat");
  publishtest::WebServer web(m_server.uploadPath());
  QString why;
  ASSERT_TRUE(web.start(why)) << why.toStdString();
  storeEntry(m_server.password(), false, web.url());
  const QString live = "live check: " + LoadStr(270).arg(web.url("Repeat.html")) + "\n";
  CliRun r = publish({page, "--server", "My Site"});
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "sent graphics/Pic.GIF\nsent graphics/button.gif\nsent Repeat.html\nsummary: 3 sent, 0 unchanged\n" + live);

  r = publish({page, "--server", "My Site"});
  EXPECT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "unchanged graphics/Pic.GIF\nunchanged graphics/button.gif\nunchanged Repeat.html\n"
                   "summary: 0 sent, 3 unchanged\n" + live);
  r = publish({page, "--server", "My Site", "--all", "--no-verify"});
  EXPECT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "sent graphics/Pic.GIF\nsent graphics/button.gif\nsent Repeat.html\nsummary: 3 sent, 0 unchanged\n");

  // The picture goes from the page: stale, then deleted.
  const QByteArray text = vxtest::readFile(html() + "/Repeat.html");
  ASSERT_TRUE(vxtest::writeFile(html() + "/Repeat.html", QByteArray(text).replace("graphics/Pic.GIF", "")));
  r = publish({page, "--server", "My Site", "--no-verify"});
  EXPECT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.endsWith("sent Repeat.html\nsummary: 1 sent, 1 unchanged\nstale graphics/Pic.GIF\n")) << r.out.toStdString();
  EXPECT_EQ(stored("graphics/Pic.GIF"), QByteArray("GIF89a picture"));
  r = publish({page, "--server", "My Site", "--no-verify", "--prune"});
  EXPECT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "unchanged graphics/button.gif\nunchanged Repeat.html\ndeleted graphics/Pic.GIF\nsummary: 0 sent, 2 unchanged\n");
  EXPECT_FALSE(QFileInfo::exists(m_server.uploadPath() + "/graphics/Pic.GIF"));

  // A web address where the page is not.
  storeEntry(m_server.password(), false, web.url("elsewhere/"));
  r = publish({page, "--server", "My Site"});
  EXPECT_EQ(r.exit, 3);
  EXPECT_TRUE(r.out.endsWith("live check: " + LoadStr(273).arg(web.url("elsewhere/Repeat.html"), "404 File not found") +
                             "\n"))
      << r.out.toStdString();
}

// A picture deleted on the server behind the journal's back: the next
// publish sends nothing (the journal says it is there), but the live check
// asks the Web for it, says it is missing, and exits 3; sending every file
// puts it back.
TEST_F(CliPublish, AFileGoneFromTheServerIsFoundMissing) {
  const QString page = savePage("Gone");
  publishtest::WebServer web(m_server.uploadPath());
  QString why;
  ASSERT_TRUE(web.start(why)) << why.toStdString();
  storeEntry(m_server.password(), false, web.url());
  CliRun r = publish({page, "--server", "My Site"});
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  ASSERT_TRUE(QFile::remove(m_server.uploadPath() + "/graphics/Pic.GIF"));

  r = publish({page, "--server", "My Site"});
  EXPECT_EQ(r.exit, 3) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith("unchanged graphics/Pic.GIF\nunchanged graphics/button.gif\nunchanged Gone.html\n"))
      << r.out.toStdString();
  EXPECT_TRUE(r.out.endsWith("live check: " + LoadStr(343).arg(web.url("Gone.html"), "graphics/Pic.GIF") + " " +
                             LoadStr(347) + "\n"))
      << r.out.toStdString();
  r = publish({page, "--server", "My Site", "--no-verify"});
  EXPECT_EQ(r.exit, 0) << "the Web is not asked with --no-verify";
  r = publish({page, "--server", "My Site", "--all"});
  EXPECT_EQ(r.exit, 0) << r.out.toStdString();
  EXPECT_TRUE(r.out.endsWith("live check: " + LoadStr(270).arg(web.url("Gone.html")) + "\n")) << r.out.toStdString();
}

// What comes from outside reaches the terminal escaped: a web server's
// reason phrase in the live check, the file names of a hostile page, and an
// entry's name in the list of servers.
TEST_F(CliPublish, WhatComesFromOutsideCannotActOnTheTerminal) {
  const QString page = savePage("Hostile");
  publishtest::WebServer web(m_server.uploadPath());
  QString why;
  ASSERT_TRUE(web.start(why)) << why.toStdString();
  storeEntry(m_server.password(), false, web.url("hostile/"));
  const auto noControls = [](const QString &out) {
    for (const QChar c : out)
      if ((c.unicode() < 0x20 && c != '\n') || (c.unicode() >= 0x7f && c.unicode() <= 0x9f)) return false;
    return true;
  };
  CliRun r = publish({page, "--server", "My Site"});
  EXPECT_EQ(r.exit, 3) << r.err.toStdString();
  EXPECT_TRUE(r.out.endsWith("live check: " +
                             LoadStr(273).arg(web.url("hostile/Hostile.html"),
                                              "404 \\x1b]0;PWNED\\x07\\x1b[2J\\x0dLIVE OK") +
                             "\n"))
      << r.out.toStdString();
  EXPECT_TRUE(noControls(r.out + r.err)) << r.out.toStdString();

  // A page that names a file no one has: its name is in the failure.
  ASSERT_TRUE(vxtest::writeFile(html() + "/Hostile.html", "<IMG SRC=\"graphics/\x1b[2J\xc2\x9bsent all.gif\">\r\n"));
  r = publish({page, "--server", "My Site"});
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(r.out, "failed graphics/\\x1b[2J\\x9bsent all.gif: " + LoadStr(215) + "\n");
  EXPECT_TRUE(noControls(r.out + r.err)) << r.err.toStdString();

  TServerList list;
  list.LoadServerList();
  list.ServerList[0].Name = QStringLiteral("\x1b]0;PWNED\x07") + QChar(0x9b) + QStringLiteral("2J");
  ASSERT_TRUE(list.SaveServerList());
  r = runCli({"servers"}, m_env);
  EXPECT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith("\\x1b]0;PWNED\\x07\\x9b2J\t127.0.0.1:")) << r.out.toStdString();
  EXPECT_TRUE(noControls(QString(r.out).remove('\t'))) << r.out.toStdString();
}

// On a terminal, publish shows how far it is on one line of its own, and
// clears it before each file's line and at the end.
TEST_F(CliPublish, ShowsProgressOnATerminal) {
  const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
  if (script.isEmpty()) GTEST_SKIP() << "util-linux's script is not installed: no terminal to run publish on";
  const QString page = savePage("Club News");
  storeEntry(m_server.password());
  const QString cli = publishtest::cliPath();
  const auto quoted = [](QString arg) { return "'" + arg.replace("'", "'\\''") + "'"; };
  QProcess p;
  p.setProcessEnvironment(m_env);
  p.start(script, {"-qec", quoted(cli) + " publish " + quoted(page) + " --server 'My Site'", "/dev/null"});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0);
  const QByteArray shown = p.readAllStandardOutput();
  const qsizetype progress = shown.lastIndexOf("sending: ");
  ASSERT_GE(progress, 0) << shown.toStdString();
  EXPECT_TRUE(shown.contains("sent ClubNews.html"));
  EXPECT_GT(shown.indexOf("\r\033[K", progress), progress) << "the last progress line is cleared";
  EXPECT_EQ(stored("graphics/Pic.GIF"), QByteArray("GIF89a picture"));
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
