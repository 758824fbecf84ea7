// FTP over TLS: against vsftpd with TLS forced on the login and on every
// data connection, the data connection made to resume the control
// connection's session, and a certificate made by the test; and against the
// scripted server, for what must never be sent without TLS.
#include "ftp/FtpSettings.h"
#include "ftp/VantrelFtp.h"
#include "net/Tls.h"
#include "tests/ftp/support/FakeFtpServer.h"
#include "tests/ftp/support/FtpTestSupport.h"
#include "tests/ftp/support/RealFtpServer.h"
#include "tests/ftp/support/TestCertificates.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <openssl/ssl.h>

#include <algorithm>

using namespace vx;
using namespace ftptest;

namespace {

const TestCertificates &certificates() {
  const TestCertificates &c = TestCertificates::get();
  EXPECT_TRUE(c.ok) << c.why.toStdString();
  return c;
}

// vsftpd with TLS, and a component aimed at it.
class TlsServer {
 public:
  explicit TlsServer(const TestCertificate &certificate, bool implicit = false,
                     RealFtpServer::Offers offers = RealFtpServer::Offers::Both)
      : server(RealFtpServer::Kind::Vsftpd, offers) {
    QString why;
    started = startWithTls(server, certificate, why, implicit);
    EXPECT_TRUE(started) << why.toStdString();
    ftp.SetServer(QStringLiteral("127.0.0.1"));
    ftp.SetPort(server.port());
    ftp.SetUserName(server.user());
    ftp.SetUserPassword(server.password());
    ftp.SetSecurity(implicit ? TlsMode::Implicit : TlsMode::Require);
  }
  QByteArray stored(const QString &name) const { return vxtest::readFile(server.uploadPath() + '/' + name); }

  RealFtpServer server;
  WaitingFtp ftp;
  bool started = false;
};

struct Mode {
  const char *name;
  ConnectionMode mode;
  bool implicit;
};

class TlsUpload : public ::testing::TestWithParam<Mode> {};

}  // namespace

// Every file arrives whole, one data connection after another: a file larger
// than the socket buffers (whose end a client that closes with the server's
// session ticket unread loses) and several small ones, each on a data
// connection that must resume a session the server still accepts.
TEST_P(TlsUpload, FilesArriveByteIdenticalOverEncryptedConnections) {
  const Mode m = GetParam();
  TlsServer s(certificates().server, m.implicit);
  ASSERT_TRUE(s.started);
  Watchdog dog(s.ftp, 30000);
  s.ftp.SetConnectionMode(m.mode);
  s.ftp.SetTrustedCertificate(certificates().server.fingerprint);
  ASSERT_TRUE(s.ftp.Connect()) << s.ftp.LastErrorString().toStdString();
  EXPECT_TRUE(s.ftp.TlsUsed());
  EXPECT_TRUE(s.ftp.DataProtected());
  ASSERT_TRUE(s.ftp.ChangeDir(s.server.uploadDir()));
  const QList<qsizetype> sizes = {3 << 20, 0, 1, 16384, 200000, 20000, 5, 70000};
  for (int i = 0; i < sizes.size(); ++i) {
    const QString name = QStringLiteral("f%1.bin").arg(i);
    const QByteArray body = pattern(sizes[i], i + 1);
    EXPECT_TRUE(s.ftp.Put(localFile(name, body), name)) << i << ": " << s.ftp.LastErrorString().toStdString();
    EXPECT_TRUE(s.stored(name) == body) << "file " << i << " of " << sizes[i] << " bytes stored as "
                                        << s.stored(name).size();
  }
  // And back, on data connections secured the same way.
  QByteArray back;
  EXPECT_TRUE(s.ftp.Get(QStringLiteral("f0.bin"), back, 8 << 20)) << s.ftp.LastErrorString().toStdString();
  EXPECT_TRUE(back == pattern(sizes[0], 1)) << back.size() << " bytes came back";
  QStringList names;
  EXPECT_TRUE(s.ftp.ListNames(QString(), names));
  EXPECT_EQ(names.filter(QStringLiteral(".bin")).size(), sizes.size()) << names.join(',').toStdString();
  EXPECT_EQ(s.ftp.WorkingConnectionMode(), m.mode);
  // vsftpd takes only P-256: once the control connection has settled on
  // it, no data connection leads with another group and is asked again.
  EXPECT_EQ(s.ftp.DataHandshakesRetried(), 0);
  s.ftp.Disconnect();
  // One TYPE for the session: binary stays in force from file to file.
  EXPECT_EQ(s.server.receivedCommands().filter(QStringLiteral("TYPE")), QStringList{QStringLiteral("TYPE I")});
}

INSTANTIATE_TEST_SUITE_P(Vsftpd, TlsUpload,
                         ::testing::Values(Mode{"ExplicitPassive", ConnectionMode::Passive, false},
                                           Mode{"ExplicitActive", ConnectionMode::Active, false},
                                           Mode{"ImplicitPassive", ConnectionMode::Passive, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The trust store decides first: a certificate it vouches for that names
// the host needs no fingerprint; one for another name, or one nobody
// signed, is refused before the login name goes, and says why. A trusted
// fingerprint that no longer matches reads as a changed certificate.
// The groups a hello offers, read from OpenSSL's own hello in the order it
// was given; a hello cut short anywhere yields at most the groups before
// the cut, and another message none.
TEST(TlsHello, OfferedGroupsInTheirOrder) {
  SSL_CTX *ctx = SSL_CTX_new(TLS_client_method());
  SSL *ssl = SSL_new(ctx);
  ASSERT_EQ(SSL_set1_groups_list(ssl, "P-521:X25519:P-256"), 1);
  BIO *out = BIO_new(BIO_s_mem());
  SSL_set_bio(ssl, BIO_new(BIO_s_mem()), out);
  EXPECT_NE(SSL_connect(ssl), 1);  // waits for the server, its hello written
  char *bytes = nullptr;
  const long size = BIO_get_mem_data(out, &bytes);
  QByteArray hello = QByteArray(bytes, static_cast<qsizetype>(size)).mid(5);  // past the record's header
  SSL_free(ssl);
  SSL_CTX_free(ctx);
  const auto groups = [](const QByteArray &b, qsizetype n) {
    return OfferedGroups(reinterpret_cast<const unsigned char *>(b.constData()), static_cast<size_t>(n));
  };
  const std::vector<quint16> want{25, 29, 23};
  ASSERT_EQ(groups(hello, hello.size()), want);
  for (qsizetype cut = 0; cut < hello.size(); ++cut) {
    const std::vector<quint16> got = groups(hello, cut);
    EXPECT_TRUE(got.size() <= want.size() && std::equal(got.begin(), got.end(), want.begin())) << "cut at " << cut;
  }
  hello[0] = 2;  // a server's hello
  EXPECT_EQ(groups(hello, hello.size()), std::vector<quint16>());
}

TEST(TlsCertificates, CheckedAgainstTheTrustStoreAndTheHostBeforeTheLogin) {
  const TestCertificates &c = certificates();
  ASSERT_TRUE(c.ok);
  TrustAuthority trust(c.authority);
  const struct {
    const char *name;
    const TestCertificate &certificate;
    QString trusted;  // the fingerprint the user trusts
    bool connects;
    const char *problem;
    bool changed;
  } cases[] = {
      {"signed for the host", c.server, QString(), true, "", false},
      {"signed for another name", c.otherName, QString(), false, "it is made out to other.example, not to 127.0.0.1",
       false},
      {"self-signed", c.selfSigned, QString(), false, "self-signed certificate", false},
      {"self-signed and trusted", c.selfSigned, c.selfSigned.fingerprint, true, "self-signed certificate", false},
      {"trusted in another form", c.selfSigned, NormalizeFingerprint(c.selfSigned.fingerprint).toLower(), true,
       "self-signed certificate", false},
      {"self-signed, another one trusted", c.selfSigned, c.otherName.fingerprint, false, "self-signed certificate",
       true},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.name);
    TlsServer s(k.certificate);
    ASSERT_TRUE(s.started);
    Watchdog dog(s.ftp, 15000);
    s.ftp.SetTrustedCertificate(k.trusted);
    EXPECT_EQ(s.ftp.Connect(), k.connects) << s.ftp.LastErrorString().toStdString();
    const TlsCertificate &seen = s.ftp.Certificate();
    EXPECT_EQ(seen.Fingerprint, k.certificate.fingerprint);
    EXPECT_EQ(seen.Problem, QLatin1String(k.problem));
    EXPECT_EQ(seen.Verified, QLatin1String(k.problem).isEmpty());
    EXPECT_TRUE(seen.Subject.contains(QStringLiteral("Vornix Test"))) << seen.Subject.toStdString();
    EXPECT_TRUE(seen.NotBefore.isValid() && seen.NotBefore < seen.NotAfter);
    const QStringList received = s.server.receivedCommands();
    if (k.connects) {
      EXPECT_TRUE(received.contains(QStringLiteral("USER anonymous"))) << received.join('|').toStdString();
    } else {
      EXPECT_EQ(s.ftp.LastError(), errCertificate);
      EXPECT_EQ(s.ftp.CertificateChanged(), k.changed);
      EXPECT_TRUE(s.ftp.LastErrorString().contains(QLatin1String(k.problem))) << s.ftp.LastErrorString().toStdString();
      EXPECT_FALSE(s.ftp.Connected());
      // The server heard nothing after AUTH TLS: no login name, no password.
      EXPECT_EQ(received, QStringList{QStringLiteral("AUTH TLS")});
    }
    s.ftp.Disconnect();
  }
}

// With TLS required, a server that does not offer it hears neither the
// login name nor the password; with TLS if offered, the login goes on in
// plain FTP.
TEST(TlsDialogue, RequiredTlsIsNeverDroppedAndOfferedTlsIsOptional) {
  for (const TlsMode mode : {TlsMode::Require, TlsMode::Auto}) {
    const bool required = mode == TlsMode::Require;
    SCOPED_TRACE(required ? "require" : "auto");
    std::vector<Step> script = {say("220 plain server\r\n"), expect("AUTH TLS"),
                                say("500 'AUTH TLS': command not understood\r\n")};
    if (!required) script = script + std::vector<Step>{expect("USER bob"), say("331 pw\r\n"), expect("PASS pw"),
                                                       say("230 ok\r\n"), expect("SYST"), say("215 UNIX\r\n")};
    FakeFtpServer server(script);
    WaitingFtp ftp;
    aim(ftp, server.port());
    ftp.SetSecurity(mode);
    Watchdog dog(ftp);
    EXPECT_EQ(ftp.Connect(), !required);
    EXPECT_FALSE(ftp.TlsUsed());
    if (required) {
      EXPECT_EQ(ftp.LastError(), errTlsRequired);
      EXPECT_TRUE(ftp.LastErrorString().contains(QLatin1String("password were not sent")));
      EXPECT_FALSE(ftp.Connected());
    }
    ftp.Disconnect();
    EXPECT_TRUE(server.waitHangUp());
    EXPECT_EQ(server.problems(), QStringList());
    EXPECT_EQ(server.commands(), required ? QStringList{QStringLiteral("AUTH TLS")} : QStringList{"AUTH TLS"} + kLogin);
  }
}

// A server that agrees to TLS and then does not speak it, or whose agreement
// comes with more text ahead of the handshake (text someone else may have
// put there to be read as the server's), ends the connection before the
// login.
TEST(TlsDialogue, BrokenTlsAfterItsAgreementEndsBeforeTheLogin) {
  const struct {
    const char *name;
    std::vector<Step> script;
    tFtpError error;
  } cases[] = {
      {"plain text instead of a handshake",
       {say("220 hi\r\n"), expect("AUTH TLS"), say("234 go ahead\r\n"), pause(100),
        say("230 you are logged in, go on\r\n"), pause(300), hangUp()},
       errTlsFailed},
      {"closes instead of a handshake",
       {say("220 hi\r\n"), expect("AUTH TLS"), say("234 go ahead\r\n"), pause(100), hangUp()},
       errTlsFailed},
      {"text after the agreement", {say("220 hi\r\n"), expect("AUTH TLS"), say("234 go ahead\r\n230 welcome\r\n"),
                                   pause(300), hangUp()},
       errProtocolError},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    FakeFtpServer server(c.script);
    WaitingFtp ftp;
    aim(ftp, server.port());
    ftp.SetSecurity(TlsMode::Auto);
    Recorder r;
    r.attach(ftp);
    Watchdog dog(ftp);
    EXPECT_FALSE(ftp.Connect());
    EXPECT_EQ(ftp.LastError(), c.error) << ftp.LastErrorString().toStdString();
    EXPECT_FALSE(ftp.Connected());
    EXPECT_EQ(r.indexOf(infCommandSent, QStringLiteral("USER")), -1);
    EXPECT_EQ(r.indexOf(infCommandSent, QStringLiteral("PASS")), -1);
    EXPECT_TRUE(server.waitScript());
    for (const QString &command : server.commands()) EXPECT_FALSE(command.startsWith(QLatin1String("USER")));
  }
}

// Cancelling an encrypted upload resets its data connection without TLS's
// orderly end, so the server never takes the part it got for the file.
TEST(TlsUploadAbort, AbortMidFileNeverLooksComplete) {
  TlsServer s(certificates().server);
  ASSERT_TRUE(s.started);
  Watchdog dog(s.ftp, 30000);
  s.ftp.SetTrustedCertificate(certificates().server.fingerprint);
  ASSERT_TRUE(s.ftp.Connect());
  ASSERT_TRUE(s.ftp.ChangeDir(s.server.uploadDir()));
  const QByteArray body = pattern(64 << 20);
  int blocks = 0;
  s.ftp.OnFtpInfo = [&](QObject *, tFtpInfo info, const QString &) {
    if (info == infProgress && ++blocks == 200) s.ftp.Abort();
  };
  EXPECT_FALSE(s.ftp.Put(localFile(QStringLiteral("big.bin"), body), QStringLiteral("big.bin")));
  EXPECT_EQ(s.ftp.LastError(), errCanceled);
  EXPECT_GT(blocks, 0);
  pumpFor(300);
  EXPECT_LT(s.stored(QStringLiteral("big.bin")).size(), body.size());
  s.ftp.Disconnect();
}

namespace {

// ProFTPD with TLS and its default of data connections that must resume the
// control connection's session, and a component aimed at it.
struct ProftpdTls {
  explicit ProftpdTls(bool tls13Only) : server(RealFtpServer::Kind::Proftpd) {
    server.setTls({certificates().server.certFile, certificates().server.keyFile, false, tls13Only});
    QString why;
    started = server.start(why);
    EXPECT_TRUE(started) << why.toStdString();
    ftp.SetServer(QStringLiteral("127.0.0.1"));
    ftp.SetPort(server.port());
    ftp.SetUserName(server.user());
    ftp.SetUserPassword(server.password());
    ftp.SetSecurity(TlsMode::Require);
    ftp.SetTrustedCertificate(certificates().server.fingerprint);
    recorder.attach(ftp);
  }
  int refusals() const { return static_cast<int>(server.tlsLog().count("did not reuse TLS session")); }

  RealFtpServer server;
  WaitingFtp ftp;
  Recorder recorder;
  bool started = false;
};

}  // namespace

// ProFTPD over TLS 1.3 hands the control connection two single-use tickets,
// so the third data connection cannot resume and is refused. The engine
// connects again with TLS 1.2, back into the folder it was in, and sends that
// file again: every file arrives, and it says so once. A session limited to
// TLS 1.2 from the start is never refused; passive and active alike, and a
// download after the change too.
TEST(TlsSessionReuse, ProftpdRefusingTls13DataConnectionsGetsTls12) {
  for (const ConnectionMode mode : {ConnectionMode::Passive, ConnectionMode::Active}) {
    SCOPED_TRACE(mode == ConnectionMode::Passive ? "passive" : "active");
    ProftpdTls s(false);
    ASSERT_TRUE(s.started);
    Watchdog dog(s.ftp, 60000);
    s.ftp.SetConnectionMode(mode);
    ASSERT_TRUE(s.ftp.Connect()) << s.ftp.LastErrorString().toStdString();
    ASSERT_TRUE(s.ftp.ChangeDir(s.server.uploadDir()));
    for (int i = 0; i < 5; ++i) {
      const QString name = QStringLiteral("f%1.bin").arg(i);
      EXPECT_TRUE(s.ftp.Put(localFile(name, pattern(30000 + i, i)), name))
          << i << ": " << s.ftp.LastErrorString().toStdString();
      EXPECT_EQ(vxtest::readFile(s.server.uploadPath() + QLatin1Char('/') + name), pattern(30000 + i, i)) << name.toStdString();
    }
    QByteArray back;
    EXPECT_TRUE(s.ftp.Get(QStringLiteral("f1.bin"), back, 1 << 20)) << s.ftp.LastErrorString().toStdString();
    EXPECT_EQ(back, pattern(30001, 1));
    EXPECT_TRUE(s.ftp.TlsFellBack());
    EXPECT_EQ(s.recorder.count(infTlsFellBack), 1);
    EXPECT_EQ(s.refusals(), 1);
    EXPECT_EQ(s.ftp.WorkingConnectionMode(), mode);
    s.ftp.Disconnect();

    s.ftp.SetLimitTls12(true);
    ASSERT_TRUE(s.ftp.Connect());
    ASSERT_TRUE(s.ftp.ChangeDir(s.server.uploadDir()));
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(s.ftp.Put(localFile(QStringLiteral("g.bin"), pattern(100, i)), QStringLiteral("g%1.bin").arg(i)));
    EXPECT_FALSE(s.ftp.TlsFellBack());
    EXPECT_EQ(s.refusals(), 1);
    s.ftp.Disconnect();
  }
}

// A server that speaks TLS 1.3 alone and wants the session reused cannot
// take a third file: the failure says why, in the server's words too, and
// never that the server merely did not store the file.
TEST(TlsSessionReuse, WhenTls12CannotHelpTheRefusalSaysWhy) {
  ProftpdTls s(true);
  ASSERT_TRUE(s.started);
  Watchdog dog(s.ftp, 60000);
  ASSERT_TRUE(s.ftp.Connect()) << s.ftp.LastErrorString().toStdString();
  ASSERT_TRUE(s.ftp.ChangeDir(s.server.uploadDir()));
  bool failed = false;
  for (int i = 0; i < 4 && !failed; ++i)
    failed = !s.ftp.Put(localFile(QStringLiteral("h.bin"), pattern(1000, i)), QStringLiteral("h%1.bin").arg(i));
  ASSERT_TRUE(failed);
  const QString why = s.ftp.LastErrorString();
  EXPECT_TRUE(why.startsWith(
      QStringLiteral("The server refused the data connection because it wants the TLS session reused")))
      << why.toStdString();
  EXPECT_FALSE(why.contains(QStringLiteral("did not store")));
}
