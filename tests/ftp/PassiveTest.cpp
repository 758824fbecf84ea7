// Passive mode against a scripted server: EPSV first, PASV after a refusal,
// the server's own address only, and auto mode's fall-back to active mode.
// Connecting to a name tries its addresses in turn.
#include "ftp/StarFtp.h"
#include "ftp/VantrelFtp.h"
#include "tests/ftp/support/FakeFtpServer.h"
#include "tests/ftp/support/FtpTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <sys/resource.h>

using namespace vx;
using namespace ftptest;

namespace {

constexpr int kIdleMs = 300;

std::vector<Step> operator+(std::vector<Step> a, std::initializer_list<Step> b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The rest of an upload once the data connection is set up: STOR, the data,
// the final reply.
std::vector<Step> storRest(const QByteArray &remote) {
  return {expect("STOR " + remote), say("150 go\r\n"), dataOpen(), dataDrain(), say("226 done\r\n")};
}

QByteArray epsvReply(quint16 port) {
  return "229 Entering Extended Passive Mode (|||" + QByteArray::number(port) + "|)\r\n";
}

}  // namespace

TEST(Passive, RepliesAreParsed) {
  const struct {
    const char *reply;
    quint16 port;
  } epsv[] = {{"229 Entering Extended Passive Mode (|||6446|)", 6446},
              {"229 ok (!!!1!)", 1},
              {"229 (|||65535|)", 65535},
              {"229 (|||65536|)", 0},
              {"229 (|||0|)", 0},
              {"229 (||||)", 0},
              {"229 (|||12a|)", 0},
              {"229 (|1|2|3|)", 0},
              {"229 no brackets 6446", 0},
              {"229 (111222)", 0}};
  for (const auto &c : epsv) EXPECT_EQ(TStarFtp::PortFromEpsv(c.reply), c.port) << c.reply;

  const struct {
    const char *reply;
    bool ok;
    const char *address;
    quint16 port;
  } pasv[] = {{"227 Entering Passive Mode (127,0,0,1,4,16)", true, "127.0.0.1", 1040},
              {"227 =192,168,1,5,255,255", true, "192.168.1.5", 65535},
              {"227 Entering Passive Mode 10,0,0,7,0,21.", true, "10.0.0.7", 21},
              {"227 (127,0,0,1,4)", false, "", 0},
              {"227 (127,0,0,256,4,16)", false, "", 0},
              {"227 (127,0,0,1,0,0)", false, "", 0},
              {"227 nothing here", false, "", 0}};
  for (const auto &c : pasv) {
    QHostAddress address;
    quint16 port = 0;
    EXPECT_EQ(TStarFtp::AddressFromPasv(c.reply, address, port), c.ok) << c.reply;
    if (c.ok) {
      EXPECT_EQ(address, QHostAddress(QString::fromLatin1(c.address))) << c.reply;
      EXPECT_EQ(port, c.port) << c.reply;
    }
  }
}

// A refused EPSV is followed by PASV and not asked again; a PASV address
// other than the server's own is never connected to.
TEST(Passive, PasvAfterARefusedEpsvAndOnlyTheServersAddress) {
  FakeFtpServer server(login() +
                       std::initializer_list<Step>{expect("TYPE I"), say("200 ok\r\n"), expect("EPSV"),
                                                   say("500 EPSV not understood\r\n"), pasv("127,0,0,2")} +
                       storRest("a.bin") + std::initializer_list<Step>{pasv("127,0,0,1")} + storRest("b.bin"));
  WaitingFtp ftp;
  aim(ftp, server.port());
  // Passive only: a connection to the address the reply names would fail
  // (nothing listens there) instead of falling back.
  ftp.SetConnectionMode(ConnectionMode::Passive);
  Watchdog dog(ftp);
  ASSERT_TRUE(ftp.Connect());
  EXPECT_EQ(ftp.WorkingConnectionMode(), ConnectionMode::Auto);
  const QByteArray a = pattern(70000, 1), b = pattern(5000, 2);
  EXPECT_TRUE(ftp.Put(localFile(QStringLiteral("a.bin"), a), QStringLiteral("a.bin")))
      << ftp.LastErrorString().toStdString();
  EXPECT_TRUE(ftp.Put(localFile(QStringLiteral("b.bin"), b), QStringLiteral("b.bin")));
  EXPECT_EQ(server.data(), a + b);
  EXPECT_EQ(ftp.WorkingConnectionMode(), ConnectionMode::Passive);
  ftp.Disconnect();
  server.waitHangUp();
  EXPECT_EQ(server.problems(), QStringList());
  EXPECT_EQ(server.commands(),
            kLogin + lines({"TYPE I", "EPSV", "PASV", "STOR a.bin", "PASV", "STOR b.bin"}));
}

// When the passive data connection cannot be had, auto mode sends the file
// in active mode and stays there for the session; passive mode fails the
// upload, which ends there with the connection still usable.
TEST(Passive, AutoFallsBackToActiveAndPassiveModeFails) {
  const quint16 closed = closedPort();
  SilentPort silent;
  ASSERT_NE(silent.port(), 0);
  const struct {
    const char *name;
    std::vector<Step> refusal;  // after TYPE's reply
    QStringList commands;       // the first upload's, from EPSV on
    tFtpError passiveError;
  } cases[] = {
      {"EPSV and PASV refused",
       {expect("EPSV"), say("500 no\r\n"), expect("PASV"), say("502 not here either\r\n")},
       lines({"EPSV", "PASV"}),
       errProtocolError},
      {"the data port refuses the connection", {expect("EPSV"), say(epsvReply(closed))}, lines({"EPSV"}), errDataError},
      {"the data port does not answer", {expect("EPSV"), say(epsvReply(silent.port()))}, lines({"EPSV"}), errTimeOut},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    {
      FakeFtpServer server(login() + std::initializer_list<Step>{expect("TYPE I"), say("200 ok\r\n")} + c.refusal +
                           std::initializer_list<Step>{expect("PORT 127,0,0,1,*"), say("200 ok\r\n")} +
                           storRest("a.bin") + storStart("b.bin", kTypeInForce, Data::Active) +
                           std::initializer_list<Step>{dataOpen(), dataDrain(), say("226 done\r\n")});
      WaitingFtp ftp;
      aim(ftp, server.port());
      ftp.SetIdleTimeOut(kIdleMs);
      Watchdog dog(ftp);
      ASSERT_TRUE(ftp.Connect());
      const QByteArray a = pattern(30000, 3), b = pattern(20000, 4);
      EXPECT_TRUE(ftp.Put(localFile(QStringLiteral("a.bin"), a), QStringLiteral("a.bin")))
          << ftp.LastErrorString().toStdString();
      EXPECT_EQ(ftp.WorkingConnectionMode(), ConnectionMode::Active);
      EXPECT_TRUE(ftp.Put(localFile(QStringLiteral("b.bin"), b), QStringLiteral("b.bin")));
      EXPECT_EQ(server.data(), a + b);
      ftp.Disconnect();
      server.waitHangUp();
      EXPECT_EQ(server.problems(), QStringList());
      const QStringList got = server.commands();
      ASSERT_EQ(got.size(), kLogin.size() + 1 + c.commands.size() + 4) << got.join('|').toStdString();
      EXPECT_EQ(got.mid(kLogin.size() + 1, c.commands.size()), c.commands);
      // The second upload goes straight to PORT (binary is still in force).
      EXPECT_EQ(got.at(got.size() - 3), QStringLiteral("STOR a.bin"));
      EXPECT_TRUE(got.at(got.size() - 2).startsWith(QStringLiteral("PORT ")));
    }
    {
      const bool timesOut = c.passiveError == errTimeOut;
      std::vector<Step> script = login() + std::initializer_list<Step>{expect("TYPE I"), say("200 ok\r\n")} + c.refusal;
      if (!timesOut) script = script + std::initializer_list<Step>{expect("CWD next"), say("250 ok\r\n")};
      FakeFtpServer server(script);
      WaitingFtp ftp;
      aim(ftp, server.port());
      ftp.SetIdleTimeOut(kIdleMs);
      ftp.SetConnectionMode(ConnectionMode::Passive);
      Watchdog dog(ftp);
      ASSERT_TRUE(ftp.Connect());
      EXPECT_FALSE(ftp.Put(localFile(QStringLiteral("a.bin"), "data"), QStringLiteral("a.bin")));
      EXPECT_EQ(ftp.LastError(), c.passiveError);
      if (timesOut) {
        EXPECT_EQ(ftp.LastErrorString(),
                  QStringLiteral("The server stopped answering while opening the data connection for a.bin."));
        EXPECT_FALSE(ftp.Connected());
      } else {
        EXPECT_TRUE(ftp.ChangeDir(QStringLiteral("next")));
      }
      ftp.Disconnect();
      EXPECT_EQ(server.problems(), QStringList());
      EXPECT_FALSE(server.commands().join('|').contains(QStringLiteral("PORT")));
    }
  }
}

// Every failure on the way to the data connection ends the upload, with its
// file closed, and leaves the engine free.
TEST(Passive, FailuresBeforeTheDataConnectionEndTheUpload) {
  const struct {
    const char *name;
    ConnectionMode mode;
    std::vector<Step> refusal;
  } cases[] = {
      {"TYPE refused", ConnectionMode::Auto, {expect("TYPE I"), say("504 no such type\r\n")}},
      {"PORT refused",
       ConnectionMode::Active,
       {expect("TYPE I"), say("200 ok\r\n"), expect("PORT *"), say("500 no\r\n")}},
      {"a malformed EPSV reply",
       ConnectionMode::Auto,
       {expect("TYPE I"), say("200 ok\r\n"), expect("EPSV"), say("229 (|||0|)\r\n")}},
      {"a malformed PASV reply",
       ConnectionMode::Auto,
       {expect("TYPE I"), say("200 ok\r\n"), expect("EPSV"), say("500 no\r\n"), expect("PASV"),
        say("227 (1,2,3)\r\n")}},
      {"stored without data",
       ConnectionMode::Active,
       {expect("TYPE I"), say("200 ok\r\n"), expect("PORT *"), say("200 ok\r\n"), expect("STOR a.bin"),
        say("226 done\r\n")}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    FakeFtpServer server(login() + c.refusal + std::initializer_list<Step>{expect("CWD next"), say("250 ok\r\n")});
    TStarFtp engine;
    engine.SetFtpServer(QStringLiteral("127.0.0.1"));
    engine.SetFtpPort(server.port());
    engine.UserName = QStringLiteral("bob");
    engine.UserPassword = QStringLiteral("pw");
    engine.DataConnectionMode = c.mode;
    int loggedIn = 0, stored = 0, changed = 0;
    std::vector<FtpError> errors;
    engine.OnLoggedIn = [&](QObject *) { ++loggedIn; };
    engine.OnFileStored = [&](QObject *) { ++stored; };
    engine.OnDirectoryChanged = [&](QObject *) { ++changed; };
    engine.OnFtpError = [&](QObject *, FtpError e, const QString &) { errors.push_back(e); };
    engine.Connect();
    ASSERT_TRUE(pumpUntil([&] { return loggedIn == 1; }));
    const QString file = localFile(QStringLiteral("a.bin"), "data");
    engine.LocalFile = file;
    engine.RemoteFile = QStringLiteral("a.bin");
    engine.PutFile();
    ASSERT_TRUE(pumpUntil([&] { return stored == 1; }));
    EXPECT_FALSE(engine.Success());
    EXPECT_EQ(errors, std::vector<FtpError>{errProtocolError});
    EXPECT_FALSE(engine.Busy());
    // The local file is closed: it can be removed and made anew at once.
    EXPECT_TRUE(QFile::remove(file));
    engine.ChangeDirectory(QStringLiteral("next"));
    ASSERT_TRUE(pumpUntil([&] { return changed == 1; }));
    EXPECT_TRUE(engine.Success());
    engine.Disconnect();
    EXPECT_EQ(server.problems(), QStringList());
  }
}

// Active mode with no descriptor left for the listener: the upload ends
// there, its file closed, and the connection goes on.
TEST(Passive, AListenerThatCannotBeOpenedEndsTheUpload) {
  FakeFtpServer server(login() +
                       std::initializer_list<Step>{expect("TYPE I"), say("200 ok\r\n"), expect("CWD next"), say("250 ok\r\n")});
  WaitingFtp ftp;
  aim(ftp, server.port());
  ftp.SetConnectionMode(ConnectionMode::Active);
  Watchdog dog(ftp);
  ASSERT_TRUE(ftp.Connect());
  const QString file = localFile(QStringLiteral("a.bin"), "data");
  // The lowest free descriptor takes the local file; none is left above it.
  const int next = ::dup(0);
  ::close(next);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(next + 1);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  const bool stored = ftp.Put(file, QStringLiteral("a.bin"));
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_FALSE(stored);
  EXPECT_EQ(ftp.LastError(), errOutofSockets);
  const int again = ::dup(0);  // the local file's descriptor is free again
  EXPECT_EQ(again, next);
  ::close(again);
  EXPECT_TRUE(ftp.ChangeDir(QStringLiteral("next")));
  ftp.Disconnect();
  EXPECT_EQ(server.problems(), QStringList());
}

// A name's addresses are tried in the resolver's order, each with the
// time-out; the first that answers is used.
TEST(Passive, EveryAddressOfANameIsTriedInTurn) {
  FakeFtpServer server(login());
  // 127.0.0.2 at the server's port takes no connection and refuses none.
  SilentPort silent("127.0.0.2", server.port());
  ASSERT_EQ(silent.port(), server.port());
  TStarSocket::SetHostTableForTesting({{QStringLiteral("ftp.multi.test"),
                                        {QHostAddress(QStringLiteral("::1")), QHostAddress(QStringLiteral("127.0.0.2")),
                                         QHostAddress(QStringLiteral("127.0.0.1"))}},
                                       {QStringLiteral("ftp.none.test"), {QHostAddress(QStringLiteral("127.0.0.2"))}}});
  {
    WaitingFtp ftp;
    aim(ftp, server.port());
    ftp.SetServer(QStringLiteral("ftp.multi.test"));
    ftp.SetIdleTimeOut(kIdleMs);
    Recorder r;
    r.attach(ftp);
    Watchdog dog(ftp);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(ftp.Connect()) << ftp.LastErrorString().toStdString();
    EXPECT_GE(clock.elapsed(), kIdleMs - 50);  // the silent address had its full time
    QStringList tried;
    for (const auto &i : r.infos)
      if (i.first == infResolved) tried << i.second;
    EXPECT_EQ(tried, lines({"::1", "127.0.0.2", "127.0.0.1"}));
    EXPECT_GE(r.indexOf(infConnected, QStringLiteral("127.0.0.1")), 0);
    ftp.Disconnect();
  }
  {
    // When none answers, the last attempt's failure is the connect's.
    WaitingFtp ftp;
    aim(ftp, server.port());
    ftp.SetServer(QStringLiteral("ftp.none.test"));
    ftp.SetIdleTimeOut(kIdleMs);
    Watchdog dog(ftp);
    EXPECT_FALSE(ftp.Connect());
    EXPECT_EQ(ftp.LastError(), errConnectTimeOut);
    EXPECT_EQ(ftp.LastErrorString(), QStringLiteral("The connection attempt to the server timed out."));
  }
  TStarSocket::SetHostTableForTesting({});
  EXPECT_EQ(server.problems(), QStringList());
}

// An address the user types is used as it is, brackets or not; a name that
// starts with a digit is still looked up.
TEST(Passive, LiteralAddressesAndNamesThatStartWithADigit) {
  TStarSocket::SetHostTableForTesting({{QStringLiteral("1and1.test"), {QHostAddress(QStringLiteral("127.0.0.1"))}}});
  FakeFtpServer first(login()), second(login());
  const struct {
    const char *server;
    FakeFtpServer *fake;
    bool lookedUp;
  } cases[] = {{"1and1.test", &first, true}, {"127.1", &second, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.server);
    WaitingFtp ftp;
    aim(ftp, c.fake->port());
    ftp.SetServer(QString::fromLatin1(c.server));
    Recorder r;
    r.attach(ftp);
    Watchdog dog(ftp);
    EXPECT_TRUE(ftp.Connect()) << ftp.LastErrorString().toStdString();
    EXPECT_EQ(r.indexOf(infResolving) >= 0, c.lookedUp);
    ftp.Disconnect();
  }
  TStarSocket::SetHostTableForTesting({});
}
