// The upload itself against real servers from Debian (pyftpdlib, vsftpd),
// each started by the test on a free loopback port: the remote names and
// bytes of both modes, every failure and its message, Cancel, and the files
// a page must never make the program send.
#include "app/Strings.h"
#include "publish/UploadPlan.h"
#include "publish/UploadRun.h"
#include "tests/ftp/support/FtpTestSupport.h"
#include "tests/ftp/support/RealFtpServer.h"
#include "tests/publish/support/UploadFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTimer>

using namespace vx;
using ftptest::RealFtpServer;
using namespace publishtest;

namespace {

class Upload : public ::testing::TestWithParam<RealFtpServer::Kind> {
 protected:
  void SetUp() override {
    m_server = std::make_unique<RealFtpServer>(GetParam());
    QString why;
    ASSERT_TRUE(m_server->start(why)) << RealFtpServer::name(GetParam()) << ": " << why.toStdString();
  }

  // An entry for the server, its directory below the upload folder.
  tWWWServerType entry(const QString &dir, bool flat) const {
    tWWWServerType e;
    e.Name = "Test";
    e.Address = QStringLiteral("127.0.0.1:%1").arg(m_server->port());
    e.UserName = m_server->user();
    e.Password = m_server->password();
    e.Directory = m_server->uploadDir() + (dir.isEmpty() ? QString() : '/' + dir);
    e.FlatDir = flat;
    return e;
  }

  bool run(TUploadRun &r, const PageFolder &f, const tWWWServerType &e, Reports &rep) {
    ftptest::Watchdog dog(r.ftp(), 30000);
    r.ServerEntry = e;
    r.PageFile = f.page;
    r.HtmlFolder = f.html;
    r.Resources = f.resources();
    rep.attach(r);
    const bool ok = upload(r);
    r.Close();
    for (const QString &t : rep.statuses + rep.messages)
      EXPECT_FALSE(t.contains(m_server->password())) << "the password was shown";
    return ok;
  }

  QString remote(const QString &dir) const { return m_server->uploadPath() + (dir.isEmpty() ? "" : "/" + dir); }

  std::unique_ptr<RealFtpServer> m_server;
};

// A folder made on the server's side, writable by the server's own user.
bool serverFolder(const QString &root, const QString &rel) {
  QString path = root;
  for (const QString &part : rel.split('/')) {
    path += '/' + part;
    if (!QDir().mkpath(path) || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                                 QFile::ReadGroup | QFile::WriteGroup |
                                                                 QFile::ExeGroup | QFile::ReadOther |
                                                                 QFile::WriteOther | QFile::ExeOther))
      return false;
  }
  return true;
}

QByteArray lf(QByteArray text) { return text.replace("\r\n", "\n"); }

}  // namespace

// Folders kept: every folder the page needs is made, the resources keep
// their names as the page writes them, the page (without its spaces) goes
// as text, everything else byte for byte.
TEST_P(Upload, FoldersModeSendsEveryFileUnderItsOwnName) {
  PageFolder f("folders");
  addPageFiles(f);
  // A text file the page names travels as text.
  f.writePage(QByteArray(kPageText).replace("</BODY>", "<FRAME SRC=\"frames/Side.HTM\">\r\n</BODY>"));
  f.add("frames/Side.HTM", "<P>side</P>\r\n");
  TUploadRun r;
  Reports rep;
  ASSERT_TRUE(run(r, f, entry("site", false), rep)) << rep.messages.join('|').toStdString();
  EXPECT_TRUE(rep.messages.isEmpty());

  QMap<QString, QByteArray> want;
  want["MyPage.html"] = lf(vxtest::readFile(f.page));
  for (auto it = f.files.cbegin(); it != f.files.cend(); ++it) want[it.key()] = it.value();
  want["frames/Side.HTM"] = "<P>side</P>\n";
  EXPECT_EQ(tree(remote("site")), want);

  EXPECT_EQ(rep.statuses.first(), LoadStr(204) + entry("", false).Address);
  EXPECT_TRUE(rep.statuses.contains(LoadStr(207)));
  // Each file is named as it goes, the page last; the end says what went.
  EXPECT_TRUE(rep.statuses.contains(LoadStr(223).arg("frames/Side.HTM").arg(4).arg(6))) << rep.statuses.join('|').toStdString();
  EXPECT_TRUE(rep.statuses.contains(LoadStr(223).arg("MyPage.html").arg(6).arg(6)));
  EXPECT_EQ(rep.statuses.mid(rep.statuses.size() - 3),
            (QStringList{LoadStr(209), LoadStr(211), LoadStr(211) + ' ' + LoadStr(224).arg(6).arg(0)}));
  // Every byte of the six files that go, the page among them.
  qint64 bytes = QFileInfo(f.page).size();
  for (const QByteArray &file : f.files) bytes += file.size();
  EXPECT_EQ(rep.maximum, bytes);
  EXPECT_EQ(rep.lastValue, rep.maximum);
  EXPECT_FALSE(rep.backwards);
  EXPECT_EQ(rep.files.size(), 6);
}

// Flat mode: no folder is made; the page goes from its ".nodir.html" copy,
// whose links name the files beside it, and every file of the page's own
// folders lands beside it. Another site's address keeps its path.
TEST_P(Upload, FlatModePutsEveryFileBesideThePage) {
  PageFolder f("flat");
  addPageFiles(f);
  TUploadRun r;
  Reports rep;
  ASSERT_TRUE(run(r, f, entry("", true), rep)) << rep.messages.join('|').toStdString();

  const QByteArray copy = vxtest::readFile(f.html + "/My Page.nodir.html");
  EXPECT_TRUE(copy.contains("<IMG SRC=\"One.JPG\">"));
  EXPECT_TRUE(copy.contains("<IMG SRC=two.gif>"));
  EXPECT_TRUE(copy.contains("BACKGROUND=\"Tile.png\""));
  EXPECT_TRUE(copy.contains("<EMBED SRC=\"Ding.wav\">"));
  EXPECT_TRUE(copy.contains("http://www.example.com/graphics/map.html"));
  const QMap<QString, QByteArray> want{{"MyPage.html", lf(copy)},
                                       {"One.JPG", f.files["graphics/One.JPG"]},
                                       {"two.gif", f.files["graphics/two.gif"]},
                                       {"Tile.png", f.files["backgrnd/Tile.png"]},
                                       {"Ding.wav", f.files["sounds/Ding.wav"]}};
  EXPECT_EQ(tree(remote("")), want);
  EXPECT_TRUE(QDir(remote("")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// A refused login: message 212 once, nothing else, no success.
TEST_P(Upload, RefusedLoginShows212Once) {
  PageFolder f("login");
  addPageFiles(f);
  tWWWServerType e = entry("site", false);
  e.Password = "wrong-" + e.Password;
  TUploadRun r;
  Reports rep;
  EXPECT_FALSE(run(r, f, e, rep));
  EXPECT_EQ(rep.messages, QStringList{LoadStr(212)});
  EXPECT_TRUE(rep.files.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(remote("site")));
}

// A directory that is not there (flat mode makes none): 205 and 206 as one
// message; nothing is sent.
TEST_P(Upload, MissingDirectoryShows205And206) {
  PageFolder f("nodir");
  addPageFiles(f);
  TUploadRun r;
  Reports rep;
  EXPECT_FALSE(run(r, f, entry("not-there", true), rep));
  EXPECT_EQ(rep.messages, QStringList{LoadStr(205) + "\r\n" + LoadStr(206)});
  EXPECT_TRUE(rep.files.isEmpty());
  EXPECT_TRUE(tree(remote("")).isEmpty());
}

// A page that cannot take its name (a folder stands there): the files it
// uses are already in place, the old page is not touched, nothing
// temporary is left, and the message says both.
TEST_P(Upload, PageThatCannotTakeItsNameLeavesTheOldOne) {
  PageFolder f("refusedpage");
  addPageFiles(f);
  ASSERT_TRUE(serverFolder(m_server->uploadPath(), "site/MyPage.html"));
  TUploadRun r;
  Reports rep;
  EXPECT_FALSE(run(r, f, entry("site", false), rep));
  ASSERT_EQ(rep.messages.size(), 1);
  EXPECT_TRUE(rep.messages[0].startsWith(LoadStr(284) + "\r\nMyPage.html (")) << rep.messages[0].toStdString();
  EXPECT_TRUE(rep.messages[0].endsWith(LoadStr(288)));
  EXPECT_TRUE(QFileInfo(remote("site/MyPage.html")).isDir());
  EXPECT_EQ(tree(remote("site")).value("graphics/One.JPG"), f.files["graphics/One.JPG"]);
  EXPECT_EQ(temporaries(remote("site")), QStringList());
}

// Cancel in the middle of a file: no message, no success, the connection
// closed.
TEST_P(Upload, CancelMidFileIsQuietAndNeverASuccess) {
  PageFolder f("cancel");
  addPageFiles(f);
  f.writePage(QByteArray(kPageText).replace("</BODY>", "<IMG SRC=\"graphics/big.bmp\">\r\n</BODY>"));
  f.add("graphics/big.bmp", randomBytes(48 << 20, 5));
  TUploadRun r;
  Reports rep;
  bool cancelQueued = false;
  rep.attach(r);
  tWWWServerType e = entry("site", false);
  r.ServerEntry = e;
  r.PageFile = f.page;
  r.HtmlFolder = f.html;
  r.Resources = f.resources();
  // The four files before the big one (the fifth), in bytes.
  qint64 before = 0;
  for (const char *name : {"backgrnd/Tile.png", "graphics/One.JPG", "graphics/two.gif", "sounds/Ding.wav"})
    before += f.files[name].size();
  QObject::connect(&r, &TUploadRun::progress, [&](qint64 v, qint64) {
    // Part-way into the big file, as a click would come.
    if (!cancelQueued && v > before && v < before + (48 << 20)) {
      cancelQueued = true;
      QTimer::singleShot(0, [&] { r.Cancel(); });
    }
  });
  ftptest::Watchdog dog(r.ftp(), 30000);
  EXPECT_FALSE(upload(r));
  r.Close();
  EXPECT_TRUE(cancelQueued);
  EXPECT_TRUE(r.Cancelled());
  EXPECT_TRUE(rep.messages.isEmpty()) << rep.messages.join('|').toStdString();
  EXPECT_EQ(rep.statuses.last(), LoadStr(203));
  EXPECT_FALSE(r.ftp().Connected());
  EXPECT_FALSE(QFileInfo::exists(remote("site/graphics/big.bmp")));
  EXPECT_FALSE(QFileInfo::exists(remote("site/MyPage.html")));
  EXPECT_EQ(temporaries(remote("site")), QStringList());
}

// A page naming files outside its folder (above it, by absolute path, as a
// browser address, through a link) never sends them: each is told as not
// sent, with the reason, and the page goes with the rest. A file that should
// go but is missing keeps everything off the server, since the page would
// name what is not there; the message names that file alone.
TEST_P(Upload, FilesOutsideTheFolderAreNeverSent) {
  PageFolder f("outside");
  const QString secretDir = vxtest::scratchDir() + "/outside/private";
  ASSERT_TRUE(vxtest::writeFile(secretDir + "/secret.txt", "TOP SECRET 1"));
  ASSERT_TRUE(vxtest::writeFile(secretDir + "/other.txt", "TOP SECRET 3"));
  ASSERT_TRUE(vxtest::writeFile(vxtest::scratchDir() + "/secret.txt", "TOP SECRET 2"));
  ASSERT_TRUE(QDir().mkpath(f.html + "/graphics"));
  ASSERT_TRUE(QFile::link(secretDir + "/secret.txt", f.html + "/graphics/link.gif"));
  f.add("graphics/ok.gif", "GIF89a ok");
  const QByteArray page = "<HTML><BODY>\r\n<IMG SRC=\"../../secret.txt\">\r\n<IMG SRC=\"" + secretDir.toUtf8() +
                          "/secret.txt\">\r\n<IMG SRC=\"file://" + secretDir.toUtf8() + "/other.txt\">\r\n"
                          "<IMG SRC=\"graphics/link.gif\">\r\n<IMG SRC=\"graphics/ok.gif\">\r\n";
  f.writePage(page + "</BODY></HTML>\r\n");
  const TUploadPlan plan = PlanUpload(f.page, f.resources(), f.html, false);
  ASSERT_EQ(plan.Resources.size(), 5);
  for (const TUploadItem &i : plan.Resources) {
    EXPECT_EQ(i.OutsideFolder, !i.Refused.isEmpty()) << i.RemoteName.toStdString();
    if (i.Refused.isEmpty()) {
      EXPECT_FALSE(i.RemoteName.split('/').contains("..")) << i.RemoteName.toStdString();
      EXPECT_FALSE(i.RemoteName.startsWith('/')) << i.RemoteName.toStdString();
    }
  }
  const auto told = [](const Reports &rep, const QString &why) {
    int n = 0;
    for (const auto &file : rep.files) n += file.second == why;
    return n;
  };
  {
    TUploadRun r;
    Reports rep;
    EXPECT_TRUE(run(r, f, entry("site", false), rep)) << rep.messages.join("|").toStdString();
    EXPECT_EQ(tree(m_server->uploadPath()).keys(), (QStringList{"site/MyPage.html", "site/graphics/ok.gif"}));
    EXPECT_EQ(temporaries(m_server->uploadPath()), QStringList());
    EXPECT_TRUE(rep.messages.isEmpty());
    EXPECT_EQ(told(rep, LoadStr(214)), 4);
    EXPECT_EQ(told(rep, QString()), 2);
  }

  f.writePage(page + "<IMG SRC=\"graphics/gone.gif\">\r\n</BODY></HTML>\r\n");
  const QMap<QString, QByteArray> before = tree(m_server->uploadPath());
  TUploadRun r;
  Reports rep;
  EXPECT_FALSE(run(r, f, entry("site", false), rep));
  EXPECT_EQ(tree(m_server->uploadPath()), before) << "the site stays as it was";
  EXPECT_EQ(temporaries(m_server->uploadPath()), QStringList());
  ASSERT_EQ(rep.messages.size(), 1);
  EXPECT_EQ(rep.messages[0].split("\r\n"),
            (QStringList{LoadStr(213), LoadStr(217).arg("graphics/gone.gif", LoadStr(215)), QString(), LoadStr(279)}));
  EXPECT_EQ(told(rep, LoadStr(214)), 4);
  EXPECT_EQ(told(rep, LoadStr(215)), 1);
}

INSTANTIATE_TEST_SUITE_P(Servers, Upload,
                         ::testing::Values(RealFtpServer::Kind::Pyftpdlib, RealFtpServer::Kind::Vsftpd),
                         [](const auto &info) { return std::string(RealFtpServer::name(info.param)); });

// Without a directory nothing is made or changed into: the files go to
// the login directory.
TEST(UploadToLoginDirectory, EmptyDirectory) {
  RealFtpServer server(RealFtpServer::Kind::Pyftpdlib);
  QString why;
  ASSERT_TRUE(server.start(why)) << why.toStdString();
  PageFolder f("logindir");
  addPageFiles(f);
  TUploadRun r;
  ftptest::Watchdog dog(r.ftp(), 30000);
  r.ServerEntry.Address = QStringLiteral("127.0.0.1:%1").arg(server.port());
  r.ServerEntry.UserName = server.user();
  r.ServerEntry.Password = server.password();
  r.PageFile = f.page;
  r.HtmlFolder = f.html;
  r.Resources = f.resources();
  EXPECT_TRUE(upload(r));
  r.Close();
  const QString root = QFileInfo(server.uploadPath()).absolutePath();
  EXPECT_EQ(vxtest::readFile(root + "/graphics/One.JPG"), f.files["graphics/One.JPG"]);
  EXPECT_TRUE(QFileInfo::exists(root + "/MyPage.html"));
  EXPECT_TRUE(tree(server.uploadPath()).isEmpty());
}

// ---- without a server ----

// Text travels as text by its extension, in any letter case; the rest,
// and a name without an extension, as binary.
// A server that only takes active data connections: an entry in auto mode
// uploads all the same and keeps "active" for its next upload; an entry set
// to passive mode fails with a reason and keeps its setting.
TEST(UploadConnectionMode, AutoFallsBackAndRemembersActive) {
  RealFtpServer server(RealFtpServer::Kind::Vsftpd, RealFtpServer::Offers::ActiveOnly);
  QString why;
  ASSERT_TRUE(server.start(why)) << why.toStdString();
  PageFolder f("connection");
  addPageFiles(f);
  const struct {
    const char *name, *stored, *after;
    bool ok;
  } cases[] = {{"Auto", "", "active", true}, {"Again", "active", "active", true}, {"Passive", "passive", "passive", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    tWWWServerType e;
    e.Name = QLatin1String(c.name);
    e.Address = QStringLiteral("127.0.0.1:%1").arg(server.port());
    e.UserName = server.user();
    e.Password = server.password();
    e.Directory = server.uploadDir() + QStringLiteral("/") + QLatin1String(c.name);
    e.Connection = QLatin1String(c.stored);
    TServerList list;
    list.ServerList = {e};
    ASSERT_TRUE(list.SaveServerList());
    TUploadRun r;
    ftptest::Watchdog dog(r.ftp(), 30000);
    r.ServerEntry = TServerList::ReadServerEntry(e.Name);
    ASSERT_EQ(r.ServerEntry.Connection, e.Connection);
    r.PageFile = f.page;
    r.HtmlFolder = f.html;
    r.Resources = f.resources();
    QStringList messages;
    QObject::connect(&r, &TUploadRun::message, [&](const QString &t) { messages << t; });
    EXPECT_EQ(upload(r), c.ok) << messages.join('|').toStdString();
    r.Close();
    EXPECT_EQ(messages.isEmpty(), c.ok);
    EXPECT_EQ(TServerList::ReadServerEntry(e.Name).Connection, QLatin1String(c.after));
  }
}

TEST(UploadPlanning, TransferModes) {
  for (const char *name : {"a.html", "b.HTM", "c.txt", "d.Doc", "e.shtml", "dir.x/f.TXT"})
    EXPECT_EQ(TUploadRun::TransferModeFor(name), ttAsciiTransfer) << name;
  for (const char *name : {"a.jpg", "b.gif", "c.wav", "README", "d.html.gz", "txt"})
    EXPECT_EQ(TUploadRun::TransferModeFor(name), ttBinaryTransfer) << name;
}

// Remote names and folders of both modes, and the flat page's links.
TEST(UploadPlanning, RemoteNamesAndFolders) {
  PageFolder f("plan");
  for (const char *rel : {"graphics/Photo.JPG", "Graphics/sub/b.gif", "backgrnd/t.png", "sounds/s.wav", "pics/p.gif"})
    f.add(rel, "x");
  f.writePage("<IMG SRC=\"graphics/Photo.JPG\"><IMG SRC=\"Graphics/sub/b.gif\"><BODY BACKGROUND=\"backgrnd/t.png\">"
              "<EMBED SRC=\"./sounds/s.wav\"><IMG SRC=pics/p.gif><IMG SRC=\"graphics/gone.gif\">");
  const TUploadPlan folders = PlanUpload(f.page, f.resources(), f.html, false);
  QStringList names;
  for (const TUploadItem &i : folders.Resources) names.append(i.RemoteName);
  EXPECT_EQ(names, (QStringList{"graphics/Photo.JPG", "Graphics/sub/b.gif", "sounds/s.wav", "pics/p.gif",
                                "graphics/gone.gif", "backgrnd/t.png"}));
  EXPECT_EQ(folders.Folders, (QStringList{"graphics", "Graphics", "Graphics/sub", "sounds", "pics", "backgrnd"}));
  EXPECT_EQ(folders.Resources[4].Refused, LoadStr(215));
  EXPECT_EQ(folders.Page.RemoteName, "MyPage.html");

  const TUploadPlan flat = PlanUpload(f.page, f.resources(), f.html, true);
  names.clear();
  for (const TUploadItem &i : flat.Resources) names.append(i.RemoteName);
  // "./sounds/" is not where a flat link loses its folder, so neither does the name.
  EXPECT_EQ(names, (QStringList{"Photo.JPG", "sub/b.gif", "sounds/s.wav", "pics/p.gif", "gone.gif", "t.png"}));
  EXPECT_TRUE(flat.Folders.isEmpty());

  EXPECT_EQ(FlattenPageText("<IMG SRC=\"GRAPHICS/a.gif\"> <A HREF='sounds/x.wav'>x</A> url(backgrnd/t.png) "
                            "<IMG SRC=\"http://example.com/graphics/b.gif\"> mygraphics/c"),
            QByteArray("<IMG SRC=\"a.gif\"> <A HREF='x.wav'>x</A> url(t.png) "
                       "<IMG SRC=\"http://example.com/graphics/b.gif\"> mygraphics/c"));
  EXPECT_EQ(FlatPageFileName("/h/My Page.html"), "/h/My Page.nodir.html");
}
