// Servers that stop answering, or answer with what no FTP server sends:
// every wait ends within the idle time-out with a message that says what the
// program was waiting for, and text that is not FTP ends the connection at
// once.
#include "ftp/VantrelFtp.h"
#include "tests/ftp/support/FakeFtpServer.h"
#include "tests/ftp/support/FtpTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <sys/resource.h>

using namespace vx;
using namespace ftptest;

namespace {

// Sets the component's limit and also scales the scripts' pauses. A pause of kIdleMs / 2 (150 ms)
// has to stay under the limit, and the 5000 ms pauses have to outlast limit and slack together
// (2300 ms).
constexpr int kIdleMs = 300;
// Time a test allows for the time-out on top of itself: a loaded machine may
// be slow to wake us, but nothing should wait for the server.
constexpr int kSlackMs = 2000;

// Callers spell out std::initializer_list<Step> because a bare braced list cannot be an operand of
// +. The left script is taken by value, so extending it leaves the caller's own copy as it was.
std::vector<Step> operator+(std::vector<Step> a, std::initializer_list<Step> b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Counts user and system time of the calling thread alone, so work done on other threads is left
// out. Only the difference between two calls on the same thread means anything.
long long cpuMicroseconds() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  // The LL suffix widens the seconds before they are multiplied. For example, 1 s + 250000 us of
  // user time and 30000 us of system time give 1280000.
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000LL + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}

}  // namespace

TEST(Stall, EveryWaitEndsAfterTheIdleTimeOut) {
  enum Call { Login, Cwd, Put };
  const struct {
    const char *name;
    std::vector<Step> script;
    Call call;
    ConnectionMode mode;
    const char *waitingFor;
    bool dataReset;
    TlsMode security = TlsMode::Off;
  } cases[] = {
      {"no greeting", {pause(5000)}, Login, ConnectionMode::Auto, "before its greeting", false},
      {"half a multi-line greeting",
       {say("220-welcome\r\n220-more\r\n"), pause(5000)},
       Login,
       ConnectionMode::Auto,
       "before its greeting",
       false},
      {"silent after USER",
       {say("220 hi\r\n"), expect("USER bob"), pause(5000)},
       Login,
       ConnectionMode::Auto,
       "while logging in",
       false},
      {"no answer to AUTH TLS",
       {say("220 hi\r\n"), expect("AUTH TLS"), pause(5000)},
       Login,
       ConnectionMode::Auto,
       "while securing the connection",
       false,
       TlsMode::Require},
      {"silent in the TLS handshake",
       {say("220 hi\r\n"), expect("AUTH TLS"), say("234 go\r\n"), pause(5000)},
       Login,
       ConnectionMode::Auto,
       "while securing the connection",
       false,
       TlsMode::Auto},
      {"silent after login", login() + std::initializer_list<Step>{expect("CWD slow"), pause(5000)}, Cwd,
       ConnectionMode::Auto, "while changing to the directory slow", false},
      {"no answer to EPSV",
       login() + std::initializer_list<Step>{expect("TYPE I"), say("200 ok\r\n"), expect("EPSV"), pause(5000)}, Put,
       ConnectionMode::Auto, "while preparing to receive f.bin", false},
      {"never connects back",
       login() + storStart("f.bin", 'I', Data::Active) + std::initializer_list<Step>{pause(5000)}, Put,
       ConnectionMode::Active, "while opening the data connection for f.bin", false},
      {"stops reading mid-file",
       login() + storStart("f.bin") +
           std::initializer_list<Step>{dataOpen(4096), dataTake(8192), pause(kIdleMs * 4), dataDrain()},
       Put, ConnectionMode::Auto, "while receiving f.bin", true},
      {"reads it all and never replies",
       login() + storStart("f.bin") + std::initializer_list<Step>{dataOpen(), dataDrain(), pause(5000)}, Put,
       ConnectionMode::Auto, "while receiving f.bin", false},
      {"stops in the middle of the final reply",
       login() + storStart("f.bin") +
           std::initializer_list<Step>{dataOpen(), dataDrain(), say("226-nearly\r\n"), pause(5000)},
       Put, ConnectionMode::Auto, "while receiving f.bin", false},
      // Lines keep coming, but none is an answer: that is no progress.
      {"floods preliminary replies",
       login() + storStart("f.bin") + std::initializer_list<Step>{flood("150 still thinking\r\n", 5000)}, Put,
       ConnectionMode::Auto, "while receiving f.bin", false},
  };
  const QByteArray body = pattern(4 << 20);
  const QString file = localFile(QStringLiteral("f.bin"), body);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    FakeFtpServer server(c.script);
    WaitingFtp ftp;
    aim(ftp, server.port());
    ftp.SetIdleTimeOut(kIdleMs);
    ftp.SetConnectionMode(c.mode);
    ftp.SetSecurity(c.security);
    Watchdog dog(ftp);
    QElapsedTimer clock;
    bool ok = false;
    if (c.call == Login) {
      clock.start();
      ok = ftp.Connect();
    } else {
      ASSERT_TRUE(ftp.Connect());
      clock.start();
      ok = c.call == Cwd ? ftp.ChangeDir(QStringLiteral("slow")) : ftp.Put(file, QStringLiteral("f.bin"));
    }
    const qint64 took = clock.elapsed();
    EXPECT_FALSE(ok);
    EXPECT_EQ(ftp.LastError(), errTimeOut);
    EXPECT_EQ(ftp.LastErrorString(),
              QStringLiteral("The server stopped answering %1.").arg(QLatin1String(c.waitingFor)));
    EXPECT_EQ(ftp.LastWSAError(), 10060);
    EXPECT_GE(took, kIdleMs - 50);
    EXPECT_LT(took, kIdleMs + kSlackMs);
    // The connections are closed, so nothing more can happen to this upload.
    EXPECT_FALSE(ftp.Connected());
    if (c.dataReset) {
      EXPECT_TRUE(server.waitScript());
      EXPECT_EQ(server.dataEnd(), QStringLiteral("reset"));
      EXPECT_LT(server.data().size(), body.size());
    }
  }
}

// A server that takes its time but keeps doing its part is not cut off.
TEST(Stall, ASlowServerThatKeepsGoingIsNotCutOff) {
  FakeFtpServer server(login() + std::initializer_list<Step>{expect("CWD www"), pause(kIdleMs / 2), say("250 ok\r\n"),
                                                             expect("TYPE I"), pause(kIdleMs / 2), say("200 ok\r\n"),
                                                             epsv(), expect("STOR f.bin"), say("150 go\r\n"),
                                                             dataOpen(4096), dataTake(1 << 16), pause(kIdleMs / 2),
                                                             dataTake(1 << 16), pause(kIdleMs / 2), dataDrain(),
                                                             pause(kIdleMs / 2), say("226 done\r\n")});
  WaitingFtp ftp;
  aim(ftp, server.port());
  ftp.SetIdleTimeOut(kIdleMs);
  Watchdog dog(ftp);
  ASSERT_TRUE(ftp.Connect());
  EXPECT_TRUE(ftp.ChangeDir(QStringLiteral("www")));
  const QByteArray body = pattern(1 << 20);
  EXPECT_TRUE(ftp.Put(localFile(QStringLiteral("f.bin"), body), QStringLiteral("f.bin")))
      << ftp.LastErrorString().toStdString();
  EXPECT_EQ(server.data(), body);
  // Idle and logged in, the component waits for nothing, however long.
  pumpFor(kIdleMs * 2);
  EXPECT_TRUE(ftp.Connected());
  ftp.Disconnect();
  EXPECT_EQ(server.problems(), QStringList());
}

TEST(Stall, TextThatIsNotFtpEndsTheConnectionAtOnce) {
  const QByteArray longLine(10 << 20, 'x');
  QByteArray longReply = "220-welcome\r\n";
  while (longReply.size() <= kMaxReply) longReply += QByteArray(1000, 'y') + "\r\n";
  longReply += "220 ready\r\n";
  const struct {
    const char *name;
    QByteArray greeting;
  } cases[] = {
      {"an SSH server", "SSH-2.0-OpenSSH_9.2p1 Debian-2+deb12u3\r\n"},
      {"a web server", "HTTP/1.1 400 Bad Request\r\n\r\n"},
      {"a short code", "22 ready\r\n"},
      {"a code run into its text", "220ready\r\n"},
      {"a 10 MB line", "220 " + longLine + "\r\n"},
      {"a 50 MB line without an end", "220 " + QByteArray(50 << 20, 'z')},
      {"a line just over the limit", "220 " + QByteArray(kMaxReplyLine - 3, 'w') + "\r\n"},
      {"a multi-line reply over the limit", longReply},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    FakeFtpServer server({say(c.greeting), pause(5000)});
    WaitingFtp ftp;
    aim(ftp, server.port());
    ftp.SetIdleTimeOut(30000);  // a time-out is not what ends this
    Watchdog dog(ftp);
    const long long cpu = cpuMicroseconds();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(ftp.Connect());
    EXPECT_LT(clock.elapsed(), kSlackMs);
    EXPECT_LT(cpuMicroseconds() - cpu, 500000) << "CPU microseconds";
    // An SSH server is named, so that the user chooses SFTP, and so is a
    // web server.
    if (c.greeting.startsWith("SSH-") || c.greeting.startsWith("HTTP/")) {
      EXPECT_EQ(ftp.LastError(), errNotFtp);
      EXPECT_TRUE(ftp.LastErrorString().contains(QLatin1String(
          c.greeting.startsWith("SSH-") ? "greets like an SFTP (SSH) server" : "answers like a web server (HTTP)")))
          << ftp.LastErrorString().toStdString();
    } else {
      EXPECT_EQ(ftp.LastError(), errProtocolError);
      EXPECT_EQ(ftp.LastErrorString(), QStringLiteral("The FTP server has returned an invalid response."));
    }
    EXPECT_FALSE(ftp.Connected());
  }
}

TEST(Stall, RepliesUpToTheLimitsAreRead) {
  QByteArray greeting = "220-" + QByteArray(kMaxReplyLine - 4, 'a') + "\r\n";
  while (greeting.size() < kMaxReply - 2000) greeting += "220-" + QByteArray(900, 'b') + "\r\n";
  greeting += "220 ready\r\n";
  FakeFtpServer server(std::vector<Step>{say(greeting)} +
                       std::initializer_list<Step>{expect("USER bob"), say("331 pw\r\n"), expect("PASS pw"),
                                                   say("230 ok\r\n"), expect("SYST"), say("215 UNIX\r\n")});
  WaitingFtp ftp;
  aim(ftp, server.port());
  Watchdog dog(ftp);
  EXPECT_TRUE(ftp.Connect()) << ftp.LastErrorString().toStdString();
  ftp.Disconnect();
  EXPECT_EQ(server.problems(), QStringList());
}

namespace {

// A server that says nothing until it is asked something, then answers
// `answer` and hangs up: a web server, or one that wants TLS first.
class AnswersWhenAsked {
 public:
  explicit AnswersWhenAsked(QByteArray answer) : m_answer(std::move(answer)) {
    m_server.listen(QHostAddress::LocalHost);
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
      while (QTcpSocket *s = m_server.nextPendingConnection()) {
        ++connections;
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
          asked += s->readAll();
          s->write(m_answer);
          s->disconnectFromHost();
        });
      }
    });
  }
  quint16 port() const { return m_server.serverPort(); }
  int connections = 0;
  QByteArray asked;

 private:
  QTcpServer m_server;
  QByteArray m_answer;
};

}  // namespace

// A silent server is asked, on a second connection, what it is: a web
// server (the port of the web address typed for the FTP server's) or one
// that wants TLS first is named at once, long before the idle time-out. An
// FTP server that is merely slow to greet is left alone and logged in to.
TEST(Stall, ASilentServerIsAskedWhatItSpeaks) {
  const struct {
    const char *name;
    QByteArray answer;
    const char *told;
  } cases[] = {
      {"web server", "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n", "answers like a web server (HTTP)"},
      {"TLS first", QByteArray("\x15\x03\x01\x00\x02\x02\x32", 7), "waits for TLS from the first byte"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    AnswersWhenAsked server(c.answer);
    TStarFtp ftp;
    ftp.SetFtpServer(QStringLiteral("127.0.0.1"));
    ftp.SetFtpPort(server.port());
    ftp.GreetingProbeMs = 200;
    ftp.IdleTimeOut = 20000;
    QString error;
    ftp.OnFtpError = [&](QObject *, FtpError code, const QString &text) {
      EXPECT_EQ(code, errNotFtp);
      error = text;
    };
    QElapsedTimer clock;
    clock.start();
    ftp.Connect();
    ASSERT_TRUE(pumpUntil([&] { return !error.isEmpty(); }, 10000)) << "waited for the error";
    EXPECT_LT(clock.elapsed(), kSlackMs);
    EXPECT_TRUE(error.contains(QLatin1String(c.told))) << error.toStdString();
    EXPECT_EQ(server.connections, 2);
    EXPECT_TRUE(server.asked.startsWith("HEAD / HTTP/1.0\r\n")) << server.asked.constData();
    EXPECT_FALSE(ftp.FtpConnected());
  }

  FakeFtpServer slow(std::vector<Step>{pause(700)} + login());
  TStarFtp ftp;
  ftp.SetFtpServer(QStringLiteral("127.0.0.1"));
  ftp.SetFtpPort(slow.port());
  ftp.UserName = QStringLiteral("bob");
  ftp.UserPassword = QStringLiteral("pw");
  ftp.GreetingProbeMs = 100;
  bool loggedIn = false;
  ftp.OnLoggedIn = [&](QObject *) { loggedIn = ftp.Success(); };
  ftp.OnFtpError = [&](QObject *, FtpError, const QString &text) { ADD_FAILURE() << text.toStdString(); };
  ftp.Connect();
  EXPECT_TRUE(pumpUntil([&] { return loggedIn; }, 10000)) << "waited for the login";
  ftp.Disconnect();
}
