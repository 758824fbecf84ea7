#pragma once

// OpenSSH's sshd from Debian, started for one test in the foreground on a
// free port of 127.0.0.1, with its own configuration, host key, authorized
// keys and upload folder in a temporary folder, and stopped by its process
// id when the object goes.
//
// As root it runs in a mount namespace of its own in which a throwaway
// account ("vxsftp", with a password) is laid over /etc/passwd and
// /etc/shadow, so password log-ins can be tested without touching the
// machine's accounts. As any other user it runs as that user, who is then
// the only one it lets in, by key only (sshd cannot check passwords
// without root).

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace sftptest {

// Makes a key pair with ssh-keygen: `path` and `path`.pub.
bool MakeKey(const QString &path, const QString &type, const QString &passphrase, QString &why);
// The fingerprint ssh-keygen prints for a public key file ("SHA256:...").
QString Fingerprint(const QString &publicKeyFile);
// The first line of a file, without its line end.
QByteArray FirstLine(const QString &path);

class SshServer {
 public:
  SshServer();
  ~SshServer();
  SshServer(const SshServer &) = delete;
  SshServer &operator=(const SshServer &) = delete;

  // Starts sshd; false with the reason.
  bool start(QString &why);
  void stop();

  quint16 port() const { return m_port; }
  QString host() const { return QStringLiteral("127.0.0.1"); }
  const QString &user() const { return m_user; }
  const QString &password() const { return m_password; }
  // Whether this server can check a password (see above).
  bool takesPasswords() const { return m_passwords; }
  // The folder a session starts in: names without a leading "/" land here.
  QString root() const { return m_work.path() + QStringLiteral("/root"); }
  QString hostKeyFile() const { return m_work.path() + QStringLiteral("/host_ed25519"); }
  // Lets the key in `publicKeyFile` log in.
  bool authorize(const QString &publicKeyFile);
  // Sets sshd's MaxAuthTries before start().
  void setMaxAuthTries(int tries) { m_maxAuthTries = tries; }
  // SFTP requests the server refuses (sftp-server's -P), before start().
  void refuseRequests(const QString &names) { m_refused = names; }
  // One more host key for the server to offer, before start().
  void addHostKey(const QString &file) { m_extraHostKeys.append(file); }
  // A program of the test's to answer SFTP in place of sshd's own (a
  // hostile one), before start().
  void setSftpProgram(const QString &command) { m_sftpProgram = command; }
  // The throwaway account's login shell (git-shell, say), before start();
  // only where there is such an account (takesPasswords()).
  void setLoginShell(const QString &shell) { m_shell = shell; }
  // What sshd has logged, for a failure's message.
  std::string log() const;
  qint64 pid() const { return m_process ? m_process->processId() : 0; }

 private:
  bool writeConfig(QString &why);

  QTemporaryDir m_work;
  QString m_user;
  QString m_password;
  bool m_passwords = false;
  bool m_namespace = false;
  int m_maxAuthTries = 6;
  quint16 m_port = 0;
  QString m_banner;
  QString m_refused;
  QStringList m_extraHostKeys;
  QString m_sftpProgram;
  QString m_shell = QStringLiteral("/bin/sh");
  std::unique_ptr<QProcess> m_process;
};

}  // namespace sftptest
