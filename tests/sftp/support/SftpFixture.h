#pragma once

// A test against a real sshd: a home folder of its own (so ~/.ssh is the
// test's, never the user's), no ssh-agent unless the test starts one, and a
// client set up for the server.

#include "sftp/SftpClient.h"
#include "tests/sftp/support/SshServer.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace sftptest {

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
  void setUpClient(vx::SftpClient &client, bool withPassword = true) {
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
