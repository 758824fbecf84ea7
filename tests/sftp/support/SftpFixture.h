#pragma once

// A test against a real sshd: a home folder of its own (so ~/.ssh is the
// test's, never the user's), no ssh-agent unless the test starts one, and a
// client set up for the server.

#include "sftp/SftpClient.h"
#include "tests/sftp/support/SshServer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace sftptest {

// The client with each operation waited for, as the tests drive it (true
// only when the server did what was asked), and the session's questions
// answered by handlers, as a caller answers them: none answers no.
class WaitingSftp : public vx::SftpClient {
 public:
  WaitingSftp() {
    QObject::connect(this, &vx::SftpClient::done, this, [this](bool ok) {
      if (m_outcome && !*m_outcome) *m_outcome = ok;
    });
    QObject::connect(this, &vx::SftpClient::progress, this, [this](qint64 done, qint64 total) {
      if (OnProgress) OnProgress(done, total);
    });
    vx::SshSession &ssh = Session();
    QObject::connect(&ssh, &vx::SshSession::hostKeyUnknown, this, [this](const vx::HostKeyQuestion &q) {
      const vx::HostKeyAnswer answer = OnUnknownHostKey ? OnUnknownHostKey(q) : vx::HostKeyAnswer::Refuse;
      QTimer::singleShot(0, this, [this, answer] { Session().AnswerHostKey(answer); });
    });
    QObject::connect(&ssh, &vx::SshSession::passphraseWanted, this, [this](const QString &file, bool again) {
      const std::optional<QString> answer = OnNeedPassphrase ? OnNeedPassphrase(file, again) : std::nullopt;
      QTimer::singleShot(0, this, [this, answer] { Session().AnswerPassphrase(answer); });
    });
    QObject::connect(&ssh, &vx::SshSession::passwordWanted, this, [this] {
      const std::optional<QString> answer = OnNeedPassword ? OnNeedPassword() : std::nullopt;
      QTimer::singleShot(0, this, [this, answer] { Session().AnswerPassword(answer); });
    });
    QObject::connect(&ssh, &vx::SshSession::notice, this, [this](const QString &text) {
      if (OnNotice) OnNotice(text);
    });
  }
  std::function<vx::HostKeyAnswer(const vx::HostKeyQuestion &question)> OnUnknownHostKey;
  std::function<std::optional<QString>(const QString &keyFile, bool again)> OnNeedPassphrase;
  std::function<std::optional<QString>()> OnNeedPassword;
  std::function<void(const QString &text)> OnNotice;
  std::function<void(qint64 done, qint64 total)> OnProgress;

  bool Connect() { return wait([this] { vx::SftpClient::Connect(); }); }
  bool MakeDir(const QString &dir) { return wait([&] { vx::SftpClient::MakeDir(dir); }); }
  bool ChangeDir(const QString &dir) { return wait([&] { vx::SftpClient::ChangeDir(dir); }); }
  bool Put(const QString &local, const QString &remote) { return wait([&] { vx::SftpClient::Put(local, remote); }); }
  bool Rename(const QString &from, const QString &to) { return wait([&] { vx::SftpClient::Rename(from, to); }); }
  bool Delete(const QString &name) { return wait([&] { vx::SftpClient::Delete(name); }); }
  bool Size(const QString &name, qint64 &size) {
    const bool ok = wait([&] { vx::SftpClient::Size(name); });
    if (ok) size = FileSize();
    return ok;
  }
  bool ListNames(const QString &folder, QStringList &names) {
    const bool ok = wait([&] { vx::SftpClient::ListNames(folder); });
    names = ok ? Names() : QStringList();
    return ok;
  }
  bool Get(const QString &name, QByteArray &bytes, qint64 limit) {
    const bool ok = wait([&] { vx::SftpClient::Get(name, limit); });
    bytes = ok ? Received() : QByteArray();
    return ok;
  }

 private:
  bool wait(const std::function<void()> &start) {
    std::optional<bool> outcome;
    m_outcome = &outcome;
    start();
    const bool ended = vxtest::waitUntil([&] { return outcome.has_value(); }, "an SFTP operation to end", 60000);
    m_outcome = nullptr;
    return ended && *outcome;
  }
  std::optional<bool> *m_outcome = nullptr;
};

class SftpFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qunsetenv("SSH_AUTH_SOCK");
    QDir().mkpath(sshFolder());
  }

  // Starts the server; skips the test, saying why, where sshd cannot run.
  // A missing sshd is a broken set-up (scripts/setup installs it) and fails.
  void startServer() {
    QString why;
    if (server.start(why)) return;
    if (why.contains(QLatin1String("not installed"))) FAIL() << why.toStdString();
    GTEST_SKIP() << why.toStdString();
  }

  void needPasswords() {
    if (!server.takesPasswords())
      GTEST_SKIP() << "password log-in needs sshd started as root in a mount namespace (a throwaway account)";
  }

  // How a test logs in: not at all (it sets up keys itself), any way (by
  // password, or by a key of its own where sshd cannot check passwords), or
  // by password (skipped where there are none).
  enum class Login { None, Any, Password };

  // The usual start: the server, a way in, and the server already known
  // (as after an earlier ssh to it) unless `trusted` is false.
  void prepare(Login login, bool trusted = true) {
    startServer();
    if (IsSkipped() || HasFatalFailure()) return;
    if (login == Login::Password) needPasswords();
    if (IsSkipped()) return;
    if (login == Login::Any && !server.takesPasswords()) {
      const QString key = sshFolder() + QStringLiteral("/id_ed25519");
      QString why;
      ASSERT_TRUE(MakeKey(key, QStringLiteral("ed25519"), {}, why)) << why.toStdString();
      ASSERT_TRUE(server.authorize(key + QStringLiteral(".pub")));
    }
    if (trusted) trustServer();
  }

  QString home() const { return m_home.path(); }
  QString sshFolder() const { return m_home.path() + QStringLiteral("/.ssh"); }
  QString knownHosts() const { return sshFolder() + QStringLiteral("/known_hosts"); }

  // Marks the server's own key as known, as an earlier `ssh` to it would.
  void trustServer() {
    const vx::SshPublicKey key = vx::SshPublicKey::fromLine(FirstLine(server.hostKeyFile() + QStringLiteral(".pub")));
    QString why;
    ASSERT_TRUE(vx::KnownHosts::append(knownHosts(), server.host(), server.port(), key, why)) << why.toStdString();
  }

  // A client for the server with its password; the server is trusted.
  void setUpClient(WaitingSftp &client, bool withPassword = true) {
    client.SetServer(server.host());
    client.SetPort(server.port());
    client.SetUserName(server.user());
    if (withPassword) client.SetUserPassword(server.password());
    client.SetIdleTimeOut(10000);
  }

  SshServer server;

 private:
  QTemporaryDir m_home{QDir::tempPath() + QStringLiteral("/vx-sftp-home-XXXXXX")};
};

}  // namespace sftptest

// Ends the test when a step above skipped or failed it.
#define VX_RETURN_IF_STOPPED()              \
  do {                                      \
    if (IsSkipped() || HasFatalFailure()) return; \
  } while (0)
