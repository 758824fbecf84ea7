#pragma once

// SshSession: one SSH connection that carries the "sftp" subsystem, made
// with libssh in its non-blocking mode and driven by the event loop: the
// program's socket (TStarSocket) looks the host up and connects, libssh
// speaks SSH on it, and every step runs when the socket says it can go on.
// No call waits: what the session has to tell comes as signals, and the
// questions it asks are answered through the Answer...() calls, whenever
// the owner has its answer.
//
// Open() connects (every address in turn), agrees the encryption, checks
// the server's key against the known hosts, logs in and starts the
// subsystem; opened() or failed() follows. A server key that is not known
// yet is put to the owner (hostKeyUnknown) or compared with
// TrustedFingerprint; a key that differs from the known one is always
// refused. Log-in tries, in ssh's order, the keys of a running ssh-agent,
// the key files id_ed25519, id_ecdsa and id_rsa (asking for the passphrase
// of a protected one only once the server has said it would take that key),
// then the password, also for servers that ask for it as a
// keyboard-interactive prompt (asking for it when none was given).
//
// Once open, Write() and Read() move the channel's bytes without blocking;
// readyWrite() and readyRead() say when to try again. The idle time-out
// watches the opening, and afterwards whatever the owner says it awaits
// (Expect()): a server silent for that long has failed.

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

#include "net/StarSocket.h"
#include "sftp/KnownHosts.h"

class QSocketNotifier;
struct ssh_session_struct;
struct ssh_channel_struct;
struct ssh_key_struct;

namespace vx {

inline constexpr quint16 kDefaultSftpPort = 22;

enum class SshError {
  None,
  Cancelled,  // Close() ended what was going on
  HostNotFound,
  ConnectionRefused,
  ConnectTimedOut,  // no address answered within the idle time-out
  NetworkError,     // any other failure to reach the server
  TimedOut,         // the server stopped answering (the idle time-out)
  NotSsh,           // what answered is not an SSH server
  Handshake,        // no encryption in common, or the key exchange failed
  HostKeyUnknown,   // the server's key is not known and was not trusted
  HostKeyChanged,   // the server's key is not the one known for it
  HostKeyRevoked,
  LoginRefused,
  NoSftp,          // the server offers no file transfer to this account
  ConnectionLost,  // the server closed or reset the connection
  Refused,         // the server refused one request; the session goes on
  ProtocolError,   // the SFTP server's answer could not be read
  LocalFile,       // a local file could not be read
  NotConnected,
};

struct HostKeyQuestion {
  QString host;
  quint16 port = kDefaultSftpPort;
  SshPublicKey key;
  QString knownHostsFile;  // where the key is written if it is trusted
};

enum class HostKeyAnswer { Refuse, Trust };

// The user's SSH folder, ~/.ssh from $HOME.
QString DefaultSshFolder();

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
  // A command for the server to run on the channel, in place of the file
  // transfer ("git-receive-pack 'site.git'"). Its end of output is no
  // failure: Read() then gives -1 with Ended() true. What it writes as
  // error text is kept (CommandErrorText()).
  QString Command;

  // Starts connecting, after closing what is open. Signals follow.
  void Open();
  // The answers to the questions; each lets the log-in go on. A question
  // nobody listens to is answered at once: the key refused, the key file
  // passed over, no password.
  void AnswerHostKey(HostKeyAnswer answer);
  void AnswerPassphrase(const std::optional<QString> &passphrase);
  void AnswerPassword(const std::optional<QString> &password);

  bool IsOpen() const { return m_stage == Stage::Open; }
  bool IsOpening() const { return m_stage != Stage::Open && m_stage != Stage::Closed; }
  // Ends the session now and signals nothing. While it was opening or an
  // answer was awaited, that ends with Cancelled (unless it had failed
  // already) and the connection is reset; otherwise the server is told
  // goodbye.
  void Close();

  // The channel, without blocking: bytes taken or read; 0 when it cannot go
  // on now (readyWrite() or readyRead() follows); -1 when the session is
  // over.
  qint64 Write(const char *data, qint64 size);
  qint64 Read(char *buffer, qint64 size);

  // The owner awaits the server: the idle time-out watches, and its text
  // says what the server stopped doing ("while receiving index.html").
  void Expect(const QString &activity);
  void ExpectNothing();

  // The command's output is over (Command only).
  bool Ended() const { return m_ended; }
  // The last lines the command wrote as error text, as it wrote them.
  const QByteArray &CommandErrorText() const { return m_commandErrors; }

  // The first failure since the session opened or ClearError().
  SshError Error() const { return m_error; }
  const QString &ErrorText() const { return m_errorText; }
  void Fail(SshError error, const QString &text);
  void ClearError();
  // The session failed while nobody awaited anything of it (the server
  // hung up between two requests).
  bool EndedUnawaited() const { return m_endedUnawaited; }

  // After opening: the server's key; how the log-in succeeded ("the
  // password", "the key ~/.ssh/id_ed25519", "a key of the ssh-agent"); what
  // was agreed ("curve25519-sha256, chacha20-poly1305@openssh.com, ...").
  const SshPublicKey &HostKey() const { return m_hostKey; }
  const QString &LoggedInWith() const { return m_loggedInWith; }
  const QString &Algorithms() const { return m_algorithms; }
  QString SshFolderPath() const;

 signals:
  // Questions: answer each with its Answer...() call, now or later.
  void hostKeyUnknown(const HostKeyQuestion &question);
  // The passphrase of a protected key file; `again` after a wrong one.
  void passphraseWanted(const QString &keyFile, bool again);
  // No Password was given, no key was taken, and the server would take one.
  void passwordWanted();
  // Something the user should know that does not stop the connection.
  void notice(const QString &text);
  void opened();
  // The channel has bytes to read, or can take more.
  void readyRead();
  void readyWrite();
  // The session is over by itself (never after Close()); Error() says why.
  void failed();

 private:
  enum class Stage {
    Closed,
    Resolving,
    Connecting,
    Handshake,
    AskHostKey,  // awaiting AnswerHostKey()
    AuthNone,    // asking which ways in the server has
    Agent,
    KeyFile,  // the key file m_keyIndex, at m_keyStep
    AskPassphrase,
    Password,
    AskPassword,
    PasswordSend,
    KeyboardInteractive,
    Channel,
    Subsystem,
    Open,
  };
  enum class KeyStep { Probe, SignIn };  // ask whether the server takes it; log in with it
  // What a stage's step came to: go on at once; await the socket; await an
  // answer, or the end.
  enum class Step { Done, Again, Stop };

  void setStage(Stage stage);
  // Runs the stages as far as they go; called from what a stage signals,
  // it lets the stage go on once that returns.
  void advance();
  Step runStage();
  Step connectNext();
  Step handshake();
  bool greetingIsSsh();
  bool configure();
  Step checkHostKey();
  Step trustHostKey(bool trusted);
  std::optional<Step> loggedIn(int rc, const QString &with);
  Step authNone();
  Step agent();
  Step keyFile();
  Step nextKeyFile();
  Step askPassphrase();
  Step passphraseAnswered();
  Step password();
  Step sendPassword();
  Step keyboardInteractive();
  Step loginFailed();
  Step channel();
  Step subsystem();
  void signalFailure();

  void watchSocket();
  void updateWriteWatch();
  void onReadable();
  void onWritable();
  void pumpChannel();
  void recheckSoon();

  void failFromLibrary(const QString &what);
  void failNow(SshError error, const QString &text);
  bool peerGone() const;
  bool watching() const;
  void updateIdleWatch();
  void idleTimeOut();
  // Frees the library's state and closes the socket (with a reset: the
  // server must not take what was cut short for a whole file).
  void teardown(bool reset);
  QString forgetCommand(const QString &file) const;
  QString displayPath(const QString &path) const;
  QString activityText() const;

  TStarSocket m_socket;
  ssh_session_struct *m_session = nullptr;
  ssh_channel_struct *m_channel = nullptr;
  QSocketNotifier *m_readWatch = nullptr;
  QSocketNotifier *m_writeWatch = nullptr;
  Stage m_stage = Stage::Closed;
  bool m_stageStarted = false;
  SshPublicKey m_hostKey;
  QString m_loggedInWith;
  QString m_algorithms;

  // Connecting.
  QList<QHostAddress> m_addresses;
  int m_addressIndex = -1;
  bool m_connectDone = false;
  int m_lastConnectError = 0;
  bool m_greetingChecked = false;

  // Logging in.
  int m_methods = 0;  // the server's ways in (libssh's SSH_AUTH_METHOD_* bits)
  QStringList m_tried;
  QList<QByteArray> m_agentKeys;  // the key blobs the agent holds
  QStringList m_keyFiles;
  int m_keyIndex = -1;
  KeyStep m_keyStep = KeyStep::Probe;
  ssh_key_struct *m_publicKey = nullptr;
  ssh_key_struct *m_privateKey = nullptr;
  int m_passphraseTries = 0;
  bool m_passwordAsked = false;
  bool m_promptAnswered = false;
  std::optional<HostKeyAnswer> m_hostKeyAnswer;
  std::optional<std::optional<QString>> m_passphraseAnswer;
  std::optional<std::optional<QString>> m_passwordAnswer;

  // Signals owed and given.
  bool m_openedSignalled = false;
  bool m_failureSignalled = false;
  bool m_writeBlocked = false;  // Write() said 0: readyWrite() is owed
  bool m_recheckQueued = false;
  bool m_advancing = false;
  bool m_advanceAgain = false;

  QTimer m_idle;
  QElapsedTimer m_sinceProgress;
  QString m_activity;
  bool m_expecting = false;
  bool m_endedUnawaited = false;
  bool m_ended = false;
  QByteArray m_commandErrors;
  SshError m_error = SshError::None;
  QString m_errorText;
};

// Plain words for each kind of failure, for messages that have nothing more
// precise to say.
QString SshErrorText(SshError error);

}  // namespace vx
