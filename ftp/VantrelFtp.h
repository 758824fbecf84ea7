#pragma once

// TVantrelFTP: the FTP component the program uses. It owns one engine,
// forwards its settings, and keeps the last error as a code and as words a
// user can read. Nothing here waits: each operation starts the engine and
// returns, and done() follows once, from the event loop, true only for a
// success. One operation runs at a time; one started while another runs is
// refused at once (done(false), LastError() errNone). Abort() and
// Disconnect() end the running one: its done(false) follows.

#include "ftp/FtpTypes.h"
#include "ftp/StarFtp.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vx {

enum tFTPServerType {
  stDefault,
  stAutoDetect,
  stUNIX,
  stNT,
  stULTRIX,
  stU5000,
  stSINTD,
  stVmsMultinet,
  stVmsUcx,
  stMVS,
  stMacd,
  stClix,
  stQVT,
  stNCSA,
  stChameleon,
  stVM,
  stVMVPS,
};

enum TransferType { ttBinaryTransfer, ttAsciiTransfer };

using TMyFtpInfoEvent = std::function<void(QObject *Sender, tFtpInfo Info, const QString &tAddInfo)>;
using TMyFtpErrorEvent = std::function<void(QObject *Sender, tFtpError Error, const QString &tAddInfo)>;
using TMyNeedInfoEvent = std::function<void(QObject *Sender, TFtpInfoNeeded Need, QString &Value)>;

class TVantrelFTP : public QObject {
  Q_OBJECT

 public:
  explicit TVantrelFTP(QObject *owner = nullptr);
  ~TVantrelFTP() override;

  // Operations; done() tells how each ended.
  void Connect();
  void ChangeDir(const QString &dir);
  void MakeDir(const QString &dir);
  // `first`: commands sent in the same go before it (TStarFtp::PutFile),
  // their replies in Replies().
  void Put(const QString &localFile, const QString &remoteFile, const QList<QByteArray> &first = {});
  // RNFR and RNTO: `from` takes the name `to`. Servers differ on whether a
  // file already called `to` may be replaced.
  void Rename(const QString &from, const QString &to);
  void Delete(const QString &name);
  // The size of a stored file in bytes, as the server counts it in binary
  // mode (a TYPE I goes first when needed): FileSize() once done(true).
  void Size(const QString &name);
  qint64 FileSize() const;
  // The server's features (FEAT): names in capitals, parameters after a
  // space. Refused when the server does not know FEAT (it predates it).
  void RequestFeatures();
  const QStringList &Features() const;
  // A stored file's bytes (RETR, in binary), at most `limit` of them:
  // Received(). Refused when the file is larger or the transfer fails.
  void Get(const QString &name, qint64 limit);
  const QByteArray &Received() const;
  // The names in a folder (NLST; empty: the current one), as the server
  // gives them: Names().
  void ListNames(const QString &folder);
  const QStringList &Names() const { return m_names; }
  // The current folder's entries as the server lists them, in the form made
  // for machines (MLSD, `machine`) or as "ls" shows them (LIST):
  // Received() holds the listing.
  void ListFolder(bool machine);
  // Commands sent in one go, their replies awaited together (see
  // TStarFtp::SendCommands): Replies(), one a command.
  void SendCommands(const QList<QByteArray> &commands, const QString &what);
  const QList<QByteArray> &Replies() const;
  // Sends PWD: CurrentDirectory() once done(true).
  void RequestPwd();
  QString CurrentDirectory() const;
  // The type of transfer the server has taken this session, if known.
  std::optional<TransferType> TypeInForce() const;

  // Immediate operations.
  void Abort();
  // Closes the connections; a running operation ends with done(false).
  void Disconnect();
  // An operation has started and its done() has not come yet.
  bool Running() const { return m_running; }
  bool Connected() const;

  tFtpError LastError() const { return m_lastError; }
  QString LastErrorString() const;
  quint16 LastWSAError() const { return m_lastWSAError; }
  const QString &LastWSAErrorString() const { return m_lastWSAErrorString; }
  // The server's last reply line, as it sent it (never a password).
  QString LastReply() const;

  QString Server() const;
  void SetServer(const QString &server);
  QString UserName() const;
  void SetUserName(const QString &name);
  QString UserPassword() const;
  void SetUserPassword(const QString &password);
  qint32 Port() const;
  void SetPort(qint32 port);
  qint32 TimeOut() const;  // milliseconds for connect and login; 0 = none
  void SetTimeOut(qint32 milliseconds);
  // Milliseconds any one wait may pass without the server doing its part
  // (default kDefaultIdleTimeOutMs; 0 = none). Callers set it from the
  // user's setting, ReadIdleTimeOutMs().
  qint32 IdleTimeOut() const;
  void SetIdleTimeOut(qint32 milliseconds);
  // How data connections are opened (default Auto), taken at Connect.
  vx::ConnectionMode ConnectionMode() const;
  void SetConnectionMode(vx::ConnectionMode mode);
  // Passive or Active once an upload's data connection has opened in this
  // session; Auto before. In Auto mode this tells which mode to remember.
  vx::ConnectionMode WorkingConnectionMode() const;
  // FTP over TLS (default Off, plain FTP), taken at Connect; see TStarFtp.
  TlsMode Security() const;
  void SetSecurity(TlsMode mode);
  // The SHA-256 fingerprint of a certificate the user trusts for this
  // server although the trust store does not vouch for it.
  QString TrustedCertificate() const;
  void SetTrustedCertificate(const QString &fingerprint);
  // This session's control connection is encrypted, and so are its data
  // connections (the server accepted PROT P).
  bool TlsUsed() const;
  QString TlsDescription() const;
  bool DataProtected() const;
  // TLS no higher than 1.2 (taken at Connect), and whether this session
  // had to go over to it after a refused data connection; see TStarFtp.
  bool LimitTls12() const;
  void SetLimitTls12(bool limit);
  bool TlsFellBack() const;
  // Data connections of this session whose handshake needed a second hello.
  int DataHandshakesRetried() const;
  // After a Connect that failed with errCertificate: the certificate the
  // user may choose to trust, and whether it replaced the trusted one.
  const TlsCertificate &Certificate() const;
  bool CertificateChanged() const;
  tFTPServerType ServerType() const;
  QString LocalFile() const;
  void SetLocalFile(const QString &file);
  QString RemoteFile() const;
  void SetRemoteFile(const QString &file);
  TransferType TransferMode() const;
  void SetTransferMode(TransferType mode);

  TMyFtpInfoEvent OnFtpInfo;
  TMyFtpErrorEvent OnFtpError;
  TMyFtpErrorEvent OnFtpDebugError;
  TMyNeedInfoEvent OnNeedInfo;

 signals:
  // The operation started last is over: true when it did what was asked.
  void done(bool ok);

 private:
  // Starts an operation whose success `flag` tells (set by the engine's
  // event for it); one refused because another runs ends at once.
  void start(bool &flag, const std::function<void()> &begin);
  void ended();

  std::unique_ptr<TStarFtp> m_engine;
  tFtpError m_lastError = errNone;
  QString m_errorDetail;
  bool m_failed = false;
  bool m_directoryChanged = false;
  bool m_directoryCreated = false;
  bool m_loggedIn = false;
  bool m_fileStored = false;
  bool m_commandDone = false;
  bool *m_flag = nullptr;  // the running operation's
  bool m_running = false;
  bool m_listing = false;
  QStringList m_names;
  quint16 m_lastWSAError = 0;
  QString m_lastWSAErrorString;
};

}  // namespace vx
