// vxexpress-cli put --sftp, run as a program against a real sshd: the host
// key trusted only by --trust, files arriving byte for byte, refusals with
// the reason, wrong use, and SIGINT in the middle of a file.
#include "tests/publish/support/CliRun.h"
#include "tests/sftp/support/SftpFixture.h"

#include <QProcess>

#include <csignal>

using namespace sftptest;
using publishtest::runCli;

namespace {

class CliPutSftp : public SftpFixture {
 protected:
  void SetUp() override {
    SftpFixture::SetUp();
    startServer();
    VX_RETURN_IF_STOPPED();
    const QString key = sshFolder() + QStringLiteral("/id_ed25519");
    QString why;
    ASSERT_TRUE(MakeKey(key, QStringLiteral("ed25519"), {}, why)) << why.toStdString();
    ASSERT_TRUE(server.authorize(key + QStringLiteral(".pub")));
    fingerprint = Fingerprint(server.hostKeyFile() + QStringLiteral(".pub"));
  }
  QStringList common() const {
    return {QStringLiteral("put"),  QStringLiteral("--sftp"), QStringLiteral("--host"), server.host(),
            QStringLiteral("--port"), QString::number(server.port()), QStringLiteral("--user"), server.user()};
  }
  QString fingerprint;
};

// Unknown at first: refused with the fingerprint and how to trust it; with
// --trust the files go, into a folder made for them, and the key is
// remembered for the next run.
TEST_F(CliPutSftp, TrustThenUpload) {
  VX_RETURN_IF_STOPPED();
  const QString page = home() + QStringLiteral("/index.html"), picture = home() + QStringLiteral("/a.gif");
  ASSERT_TRUE(vxtest::writeFile(page, "<html>\r\n</html>\r\n"));
  ASSERT_TRUE(vxtest::writeFile(picture, QByteArray(70000, '\x47')));
  const QStringList files{QStringLiteral("--dir"), QStringLiteral("site"), QStringLiteral("--mkdir"), page,
                          picture + QStringLiteral("=graphics.gif")};

  publishtest::CliRun r = runCli(common() + files);
  EXPECT_EQ(r.exit, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("trust it with --trust ") + fingerprint)) << r.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(server.root() + QStringLiteral("/site")));

  r = runCli(common() + QStringList{QStringLiteral("--trust"), fingerprint} + files);
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(vxtest::readFile(server.root() + QStringLiteral("/site/index.html")), vxtest::readFile(page));
  EXPECT_EQ(vxtest::readFile(server.root() + QStringLiteral("/site/graphics.gif")), vxtest::readFile(picture));
  EXPECT_TRUE(r.out.contains(QStringLiteral(" -> graphics.gif: 70000 bytes in "))) << r.out.toStdString();

  r = runCli(common() + files);
  EXPECT_EQ(r.exit, 0) << r.err.toStdString();
}

// Failures say why and exit 1; options that mean nothing over SFTP, or a
// fingerprint in another form, are wrong use (exit 2).
TEST_F(CliPutSftp, FailuresAndWrongUse) {
  VX_RETURN_IF_STOPPED();
  trustServer();
  VX_RETURN_IF_STOPPED();
  const QString file = home() + QStringLiteral("/f.txt");
  ASSERT_TRUE(vxtest::writeFile(file, "f"));
  publishtest::CliRun r = runCli(common() + QStringList{QStringLiteral("--dir"), QStringLiteral("missing"), file});
  EXPECT_EQ(r.exit, 1);
  EXPECT_TRUE(r.err.contains(QLatin1String("refused to change to the folder missing"))) << r.err.toStdString();

  QFile::remove(sshFolder() + QStringLiteral("/id_ed25519"));
  r = runCli(common() + QStringList{file});
  EXPECT_EQ(r.exit, 1);
  EXPECT_TRUE(r.err.contains(QLatin1String("none is at hand"))) << r.err.toStdString();

  for (const QStringList &bad : {QStringList{QStringLiteral("--connect"), QStringLiteral("passive")},
                                 QStringList{QStringLiteral("--tls"), QStringLiteral("require")},
                                 QStringList{QStringLiteral("--trust"), QStringLiteral("AB:CD")}}) {
    r = runCli(common() + bad + QStringList{file});
    EXPECT_EQ(r.exit, 2) << bad.join(' ').toStdString() << ": " << r.err.toStdString();
  }
}

// SIGINT in the middle of a file ends the upload at once, says so and exits
// 130; the file on the server is as it was (the new one goes under a
// temporary name until it is whole).
TEST_F(CliPutSftp, SigintAbandonsTheUpload) {
  VX_RETURN_IF_STOPPED();
  trustServer();
  VX_RETURN_IF_STOPPED();
  const QString big = home() + QStringLiteral("/big.bin");
  {
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(512ll * 1024 * 1024));  // sparse: quick to make, slow enough to send
  }
  const QString target = server.root() + QStringLiteral("/big.bin");
  ASSERT_TRUE(vxtest::writeFile(target, "the old one"));
  const auto sending = [&] {
    for (const QFileInfo &f : QDir(server.root()).entryInfoList({QStringLiteral(".vxexpress-*")}, QDir::Files | QDir::Hidden))
      if (f.size() > 0) return true;
    return false;
  };
  QProcess p;
  p.start(qEnvironmentVariable("VX_BIN_DIR") + QStringLiteral("/vxexpress-cli"), common() + QStringList{big});
  ASSERT_TRUE(p.waitForStarted(5000));
  for (int i = 0; i < 1000 && !sending() && p.state() == QProcess::Running; ++i) QThread::msleep(5);
  ::kill(static_cast<pid_t>(p.processId()), SIGINT);
  ASSERT_TRUE(p.waitForFinished(10000));
  const QString err = QString::fromLocal8Bit(p.readAllStandardError());
  EXPECT_EQ(p.exitCode(), 130) << err.toStdString();
  EXPECT_TRUE(err.contains(QLatin1String("stopped by SIGINT"))) << err.toStdString();
  EXPECT_EQ(vxtest::readFile(target), QByteArray("the old one"));
}

}  // namespace
