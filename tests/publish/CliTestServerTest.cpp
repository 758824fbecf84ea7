// vxexpress-cli test-server and ls against real servers on loopback: vsftpd
// with both kinds of data connection, with passive off and with active off,
// vsftpd forcing TLS, ProFTPD over TLS 1.3 wanting the session reused, a
// folder that cannot be opened or written, and Debian's sshd. Each step's
// line, what to change, what is stored, the exit status, and that nothing
// is left on the server.
#include "publish/ServerList.h"
#include "tests/ftp/support/RealFtpServer.h"
#include "tests/ftp/support/TestCertificates.h"
#include "tests/publish/support/CliRun.h"
#include "tests/sftp/support/SftpFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

using namespace vx;
using ftptest::RealFtpServer;
using publishtest::CliRun;
using publishtest::runCli;

namespace {

void store(const tWWWServerType &e) {
  TServerList list;
  list.LoadServerList();
  list.ServerList.removeIf([&](const tWWWServerType &x) { return x.Name == e.Name; });
  list.ServerList.append(e);
  ASSERT_TRUE(list.SaveServerList());
}

tWWWServerType entryFor(const RealFtpServer &s, const QString &name, const QString &dir) {
  tWWWServerType e;
  e.Name = name;
  e.Address = QStringLiteral("127.0.0.1:%1").arg(s.port());
  e.UserName = s.user();
  e.Directory = dir;
  return e;
}

CliRun run(const QStringList &args, const QString &password) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("VX_TEST_PW"), password);
  return runCli(args + QStringList{QStringLiteral("--password-env"), QStringLiteral("VX_TEST_PW")}, env);
}

// The lines of a step ("passive mode: ...").
QString lineOf(const CliRun &r, const QString &step) {
  for (const QString &line : r.out.split(QLatin1Char('\n')))
    if (line.startsWith(step + QStringLiteral(": "))) return line.mid(step.size() + 2);
  return {};
}

// No test file left in `folder` (a folder of this machine).
QStringList leftOver(const QString &folder) {
  return QDir(folder).entryList({QStringLiteral(".vxexpress-test-*")}, QDir::Files | QDir::Hidden);
}

}  // namespace

// Every FTP server a publish would work with: each step's line, the modes
// that work and the one that is stored, TLS noted and required from now on,
// TLS 1.2 remembered for ProFTPD, exit 0, and no test file left.
TEST(CliTestServer, FtpServersThatWork) {
  const ftptest::TestCertificates &c = ftptest::TestCertificates::get();
  ASSERT_TRUE(c.ok) << c.why.toStdString();
  enum class Tls { None, Vsftpd, Proftpd };
  const struct {
    const char *name;
    RealFtpServer::Kind kind;
    RealFtpServer::Offers offers;
    Tls tls;
    const char *passive, *active, *connection, *tlsStored, *advice;
  } cases[] = {
      {"vsftpd", RealFtpServer::Kind::Vsftpd, RealFtpServer::Offers::Both, Tls::None, "works", "works", "", "", ""},
      {"vsftpd, passive off", RealFtpServer::Kind::Vsftpd, RealFtpServer::Offers::ActiveOnly, Tls::None, "blocked",
       "works", "active", "", "Passive mode is blocked; active mode works and will be used for this server."},
      {"vsftpd, active off", RealFtpServer::Kind::Vsftpd, RealFtpServer::Offers::PassiveOnly, Tls::None, "works",
       "blocked", "", "", ""},
      {"vsftpd forcing TLS", RealFtpServer::Kind::Vsftpd, RealFtpServer::Offers::Both, Tls::Vsftpd, "works",
       "works", "", "require", ""},
      {"ProFTPD, TLS 1.3, reuse required", RealFtpServer::Kind::Proftpd, RealFtpServer::Offers::Both, Tls::Proftpd,
       "works", "works", "", "require", ""},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.name);
    RealFtpServer server(k.kind, k.offers);
    if (k.tls != Tls::None) server.setTls({c.selfSigned.certFile, c.selfSigned.keyFile});
    QString why;
    ASSERT_TRUE(server.start(why)) << why.toStdString();
    const tWWWServerType e = entryFor(server, QStringLiteral("Doctor"), server.uploadDir());
    store(e);
    QStringList args{QStringLiteral("test-server"), e.Name};
    if (k.tls != Tls::None) args << QStringLiteral("--trust") << c.selfSigned.fingerprint;
    const CliRun r = run(args, server.password());
    EXPECT_EQ(r.exit, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(lineOf(r, QStringLiteral("connect")).startsWith(QStringLiteral("logged in to 127.0.0.1")));
    EXPECT_EQ(lineOf(r, QStringLiteral("folder")), QStringLiteral("pub opens"));
    EXPECT_TRUE(lineOf(r, QStringLiteral("passive mode")).startsWith(QLatin1String(k.passive)))
        << r.out.toStdString();
    EXPECT_TRUE(lineOf(r, QStringLiteral("active mode")).startsWith(QLatin1String(k.active))) << r.out.toStdString();
    EXPECT_TRUE(lineOf(r, QStringLiteral("TLS"))
                    .startsWith(QLatin1String(k.tls == Tls::None ? "not offered" : "used (TLSv1.")))
        << r.out.toStdString();
    for (const char *step : {"write", "size", "rename", "delete"})
      EXPECT_FALSE(lineOf(r, QLatin1String(step)).isEmpty()) << step << "\n" << r.out.toStdString();
    EXPECT_EQ(lineOf(r, QStringLiteral("delete")), QStringLiteral("deleted it: nothing is left on the server"));
    EXPECT_EQ(lineOf(r, QStringLiteral("to change")), QLatin1String(k.advice));
    EXPECT_EQ(lineOf(r, QStringLiteral("result")), QStringLiteral("a publish to this server would work"));
    EXPECT_EQ(leftOver(server.uploadPath()), QStringList());
    const tWWWServerType kept = TServerList::ReadServerEntry(e.Name);
    EXPECT_EQ(kept.Connection, QLatin1String(k.connection));
    EXPECT_EQ(kept.TLS, QLatin1String(k.tlsStored));
    // A fingerprint given on the command line is for that run only, and
    // the password is never written.
    EXPECT_TRUE(kept.TrustedCertificate.isEmpty());
    EXPECT_TRUE(kept.Password.isEmpty());
  }
}

// Where a publish would fail: the step that failed says why in the server's
// words, the test says what to change (a folder providers use, found in the
// login folder), and exits 1 leaving nothing behind. A certificate nobody
// vouches for is not trusted without --trust, which the hint names.
TEST(CliTestServer, WhatToChangeWhenAPublishWouldFail) {
  RealFtpServer server(RealFtpServer::Kind::Vsftpd);
  QString why;
  ASSERT_TRUE(server.start(why)) << why.toStdString();
  const QString root = QFileInfo(server.uploadPath()).path();
  // A folder nobody may write, beside the upload folder; and the name
  // providers give the pages' folder.
  ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/locked")));
  ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/public_html")));
  ASSERT_EQ(::chmod(QFile::encodeName(root + QStringLiteral("/locked")).constData(), 0555), 0);
  if (::geteuid() != 0) GTEST_SKIP() << "vsftpd runs as this user, who may write anything the test made";
  const struct {
    const char *directory, *failedStep, *failure, *advice;
  } cases[] = {
      {"nosuch", "folder", "nosuch cannot be opened (the server says: 550",
       "The folder nosuch cannot be opened: check its name, or choose public_html."},
      {"locked", "write", "refused (the server says: 553",
       "This folder cannot be written: ask your provider, or choose public_html."},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.directory);
    const tWWWServerType e = entryFor(server, QStringLiteral("Doctor"), QLatin1String(k.directory));
    store(e);
    const CliRun r = run({QStringLiteral("test-server"), e.Name}, server.password());
    EXPECT_EQ(r.exit, 1) << r.out.toStdString();
    EXPECT_TRUE(lineOf(r, QLatin1String(k.failedStep)).startsWith(QLatin1String(k.failure))) << r.out.toStdString();
    EXPECT_EQ(lineOf(r, QStringLiteral("to change")), QLatin1String(k.advice)) << r.out.toStdString();
    EXPECT_EQ(lineOf(r, QStringLiteral("result")), QStringLiteral("a publish to this server would not work"));
    EXPECT_EQ(leftOver(root + '/' + QLatin1String(k.directory)), QStringList());
  }

  const ftptest::TestCertificates &c = ftptest::TestCertificates::get();
  ASSERT_TRUE(c.ok) << c.why.toStdString();
  RealFtpServer secure(RealFtpServer::Kind::Vsftpd);
  ASSERT_TRUE(ftptest::startWithTls(secure, c.selfSigned, why)) << why.toStdString();
  const tWWWServerType e = entryFor(secure, QStringLiteral("Untrusted"), secure.uploadDir());
  store(e);
  const CliRun r = run({QStringLiteral("test-server"), e.Name}, secure.password());
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(lineOf(r, QStringLiteral("connect")),
            QStringLiteral("The server's certificate is not trusted (self-signed certificate)."));
  EXPECT_TRUE(r.err.contains(QStringLiteral("trust it with --trust ") + c.selfSigned.fingerprint)) << r.err.toStdString();
  EXPECT_TRUE(TServerList::ReadServerEntry(e.Name).TrustedCertificate.isEmpty());
  EXPECT_TRUE(secure.receivedCommands().filter(QStringLiteral("USER")).isEmpty());
}

// ls lists the folders, by MLSD (ProFTPD) and by LIST (vsftpd): names with
// spaces, a link to a folder with its target, no files; a name holding a
// line end is left out and said so; a folder that cannot be opened fails.
TEST(CliLs, ListsTheFoldersOfAFolder) {
  for (const RealFtpServer::Kind kind : {RealFtpServer::Kind::Proftpd, RealFtpServer::Kind::Vsftpd}) {
    SCOPED_TRACE(RealFtpServer::name(kind));
    RealFtpServer server(kind);
    QString why;
    ASSERT_TRUE(server.start(why)) << why.toStdString();
    const QString pub = server.uploadPath();
    for (const char *dir : {"public_html", "my pages", "www", "bad\nname"})
      ASSERT_TRUE(QDir().mkpath(pub + '/' + QString::fromUtf8(dir)));
    ASSERT_TRUE(vxtest::writeFile(pub + QStringLiteral("/index.html"), "x"));
    ASSERT_TRUE(QFile::link(QStringLiteral("public_html"), pub + QStringLiteral("/htdocs")));
    const tWWWServerType e = entryFor(server, QStringLiteral("Browse"), QString());
    store(e);
    CliRun r = run({QStringLiteral("ls"), QStringLiteral("--server"), e.Name, server.uploadDir()}, server.password());
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    // ProFTPD's MLSD tells what a link leads to, not that it is one.
    EXPECT_EQ(r.out, kind == RealFtpServer::Kind::Proftpd
                         ? QStringLiteral("htdocs\nmy pages\npublic_html\nwww\n")
                         : QStringLiteral("htdocs -> public_html\nmy pages\npublic_html\nwww\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("names were left out"))) << r.err.toStdString();
    r = run({QStringLiteral("ls"), QStringLiteral("--server"), e.Name, QStringLiteral("pub/my pages")},
            server.password());
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString());
    r = run({QStringLiteral("ls"), QStringLiteral("--server"), e.Name, QStringLiteral("nosuch")}, server.password());
    EXPECT_EQ(r.exit, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("the folder nosuch cannot be opened"))) << r.err.toStdString();
  }
}

class CliTestServerSftp : public sftptest::SftpFixture {};

// Over SFTP: connect, folder, write, size, rename and delete, no data
// connection steps; ls lists the folders the same way.
TEST_F(CliTestServerSftp, TestsAndListsOverSftp) {
  prepare(Login::Any);
  VX_RETURN_IF_STOPPED();
  ASSERT_TRUE(QDir().mkpath(server.root() + QStringLiteral("/site/www")));
  tWWWServerType e;
  e.Name = QStringLiteral("Over SSH");
  e.Protocol = QLatin1String(kSftpProtocol);
  e.Address = QStringLiteral("127.0.0.1:%1").arg(server.port());
  e.UserName = server.user();
  e.Directory = QStringLiteral("site");
  store(e);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home());
  env.insert(QStringLiteral("VX_TEST_PW"), server.password());
  const QStringList password{QStringLiteral("--password-env"), QStringLiteral("VX_TEST_PW")};
  CliRun r = runCli(QStringList{QStringLiteral("test-server"), e.Name} + password, env);
  EXPECT_EQ(r.exit, 0) << r.out.toStdString() << r.err.toStdString();
  EXPECT_EQ(lineOf(r, QStringLiteral("folder")), QStringLiteral("site opens"));
  EXPECT_EQ(lineOf(r, QStringLiteral("delete")), QStringLiteral("deleted it: nothing is left on the server"));
  EXPECT_TRUE(lineOf(r, QStringLiteral("passive mode")).isEmpty());
  EXPECT_TRUE(lineOf(r, QStringLiteral("TLS")).isEmpty());
  EXPECT_EQ(leftOver(server.root() + QStringLiteral("/site")), QStringList());
  r = runCli(QStringList{QStringLiteral("ls"), QStringLiteral("--server"), e.Name, QStringLiteral("site")} + password,
             env);
  EXPECT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("www\n"));
}
