// The FTP dialogue against a scripted server: what the client sends, in what
// order, and what each kind of reply makes of the waiting calls.
#include "ftp/StarFtp.h"
#include "ftp/VantrelFtp.h"
#include "tests/ftp/support/FakeFtpServer.h"
#include "tests/ftp/support/FtpTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLoggingCategory>
#include <QScopeGuard>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace vx;
using namespace ftptest;


// Greetings and replies reach the dialogue whole however the reads cut them.
TEST(Dialogue, LoginSurvivesEveryWayRepliesArrive) {
  const struct {
    const char *name;
    std::vector<Step> script;
  } cases[] = {
      {"continuation lines",
       {say("220-Welcome\r\n220-second line\r\n220 ready\r\n"), expect("USER bob"), say("331 pw\r\n"),
        expect("PASS pw"), say("230 ok\r\n"), expect("SYST"), say("215 UNIX Type: L8\r\n")}},
      {"split across reads",
       {say("22"), pause(40), say("0 rea"), pause(40), say("dy\r\n"), expect("USER bob"), say("331-a\r\n331"),
        pause(40), say(" pw\r\n"), expect("PASS pw"), say("230 ok\r\n"), expect("SYST"), say("215 UNIX\r\n")}},
      {"two replies in one read",
       {say("220 ready\r\n"), expect("USER bob"), say("331 pw\r\n"), expect("PASS pw"),
        say("230 ok\r\n215 UNIX Type: L8\r\n"), expect("SYST")}},
      {"bare LF line ends and NUL bytes",
       {say(QByteArray("220 rea\0dy\n", 11)), expect("USER bob"), say(QByteArray("331 pw\n\0", 8)), expect("PASS pw"),
        say("230 ok\n"), expect("SYST"), say("215 UNIX\n")}},
      {"multi-line reply with other codes inside",
       {say("220 ready\r\n"), expect("USER bob"), say("331-pw\r\n230 not the end\r\n331 pw\r\n"),
        expect("PASS pw"), say("230 ok\r\n"), expect("SYST"), say("215 UNIX\r\n")}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    FakeFtpServer server(c.script);
    WaitingFtp ftp;
    aim(ftp, server.port());
    Watchdog dog(ftp);
    EXPECT_TRUE(ftp.Connect());
    EXPECT_EQ(ftp.LastError(), errNone);
    EXPECT_TRUE(ftp.Connected());
    EXPECT_EQ(ftp.ServerType(), stUNIX);
    ftp.Disconnect();
    EXPECT_TRUE(server.waitHangUp());
    EXPECT_EQ(server.problems(), QStringList());
    EXPECT_EQ(server.commands(), kLogin);  // USER once, whatever the greeting
  }
}

TEST(Dialogue, LoginVariants) {
  // USER accepted at once; an account asked for after PASS; an initial
  // directory; and the reports a login makes.
  {
    FakeFtpServer server({say("220 hi\r\n"), expect("USER bob"), say("230 no password needed\r\n"),
                          expect("SYST"), say("215 Windows_NT\r\n")});
    WaitingFtp ftp;
    aim(ftp, server.port());
    Recorder r;
    r.attach(ftp);
    Watchdog dog(ftp);
    EXPECT_TRUE(ftp.Connect());
    EXPECT_EQ(ftp.ServerType(), stNT);
    EXPECT_EQ(r.indexOf(infConnected, QStringLiteral("127.0.0.1")), 0);
    EXPECT_GE(r.indexOf(infLoggedIn, QStringLiteral("Logged in")), 0);
    EXPECT_GE(r.indexOf(infCommandSent, QStringLiteral("USER bob\r\n")), 0);
    ftp.Disconnect();
    server.waitHangUp();
    EXPECT_EQ(server.commands(), lines({"USER bob", "SYST"}));
  }
  {
    FakeFtpServer server({say("220 hi\r\n"), expect("USER bob"), say("331 pw\r\n"), expect("PASS pw"),
                          say("332 account please\r\n"), expect("ACCT acc-7"), say("230 ok\r\n"), expect("SYST"),
                          say("500 SYST not understood\r\n")});
    WaitingFtp ftp;
    aim(ftp, server.port());
    std::vector<TFtpInfoNeeded> asked;
    ftp.OnNeedInfo = [&](QObject *, TFtpInfoNeeded need, QString &value) {
      asked.push_back(need);
      if (need == niAccount) value = QStringLiteral("acc-7");
    };
    Watchdog dog(ftp);
    EXPECT_TRUE(ftp.Connect());
    EXPECT_EQ(ftp.ServerType(), stDefault);
    EXPECT_EQ(asked, std::vector<TFtpInfoNeeded>{niAccount});
    ftp.Disconnect();
    server.waitHangUp();
    EXPECT_EQ(server.problems(), QStringList());
  }
  {
    // The engine alone, with no one to ask: an empty account goes as "ACCT ",
    // and a refused initial directory still ends in a login.
    FakeFtpServer server({say("220 hi\r\n"), expect("USER bob"), say("331 pw\r\n"), expect("PASS pw"),
                          say("332 account\r\n"), expect("ACCT "), say("230 ok\r\n"), expect("SYST"),
                          say("215 UNIX\r\n"), expect("CWD /www"), say("550 no such directory\r\n")});
    TStarFtp engine;
    engine.SetFtpServer(QStringLiteral("127.0.0.1"));
    engine.SetFtpPort(server.port());
    engine.UserName = QStringLiteral("bob");
    engine.UserPassword = QStringLiteral("pw");
    engine.InitialDirectory = QStringLiteral("/www");
    std::vector<FtpInfo> infos;
    engine.OnFtpInfo = [&](QObject *, FtpInfo i, const QString &) { infos.push_back(i); };
    int loggedIn = 0;
    engine.OnLoggedIn = [&](QObject *) { ++loggedIn; };
    engine.Connect();
    ASSERT_TRUE(pumpUntil([&] { return loggedIn == 1; }));
    EXPECT_TRUE(engine.Success());
    EXPECT_NE(std::find(infos.begin(), infos.end(), infRefused), infos.end());
    EXPECT_EQ(engine.DialogueState(), TStarFtp::State::Idle);
    engine.Disconnect();
    server.waitHangUp();
    EXPECT_EQ(server.problems(), QStringList());
  }
}

TEST(Dialogue, ServerTypeFromSyst) {
  // The rows pin the order and limits of the matching. "UNIX emulated on VMS" must not be taken
  // for UNIX, and lower-case windows_nt counts as NT. With a 500 the text is ignored even though
  // it says UNIX, and a bare "215" without text has to be handled too.
  const struct {
    const char *reply;
    FTPServerType type;
  } cases[] = {{"215 UNIX Type: L8", ftpstUNIX},
               {"215 Windows_NT", ftpstNT},
               {"215 windows_nt version 5.0", ftpstNT},
               {"215 UNIX emulated on VMS", ftpstVmsUcx},
               {"215 VMS MultiNet V4.4", ftpstVmsMultinet},
               {"215 VM/CMS", ftpstVM},
               {"215 VM/VPS", ftpstVMVPS},
               {"215 MVS is the operating system", ftpstMVS},
               {"215 ULTRIX", ftpstULTRIX},
               {"215 NETWARE Type: L8", ftpstDefault},
               {"500 UNIX command unknown", ftpstDefault},
               {"215", ftpstDefault}};
  // The function is called on the class with the reply line alone, so no server or connection is
  // needed.
  for (const auto &c : cases) EXPECT_EQ(TStarFtp::ServerTypeFromSyst(c.reply), c.type) << c.reply;
}

TEST(Dialogue, RefusedLoginReportsItsStepAndQuits) {
  const struct {
    const char *name;
    std::vector<Step> script;
    tFtpError error;
    QStringList commands;
  } cases[] = {
      {"USER",
       {say("220 hi\r\n"), expect("USER bob"), say("530 no such user\r\n"), expect("QUIT"), say("221 bye\r\n")},
       errUserName,
       lines({"USER bob", "QUIT"})},
      {"PASS",
       {say("220 hi\r\n"), expect("USER bob"), say("331 pw\r\n"), expect("PASS pw"), say("530 wrong\r\n"),
        expect("QUIT"), say("221 bye\r\n")},
       errPassword,
       lines({"USER bob", "PASS pw", "QUIT"})},
      {"ACCT",
       {say("220 hi\r\n"), expect("USER bob"), say("331 pw\r\n"), expect("PASS pw"), say("332 acct\r\n"),
        expect("ACCT "), say("530 no\r\n"), expect("QUIT"), say("221 bye\r\n")},
       errAccount,
       lines({"USER bob", "PASS pw", "ACCT ", "QUIT"})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    FakeFtpServer server(c.script);
    WaitingFtp ftp;
    aim(ftp, server.port());
    Watchdog dog(ftp);
    EXPECT_FALSE(ftp.Connect());
    EXPECT_EQ(ftp.LastError(), c.error);
    EXPECT_EQ(ftp.LastErrorString(),
              c.error == errAccount
                  ? QString()
                  : QStringLiteral("Couldn't log in.  Please check that the UserName and Password are correct."));
    EXPECT_TRUE(server.waitScript());
    pumpFor(50);
    ftp.Disconnect();
    server.waitHangUp();
    EXPECT_EQ(server.problems(), QStringList());
    EXPECT_EQ(server.commands(), c.commands);
  }
}

TEST(Dialogue, GreetingOtherThan2xxMeansServerDown) {
  FakeFtpServer server({say("421 too many users\r\n")});
  WaitingFtp ftp;
  aim(ftp, server.port());
  Watchdog dog(ftp);
  EXPECT_FALSE(ftp.Connect());
  EXPECT_EQ(ftp.LastError(), errServerDown);
  EXPECT_EQ(ftp.LastErrorString(), QStringLiteral("The FTP server is down."));
  EXPECT_FALSE(ftp.Connected());
}

TEST(Dialogue, DirectoryRefusalsAreNotErrors) {
  FakeFtpServer server(login() + std::vector<Step>{
                                     expect("MKD www"), say("550 exists\r\n"), expect("CWD www"),
                                     say("250 ok\r\n"), expect("CWD nope"), say("550 no such directory\r\n"),
                                     expect("MKD new"), say("257 \"new\" created\r\n")});
  WaitingFtp ftp;
  aim(ftp, server.port());
  Recorder r;
  r.attach(ftp);
  Watchdog dog(ftp);
  ASSERT_TRUE(ftp.Connect());
  EXPECT_FALSE(ftp.MakeDir(QStringLiteral("www")));
  EXPECT_EQ(ftp.LastError(), errNone);
  EXPECT_TRUE(ftp.ChangeDir(QStringLiteral("www")));
  EXPECT_FALSE(ftp.ChangeDir(QStringLiteral("nope")));
  EXPECT_EQ(ftp.LastError(), errNone);
  EXPECT_EQ(r.count(infRefused), 2);
  EXPECT_TRUE(ftp.MakeDir(QStringLiteral("new")));
  EXPECT_TRUE(ftp.Connected());
  ftp.Disconnect();
  server.waitHangUp();
  EXPECT_EQ(server.problems(), QStringList());
  EXPECT_TRUE(r.errors.empty());
}

TEST(Dialogue, PwdTakesThePathBetweenTheFirstQuotes) {
  FakeFtpServer server(login() + std::vector<Step>{expect("PWD"), say("257 \"/home/bob\" is the directory\r\n"),
                                                   expect("PWD"), say("257 no quotes at all\r\n"), expect("PWD"),
                                                   say("200 one \" quote\r\n"), expect("PWD"),
                                                   say("550 what\r\n")});
  WaitingFtp ftp;
  aim(ftp, server.port());
  Watchdog dog(ftp);
  ASSERT_TRUE(ftp.Connect());
  EXPECT_EQ(ftp.PWD(), QStringLiteral("/home/bob"));
  EXPECT_EQ(ftp.CurrentDirectory(), QString());  // sends PWD again
  EXPECT_EQ(ftp.PWD(), QString());
  // Anything but 2xx is a broken dialogue.
  EXPECT_EQ(ftp.PWD(), QString());
  EXPECT_EQ(ftp.LastError(), errProtocolError);
  EXPECT_FALSE(ftp.Connected());
  EXPECT_EQ(server.problems(), QStringList());
}

// The upload completes only once both the data transfer has ended and the
// final reply has come, whichever is second; failure replies end it false.
TEST(Dialogue, StorRepliesInEveryOrder) {
  const QByteArray body = pattern(300000);
  const struct {
    const char *name;
    std::vector<Step> tail;
    bool ok;
  } cases[] = {
      {"150, data, 226", {dataOpen(), dataDrain(), say("226 done\r\n")}, true},
      {"226 before the data ends", {dataOpen(4096), say("226 early\r\n"), pause(150), dataDrain()}, true},
      {"no 150, data, 226 and a stray 1xx",
       {dataOpen(), dataDrain(), say("125 still here\r\n226 done\r\n")},
       true},
      {"426 after the data", {dataOpen(), dataDrain(), say("426 connection closed\r\n")}, false},
      {"552 after the data", {dataOpen(), dataDrain(), say("552 quota exceeded\r\n")}, false},
      {"550 before any data", {say("550 not allowed\r\n")}, false},
      {"451 while the data flows", {dataOpen(4096), dataTake(8192), say("451 local error\r\n"), dataDrain()},
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    FakeFtpServer server(login() + storStart("up.bin") + c.tail);
    WaitingFtp ftp;
    aim(ftp, server.port());
    Recorder r;
    r.attach(ftp);
    Watchdog dog(ftp);
    ASSERT_TRUE(ftp.Connect());
    EXPECT_EQ(ftp.Put(localFile(QStringLiteral("up.bin"), body), QStringLiteral("up.bin")), c.ok);
    EXPECT_EQ(ftp.LastError(), errNone);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_TRUE(server.waitScript());
    if (c.ok) {
      EXPECT_EQ(server.data(), body);
      EXPECT_EQ(r.count(infProgress), (300000 + 8191) / 8192);
      EXPECT_GE(r.indexOf(infTransferSize, QStringLiteral("300000")), 0);
    }
    // Whatever the outcome, the engine is free for the next command.
    EXPECT_TRUE(ftp.Connected());
    ftp.Disconnect();
    server.waitHangUp();
    EXPECT_EQ(server.problems(), QStringList());
  }
}

// Some servers connect for the data as soon as they have PORT; the file
// still goes only after STOR.
TEST(Dialogue, DataConnectionOpenedOnPortWaitsForStor) {
  FakeFtpServer server(login() + std::vector<Step>{expect("TYPE I"), say("200 ok\r\n"), expect("PORT 127,0,0,1,*"),
                                                   dataOpen(), pause(50), say("200 connected\r\n"),
                                                   expect("STOR early.bin"), say("125 go\r\n"), dataDrain(),
                                                   say("226 done\r\n")});
  WaitingFtp ftp;
  aim(ftp, server.port());
  ftp.SetConnectionMode(ConnectionMode::Active);
  Watchdog dog(ftp);
  ASSERT_TRUE(ftp.Connect());
  const QByteArray body = pattern(50000);
  EXPECT_TRUE(ftp.Put(localFile(QStringLiteral("early.bin"), body), QStringLiteral("early.bin")));
  EXPECT_EQ(server.data(), body);
  ftp.Disconnect();
  server.waitHangUp();
  EXPECT_EQ(server.problems(), QStringList());
}

TEST(Dialogue, BlockCountsAndTransferModes) {
  const struct {
    qsizetype size;
    int blocks;
    TransferType mode;
  } cases[] = {{0, 0, ttBinaryTransfer}, {1, 1, ttBinaryTransfer}, {8192, 1, ttAsciiTransfer},
               {8193, 2, ttBinaryTransfer}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.size);
    const char type = c.mode == ttAsciiTransfer ? 'A' : 'I';
    FakeFtpServer server(login() + storStart("f", type) +
                         std::vector<Step>{dataOpen(), dataDrain(), say("226 done\r\n")});
    WaitingFtp ftp;
    aim(ftp, server.port());
    Recorder r;
    r.attach(ftp);
    Watchdog dog(ftp);
    ASSERT_TRUE(ftp.Connect());
    ftp.SetTransferMode(c.mode);
    const QByteArray body = pattern(c.size);
    EXPECT_TRUE(ftp.Put(localFile(QStringLiteral("f"), body), QStringLiteral("f")));
    EXPECT_EQ(r.count(infProgress), c.blocks);
    EXPECT_EQ(r.count(infTransferDone), 1);
    EXPECT_EQ(server.data(), body);
    EXPECT_EQ(server.dataEnd(), QStringLiteral("eof"));
    ftp.Disconnect();
    server.waitHangUp();
    EXPECT_EQ(server.problems(), QStringList());
  }
}

// TYPE goes only when the type must change (a page in ASCII, pictures in
// binary), and again after a refused TYPE, when the server's type is not
// known any more.
TEST(Dialogue, TypeIsSentOnlyWhenItChanges) {
  const std::vector<Step> stored{dataOpen(), dataDrain(), say("226 done\r\n")};
  FakeFtpServer server(login() + storStart("page.html", 'A') + stored + storStart("a.gif", 'I') + stored +
                       storStart("b.gif", kTypeInForce) + stored + storStart("c.txt", 'A') + stored +
                       storStart("d.txt", kTypeInForce) + stored +
                       std::vector<Step>{expect("TYPE I"), say("504 not now\r\n")} + storStart("e.gif", 'I') +
                       stored);
  WaitingFtp ftp;
  aim(ftp, server.port());
  Watchdog dog(ftp);
  ASSERT_TRUE(ftp.Connect());
  const struct {
    const char *name;
    TransferType mode;
    bool stored;
  } files[] = {{"page.html", ttAsciiTransfer, true}, {"a.gif", ttBinaryTransfer, true},
               {"b.gif", ttBinaryTransfer, true},    {"c.txt", ttAsciiTransfer, true},
               {"d.txt", ttAsciiTransfer, true},     {"x.gif", ttBinaryTransfer, false},
               {"e.gif", ttBinaryTransfer, true}};
  for (const auto &f : files) {
    ftp.SetTransferMode(f.mode);
    EXPECT_EQ(ftp.Put(localFile(QString::fromLatin1(f.name), "bytes"), QString::fromLatin1(f.name)), f.stored)
        << f.name;
  }
  ftp.Disconnect();
  server.waitHangUp();
  EXPECT_EQ(server.problems(), QStringList());
}

TEST(Dialogue, PutRefusesBadLocalOrRemoteNamesWithoutSending) {
  FakeFtpServer server(login() + storStart("last.bin") +
                       std::vector<Step>{dataOpen(), dataDrain(), say("226 done\r\n")});
  WaitingFtp ftp;
  aim(ftp, server.port());
  Watchdog dog(ftp);
  EXPECT_FALSE(ftp.Put(localFile(QStringLiteral("a"), "x"), QStringLiteral("a")));  // not connected yet
  EXPECT_EQ(ftp.LastError(), errNone);
  ASSERT_TRUE(ftp.Connect());
  const QString missing = vxtest::scratchDir() + QStringLiteral("/missing.bin");
  const struct {
    QString local, remote;
    tFtpError error;
    QString text;
  } cases[] = {
      {localFile(QStringLiteral("a"), "x"), QString(), errFileNotFound,
       QStringLiteral("Error opening ") + vxtest::scratchDir() + QStringLiteral("/a")},
      {missing, QStringLiteral("m.bin"), errFileOpen, QStringLiteral("Error opening ") + missing},
      {QString(), QStringLiteral("m.bin"), errFileOpen, QStringLiteral("Error opening ")},
      {vxtest::scratchDir(), QStringLiteral("d"), errFileOpen,
       QStringLiteral("Error opening ") + vxtest::scratchDir()},
      {localFile(QStringLiteral("a"), "x"), QStringLiteral("x\r\nDELE y"), errNone, QString()},
      {localFile(QStringLiteral("a"), "x"), QStringLiteral("x\nDELE y"), errNone, QString()},
  };
  for (const auto &c : cases) {
    EXPECT_FALSE(ftp.Put(c.local, c.remote)) << c.remote.toStdString();
    EXPECT_EQ(ftp.LastError(), c.error);
    EXPECT_EQ(ftp.LastErrorString(), c.text);
  }
  // None of that reached the server, and the connection still works.
  EXPECT_TRUE(ftp.Put(localFile(QStringLiteral("last.bin"), "12345"), QStringLiteral("last.bin")));
  ftp.Disconnect();
  server.waitHangUp();
  EXPECT_EQ(server.problems(), QStringList());
  const QStringList got = server.commands();
  ASSERT_EQ(got.size(), 6) << got.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(got.mid(0, 3), kLogin);
  EXPECT_EQ(got.mid(3), lines({"TYPE I", "EPSV", "STOR last.bin"}));
  EXPECT_FALSE(server.commands().join(QLatin1Char('|')).contains(QStringLiteral("DELE")));
}

TEST(Dialogue, CommandArgumentsWithLineBreaksAreNeverSent) {
  {
    // Login: the refusal is the login's own error, and nothing of it goes out.
    const struct {
      const char *user, *password;
      tFtpError error;
      QStringList commands;
    } cases[] = {{"bob\r\nDELE x", "pw", errUserName, lines({"QUIT"})},
                 {"bob", "pw\nDELE x", errPassword, lines({"USER bob", "QUIT"})}};
    for (const auto &c : cases) {
      SCOPED_TRACE(c.user);
      std::vector<Step> script{say("220 hi\r\n")};
      if (c.error == errPassword) script = script + std::vector<Step>{expect("USER bob"), say("331 pw\r\n")};
      script = script + std::vector<Step>{expect("QUIT"), say("221 bye\r\n")};
      FakeFtpServer server(script);
      WaitingFtp ftp;
      aim(ftp, server.port());
      ftp.SetUserName(QString::fromUtf8(c.user));
      ftp.SetUserPassword(QString::fromUtf8(c.password));
      Watchdog dog(ftp);
      EXPECT_FALSE(ftp.Connect());
      EXPECT_EQ(ftp.LastError(), c.error);
      server.waitScript();
      ftp.Disconnect();
      server.waitHangUp();
      EXPECT_EQ(server.problems(), QStringList());
      EXPECT_EQ(server.commands(), c.commands);
    }
  }
  {
    // Directories: refused like a server refusal, without a word to the server.
    FakeFtpServer server(login() + std::vector<Step>{expect("CWD ok"), say("250 ok\r\n")});
    WaitingFtp ftp;
    aim(ftp, server.port());
    Watchdog dog(ftp);
    ASSERT_TRUE(ftp.Connect());
    const QString bad[] = {QStringLiteral("a\r\nDELE x"), QStringLiteral("a\nDELE x"), QStringLiteral("a\rb"),
                           QStringLiteral("a") + QChar(0) + QStringLiteral("b")};
    for (const QString &dir : bad) {
      EXPECT_FALSE(ftp.ChangeDir(dir));
      EXPECT_FALSE(ftp.MakeDir(dir));
      EXPECT_EQ(ftp.LastError(), errNone);
    }
    EXPECT_TRUE(ftp.ChangeDir(QStringLiteral("ok")));
    ftp.Disconnect();
    server.waitHangUp();
    EXPECT_EQ(server.commands(), kLogin + lines({"CWD ok"}));
  }
  {
    // A NUL in the password is refused like a line break.
    FakeFtpServer server({say("220 hi\r\n"), expect("USER bob"), say("331 pw\r\n"), expect("QUIT"),
                          say("221 bye\r\n")});
    WaitingFtp ftp;
    aim(ftp, server.port());
    ftp.SetUserPassword(QStringLiteral("p") + QChar(0) + QStringLiteral("w"));
    Watchdog dog(ftp);
    EXPECT_FALSE(ftp.Connect());
    EXPECT_EQ(ftp.LastError(), errPassword);
    server.waitScript();
    ftp.Disconnect();
    server.waitHangUp();
    EXPECT_EQ(server.commands(), lines({"USER bob", "QUIT"}));
  }
}

TEST(Dialogue, PasswordNeverAppearsInAnyReport) {
  FakeFtpServer server({say("220 hi\r\n"), expect("USER bob"), say("331 pw\r\n"), expect("PASS s3cr3t-word"),
                        say("530 bad\r\n"), expect("QUIT"), say("221 bye\r\n")});
  WaitingFtp ftp;
  aim(ftp, server.port());
  ftp.SetUserPassword(QStringLiteral("s3cr3t-word"));
  Recorder r;
  r.attach(ftp);
  QStringList debug;
  ftp.OnFtpDebugError = [&](QObject *, tFtpError, const QString &text) { debug << text; };
  // The engine's trace, switched on.
  static QStringList trace;
  trace.clear();
  QLoggingCategory::setFilterRules(QStringLiteral("vx.ftp.debug=true"));
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { trace << text; });
  Watchdog dog(ftp);
  EXPECT_FALSE(ftp.Connect());
  server.waitScript();
  pumpFor(50);
  qInstallMessageHandler(previous);
  QLoggingCategory::setFilterRules(QString());
  EXPECT_FALSE(trace.isEmpty());
  debug << trace;
  EXPECT_GE(r.indexOf(infCommandSent, QStringLiteral("PASS\r\n")), 0);
  QStringList all = debug;
  for (const auto &i : r.infos) all << i.second;
  for (const auto &e : r.errors) all << e.second;
  all << ftp.LastErrorString() << ftp.LastWSAErrorString();
  EXPECT_FALSE(all.join(QLatin1Char('|')).contains(QStringLiteral("s3cr3t")));
}

TEST(Dialogue, ActiveDataConnectionFromAForeignAddressIsRefused) {
  FakeFtpServer server(login() + storStart("f.bin", 'I', Data::Active) +
                       std::vector<Step>{foreignData(), dataOpen(), dataDrain(), say("226 done\r\n")});
  WaitingFtp ftp;
  aim(ftp, server.port());
  ftp.SetConnectionMode(ConnectionMode::Active);
  Watchdog dog(ftp);
  ASSERT_TRUE(ftp.Connect());
  const QByteArray body = pattern(20000);
  EXPECT_TRUE(ftp.Put(localFile(QStringLiteral("f.bin"), body), QStringLiteral("f.bin")));
  EXPECT_EQ(server.data(), body);
  ftp.Disconnect();
  server.waitHangUp();
  EXPECT_EQ(server.problems(), QStringList());
}

TEST(Dialogue, ServerClosingControlMidTransferFailsThePut) {
  FakeFtpServer server(login() + storStart("big.bin") + std::vector<Step>{dataOpen(4096), dataTake(20000), hangUp()});
  WaitingFtp ftp;
  aim(ftp, server.port());
  Recorder r;
  r.attach(ftp);
  Watchdog dog(ftp);
  ASSERT_TRUE(ftp.Connect());
  EXPECT_FALSE(ftp.Put(localFile(QStringLiteral("big.bin"), pattern(4 << 20)), QStringLiteral("big.bin")));
  EXPECT_TRUE(pumpUntil([&] { return !ftp.Connected(); }));
  EXPECT_GE(r.indexOf(infNotConnected, QStringLiteral("Disconnected")), 0);
  EXPECT_LT(r.count(infProgress), 4 << 20 >> 13);
  EXPECT_EQ(server.problems(), QStringList());
}

TEST(Dialogue, AbortEndsEveryKindOfWait) {
  {
    // A server that never answers a command.
    FakeFtpServer server(login() + std::vector<Step>{expect("CWD slow")});
    WaitingFtp ftp;
    aim(ftp, server.port());
    Watchdog dog(ftp);
    ASSERT_TRUE(ftp.Connect());
    QTimer::singleShot(100, [&] { ftp.Abort(); });
    EXPECT_FALSE(ftp.ChangeDir(QStringLiteral("slow")));
    EXPECT_EQ(ftp.LastError(), errCanceled);
    EXPECT_EQ(ftp.LastErrorString(), QStringLiteral("The transaction was canceled."));
    EXPECT_TRUE(ftp.Connected());
    pumpUntil([&] { return server.commands().size() >= 5; });
    ftp.Disconnect();
    server.waitHangUp();
    // IP as data, DM as urgent data, ABOR, then DM again.
    EXPECT_EQ(server.commands(), kLogin + lines({"CWD slow", "<IP><DM!>ABOR", "<DM>"}));
  }
  {
    // A server that accepts but never greets: Abort while logging in.
    FakeFtpServer server({pause(3000)});
    WaitingFtp ftp;
    aim(ftp, server.port());
    Watchdog dog(ftp);
    QTimer::singleShot(100, [&] { ftp.Abort(); });
    EXPECT_FALSE(ftp.Connect());
    EXPECT_EQ(ftp.LastError(), errCanceled);
    EXPECT_FALSE(ftp.Connected());
  }
  {
    // Abort while idle: reported, and the connection stays usable.
    FakeFtpServer server(login() + std::vector<Step>{expect("CWD www"), say("250 ok\r\n")});
    WaitingFtp ftp;
    aim(ftp, server.port());
    Watchdog dog(ftp);
    ASSERT_TRUE(ftp.Connect());
    ftp.Abort();
    EXPECT_EQ(ftp.LastError(), errCanceled);
    EXPECT_TRUE(ftp.Connected());
    pumpFor(30);
    EXPECT_TRUE(ftp.ChangeDir(QStringLiteral("www")));
    ftp.Disconnect();
    server.waitHangUp();
    EXPECT_EQ(server.commands(), kLogin + lines({"CWD www"}));
  }
}

// However an upload is ended on purpose, the server sees its data
// connection reset, never an orderly end that would pass for a whole file.
TEST(Dialogue, EndingATransferOnPurposeResetsItsDataConnection) {
  enum How { Abort, Cancel, Disconnect };
  const struct {
    const char *name;
    How how;
  } cases[] = {{"Abort", Abort}, {"Cancel: Disconnect, then Abort", Cancel}, {"Disconnect", Disconnect}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Step> tail{dataOpen(4096), dataTake(16384), pause(200), dataDrain()};
    if (c.how == Abort) tail.insert(tail.end(), {expect("<IP><DM!>ABOR"), say("426 aborted\r\n226 abort done\r\n")});
    FakeFtpServer server(login() + storStart("big.bin") + tail);
    WaitingFtp ftp;
    aim(ftp, server.port());
    Recorder r;
    r.attach(ftp);
    bool ended = false;
    ftp.OnFtpInfo = [&](QObject *, tFtpInfo info, const QString &text) {
      r.infos.emplace_back(info, text);
      if (info == infProgress && !ended) {
        ended = true;
        QTimer::singleShot(0, [&] {
          if (c.how != Abort) ftp.Disconnect();
          if (c.how != Disconnect) ftp.Abort();
        });
      }
    };
    Watchdog dog(ftp);
    ASSERT_TRUE(ftp.Connect());
    const qsizetype size = 8 << 20;
    EXPECT_FALSE(ftp.Put(localFile(QStringLiteral("big.bin"), pattern(size)), QStringLiteral("big.bin")));
    EXPECT_EQ(ftp.LastError(), c.how == Disconnect ? errNone : errCanceled);
    EXPECT_TRUE(server.waitScript());
    EXPECT_LT(server.data().size(), size);
    EXPECT_EQ(server.dataEnd(), QStringLiteral("reset"));
    EXPECT_LT(r.count(infProgress), size / kFtpBlockSize);
    // After an abort the late replies leave the engine alone, connected.
    pumpFor(50);
    EXPECT_EQ(ftp.Connected(), c.how == Abort);
    ftp.Disconnect();
    server.waitHangUp();
    EXPECT_EQ(server.problems(), QStringList());
  }
}

// The server has the file when it has read all of it and closed its end:
// neither an early final reply nor an early close may pass for that.
TEST(Dialogue, AFileCountsAsStoredOnlyOnceTheServerHasAllOfIt) {
  for (const Data data : {Data::Passive, Data::Active}) {
    SCOPED_TRACE(data == Data::Passive ? "passive" : "active");
    const ConnectionMode mode = data == Data::Passive ? ConnectionMode::Passive : ConnectionMode::Active;
    {
      // "226" first, then the server reads the rest slowly: Put returns
      // only once all of it is there.
      const QByteArray body = pattern(8 << 20);
      FakeFtpServer server(
          login() + storStart("early.bin", 'I', data) +
          std::vector<Step>{dataOpen(4096), say("226 early\r\n"), dataTake(1 << 20), pause(100), dataDrain()});
      WaitingFtp ftp;
      aim(ftp, server.port());
      ftp.SetConnectionMode(mode);
      Watchdog dog(ftp);
      ASSERT_TRUE(ftp.Connect());
      EXPECT_TRUE(ftp.Put(localFile(QStringLiteral("early.bin"), body), QStringLiteral("early.bin")));
      EXPECT_EQ(server.data().size(), body.size());  // now, not some time later
      EXPECT_EQ(server.dataEnd(), QStringLiteral("eof"));
      EXPECT_TRUE(server.data() == body);
      ftp.Disconnect();
      EXPECT_EQ(server.problems(), QStringList());
    }
    // The server takes 64 KiB, closes the data connection (with bytes
    // unread, or with the rest still on its way) and still says all is well.
    for (const qsizetype size : {100000, 300000, 1 << 20})
      for (const bool unread : {true, false}) {
        SCOPED_TRACE(testing::Message() << size
                                        << (unread ? " closed with bytes unread" : " closed with bytes on their way"));
        FakeFtpServer server(login() + storStart("cut.bin", 'I', data) +
                             std::vector<Step>{dataOpen(unread ? 0 : 4096), dataTake(65536),
                                               unread ? dataClose() : dataAbandon(), say("226 done\r\n"),
                                               expect("CWD next"), say("250 ok\r\n")});
        WaitingFtp ftp;
        aim(ftp, server.port());
        ftp.SetConnectionMode(mode);
        Watchdog dog(ftp);
        ASSERT_TRUE(ftp.Connect());
        const bool stored = ftp.Put(localFile(QStringLiteral("cut.bin"), pattern(size)), QStringLiteral("cut.bin"));
        // A server that happened to read every byte before it closed has the
        // file; one that kept less must never be taken to have it.
        if (unread || server.data().size() < size) {
          EXPECT_FALSE(stored) << "the server kept " << server.data().size();
          EXPECT_EQ(ftp.LastError(), errDataError);
          EXPECT_EQ(ftp.LastErrorString(), QStringLiteral("An error occured while transferring data."));
        }
        // The dialogue is in step: the next command gets its own reply.
        EXPECT_TRUE(ftp.ChangeDir(QStringLiteral("next")));
        ftp.Disconnect();
        EXPECT_EQ(server.problems(), QStringList());
      }
  }
}

// A server that stops reading mid-file must leave the client asleep, not
// spinning, and still able to cancel.
TEST(Dialogue, StalledUploadSleepsUntilCancelled) {
  FakeFtpServer server(login() + storStart("stall.bin") +
                       std::vector<Step>{dataOpen(4096), dataTake(8192), pause(3000)});
  WaitingFtp ftp;
  aim(ftp, server.port());
  Watchdog dog(ftp);
  ASSERT_TRUE(ftp.Connect());
  auto cpu = [] {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000LL + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
  };
  long long before = 0, after = 0;
  QTimer::singleShot(200, [&] { before = cpu(); });
  QTimer::singleShot(700, [&] {
    after = cpu();
    ftp.Abort();
  });
  EXPECT_FALSE(ftp.Put(localFile(QStringLiteral("stall.bin"), pattern(16 << 20)), QStringLiteral("stall.bin")));
  EXPECT_EQ(ftp.LastError(), errCanceled);
  ASSERT_GT(after, 0);
  // Half a second of waiting; a busy loop would use all of it.
  EXPECT_LT(after - before, 100000) << "CPU microseconds used while the server stalled";
  ftp.Disconnect();
}

TEST(Dialogue, ConnectFailures) {
  {
    // A closed port.
    WaitingFtp ftp;
    aim(ftp, vxtest::freeLoopbackPort());
    Watchdog dog(ftp);
    EXPECT_FALSE(ftp.Connect());
    EXPECT_EQ(ftp.LastError(), errConnectionRefused);
    EXPECT_EQ(ftp.LastWSAError(), 10061);
    EXPECT_EQ(ftp.LastWSAErrorString(), QStringLiteral("WSAECONNREFUSED"));
    EXPECT_EQ(ftp.LastErrorString(),
              QStringLiteral("The server refused the connection. Make sure that you have entered the correct value "
                             "in setup for your FTP server."));
    EXPECT_FALSE(ftp.Connected());
  }
  {
    // A name that cannot be found, answered by the test's own host table so
    // that no query leaves this machine.
    TStarSocket::SetHostTableForTesting({{QStringLiteral("no-such-host.invalid"), {}}});
    const auto forget = qScopeGuard([] { TStarSocket::SetHostTableForTesting({}); });
    WaitingFtp ftp;
    ftp.SetServer(QStringLiteral("no-such-host.invalid"));
    ftp.SetUserName(QStringLiteral("bob"));
    Recorder r;
    r.attach(ftp);
    Watchdog dog(ftp, 15000);
    EXPECT_FALSE(ftp.Connect());
    EXPECT_EQ(ftp.LastError(), errAddressResolutionError);
    EXPECT_EQ(ftp.LastErrorString(), QStringLiteral("Couldn't find Internet Site no-such-host.invalid.\r\n"
                                                    "Please check that your details are correct."));
    EXPECT_EQ(r.indexOf(infResolving, QStringLiteral("no-such-host.invalid")), 0);
  }
  {
    // No server at all, and nobody to ask.
    WaitingFtp ftp;
    EXPECT_FALSE(ftp.Connect());
    EXPECT_EQ(ftp.LastError(), errNoServer);
    EXPECT_EQ(ftp.LastErrorString(), QStringLiteral("No server specified"));
  }
  {
    // A server that accepts and never greets, with a connect time-out.
    FakeFtpServer server({pause(2000)});
    WaitingFtp ftp;
    aim(ftp, server.port());
    ftp.SetTimeOut(200);
    Watchdog dog(ftp);
    EXPECT_FALSE(ftp.Connect());
    EXPECT_EQ(ftp.LastError(), errConnectTimeOut);
    EXPECT_EQ(ftp.LastErrorString(), QStringLiteral("The connection attempt to the server timed out."));
    EXPECT_FALSE(ftp.Connected());
  }
  {
    // Named by host name, with port 0 meaning 21: looked up, then connected.
    FakeFtpServer server(login());
    WaitingFtp ftp;
    aim(ftp, server.port());
    ftp.SetServer(QStringLiteral("localhost"));
    Recorder r;
    r.attach(ftp);
    Watchdog dog(ftp);
    EXPECT_TRUE(ftp.Connect());
    EXPECT_GE(r.indexOf(infResolved, QStringLiteral("127.0.0.1")), 0);
    ftp.Disconnect();
    WaitingFtp other;
    other.SetServer(QStringLiteral("127.0.0.1"));
    other.SetPort(0);
    other.SetTimeOut(300);
    other.Connect();
    EXPECT_EQ(other.Port(), 21);
    other.Disconnect();
  }
}

TEST(Dialogue, EngineRefusesASecondOperationWithoutDisturbingTheFirst) {
  FakeFtpServer server(login() + std::vector<Step>{expect("MKD www"), pause(100), say("257 created\r\n"),
                                                   expect("TYPE I"), say("504 no such type\r\n")});
  TStarFtp engine;
  engine.SetFtpServer(QStringLiteral("127.0.0.1"));
  engine.SetFtpPort(server.port());
  engine.UserName = QStringLiteral("bob");
  engine.UserPassword = QStringLiteral("pw");
  int loggedIn = 0, created = 0, stored = 0, busy = 0, notConnected = 0;
  std::vector<FtpError> errors;
  engine.OnLoggedIn = [&](QObject *) { ++loggedIn; };
  engine.OnDirectoryCreated = [&](QObject *) { ++created; };
  engine.OnFileStored = [&](QObject *) { ++stored; };
  engine.OnFtpError = [&](QObject *, FtpError e, const QString &) { errors.push_back(e); };
  engine.OnFtpInfo = [&](QObject *, FtpInfo i, const QString &) {
    busy += i == infBusy;
    notConnected += i == infNotConnected;
  };
  engine.PutFile();
  engine.MakeDirectory(QStringLiteral("x"));
  engine.RequestPwd();
  EXPECT_EQ(engine.CurrentDirectory(), QString());
  EXPECT_EQ(notConnected, 3);
  engine.Connect();
  ASSERT_TRUE(pumpUntil([&] { return loggedIn == 1; }));
  engine.MakeDirectory(QStringLiteral("www"));
  engine.LocalFile = localFile(QStringLiteral("b"), "data");
  engine.RemoteFile = QStringLiteral("b");
  engine.PutFile();
  engine.ChangeDirectory(QStringLiteral("y"));
  EXPECT_EQ(busy, 2);
  ASSERT_TRUE(pumpUntil([&] { return created == 1; }));
  EXPECT_TRUE(engine.Success());
  EXPECT_EQ(stored, 0);
  // A refused TYPE ends the upload, which frees the engine and the file.
  engine.PutFile();
  ASSERT_TRUE(pumpUntil([&] { return stored == 1; }));
  EXPECT_EQ(errors, std::vector<FtpError>{errProtocolError});
  EXPECT_FALSE(engine.Success());
  EXPECT_FALSE(engine.Busy());
  EXPECT_TRUE(engine.FtpConnected());
  engine.Disconnect();
  EXPECT_FALSE(engine.FtpConnected());
  EXPECT_EQ(server.problems(), QStringList());
}
