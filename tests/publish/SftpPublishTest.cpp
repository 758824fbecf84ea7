// Publishing over SFTP with the upload's own code, against Debian's sshd: a
// page with pictures, a background and a sound arrives byte for byte in
// both folder modes; a refused log-in and unknown or changed host keys end
// the upload with the dialog's message; a Cancel in the middle of a file
// leaves the site as it was, with no file under its final name half
// written; only what changed goes again; a server whose rename will not
// replace a file still gets the new one.
#include "app/Settings.h"
#include "app/Strings.h"
#include "document/WebBlocks.h"
#include "document/WebPage.h"
#include "platform/Registry.h"
#include "publish/UploadRun.h"
#include "tests/publish/support/CliRun.h"
#include "tests/publish/support/UploadFixtures.h"
#include "tests/sftp/support/SftpFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

using namespace vx;
using namespace publishtest;
using sftptest::Fingerprint;
using sftptest::FirstLine;
using publishtest::CliRun;
using publishtest::runCli;

namespace {

QByteArray flat(const QByteArray &page) { return FlattenPageText(page); }

class SftpPublish : public sftptest::SftpFixture {
 protected:
  tWWWServerType entry(bool flatDir = false) const {
    tWWWServerType e;
    e.Name = flatDir ? QStringLiteral("Over SSH, flat") : QStringLiteral("Over SSH");
    e.Protocol = QLatin1String(kSftpProtocol);
    e.Address = QStringLiteral("127.0.0.1:%1").arg(server.port());
    e.UserName = server.user();
    e.Password = server.password();
    e.Directory = QStringLiteral("site");
    e.FlatDir = flatDir;
    return e;
  }
  QString remote() const { return server.root() + QStringLiteral("/site"); }

  // One upload of `f` to `e`; `tweak` sets questions or a Cancel.
  bool publish(const PageFolder &f, const tWWWServerType &e, Reports &rep,
               const std::function<void(TUploadRun &)> &tweak = nullptr) {
    TUploadRun r;
    r.ServerEntry = e;
    r.PageFile = f.page;
    r.HtmlFolder = f.html;
    r.Resources = f.resources();
    r.Verify = false;
    rep.attach(r);
    if (tweak) tweak(r);
    const bool ok = upload(r);
    r.Close();
    return ok;
  }
};

// Both folder modes: every file arrives as it is (SFTP has no text mode, so
// the page keeps its CR LF), in folders or beside the page; nothing
// temporary is left.
TEST_F(SftpPublish, PageArrivesByteForByteInBothModes) {
  prepare(Login::Any);
  VX_RETURN_IF_STOPPED();
  for (const bool flatDir : {false, true}) {
    PageFolder f(flatDir ? QStringLiteral("flat") : QStringLiteral("folders"));
    addPageFiles(f);
    QDir(remote()).removeRecursively();
    if (flatDir) QDir().mkpath(remote());  // flat mode makes no folder
    Reports rep;
    ASSERT_TRUE(publish(f, entry(flatDir), rep)) << rep.messages.join('|').toStdString();
    QMap<QString, QByteArray> want;
    if (flatDir) {
      want = {{"MyPage.html", flat(kPageText)},
              {"One.JPG", f.files["graphics/One.JPG"]},
              {"two.gif", f.files["graphics/two.gif"]},
              {"Tile.png", f.files["backgrnd/Tile.png"]},
              {"Ding.wav", f.files["sounds/Ding.wav"]}};
    } else {
      want = f.files;
      want["MyPage.html"] = kPageText;
    }
    EXPECT_EQ(tree(remote()), want) << (flatDir ? "flat" : "folders");
    EXPECT_EQ(temporaries(remote()), QStringList());
    EXPECT_EQ(rep.lastValue, rep.maximum);
  }
}

// A wrong password and a key the server does not take end the upload with
// the dialog's message and what was tried; nothing is sent.
TEST_F(SftpPublish, RefusedLoginsSayWhatWasTried) {
  prepare(Login::None);
  VX_RETURN_IF_STOPPED();
  PageFolder f("refused");
  addPageFiles(f);
  QString why;
  ASSERT_TRUE(sftptest::MakeKey(sshFolder() + QStringLiteral("/id_ed25519"), QStringLiteral("ed25519"), {}, why));
  tWWWServerType e = entry();
  e.Password = server.takesPasswords() ? QStringLiteral("wrong") : QString();
  Reports rep;
  EXPECT_FALSE(publish(f, e, rep));
  ASSERT_EQ(rep.messages.size(), 1);
  EXPECT_TRUE(rep.messages[0].startsWith(LoadStr(212))) << rep.messages[0].toStdString();
  EXPECT_TRUE(rep.messages[0].contains(QLatin1String("the key ~/.ssh/id_ed25519"))) << rep.messages[0].toStdString();
  EXPECT_EQ(rep.messages[0].contains(QLatin1String("the password")), server.takesPasswords());
  EXPECT_FALSE(QFileInfo::exists(remote()));
}

// No password kept and no key: the password is asked for; a Cancel there
// is the user's own choice and ends the upload quietly, as a Cancel does,
// with no "Couldn't log in" for a password that was never sent.
TEST_F(SftpPublish, ACancelledPasswordQuestionEndsQuietly) {
  prepare(Login::Password);
  VX_RETURN_IF_STOPPED();
  PageFolder f("password-cancelled");
  addPageFiles(f);
  tWWWServerType e = entry();
  e.Password.clear();
  int asked = 0;
  Reports rep;
  EXPECT_FALSE(publish(f, e, rep, [&](TUploadRun &r) {
    QObject::connect(&r, &TUploadRun::passwordQuestion, [&] {
      ++asked;
      r.AnswerPassword(std::nullopt);
    });
  }));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(rep.messages.isEmpty()) << rep.messages.join('|').toStdString();
  EXPECT_EQ(rep.statuses.last(), LoadStr(203));
  EXPECT_FALSE(QFileInfo::exists(remote()));
}

// An unknown server: without anyone to ask it is refused with its
// fingerprint; the user's "no" ends the upload quietly, as Cancel; "yes"
// sends the page and remembers the key. A changed key is refused, asked or
// not, trusted by a script or not.
TEST_F(SftpPublish, HostKeysAreCheckedBeforeAnythingIsSent) {
  prepare(Login::Any, false);
  VX_RETURN_IF_STOPPED();
  PageFolder f("hostkey");
  addPageFiles(f);
  const QString fingerprint = Fingerprint(server.hostKeyFile() + QStringLiteral(".pub"));
  Reports refused;
  EXPECT_FALSE(publish(f, entry(), refused));
  ASSERT_EQ(refused.messages.size(), 1);
  EXPECT_TRUE(refused.messages[0].contains(fingerprint)) << refused.messages[0].toStdString();
  EXPECT_FALSE(refused.messages[0].startsWith(LoadStr(212)));

  int asked = 0;
  bool answer = false;
  auto ask = [&](TUploadRun &r) {
    QObject::connect(&r, &TUploadRun::hostKeyQuestion, [&](const HostKeyQuestion &q) {
      ++asked;
      EXPECT_EQ(q.key.fingerprint(), fingerprint);
      r.AnswerHostKey(answer);
    });
  };
  Reports declined;
  EXPECT_FALSE(publish(f, entry(), declined, ask));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(declined.messages.isEmpty()) << declined.messages.join('|').toStdString();
  EXPECT_EQ(declined.statuses.last(), LoadStr(203));
  EXPECT_FALSE(QFileInfo::exists(remote()));

  answer = true;
  Reports trusted;
  ASSERT_TRUE(publish(f, entry(), trusted, ask)) << trusted.messages.join('|').toStdString();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(QFileInfo::exists(remote() + QStringLiteral("/MyPage.html")));

  // Another key for the same host and port: changed.
  const QString other = home() + QStringLiteral("/other");
  QString why;
  ASSERT_TRUE(sftptest::MakeKey(other, QStringLiteral("ed25519"), {}, why));
  ASSERT_TRUE(vxtest::writeFile(knownHosts(), {}));
  ASSERT_TRUE(KnownHosts::append(knownHosts(), server.host(), server.port(),
                                 SshPublicKey::fromLine(FirstLine(other + QStringLiteral(".pub"))), why));
  Reports changed;
  EXPECT_FALSE(publish(f, entry(), changed, [&](TUploadRun &r) {
    ask(r);
    r.TrustedHostKey = fingerprint;
  }));
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(changed.messages.size(), 1);
  const QString message = changed.messages[0];
  EXPECT_TRUE(message.contains(QLatin1String("has changed"))) << message.toStdString();
  // The server is named as the question named it, and the command the
  // message gives is the one that lets the user meet the new key.
  const QString shown = QStringLiteral("127.0.0.1:%1").arg(server.port());
  EXPECT_TRUE(message.contains(QStringLiteral("server %1 has changed").arg(shown))) << message.toStdString();
  const QRegularExpressionMatch command =
      QRegularExpression(QStringLiteral("the command ssh-keygen -R \"([^\"]+)\" does it")).match(message);
  ASSERT_TRUE(command.hasMatch()) << message.toStdString();
  QProcess keygen;
  // ssh-keygen finds ~/.ssh through the account, not $HOME: the test's
  // home is named, as the user's own is found.
  keygen.start(QStringLiteral("ssh-keygen"), {QStringLiteral("-R"), command.captured(1), QStringLiteral("-f"), knownHosts()});
  ASSERT_TRUE(keygen.waitForFinished(10000));
  ASSERT_EQ(keygen.exitCode(), 0) << keygen.readAllStandardError().toStdString();
  Reports met;
  ASSERT_TRUE(publish(f, entry(), met, ask)) << met.messages.join('|').toStdString();
  EXPECT_EQ(asked, 3) << "asked about the server's key as about any new one";
}

// An FTP entry for an account that has only SFTP (or FTP chosen with the
// SFTP port): the message says what the server speaks and what to choose,
// not that the password is wrong.
TEST_F(SftpPublish, AnFtpEntryForTheSftpServerSaysToChooseSftp) {
  prepare(Login::Any);
  VX_RETURN_IF_STOPPED();
  PageFolder f("ftp-to-ssh");
  addPageFiles(f);
  tWWWServerType e = entry();
  e.Protocol.clear();  // FTP, with TLS when offered: a new entry's default
  Reports rep;
  EXPECT_FALSE(publish(f, e, rep));
  ASSERT_EQ(rep.messages.size(), 1);
  EXPECT_EQ(rep.messages[0], QStringLiteral("The server at 127.0.0.1 port %1 does not speak FTP: it greets like an "
                                            "SFTP (SSH) server. Choose SFTP for this server, or the port of its FTP "
                                            "service (usually 21).")
                                 .arg(server.port()));
}

// A Cancel in the middle of a big picture: nothing is renamed, the old site
// stays byte for byte, no file under its final name was half written, and
// the temporary files are gone.
TEST_F(SftpPublish, CancelMidFileLeavesTheOldSite) {
  prepare(Login::Any);
  VX_RETURN_IF_STOPPED();
  PageFolder f("cancel");
  addPageFiles(f);
  Reports first;
  ASSERT_TRUE(publish(f, entry(), first)) << first.messages.join('|').toStdString();
  const QMap<QString, QByteArray> before = tree(remote());

  f.add("graphics/One.JPG", randomBytes(64 * 1024 * 1024, 5));
  f.writePage(QByteArray(kPageText).replace("</BODY>", "<P>news</P>\r\n</BODY>"));
  Reports cancelled;
  bool sent = false;
  EXPECT_FALSE(publish(f, entry(), cancelled, [&](TUploadRun &r) {
    QObject::connect(&r, &TUploadRun::progress, [&r, &sent](qint64 value, qint64) {
      // A few percent of the big picture, the first file, in: Cancel, as
      // the button does.
      if (!sent && value >= (64 << 20) / 20) {
        sent = true;
        QTimer::singleShot(0, [&r] { r.Cancel(); });
      }
    });
  }));
  EXPECT_TRUE(sent);
  EXPECT_TRUE(cancelled.messages.isEmpty()) << cancelled.messages.join('|').toStdString();
  EXPECT_EQ(tree(remote()), before);
  EXPECT_EQ(temporaries(remote()), QStringList());
}

// The journal sends only what changed: nothing the second time, the one
// picture changed the third. Each file sent is checked by its size.
TEST_F(SftpPublish, OnlyWhatChangedIsSent) {
  prepare(Login::Any);
  VX_RETURN_IF_STOPPED();
  PageFolder f("changes");
  addPageFiles(f);
  Reports first;
  ASSERT_TRUE(publish(f, entry(), first));
  EXPECT_EQ(first.changes, QList<TChange>(5, TChange::New));
  Reports again;
  ASSERT_TRUE(publish(f, entry(), again));
  EXPECT_EQ(again.changes, QList<TChange>(5, TChange::Unchanged));
  f.add("graphics/two.gif", randomBytes(9000, 42));
  Reports third;
  ASSERT_TRUE(publish(f, entry(), third));
  EXPECT_EQ(third.changes.count(TChange::Changed), 1);
  EXPECT_EQ(vxtest::readFile(remote() + QStringLiteral("/graphics/two.gif")), f.files["graphics/two.gif"]);
}

// A server whose rename will not replace a file (posix-rename refused, and
// OpenSSH's plain rename never replaces): the old file steps aside, the new
// one takes its place, and the old one goes.
TEST_F(SftpPublish, FilesReplacedWhereRenameWillNotReplace) {
  server.refuseRequests(QStringLiteral("posix-rename"));
  prepare(Login::Any);
  VX_RETURN_IF_STOPPED();
  PageFolder f("replace");
  addPageFiles(f);
  Reports first;
  ASSERT_TRUE(publish(f, entry(), first)) << first.messages.join('|').toStdString();
  f.add("graphics/One.JPG", randomBytes(70000, 77));
  f.writePage(QByteArray(kPageText).replace("</BODY>", "<P>new</P>\r\n</BODY>"));
  Reports second;
  ASSERT_TRUE(publish(f, entry(), second, [](TUploadRun &r) { r.SendAll = true; }))
      << second.messages.join('|').toStdString();
  QMap<QString, QByteArray> want = f.files;
  want["MyPage.html"] = vxtest::readFile(f.page);
  EXPECT_EQ(tree(remote()), want);
  EXPECT_EQ(temporaries(remote()), QStringList());
}

// vxexpress-cli publish with an SFTP entry of the server list: refused
// while the key is unknown, with the --trust to give; with it, sent, and the
// key remembered for the next run; a wrong --trust is wrong use.
TEST_F(SftpPublish, CommandLineTrustsByFingerprint) {
  prepare(Login::Any, false);
  VX_RETURN_IF_STOPPED();
  QFile::remove(Registry::defaultFilePath());
  ASSERT_TRUE(Registry().createKey(kProductKey));
  const QString app = vxtest::scratchDir() + QStringLiteral("/cli-sftp");
  QDir(app).removeRecursively();
  ASSERT_TRUE(vxtest::writeFile(app + QStringLiteral("/HTMLFiles/graphics/Pic.GIF"), "GIF89a picture"));
  ASSERT_TRUE(vxtest::writeFile(app + QStringLiteral("/HTMLFiles/graphics/button.gif"), "GIF89a logo"));
  TWebPage doc;
  doc.InsertBlock(0, CreateBlock(bkImage));
  doc.Block(0).image().FileName = "graphics/Pic.GIF";
  ASSERT_TRUE(QDir().mkpath(app + QStringLiteral("/Save")));
  const QString page = app + QStringLiteral("/Save/Shell.vxe");
  ASSERT_TRUE(doc.SaveBuilder(page));
  TServerList list;
  list.ServerList = {entry()};
  ASSERT_TRUE(list.SaveServerList());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("VX_APP_FOLDER"), app);
  const QString fingerprint = Fingerprint(server.hostKeyFile() + QStringLiteral(".pub"));
  const QStringList args{QStringLiteral("publish"), page, QStringLiteral("--server"), QStringLiteral("Over SSH"),
                         QStringLiteral("--no-verify")};

  CliRun r = runCli(args, env);
  EXPECT_EQ(r.exit, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("trust it with --trust ") + fingerprint)) << r.err.toStdString();
  r = runCli(args + QStringList{QStringLiteral("--trust"), QStringLiteral("AB:CD")}, env);
  EXPECT_EQ(r.exit, 2);
  r = runCli(args + QStringList{QStringLiteral("--trust"), fingerprint}, env);
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QLatin1String("sent Shell.html"))) << r.out.toStdString();
  EXPECT_EQ(vxtest::readFile(remote() + QStringLiteral("/graphics/Pic.GIF")), QByteArray("GIF89a picture"));
  r = runCli(args + QStringList{QStringLiteral("--all")}, env);
  EXPECT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_FALSE((r.out + r.err).contains(server.password()));
}

}  // namespace
