// Publishing that never leaves a broken page, against pyftpdlib, vsftpd and
// the scripted server: a repeat upload sends only what changed, a failure
// or a Cancel leaves the old site exactly as it was with nothing temporary
// behind, a file the server cut is caught, servers that will not rename
// over a file still get the new one, stale files are told and deleted on
// request, and the page is checked on a loopback web server.
#include "app/Settings.h"
#include "app/Strings.h"
#include "ftp/FtpSettings.h"
#include "publish/PublishJournal.h"
#include "publish/UploadChanges.h"
#include "publish/UploadRun.h"
#include "tests/ftp/support/FakeFtpServer.h"
#include "tests/ftp/support/FtpTestSupport.h"
#include "tests/ftp/support/RealFtpServer.h"
#include "tests/publish/support/UploadFixtures.h"
#include "tests/publish/support/WebServer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

using namespace vx;
using namespace publishtest;
using ftptest::RealFtpServer;

namespace {

// One upload's outcome, and the commands that changed the server.
struct Outcome {
  bool ok = false;
  Reports rep;
  QStringList stored;   // remote names of STOR commands
  QStringList renamed;  // RNTO targets
  QStringList deleted;  // DELE targets
  TLiveCheckResult check;
  QStringList stale;
  std::pair<int, int> sentAndUnchanged;

  QList<TChange> changes() const { return rep.changes; }
};

// Runs one upload of `f` to `e`, recording the commands as they go.
Outcome publish(const PageFolder &f, const tWWWServerType &e, bool all = false,
                const std::function<void(TUploadRun &)> &tweak = nullptr) {
  Outcome o;
  TUploadRun r;
  ftptest::Watchdog dog(r.ftp(), 30000);
  r.ServerEntry = e;
  r.PageFile = f.page;
  r.HtmlFolder = f.html;
  r.Resources = f.resources();
  r.SendAll = all;
  o.rep.attach(r);
  auto progress = r.ftp().OnFtpInfo;
  r.ftp().OnFtpInfo = [&o, progress](QObject *s, tFtpInfo info, const QString &text) {
    if (info == infCommandSent) {
      const QString line = text.trimmed();
      for (const auto &[verb, list] : {std::pair{"STOR ", &o.stored}, {"RNTO ", &o.renamed}, {"DELE ", &o.deleted}})
        if (line.startsWith(QLatin1String(verb))) list->append(line.mid(5));
    }
    progress(s, info, text);
  };
  if (tweak) tweak(r);
  o.ok = upload(r);
  r.Close();
  o.check = r.LiveCheck();
  o.stale = r.StaleFiles();
  o.sentAndUnchanged = {r.FilesSent(), r.FilesUnchanged()};
  return o;
}

// An entry for a real server, its directory below the upload folder.
tWWWServerType entryFor(const RealFtpServer &server, const QString &name, const QString &dir = QString()) {
  tWWWServerType e;
  e.Name = name;
  e.Address = QStringLiteral("127.0.0.1:%1").arg(server.port());
  e.UserName = server.user();
  e.Password = server.password();
  e.Directory = server.uploadDir() + (dir.isEmpty() ? QString() : QLatin1Char('/') + dir);
  return e;
}

QStringList names(const QStringList &remote) {
  QStringList out;
  for (const QString &n : remote) out.append(TPublishJournal::IsTemporaryName(n) ? QStringLiteral("(temporary)") : n);
  return out;
}

class SafePublish : public ::testing::TestWithParam<RealFtpServer::Kind> {
 protected:
  void SetUp() override {
    QString why;
    ASSERT_TRUE(m_server.start(why)) << why.toStdString();
  }
  tWWWServerType entry() const { return entryFor(m_server, QStringLiteral("Safe"), QStringLiteral("site")); }
  QString remote() const { return m_server.uploadPath() + QStringLiteral("/site"); }
  // What the server's folder must hold after `f` was published whole.
  static QMap<QString, QByteArray> site(const PageFolder &f) {
    QMap<QString, QByteArray> want = f.files;
    want["MyPage.html"] = vxtest::readFile(f.page).replace("\r\n", "\n");
    return want;
  }

  RealFtpServer m_server{GetParam()};
};

}  // namespace

// The first upload sends everything; the second nothing; a picture changed
// to other bytes of the same size goes alone, the page only when it changed;
// "Send every file" sends all.
TEST_P(SafePublish, OnlyWhatChangedIsSent) {
  PageFolder f("changes");
  addPageFiles(f);
  Outcome o = publish(f, entry());
  ASSERT_TRUE(o.ok) << o.rep.messages.join('|').toStdString();
  EXPECT_EQ(o.stored.size(), 5);
  EXPECT_EQ(tree(remote()), site(f));
  EXPECT_EQ(temporaries(remote()), QStringList());
  EXPECT_EQ(o.changes(), QList<TChange>(5, TChange::New));
  EXPECT_EQ(o.sentAndUnchanged, std::pair(5, 0));

  o = publish(f, entry());
  ASSERT_TRUE(o.ok) << o.rep.messages.join('|').toStdString();
  EXPECT_EQ(o.stored, QStringList());
  EXPECT_EQ(o.renamed, QStringList());
  EXPECT_EQ(o.changes(), QList<TChange>(5, TChange::Unchanged));
  EXPECT_EQ(o.sentAndUnchanged, std::pair(0, 5));
  EXPECT_EQ(o.rep.statuses.last(), LoadStr(211) + ' ' + LoadStr(224).arg(0).arg(5));
  EXPECT_EQ(o.rep.lastValue, o.rep.maximum);

  f.add("graphics/two.gif", randomBytes(9000, 99));
  o = publish(f, entry());
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(names(o.stored), QStringList{"(temporary)"});
  EXPECT_EQ(o.renamed, QStringList{"graphics/two.gif"});
  EXPECT_EQ(o.sentAndUnchanged, std::pair(1, 4));
  EXPECT_EQ(tree(remote()), site(f));

  f.writePage(QByteArray(kPageText).replace("</BODY>", "<P>news</P>\r\n</BODY>"));
  o = publish(f, entry());
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.renamed, QStringList{"MyPage.html"});
  EXPECT_EQ(tree(remote()), site(f));

  o = publish(f, entry(), true);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.renamed.size(), 5);
  EXPECT_EQ(o.sentAndUnchanged, std::pair(5, 0));
  EXPECT_EQ(temporaries(remote()), QStringList());
}

// A journal that is damaged, not ours, or written for another directory is
// no guide: everything is sent, and a good journal written in its place.
TEST_P(SafePublish, AJournalThatCannotBeTrustedSendsEverything) {
  PageFolder f("journal");
  addPageFiles(f);
  const tWWWServerType e = entry();
  ASSERT_TRUE(publish(f, e).ok);
  const QString file = TPublishJournal::FileNameFor(e.Name);
  const QByteArray good = vxtest::readFile(file);
  ASSERT_FALSE(good.isEmpty());
  const struct {
    const char *name;
    QByteArray bytes;
    TPublishJournal::LoadResult result;
  } cases[] = {
      {"cut short", good.left(good.size() / 2), TPublishJournal::LoadResult::Damaged},
      {"not JSON", "\x89PNG\r\n\x1a\n", TPublishJournal::LoadResult::Damaged},
      {"another program's", "{\"files\": {}}", TPublishJournal::LoadResult::Damaged},
      {"a digest that is none", QByteArray(good).replace("\"sha256\":\"", "\"sha256\":\"zz"),
       TPublishJournal::LoadResult::Damaged},
      {"another directory", QByteArray(good).replace("/site\"", "/other\""), TPublishJournal::LoadResult::Foreign},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(vxtest::writeFile(file, c.bytes));
    TPublishJournal j(e);
    EXPECT_EQ(j.Load(), c.result);
    EXPECT_TRUE(j.Files.isEmpty());
    const Outcome o = publish(f, e);
    ASSERT_TRUE(o.ok) << o.rep.messages.join('|').toStdString();
    EXPECT_EQ(o.renamed.size(), 5);
    EXPECT_EQ(TPublishJournal(e).Load(), TPublishJournal::LoadResult::Loaded);
    EXPECT_EQ(publish(f, e).stored, QStringList());
  }
  // Missing: the same.
  ASSERT_TRUE(QFile::remove(file));
  EXPECT_EQ(publish(f, e).renamed.size(), 5);
}

// Cancel in the middle of a changed file: the site is as it was, and the
// temporary files are gone.
TEST_P(SafePublish, CancelLeavesTheOldSite) {
  PageFolder f("cancel");
  addPageFiles(f);
  ASSERT_TRUE(publish(f, entry()).ok);
  const QMap<QString, QByteArray> before = tree(remote());
  f.writePage(QByteArray(kPageText).replace("</BODY>", "<IMG SRC=\"graphics/big.bmp\">\r\n</BODY>"));
  f.add("graphics/big.bmp", randomBytes(48 << 20, 5));
  f.add("graphics/One.JPG", randomBytes(70000, 77));
  bool cancelQueued = false;
  const Outcome o = publish(f, entry(), false, [&](TUploadRun &r) {
    QObject::connect(&r, &TUploadRun::progress, [&, run = &r](qint64 v, qint64) {
      // Inside the big picture, the second file (after One.JPG's 70000
      // bytes), once the server has begun it: the client streams a file
      // behind its STOR, so its first bytes may be sent before the server
      // has read the command.
      if (!cancelQueued && v > 70000 && v < 70000 + (48 << 20) && temporaries(remote()).size() == 2) {
        cancelQueued = true;
        QTimer::singleShot(0, [run] { run->Cancel(); });
      }
    });
  });
  EXPECT_TRUE(cancelQueued);
  EXPECT_FALSE(o.ok);
  EXPECT_TRUE(o.rep.messages.isEmpty());
  EXPECT_EQ(o.rep.statuses.last(), LoadStr(203));
  EXPECT_EQ(o.renamed, QStringList());
  EXPECT_EQ(tree(remote()), before);
  EXPECT_EQ(temporaries(remote()), QStringList());
}

// A picture the page no longer names is stale; one another page still
// names is not. Stale files are deleted only when asked.
TEST_P(SafePublish, StaleFilesAreToldAndDeletedOnRequest) {
  PageFolder f("stale");
  addPageFiles(f);
  const tWWWServerType e = entry();
  ASSERT_TRUE(publish(f, e).ok);
  // A second page that shares the background.
  PageFolder other = f;
  other.page = f.html + "/Other.html";
  other.writePage("<BODY BACKGROUND=\"backgrnd/Tile.png\"><IMG SRC=\"graphics/One.JPG\"></BODY>\r\n");
  ASSERT_TRUE(publish(other, e).ok);

  f.writePage("<BODY><IMG SRC=\"graphics/One.JPG\"></BODY>\r\n");
  Outcome o = publish(f, e);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.stale, (QStringList{"graphics/two.gif", "sounds/Ding.wav"}));
  EXPECT_TRUE(QFileInfo::exists(remote() + "/graphics/two.gif"));
  EXPECT_TRUE(QFileInfo::exists(remote() + "/backgrnd/Tile.png"));

  // The user ticks one; a file a page uses is never deleted, even if asked.
  TUploadRun r;
  ftptest::Watchdog dog(r.ftp(), 30000);
  r.ServerEntry = e;
  QStringList deleted;
  QObject::connect(&r, &TUploadRun::fileDeleted, [&](const QString &name, const QString &why) { deleted << name + ':' + why; });
  EXPECT_TRUE(deleteFiles(r, {"graphics/two.gif", "graphics/One.JPG"}));
  r.Close();
  EXPECT_EQ(deleted, QStringList{"graphics/two.gif:"});
  EXPECT_FALSE(QFileInfo::exists(remote() + "/graphics/two.gif"));
  EXPECT_TRUE(QFileInfo::exists(remote() + "/graphics/One.JPG"));
  EXPECT_EQ(publish(f, e).stale, QStringList{"sounds/Ding.wav"});

  // Removed by other means: DELE is refused, and the journal forgets it.
  ASSERT_TRUE(QFile::remove(remote() + "/sounds/Ding.wav"));
  o = publish(f, e, false, [](TUploadRun &run) { run.Prune = true; });
  EXPECT_TRUE(o.ok);
  EXPECT_EQ(o.stale, QStringList());
  EXPECT_EQ(publish(f, e).stale, QStringList());
}

// Temporary files a killed upload left are removed by the next one.
TEST_P(SafePublish, LeftoversOfAKilledUploadAreRemoved) {
  PageFolder f("leftover");
  addPageFiles(f);
  const tWWWServerType e = entry();
  ASSERT_TRUE(publish(f, e).ok);
  TPublishJournal j(e);
  ASSERT_EQ(j.Load(), TPublishJournal::LoadResult::Loaded);
  const QString left = TPublishJournal::TemporaryNameFor("graphics/One.JPG");
  ASSERT_TRUE(vxtest::writeFile(remote() + '/' + left, "half a picture"));
  j.Temporary = {left, TPublishJournal::TemporaryNameFor("gone.gif")};
  ASSERT_TRUE(j.Save());
  const Outcome o = publish(f, e);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.deleted.size(), 2);
  EXPECT_EQ(temporaries(remote()), QStringList());
  TPublishJournal after(e);
  ASSERT_EQ(after.Load(), TPublishJournal::LoadResult::Loaded);
  EXPECT_EQ(after.Temporary, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Servers, SafePublish,
                         ::testing::Values(RealFtpServer::Kind::Pyftpdlib, RealFtpServer::Kind::Vsftpd),
                         [](const auto &info) { return std::string(RealFtpServer::name(info.param)); });

// A page of many pictures, whose files are read on several threads at
// once: a repeat sends exactly the pictures that changed, each under its
// own name.
TEST(SafePublishMany, ARepeatSendsExactlyThePicturesThatChanged) {
  RealFtpServer server(RealFtpServer::Kind::Pyftpdlib);
  QString why;
  ASSERT_TRUE(server.start(why)) << why.toStdString();
  const tWWWServerType e = entryFor(server, QStringLiteral("Many"));
  PageFolder f("many");
  QByteArray page = "<BODY>\r\n";
  for (int i = 0; i < 120; ++i) {
    const QString name = QStringLiteral("graphics/p%1.jpg").arg(i);
    f.add(name, randomBytes(3000 + i, 100 + i));
    page += "<IMG SRC=\"" + name.toUtf8() + "\">\r\n";
  }
  f.writePage(page + "</BODY>\r\n");
  ASSERT_TRUE(publish(f, e).ok);
  for (const int i : {7, 64, 119}) f.add(QStringLiteral("graphics/p%1.jpg").arg(i), randomBytes(3000 + i, 900 + i));
  const Outcome o = publish(f, e);
  ASSERT_TRUE(o.ok) << o.rep.messages.join('|').toStdString();
  EXPECT_EQ(o.renamed, (QStringList{"graphics/p7.jpg", "graphics/p64.jpg", "graphics/p119.jpg"}));
  QMap<QString, QByteArray> want = f.files;
  want["MyPage.html"] = vxtest::readFile(f.page).replace("\r\n", "\n");
  EXPECT_EQ(tree(server.uploadPath()), want);
}

// vsftpd refuses the third file (its folder may not be written): the old
// page and its old pictures stay, nothing temporary is left, and once the
// folder may be written the next upload puts the new site in place.
TEST(SafePublishFailure, AServerThatFailsTheThirdFileLeavesTheOldSite) {
  RealFtpServer server(RealFtpServer::Kind::Vsftpd);
  QString why;
  ASSERT_TRUE(server.start(why)) << why.toStdString();
  tWWWServerType e = entryFor(server, QStringLiteral("Third"));
  PageFolder f("third");
  addPageFiles(f);
  ASSERT_TRUE(publish(f, e).ok);
  const QMap<QString, QByteArray> before = tree(server.uploadPath());

  addPageFiles(f, 50);  // every file new
  f.writePage(QByteArray(kPageText).replace("Mine", "Mine, again"));
  const QString sounds = server.uploadPath() + "/sounds";
  const auto writable = QFile::permissions(sounds);
  ASSERT_TRUE(QFile::setPermissions(sounds, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
  Outcome o = publish(f, e);
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.stored.size(), 3);  // the third is refused
  EXPECT_EQ(o.renamed, QStringList());
  ASSERT_EQ(o.rep.messages.size(), 1);
  EXPECT_TRUE(o.rep.messages[0].startsWith(LoadStr(213) + "\r\nsounds/Ding.wav (")) << o.rep.messages[0].toStdString();
  EXPECT_TRUE(o.rep.messages[0].endsWith(LoadStr(279)));
  EXPECT_EQ(tree(server.uploadPath()), before);
  EXPECT_EQ(temporaries(server.uploadPath()), QStringList());

  ASSERT_TRUE(QFile::setPermissions(sounds, writable));
  o = publish(f, e);
  ASSERT_TRUE(o.ok) << o.rep.messages.join('|').toStdString();
  EXPECT_EQ(o.renamed.size(), 5);
  EXPECT_EQ(tree(server.uploadPath()).value("sounds/Ding.wav"), f.files["sounds/Ding.wav"]);
}

// A server that will not rename onto an existing name: the old file steps
// aside, the new one takes its name, the old one goes.
TEST(SafePublishFailure, AServerThatWillNotRenameOverAFileStillGetsTheNewOne) {
  RealFtpServer server(RealFtpServer::Kind::Pyftpdlib);
  server.refuseRenameOver();
  QString why;
  ASSERT_TRUE(server.start(why)) << why.toStdString();
  tWWWServerType e = entryFor(server, QStringLiteral("NoOver"));
  PageFolder f("noover");
  addPageFiles(f);
  ASSERT_TRUE(publish(f, e).ok);
  addPageFiles(f, 60);  // new pictures and sound; the page's text is the same
  const Outcome o = publish(f, e);
  ASSERT_TRUE(o.ok) << o.rep.messages.join('|').toStdString();
  QMap<QString, QByteArray> want = f.files;
  want["MyPage.html"] = vxtest::readFile(f.page).replace("\r\n", "\n");
  EXPECT_EQ(tree(server.uploadPath()), want);
  EXPECT_EQ(temporaries(server.uploadPath()), QStringList());
  // One refusal taught it: every later file stepped aside at once.
  EXPECT_EQ(o.renamed.size(), 1 + 2 * 4);
}

namespace {

// The scripted server's side of one binary file that arrives whole, up to
// and including the server's answer to SIZE; TYPE I only for the first.
std::vector<ftptest::Step> storeTemporary(const QByteArray &folder, const QByteArray &sizeReply, bool first = true) {
  using namespace ftptest;
  std::vector<Step> steps = storStart(folder + ".vxexpress-*", first ? 'I' : kTypeInForce);
  steps.insert(steps.end(), {dataOpen(), dataDrain(), say("226 done\r\n")});
  steps.insert(steps.end(), {expect("SIZE " + folder + ".vxexpress-*"), say(sizeReply)});
  return steps;
}

tWWWServerType scriptedEntry(quint16 port) {
  tWWWServerType e;
  e.Name = QStringLiteral("Scripted");
  e.Address = QStringLiteral("127.0.0.1:%1").arg(port);
  e.UserName = QStringLiteral("bob");
  e.Password = QStringLiteral("pw");
  e.TLS = TlsModeName(TlsMode::Off);  // the script speaks plain FTP
  return e;
}

const std::vector<ftptest::Step> kFeatures{ftptest::expect("FEAT"),
                                           ftptest::say("211-Features:\r\n SIZE\r\n EPSV\r\n211 End\r\n")};

}  // namespace

// The server takes every byte, answers 226, and keeps fewer: SIZE tells, the
// file is removed, nothing is renamed, and the message says how much.
TEST(SafePublishScripted, AFileTheServerCutIsCaughtBySize) {
  using namespace ftptest;
  PageFolder f("cut");
  f.writePage("<BODY><IMG SRC=\"graphics/a.gif\"></BODY>\r\n");
  f.add("graphics/a.gif", randomBytes(5000, 9));
  FakeFtpServer server(login() + kFeatures +
                       std::vector<Step>{expect("MKD graphics"), say("257 made\r\n")} +
                       storeTemporary("graphics/", "213 4096\r\n") +
                       std::vector<Step>{expect("DELE graphics/.vxexpress-*"), say("250 deleted\r\n")});
  const Outcome o = publish(f, scriptedEntry(server.port()));
  server.waitHangUp();
  EXPECT_EQ(server.problems(), QStringList());
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.renamed, QStringList());
  ASSERT_EQ(o.rep.messages.size(), 1);
  EXPECT_EQ(o.rep.messages[0], LoadStr(213) + "\r\ngraphics/a.gif (not sent: " + LoadStr(280).arg(4096).arg(5000) +
                                   ")\r\n\r\n" + LoadStr(279));
  // The temporary file removed is the one stored.
  ASSERT_EQ(o.stored.size(), 1);
  EXPECT_EQ(o.deleted, o.stored);
}

// The server refuses the third file: the two before it are removed, the
// third's name too (it may hold part of it), and nothing is renamed.
TEST(SafePublishScripted, AServerThatRefusesTheThirdFileHasEveryTemporaryFileRemoved) {
  using namespace ftptest;
  PageFolder f("refused");
  f.writePage("<BODY><IMG SRC=\"a.gif\"><IMG SRC=\"b.gif\"><IMG SRC=\"c.gif\"></BODY>\r\n");
  for (const char *n : {"a.gif", "b.gif", "c.gif"}) f.add(n, randomBytes(3000, n[0]));
  FakeFtpServer server(login() + kFeatures + storeTemporary("", "213 3000\r\n") +
                       storeTemporary("", "213 3000\r\n", false) +
                       std::vector<Step>{epsv(), expect("STOR .vxexpress-*"),
                                         say("553 quota exceeded\r\n"), expect("DELE .vxexpress-*"),
                                         say("250 ok\r\n"), expect("DELE .vxexpress-*"), say("250 ok\r\n"),
                                         expect("DELE .vxexpress-*"), say("550 no such file\r\n")});
  const Outcome o = publish(f, scriptedEntry(server.port()));
  server.waitHangUp();
  EXPECT_EQ(server.problems(), QStringList());
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.stored.size(), 3);
  EXPECT_EQ(o.deleted, o.stored);
  EXPECT_EQ(o.renamed, QStringList());
  const QStringList commands = server.commands();
  EXPECT_FALSE(commands.join('|').contains("RNFR")) << commands.join('|').toStdString();
  TPublishJournal j(scriptedEntry(server.port()));
  ASSERT_EQ(j.Load(), TPublishJournal::LoadResult::Loaded);
  EXPECT_TRUE(j.Files.isEmpty());
  EXPECT_EQ(j.Temporary, QStringList());
}

// The size of a file sent travels with the next file's sending: told cut
// there, the upload fails on that file, not the one after it, removes both
// temporary files, and renames nothing.
TEST(SafePublishScripted, ACutFileToldWithTheNextOneRenamesNothing) {
  using namespace ftptest;
  PageFolder f("cut-on-the-way");
  f.writePage("<BODY><IMG SRC=\"a.gif\"><IMG SRC=\"b.gif\"></BODY>\r\n");
  f.add("a.gif", randomBytes(3000, 'a'));
  f.add("b.gif", randomBytes(4000, 'b'));
  std::vector<Step> steps = login() + kFeatures + storStart(".vxexpress-*");
  steps.insert(steps.end(), {dataOpen(), dataDrain(), say("226 done\r\n"),
                             // a.gif's size, asked in the same go as b.gif's EPSV
                             expect("SIZE .vxexpress-*"), say("213 1000\r\n")});
  const std::vector<Step> second = storStart(".vxexpress-*", kTypeInForce);
  steps.insert(steps.end(), second.begin(), second.end());
  steps.insert(steps.end(), {dataOpen(), dataDrain(), say("226 done\r\n"), expect("DELE .vxexpress-*"),
                             say("250 ok\r\n"), expect("DELE .vxexpress-*"), say("250 ok\r\n")});
  FakeFtpServer server(steps);
  const Outcome o = publish(f, scriptedEntry(server.port()));
  server.waitHangUp();
  EXPECT_EQ(server.problems(), QStringList());
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.renamed, QStringList());
  ASSERT_EQ(o.stored.size(), 2);
  EXPECT_EQ(o.deleted, o.stored);
  ASSERT_EQ(o.rep.messages.size(), 1);
  EXPECT_EQ(o.rep.messages[0], LoadStr(213) + "\r\na.gif (not sent: " + LoadStr(280).arg(1000).arg(3000) +
                                   ")\r\n\r\n" + LoadStr(279));
}

// A server that stops answering is told by the file's own name, whatever
// the upload was doing with it under its temporary one: receiving it, or
// renaming it into place.
TEST(SafePublishScripted, ATimeOutNamesTheFileByItsOwnName) {
  using namespace ftptest;
  TVornixReg reg;
  ASSERT_TRUE(reg.OpenSection(QStringLiteral("FTP"), true));
  reg.WriteString(QStringLiteral("IdleTimeOut"), QStringLiteral("1"));
  PageFolder f("timed-out");
  f.writePage("<P>alone</P>\r\n");
  // The page, stored whole under its temporary name and its size told.
  const std::vector<Step> stored =
      storStart(".vxexpress-*", 'A') + std::vector<Step>{dataOpen(), dataDrain(), say("226 done\r\n"), expect("TYPE I"),
                                                         say("200 binary\r\n"), expect("SIZE .vxexpress-*"),
                                                         say("213 14\r\n")};
  const struct {
    const char *name;
    std::vector<Step> script;
    const char *doing;
  } cases[] = {
      {"receiving",
       login() + kFeatures + storStart(".vxexpress-*", 'A') + std::vector<Step>{dataOpen(), dataDrain(), pause(3000)},
       "while receiving MyPage.html"},
      {"renaming", login() + kFeatures + stored + std::vector<Step>{expect("RNFR .vxexpress-*"), pause(3000)},
       "while renaming MyPage.html"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    FakeFtpServer server(c.script);
    const Outcome o = publish(f, scriptedEntry(server.port()));
    EXPECT_FALSE(o.ok);
    ASSERT_EQ(o.rep.messages.size(), 1);
    EXPECT_TRUE(o.rep.messages[0].contains(QLatin1String(c.doing))) << o.rep.messages[0].toStdString();
    EXPECT_FALSE(o.rep.messages[0].contains(QLatin1String(".vxexpress-"))) << o.rep.messages[0].toStdString();
  }
  reg.DeleteValue(QStringLiteral("IdleTimeOut"));
}

// ---- the live check ----

// The page on a loopback web server over the FTP folder is the page sent;
// one serving an old copy (a cache in front of the site) says so.
TEST(LiveCheck, ThePublishedPageAndAnOldCopy) {
  RealFtpServer server(RealFtpServer::Kind::Vsftpd);
  QString why;
  ASSERT_TRUE(server.start(why)) << why.toStdString();
  WebServer web(server.uploadPath());
  ASSERT_TRUE(web.start(why)) << why.toStdString();
  const QString mirrorDir = vxtest::scratchDir() + "/mirror";
  WebServer mirror(mirrorDir);
  ASSERT_TRUE(mirror.start(why)) << why.toStdString();
  tWWWServerType e = entryFor(server, QStringLiteral("Live"));
  e.URL = web.url();
  PageFolder f("live");
  addPageFiles(f);
  Outcome o = publish(f, e);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.check.Result, TLiveCheckResult::Outcome::Live);
  EXPECT_EQ(o.check.Text, LoadStr(270).arg(web.url("MyPage.html")));
  ASSERT_TRUE(vxtest::writeFile(mirrorDir + "/MyPage.html", vxtest::readFile(server.uploadPath() + "/MyPage.html")));

  // The mirror keeps the old copy while the page changes.
  e.URL = mirror.url();
  f.writePage(QByteArray(kPageText).replace("Mine", "Mine, changed"));
  o = publish(f, e);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.check.Result, TLiveCheckResult::Outcome::OlderCopy);
  EXPECT_EQ(o.check.Text, LoadStr(271).arg(mirror.url("MyPage.html")));

  // Something else entirely.
  ASSERT_TRUE(vxtest::writeFile(mirrorDir + "/MyPage.html", "<P>parked domain</P>"));
  o = publish(f, e);
  EXPECT_EQ(o.check.Result, TLiveCheckResult::Outcome::Differs);
  EXPECT_EQ(o.check.Text,
            LoadStr(272).arg(mirror.url("MyPage.html")).arg(20).arg(vxtest::readFile(f.page).size()));
  EXPECT_TRUE(o.ok);  // the files are in place all the same
}

namespace {

// The check of one page, to its end.
TLiveCheckResult checked(TLiveCheck &check, const QString &address, const QByteArray &sent, bool text) {
  check.Run(address, sent, text, QByteArray());
  EXPECT_TRUE(vxtest::waitUntil([&] { return !check.Running(); }, "the live check to end"));
  return check.Result();
}

}  // namespace

// What a web server may answer, and how long the check waits.
TEST(LiveCheck, AnswersOfAWebServer) {
  const QString dir = vxtest::scratchDir() + "/answers";
  ASSERT_TRUE(vxtest::writeFile(dir + "/p.html", "<P>a</P>\n<P>b</P>\n"));
  WebServer web(dir);
  QString why;
  ASSERT_TRUE(web.start(why)) << why.toStdString();
  using O = TLiveCheckResult::Outcome;
  const QByteArray crlf = "<P>a</P>\r\n<P>b</P>\r\n";
  const struct {
    const char *name;
    QString address;
    QByteArray sent;
    bool text;
    O result;
  } cases[] = {
      {"text with other line ends", web.url("p.html"), crlf, true, O::Live},
      {"the same bytes sent as binary", web.url("p.html"), crlf, false, O::Differs},
      {"a redirect within the site", web.url("moved-here/p.html"), crlf, true, O::Live},
      {"a redirect to another host", web.url("moved-away/p.html"), crlf, true, O::Elsewhere},
      {"not there", web.url("q.html"), crlf, true, O::HttpError},
      {"nobody listening", QStringLiteral("http://127.0.0.1:%1/p.html").arg(ftptest::closedPort()), crlf, true,
       O::Unreachable},
      {"never answers", web.url("silent/p.html"), crlf, true, O::TimedOut},
      {"no web address", QString(), crlf, true, O::NotChecked},
      {"not a web address", QStringLiteral("ftp://127.0.0.1/p.html"), crlf, true, O::NotChecked},
      // A site in a folder here (the demo server's) is its copy there.
      {"the folder's copy", QUrl::fromLocalFile(dir + "/p.html").toString(), crlf, true, O::Live},
      {"the folder's copy is another", QUrl::fromLocalFile(dir + "/p.html").toString(), "<P>c</P>", true, O::Differs},
      {"not in the folder", QUrl::fromLocalFile(dir + "/q.html").toString(), crlf, true, O::Unreachable},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TLiveCheck check;
    check.TimeOutMs = 700;
    const TLiveCheckResult r = checked(check, c.address, c.sent, c.text);
    EXPECT_EQ(r.Result, c.result) << r.Text.toStdString();
    EXPECT_EQ(r.Text.isEmpty(), c.result == O::NotChecked);
  }
  TLiveCheck check;
  EXPECT_EQ(checked(check, web.url("moved-away/p.html"), crlf, true).Text,
            LoadStr(276).arg(web.url("moved-away/p.html"), QStringLiteral("http://127.0.0.2:%1/p.html").arg(web.port())));
  EXPECT_TRUE(TLiveCheck::SameSite("http://a.example/x", "https://A.example/y"));
  EXPECT_FALSE(TLiveCheck::SameSite("https://a.example/x", "http://a.example/y"));
  EXPECT_FALSE(TLiveCheck::SameSite("http://a.example/x", "http://b.example/x"));
}

// Which files a page names the Web does not give out: asked with HEAD,
// or with a GET stopped at its answer where HEAD is refused; one that gets
// no answer in time is not counted, and the check does not wait longer; a
// site in a folder is looked at there.
TEST(LiveCheck, FilesMissingOnTheWeb) {
  const QString dir = vxtest::scratchDir() + "/missing";
  ASSERT_TRUE(vxtest::writeFile(dir + "/p.html", "<IMG SRC=a.gif>"));
  ASSERT_TRUE(vxtest::writeFile(dir + "/graphics/a b.gif", "GIF89a"));
  ASSERT_TRUE(vxtest::writeFile(dir + "/nohead/graphics/a b.gif", "GIF89a"));
  WebServer web(dir);
  QString why;
  ASSERT_TRUE(web.start(why)) << why.toStdString();
  const QStringList names{"graphics/a b.gif", "graphics/gone.gif", "sounds/gone.wav"};
  const struct {
    const char *name;
    QString page;
    QStringList missing;
  } cases[] = {
      {"HEAD", web.url("p.html"), {"graphics/gone.gif", "sounds/gone.wav"}},
      {"HEAD refused", web.url("nohead/p.html"), {"graphics/gone.gif", "sounds/gone.wav"}},
      {"no answer", web.url("silent/p.html"), {}},
      {"a folder", QUrl::fromLocalFile(dir + "/p.html").toString(), {"graphics/gone.gif", "sounds/gone.wav"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TLiveCheck check;
    check.TimeOutMs = 700;
    QElapsedTimer clock;
    clock.start();
    check.FindMissing(c.page, names);
    ASSERT_TRUE(vxtest::waitUntil([&] { return !check.Running(); }, "the files to be asked for"));
    EXPECT_EQ(check.MissingFiles(), c.missing);
    EXPECT_LT(clock.elapsed(), 5000);
  }
  EXPECT_EQ(TLiveCheck::MissingText("http://x/p.html", {"a.gif", "b.jpg"}),
            LoadStr(344).arg("http://x/p.html", "2", "a.gif, b.jpg") + " " + LoadStr(347));
  EXPECT_EQ(TLiveCheck::MissingText("http://x/p.html", {"s.wav"}),
            LoadStr(345).arg("http://x/p.html", "s.wav") + " " + LoadStr(347));
}

// ---- the journal itself ----

TEST(PublishJournal, NamesAndItsFile) {
  for (const char *n : {".vxexpress-0123456789abcdef", "graphics/.vxexpress-0123456789abcdef", "a/b/.vxexpress-ffffffffffffffff"})
    EXPECT_TRUE(TPublishJournal::IsTemporaryName(n)) << n;
  for (const char *n : {"index.html", ".vxexpress-0123", "../.vxexpress-0123456789abcdef", "a/../.vxexpress-0123456789abcdef",
                        "./.vxexpress-0123456789abcdef", "/.vxexpress-0123456789abcdef",
                        ".vxexpress-0123456789ABCDEF", "x.vxexpress-0123456789abcdef", ".vxexpress-0123456789abcdef/x"})
    EXPECT_FALSE(TPublishJournal::IsTemporaryName(n)) << n;
  const QString t = TPublishJournal::TemporaryNameFor("graphics/a.gif");
  EXPECT_TRUE(t.startsWith("graphics/.vxexpress-")) << t.toStdString();
  EXPECT_TRUE(TPublishJournal::IsTemporaryName(t));
  EXPECT_NE(t, TPublishJournal::TemporaryNameFor("graphics/a.gif"));

  // Every entry name makes a file name of its own inside the folder.
  QStringList files;
  for (const QString &n : {QStringLiteral("My Site"), QStringLiteral("a/b"), QStringLiteral("../up"), QStringLiteral("."),
                           QString(300, 'x'), QString(300, 'x') + 'y'}) {
    const QString file = TPublishJournal::FileNameFor(n);
    EXPECT_EQ(QFileInfo(file).absolutePath(), TPublishJournal::Folder()) << n.toStdString();
    EXPECT_LT(QFileInfo(file).fileName().size(), 200);
    files.append(file);
  }
  files.removeDuplicates();
  EXPECT_EQ(files.size(), 6);

  tWWWServerType e;
  e.Name = "Round";
  e.Address = "FTP.Example.com:2121";
  e.UserName = "bob";
  e.Directory = "www/";
  EXPECT_EQ(TPublishJournal::SiteOf(e), "ftp://bob@ftp.example.com:2121/www");
  TPublishJournal j(e);
  j.Files["graphics/a.gif"] = {12, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC), QByteArray(64, 'a'), {"p.html"}};
  j.Temporary = {TPublishJournal::TemporaryNameFor("p.html")};
  ASSERT_TRUE(j.Save());
  EXPECT_FALSE((QFileInfo(j.FileName()).permissions() & (QFile::ReadOther | QFile::ReadGroup)).toInt());
  TPublishJournal back(e);
  ASSERT_EQ(back.Load(), TPublishJournal::LoadResult::Loaded);
  EXPECT_EQ(back.Files, j.Files);
  EXPECT_EQ(back.Temporary, j.Temporary);
  e.UserName = "alice";
  EXPECT_EQ(TPublishJournal(e).Load(), TPublishJournal::LoadResult::Foreign);
}

// The send step's marks come from the same journal.
TEST(PublishJournal, MarksOfAPlan) {
  PageFolder f("marks");
  f.writePage("<BODY><IMG SRC=\"graphics/a.gif\"><IMG SRC=\"graphics/b.gif\"><IMG SRC=\"graphics/c.gif\"></BODY>\r\n");
  f.add("graphics/a.gif", "same");
  f.add("graphics/b.gif", "new bytes");
  f.add("graphics/c.gif", "brand new");
  tWWWServerType e;
  e.Name = "Marks";
  e.Address = "127.0.0.1";
  TPublishJournal j(e);
  j.Files["graphics/a.gif"] = {4, {}, DigestBytes("same", {}, false).Sha256, {"MyPage.html"}};
  j.Files["graphics/b.gif"] = {9, {}, DigestBytes("old bytes", {}, false).Sha256, {"MyPage.html"}};
  ASSERT_TRUE(j.Save());
  const TUploadPlan plan = PlanUploadWithChanges(f.page, f.resources(), f.html, e);
  ASSERT_EQ(plan.Resources.size(), 3);
  EXPECT_EQ(plan.Resources[0].Change, TChange::Unchanged);
  EXPECT_EQ(plan.Resources[1].Change, TChange::Changed);
  EXPECT_EQ(plan.Resources[2].Change, TChange::New);
  EXPECT_EQ(plan.Page.Change, TChange::New);
}
