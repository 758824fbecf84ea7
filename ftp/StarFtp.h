#pragma once

// TStarFtp: the client side of an FTP dialogue, driven by the server's
// replies. One socket is the control connection; two more carry the data
// connection: in passive mode one that connects to the server's data port,
// in active mode a listener and the connection it accepts.
//
// Every operation returns at once and finishes later: progress and outcome
// come as events on the thread that owns the object. Completion is queued, so
// an operation's event is never raised from inside the handler that ended it,
// and every operation that starts ends with exactly one OnDone. Nothing here
// waits: a command that the socket cannot take at once waits in a queue for
// the socket to drain, and a file goes out as fast as the data connection
// takes it, a few milliseconds at a time, between other events.
//
// With TLS (Security other than Off) the control connection is secured
// before the login: AUTH TLS after the greeting, or TLS from the first byte
// (implicit); then PBSZ 0 and PROT P after the login, so that every data
// connection is secured too, resuming the control connection's session.
// The certificate must be verified by the trust store or be the one the
// user trusts (TrustedCertificate); otherwise the connection ends before
// the login name is sent. With TLS required, a server that does not offer
// it never sees the login name or the password.
//
// What it refuses to do on a caller's behalf: send a command argument holding
// CR, LF or NUL (it could smuggle a second command), connect a data
// connection anywhere but to the control connection's peer or accept one from
// anywhere else, wait longer than the idle time-out for a server that has
// stopped answering, count a file as stored before the server has had all of
// it, or report the password in any text.

#include "ftp/FtpTypes.h"
#include "net/StarSocket.h"
#include "net/Tls.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <deque>
#include <memory>
#include <optional>

class QTimer;

namespace vx {

// A component event: the sender is its only parameter.
using TNotifyEvent = std::function<void(QObject *Sender)>;
using TFtpInfoEvent = std::function<void(QObject *Sender, FtpInfo Info, const QString &AddInfo)>;
using TFtpErrorEvent = std::function<void(QObject *Sender, FtpError Error, const QString &AddInfo)>;
using TFtpInfoNeededEvent = std::function<void(QObject *Sender, TFtpInfoNeeded Need, QString &Value)>;

// The size of a file block (one progress report each) and of a control read.
inline constexpr int kFtpBlockSize = 8192;
// Blocks read and handed to one send.
inline constexpr int kFtpBlocksPerSend = 8;
// During an upload, other events are let through at least this often.
inline constexpr int kSendSliceMs = 2;
// The longest reply line, and the longest multi-line reply, a server may send.
inline constexpr int kMaxReplyLine = 8 * 1024;
inline constexpr int kMaxReply = 64 * 1024;
// How long the engine waits for a server that has stopped answering.
inline constexpr int kDefaultIdleTimeOutMs = 30000;

class TStarFtp : public QObject {
  Q_OBJECT

 public:
  // The dialogue's states, numbered as the replies they wait for.
  enum class State {
    Greeting = 0,      // connecting, then waiting for the server's greeting
    User = 1,          // USER sent
    Pass = 2,          // PASS sent
    Acct = 3,          // ACCT sent
    Syst = 5,          // SYST sent
    InitialCwd = 6,    // CWD to the initial directory sent
    Replay = 7,        // CWD sent again, to get back where the session was after connecting anew
    AuthTls = 10,      // AUTH TLS sent after the greeting
    TlsHandshake = 11, // securing the control connection
    Pbsz = 12,         // PBSZ 0 sent after the login
    Prot = 13,         // PROT P sent
    Type = 30,         // TYPE sent for an upload
    Port = 31,         // PORT sent (active mode, IPv4)
    Stor = 32,         // STOR sent; the data transfer runs
    Epsv = 33,         // EPSV sent (passive mode)
    Pasv = 34,         // PASV sent, after a refused EPSV
    DataConnect = 35,  // connecting to the server's passive data port
    Eprt = 36,         // EPRT sent (active mode, IPv6)
    Directory = 50,    // CWD or MKD sent
    Quit = 60,         // QUIT sent after a refused login
    Rnfr = 70,         // RNFR sent: a rename's first half
    Rnto = 71,         // RNTO sent: its second half
    Dele = 72,         // DELE sent
    SizeType = 73,     // TYPE I sent, so SIZE counts the bytes as stored
    Size = 74,         // SIZE sent
    Feat = 75,         // FEAT sent
    RetrieveType = 76, // TYPE I sent for a download
    Pipeline = 77,     // several commands sent at once; their replies come in order
    Idle = 100,
  };
  static const char *StateName(State state);

  explicit TStarFtp(QObject *owner = nullptr);
  ~TStarFtp() override;

  // Connect and log in; OnLoggedIn, or an error, follows.
  void Connect();
  // Closes every connection at once (no QUIT), a running transfer's data
  // connection first and by a reset, and the local file.
  void Disconnect();
  void Abort();
  void MakeDirectory(const QString &name);
  void ChangeDirectory(const QString &name);
  // Uploads LocalFile as RemoteFile in TransferMode (a TYPE goes first only
  // when the session's type is another or not known); OnFileStored follows.
  // `first`: commands (no transfer commands) sent in the same go before
  // the upload's own, whose replies Replies() holds afterwards, one a
  // command (a SIZE of the file sent before, say: one round trip less).
  void PutFile(const QList<QByteArray> &first = {});
  // Sends PWD; OnCommandDone follows, and CurrentDirectory() then holds the
  // path the reply names (empty when it names none).
  void RequestPwd();
  const QString &CurrentDirectory() const { return m_currentDirectory; }

  // File commands: rename, delete, the size of a stored file, and the
  // server's features. Each completes with OnCommandDone; Success() tells the
  // outcome (a refusal is no error: it raises infRefused, as CWD's does).
  void Rename(const QString &from, const QString &to);
  void Delete(const QString &name);
  // SIZE, after a TYPE I unless binary is already set: servers count text
  // files differently in ASCII mode, and some refuse SIZE there.
  void RequestSize(const QString &name);
  void RequestFeatures();
  // Downloads into memory over a data connection of its own, as an upload
  // goes: a file's bytes (RETR, in binary), the names in a folder (NLST;
  // an empty `name` lists the current one), or its entries as "ls" shows
  // them (LIST) or in the form made for machines (MLSD; FEAT lists MLST
  // where the server has it). More than `limit` bytes fail it.
  // OnCommandDone follows; a refusal is no error, as for the other file
  // commands.
  enum class Retrieval { File, Names, Listing, MachineListing };
  void Retrieve(Retrieval what, const QString &name, qint64 limit);
  // What the last Retrieve() received.
  const QByteArray &Received() const { return m_received; }
  // Sends `commands` (no transfer commands) in one go, without waiting for
  // each reply, and completes with OnCommandDone once every one has been
  // answered: Replies() then holds each reply's last line, in order. A
  // refusal among them is no failure of the whole; the caller reads them.
  // RNTO may follow its RNFR in the same go: a server refuses it when the
  // RNFR was refused. `what` says what the server stops doing should it
  // stop answering ("while renaming index.html").
  void SendCommands(const QList<QByteArray> &commands, const QString &what);
  const QList<QByteArray> &Replies() const { return m_pipelineReplies; }
  // The transfer type the server has taken in this session, if known.
  std::optional<TTransferType> TypeInForce() const { return m_typeSet; }
  // The last SIZE's answer in bytes; -1 when it had none.
  qint64 FileSize() const { return m_fileSize; }
  // The last FEAT's answer: one entry a feature, its name in capitals and
  // any parameters after a space ("SIZE", "MDTM", "REST STREAM").
  const QStringList &Features() const { return m_features; }
  // The last reply the server ended (its last line for a multi-line one).
  const QByteArray &LastReply() const { return m_lastReply; }
  TNotifyEvent OnCommandDone;

  const QString &FtpServer() const { return m_ftpServer; }
  // An IPv4 or IPv6 address (brackets allowed) is used as it is; any other
  // text is a host name. An empty text keeps both as they were.
  void SetFtpServer(const QString &server);
  quint16 FtpPort() const { return m_ftpPort; }
  void SetFtpPort(quint16 port) { m_ftpPort = port; }
  QString UserName, UserPassword, UserAccount, LocalFile, RemoteFile, InitialDirectory;
  TTransferType TransferMode = BinaryTransfer;
  int TimeOutConnect = 0;  // milliseconds for connect and login as a whole; 0 = none
  // Milliseconds any one wait may pass without the server doing anything
  // (each connection attempt included); 0 = none.
  int IdleTimeOut = kDefaultIdleTimeOutMs;
  // Read at Connect.
  ConnectionMode DataConnectionMode = ConnectionMode::Auto;
  // Read at Connect: the session speaks no TLS above 1.2. A server that
  // wants every data connection to resume the control connection's TLS
  // session may refuse TLS 1.3 ones (its tickets run out); over TLS 1.2 the
  // one session resumes as often as needed.
  bool LimitTls12 = false;
  // A server that has said nothing this long after the connection opened
  // is asked, on a second connection, whether it is a web server (whose
  // port the user may have typed): if it answers so, the connection ends
  // saying that. 0: never asked.
  int GreetingProbeMs = 4000;
  // This session met that refusal, and connected again with TLS 1.2 to go
  // on (infTlsFellBack said so): worth remembering for the server.
  bool TlsFellBack() const { return m_fellBack; }
  // Read at Connect. Off by default: plain FTP, as the component always
  // spoke; the program's uploads choose Auto unless told otherwise. With
  // Implicit, port 0 means 990.
  TlsMode Security = TlsMode::Off;
  // The SHA-256 fingerprint of a certificate the user trusts for this server
  // although the trust store does not vouch for it (any form
  // NormalizeFingerprint reads); empty for none.
  QString TrustedCertificate;
  // The control connection of this session is encrypted.
  bool TlsUsed() const { return m_control.TlsActive(); }
  // "TLSv1.3 TLS_AES_256_GCM_SHA384"; empty without TLS.
  QString TlsDescription() const { return m_control.TlsActive() ? m_control.TlsDescription() : QString(); }
  // The server agreed to encrypt the data connections (PROT P).
  bool DataProtected() const { return m_dataProtected; }
  // Data connections of this session whose handshake the server had to ask
  // again for another key-exchange group (a round trip each).
  int DataHandshakesRetried() const { return m_dataHelloRetries; }
  // The server's certificate as the control connection last met it (null
  // before), and whether it was refused for not being the one trusted.
  const TlsCertificate &Certificate() const { return m_certificate; }
  bool CertificateChanged() const { return m_certificateChanged; }
  // Passive or Active once a data connection of this session has opened that
  // way; Auto before.
  ConnectionMode WorkingMode() const { return m_workingMode; }
  const QString &Version() const { return m_version; }
  bool Success() const { return m_success; }
  FTPServerType ServerType() const { return m_serverType; }
  bool Busy() const { return m_busy; }
  // An operation has started and its OnDone has not come yet.
  bool OperationRunning() const { return m_opRunning; }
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
  // The operation started last is over (after its own event, if it has
  // one): Success() and ErrorCode() tell how. Raised once for every
  // Connect, MakeDirectory, ChangeDirectory, PutFile, file command,
  // Retrieve, RequestPwd and SendCommands that was not refused as busy,
  // always from the event loop, never inside the call that started it; a
  // Disconnect or Abort ends the running one.
  TNotifyEvent OnDone;

  // The control connection's last error, as a WinSock number.
  quint16 ControlWinsockError() const;

  // The engine's code for a WinSock error number.
  static FtpError MapWinsockError(quint16 code);
  // The server type a SYST reply names.
  static FTPServerType ServerTypeFromSyst(const QByteArray &reply);
  // The port of a 229 reply ("(|||port|)", any delimiter); 0 when malformed.
  static quint16 PortFromEpsv(const QByteArray &reply);
  // The address and port of a 227 reply ("h1,h2,h3,h4,p1,p2"); false when
  // malformed.
  static bool AddressFromPasv(const QByteArray &reply, QHostAddress &address, quint16 &port);

 private:
  enum class Operation { None, Login, ChangeDir, MakeDir, Store, FileCommand };
  enum class ReplyHandler { Dialogue, PwdReader };
  // Queued to the engine itself.
  enum class Message {
    Quit,
    Complete,
    SendData,     // STOR has gone; the file may follow
    ReadControl,  // a read put off while a reply was handled
    Done,         // an operation ended without a completion of its own
  };

  // One upload's progress, reset in one place (PutFile).
  struct Transfer {
    // The file's blocks: its size, how far it has been read, the part read
    // last (in m_block) and how much of that has gone, blocks reported.
    qint64 size = -1;
    qint64 read = 0;
    int chunk = 0;
    int chunkSent = 0;
    qint64 reported = 0;
    bool dataOpen = false;     // the data connection is established
    bool sending = false;      // the block loop runs
    bool allSent = false;      // every byte taken by the socket and our side shut down
    bool ended = false;        // the data connection is over, well or not
    bool finalReply = false;   // a 2xx reply to STOR has come
    bool receiving = false;    // a download: RETR, LIST or NLST instead of STOR
    bool dataTls = false;      // the data connection's TLS handshake began
    bool dataResumed = false;  // and it resumed the session
    FtpError error = errNone;  // reported when the upload completes
    QString errorText;
    qint64 unacknowledged = -1;  // at the last look, while the server drains the rest
  };

  void setState(State state);
  void info(FtpInfo what, const QString &text = QString());
  void needInfo(TFtpInfoNeeded need, QString &value);
  void errorEvent(FtpError code, const QString &text = QStringLiteral("Error"));
  void fatal(FtpError code, const QString &text = QStringLiteral("Error"));
  void stopAll();
  bool socketCheck();
  void complete() { post(Message::Complete); }
  // Queues a message tied to the operation running now: once another has
  // started, a Complete, Quit or Done of the earlier one is dropped.
  void post(Message message);
  // An operation starts, or is refused as busy (false, after infBusy).
  bool beginOperation();
  // The running operation is over: OnDone, now (from a queued message) or
  // queued.
  void endOperation();
  void endOperationLater() { post(Message::Done); }
  void refuseNotConnected();
  static FtpError mapSocketError(int error);

  bool sendCommand(const QByteArray &command, bool isPassword = false);
  // Puts bytes in line for the control connection and sends what the
  // socket takes now; the rest goes as it drains (OnSendReady).
  bool sendRaw(const QByteArray &bytes, bool urgent);
  void flushControl();
  static bool safeCommands(const QList<QByteArray> &commands);
  static bool safeArgument(const QString &argument);
  void directoryCommand(Operation operation, const char *verb, const QString &name);

  void hostResolved();
  void openSession();
  bool beginStore();
  void tryNextAddress();
  void onControlConnected();
  void onControlClosed();
  void onControlData();
  void takeLines();
  void replyLine(const QByteArray &line);
  void dialogue(const QByteArray &reply);
  void pwdReply(const QByteArray &reply);
  void loginRefused(FtpError code);
  void sendUser();
  void sendPassword();
  void sendAccount();
  void afterLogin();
  void loggedIn();
  bool loggingIn() const;
  QString tlsPeerName() const;
  void startControlTls();
  void controlTlsDone();
  void protectionRefused();
  void startDataTls();
  void dataTlsDone();
  // The server refused a data connection for not resuming the TLS session.
  bool reuseRefused(const QByteArray &reply) const;
  void reconnectAtTls12();
  // The second connection that asks a silent server what it speaks
  // (StarFtpProbe.cpp).
  void armGreetingProbe();
  void probeGreeting();
  void probeAnswered(bool closed);
  void endGreetingProbe();
  // Why the server at the entry's port is no FTP server: it answers as a
  // web server does (`web`), or it wants TLS from the first byte.
  QString notFtpText(bool web) const;
  void replayDirectories();
  void restartTransfer();

  void openDataConnection();
  void passiveUnavailable(FtpError code);
  void connectPassive(quint16 port);
  void passiveConnected();
  bool openListener(QByteArray &command);
  void acceptAndSend();
  void dataOpened(ConnectionMode mode);
  // STOR, or the download's command.
  QByteArray transferCommand() const;
  // A reply no command waits for: a second 226 after a transfer, say.
  bool strayReply(const QByteArray &line) const;
  void sendBlocks();
  void drainData();
  void dataClosed();
  void failTransfer(FtpError code, const QString &text = QStringLiteral("Error"));
  void endTransfer(bool clean);
  void finishStore();
  void failStore(FtpError code);
  void closeData(bool reset = true);
  void closeLocalFile();
  void onMessage(Message message, quint32 serial);
  void onConnectTimeout();

  // The file commands (StarFtpFiles.cpp).
  bool startFileCommand(const QString &name, const QString &alsoChecked = QString());
  void fileCommandReply(const QByteArray &reply);
  void endFileCommand(bool ok);
  QString fileCommandWait() const;

  void touch() { m_lastActivity = m_clock.elapsed(); }
  bool waiting() const;
  QString waitDescription() const;
  void onIdleTimer();
  void ensureIdleTimer();

  TStarSocket m_control;
  QString m_addressText;   // the server's address, when known
  QString m_hostNameText;  // the server's host name, when given by name
  QString m_ftpServer;     // the server as the user gave it
  quint16 m_ftpPort = 21;

  QString m_version = QStringLiteral("VantrelFtp 1.2.0");
  ReplyHandler m_replyHandler = ReplyHandler::Dialogue;
  // The control reader: received text not yet handled, how far it has been
  // searched for a line end, and the multi-line reply being read.
  QByteArray m_inbox;
  qsizetype m_scanned = 0;
  bool m_readDeferred = false;
  bool m_multiLine = false;
  QByteArray m_multiLineCode;
  qsizetype m_replyBytes = 0;
  bool m_dispatching = false;
  quint32 m_session = 0;  // counts connections, so a handler can tell its own is gone
  // The control connection's bytes not yet taken by the socket, in order
  // (urgent: sent as TCP urgent data), and how much of the first has gone.
  struct Outgoing {
    QByteArray bytes;
    bool urgent = false;
  };
  std::deque<Outgoing> m_outbox;
  qsizetype m_outboxSent = 0;
  // Operations as the caller sees them: one runs at a time, each ends
  // with OnDone; messages queued for an earlier one are dropped.
  quint32 m_opSerial = 0;
  bool m_opRunning = false;

  State m_state = State::Idle;
  Operation m_operation = Operation::None;
  QString m_operationArgument;  // the directory of a CWD or MKD, for messages
  bool m_busy = false;
  bool m_ftpConnected = false;
  bool m_stopAll = false;
  bool m_aborting = false;
  bool m_success = false;
  FTPServerType m_serverType = ftpstDefault;
  FtpError m_errorCode = errNone;
  QString m_currentDirectory;

  // Connecting: the addresses still to try, and why the last attempt failed.
  QList<QHostAddress> m_candidates;
  bool m_connecting = false;
  bool m_byName = false;
  int m_attemptError = 0;

  // The data connection's mode for this session, and what has worked.
  ConnectionMode m_sessionMode = ConnectionMode::Passive;
  ConnectionMode m_workingMode = ConnectionMode::Auto;
  bool m_epsvRefused = false;

  // TLS: the context (made on first use), this session's mode and what the
  // server agreed to.
  std::unique_ptr<TTlsClient> m_tls;
  TlsMode m_securityMode = TlsMode::Off;
  bool m_dataProtected = false;
  int m_dataHelloRetries = 0;
  bool m_tls12 = false;     // this session's TLS is capped at 1.2
  bool m_fellBack = false;  // it reconnected so after a refused data connection
  // Connecting anew in the middle of a transfer: the directories changed to
  // since the login (the initial one included), replayed in order, and how
  // many have been.
  std::unique_ptr<TStarSocket> m_probe;
  QTimer *m_probeTimer = nullptr;
  QByteArray m_probeAnswer;
  bool m_relogin = false;
  QStringList m_directories;
  qsizetype m_replayed = 0;
  TlsCertificate m_certificate;
  bool m_certificateChanged = false;

  Transfer m_transfer;
  QFile m_localFile;
  std::unique_ptr<TStarSocket> m_listener;
  std::unique_ptr<TStarSocket> m_data;
  QTimer *m_connectTimer = nullptr;
  QTimer *m_idleTimer = nullptr;
  QElapsedTimer m_clock;
  qint64 m_lastActivity = 0;  // m_clock milliseconds
  QByteArray m_block;

  // The file commands' state: the rename's new name, the answers, the type
  // the server has accepted this session, and the lines of the multi-line
  // reply being read (FEAT's features are among them).
  QString m_renameTo;
  QByteArray m_retrieveCommand;
  QByteArray m_received;
  qint64 m_receiveLimit = 0;
  qint64 m_fileSize = -1;
  QStringList m_features;
  QByteArray m_lastReply;
  std::optional<TTransferType> m_typeSet;  // in force: the last TYPE the server took this session
  QList<QByteArray> m_replyLines;
  QList<QByteArray> m_pipelineCommands;
  QList<QByteArray> m_pipelineReplies;
  qsizetype m_firstLeft = 0;   // replies still due to the commands sent before an upload
  bool m_holdOutbox = false;   // commands are being put together for one write
};

}  // namespace vx
