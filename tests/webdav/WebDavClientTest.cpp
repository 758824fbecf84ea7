// The web-folder client against Debian's Apache with mod_dav on loopback:
// what it sends arrives byte for byte, the login and certificate rules hold
// before anything is sent, and Cancel or a silent server end an operation
// at once or within the idle time-out.

#include "webdav/WebDavClient.h"

#include "tests/ftp/support/TestCertificates.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"
#include "tests/webdav/support/ApacheServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

using davtest::ApacheServer;
using vx::HttpError;
using vx::WebDavClient;

namespace {

struct Started {
  std::unique_ptr<ApacheServer> server = std::make_unique<ApacheServer>();
  QString why;
  bool ok = false;
};

Started startApache(ApacheServer::Login login, bool tls = false, const ftptest::TestCertificate *certificate = nullptr,
                    const std::function<void(ApacheServer &)> &setUp = {}) {
  Started s;
  s.server->setLogin(login);
  if (tls) {
    const auto &certs = ftptest::TestCertificates::get();
    if (!certs.ok) {
      s.why = certs.why;
      return s;
    }
    const ftptest::TestCertificate &c = certificate ? *certificate : certs.server;
    s.server->setCertificate(c.certFile, c.keyFile);
  }
  if (setUp) setUp(*s.server);
  s.ok = s.server->start(s.why);
  return s;
}

// Runs one operation to its end; false (and a failed test) past the bound.
bool run(WebDavClient &dav, const std::function<void()> &op, const char *what) {
  bool done = false;
  const auto c = QObject::connect(&dav, &WebDavClient::done, [&] { done = true; });
  op();
  const bool ended = vxtest::waitUntil([&] { return done; }, what);
  QObject::disconnect(c);
  return ended;
}

QByteArray randomBytes(int size) {
  QByteArray b(size, Qt::Uninitialized);
  for (char &c : b) c = static_cast<char>(QRandomGenerator::global()->bounded(256));
  return b;
}

void setUp(WebDavClient &dav, const ApacheServer &server, bool tls, const QString &folder = QStringLiteral("site/")) {
  dav.Base = QUrl(server.davUrl(tls) + folder);
  dav.UserName = server.user();
  dav.Password = server.password();
  dav.IdleTimeOutMs = 10000;
}

}  // namespace

// Over each login and each kind of connection, a first publish's moves: the
// missing folder is told, made, files go under temporary names and are moved
// into place (over an older file too), the listing and sizes tell what is
// there, a file comes back as it went, and one is deleted.
TEST(WebDav, PublishesByteForByteUnderEachLogin) {
  struct Case {
    const char *name;
    ApacheServer::Login login;
    bool tls;
  } cases[] = {
      {"Digest over http", ApacheServer::Login::Digest, false},
      {"Basic over https", ApacheServer::Login::Basic, true},
      {"Digest over https", ApacheServer::Login::Digest, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Started s = startApache(c.login, c.tls);
    ASSERT_TRUE(s.ok) << s.why.toStdString();
    ApacheServer &server = *s.server;
    WebDavClient dav;
    setUp(dav, server, c.tls);
    if (c.tls) dav.TrustedCertificate = ftptest::TestCertificates::get().server.fingerprint;

    ASSERT_TRUE(run(dav, [&] { dav.Connect(); }, "Connect"));
    ASSERT_TRUE(dav.Ok()) << dav.ErrorText().toStdString();
    EXPECT_TRUE(dav.FolderMissing());
    ASSERT_TRUE(run(dav, [&] { dav.MakeFolder({}); }, "MKCOL of the folder"));
    ASSERT_TRUE(dav.Ok()) << dav.ErrorText().toStdString();
    ASSERT_TRUE(run(dav, [&] { dav.MakeFolder(QStringLiteral("graphics")); }, "MKCOL"));
    ASSERT_TRUE(dav.Ok()) << dav.ErrorText().toStdString();
    // Made twice: still made.
    ASSERT_TRUE(run(dav, [&] { dav.MakeFolder(QStringLiteral("graphics")); }, "MKCOL again"));
    EXPECT_TRUE(dav.Ok()) << dav.ErrorText().toStdString();

    const QString local = vxtest::scratchDir() + QStringLiteral("/dav-local");
    const QByteArray picture = randomBytes(300 * 1024);
    const QByteArray page = "<html>\r\n<body>first</body></html>\r\n";
    vxtest::writeFile(local + QStringLiteral("/a.jpg"), picture);
    vxtest::writeFile(local + QStringLiteral("/page.html"), page);
    const QString pageName = QStringLiteral("my page \u00e9.html");
    for (const auto &[file, remote] : {std::pair{QStringLiteral("a.jpg"), QStringLiteral("graphics/a.jpg")},
                                       std::pair{QStringLiteral("page.html"), pageName}}) {
      const QString temporary = remote + QStringLiteral(".vxexpress-tmp");
      ASSERT_TRUE(run(dav, [&] { dav.Put(local + QLatin1Char('/') + file, temporary); }, "PUT"));
      ASSERT_TRUE(dav.Ok()) << dav.ErrorText().toStdString();
      ASSERT_TRUE(run(dav, [&] { dav.Move(temporary, remote); }, "MOVE"));
      ASSERT_TRUE(dav.Ok()) << dav.ErrorText().toStdString();
    }
    const QString site = server.davRoot() + QStringLiteral("/site/");
    EXPECT_EQ(vxtest::readFile(site + QStringLiteral("graphics/a.jpg")), picture);
    EXPECT_EQ(vxtest::readFile(site + pageName), page);

    // A second version moves over the first.
    const QByteArray second = "<html><body>second</body></html>";
    vxtest::writeFile(local + QStringLiteral("/page.html"), second);
    ASSERT_TRUE(run(dav, [&] { dav.Put(local + QStringLiteral("/page.html"), QStringLiteral("new.tmp")); }, "PUT"));
    ASSERT_TRUE(run(dav, [&] { dav.Move(QStringLiteral("new.tmp"), pageName); }, "MOVE over"));
    ASSERT_TRUE(dav.Ok()) << dav.ErrorText().toStdString();
    EXPECT_EQ(vxtest::readFile(site + pageName), second);

    ASSERT_TRUE(run(dav, [&] { dav.Stat(QStringLiteral("graphics/a.jpg")); }, "PROPFIND of a file"));
    ASSERT_TRUE(dav.Ok()) << dav.ErrorText().toStdString();
    EXPECT_EQ(dav.Size(), picture.size());
    ASSERT_TRUE(run(dav, [&] { dav.Stat(QStringLiteral("gone.jpg")); }, "PROPFIND of nothing"));
    EXPECT_FALSE(dav.Ok());
    EXPECT_EQ(dav.Status(), 404);

    ASSERT_TRUE(run(dav, [&] { dav.List({}); }, "PROPFIND of the folder"));
    ASSERT_TRUE(dav.Ok()) << dav.ErrorText().toStdString();
    QStringList names;
    for (const vx::WebDavEntry &e : dav.Entries())
      names << e.name + (e.folder ? QStringLiteral("/") : QStringLiteral(" %1").arg(e.size));
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("graphics/"), pageName + QStringLiteral(" %1").arg(second.size())}));

    ASSERT_TRUE(run(dav, [&] { dav.Get(QStringLiteral("graphics/a.jpg"), 1 << 20); }, "GET"));
    ASSERT_TRUE(dav.Ok()) << dav.ErrorText().toStdString();
    EXPECT_EQ(dav.Bytes(), picture);
    ASSERT_TRUE(run(dav, [&] { dav.Get(QStringLiteral("graphics/a.jpg"), 1000); }, "GET over its limit"));
    EXPECT_FALSE(dav.Ok());
    EXPECT_EQ(dav.NetError(), HttpError::TooLarge);

    ASSERT_TRUE(run(dav, [&] { dav.Delete(QStringLiteral("graphics/a.jpg")); }, "DELETE"));
    ASSERT_TRUE(dav.Ok()) << dav.ErrorText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(site + QStringLiteral("graphics/a.jpg")));

    // The login went with every request after the first answer: one
    // refusal asking for it, not one a request.
    int refusals = 0;
    for (const QString &r : server.requests())
      if (r.endsWith(QLatin1String(" 401"))) ++refusals;
    EXPECT_EQ(refusals, 1) << server.requests().join(QLatin1Char('\n')).toStdString();
  }
}

// A wrong password is refused; a Basic login over plain http is asked about
// before the password goes, and a "no" sends nothing.
TEST(WebDav, LoginRules) {
  Started s = startApache(ApacheServer::Login::Basic);
  ASSERT_TRUE(s.ok) << s.why.toStdString();
  ApacheServer &server = *s.server;
  const QString file = vxtest::scratchDir() + QStringLiteral("/login.html");
  vxtest::writeFile(file, "x");

  {
    // Nobody to ask: no.
    WebDavClient dav;
    setUp(dav, server, false);
    ASSERT_TRUE(run(dav, [&] { dav.Put(file, QStringLiteral("a.html")); }, "PUT without a question's listener"));
    EXPECT_FALSE(dav.Ok());
    EXPECT_EQ(dav.NetError(), HttpError::PlainPassword);
  }
  {
    WebDavClient dav;
    setUp(dav, server, false, {});
    bool asked = false;
    QObject::connect(&dav, &WebDavClient::plainPasswordWanted, [&] {
      asked = true;
      QMetaObject::invokeMethod(&dav, [&] { dav.AnswerPlainPassword(false); }, Qt::QueuedConnection);
    });
    ASSERT_TRUE(run(dav, [&] { dav.Put(file, QStringLiteral("a.html")); }, "PUT, declined"));
    EXPECT_TRUE(asked);
    EXPECT_FALSE(dav.Ok());
    EXPECT_TRUE(dav.Declined());
    EXPECT_FALSE(QFileInfo::exists(server.davRoot() + QStringLiteral("/a.html")));
    for (const QString &r : server.requests()) EXPECT_FALSE(r.endsWith(QLatin1String(" 201"))) << r.toStdString();
  }
  {
    WebDavClient dav;
    setUp(dav, server, false, {});
    QObject::connect(&dav, &WebDavClient::plainPasswordWanted, [&] { dav.AnswerPlainPassword(true); });
    ASSERT_TRUE(run(dav, [&] { dav.Put(file, QStringLiteral("a.html")); }, "PUT, allowed"));
    EXPECT_TRUE(dav.Ok()) << dav.ErrorText().toStdString();
    EXPECT_TRUE(dav.PlainPasswordAllowed);
    EXPECT_EQ(vxtest::readFile(server.davRoot() + QStringLiteral("/a.html")), "x");
  }
  {
    WebDavClient dav;
    setUp(dav, server, false, {});
    dav.PlainPasswordAllowed = true;
    dav.Password = QStringLiteral("wrong");
    ASSERT_TRUE(run(dav, [&] { dav.Connect(); }, "Connect with a wrong password"));
    EXPECT_FALSE(dav.Ok());
    EXPECT_EQ(dav.NetError(), HttpError::LoginRefused);
  }
}

// A certificate the trust store does not vouch for is asked about as soon
// as the connection is secured, before the request goes: a "no" leaves not
// even a request in the server's log. One the authority signed passes
// without a question, unless it names another host.
TEST(WebDav, CertificateRules) {
  const auto &certs = ftptest::TestCertificates::get();
  ASSERT_TRUE(certs.ok) << certs.why.toStdString();
  const QString file = vxtest::scratchDir() + QStringLiteral("/cert.html");
  vxtest::writeFile(file, "c");
  {
    Started s = startApache(ApacheServer::Login::Basic, true, &certs.selfSigned);
    ASSERT_TRUE(s.ok) << s.why.toStdString();
    WebDavClient dav;
    setUp(dav, *s.server, true, {});
    QList<vx::TlsCertificate> asked;
    bool trust = false;
    QObject::connect(&dav, &WebDavClient::certificateUnknown, [&](const vx::TlsCertificate &c, bool changed) {
      EXPECT_FALSE(changed);
      asked.append(c);
      QMetaObject::invokeMethod(&dav, [&] { dav.AnswerCertificate(trust); }, Qt::QueuedConnection);
    });
    ASSERT_TRUE(run(dav, [&] { dav.Put(file, QStringLiteral("c.html")); }, "PUT, certificate refused"));
    EXPECT_FALSE(dav.Ok());
    EXPECT_TRUE(dav.Declined());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(vx::SameFingerprint(asked[0].Fingerprint, certs.selfSigned.fingerprint));
    EXPECT_TRUE(s.server->requests().isEmpty()) << s.server->requests().join(QLatin1Char('\n')).toStdString();

    trust = true;
    ASSERT_TRUE(run(dav, [&] { dav.Put(file, QStringLiteral("c.html")); }, "PUT, certificate trusted"));
    EXPECT_TRUE(dav.Ok()) << dav.ErrorText().toStdString();
    EXPECT_TRUE(vx::SameFingerprint(dav.TrustedCertificate, certs.selfSigned.fingerprint));
    EXPECT_EQ(vxtest::readFile(s.server->davRoot() + QStringLiteral("/c.html")), "c");

    // Another server's certificate where this one was trusted: a change.
    WebDavClient other;
    setUp(other, *s.server, true, {});
    other.TrustedCertificate = certs.server.fingerprint;
    bool changed = false;
    QObject::connect(&other, &WebDavClient::certificateUnknown, [&](const vx::TlsCertificate &, bool c) {
      changed = c;
      other.AnswerCertificate(false);
    });
    ASSERT_TRUE(run(other, [&] { other.Connect(); }, "Connect, certificate changed"));
    EXPECT_TRUE(changed);
  }
  {
    ftptest::TrustAuthority authority(certs.authority);
    Started s = startApache(ApacheServer::Login::Basic, true, &certs.server);
    ASSERT_TRUE(s.ok) << s.why.toStdString();
    WebDavClient dav;
    setUp(dav, *s.server, true, {});
    // Without a listener a question would fail the Connect.
    ASSERT_TRUE(run(dav, [&] { dav.Connect(); }, "Connect to a vouched-for server"));
    EXPECT_TRUE(dav.Ok()) << dav.ErrorText().toStdString();
  }
  {
    ftptest::TrustAuthority authority(certs.authority);
    Started s = startApache(ApacheServer::Login::Basic, true, &certs.otherName);
    ASSERT_TRUE(s.ok) << s.why.toStdString();
    WebDavClient dav;
    setUp(dav, *s.server, true, {});
    ASSERT_TRUE(run(dav, [&] { dav.Connect(); }, "Connect to a certificate of another host"));
    EXPECT_FALSE(dav.Ok());
    EXPECT_EQ(dav.NetError(), HttpError::Certificate);
    EXPECT_TRUE(dav.ErrorText().contains(QLatin1String("mismatch"))) << dav.ErrorText().toStdString();
  }
}

// A server that will not move over a file refuses with its status, and the
// file there stays as it was; a folder that takes no files refuses a PUT.
TEST(WebDav, RefusalsLeaveWhatIsThere) {
  Started s = startApache(ApacheServer::Login::Digest, false, nullptr, [](ApacheServer &a) {
    a.refuseMoveOverFile();
    a.setReadOnlyFolder(QStringLiteral("locked"));
  });
  ASSERT_TRUE(s.ok) << s.why.toStdString();
  ApacheServer &server = *s.server;
  vxtest::writeFile(server.davRoot() + QStringLiteral("/page.html"), "old");
  QDir().mkpath(server.davRoot() + QStringLiteral("/locked"));
  server.handOver(server.davRoot());
  const QString file = vxtest::scratchDir() + QStringLiteral("/refused.html");
  vxtest::writeFile(file, "new");

  WebDavClient dav;
  setUp(dav, server, false, {});
  ASSERT_TRUE(run(dav, [&] { dav.Put(file, QStringLiteral("page.tmp")); }, "PUT"));
  ASSERT_TRUE(dav.Ok()) << dav.ErrorText().toStdString();
  ASSERT_TRUE(run(dav, [&] { dav.Move(QStringLiteral("page.tmp"), QStringLiteral("page.html")); }, "MOVE over"));
  EXPECT_FALSE(dav.Ok());
  EXPECT_EQ(dav.NetError(), HttpError::None);
  EXPECT_EQ(dav.Status(), 412);
  EXPECT_TRUE(dav.ErrorText().contains(QLatin1String("412"))) << dav.ErrorText().toStdString();
  EXPECT_EQ(vxtest::readFile(server.davRoot() + QStringLiteral("/page.html")), "old");
  // Onto a name that is free it moves.
  ASSERT_TRUE(run(dav, [&] { dav.Move(QStringLiteral("page.tmp"), QStringLiteral("fresh.html")); }, "MOVE"));
  EXPECT_TRUE(dav.Ok()) << dav.ErrorText().toStdString();

  ASSERT_TRUE(run(dav, [&] { dav.Put(file, QStringLiteral("locked/x.html")); }, "PUT into a locked folder"));
  EXPECT_FALSE(dav.Ok());
  EXPECT_EQ(dav.Status(), 403);
  EXPECT_FALSE(QFileInfo::exists(server.davRoot() + QStringLiteral("/locked/x.html")));
}

// Cancel in the middle of a large PUT ends it at once, quietly: no done(),
// the name it was going to is not there, and the next operation works. A
// server that accepts and then says nothing fails within the idle time-out.
TEST(WebDav, CancelAndSilentServer) {
  Started s = startApache(ApacheServer::Login::Digest);
  ASSERT_TRUE(s.ok) << s.why.toStdString();
  ApacheServer &server = *s.server;
  const QString big = vxtest::scratchDir() + QStringLiteral("/big.bin");
  vxtest::writeFile(big, randomBytes(64 << 20));

  WebDavClient dav;
  setUp(dav, server, false, {});
  ASSERT_TRUE(run(dav, [&] { dav.Connect(); }, "Connect"));
  bool done = false;
  QObject::connect(&dav, &WebDavClient::done, [&] { done = true; });
  qint64 sent = 0;
  QObject::connect(&dav, &WebDavClient::progress, [&](qint64 n, qint64) { sent = n; });
  dav.Put(big, QStringLiteral("big.tmp"));
  ASSERT_TRUE(vxtest::waitUntil([&] { return sent > 0 || done; }, "the PUT under way"));
  ASSERT_FALSE(done) << dav.ErrorText().toStdString();
  dav.Abort();
  EXPECT_FALSE(dav.Busy());
  EXPECT_TRUE(dav.Cancelled());
  QCoreApplication::processEvents();
  EXPECT_FALSE(done);
  done = false;
  dav.Stat(QStringLiteral("big.tmp"));
  ASSERT_TRUE(vxtest::waitUntil([&] { return done; }, "PROPFIND after a Cancel"));
  EXPECT_EQ(dav.Status(), 404) << dav.ErrorText().toStdString();

  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  QList<QTcpSocket *> held;
  QObject::connect(&silent, &QTcpServer::newConnection, [&] { held.append(silent.nextPendingConnection()); });
  WebDavClient stalled;
  stalled.Base = QUrl(QStringLiteral("http://127.0.0.1:%1/dav/").arg(silent.serverPort()));
  stalled.IdleTimeOutMs = 300;
  ASSERT_TRUE(run(stalled, [&] { stalled.Connect(); }, "the idle time-out"));
  EXPECT_EQ(stalled.NetError(), HttpError::TimedOut);
  EXPECT_FALSE(held.isEmpty());
}
