// The known hosts as OpenSSH writes and reads them,
// and SFTP replies taken apart safely. OpenSSH's own ssh-keygen makes the
// keys, hashes the names and reads back what we write.
#include "sftp/KnownHosts.h"
#include "sftp/SftpPacket.h"
#include "tests/sftp/support/SshServer.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using vx::KnownHosts;
using vx::SshPublicKey;
using Verdict = vx::KnownHosts::Verdict;

namespace {

class KnownHostsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString why;
    for (const char *name : {"a", "b"})
      ASSERT_TRUE(sftptest::MakeKey(key(name), QStringLiteral("ed25519"), {}, why)) << why.toStdString();
    ASSERT_TRUE(sftptest::MakeKey(key("e"), QStringLiteral("ecdsa"), {}, why)) << why.toStdString();
  }
  QString key(const char *name) const { return m_dir.path() + QLatin1Char('/') + QLatin1String(name); }
  SshPublicKey pub(const char *name) const {
    return SshPublicKey::fromLine(sftptest::FirstLine(key(name) + QStringLiteral(".pub")));
  }
  QByteArray line(const char *name) const { return sftptest::FirstLine(key(name) + QStringLiteral(".pub")); }
  QString path(const char *name) const { return m_dir.path() + QLatin1Char('/') + QLatin1String(name); }

  QTemporaryDir m_dir;
};

// The fingerprint is the one ssh-keygen prints, and the line is the .pub
// file's without its comment.
TEST_F(KnownHostsTest, FingerprintAndLineAreOpenSsh) {
  const SshPublicKey a = pub("a");
  ASSERT_FALSE(a.isNull());
  EXPECT_EQ(a.fingerprint(), sftptest::Fingerprint(key("a") + QStringLiteral(".pub")));
  EXPECT_EQ(a.type(), QStringLiteral("ssh-ed25519"));
  EXPECT_EQ(a.typeLabel(), QStringLiteral("ED25519"));
  EXPECT_EQ(pub("e").typeLabel(), QStringLiteral("ECDSA"));
  EXPECT_TRUE(line("a").startsWith(a.line().toLatin1() + ' '));
  // A line whose stated type is not the key's own is not a key.
  QByteArray forged = line("a");
  forged.replace("ssh-ed25519", "ssh-rsa");
  EXPECT_TRUE(SshPublicKey::fromLine(forged).isNull());
  EXPECT_TRUE(SshPublicKey::fromLine("ssh-ed25519 !!notbase64!!").isNull());
}

// Which line decides, for a table of files: names, ports, wildcards,
// negations, several keys, revoked keys, and lines that cannot be read.
TEST_F(KnownHostsTest, CheckFollowsOpenSshRules) {
  const QByteArray a = line("a"), b = line("b"), e = line("e");
  struct Case {
    const char *what;
    QByteArray text;
    const char *host;
    quint16 port;
    Verdict verdict;
    int line;
  };
  const Case cases[] = {
      {"plain name", "srv.example " + a, "srv.example", 22, Verdict::Known, 1},
      {"name in capitals", "SRV.Example " + a, "srv.EXAMPLE", 22, Verdict::Known, 1},
      {"other port needs brackets", "srv.example " + a, "srv.example", 2222, Verdict::Unknown, 0},
      {"bracketed port", "[srv.example]:2222 " + a, "srv.example", 2222, Verdict::Known, 1},
      {"bracketed port is not 22", "[srv.example]:2222 " + a, "srv.example", 22, Verdict::Unknown, 0},
      {"another key of the type", "srv.example " + b, "srv.example", 22, Verdict::Changed, 1},
      {"another type only", "srv.example " + e, "srv.example", 22, Verdict::Unknown, 0},
      {"one of two keys", "srv.example " + b + "\nsrv.example " + a, "srv.example", 22, Verdict::Known, 2},
      {"list and wildcard", "old,*.example " + a, "srv.example", 22, Verdict::Known, 1},
      {"question mark", "srv?.example " + a, "srv1.example", 22, Verdict::Known, 1},
      {"negated name", "*.example,!srv.example " + b, "srv.example", 22, Verdict::Unknown, 0},
      {"revoked wins", "srv.example " + a + "\n@revoked * " + a, "srv.example", 22, Verdict::Revoked, 2},
      {"revoked other key", "@revoked * " + b + "\nsrv.example " + a, "srv.example", 22, Verdict::Known, 2},
      {"authorities passed over", "@cert-authority * " + a, "srv.example", 22, Verdict::Unknown, 0},
      {"bad lines do not stop the rest",
       "# comment\n\ngarbage\nsrv.example ssh-ed25519 %%%\nsrv.example sk-unknown AAAA\nsrv.example " + a,
       "srv.example", 22, Verdict::Known, 6},
      {"IPv6 literal", "[::1]:2222 " + a, "[::1]", 2222, Verdict::Known, 1},
  };
  for (const Case &c : cases) {
    KnownHosts hosts;
    hosts.addText(c.text, QStringLiteral("known_hosts"));
    const KnownHosts::Result r = hosts.check(QLatin1String(c.host), c.port, pub("a"));
    EXPECT_EQ(r.verdict, c.verdict) << c.what;
    EXPECT_EQ(r.line, c.line) << c.what;
  }
}

// Names hashed by ssh-keygen -H are found, and a line we append is one
// ssh-keygen -F finds: the file is shared with ssh.
TEST_F(KnownHostsTest, HashedNamesWorkBothWays) {
  const QString file = path("known_hosts");
  ASSERT_TRUE(vxtest::writeFile(file, "[srv.example]:2222 " + line("a") + "\nother.example " + line("b") + '\n'));
  QProcess keygen;
  keygen.start(QStringLiteral("ssh-keygen"), {QStringLiteral("-H"), QStringLiteral("-f"), file});
  ASSERT_TRUE(keygen.waitForFinished(10000));
  ASSERT_EQ(keygen.exitCode(), 0) << keygen.readAllStandardError().toStdString();
  EXPECT_FALSE(vxtest::readFile(file).contains("srv.example"));
  KnownHosts hosts;
  hosts.addFile(file);
  EXPECT_EQ(hosts.check(QStringLiteral("srv.example"), 2222, pub("a")).verdict, Verdict::Known);
  EXPECT_EQ(hosts.check(QStringLiteral("other.example"), 22, pub("a")).verdict, Verdict::Changed);
  EXPECT_EQ(hosts.knownTypes(QStringLiteral("srv.example"), 2222), QStringList{QStringLiteral("ssh-ed25519")});

  // Appended to a file whose last line has no line end, into a folder
  // that does not exist yet.
  const QString fresh = path("new/.ssh/known_hosts");
  QDir().mkpath(path("new"));
  QString why;
  ASSERT_TRUE(KnownHosts::append(fresh, QStringLiteral("srv.example"), 2222, pub("e"), why)) << why.toStdString();
  ASSERT_TRUE(vxtest::writeFile(fresh, vxtest::readFile(fresh) + "# no line end"));
  ASSERT_TRUE(KnownHosts::append(fresh, QStringLiteral("Srv.Example"), 22, pub("a"), why)) << why.toStdString();
  EXPECT_EQ(QFileInfo(path("new/.ssh")).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
  for (const char *name : {"[srv.example]:2222", "srv.example"}) {
    QProcess find;
    find.start(QStringLiteral("ssh-keygen"), {QStringLiteral("-F"), QLatin1String(name), QStringLiteral("-f"), fresh});
    ASSERT_TRUE(find.waitForFinished(10000));
    EXPECT_EQ(find.exitCode(), 0) << name << ": " << find.readAll().toStdString();
  }
  KnownHosts again;
  again.addFile(fresh);
  EXPECT_EQ(again.check(QStringLiteral("srv.example"), 22, pub("a")).verdict, Verdict::Known);
  EXPECT_EQ(again.check(QStringLiteral("srv.example"), 2222, pub("e")).verdict, Verdict::Known);
}

// A file that cannot be written gives the reason, never a silent success.
TEST_F(KnownHostsTest, AppendReportsAFailedWrite) {
  QString why;
  EXPECT_FALSE(KnownHosts::append(QStringLiteral("/proc/vx-no-such/known_hosts"), QStringLiteral("h"), 22, pub("a"), why));
  EXPECT_TRUE(why.contains(QLatin1String("/proc/vx-no-such"))) << why.toStdString();
  const vxtest::FileSizeLimit full(10);
  ASSERT_TRUE(full.ok());
  why.clear();
  EXPECT_FALSE(KnownHosts::append(path("full_known_hosts"), QStringLiteral("h"), 22, pub("a"), why));
  EXPECT_TRUE(why.contains(QLatin1String("cannot write"))) << why.toStdString();
}

// Replies are read within their bounds: a length that runs past the end,
// an attribute list that claims more pairs than it holds, an impossible
// packet length.
TEST(SftpPacketTest, ReadsStayWithinTheReply) {
  using namespace vx::sftp;
  QByteArray status = PacketWriter(Fxp::Status, 7).u32(2).string("No such file", 12).string("", 0).take().mid(4);
  PacketReader ok(status);
  EXPECT_EQ(ok.u8(), quint8(Fxp::Status));
  EXPECT_EQ(ok.u32(), 7u);
  EXPECT_EQ(ok.u32(), 2u);
  EXPECT_EQ(ok.string(), QByteArray("No such file"));
  EXPECT_TRUE(ok.ok());

  const QByteArray longString = QByteArray::fromHex("65000000070000000fffffff") + "short";
  PacketReader truncated(longString);
  truncated.u8();
  truncated.u32();
  truncated.u32();
  EXPECT_TRUE(truncated.string().isEmpty());
  EXPECT_FALSE(truncated.ok());

  // Extended attributes: a count of four billion pairs in a few bytes.
  const QByteArray attrs = QByteArray::fromHex("6900000001" "80000000" "ffffffff" "00000000");
  PacketReader hostile(attrs);
  hostile.u8();
  hostile.u32();
  hostile.attributes();
  EXPECT_FALSE(hostile.ok());

  EXPECT_EQ(CompletePacketLength("\0\0\0", 3), 0);
  EXPECT_EQ(CompletePacketLength("\0\0\0\x05\x65\0\0\0", 8), 0);
  EXPECT_EQ(CompletePacketLength("\0\0\0\x05\x65\0\0\0\x01", 9), 9);
  EXPECT_EQ(CompletePacketLength("\0\0\0\x01\x65", 5), -1);
  EXPECT_EQ(CompletePacketLength("\x7f\xff\xff\xff", 4), -1);
}

}  // namespace
