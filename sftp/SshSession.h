#pragma once

// SshSession: one SSH connection that carries the "sftp" subsystem, made
// with libssh2 in its non-blocking mode over the program's own socket
// (TStarSocket), so every wait is a turn of the event loop: the window keeps
// painting, and a Cancel is seen at once.
//
// Open() looks the host up, connects (every address in turn), agrees the
// encryption, checks the server's key against the known hosts, logs in and
// starts the subsystem. A server key that is not known yet is put to the
// owner (OnUnknownHostKey) or compared with TrustedFingerprint; a key that
// differs from the known one is always refused. Log-in tries, in ssh's
// order, the keys of a running ssh-agent, the key files id_ed25519,
// id_ecdsa and id_rsa (asking OnNeedPassphrase for the passphrase of a
// protected one, and only once the server has said it would take that key),
// then the password, also for servers that ask for it as a
// keyboard-interactive prompt.
//
// The SFTP layer above reads and writes the channel without blocking and
// calls Wait() when neither can go on. Close() may be called from anything
// that runs during a wait: the waiting call then returns false, and the
// library's state is freed once the outermost call has returned.

#include "ftp/StarSocket.h"
#include "sftp/KnownHosts.h"
#include "sftp/SshKeyFiles.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

using LIBSSH2_SESSION = struct _LIBSSH2_SESSION;
using LIBSSH2_CHANNEL = struct _LIBSSH2_CHANNEL;

namespace vx {

inline constexpr quint16 kDefaultSftpPort = 22;

enum class SshError {
  None,
  Cancelled,          // Close() or Abort ended the call
  HostNotFound,
  ConnectionRefused,
  ConnectTimedOut,    // no address answered within the idle time-out
  NetworkError,       // any other failure to reach the server
  TimedOut,           // the server stopped answering (the idle time-out)
  NotSsh,             // what answered is not an SSH server
  Handshake,          // no encryption in common, or the key exchange failed
  HostKeyUnknown,     // the server's key is not known and was not trusted
  HostKeyChanged,     // the server's key is not the one known for it
  HostKeyRevoked,
  LoginRefused,
  NoSftp,             // the server offers no file transfer to this account
  ConnectionLost,     // the server closed or reset the connection
  Refused,            // the server refused one request; the session goes on
  ProtocolError,      // the SFTP server's answer could not be read
  LocalFile,          // a local file could not be read
  NotConnected,
};

struct HostKeyQuestion {
  QString host;
  quint16 port = kDefaultSftpPort;
  SshPublicKey key;
  QString knownHostsFile;  // where the key is written if it is trusted
};

enum class HostKeyAnswer { Refuse, Trust };

class SshSession final : public QObject {
  Q_OBJECT

 public:
  explicit SshSession(QObject *owner = nullptr);
  ~SshSession() override;

  // Set before Open().
  QString Host;
  quint16 Port = kDefaultSftpPort;
  QString UserName;
  QString Password;
  int IdleTimeOutMs = 30000;  // 0: no time-out
  // The user's key files and known_hosts; DefaultSshFolder() when empty.
  QString SshFolder;
  // "SHA256:..." of a key to accept (and remember) when the server is not
  // known yet; the way scripts answer the question.
  QString TrustedFingerprint;

  // The server is not known: trust its key (it is then written to
  // known_hosts) or refuse it. Without a handler the key is refused.
  std::function<HostKeyAnswer(const HostKeyQuestion &question)> OnUnknownHostKey;
  // The passphrase of a protected key file; `again` after a wrong one.
  // nullopt passes the key over.
  std::function<std::optional<QString>(const QString &keyFile, bool again)> OnNeedPassphrase;
  // No Password was given, no key was taken, and the server would take a
  // password: the one to try (kept in Password), or nullopt for none.
  std::function<std::optional<QString>()> OnNeedPassword;
  // Something the user should know that does not stop the connection.
  std::function<void(const QString &text)> OnNotice;

  bool Open();
  bool IsOpen() const { return m_channel != nullptr && !m_stopped; }
  // Ends the session now; a running call returns false with Cancelled
  // (unless it had already failed). The server is told goodbye when no
  // call is running.
  void Close();

  // The channel, without blocking: bytes taken or read, 0 when it cannot
  // go on now (then Wait()), -1 when the session has failed.
  qint64 Write(const char *data, qint64 size);
  qint64 Read(char *buffer, qint64 size);
  // Sleeps in the event loop until the connection has news, the idle
  // time-out passes or Close() is called; false when the session is over.
  bool Wait();
  // Runs pending events now and then while a long transfer never has to
  // wait, so the window still paints.
  void Breathe();

  // A call that may wait: the idle time-out watches it, and its text says
  // what the server stopped doing ("while receiving index.html"). Calls
  // nest; the library is freed after a Close() once none is left.
  void BeginCall(const QString &activity);
  void EndCall();
  bool Busy() const { return m_depth > 0; }

  // The first failure since the last BeginCall() of an outermost call.
  SshError Error() const { return m_error; }
  const QString &ErrorText() const { return m_errorText; }
  void Fail(SshError error, const QString &text);
  void ClearError();

  // After Open(): the server's key; how the log-in succeeded ("password",
  // "the key ~/.ssh/id_ed25519", "a key of the ssh-agent").
  const SshPublicKey &HostKey() const { return m_hostKey; }
  const QString &LoggedInWith() const { return m_loggedInWith; }
  QString SshFolderPath() const;

 private:
  friend struct SshCallbacks;
  bool connectSocket();
  bool handshake();
  bool checkHostKey();
  bool logIn();
  using Signer = std::function<std::optional<QByteArray>(const QByteArray &data)>;
  bool tryAgent(QList<QByteArray> &offered, QStringList &tried);
  bool tryKeyFiles(const QList<QByteArray> &offered, QStringList &tried);
  bool tryKeyFile(const SshKeyFile &key);
  // `label` gets why the key could not be used, when it could not.
  bool tryRsaKeyFile(const SshKeyFile &key, const QList<QByteArray> &offered, QString &label);
  // Whether the server would take a key, asked without signing anything.
  bool serverTakes(const QByteArray &requestBlob);
  // Logs in with an RSA key, signing by SHA-256 with `sign`.
  int rsaLogIn(const QByteArray &blob, const Signer &sign);
  std::optional<QString> askPassphrase(const QString &keyFile, bool again);
  bool tryPassword(const QStringList &methods, QStringList &tried);
  bool startSftp();
  // Calls `step` until it stops saying "would block", waiting between.
  int retry(const std::function<int()> &step);
  void failFromLibrary(int rc, const QString &what);
  void signal();
  void idleTimeOut();
  void teardown();
  QString forgetCommand(const QString &file) const;
  QString displayPath(const QString &path) const;

  // Library callbacks.
  qint64 sendBytes(const void *data, size_t length);
  // Sends what was gathered, as far as the socket takes it; false when the
  // connection has failed.
  bool flush();
  qint64 pendingSend() const;
  qint64 receiveBytes(void *buffer, size_t length);
  void answerPrompts(int count, const void *prompts, void *responses);

  TStarSocket m_socket;
  LIBSSH2_SESSION *m_session = nullptr;
  LIBSSH2_CHANNEL *m_channel = nullptr;
  int m_sshFd = -1;  // the socket the library was given
  SshPublicKey m_hostKey;
  QString m_loggedInWith;

  QTimer m_idle;
  QElapsedTimer m_sinceProgress;
  QElapsedTimer m_sinceBreath;
  QString m_activity;
  int m_depth = 0;
  bool m_paused = false;        // the idle time-out waits for the user
  bool m_connecting = false;    // a time-out ends one connection attempt
  bool m_attemptTimedOut = false;
  bool m_signalled = false;
  bool m_stopped = false;
  bool m_peerClosed = false;
  bool m_resolved = false;
  bool m_connectDone = false;
  bool m_greetingChecked = false;
  bool m_promptAnswered = false;
  QByteArray m_greeting;
  QByteArray m_sendBuffer;  // gathered for the socket, from m_sendPos
  qsizetype m_sendPos = 0;
  bool m_sendFailed = false;
  SshError m_error = SshError::None;
  QString m_errorText;
};

// Plain words for each kind of failure, for messages that have nothing more
// precise to say.
QString SshErrorText(SshError error);

}  // namespace vx
