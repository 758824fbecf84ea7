#pragma once

// TStarFtp: the client side of an FTP dialogue, driven by the server's
// replies. Its own socket is the control connection; two more sockets carry
// the active-mode data connection (a listener and the connection it accepts).
//
// Every operation returns at once and finishes later: progress and outcome
// come as events on the thread that owns the object. Completion is posted, so
// an operation's event is never raised from inside the handler that ended it.
//
// What it refuses to do on a caller's behalf: send a command argument holding
// CR, LF or NUL (it could smuggle a second command), accept a data connection
// from any address but the control connection's peer, or report the password
// in any text.

#include "ftp/FtpTypes.h"
#include "ftp/StarSocket.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>
#include <memory>

class QTimer;

namespace vx {

using TFtpInfoEvent = std::function<void(QObject *Sender, FtpInfo Info, const QString &AddInfo)>;
using TFtpErrorEvent = std::function<void(QObject *Sender, FtpError Error, const QString &AddInfo)>;
using TFtpInfoNeededEvent = std::function<void(QObject *Sender, TFtpInfoNeeded Need, QString &Value)>;

// Posted to the engine's own queue.
inline constexpr int kMsgFtpQuit = WM_USER + 2;
inline constexpr int kMsgFtpComplete = WM_USER + 4;
inline constexpr int kMsgFtpSendData = WM_USER + 5;  // STOR has gone; the file may follow

// The size of a file block (one progress report each) and of a control read.
inline constexpr int kFtpBlockSize = 8192;
// Blocks read and handed to one send.
inline constexpr int kFtpBlocksPerSend = 8;
// During an upload, events are handled at least this often.
inline constexpr int kPumpIntervalMs = 2;

class TStarFtp : public TStarSocket {
  Q_OBJECT

 public:
  // The dialogue's states, numbered as the replies they wait for.
  enum class State {
    Greeting = 0,     // connected; waiting for the server's greeting
    User = 1,         // USER sent
    Pass = 2,         // PASS sent
    Acct = 3,         // ACCT sent
    Syst = 5,         // SYST sent
    InitialCwd = 6,   // CWD to the initial directory sent
    Type = 30,        // TYPE sent for an upload
    Port = 31,        // PORT sent
    Stor = 32,        // STOR sent; the data transfer runs
    Directory = 50,   // CWD or MKD sent
    Quit = 60,        // QUIT sent after a refused login
    Idle = 100,
  };

  explicit TStarFtp(QObject *owner = nullptr);
  ~TStarFtp() override;

  // Connect and log in; OnLoggedIn, or an error, follows.
  void Connect();
  // Closes every connection at once (no QUIT) and the local file.
  void Disconnect();
  void Abort();
  void MakeDirectory(const QString &name);
  void ChangeDirectory(const QString &name);
  // Uploads LocalFile as RemoteFile; OnFileStored follows.
  void PutFile();
  // Sends PWD and waits for the reply, handling events meanwhile. Empty when
  // there is no connection, the engine is busy or the reply names no path.
  QString PWD();

  const QString &FtpServer() const { return m_ftpServer; }
  // A text starting with a digit is a dotted address, anything else a host
  // name; an empty text keeps both as they were.
  void SetFtpServer(const QString &server);
  quint16 FtpPort() const { return m_ftpPort; }
  void SetFtpPort(quint16 port) { m_ftpPort = port; }
  QString UserName, UserPassword, UserAccount, LocalFile, RemoteFile, InitialDirectory;
  TTransferType TransferMode = BinaryTransfer;
  int TimeOutConnect = 0;  // milliseconds; 0 = none
  bool GetWinsockStarted() const { return WinsockStarted(); }
  void SetWinsockStarted(bool started);
  const QString &Version() const { return m_version; }
  bool Success() const { return m_success; }
  FTPServerType ServerType() const { return m_serverType; }
  bool Busy() const { return m_busy; }
  bool FtpConnected() const { return m_ftpConnected; }
  State DialogueState() const { return m_state; }
  FtpError ErrorCode() const { return m_errorCode; }

  TFtpInfoEvent OnFtpInfo;
  TFtpInfoNeededEvent OnFtpNeedInfo;
  TNotifyEvent OnFtpReady;
  TFtpErrorEvent OnFtpError;
  TNotifyEvent OnLoggedIn;
  TNotifyEvent OnDirectoryChanged;
  TNotifyEvent OnDirectoryCreated;
  TNotifyEvent OnFileStored;
  TNotifyEvent OnFtpQuit;

  // The engine's code for a WinSock error number.
  static FtpError MapWinsockError(quint16 code);
  // The server type a SYST reply names.
  static FTPServerType ServerTypeFromSyst(const QByteArray &reply);

 protected:
  void HostResolved() override;

 private:
  enum class Operation { None, Login, ChangeDir, MakeDir, Store };
  enum class ReplyHandler { Dialogue, PwdReader };

  void setState(State state) { m_state = state; }
  void info(FtpInfo what, const QString &text = QString());
  void needInfo(TFtpInfoNeeded need, QString &value);
  void errorEvent(FtpError code, const QString &text = QStringLiteral("Error"));
  void fatal(FtpError code);
  void stopAll();
  bool socketCheck();
  void complete() { PostMessage(kMsgFtpComplete); }
  void pump(bool wait);

  bool sendCommand(const QByteArray &command, bool isPassword = false);
  bool sendRaw(const QByteArray &bytes, bool urgent);
  static bool safeArgument(const QString &argument);
  void directoryCommand(Operation operation, const char *verb, const QString &name);

  void onControlConnected();
  void onControlClosed();
  void onControlData();
  void handleLine(const QByteArray &line);
  void dialogue(const QByteArray &reply);
  void pwdReply(const QByteArray &reply);
  void loginRefused(FtpError code);
  void sendUser();
  void sendPassword();
  void sendAccount();
  void afterLogin();
  void loggedIn();

  bool openListener(QByteArray &portArgument);
  void acceptAndSend();
  void sendBlocks();
  void failTransfer(FtpError code);
  void dataClosed();
  void endTransfer();
  void closeData(bool reset = false);
  void closeLocalFile();
  void onMessage(int message);
  void onConnectTimeout();

  QString m_version = QStringLiteral("VantrelFtp 1.2.0");
  ReplyHandler m_replyHandler = ReplyHandler::Dialogue;
  bool m_multiLine = false;
  QByteArray m_multiLineCode;
  QByteArray m_partialLine;
  bool m_dispatching = false;
  State m_state = State::Idle;
  Operation m_operation = Operation::None;
  bool m_busy = false;
  bool m_ftpConnected = false;
  bool m_stopAll = false;
  bool m_aborting = false;
  bool m_storAborted = false;  // this upload was aborted; its 426 is expected
  bool m_transferFinished = false;
  bool m_finalReply = false;
  bool m_dataReady = false;    // the data connection is accepted; the file has not started
  bool m_sending = false;      // the block loop runs
  bool m_dataClosed = false;   // this upload's data connection has ended
  bool m_success = false;
  FTPServerType m_serverType = ftpstDefault;
  FtpError m_errorCode = errNone;
  QString m_currentDirectory;
  QFile m_localFile;
  std::unique_ptr<TStarSocket> m_listener;
  std::unique_ptr<TStarSocket> m_data;
  QTimer *m_connectTimer = nullptr;
  QByteArray m_block;
};

}  // namespace vx
