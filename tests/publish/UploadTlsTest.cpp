// Uploads of a page over TLS against vsftpd with TLS forced: the question
// about a certificate nobody vouches for, the fingerprint the entry keeps, a
// changed certificate asked about again, and an entry that, once it has
// connected with TLS, refuses a server that no longer offers it.
#include "app/Strings.h"
#include "document/PageResources.h"
#include "publish/ServerList.h"
#include "publish/UploadRun.h"
#include "tests/ftp/support/FtpTestSupport.h"
#include "tests/ftp/support/RealFtpServer.h"
#include "tests/ftp/support/TestCertificates.h"
#include "tests/publish/support/UploadFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace vx;
using ftptest::RealFtpServer;
using ftptest::TestCertificate;
using ftptest::TestCertificates;

namespace {

struct Question {
  TlsCertificate certificate;
  bool changed = false;
};

// One run of the upload of a small page to `e` (stored first), answering the
// certificate question with `trust`; what it asked, said and did.
struct Outcome {
  bool ok = false;
  QList<Question> questions;
  QStringList messages, statuses;
};

// The page has `pictures` pictures, a.gif, b.gif and so on, of bytes made
// from `seed`.
Outcome upload(const tWWWServerType &stored, bool trust, int pictures = 1, quint32 seed = 9) {
  const QString html = vxtest::scratchDir() + QStringLiteral("/tls-page");
  QByteArray page;
  for (int i = 0; i < pictures; ++i) {
    const QString name = QStringLiteral("graphics/%1.gif").arg(QChar('a' + i));
    page += "<IMG SRC=\"" + name.toUtf8() + "\">\r\n";
    vxtest::writeFile(html + '/' + name, ftptest::pattern(200000 - i, seed + i));
  }
  vxtest::writeFile(html + QStringLiteral("/Page.html"), page);
  TServerList list;
  list.LoadServerList();
  list.ServerList.removeIf([&](const tWWWServerType &x) { return x.Name == stored.Name; });
  list.ServerList.append(stored);
  EXPECT_TRUE(list.SaveServerList());
  Outcome out;
  TUploadRun r;
  ftptest::Watchdog dog(r.ftp(), 30000);
  r.ServerEntry = TServerList::ReadServerEntry(stored.Name);
  r.PageFile = html + QStringLiteral("/Page.html");
  r.HtmlFolder = html;
  r.Resources = GatherResourcesFromFile(r.PageFile);
  QObject::connect(&r, &TUploadRun::message, [&](const QString &t) { out.messages << t; });
  QObject::connect(&r, &TUploadRun::status, [&](const QString &t) { out.statuses << t; });
  QObject::connect(&r, &TUploadRun::certificateQuestion, [&](const TlsCertificate &c, bool changed) {
    out.questions.append({c, changed});
    r.AnswerCertificate(trust);
  });
  out.ok = publishtest::upload(r);
  r.Close();
  return out;
}

tWWWServerType entryFor(const RealFtpServer &server, const QString &name) {
  tWWWServerType e;
  e.Name = name;
  e.Address = QStringLiteral("127.0.0.1:%1").arg(server.port());
  e.UserName = server.user();
  e.Password = server.password();
  e.Directory = server.uploadDir();
  return e;
}

std::unique_ptr<RealFtpServer> tlsServer(const TestCertificate &c) {
  auto s = std::make_unique<RealFtpServer>(RealFtpServer::Kind::Vsftpd);
  QString why;
  EXPECT_TRUE(ftptest::startWithTls(*s, c, why)) << why.toStdString();
  return s;
}

}  // namespace

// The first upload asks about the self-signed certificate and, trusted,
// keeps its fingerprint and from then on requires TLS; the next asks
// nothing. When the server shows another certificate, the question comes
// again and says so; a No sends nothing, not even the login, and keeps the
// old fingerprint.
TEST(UploadTls, TrustedOnceThenAskedAgainWhenTheCertificateChanges) {
  const TestCertificates &c = TestCertificates::get();
  ASSERT_TRUE(c.ok) << c.why.toStdString();
  auto server = tlsServer(c.selfSigned);
  const tWWWServerType e = entryFor(*server, QStringLiteral("Secure"));

  Outcome first = upload(e, true);
  EXPECT_TRUE(first.ok) << first.messages.join('|').toStdString();
  ASSERT_EQ(first.questions.size(), 1);
  EXPECT_FALSE(first.questions[0].changed);
  EXPECT_EQ(first.questions[0].certificate.Fingerprint, c.selfSigned.fingerprint);
  tWWWServerType kept = TServerList::ReadServerEntry(e.Name);
  EXPECT_EQ(kept.TrustedCertificate, c.selfSigned.fingerprint);
  EXPECT_EQ(kept.TLS, QStringLiteral("require"));
  EXPECT_EQ(vxtest::readFile(server->uploadPath() + QStringLiteral("/graphics/a.gif")), ftptest::pattern(200000, 9));

  Outcome second = upload(kept, true);
  EXPECT_TRUE(second.ok);
  EXPECT_TRUE(second.questions.isEmpty());

  // Another certificate at the same address.
  auto changed = tlsServer(c.otherName);
  kept.Address = QStringLiteral("127.0.0.1:%1").arg(changed->port());
  kept.Directory = changed->uploadDir();
  Outcome declined = upload(kept, false);
  EXPECT_FALSE(declined.ok);
  ASSERT_EQ(declined.questions.size(), 1);
  EXPECT_TRUE(declined.questions[0].changed);
  EXPECT_TRUE(declined.messages.isEmpty()) << declined.messages.join('|').toStdString();
  EXPECT_EQ(declined.statuses.last(), LoadStr(203));
  EXPECT_TRUE(changed->receivedCommands().filter(QStringLiteral("USER")).isEmpty());
  EXPECT_EQ(TServerList::ReadServerEntry(e.Name).TrustedCertificate, c.selfSigned.fingerprint);
  const QString question =
      TUploadRun::CertificateQuestion(kept.Address, declined.questions[0].certificate, true);
  EXPECT_TRUE(question.startsWith(LoadStr(242).arg(kept.Address, QStringLiteral("unable to verify the first certificate"))))
      << question.toStdString();
  EXPECT_TRUE(question.contains(c.otherName.fingerprint));

  Outcome accepted = upload(kept, true);
  EXPECT_TRUE(accepted.ok) << accepted.messages.join('|').toStdString();
  EXPECT_EQ(TServerList::ReadServerEntry(e.Name).TrustedCertificate, c.otherName.fingerprint);
}

// An entry that has connected with TLS does not log in to a server at its
// address that no longer offers TLS (as when someone on the way strips the
// offer): the message says that nothing of the login was sent.
TEST(UploadTls, OnceSecuredAPlainServerIsRefused) {
  const TestCertificates &c = TestCertificates::get();
  ASSERT_TRUE(c.ok) << c.why.toStdString();
  auto secure = tlsServer(c.selfSigned);
  tWWWServerType e = entryFor(*secure, QStringLiteral("Downgraded"));
  e.TrustedCertificate = c.selfSigned.fingerprint;
  ASSERT_TRUE(upload(e, false).ok);
  e = TServerList::ReadServerEntry(e.Name);
  ASSERT_EQ(e.TLS, QStringLiteral("require"));

  RealFtpServer plain(RealFtpServer::Kind::Vsftpd);
  QString why;
  ASSERT_TRUE(plain.start(why)) << why.toStdString();
  e.Address = QStringLiteral("127.0.0.1:%1").arg(plain.port());
  const Outcome o = upload(e, true);
  EXPECT_FALSE(o.ok);
  EXPECT_TRUE(o.questions.isEmpty());
  ASSERT_EQ(o.messages.size(), 1);
  EXPECT_TRUE(o.messages[0].contains(QStringLiteral("password were not sent"))) << o.messages[0].toStdString();
  EXPECT_FALSE(o.messages[0].contains(LoadStr(212)));
}

// How an entry's connection is secured, from its TLS value and its address.
TEST(UploadTls, SecurityOfAnEntry) {
  const struct {
    const char *tls, *address;
    TlsMode mode;
  } cases[] = {
      {"", "ftp.example.com", TlsMode::Auto},           {"auto", "ftp.example.com:21", TlsMode::Auto},
      {"REQUIRE", "ftp.example.com", TlsMode::Require}, {"off", "ftp.example.com", TlsMode::Off},
      {"implicit", "ftp.example.com", TlsMode::Implicit}, {"", "ftp.example.com:990", TlsMode::Implicit},
      {"require", "ftps://ftp.example.com/", TlsMode::Implicit}, {"off", "ftp.example.com:990", TlsMode::Off},
      {"something newer", "[2001:db8::1]:990", TlsMode::Implicit},
  };
  for (const auto &k : cases) {
    tWWWServerType e;
    e.TLS = QLatin1String(k.tls);
    e.Address = QLatin1String(k.address);
    EXPECT_EQ(TUploadRun::SecurityFor(e), k.mode) << k.tls << " " << k.address;
  }
}

// ProFTPD over TLS 1.3 refuses the third data connection of a session, which
// cannot resume: the upload goes on over TLS 1.2 and sends every file, the
// user is told once, and the entry keeps TLSData=1.2, so the next upload
// speaks TLS 1.2 from the start and meets no refusal.
TEST(UploadTls, AServerRefusingTls13DataConnectionsIsRememberedForTls12) {
  const TestCertificates &c = TestCertificates::get();
  ASSERT_TRUE(c.ok) << c.why.toStdString();
  RealFtpServer server(RealFtpServer::Kind::Proftpd);
  server.setTls({c.selfSigned.certFile, c.selfSigned.keyFile});
  QString why;
  ASSERT_TRUE(server.start(why)) << why.toStdString();
  tWWWServerType e = entryFor(server, QStringLiteral("Strict"));
  e.TrustedCertificate = c.selfSigned.fingerprint;

  const Outcome first = upload(e, false, 4);
  EXPECT_TRUE(first.ok) << first.messages.join('|').toStdString();
  EXPECT_EQ(first.messages.filter(QStringLiteral("TLS 1.2")).size(), 1) << first.messages.join('|').toStdString();
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(vxtest::readFile(server.uploadPath() + QStringLiteral("/graphics/%1.gif").arg(QChar('a' + i))) ==
                ftptest::pattern(200000 - i, 9 + i))
        << i;
  const tWWWServerType kept = TServerList::ReadServerEntry(e.Name);
  EXPECT_EQ(kept.TLSData, QStringLiteral("1.2"));
  EXPECT_EQ(kept.TLS, QStringLiteral("require"));
  EXPECT_EQ(server.tlsLog().count("did not reuse TLS session"), 1);

  const Outcome second = upload(kept, false, 4, 30);
  EXPECT_TRUE(second.ok) << second.messages.join('|').toStdString();
  EXPECT_TRUE(second.messages.filter(QStringLiteral("TLS 1.2")).isEmpty());
  EXPECT_TRUE(vxtest::readFile(server.uploadPath() + QStringLiteral("/graphics/d.gif")) == ftptest::pattern(199997, 33));
  EXPECT_EQ(server.tlsLog().count("did not reuse TLS session"), 1);
}
