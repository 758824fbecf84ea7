// The SFTP component against Debian's OpenSSH server: log-in every way a
// user has, host keys known, unknown, changed and revoked, files arriving
// byte for byte, renames over live files, refusals that leave the session
// usable, and waits that end (the time-out, Cancel) without a hang.
#include "tests/sftp/support/SftpFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <csignal>

using namespace sftptest;
using vx::HostKeyAnswer;
using vx::HostKeyQuestion;
using sftptest::WaitingSftp;
using vx::SshError;

namespace {

QByteArray pattern(qint64 size, quint32 seed) {
  QByteArray b(size, Qt::Uninitialized);
  for (qint64 i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    b[i] = static_cast<char>(seed >> 16);
  }
  return b;
}

std::string text(const WaitingSftp &c) { return c.LastErrorString().toStdString(); }

// Every process below `pid`, from /proc.
QList<qint64> descendants(qint64 pid) {
  QList<qint64> all;
  const QList<QByteArray> children =
      vxtest::readFile(QStringLiteral("/proc/%1/task/%1/children").arg(pid)).simplified().split(' ');
  for (const QByteArray &c : children) {
    if (c.isEmpty()) continue;
    all.append(c.toLongLong());
    all += descendants(c.toLongLong());
  }
  return all;
}

class SftpClientTest : public SftpFixture {
 protected:
  QString local(const char *name, const QByteArray &bytes) {
    const QString path = home() + QStringLiteral("/files/") + QLatin1String(name);
    EXPECT_TRUE(vxtest::writeFile(path, bytes));
    return path;
  }
  QString remote(const QString &name) const { return server.root() + QLatin1Char('/') + name; }
};

// A whole session with the password: folders, a file of several
// megabytes arriving byte for byte with its progress, its size, a rename
// over a file that exists (in one step), and a delete.
TEST_F(SftpClientTest, PasswordSessionStoresRenamesAndDeletes) {
  prepare(Login::Password);
  VX_RETURN_IF_STOPPED();
  WaitingSftp c;
  setUpClient(c);
  ASSERT_TRUE(c.Connect()) << text(c);
  EXPECT_EQ(c.Session().LoggedInWith(), QStringLiteral("the password"));
  EXPECT_TRUE(c.HasExtension(QStringLiteral("posix-rename@openssh.com")));
  EXPECT_EQ(c.CurrentDirectory(), QDir(server.root()).canonicalPath());

  ASSERT_TRUE(c.MakeDir(QStringLiteral("site"))) << text(c);
  EXPECT_FALSE(c.MakeDir(QStringLiteral("site")));
  EXPECT_EQ(c.LastError(), SshError::Refused);
  ASSERT_TRUE(c.ChangeDir(QStringLiteral("site"))) << text(c);
  EXPECT_EQ(c.CurrentDirectory(), QDir(remote(QStringLiteral("site"))).canonicalPath());

  // More than the client keeps in flight (8 MiB), so part of it must be
  // acknowledged, and told, before the rest can go: on a fast loopback a
  // smaller file's acknowledgements may all come back at once.
  const QByteArray big = pattern(9 * 1024 * 1024 + 17, 1);
  QList<qint64> seen;
  c.OnProgress = [&](qint64 done, qint64 total) {
    EXPECT_EQ(total, big.size());
    if (!seen.isEmpty()) {
      EXPECT_GE(done, seen.last());
    }
    seen.append(done);
  };
  ASSERT_TRUE(c.Put(local("big.bin", big), QStringLiteral("big.bin"))) << text(c);
  EXPECT_EQ(vxtest::readFile(remote(QStringLiteral("site/big.bin"))), big);
  ASSERT_GE(seen.size(), 3);
  EXPECT_EQ(seen.first(), 0);
  EXPECT_EQ(seen.last(), big.size());
  c.OnProgress = nullptr;
  qint64 size = -1;
  ASSERT_TRUE(c.Size(QStringLiteral("big.bin"), size)) << text(c);
  EXPECT_EQ(size, big.size());

  ASSERT_TRUE(c.Put(local("new.html", "<p>new</p>\r\n"), QStringLiteral("new.html"))) << text(c);
  ASSERT_TRUE(c.Rename(QStringLiteral("new.html"), QStringLiteral("big.bin"))) << text(c);
  EXPECT_EQ(vxtest::readFile(remote(QStringLiteral("site/big.bin"))), QByteArray("<p>new</p>\r\n"));
  EXPECT_FALSE(QFileInfo::exists(remote(QStringLiteral("site/new.html"))));
  ASSERT_TRUE(c.Delete(QStringLiteral("big.bin"))) << text(c);
  EXPECT_FALSE(QFileInfo::exists(remote(QStringLiteral("site/big.bin"))));
  EXPECT_FALSE(c.Size(QStringLiteral("big.bin"), size));
  EXPECT_EQ(c.LastError(), SshError::Refused);
  EXPECT_TRUE(c.LastErrorString().contains(QLatin1String("No such file"))) << text(c);
  EXPECT_TRUE(c.Connected());
  c.Disconnect();
  EXPECT_FALSE(c.Connected());
  EXPECT_FALSE(c.Put(local("x", "x"), QStringLiteral("x")));
  EXPECT_EQ(c.LastError(), SshError::NotConnected);
}

// Refusals are answers, not failures of the session: each says what the
// server said, and the next call works. Names the protocol cannot carry
// are refused before anything is sent.
TEST_F(SftpClientTest, RefusalsLeaveTheSessionUsable) {
  prepare(Login::Any);
  VX_RETURN_IF_STOPPED();
  WaitingSftp c;
  setUpClient(c);
  ASSERT_TRUE(c.Connect()) << text(c);
  ASSERT_TRUE(c.Put(local("a.txt", "a"), QStringLiteral("a.txt")));
  struct Case {
    const char *what;
    std::function<bool()> call;
    const char *says;
  };
  const Case cases[] = {
      {"change to a missing folder", [&] { return c.ChangeDir(QStringLiteral("missing")); }, "No such file"},
      {"change to a file", [&] { return c.ChangeDir(QStringLiteral("a.txt")); }, "it is a file"},
      {"store in a missing folder", [&] { return c.Put(local("b", "b"), QStringLiteral("missing/b")); }, "No such file"},
      {"rename a missing file", [&] { return c.Rename(QStringLiteral("missing"), QStringLiteral("a.txt")); },
       "No such file"},
      {"delete a missing file", [&] { return c.Delete(QStringLiteral("missing")); }, "No such file"},
      {"a name with NUL", [&] { return c.Put(local("c", "c"), QStringLiteral("bad") + QChar(0) + QStringLiteral("name")); },
       "cannot be sent"},
      {"a missing local file", [&] { return c.Put(home() + QStringLiteral("/none"), QStringLiteral("none")); },
       "Error opening"},
  };
  for (const Case &k : cases) {
    EXPECT_FALSE(k.call()) << k.what;
    EXPECT_TRUE(c.LastErrorString().contains(QLatin1String(k.says))) << k.what << ": " << text(c);
    EXPECT_TRUE(c.Connected()) << k.what;
  }
  // The file a refused rename named is untouched.
  EXPECT_EQ(vxtest::readFile(remote(QStringLiteral("a.txt"))), QByteArray("a"));
  EXPECT_TRUE(c.Put(local("d", "d"), QStringLiteral("d")));
}

// A run of small files, each a few short requests that wait for their
// answers: every answer is seen as it comes, and none is left for the idle
// time-out to find.
TEST_F(SftpClientTest, ARunOfSmallFilesMissesNoAnswer) {
  prepare(Login::Any);
  VX_RETURN_IF_STOPPED();
  WaitingSftp c;
  setUpClient(c);
  c.SetIdleTimeOut(5000);
  ASSERT_TRUE(c.Connect()) << text(c);
  const QByteArray bytes = pattern(3000, 4);
  const QString file = local("small", bytes);
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(c.Put(file, QStringLiteral("s%1").arg(i))) << i << ": " << text(c);
  EXPECT_EQ(vxtest::readFile(remote(QStringLiteral("s299"))), bytes);
}

// The session on its own never waits: Open() returns at once, its question
// comes as a signal and is answered later from the event loop, and opened()
// follows. A Close() while a question is open ends it as cancelled, with no
// signal after.
TEST_F(SftpClientTest, TheSessionWaitsForNothing) {
  prepare(Login::Any, false);
  VX_RETURN_IF_STOPPED();
  auto setUp = [&](vx::SshSession &s) {
    s.Host = server.host();
    s.Port = server.port();
    s.UserName = server.user();
    s.Password = server.password();
    s.IdleTimeOutMs = 10000;
  };
  QEventLoop loop;
  QStringList events;
  auto follow = [&](vx::SshSession &s) {
    QObject::connect(&s, &vx::SshSession::opened, [&] {
      events << QStringLiteral("opened");
      loop.quit();
    });
    QObject::connect(&s, &vx::SshSession::failed, [&] {
      events << QStringLiteral("failed: ") + s.ErrorText();
      loop.quit();
    });
  };
  auto runLoop = [&](int msecs, const char *awaited) {
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
      if (awaited) events << QStringLiteral("no ") + QLatin1String(awaited) + QStringLiteral(" within the time");
      loop.quit();
    });
    deadline.start(msecs);
    loop.exec();
  };

  vx::SshSession s;
  setUp(s);
  follow(s);
  QObject::connect(&s, &vx::SshSession::hostKeyUnknown, [&](const HostKeyQuestion &q) {
    events << QStringLiteral("asked ") + q.key.fingerprint();
    QTimer::singleShot(20, [&] { s.AnswerHostKey(HostKeyAnswer::Trust); });
  });
  s.Open();
  EXPECT_TRUE(s.IsOpening());
  EXPECT_TRUE(events.isEmpty());
  runLoop(10000, "end of the opening");
  EXPECT_EQ(events, QStringList({QStringLiteral("asked ") + Fingerprint(server.hostKeyFile() + QStringLiteral(".pub")),
                                 QStringLiteral("opened")}));
  EXPECT_TRUE(s.IsOpen());
  s.Close();

  QFile::remove(knownHosts());
  events.clear();
  vx::SshSession cancelled;
  setUp(cancelled);
  follow(cancelled);
  QObject::connect(&cancelled, &vx::SshSession::hostKeyUnknown, [&](const HostKeyQuestion &) {
    events << QStringLiteral("asked");
    QTimer::singleShot(0, [&] {
      cancelled.Close();
      loop.quit();
    });
  });
  cancelled.Open();
  runLoop(10000, "question and Close()");
  EXPECT_EQ(cancelled.Error(), SshError::Cancelled);
  EXPECT_FALSE(cancelled.IsOpening());
  runLoop(100, nullptr);  // nothing more is told
  EXPECT_EQ(events, QStringList({QStringLiteral("asked")}));
}

// A server that lists posix-rename but refuses it is asked with the plain
// rename instead, which takes a free name and, on OpenSSH, refuses to
// replace a file (the upload then moves the old file aside first).
TEST_F(SftpClientTest, RenameWithoutPosixRename) {
  server.refuseRequests(QStringLiteral("posix-rename"));
  prepare(Login::Any);
  VX_RETURN_IF_STOPPED();
  WaitingSftp c;
  setUpClient(c);
  ASSERT_TRUE(c.Connect()) << text(c);
  ASSERT_TRUE(c.Put(local("live", "old page"), QStringLiteral("index.html")));
  ASSERT_TRUE(c.Put(local("next", "new page"), QStringLiteral("index.html.part")));
  EXPECT_FALSE(c.Rename(QStringLiteral("index.html.part"), QStringLiteral("index.html")));
  EXPECT_EQ(c.LastError(), SshError::Refused);
  EXPECT_EQ(vxtest::readFile(remote(QStringLiteral("index.html"))), QByteArray("old page"));
  ASSERT_TRUE(c.Rename(QStringLiteral("index.html.part"), QStringLiteral("new.html"))) << text(c);
  EXPECT_EQ(vxtest::readFile(remote(QStringLiteral("new.html"))), QByteArray("new page"));
}

// A wrong password is refused and says what was tried.
TEST_F(SftpClientTest, WrongPasswordIsRefused) {
  prepare(Login::Password);
  VX_RETURN_IF_STOPPED();
  WaitingSftp c;
  setUpClient(c);
  c.SetUserPassword(QStringLiteral("not-the-password"));
  EXPECT_FALSE(c.Connect());
  EXPECT_EQ(c.LastError(), SshError::LoginRefused);
  EXPECT_TRUE(c.LastErrorString().contains(QLatin1String("the password"))) << text(c);
  EXPECT_FALSE(c.LastErrorString().contains(QLatin1String("not-the-password")));
  EXPECT_FALSE(c.Connected());
}

// The user's key files log in without a password, each kind ssh makes by
// default (an RSA key without the .pub beside it too); a key the server
// does not know is refused, naming the key.
TEST_F(SftpClientTest, KeyFilesLogIn) {
  prepare(Login::None);
  VX_RETURN_IF_STOPPED();
  for (const char *type : {"ed25519", "ecdsa", "rsa"}) {
    const QString key = sshFolder() + QStringLiteral("/id_") + QLatin1String(type);
    QString why;
    ASSERT_TRUE(MakeKey(key, QLatin1String(type), {}, why)) << why.toStdString();
    WaitingSftp refused;
    setUpClient(refused, false);
    EXPECT_FALSE(refused.Connect()) << type;
    EXPECT_EQ(refused.LastError(), SshError::LoginRefused) << type;
    EXPECT_TRUE(refused.LastErrorString().contains(QStringLiteral("~/.ssh/id_") + QLatin1String(type))) << text(refused);

    ASSERT_TRUE(server.authorize(key + QStringLiteral(".pub")));
    if (QLatin1String(type) == QLatin1String("rsa")) QFile::remove(key + QStringLiteral(".pub"));
    WaitingSftp c;
    setUpClient(c, false);
    ASSERT_TRUE(c.Connect()) << type << ": " << text(c) << "\n" << server.log();
    EXPECT_EQ(c.Session().LoggedInWith(), QStringLiteral("the key ~/.ssh/id_") + QLatin1String(type));
    EXPECT_TRUE(c.Put(local("k", type), QStringLiteral("k")));
    QFile::remove(key);
    QFile::remove(key + QStringLiteral(".pub"));
  }
}

// A protected key asks for its passphrase, again after a wrong one; a
// protected key the server would not take is never asked about, with its
// .pub beside it or without (ssh-keygen's format keeps the public half in
// the clear).
TEST_F(SftpClientTest, PassphraseIsAskedOnlyForAKeyTheServerTakes) {
  prepare(Login::None);
  VX_RETURN_IF_STOPPED();
  const QString key = sshFolder() + QStringLiteral("/id_ed25519");
  const QString pub = key + QStringLiteral(".pub");
  QString why;
  ASSERT_TRUE(MakeKey(key, QStringLiteral("ed25519"), QStringLiteral("open sesame"), why)) << why.toStdString();
  for (const bool withPub : {true, false}) {
    if (!withPub) {
      ASSERT_TRUE(QFile::rename(pub, pub + QStringLiteral(".aside")));
    }
    WaitingSftp c;
    setUpClient(c, false);
    int asked = 0;
    c.OnNeedPassphrase = [&](const QString &, bool) -> std::optional<QString> {
      ++asked;
      return QStringLiteral("open sesame");
    };
    EXPECT_FALSE(c.Connect());
    EXPECT_EQ(c.LastError(), SshError::LoginRefused) << text(c);
    EXPECT_EQ(asked, 0) << withPub;
  }
  ASSERT_TRUE(QFile::rename(pub + QStringLiteral(".aside"), pub));

  if (server.takesPasswords()) {
    WaitingSftp c;
    setUpClient(c);
    int asked = 0;
    c.OnNeedPassphrase = [&](const QString &, bool) -> std::optional<QString> {
      ++asked;
      return QStringLiteral("open sesame");
    };
    ASSERT_TRUE(c.Connect()) << text(c);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(c.Session().LoggedInWith(), QStringLiteral("the password"));
  }

  ASSERT_TRUE(server.authorize(key + QStringLiteral(".pub")));
  WaitingSftp c;
  setUpClient(c, false);
  QList<bool> asked;
  c.OnNeedPassphrase = [&](const QString &file, bool again) -> std::optional<QString> {
    EXPECT_EQ(file, key);
    asked.append(again);
    return again ? QStringLiteral("open sesame") : QStringLiteral("wrong");
  };
  ASSERT_TRUE(c.Connect()) << text(c);
  EXPECT_EQ(asked, (QList<bool>{false, true}));
  EXPECT_EQ(c.Session().LoggedInWith(), QStringLiteral("the key ~/.ssh/id_ed25519"));

  // Declining the question passes the key over.
  WaitingSftp declined;
  setUpClient(declined, false);
  declined.OnNeedPassphrase = [](const QString &, bool) -> std::optional<QString> { return std::nullopt; };
  EXPECT_FALSE(declined.Connect());
  EXPECT_EQ(declined.LastError(), SshError::LoginRefused);
}

// A running ssh-agent logs in with a key it holds, with no key file; an RSA
// key is signed by the agent with SHA-256, as today's servers require.
TEST_F(SftpClientTest, AgentLogsIn) {
  prepare(Login::None);
  VX_RETURN_IF_STOPPED();
  const QString socket = home() + QStringLiteral("/agent.sock");
  QProcess agent;
  agent.start(QStringLiteral("ssh-agent"), {QStringLiteral("-D"), QStringLiteral("-a"), socket});
  ASSERT_TRUE(agent.waitForStarted(5000));
  for (int i = 0; i < 200 && !QFileInfo::exists(socket); ++i) QThread::msleep(10);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("SSH_AUTH_SOCK"), socket);
  for (const char *type : {"ed25519", "rsa"}) {
    const QString key = home() + QStringLiteral("/agent-") + QLatin1String(type);
    QString why;
    ASSERT_TRUE(MakeKey(key, QLatin1String(type), {}, why)) << why.toStdString();
    ASSERT_TRUE(server.authorize(key + QStringLiteral(".pub")));
    QProcess add;
    add.setProcessEnvironment(env);
    add.start(QStringLiteral("ssh-add"), {QStringLiteral("-D")});
    ASSERT_TRUE(add.waitForFinished(10000));
    add.start(QStringLiteral("ssh-add"), {key});
    ASSERT_TRUE(add.waitForFinished(10000));
    ASSERT_EQ(add.exitCode(), 0) << add.readAllStandardError().toStdString();
    qputenv("SSH_AUTH_SOCK", QFile::encodeName(socket));
    WaitingSftp c;
    setUpClient(c, false);
    const bool connected = c.Connect();
    qunsetenv("SSH_AUTH_SOCK");
    EXPECT_TRUE(connected) << type << ": " << text(c) << "\n" << server.log();
    EXPECT_EQ(c.Session().LoggedInWith(), QStringLiteral("a key of the ssh-agent")) << type;
  }
  agent.terminate();
  agent.waitForFinished(3000);
}

// RSA keys protected by a passphrase, in ssh-keygen's own format and in the
// older PEM one, open with it and log in.
TEST_F(SftpClientTest, ProtectedRsaKeysOpen) {
  prepare(Login::None);
  VX_RETURN_IF_STOPPED();
  const QString key = sshFolder() + QStringLiteral("/id_rsa");
  for (const bool pem : {false, true}) {
    QString why;
    ASSERT_TRUE(MakeKey(key, QStringLiteral("rsa"), QStringLiteral("rsa secret"), why)) << why.toStdString();
    if (pem) {
      QProcess convert;
      convert.start(QStringLiteral("ssh-keygen"), {QStringLiteral("-q"), QStringLiteral("-p"), QStringLiteral("-m"),
                                                   QStringLiteral("PEM"), QStringLiteral("-P"), QStringLiteral("rsa secret"),
                                                   QStringLiteral("-N"), QStringLiteral("rsa secret"),
                                                   QStringLiteral("-f"), key});
      ASSERT_TRUE(convert.waitForFinished(20000));
      ASSERT_TRUE(vxtest::readFile(key).contains("BEGIN RSA PRIVATE KEY"));
    }
    ASSERT_TRUE(server.authorize(key + QStringLiteral(".pub")));
    WaitingSftp c;
    setUpClient(c, false);
    QList<bool> asked;
    c.OnNeedPassphrase = [&](const QString &, bool again) -> std::optional<QString> {
      asked.append(again);
      return again ? QStringLiteral("rsa secret") : QStringLiteral("not it");
    };
    EXPECT_TRUE(c.Connect()) << (pem ? "PEM: " : "OpenSSH: ") << text(c) << "\n" << server.log();
    EXPECT_EQ(asked, (QList<bool>{false, true})) << pem;
  }
}

// An unknown server is asked about with the fingerprint ssh shows; refused,
// nothing is written; trusted, it is remembered where ssh finds it, and
// the next connection asks nothing.
TEST_F(SftpClientTest, UnknownHostKeyIsAskedAboutAndRemembered) {
  prepare(Login::Any, false);
  VX_RETURN_IF_STOPPED();
  const QString fingerprint = Fingerprint(server.hostKeyFile() + QStringLiteral(".pub"));
  ASSERT_TRUE(fingerprint.startsWith(QLatin1String("SHA256:")));
  QList<HostKeyQuestion> questions;
  HostKeyAnswer answer = HostKeyAnswer::Refuse;
  auto ask = [&](WaitingSftp &c) {
    c.OnUnknownHostKey = [&](const HostKeyQuestion &q) {
      questions.append(q);
      return answer;
    };
  };
  WaitingSftp refused;
  setUpClient(refused);
  ask(refused);
  EXPECT_FALSE(refused.Connect());
  EXPECT_EQ(refused.LastError(), SshError::HostKeyUnknown);
  EXPECT_TRUE(refused.LastErrorString().contains(fingerprint)) << text(refused);
  ASSERT_EQ(questions.size(), 1);
  EXPECT_EQ(questions[0].key.fingerprint(), fingerprint);
  EXPECT_EQ(questions[0].key.typeLabel(), QStringLiteral("ED25519"));
  EXPECT_EQ(questions[0].port, server.port());
  EXPECT_EQ(questions[0].knownHostsFile, knownHosts());
  EXPECT_FALSE(QFileInfo::exists(knownHosts()));

  WaitingSftp none;  // nobody to ask: refused
  setUpClient(none);
  EXPECT_FALSE(none.Connect());
  EXPECT_EQ(none.LastError(), SshError::HostKeyUnknown);

  answer = HostKeyAnswer::Trust;
  WaitingSftp trusted;
  setUpClient(trusted);
  ask(trusted);
  ASSERT_TRUE(trusted.Connect()) << text(trusted);
  EXPECT_EQ(questions.size(), 2);
  QProcess find;
  find.start(QStringLiteral("ssh-keygen"),
             {QStringLiteral("-F"), QStringLiteral("[127.0.0.1]:%1").arg(server.port()), QStringLiteral("-f"), knownHosts()});
  ASSERT_TRUE(find.waitForFinished(10000));
  EXPECT_EQ(find.exitCode(), 0);

  WaitingSftp again;
  setUpClient(again);
  ask(again);
  ASSERT_TRUE(again.Connect()) << text(again);
  EXPECT_EQ(questions.size(), 2);
}

// For scripts: a fingerprint given to trust is compared with the server's;
// only the right one connects, and it is remembered.
TEST_F(SftpClientTest, TrustedFingerprintMustMatch) {
  prepare(Login::Any, false);
  VX_RETURN_IF_STOPPED();
  const QString fingerprint = Fingerprint(server.hostKeyFile() + QStringLiteral(".pub"));
  WaitingSftp wrong;
  setUpClient(wrong);
  wrong.Session().TrustedFingerprint = QStringLiteral("SHA256:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
  EXPECT_FALSE(wrong.Connect());
  EXPECT_EQ(wrong.LastError(), SshError::HostKeyUnknown);
  EXPECT_TRUE(wrong.LastErrorString().contains(fingerprint)) << text(wrong);
  EXPECT_FALSE(QFileInfo::exists(knownHosts()));

  WaitingSftp right;
  setUpClient(right);
  right.Session().TrustedFingerprint = fingerprint;
  ASSERT_TRUE(right.Connect()) << text(right);
  WaitingSftp later;
  setUpClient(later);
  EXPECT_TRUE(later.Connect()) << text(later);
}

// A key that is not the one known for the server, or one marked revoked, is
// refused whatever the user or a script would trust; nobody is asked.
TEST_F(SftpClientTest, ChangedAndRevokedKeysAreAlwaysRefused) {
  prepare(Login::Any, false);
  VX_RETURN_IF_STOPPED();
  const QString fingerprint = Fingerprint(server.hostKeyFile() + QStringLiteral(".pub"));
  const QString other = home() + QStringLiteral("/other");
  QString why;
  ASSERT_TRUE(MakeKey(other, QStringLiteral("ed25519"), {}, why)) << why.toStdString();
  ASSERT_TRUE(vx::KnownHosts::append(knownHosts(), server.host(), server.port(),
                                     vx::SshPublicKey::fromLine(FirstLine(other + QStringLiteral(".pub"))), why));
  const QByteArray before = vxtest::readFile(knownHosts());
  int asked = 0;
  WaitingSftp c;
  setUpClient(c);
  c.OnUnknownHostKey = [&](const HostKeyQuestion &) {
    ++asked;
    return HostKeyAnswer::Trust;
  };
  c.Session().TrustedFingerprint = fingerprint;
  EXPECT_FALSE(c.Connect());
  EXPECT_EQ(c.LastError(), SshError::HostKeyChanged);
  EXPECT_TRUE(c.LastErrorString().contains(QLatin1String("has changed"))) << text(c);
  EXPECT_TRUE(c.LastErrorString().contains(QLatin1String("line 1 of ~/.ssh/known_hosts"))) << text(c);
  EXPECT_TRUE(c.LastErrorString().contains(fingerprint)) << text(c);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(vxtest::readFile(knownHosts()), before);

  ASSERT_TRUE(vxtest::writeFile(knownHosts(), "@revoked * " + FirstLine(server.hostKeyFile() + QStringLiteral(".pub")) + '\n'));
  WaitingSftp revoked;
  setUpClient(revoked);
  revoked.Session().TrustedFingerprint = fingerprint;
  EXPECT_FALSE(revoked.Connect());
  EXPECT_EQ(revoked.LastError(), SshError::HostKeyRevoked);
}

// A server with two host keys, of which the user knows the one the library
// would not choose first, is known all the same.
TEST_F(SftpClientTest, KnownKeyTypeIsPreferred) {
  QString why;
  const QString ecdsa = server.hostKeyFile() + QStringLiteral("-ecdsa");
  ASSERT_TRUE(MakeKey(server.hostKeyFile(), QStringLiteral("ed25519"), {}, why)) << why.toStdString();
  ASSERT_TRUE(MakeKey(ecdsa, QStringLiteral("ecdsa"), {}, why)) << why.toStdString();
  server.addHostKey(ecdsa);
  prepare(Login::Any, false);
  VX_RETURN_IF_STOPPED();
  for (const QString &file : {server.hostKeyFile(), ecdsa}) {
    QFile::remove(knownHosts());
    ASSERT_TRUE(vx::KnownHosts::append(knownHosts(), server.host(), server.port(),
                                       vx::SshPublicKey::fromLine(FirstLine(file + QStringLiteral(".pub"))), why));
    WaitingSftp c;
    setUpClient(c);
    EXPECT_TRUE(c.Connect()) << file.toStdString() << ": " << text(c);
    EXPECT_EQ(c.Session().HostKey().fingerprint(), Fingerprint(file + QStringLiteral(".pub")));
  }
}

// What answers on the port decides how a connection fails: nothing at all,
// an FTP server, a web server (which answers the client's greeting), a
// server that never says a word.
TEST_F(SftpClientTest, ConnectionFailuresAreToldApart) {
  WaitingSftp c;
  c.SetServer(QStringLiteral("127.0.0.1"));
  c.SetUserName(QStringLiteral("u"));
  c.SetPort(vxtest::freeLoopbackPort());
  c.SetIdleTimeOut(400);
  EXPECT_FALSE(c.Connect());
  EXPECT_EQ(c.LastError(), SshError::ConnectionRefused) << text(c);

  QTcpServer fake;
  ASSERT_TRUE(fake.listen(QHostAddress::LocalHost));
  enum class Kind { Ftp, Web, Silent } kind = Kind::Ftp;
  QList<QTcpSocket *> kept;
  QObject::connect(&fake, &QTcpServer::newConnection, [&] {
    QTcpSocket *s = fake.nextPendingConnection();
    kept.append(s);
    if (kind == Kind::Ftp) s->write("220 ProFTPD Server ready.\r\n");
    if (kind == Kind::Web)
      QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
        s->readAll();
        s->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
      });
  });
  c.SetPort(fake.serverPort());
  struct Case {
    Kind kind;
    const char *says;
    bool choosesFtp;  // whether choosing FTP is the advice
  };
  for (const Case &k : {Case{Kind::Ftp, "greets like an FTP server", true},
                        Case{Kind::Web, "answers like a web server", false}}) {
    kind = k.kind;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(c.Connect());
    EXPECT_EQ(c.LastError(), SshError::NotSsh) << text(c);
    EXPECT_TRUE(c.LastErrorString().contains(QLatin1String(k.says))) << text(c);
    EXPECT_EQ(c.LastErrorString().contains(QLatin1String("Choose FTP")), k.choosesFtp) << text(c);
    EXPECT_LT(clock.elapsed(), 300);
  }

  kind = Kind::Silent;
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(c.Connect());
  EXPECT_EQ(c.LastError(), SshError::TimedOut) << text(c);
  EXPECT_EQ(c.LastErrorString(), QStringLiteral("The server stopped answering while opening a secure connection."));
  EXPECT_GE(clock.elapsed(), 350);
  EXPECT_LT(clock.elapsed(), 3000);
}

// A server that hangs up between two calls is seen to have gone while the
// client waits for nothing, and the next call says why it cannot go on.
TEST_F(SftpClientTest, AServerThatHangsUpBetweenCallsIsTold) {
  prepare(Login::Any);
  VX_RETURN_IF_STOPPED();
  WaitingSftp c;
  setUpClient(c);
  ASSERT_TRUE(c.Connect()) << text(c);
  const QList<qint64> sessions = descendants(server.pid());
  ASSERT_FALSE(sessions.isEmpty());
  for (qint64 pid : sessions) ::kill(static_cast<pid_t>(pid), SIGKILL);
  QElapsedTimer clock;
  clock.start();
  while (c.Connected() && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  ASSERT_FALSE(c.Connected()) << "the client did not see the server go within 10 s";
  EXPECT_FALSE(c.Put(local("late", "late"), QStringLiteral("late")));
  EXPECT_EQ(c.LastError(), SshError::ConnectionLost) << text(c);
  EXPECT_EQ(c.LastErrorString(), QStringLiteral("The connection was unexpectedly closed by the remote server."));
}

// A server that stops in the middle of a file is given up after the idle
// time-out, with what it stopped doing; the event loop ran all along.
TEST_F(SftpClientTest, StalledServerTimesOut) {
  prepare(Login::Any);
  VX_RETURN_IF_STOPPED();
  WaitingSftp c;
  setUpClient(c);
  c.SetIdleTimeOut(500);
  ASSERT_TRUE(c.Connect()) << text(c);
  const QList<qint64> sessions = descendants(server.pid());
  ASSERT_FALSE(sessions.isEmpty());
  bool stopped = false;
  c.OnProgress = [&](qint64 done, qint64) {
    if (done > 0 && !stopped) {
      stopped = true;
      for (qint64 pid : sessions) ::kill(static_cast<pid_t>(pid), SIGSTOP);
    }
  };
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start(50);
  QElapsedTimer clock;
  clock.start();
  const bool stored = c.Put(local("big", pattern(64 * 1024 * 1024, 2)), QStringLiteral("big"));
  for (qint64 pid : sessions) ::kill(static_cast<pid_t>(pid), SIGCONT);
  EXPECT_FALSE(stored);
  EXPECT_EQ(c.LastError(), SshError::TimedOut) << text(c);
  EXPECT_EQ(c.LastErrorString(), QStringLiteral("The server stopped answering while receiving big."));
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_GE(ticks, 5);
  EXPECT_FALSE(c.Connected());
}

// Cancel from the event loop in the middle of a file ends the call at once;
// the file is not whole on the server, and a new connection works.
TEST_F(SftpClientTest, CancelMidFileEndsAtOnce) {
  prepare(Login::Any);
  VX_RETURN_IF_STOPPED();
  WaitingSftp c;
  setUpClient(c);
  ASSERT_TRUE(c.Connect()) << text(c);
  const QByteArray big = pattern(96 * 1024 * 1024, 3);
  qint64 seen = 0;
  QElapsedTimer since;
  c.OnProgress = [&](qint64 done, qint64) {
    if (seen == 0 && done > 0) {
      // As the Cancel button does: from a timer, not from inside the call.
      QTimer::singleShot(0, [&] {
        since.start();
        c.Disconnect();
      });
    }
    seen = done;
  };
  EXPECT_FALSE(c.Put(local("big", big), QStringLiteral("big")));
  EXPECT_LT(since.elapsed(), 200);
  EXPECT_EQ(c.LastError(), SshError::Cancelled);
  EXPECT_FALSE(c.Connected());
  EXPECT_LT(QFileInfo(remote(QStringLiteral("big"))).size(), big.size());
  EXPECT_LT(seen, big.size());
  // The next file must not be cancelled by the handler above, whose first
  // report of it would start from 0 again.
  c.OnProgress = nullptr;
  ASSERT_TRUE(c.Connect()) << text(c);
  EXPECT_TRUE(c.Put(local("small", "s"), QStringLiteral("small"))) << text(c);
}

}  // namespace
