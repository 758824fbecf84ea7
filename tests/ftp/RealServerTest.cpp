// The FTP component against real servers from Debian (pyftpdlib and vsftpd),
// each started by the test on a free loopback port. A missing server fails
// the test: it must be installed (scripts/setup does).
#include "ftp/VantrelFtp.h"
#include "tests/ftp/support/FtpTestSupport.h"
#include "tests/ftp/support/RealFtpServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace vx;
using namespace ftptest;

namespace {

// Runs a test once per server kind, with a new server for each run. SetUp only points the client
// at the server and does not connect, so a test can still change the login or the transfer mode
// first.
class RealServer : public ::testing::TestWithParam<RealFtpServer::Kind> {
 protected:
  void SetUp() override {
    m_server = std::make_unique<RealFtpServer>(GetParam());
    QString why;
    // A fatal failure in SetUp keeps the test body from running, so no test talks to a server that
    // did not start.
    ASSERT_TRUE(m_server->start(why)) << RealFtpServer::name(GetParam()) << ": " << why.toStdString();
    ftp.SetServer(QStringLiteral("127.0.0.1"));
    ftp.SetPort(m_server->port());
    ftp.SetUserName(m_server->user());
    ftp.SetUserPassword(m_server->password());
  }

  // Logged in and in the upload folder.
  void enter() {
    ASSERT_TRUE(ftp.Connect()) << ftp.LastErrorString().toStdString();
    // Relative names in Put now land in the folder that stored() reads from disk.
    ASSERT_TRUE(ftp.ChangeDir(m_server->uploadDir()));
  }

  // EXPECT and not ASSERT, because a gtest ASSERT can only be used in a function that returns
  // void.
  QString local(const QString &name, const QByteArray &bytes) {
    const QString path = vxtest::scratchDir() + QLatin1Char('/') + name;
    EXPECT_TRUE(vxtest::writeFile(path, bytes));
    return path;
  }
  // Reads the server's file directly from disk, so the check does not depend on the client under
  // test. The name may hold a subfolder, as in "graphics/a.gif".
  QByteArray stored(const QString &name) { return vxtest::readFile(m_server->uploadPath() + '/' + name); }

  std::unique_ptr<RealFtpServer> m_server;
  // Declared after m_server and so destroyed before it: the client is gone before the server
  // object is.
  WaitingFtp ftp;
};

// The seed comes from the size, so a given size yields the same bytes on every run. The buffer
// starts uninitialized and must be filled completely: whole 32-bit words first, then the remainder
// byte by byte. For 8193, 2048 words cover 8192 bytes and the loop writes the last one.
QByteArray randomBytes(qsizetype size) {
  QByteArray b(size, Qt::Uninitialized);
  QRandomGenerator g(size + 1);
  g.fillRange(reinterpret_cast<quint32 *>(b.data()), size / 4);
  for (qsizetype i = size / 4 * 4; i < size; ++i) b[i] = static_cast<char>(g.bounded(256));
  return b;
}

}  // namespace

TEST_P(RealServer, BinaryFilesArriveByteIdentical) {
  Watchdog dog(ftp, 30000);
  enter();
  // An empty file, a single byte, the sizes around 8192, and 10 MiB. The size is part of the name,
  // so a file left by an earlier round cannot pass for this one.
  for (qsizetype size : {0, 1, 8191, 8192, 8193, 10 << 20}) {
    const QString name = QStringLiteral("f%1.bin").arg(size);
    const QByteArray body = randomBytes(size);
    EXPECT_TRUE(ftp.Put(local(name, body), name)) << size;
    const QByteArray got = stored(name);
    EXPECT_EQ(got.size(), size);
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of content.
    EXPECT_TRUE(got == body) << size;
  }
  ftp.Disconnect();
}

TEST_P(RealServer, AsciiTextIsStoredAsTheServerKeepsText) {
  Watchdog dog(ftp);
  enter();
  ftp.SetTransferMode(ttAsciiTransfer);
  EXPECT_TRUE(ftp.Put(local(QStringLiteral("page.html"), "<p>one</p>\r\n<p>two</p>\r\n"), QStringLiteral("page.html")));
  // In ASCII mode the CR LF pairs end up on the server's disk as bare LF. The binary upload below
  // keeps them, on the same connection and despite its .txt name, so the mode alone decides.
  EXPECT_EQ(stored(QStringLiteral("page.html")), QByteArray("<p>one</p>\n<p>two</p>\n"));
  ftp.SetTransferMode(ttBinaryTransfer);
  EXPECT_TRUE(ftp.Put(local(QStringLiteral("raw.txt"), "a\r\nb\r\n"), QStringLiteral("raw.txt")));
  EXPECT_EQ(stored(QStringLiteral("raw.txt")), QByteArray("a\r\nb\r\n"));
  ftp.Disconnect();
}

TEST_P(RealServer, MakeDirOfAnExistingDirectoryFailsQuietly) {
  Watchdog dog(ftp);
  enter();
  EXPECT_TRUE(ftp.MakeDir(QStringLiteral("graphics")));
  EXPECT_FALSE(ftp.MakeDir(QStringLiteral("graphics")));
  // A refused MakeDir or ChangeDir shows only in the false result: LastError stays errNone and the
  // session goes on.
  EXPECT_EQ(ftp.LastError(), errNone);
  EXPECT_TRUE(ftp.ChangeDir(QStringLiteral("graphics")));
  EXPECT_TRUE(ftp.Put(local(QStringLiteral("a.gif"), "GIF89a"), QStringLiteral("a.gif")));
  EXPECT_EQ(stored(QStringLiteral("graphics/a.gif")), QByteArray("GIF89a"));
  EXPECT_FALSE(ftp.ChangeDir(QStringLiteral("no-such-folder")));
  EXPECT_EQ(ftp.LastError(), errNone);
  // The failed ChangeDir must not have moved the session. Only the end of the path is compared,
  // which leaves open what the server reports above pub.
  EXPECT_TRUE(ftp.PWD().endsWith(QStringLiteral("/pub/graphics")));
  ftp.Disconnect();
}

TEST_P(RealServer, WrongPasswordIsRefused) {
  Watchdog dog(ftp);
  // Replaces the valid password from SetUp, which works because nothing has connected yet.
  ftp.SetUserPassword(QStringLiteral("not-the-password"));
  EXPECT_FALSE(ftp.Connect());
  EXPECT_EQ(ftp.LastError(), errPassword);
  EXPECT_EQ(ftp.LastErrorString(),
            QStringLiteral("Couldn't log in.  Please check that the UserName and Password are correct."));
  ftp.Disconnect();
}

INSTANTIATE_TEST_SUITE_P(Servers, RealServer,
                         ::testing::Values(RealFtpServer::Kind::Pyftpdlib, RealFtpServer::Kind::Vsftpd),
                         [](const ::testing::TestParamInfo<RealFtpServer::Kind> &info) {
                           // This becomes the last part of the test's name, where gtest accepts
                           // only letters, digits and underscores.
                           return std::string(RealFtpServer::name(info.param));
                         });

namespace {

class OfferedModes : public ::testing::TestWithParam<bool> {};

}  // namespace

// vsftpd offering only passive or only active data connections, on 127.0.0.1
// and on ::1: auto mode always gets the file there, in the mode offered; the
// mode the server does not offer fails cleanly.
TEST_P(OfferedModes, EachClientModeAgainstServersOfferingOne) {
  const bool ipv6 = GetParam();
  if (ipv6 && !hasIPv6Loopback()) GTEST_SKIP() << "this machine has no IPv6 loopback address (::1)";
  for (const auto offers : {RealFtpServer::Offers::PassiveOnly, RealFtpServer::Offers::ActiveOnly}) {
    const bool passiveServer = offers == RealFtpServer::Offers::PassiveOnly;
    SCOPED_TRACE(passiveServer ? "passive-only server" : "active-only server");
    RealFtpServer server(RealFtpServer::Kind::Vsftpd, offers, ipv6);
    QString why;
    ASSERT_TRUE(server.start(why)) << why.toStdString();
    for (const ConnectionMode mode : {ConnectionMode::Auto, ConnectionMode::Passive, ConnectionMode::Active}) {
      SCOPED_TRACE(static_cast<int>(mode));
      // Auto must work with both servers. Otherwise the two sides of the comparison must agree:
      // Active against the active-only server is false == false, so it works, while Active against
      // the passive-only one is false == true and must fail.
      const bool works = mode == ConnectionMode::Auto || (mode == ConnectionMode::Passive) == passiveServer;
      // A new client for each mode, so that a working mode found in one round does not carry over
      // to the next.
      WaitingFtp ftp;
      // Brackets as a user may type them around an IPv6 address.
      ftp.SetServer(ipv6 ? QStringLiteral("[::1]") : server.host());
      ftp.SetPort(server.port());
      ftp.SetUserName(server.user());
      ftp.SetUserPassword(server.password());
      ftp.SetConnectionMode(mode);
      Watchdog dog(ftp, 20000);
      ASSERT_TRUE(ftp.Connect()) << ftp.LastErrorString().toStdString();
      ASSERT_TRUE(ftp.ChangeDir(server.uploadDir()));
      const QString name = QStringLiteral("m%1.bin").arg(static_cast<int>(mode));
      // The mode changes the size and with it the seed, so the contents differ between rounds as
      // well as the names.
      const QByteArray body = randomBytes((1 << 20) + static_cast<int>(mode));
      const QString path = vxtest::scratchDir() + QLatin1Char('/') + name;
      ASSERT_TRUE(vxtest::writeFile(path, body));
      EXPECT_EQ(ftp.Put(path, name), works) << ftp.LastErrorString().toStdString();
      if (works) {
        EXPECT_TRUE(vxtest::readFile(server.uploadPath() + '/' + name) == body);
        // For Auto this shows which way the file really went: against the active-only server it
        // must have ended in active mode.
        EXPECT_EQ(ftp.WorkingConnectionMode(), passiveServer ? ConnectionMode::Passive : ConnectionMode::Active);
      } else {
        EXPECT_EQ(ftp.LastError(), errProtocolError);
        EXPECT_TRUE(ftp.Connected());  // refused, not broken
      }
      ftp.Disconnect();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Families, OfferedModes, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return std::string(info.param ? "IPv6" : "IPv4");
                         });
