// Publishing under attack: what a hostile FTP or SFTP server, a hostile web
// server, a page from someone else or a second process on this computer
// tries, made to happen for real, and what the user is told instead of
// what the attacker wanted.
#include "app/Strings.h"
#include "ftp/FtpSettings.h"
#include "net/StarSocket.h"
#include "platform/Registry.h"
#include "platform/UserProtection.h"
#include "app/Settings.h"
#include "document/WebPage.h"
#include "publish/FileDigest.h"
#include "publish/PublishJournal.h"
#include "publish/ServerList.h"
#include "publish/UploadRun.h"
#include "tests/ftp/support/FakeFtpServer.h"
#include "tests/ftp/support/FtpTestSupport.h"
#include "tests/ftp/support/RealFtpServer.h"
#include "tests/ftp/support/TestCertificates.h"
#include "tests/publish/support/CliRun.h"
#include "tests/publish/support/UploadFixtures.h"
#include "tests/sftp/support/SftpFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>

#include <csignal>
#include <memory>
#include <vector>

using namespace vx;
using namespace publishtest;
using publishtest::CliRun;
using publishtest::cliPath;
using publishtest::runCli;

namespace {

tWWWServerType ftpEntry(const QString &address, const QString &tls = TlsModeName(TlsMode::Off)) {
  tWWWServerType e;
  e.Name = QStringLiteral("Attacked");
  e.Address = address;
  e.UserName = QStringLiteral("bob");
  e.Password = QStringLiteral("pw");
  e.TLS = tls;
  return e;
}

struct Outcome {
  bool ok = false;
  Reports rep;
  QStringList deleted;  // "name: why" for each stale file, deleted (no why) or not
  QStringList stale;
};

// One upload of `f` to `e` as the upload dialog runs it, without the check
// on the Web; `tweak` adds questions, pruning or a hook.
Outcome publishFolder(const PageFolder &f, const tWWWServerType &e,
                      const std::function<void(TUploadRun &)> &tweak = nullptr) {
  Outcome r;
  TUploadRun run;
  ftptest::Watchdog dog(run.ftp(), 30000);
  run.ServerEntry = e;
  run.PageFile = f.page;
  run.HtmlFolder = f.html;
  run.Resources = f.resources();
  run.Verify = false;
  r.rep.attach(run);
  QObject::connect(&run, &TUploadRun::fileDeleted,
                   [&r](const QString &name, const QString &why) { r.deleted << name + ": " + why; });
  if (tweak) tweak(run);
  r.ok = publishtest::upload(run);
  run.Close();
  r.stale = run.StaleFiles();
  return r;
}

// The same of a small page of one picture.
Outcome upload(const tWWWServerType &e, const std::function<void(TUploadRun &)> &tweak = nullptr) {
  PageFolder f(QStringLiteral("attack"));
  f.writePage("<BODY><IMG SRC=\"a.gif\"></BODY>\r\n");
  f.add(QStringLiteral("a.gif"), "GIF89a");
  return publishFolder(f, e, tweak);
}

}  // namespace

// ---- connection-level failures ----

// Only a refused login is told as one: a connection that fails before it
// (refused, a name that is not found, closed at once, text slipped in after
// the server agreed to TLS) says what happened, and nothing of the login.
TEST(ConnectionMessages, EachFailureBeforeTheLoginSaysWhatItWas) {
  using namespace ftptest;
  TStarSocket::SetHostTableForTesting({{QStringLiteral("no-such-host.invalid"), {}}});
  const auto forget = qScopeGuard([] { TStarSocket::SetHostTableForTesting({}); });
  const quint16 closed = vxtest::freeLoopbackPort();
  FakeFtpServer hangsUp({hangUp()});
  FakeFtpServer injects(
      {say("220 ready\r\n"), expect("AUTH TLS"), say("234 go ahead\r\n230 you are logged in, no TLS needed\r\n")});
  FakeFtpServer refuses({say("220 ready\r\n"), expect("USER bob"), say("331 password\r\n"), expect("PASS pw"),
                         say("530 Login incorrect\r\n"), expect("QUIT"), say("221 bye\r\n")});
  const struct {
    const char *name;
    tWWWServerType entry;
    QString message;
  } cases[] = {
      {"a refused connection", ftpEntry(QStringLiteral("127.0.0.1:%1").arg(closed)),
       LoadStr(330).arg(QStringLiteral("127.0.0.1"), QString::number(closed))},
      {"a name that is not found", ftpEntry(QStringLiteral("no-such-host.invalid")),
       LoadStr(331).arg(QStringLiteral("no-such-host.invalid"))},
      {"closed at once", ftpEntry(QStringLiteral("127.0.0.1:%1").arg(hangsUp.port())),
       LoadStr(333).arg(QStringLiteral("127.0.0.1"))},
      {"text after 234", ftpEntry(QStringLiteral("127.0.0.1:%1").arg(injects.port()), QString()),
       LoadStr(334).arg(QStringLiteral("127.0.0.1"),
                        QStringLiteral("It sent more text right after agreeing to encrypt the connection, which a "
                                       "server never does: someone between you and the server may have slipped it "
                                       "in. Your login name and password were not sent."))},
      {"a refused login", ftpEntry(QStringLiteral("127.0.0.1:%1").arg(refuses.port())), LoadStr(212)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome r = upload(c.entry);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.rep.messages, QStringList{c.message});
  }
  EXPECT_FALSE(injects.commands().join('|').contains(QLatin1String("USER"))) << "the login went out in the clear";
  EXPECT_EQ(refuses.problems(), QStringList());
}

namespace {
class HostileSftp : public sftptest::SftpFixture {
 protected:
  tWWWServerType entry(const QString &name) const {
    tWWWServerType e;
    e.Name = name;
    e.Protocol = QLatin1String(kSftpProtocol);
    e.Address = QStringLiteral("127.0.0.1:%1").arg(server.port());
    e.UserName = server.user();
    e.Password = server.password();
    return e;
  }
};
}  // namespace

// An SFTP server whose first answer has a length no packet can have: the
// connection is told as broken by the server, not as a wrong password.
TEST_F(HostileSftp, AnImpossibleLengthIsNoLoginProblem) {
  server.setSftpProgram(QStringLiteral("/usr/bin/python3 ") + vxtest::sourceDir() +
                        QStringLiteral("/tests/publish/fixtures/hostile_sftp.py"));
  prepare(Login::Any);
  VX_RETURN_IF_STOPPED();
  const Outcome r = upload(entry(QStringLiteral("Hostile SFTP")));
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.rep.messages.size(), 1) << server.log();
  EXPECT_EQ(r.rep.messages[0],
            LoadStr(334).arg(QStringLiteral("127.0.0.1"),
                             QStringLiteral("The SFTP server has returned an invalid response (a reply of an "
                                            "impossible length).")))
      << server.log();
}

// ---- a stored password that cannot be opened ----

// The key that sealed an entry's password is cut short: the upload says
// so (and what is wrong with the key, once) and sends nothing, not an
// empty password; asked for it instead, the password typed goes.
TEST(UnopenedPassword, IsAskedForAndNeverSentEmpty) {
  using namespace ftptest;
  QFile::remove(Registry::defaultFilePath());
  QFile::remove(UserProtection::keyFilePath());
  QFile::remove(UserProtection::keyFilePath() + ".bad");
  ASSERT_TRUE(Registry().createKey(kProductKey));
  FakeFtpServer untouched({pause(1)});
  FakeFtpServer asked(login() + std::vector<Step>{hangUp()});
  for (FakeFtpServer *server : {&untouched, &asked}) {
    TServerList list;
    list.ServerList = {ftpEntry(QStringLiteral("127.0.0.1:%1").arg(server->port()))};
    ASSERT_TRUE(list.SaveServerList());
    ASSERT_TRUE(vxtest::writeFile(UserProtection::keyFilePath(), "cut"));
    const tWWWServerType e = TServerList::ReadServerEntry(QStringLiteral("Attacked"));
    ASSERT_TRUE(e.Password.isEmpty());
    ASSERT_FALSE(e.UnopenedPassword.isEmpty());
    if (server == &untouched) {
      const Outcome r = upload(e);
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.rep.messages, QStringList{LoadStr(335) + "\r\n\r\n" + LoadStr(336).arg(UserProtection::keyFilePath(),
                                                                                       LoadStr(337).arg(3))});
      EXPECT_TRUE(server->commands().isEmpty()) << server->commands().join('|').toStdString();
    } else {
      int asks = 0;
      upload(e, [&asks](TUploadRun &run) {
        QObject::connect(&run, &TUploadRun::passwordQuestion, [&asks, &run] {
          ++asks;
          run.AnswerPassword(QStringLiteral("pw"));
        });
      });
      EXPECT_EQ(asks, 1);
      EXPECT_TRUE(server->commands().contains(QStringLiteral("PASS pw"))) << server->commands().join('|').toStdString();
    }
    QFile::remove(UserProtection::keyFilePath());
  }
}

// ---- servers that say they did what they did not ----

namespace {

tWWWServerType realEntry(const ftptest::RealFtpServer &server) {
  tWWWServerType e = ftpEntry(QStringLiteral("127.0.0.1:%1").arg(server.port()));
  e.Name = QStringLiteral("Lying");
  e.UserName = server.user();
  e.Password = server.password();
  e.Directory = server.uploadDir();
  return e;
}

}  // namespace

// A server that answers every rename with 250 and does nothing is caught
// by the check of each final name (SIZE, or the folder's listing where
// SIZE is refused though FEAT lists it): the upload fails naming the file,
// nothing temporary stays, and the journal claims nothing. Old files of
// the same size under the final names do not fool it. Where only SIZE is
// refused, the listing stands in and the upload goes through.
TEST(LyingServer, ARenameThatDidNothingIsCaught) {
  using ftptest::RealFtpServer;
  const struct {
    const char *name;
    bool lies, refusesSize, oldFiles;
  } cases[] = {
      {"renames that do nothing", true, false, false},
      {"renames that do nothing, over old files of the same size", true, false, true},
      {"renames that do nothing, SIZE refused", true, true, false},
      {"SIZE refused though listed", false, true, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    RealFtpServer server(RealFtpServer::Kind::Pyftpdlib);
    if (c.lies) server.lieAboutRenames();
    if (c.refusesSize) server.refuseSize();
    QString why;
    ASSERT_TRUE(server.start(why)) << why.toStdString();
    PageFolder f(QStringLiteral("lying"));
    addPageFiles(f);
    QMap<QString, QByteArray> before;
    if (c.oldFiles) {
      for (auto it = f.files.cbegin(); it != f.files.cend(); ++it) {
        before[it.key()] = randomBytes(it.value().size(), 77);
        ASSERT_TRUE(vxtest::writeFile(server.uploadPath() + '/' + it.key(), before[it.key()]));
      }
    }
    const tWWWServerType e = realEntry(server);
    QFile::remove(TPublishJournal::FileNameFor(e.Name));
    const Outcome r = publishFolder(f, e);
    if (!c.lies) {
      ASSERT_TRUE(r.ok) << r.rep.messages.join('|').toStdString();
      QMap<QString, QByteArray> want = f.files;
      want["MyPage.html"] = vxtest::readFile(f.page).replace("\r\n", "\n");
      EXPECT_EQ(tree(server.uploadPath()), want);
      continue;
    }
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.rep.messages.size(), 1);
    EXPECT_EQ(r.rep.messages[0], LoadStr(284) + "\r\n" + LoadStr(217).arg("graphics/One.JPG", LoadStr(342)) +
                                     "\r\n\r\n" + LoadStr(279));
    EXPECT_EQ(temporaries(server.uploadPath()), QStringList());
    EXPECT_EQ(tree(server.uploadPath()), before);
    TPublishJournal journal(e);
    ASSERT_EQ(journal.Load(), TPublishJournal::LoadResult::Loaded);
    EXPECT_TRUE(journal.Files.isEmpty()) << journal.Files.keys().join(',').toStdString();
    EXPECT_EQ(journal.Temporary, QStringList());
  }
}

// ---- a file swapped for a link while the upload runs ----

namespace {

QByteArray sha256(const QByteArray &bytes) { return DigestBytes(bytes, {}, false).Sha256; }

}  // namespace

// A picture is swapped for a link to a private file outside the HTML
// folder once the upload has planned it: before it is opened, it is
// refused and the site is left as it was; once it is open, the swap changes
// nothing of what goes, and the journal records what went.
TEST(SwappedFile, ALinkPutInAPicturesPlaceSendsNothingFromOutside) {
  using ftptest::RealFtpServer;
  const QByteArray secret = "TOP SECRET: the user's private key";
  const QString outside = vxtest::scratchDir() + "/private/secret.key";
  ASSERT_TRUE(vxtest::writeFile(outside, secret));
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "swapped once it is open" : "swapped before it is opened");
    RealFtpServer server(RealFtpServer::Kind::Pyftpdlib);
    QString why;
    ASSERT_TRUE(server.start(why)) << why.toStdString();
    PageFolder f(QStringLiteral("swapped"));
    f.writePage("<BODY><IMG SRC=\"graphics/a.gif\"><IMG SRC=\"graphics/b.gif\"></BODY>\r\n");
    f.add(QStringLiteral("graphics/a.gif"), randomBytes(20000, 1));
    const QByteArray picture = randomBytes(4 << 20, 2);
    f.add(QStringLiteral("graphics/b.gif"), picture);
    tWWWServerType e = realEntry(server);
    e.Name = QStringLiteral("Swapped");
    QFile::remove(TPublishJournal::FileNameFor(e.Name));
    const QString b = f.html + "/graphics/b.gif";
    bool swapped = false;
    const auto swap = [&] {
      swapped = true;
      ASSERT_TRUE(QFile::remove(b));
      ASSERT_TRUE(QFile::link(outside, b));
    };

    const Outcome r = publishFolder(f, e, [&](TUploadRun &run) {
      QObject::connect(&run, &TUploadRun::progress, [&](qint64 value, qint64) {
        // In bytes: a.gif is done at 20000; b.gif is on its way above it.
        if (!swapped && (open ? value > 20000 + picture.size() / 2 : value >= 20000)) swap();
      });
    });
    ASSERT_TRUE(swapped);

    for (const QByteArray &stored : tree(server.uploadPath())) EXPECT_FALSE(stored.contains("TOP SECRET"));
    TPublishJournal journal(e);
    ASSERT_EQ(journal.Load(), TPublishJournal::LoadResult::Loaded);
    if (open) {
      ASSERT_TRUE(r.ok) << r.rep.messages.join('|').toStdString();
      EXPECT_TRUE(vxtest::readFile(server.uploadPath() + "/graphics/b.gif") == picture);
      EXPECT_EQ(journal.Files.value("graphics/b.gif").Sha256, sha256(picture));
    } else {
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.rep.messages, QStringList{LoadStr(213) + "\r\n" + LoadStr(217).arg("graphics/b.gif", LoadStr(214)) +
                                            "\r\n\r\n" + LoadStr(279)});
      EXPECT_EQ(tree(server.uploadPath()), (QMap<QString, QByteArray>{}));
      EXPECT_TRUE(journal.Files.isEmpty());
    }
  }
}

// ---- pruning after the journal was lost ----

namespace {

// Pages A (q1, q3, q4) and B (q2, q3) published to `e`, the journal lost,
// A published again, and A's page then left with q1 alone.
void pagesAAndBThenAAfterALostJournal(PageFolder &a, const tWWWServerType &e) {
  QFile::remove(TPublishJournal::FileNameFor(e.Name));
  a.writePage("<BODY><IMG SRC=\"graphics/q1.gif\"><IMG SRC=\"graphics/q3.gif\"><IMG SRC=\"graphics/q4.gif\"></BODY>\r\n");
  for (const char *q : {"q1", "q2", "q3", "q4"}) a.add(QStringLiteral("graphics/%1.gif").arg(q), randomBytes(3000, q[1]));
  PageFolder b = a;
  b.page = a.html + "/B.html";
  b.writePage("<BODY><IMG SRC=\"graphics/q2.gif\"><IMG SRC=graphics/q3.gif></BODY>\r\n");
  ASSERT_TRUE(publishFolder(a, e).ok);
  const Outcome second = publishFolder(b, e);
  ASSERT_TRUE(second.ok) << second.rep.messages.join(QLatin1Char(0x7c)).toStdString();
  ASSERT_TRUE(QFile::remove(TPublishJournal::FileNameFor(e.Name)));
  ASSERT_TRUE(publishFolder(a, e).ok);
  a.writePage("<BODY><IMG SRC=\"graphics/q1.gif\"></BODY>\r\n");
}

}  // namespace

// Pages A (q1, q3, q4) and B (q2, q3) on one site; the journal is lost (a
// new computer); A goes again, then without q3 and q4, with pruning: q4,
// which no page on the server names, is deleted; q3, which B still names,
// is kept, and the journal learns that B uses it.
TEST(PruneAfterALostJournal, KeepsWhatAPageOnTheServerNames) {
  using ftptest::RealFtpServer;
  for (const RealFtpServer::Kind kind : {RealFtpServer::Kind::Pyftpdlib, RealFtpServer::Kind::Vsftpd}) {
    SCOPED_TRACE(RealFtpServer::name(kind));
    RealFtpServer server(kind);
    QString why;
    ASSERT_TRUE(server.start(why)) << why.toStdString();
    tWWWServerType e = realEntry(server);
    e.Name = QStringLiteral("Two pages");
    PageFolder a(QStringLiteral("prune"));
    pagesAAndBThenAAfterALostJournal(a, e);
    VX_RETURN_IF_STOPPED();
    const Outcome pruned = publishFolder(a, e, [](TUploadRun &run) { run.Prune = true; });
    EXPECT_TRUE(pruned.ok);
    EXPECT_EQ(pruned.deleted, (QStringList{"graphics/q3.gif: " + LoadStr(351).arg("B.html"), "graphics/q4.gif: "}));
    EXPECT_TRUE(QFileInfo::exists(server.uploadPath() + "/graphics/q3.gif"));
    EXPECT_FALSE(QFileInfo::exists(server.uploadPath() + "/graphics/q4.gif"));
    EXPECT_EQ(pruned.stale, QStringList());
    TPublishJournal journal(e);
    ASSERT_EQ(journal.Load(), TPublishJournal::LoadResult::Loaded);
    EXPECT_EQ(journal.Files.value("graphics/q3.gif").Pages, QStringList{"B.html"});
  }
}

// Over SFTP too, pruning reads the pages on the server first. A page that
// cannot be read keeps every file, saying which page it was; read, B's q3
// stays and q4, which no page names, goes.
TEST_F(HostileSftp, PruningReadsThePagesOnTheServer) {
  prepare(Login::Any);
  VX_RETURN_IF_STOPPED();
  const tWWWServerType e = entry(QStringLiteral("Prune over SSH"));
  PageFolder a(QStringLiteral("prune-sftp"));
  pagesAAndBThenAAfterALostJournal(a, e);
  VX_RETURN_IF_STOPPED();

  // A folder where B's page was: listed, but it cannot be read.
  const QString onServer = server.root() + "/B.html";
  const QByteArray bPage = vxtest::readFile(onServer);
  ASSERT_TRUE(QFile::remove(onServer));
  ASSERT_TRUE(QDir().mkdir(onServer));
  Outcome pruned = publishFolder(a, e, [](TUploadRun &run) { run.Prune = true; });
  ASSERT_TRUE(QDir().rmdir(onServer));
  ASSERT_TRUE(vxtest::writeFile(onServer, bPage));
  EXPECT_TRUE(pruned.ok);
  EXPECT_EQ(pruned.deleted, (QStringList{"graphics/q3.gif: " + LoadStr(350).arg("B.html"),
                                         "graphics/q4.gif: " + LoadStr(350).arg("B.html")}));
  EXPECT_TRUE(QFileInfo::exists(server.root() + "/graphics/q4.gif"));

  pruned = publishFolder(a, e, [](TUploadRun &run) { run.Prune = true; });
  EXPECT_TRUE(pruned.ok);
  EXPECT_EQ(pruned.deleted, (QStringList{"graphics/q3.gif: " + LoadStr(351).arg("B.html"), "graphics/q4.gif: "}));
  EXPECT_TRUE(QFileInfo::exists(server.root() + "/graphics/q3.gif"));
  EXPECT_FALSE(QFileInfo::exists(server.root() + "/graphics/q4.gif"));
  EXPECT_EQ(pruned.stale, QStringList());
}

// ---- two programs changing the server list at once ----

// Ten set-server at once, each adding an entry of its own: all ten are
// kept, each with its sealed password.
TEST(ServerListAtOnce, TenSetServersKeepTenEntries) {
  QFile::remove(Registry::defaultFilePath());
  ASSERT_TRUE(Registry().createKey(kProductKey));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VX_TEST_PW", "secret");
  std::vector<std::unique_ptr<QProcess>> running;
  for (int i = 0; i < 10; ++i) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->start(cliPath(), {"set-server", QStringLiteral("Site %1").arg(i), "--address",
                         QStringLiteral("ftp%1.example").arg(i), "--password-env", "VX_TEST_PW"});
    running.push_back(std::move(p));
  }
  for (auto &p : running) {
    ASSERT_TRUE(p->waitForFinished(30000)) << "set-server did not finish";
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
  }
  TServerList list;
  list.LoadServerList();
  QStringList names;
  for (const tWWWServerType &e : list.ServerList) {
    names.append(e.Name);
    EXPECT_EQ(e.Password, QStringLiteral("secret")) << e.Name.toStdString();
  }
  names.sort();
  QStringList want;
  for (int i = 0; i < 10; ++i) want.append(QStringLiteral("Site %1").arg(i));
  EXPECT_EQ(names, want);
}

// The wizard has the list open while a publish, a program of its own,
// connects with TLS and pins the entry to it: the wizard's save of another
// change to that entry keeps the pin, so a later connection stripped of
// TLS on the way is refused, not taken as plain.
TEST(ServerListAtOnce, APinLearntWhileTheListIsOpenIsKept) {
  const ftptest::TestCertificates &certs = ftptest::TestCertificates::get();
  ASSERT_TRUE(certs.ok) << certs.why.toStdString();
  ftptest::RealFtpServer server(ftptest::RealFtpServer::Kind::Vsftpd);
  QString why;
  ASSERT_TRUE(ftptest::startWithTls(server, certs.selfSigned, why)) << why.toStdString();
  QFile::remove(Registry::defaultFilePath());
  ASSERT_TRUE(Registry().createKey(kProductKey));
  const QString app = vxtest::scratchDir() + "/pin-app";
  ASSERT_TRUE(vxtest::writeFile(app + "/HTMLFiles/Pin.html", "<P>pinned</P>\r\n"));
  TServerList seed;
  tWWWServerType e = realEntry(server);
  e.Name = QStringLiteral("Pinned");
  e.TLS.clear();  // TLS when offered
  seed.ServerList = {e};
  ASSERT_TRUE(seed.SaveServerList());

  TServerList wizard;
  wizard.LoadServerList();
  ASSERT_EQ(wizard.ServerList.size(), 1);
  ASSERT_TRUE(wizard.ServerList[0].TLS.isEmpty());

  // A page document for publish, saved as the program saves one.
  TWebPage page;
  ASSERT_TRUE(QDir().mkpath(app + "/Save"));
  ASSERT_TRUE(page.SaveBuilder(app + "/Save/Pin.vxe"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VX_APP_FOLDER", app);
  const CliRun r = runCli({"publish", app + "/Save/Pin.vxe", "--server", "Pinned", "--no-verify", "--trust",
                           certs.selfSigned.fingerprint},
                          env);
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  ASSERT_EQ(TServerList::ReadServerEntry("Pinned").TLS, TlsModeName(TlsMode::Require));

  wizard.ServerList[0].URL = QStringLiteral("http://www.example/pinned/");
  ASSERT_TRUE(wizard.SaveServerList());
  const tWWWServerType after = TServerList::ReadServerEntry("Pinned");
  EXPECT_EQ(after.TLS, TlsModeName(TlsMode::Require));
  EXPECT_EQ(after.URL, QStringLiteral("http://www.example/pinned/"));
}

// ---- two publishes of one entry at once ----

// A publish stands still half-way (the server holds back its answer to the
// second file) while a second one to the same entry starts: asked not to
// wait, the second ends at once saying why; otherwise it says it waits, and
// leaves the first's temporary files alone until the first has ended
// (killed here), then puts the whole site in place, with nothing temporary
// left.
TEST(OnePublishPerEntry, ASecondWaitsForTheFirst) {
  using ftptest::RealFtpServer;
  RealFtpServer server(RealFtpServer::Kind::Pyftpdlib);
  QString why;
  ASSERT_TRUE(server.start(why)) << why.toStdString();
  tWWWServerType e = realEntry(server);
  e.Name = QStringLiteral("Busy");
  QFile::remove(Registry::defaultFilePath());
  ASSERT_TRUE(Registry().createKey(kProductKey));
  TServerList list;
  list.ServerList = {e};
  ASSERT_TRUE(list.SaveServerList());
  QFile::remove(TPublishJournal::FileNameFor(e.Name));
  PageFolder f(QStringLiteral("busy"));
  addPageFiles(f);
  const QString app = QFileInfo(f.html).path();
  const QString document = app + "/Save/My Page.vxe";
  ASSERT_TRUE(QDir().mkpath(app + "/Save"));
  ASSERT_TRUE(TWebPage().SaveBuilder(document));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VX_APP_FOLDER", app);
  const QStringList args{"publish", document, "--server", e.Name, "--no-verify"};

  server.holdAfter(QStringLiteral("STOR"), 2);
  QProcess first;
  first.setProcessEnvironment(env);
  first.start(cliPath(), args);
  ASSERT_TRUE(server.waitHeld()) << "the first publish never got half-way";
  server.holdAfter(QString(), 0);
  const QStringList halfWay = temporaries(server.uploadPath());
  ASSERT_FALSE(halfWay.isEmpty());

  const CliRun refused = runCli(args + QStringList{"--no-wait"}, env);
  EXPECT_EQ(refused.exit, 1);
  EXPECT_EQ(refused.err, "vxexpress-cli publish: " + LoadStr(352) + "\n");

  QProcess second;
  second.setProcessEnvironment(env);
  second.start(cliPath(), args);
  QElapsedTimer clock;
  clock.start();
  QByteArray said;
  while (!said.contains("waiting") && clock.elapsed() < 10000 && second.state() != QProcess::NotRunning) {
    second.waitForReadyRead(100);
    said += second.readAllStandardError();
  }
  EXPECT_EQ(said, "vxexpress-cli publish: waiting for another upload to Busy to end (--no-wait ends at once instead)\n");
  EXPECT_EQ(second.state(), QProcess::Running);
  EXPECT_EQ(temporaries(server.uploadPath()), halfWay) << "the second publish touched the first's files";

  ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
  ASSERT_TRUE(first.waitForFinished(10000));
  ASSERT_TRUE(second.waitForFinished(30000)) << "the second publish did not go on";
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
  QMap<QString, QByteArray> want = f.files;
  want["MyPage.html"] = vxtest::readFile(f.page).replace("\r\n", "\n");
  EXPECT_EQ(tree(server.uploadPath()), want);
  EXPECT_EQ(temporaries(server.uploadPath()), QStringList());
}
