// Rename, delete, size and features: what goes to the server, what each kind
// of answer makes of the waiting calls, and that every one of them ends, on
// a refusal, a stall, an abort or a lost connection. Then the same against
// the real servers.
#include "ftp/VantrelFtp.h"
#include "tests/ftp/support/FakeFtpServer.h"
#include "tests/ftp/support/FtpTestSupport.h"
#include "tests/ftp/support/RealFtpServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

using namespace vx;
using namespace ftptest;

namespace {

// The left side is taken by value, so appending never changes the caller's own script. C++ does
// not allow a bare braced list after a plus sign, which is why the tests spell out
// std::initializer_list<Step> there.
std::vector<Step> operator+(std::vector<Step> a, std::initializer_list<Step> b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One file command on a connection, by name, so tables can list them.
enum class Command { Rename, Delete, Size, Features };

// Only success or refusal comes back; the size and the feature list are dropped. The default names
// must stay f.gif and g.gif, because the scripts in the tables below expect exactly those in RNFR,
// RNTO, DELE and SIZE.
bool run(WaitingFtp &ftp, Command command, const QString &name = QStringLiteral("f.gif"),
         const QString &to = QStringLiteral("g.gif")) {
  qint64 size = 0;
  QStringList features;
  switch (command) {
    case Command::Rename: return ftp.Rename(name, to);
    case Command::Delete: return ftp.Delete(name);
    case Command::Size: return ftp.Size(name, size);
    case Command::Features: return ftp.Features(features);
  }
  // Reached only by a value outside the enum, since every case above returns.
  return false;
}

}  // namespace

// One connection carries all the commands, so the script also checks what is remembered between
// them: the transfer type set for the first SIZE must still hold for the second.
TEST(FtpFileCommands, EachSendsItsCommandsAndTakesItsAnswer) {
  FakeFtpServer server(login() + std::initializer_list<Step>{
                                     expect("RNFR .vx-tmp"), say("350 ready for the new name\r\n"),
                                     expect("RNTO page.html"), say("250 renamed\r\n"),
                                     expect("DELE old.gif"), say("250 deleted\r\n"),
                                     // No type set yet: SIZE counts bytes only in binary mode.
                                     expect("TYPE I"), say("200 binary\r\n"), expect("SIZE page.html"),
                                     say("213 12345\r\n"),
                                     // Binary stays set: no second TYPE.
                                     expect("SIZE big.bin"), say("213 8589934592\r\n"),
                                     expect("FEAT"),
                                     say("211-Features:\r\n MDTM\r\n size\r\n REST STREAM\r\n UTF8\r\n211 End\r\n"),
                                     expect("FEAT"), say("211 No features\r\n")});
  WaitingFtp ftp;
  aim(ftp, server.port());
  Recorder r;
  r.attach(ftp);
  // Declared after the client, so it is destroyed before the client it was given.
  Watchdog dog(ftp);
  ASSERT_TRUE(ftp.Connect());
  EXPECT_TRUE(ftp.Rename(QStringLiteral(".vx-tmp"), QStringLiteral("page.html")));
  EXPECT_TRUE(ftp.Delete(QStringLiteral("old.gif")));
  EXPECT_EQ(ftp.LastReply(), QStringLiteral("250 deleted"));
  // Starts at a value the script never sends, so the 12345 below can only have come from the
  // reply.
  qint64 size = -5;
  EXPECT_TRUE(ftp.Size(QStringLiteral("page.html"), size));
  EXPECT_EQ(size, 12345);
  EXPECT_TRUE(ftp.Size(QStringLiteral("big.bin"), size));
  // 8589934592 is 2 to the power of 33. A size squeezed through 32 bits would come out as 0 here.
  EXPECT_EQ(size, 8589934592LL);
  QStringList features;
  EXPECT_TRUE(ftp.Features(features));
  // The opening and closing 211 lines are not features and are left out, the leading space is
  // gone, and the server's lower-case "size" comes back as SIZE, so callers can look names up in
  // one spelling.
  EXPECT_EQ(features, lines({"MDTM", "SIZE", "REST STREAM", "UTF8"}));
  EXPECT_TRUE(ftp.Features(features));
  EXPECT_EQ(features, QStringList());
  EXPECT_EQ(r.count(infRefused), 0);
  EXPECT_TRUE(r.errors.empty());
  ftp.Disconnect();
  server.waitHangUp();
  EXPECT_EQ(server.problems(), QStringList());
}

// A refusal is an answer, not a broken connection: the call is false with no
// error, the rest of a two-step command is not sent, and the next call works.
TEST(FtpFileCommands, RefusalsEndTheCallAndKeepTheConnection) {
  // Each row scripts the dialogue up to the refusal and names the reply that LastReply must then
  // show. The last row is the odd one: 250 normally means success, but RNFR has to be answered by
  // a 3xx before RNTO may follow, so here it counts as a refusal.
  const struct {
    const char *name;
    std::vector<Step> steps;
    Command command;
    const char *reply;
  } cases[] = {
      {"RNFR of a missing file", {expect("RNFR f.gif"), say("550 no such file\r\n")}, Command::Rename,
       "550 no such file"},
      {"RNTO over an existing file",
       {expect("RNFR f.gif"), say("350 go on\r\n"), expect("RNTO g.gif"), say("553 file exists\r\n")},
       Command::Rename, "553 file exists"},
      {"DELE refused", {expect("DELE f.gif"), say("550 permission denied\r\n")}, Command::Delete,
       "550 permission denied"},
      {"TYPE I refused before SIZE", {expect("TYPE I"), say("504 no\r\n")}, Command::Size, "504 no"},
      {"SIZE of a missing file",
       {expect("TYPE I"), say("200 ok\r\n"), expect("SIZE f.gif"), say("550 could not get file size\r\n")},
       Command::Size, "550 could not get file size"},
      {"FEAT unknown", {expect("FEAT"), say("500 unknown command\r\n")}, Command::Features, "500 unknown command"},
      {"RNFR answered 2xx (no wait for the name)", {expect("RNFR f.gif"), say("250 what?\r\n")}, Command::Rename,
       "250 what?"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // DELE next is put straight after the refusal. If Rename still sent RNTO, or Size still sent
    // SIZE, that command would arrive where the script expects the DELE.
    FakeFtpServer server(login() + c.steps + std::initializer_list<Step>{expect("DELE next"), say("250 ok\r\n")});
    WaitingFtp ftp;
    aim(ftp, server.port());
    Recorder r;
    r.attach(ftp);
    Watchdog dog(ftp);
    ASSERT_TRUE(ftp.Connect());
    EXPECT_FALSE(run(ftp, c.command));
    // False together with errNone is how a caller tells a refusal from a failure; a time-out or an
    // abort sets an error as well.
    EXPECT_EQ(ftp.LastError(), errNone);
    EXPECT_EQ(ftp.LastReply(), QLatin1String(c.reply));
    // One refusal is reported once, also where a two-step command had its first step accepted.
    EXPECT_EQ(r.count(infRefused), 1);
    EXPECT_TRUE(ftp.Connected());
    EXPECT_TRUE(ftp.Delete(QStringLiteral("next")));
    ftp.Disconnect();
    server.waitHangUp();
    EXPECT_EQ(server.problems(), QStringList());
  }
}

TEST(FtpFileCommands, SizeAnswersThatAreNoNumberAreProtocolErrors) {
  // In turn: no digits, digits followed by a letter, a negative number, and 22 digits, which is
  // more than the 19 a signed 64-bit integer can hold.
  for (const char *reply : {"213 \r\n", "213 12x\r\n", "213 -4\r\n", "213 1234567890123456789012\r\n"}) {
    SCOPED_TRACE(reply);
    FakeFtpServer server(login() + std::initializer_list<Step>{expect("TYPE I"), say("200 ok\r\n"),
                                                               expect("SIZE f.gif"), say(reply),
                                                               expect("SIZE f.gif"), say("213 7\r\n")});
    WaitingFtp ftp;
    aim(ftp, server.port());
    Watchdog dog(ftp);
    ASSERT_TRUE(ftp.Connect());
    qint64 size = 99;
    EXPECT_FALSE(ftp.Size(QStringLiteral("f.gif"), size));
    // The failed call overwrites the 99 with -1, so a caller cannot mistake an old value for the
    // size of the file.
    EXPECT_EQ(size, -1);
    // The server did agree, with a 213, but its text is of no use. That makes it an error, unlike
    // a refusal, which leaves errNone.
    EXPECT_EQ(ftp.LastError(), errProtocolError);
    // The dialogue is still in step.
    EXPECT_TRUE(ftp.Size(QStringLiteral("f.gif"), size));
    EXPECT_EQ(size, 7);
    ftp.Disconnect();
    server.waitHangUp();
    EXPECT_EQ(server.problems(), QStringList());
  }
}

// After an upload in ASCII mode the type is A; SIZE gets TYPE I first again.
TEST(FtpFileCommands, SizeAfterAnAsciiUploadSwitchesToBinary) {
  FakeFtpServer server(login() + storStart("page.html", 'A') +
                       std::initializer_list<Step>{dataOpen(), dataDrain(), say("226 done\r\n"), expect("TYPE I"),
                                                   say("200 ok\r\n"), expect("SIZE page.html"), say("213 4\r\n")});
  WaitingFtp ftp;
  aim(ftp, server.port());
  Watchdog dog(ftp);
  ASSERT_TRUE(ftp.Connect());
  // This mode governs uploads and stays set during the Size call below. The type in force on the
  // connection therefore has to be tracked apart from it, or SIZE would go out under type A.
  ftp.SetTransferMode(ttAsciiTransfer);
  ASSERT_TRUE(ftp.Put(localFile(QStringLiteral("page.html"), "a\r\nb"), QStringLiteral("page.html")));
  qint64 size = 0;
  EXPECT_TRUE(ftp.Size(QStringLiteral("page.html"), size));
  EXPECT_EQ(size, 4);
  ftp.Disconnect();
  server.waitHangUp();
  EXPECT_EQ(server.problems(), QStringList());
}

// Downloads: a file (in binary, after one TYPE I) and the names in a
// folder each come over a data connection of their own; a refusal keeps the session; a file larger than asked for, or
// a stream the server resets, is no download.
TEST(FtpFileCommands, DownloadsComeWholeOrNotAtAll) {
  const QByteArray page = "<HTML><IMG SRC=\"graphics/q3.jpg\"></HTML>\r\n";
  FakeFtpServer server(login() + std::initializer_list<Step>{
                                     expect("TYPE I"), say("200 binary\r\n"), epsv(), expect("RETR B.html"),
                                     say("150 here it comes\r\n"), dataOpen(), dataSend(page), say("226 sent\r\n"),
                                     epsv(), expect("NLST"), say("150 names\r\n"), dataOpen(),
                                     dataSend("A.html\r\nB.html\r\ngraphics\r\n"), say("226 sent\r\n"), epsv(),
                                     expect("NLST graphics"), say("150 names\r\n"), dataOpen(), dataSend(""),
                                     say("226 sent\r\n"), epsv(), expect("RETR gone.html"),
                                     say("550 no such file\r\n"), epsv(), expect("RETR big.html"),
                                     say("150 here it comes\r\n"), dataOpen(), dataSend(QByteArray(5000, 'x')),
                                     say("226 sent\r\n"), epsv(), expect("RETR cut.html"),
                                     say("150 here it comes\r\n"), dataOpen(), dataAbandon(),
                                     say("426 connection closed; transfer aborted\r\n"), expect("DELE next"),
                                     say("250 ok\r\n")});
  WaitingFtp ftp;
  aim(ftp, server.port());
  Watchdog dog(ftp);
  ASSERT_TRUE(ftp.Connect());
  QByteArray got;
  EXPECT_TRUE(ftp.Get(QStringLiteral("B.html"), got, 1 << 20));
  EXPECT_EQ(got, page);
  QStringList names;
  // An empty folder name sends a bare NLST, with no argument, which lists the current folder.
  EXPECT_TRUE(ftp.ListNames(QString(), names));
  EXPECT_EQ(names, lines({"A.html", "B.html", "graphics"}));
  EXPECT_TRUE(ftp.ListNames(QStringLiteral("graphics"), names));
  // The data connection opened and closed without a byte. That is an empty folder and a success,
  // and the three names of the previous listing must be gone.
  EXPECT_EQ(names, QStringList());
  EXPECT_FALSE(ftp.Get(QStringLiteral("gone.html"), got, 1 << 20));
  EXPECT_EQ(ftp.LastReply(), QStringLiteral("550 no such file"));
  // The server sends 5000 bytes and confirms with 226, but the caller allowed 4096. The call fails
  // and hands over nothing rather than the first part, and the 226 must still be consumed so that
  // the next command gets its own answer.
  EXPECT_FALSE(ftp.Get(QStringLiteral("big.html"), got, 4096));
  EXPECT_TRUE(got.isEmpty());
  EXPECT_FALSE(ftp.Get(QStringLiteral("cut.html"), got, 1 << 20));
  EXPECT_TRUE(ftp.Connected());
  EXPECT_TRUE(ftp.Delete(QStringLiteral("next")));
  ftp.Disconnect();
  server.waitHangUp();
  EXPECT_EQ(server.problems(), QStringList());
}

// A server that says 226 twice: the second comes while SIZE (or TYPE)
// waits, and is dropped as the left-over it is rather than taken for that
// command's answer, so the upload goes on.
TEST(FtpFileCommands, ASecond226IsNoAnswerToTheNextCommand) {
  // The extra 226 is sent in one piece with the real answer, so it is certain to arrive while SIZE
  // or TYPE waits. The last one follows the second upload on its own and may be read before or
  // after DELE goes out; both must work.
  FakeFtpServer server(login() + storStart("a.gif") +
                       std::initializer_list<Step>{dataOpen(), dataDrain(), say("226 done\r\n"),
                                                   expect("SIZE a.gif"), say("226 done, really\r\n213 4\r\n"),
                                                   expect("TYPE A"), say("226 done, really\r\n200 ascii\r\n"),
                                                   epsv(), expect("STOR b.html"), say("150 send it\r\n"),
                                                   dataOpen(), dataDrain(), say("226 done\r\n"),
                                                   say("226 done, really\r\n"), expect("DELE next"),
                                                   say("250 ok\r\n")});
  WaitingFtp ftp;
  aim(ftp, server.port());
  Watchdog dog(ftp);
  ASSERT_TRUE(ftp.Connect());
  ASSERT_TRUE(ftp.Put(localFile(QStringLiteral("a.gif"), "GIF8"), QStringLiteral("a.gif")));
  qint64 size = 0;
  EXPECT_TRUE(ftp.Size(QStringLiteral("a.gif"), size));
  EXPECT_EQ(size, 4);
  ftp.SetTransferMode(ttAsciiTransfer);
  EXPECT_TRUE(ftp.Put(localFile(QStringLiteral("b.html"), "<P>\r\n"), QStringLiteral("b.html")))
      << ftp.LastErrorString().toStdString();
  EXPECT_TRUE(ftp.Delete(QStringLiteral("next")));
  // The true result above would not be enough: 226 and 250 are both 2xx, so a DELE that took the
  // stray 226 for its answer would succeed too. Only the reply text tells them apart.
  EXPECT_EQ(ftp.LastReply(), QStringLiteral("250 ok"));
  ftp.Disconnect();
  server.waitHangUp();
  EXPECT_EQ(server.problems(), QStringList());
}

// A line break ends an FTP command, so the name below would make the server read a second command,
// DELE index.html. Such names are turned down before anything is written.
TEST(FtpFileCommands, NamesWithLineBreaksAreNeverSent) {
  FakeFtpServer server(login() + std::initializer_list<Step>{expect("DELE ok"), say("250 ok\r\n")});
  WaitingFtp ftp;
  aim(ftp, server.port());
  Watchdog dog(ftp);
  EXPECT_FALSE(ftp.Delete(QStringLiteral("x")));  // not connected yet
  ASSERT_TRUE(ftp.Connect());
  const QString bad = QStringLiteral("a\r\nDELE index.html");
  EXPECT_FALSE(ftp.Rename(bad, QStringLiteral("b")));
  // The new name has to be checked before the first step. Checked only at RNTO, it would leave an
  // RNFR b already sent, and the command list at the end would show it.
  EXPECT_FALSE(ftp.Rename(QStringLiteral("b"), bad));
  EXPECT_FALSE(ftp.Delete(QStringLiteral("a\nb")));
  qint64 size = 0;
  EXPECT_FALSE(ftp.Size(QStringLiteral("a") + QChar(0) + QStringLiteral("b"), size));
  // A name turned down locally sets no error and leaves the connection usable, as the next DELE
  // shows.
  EXPECT_EQ(ftp.LastError(), errNone);
  EXPECT_TRUE(ftp.Delete(QStringLiteral("ok")));
  ftp.Disconnect();
  server.waitHangUp();
  // The whole list is compared, login included, so any stray command fails the test and not only
  // the ones tried above.
  EXPECT_EQ(server.commands(), kLogin + lines({"DELE ok"}));
}

// Every file command ends: after the idle time-out with what it waited for,
// by Abort, and when the server hangs up.
TEST(FtpFileCommands, EveryWaitEnds) {
  constexpr int kIdleMs = 300;
  const struct {
    Command command;
    std::vector<Step> steps;
    const char *waitingFor;
  } stalls[] = {
      {Command::Rename, {expect("RNFR f.gif"), pause(5000)}, "while renaming f.gif"},
      {Command::Rename, {expect("RNFR f.gif"), say("350 go on\r\n"), expect("RNTO g.gif"), pause(5000)},
       "while renaming f.gif"},
      {Command::Delete, {expect("DELE f.gif"), pause(5000)}, "while deleting f.gif"},
      {Command::Size, {expect("TYPE I"), pause(5000)}, "while telling the size of f.gif"},
      {Command::Size, {expect("TYPE I"), say("200 ok\r\n"), expect("SIZE f.gif"), pause(5000)},
       "while telling the size of f.gif"},
      {Command::Features, {expect("FEAT"), say("211-Features:\r\n SIZE\r\n"), pause(5000)},
       "while listing its features"},
  };
  for (const auto &c : stalls) {
    SCOPED_TRACE(c.waitingFor);
    FakeFtpServer server(login() + c.steps);
    WaitingFtp ftp;
    aim(ftp, server.port());
    ftp.SetIdleTimeOut(kIdleMs);
    Watchdog dog(ftp);
    ASSERT_TRUE(ftp.Connect());
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(run(ftp, c.command));
    // The limit is 2300 ms: generous for a slow machine, yet well under the server's 5000 ms
    // pause, so the call cannot pass by simply outlasting the server.
    EXPECT_LT(clock.elapsed(), kIdleMs + 2000);
    EXPECT_EQ(ftp.LastError(), errTimeOut);
    EXPECT_EQ(ftp.LastErrorString(),
              QStringLiteral("The server stopped answering %1.").arg(QLatin1String(c.waitingFor)));
    // A time-out gives up the connection, where a refusal keeps it. An answer that came late would
    // otherwise be taken for the next command's.
    EXPECT_FALSE(ftp.Connected());
  }
  for (const Command command : {Command::Rename, Command::Delete, Command::Size, Command::Features}) {
    SCOPED_TRACE(static_cast<int>(command));
    {
      FakeFtpServer server(login() + std::initializer_list<Step>{pause(5000)});
      WaitingFtp ftp;
      aim(ftp, server.port());
      Watchdog dog(ftp);
      ASSERT_TRUE(ftp.Connect());
      // Started after Connect has returned, so it goes off inside the wait in run(). That works
      // only because the wait keeps handling events.
      QTimer::singleShot(50, [&ftp] { ftp.Abort(); });
      EXPECT_FALSE(run(ftp, command));
      EXPECT_EQ(ftp.LastError(), errCanceled);
    }
    {
      // The short pause lets the command go out first, so the hang-up meets a call that is already
      // waiting.
      FakeFtpServer server(login() + std::initializer_list<Step>{pause(100), hangUp()});
      WaitingFtp ftp;
      aim(ftp, server.port());
      Watchdog dog(ftp);
      ASSERT_TRUE(ftp.Connect());
      EXPECT_FALSE(run(ftp, command));
      EXPECT_FALSE(ftp.Connected());
    }
  }
}

namespace {

// Adds nothing of its own; it carries the server kind to the test and gives the suite its name.
class RealFtpFileCommands : public ::testing::TestWithParam<RealFtpServer::Kind> {};

}  // namespace

// What the servers we test against really answer: both list SIZE, count a
// text file uploaded in ASCII mode as they keep it (LF line ends), rename
// over an existing file, and refuse commands on missing files.
TEST_P(RealFtpFileCommands, AgainstARealServer) {
  RealFtpServer server(GetParam());
  QString why;
  ASSERT_TRUE(server.start(why)) << why.toStdString();
  WaitingFtp ftp;
  ftp.SetServer(server.host());
  ftp.SetPort(server.port());
  ftp.SetUserName(server.user());
  ftp.SetUserPassword(server.password());
  Watchdog dog(ftp, 20000);
  ASSERT_TRUE(ftp.Connect()) << ftp.LastErrorString().toStdString();
  // From here on names are relative to the upload folder. The same folder is reached on disk
  // through uploadPath(), so results can be checked without trusting the client's own answers.
  ASSERT_TRUE(ftp.ChangeDir(server.uploadDir()));
  QStringList features;
  ASSERT_TRUE(ftp.Features(features));
  EXPECT_TRUE(features.contains(QStringLiteral("SIZE"))) << features.join(',').toStdString();

  const QByteArray body = pattern(100000);
  ASSERT_TRUE(ftp.Put(localFile(QStringLiteral("new.bin"), body), QStringLiteral(".vx-new")));
  qint64 size = 0;
  EXPECT_TRUE(ftp.Size(QStringLiteral(".vx-new"), size));
  EXPECT_EQ(size, body.size());
  // Puts a three-byte file in place first, so that the rename has something to replace.
  ASSERT_TRUE(ftp.Put(localFile(QStringLiteral("old.bin"), "old"), QStringLiteral("live.bin")));
  EXPECT_TRUE(ftp.Rename(QStringLiteral(".vx-new"), QStringLiteral("live.bin")));
  // Compared inside EXPECT_TRUE, so that a mismatch does not print 100000 bytes twice.
  EXPECT_TRUE(vxtest::readFile(server.uploadPath() + QStringLiteral("/live.bin")) == body);
  EXPECT_FALSE(QFileInfo::exists(server.uploadPath() + QStringLiteral("/.vx-new")));

  ftp.SetTransferMode(ttAsciiTransfer);
  ASSERT_TRUE(ftp.Put(localFile(QStringLiteral("t.html"), "<p>\r\n</p>\r\n"), QStringLiteral("t.html")));
  EXPECT_TRUE(ftp.Size(QStringLiteral("t.html"), size));
  // Eleven bytes were in the local file; the two carriage returns are not kept, which leaves nine.
  EXPECT_EQ(size, 9);  // "<p>\n</p>\n"

  // What is read back: the file, and the folder's names.
  QByteArray back;
  // The client is still in ASCII mode for uploads. The download has to be binary all the same, or
  // the bytes could come back altered.
  EXPECT_TRUE(ftp.Get(QStringLiteral("live.bin"), back, 1 << 20));
  EXPECT_TRUE(back == body);
  QStringList names;
  EXPECT_TRUE(ftp.ListNames(QString(), names));
  EXPECT_TRUE(names.contains(QStringLiteral("live.bin"))) << names.join(',').toStdString();
  EXPECT_FALSE(ftp.Get(QStringLiteral("missing.bin"), back, 1 << 20));
  EXPECT_TRUE(ftp.Connected());

  EXPECT_FALSE(ftp.Size(QStringLiteral("missing.bin"), size));
  EXPECT_FALSE(ftp.Rename(QStringLiteral("missing.bin"), QStringLiteral("x.bin")));
  EXPECT_TRUE(ftp.Delete(QStringLiteral("live.bin")));
  EXPECT_FALSE(QFileInfo::exists(server.uploadPath() + QStringLiteral("/live.bin")));
  // The file went with the first DELE, so the same call is now refused, and after this run of
  // refusals there is still no error and the session is still up.
  EXPECT_FALSE(ftp.Delete(QStringLiteral("live.bin")));
  EXPECT_EQ(ftp.LastError(), errNone);
  EXPECT_TRUE(ftp.Connected());
  ftp.Disconnect();
}

// The last argument turns each server kind into the test's name suffix. GoogleTest needs these to
// be unique and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Servers, RealFtpFileCommands,
                         ::testing::Values(RealFtpServer::Kind::Pyftpdlib, RealFtpServer::Kind::Vsftpd),
                         [](const ::testing::TestParamInfo<RealFtpServer::Kind> &info) {
                           return std::string(RealFtpServer::name(info.param));
                         });
