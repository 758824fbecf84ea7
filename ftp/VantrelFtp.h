#pragma once

// TVantrelFTP: the FTP component the program uses. It owns one engine and
// turns its event-driven operations into calls that wait: each starts the
// engine, then runs the event loop (sleeping while nothing happens) until the
// engine reports the outcome, and returns true only for a success.
//
// While a call waits, the caller's other handlers run; they may call Abort()
// or Disconnect(), and the waiting call then returns false. They must not
// start a second waiting call on the same object.

#include "ftp/FtpTypes.h"
#include "ftp/StarFtp.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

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

  // Waiting operations.
  bool Connect();
  bool ChangeDir(const QString &dir);
  bool MakeDir(const QString &dir);
  bool Put(const QString &localFile, const QString &remoteFile);
  // RNFR and RNTO: `from` takes the name `to`. Servers differ on whether a
  // file already called `to` may be replaced.
  bool Rename(const QString &from, const QString &to);
  bool Delete(const QString &name);
  // The size of a stored file in bytes, as the server counts it in binary
  // mode (a TYPE I goes first when needed); false without one.
  bool Size(const QString &name, qint64 &size);
  // The server's features (FEAT): names in capitals, parameters after a
  // space. False when the server refuses FEAT (it predates it).
  bool Features(QStringList &features);
  // A stored file's bytes (RETR, in binary), at most `limit` of them; false
  // when the server refuses, the file is larger, or the transfer fails.
  bool Get(const QString &name, QByteArray &bytes, qint64 limit);
  // The names in a folder (NLST; empty: the current one), as the server
  // gives them.
  bool ListNames(const QString &folder, QStringList &names);

  // Immediate operations.
  void Abort();
  // Closes the connections; a waiting call returns false.
  void Disconnect();
  bool Connected() const;

  tFtpError LastError() const { return m_lastError; }
  QString LastErrorString() const;
  quint16 LastWSAError() const { return m_lastWSAError; }
  const QString &LastWSAErrorString() const { return m_lastWSAErrorString; }
  // The server's last reply line, as it sent it (never a password).
  QString LastReply() const;

  // Both send PWD and wait for the reply.
  QString PWD();
  QString CurrentDirectory() { return PWD(); }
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

 private:
  void reset();
  bool wait(const bool &done);
  bool fileCommand(const std::function<void()> &start);

  std::unique_ptr<TStarFtp> m_engine;
  tFtpError m_lastError = errNone;
  QString m_errorDetail;
  bool m_failed = false;
  bool m_directoryChanged = false;
  bool m_directoryCreated = false;
  bool m_loggedIn = false;
  bool m_fileStored = false;
  bool m_commandDone = false;
  quint16 m_lastWSAError = 0;
  QString m_lastWSAErrorString;
};

}  // namespace vx
