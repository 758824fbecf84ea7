#include "publish/UploadTransport.h"

#include "app/Strings.h"
#include "ftp/FtpListing.h"
#include "ftp/FtpSettings.h"
#include "ftp/VantrelFtp.h"
#include "publish/ServerAddress.h"
#include "publish/UploadPlan.h"
#include "sftp/SftpClient.h"

#include <algorithm>

namespace vx {

namespace {

// "Couldn't log in" and then why, when there is more to say.
QString loginFailed(const QString &reason) {
  return reason.isEmpty() ? LoadStr(212) : LoadStr(212) + QStringLiteral("\r\n\r\n") + reason;
}

// A SIZE reply's number: "213 1234" and nothing else; nullopt for a
// refusal or anything that is no size.
std::optional<qint64> sizeReply(const QByteArray &reply) {
  if (!reply.startsWith('2')) return std::nullopt;
  const QByteArray number = reply.mid(4).trimmed();
  bool ok = !number.isEmpty() && number.size() <= 18;
  for (char d : number) ok = ok && d >= '0' && d <= '9';
  if (!ok) return std::nullopt;
  return number.toLongLong();
}

}  // namespace

void TUploadTransport::finish(bool ok, bool later) {
  if (!later) {
    emit done(ok);
    return;
  }
  QMetaObject::invokeMethod(this, [this, ok] { emit done(ok); }, Qt::QueuedConnection);
}

TlsMode EntrySecurity(const tWWWServerType &entry) {
  const TlsMode mode = TlsModeFromName(entry.TLS).value_or(TlsMode::Auto);
  if (mode == TlsMode::Off) return mode;
  const TServerAddress address = ParseServerAddress(entry.Address);
  // Port 990 speaks TLS from the first byte: asking for it there would fail.
  if (address.Valid && (address.Implicit || (address.PortGiven && address.Port == kImplicitTlsPort)))
    return TlsMode::Implicit;
  return mode;
}

quint16 EntryPort(const tWWWServerType &entry) {
  const TServerAddress address = ParseServerAddress(entry.Address);
  if (address.Valid && address.PortGiven) return address.Port;
  if (IsSftpEntry(entry)) return kDefaultSftpPort;
  return EntrySecurity(entry) == TlsMode::Implicit ? kImplicitTlsPort : kDefaultFtpPort;
}

QString EntryHost(const tWWWServerType &e) {
  const TServerAddress address = ParseServerAddress(e.Address);
  return address.Valid ? address.Host : e.Address.trimmed();
}

TConnectSettings EntrySettings(const tWWWServerType &e) {
  TConnectSettings s;
  s.Host = EntryHost(e);
  s.Port = EntryPort(e);
  s.UserName = e.UserName;
  s.Password = e.Password;
  // No wait for a server that has stopped answering outlasts the user's
  // time-out.
  s.IdleTimeOutMs = ReadIdleTimeOutMs();
  s.Connection = ConnectionModeFromName(e.Connection).value_or(ConnectionMode::Auto);
  s.Security = EntrySecurity(e);
  s.TrustedCertificate = e.TrustedCertificate;
  s.LimitTls12 = e.TLSData == QLatin1String(kTlsData12);
  return s;
}

// ---- FTP ----

TFtpTransport::TFtpTransport() : m_ftp(std::make_unique<TVantrelFTP>()) {
  // The design settings of the component: port 21, no time-out, binary.
  m_ftp->SetPort(kDefaultFtpPort);
  m_ftp->SetTimeOut(0);
  m_ftp->SetTransferMode(ttBinaryTransfer);
  m_ftp->OnFtpInfo = [this](QObject *, tFtpInfo info, const QString &text) {
    if (info == infTransferSize) {
      m_fileSize = text.toLongLong();
      m_blocks = 0;
    } else if (info == infProgress) {
      ++m_blocks;
      emit progress(std::min(m_blocks * kFtpBlockSize, m_fileSize), m_fileSize);
    } else if (info == infTlsFellBack) {
      emit notice(text);
    }
  };
  connect(m_ftp.get(), &TVantrelFTP::done, this, &TFtpTransport::componentDone);
}

TFtpTransport::~TFtpTransport() { m_ftp->OnFtpInfo = nullptr; }

void TFtpTransport::Configure(const TConnectSettings &s) {
  m_settings = s;
  m_ftp->SetIdleTimeOut(s.IdleTimeOutMs);
  m_ftp->SetServer(s.Host);
  m_ftp->SetPort(s.Port);
  m_ftp->SetUserName(s.UserName);
  m_ftp->SetUserPassword(s.Password);
  m_ftp->SetConnectionMode(s.Connection);
  m_ftp->SetSecurity(s.Security);
  m_ftp->SetTrustedCertificate(s.TrustedCertificate);
  m_ftp->SetLimitTls12(s.LimitTls12);
}

void TFtpTransport::start(Step step) {
  m_step = step;
  m_renameReply.clear();
}

// A certificate the user has not yet been asked about is shown; when the
// user trusts it the connection is made again, this time with it.
void TFtpTransport::Connect(bool ask) {
  m_declined = false;
  m_ask = ask;
  m_sizeWorks = false;
  start(Step::Connect);
  m_ftp->Connect();
}

void TFtpTransport::AnswerCertificate(bool trust) {
  if (m_step != Step::AskCertificate) return;
  if (!trust) {
    m_declined = true;
    m_step = Step::None;
    finish(false, true);
    return;
  }
  m_settings.TrustedCertificate = m_ftp->Certificate().Fingerprint;
  m_ftp->SetTrustedCertificate(m_settings.TrustedCertificate);
  start(Step::Reconnect);
  m_ftp->Connect();
}

const TlsCertificate &TFtpTransport::Certificate() const { return m_ftp->Certificate(); }

void TFtpTransport::MakeDir(const QString &dir) {
  start(Step::Plain);
  m_ftp->MakeDir(dir);
}

void TFtpTransport::ChangeDir(const QString &dir) {
  start(Step::Plain);
  m_ftp->ChangeDir(dir);
}

void TFtpTransport::Put(const QString &localFile, const QString &remoteFile, bool asText) {
  const TransferType wanted = asText ? ttAsciiTransfer : ttBinaryTransfer;
  if (m_ftp->TransferMode() != wanted) m_ftp->SetTransferMode(wanted);
  m_fileSize = 0;
  m_blocks = 0;
  start(Step::Plain);
  m_ftp->Put(localFile, remoteFile);
}

// Only a binary file while binary is in force: SIZE counts the bytes as
// stored in binary, and no TYPE may change it between the two.
bool TFtpTransport::CanPutAfterSize(bool asText) const {
  return !asText && m_sizeWorks && m_ftp->TypeInForce() == ttBinaryTransfer;
}

void TFtpTransport::PutAfterSize(const QString &localFile, const QString &remoteFile, bool asText,
                                 const QString &sizeOf) {
  if (!CanPutAfterSize(asText)) return TUploadTransport::PutAfterSize(localFile, remoteFile, asText, sizeOf);
  m_sizeAsked.reset();
  m_fileSize = 0;
  m_blocks = 0;
  start(Step::PutAfterSize);
  m_ftp->Put(localFile, remoteFile, {"SIZE " + sizeOf.toUtf8()});
}

void TFtpTransport::Rename(const QString &from, const QString &to) {
  start(Step::Plain);
  m_ftp->Rename(from, to);
}

// RNFR, RNTO and both SIZEs in one write: a refused RNFR makes the server
// refuse the RNTO after it too, and the sizes then tell what is there.
void TFtpTransport::RenameAndCheck(const QString &from, const QString &to) {
  QList<QByteArray> commands;
  // SIZE counts the bytes as stored only in binary.
  if (m_ftp->TypeInForce() != ttBinaryTransfer) commands.append("TYPE I");
  const QByteArray f = from.toUtf8(), t = to.toUtf8();
  commands << "RNFR " + f << "RNTO " + t << "SIZE " + t << "SIZE " + f;
  m_check = {};
  start(Step::RenameCheck);
  m_ftp->SendCommands(commands, QStringLiteral("while renaming ") + to);
}

void TFtpTransport::AskFeatures() {
  start(Step::Features);
  m_ftp->RequestFeatures();
}

void TFtpTransport::AskSize(const QString &name) {
  m_size = -1;
  start(Step::Size);
  m_ftp->Size(name);
}

void TFtpTransport::Listed(const QString &name) {
  m_size = -1;
  m_listedName = name;
  const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
  start(Step::Listed);
  m_ftp->ListNames(slash < 0 ? QString() : name.left(slash));
}

void TFtpTransport::Delete(const QString &name) {
  start(Step::Plain);
  m_ftp->Delete(name);
}

void TFtpTransport::ListNames() {
  m_names.clear();
  start(Step::Names);
  m_ftp->ListNames(QString());
}

void TFtpTransport::Get(const QString &name, qint64 limit) {
  m_bytes.clear();
  start(Step::Get);
  m_ftp->Get(name, limit);
}

void TFtpTransport::ListEntries() {
  m_listing = {};
  start(Step::Entries);
  m_ftp->ListFolder(m_mlsd);
}

void TFtpTransport::AskCurrentFolder() {
  m_folder.clear();
  start(Step::Folder);
  m_ftp->RequestPwd();
}

bool TFtpTransport::TlsUsed() const { return m_ftp->TlsUsed(); }
bool TFtpTransport::DataProtected() const { return m_ftp->DataProtected(); }
QString TFtpTransport::TlsDescription() const { return m_ftp->TlsDescription(); }
ConnectionMode TFtpTransport::WorkingConnectionMode() const { return m_ftp->WorkingConnectionMode(); }
bool TFtpTransport::TlsFellBack() const { return m_ftp->TlsFellBack(); }

void TFtpTransport::componentDone(bool ok) {
  const Step step = std::exchange(m_step, Step::None);
  switch (step) {
    case Step::None:
    case Step::AskCertificate: return;  // not ours (a refused call's) or already told
    case Step::Connect:
      if (!ok && m_ask && m_settings.AskCertificate && m_ftp->LastError() == errCertificate) {
        m_step = Step::AskCertificate;
        emit certificateQuestion(m_ftp->Certificate(), m_ftp->CertificateChanged());
        return;
      }
      break;
    case Step::Features:
      m_sizeWorks = ok && m_ftp->Features().contains(QStringLiteral("SIZE"));
      m_mlsd = ok && std::any_of(m_ftp->Features().cbegin(), m_ftp->Features().cend(), [](const QString &f) {
                 return f == QLatin1String("MLST") || f.startsWith(QLatin1String("MLST "));
               });
      ok = m_ftp->Connected();
      break;
    case Step::Size:
      if (ok) m_size = m_ftp->FileSize();
      ok = ok && m_size >= 0;
      break;
    case Step::Listed: {
      const QString file = m_listedName.mid(m_listedName.lastIndexOf(QLatin1Char('/')) + 1);
      const QStringList &names = m_ftp->Names();
      // Servers give bare names or names with the folder in front.
      ok = !ok || std::any_of(names.cbegin(), names.cend(), [&](const QString &n) {
        return n == file || n == m_listedName || n.endsWith(QLatin1Char('/') + file);
      });
      break;
    }
    case Step::RenameCheck: {
      if (!ok) break;
      const QList<QByteArray> &r = m_ftp->Replies();
      const qsizetype at = r.size() - 4;  // after a TYPE I, if one went first
      if (at < 0) {
        ok = false;
        break;
      }
      m_check.Renamed = r[at].startsWith('3') && r[at + 1].startsWith('2');
      m_renameReply = QString::fromUtf8(r[at].startsWith('3') ? r[at + 1] : r[at]);
      m_check.SizeOfNew = sizeReply(r[at + 2]);
      m_check.SizeOfOld = sizeReply(r[at + 3]);
      break;
    }
    case Step::Names:
      if (ok) m_names = m_ftp->Names();
      break;
    case Step::Get:
      if (ok) m_bytes = m_ftp->Received();
      break;
    case Step::Entries:
      if (ok) m_listing = m_mlsd ? ParseMlsd(m_ftp->Received()) : ParseList(m_ftp->Received());
      break;
    case Step::Folder:
      m_folder = m_ftp->CurrentDirectory();
      ok = ok && !m_folder.isEmpty();
      break;
    case Step::PutAfterSize:
      if (!m_ftp->Replies().isEmpty()) m_sizeAsked = sizeReply(m_ftp->Replies().first());
      break;
    case Step::Reconnect:
    case Step::Plain: break;
  }
  finish(ok);
}

void TFtpTransport::Abort() {
  m_ftp->Abort();
  endQuestion();
}

void TFtpTransport::Disconnect() {
  m_ftp->Disconnect();
  endQuestion();
}

// A question awaiting its answer ends with the connection it was for.
void TFtpTransport::endQuestion() {
  if (m_step != Step::AskCertificate) return;
  m_step = Step::None;
  finish(false, true);
}

bool TFtpTransport::Connected() const { return m_ftp->Connected(); }

bool TFtpTransport::SendsAsText(const QString &remoteFile) const { return IsTextFileName(remoteFile); }

bool TFtpTransport::Cancelled() const { return m_ftp->LastError() == errCanceled; }

QString TFtpTransport::LastErrorString() const { return m_ftp->LastErrorString(); }

QString TFtpTransport::LastReply() const {
  return m_renameReply.isEmpty() ? m_ftp->LastReply() : m_renameReply;
}

QString TFtpTransport::ConnectFailureText() const {
  // Only a refused login is what 212 says: a connection that failed before
  // it was not about the login name or the password, and says what it was.
  const QString host = m_ftp->Server();
  const QString port = QString::number(m_ftp->Port());
  const QString reason = m_ftp->LastErrorString();
  switch (m_ftp->LastError()) {
    case errUserName:
    case errPassword:
    case errAccount: return LoadStr(212);
    case errConnectionRefused: return LoadStr(330).arg(host, port);
    case errAddressResolutionError: return LoadStr(331).arg(host);
    case errConnectTimeOut: return LoadStr(332).arg(host, port);
    case errConnReset:
    case errConnAborted:
    case errPrematureDisconnect: return LoadStr(333).arg(host);
    case errProtocolError: return LoadStr(334).arg(host, reason);
    default:
      // Closed by the server without a word.
      return reason.isEmpty() ? LoadStr(333).arg(host) : reason;
  }
}

bool TFtpTransport::LoginRefused() const {
  const tFtpError err = m_ftp->LastError();
  return err == errUserName || err == errPassword || err == errAccount;
}

void TFtpTransport::Remember(tWWWServerType &e) {
  // An auto entry that had to fall back to active mode keeps "active", so
  // the next upload does not wait for the passive port.
  if (m_ftp->ConnectionMode() == ConnectionMode::Auto && m_ftp->WorkingConnectionMode() == ConnectionMode::Active &&
      e.Connection != ConnectionModeName(ConnectionMode::Active)) {
    e.Connection = ConnectionModeName(ConnectionMode::Active);
    WriteServerValue(e.Name, QStringLiteral("Connection"), e.Connection);
  }
  // Once TLS has worked with a server, it is required from then on, so that
  // a later connection whose TLS offer was stripped on the way cannot make
  // the login go in the clear.
  if (TlsModeFromName(e.TLS).value_or(TlsMode::Auto) == TlsMode::Auto && m_ftp->Security() == TlsMode::Auto &&
      m_ftp->TlsUsed() && m_ftp->DataProtected()) {
    e.TLS = TlsModeName(TlsMode::Require);
    WriteServerValue(e.Name, QStringLiteral("TLS"), e.TLS);
  }
  // A server that refused TLS 1.3 data connections is spoken to in TLS 1.2
  // from the start next time, without a refusal and a second login first.
  if (m_ftp->TlsFellBack() && e.TLSData != QLatin1String(kTlsData12)) {
    e.TLSData = QLatin1String(kTlsData12);
    WriteServerValue(e.Name, QStringLiteral("TLSData"), e.TLSData);
  }
}

// ---- SFTP ----

TSftpTransport::TSftpTransport() : m_sftp(std::make_unique<SftpClient>()) {
  SftpClient &c = *m_sftp;
  SshSession &ssh = c.Session();
  connect(&c, &SftpClient::done, this, &TSftpTransport::clientDone);
  connect(&c, &SftpClient::progress, this, &TUploadTransport::progress);
  connect(&ssh, &SshSession::notice, this, &TUploadTransport::notice);
  // A question the settings do not allow is answered at once.
  connect(&ssh, &SshSession::hostKeyUnknown, this, [this](const HostKeyQuestion &q) {
    if (!m_ask || !m_settings.AskHostKey) return m_sftp->Session().AnswerHostKey(HostKeyAnswer::Refuse);
    m_askedKey = q.key.fingerprint();
    emit hostKeyQuestion(q);
  });
  connect(&ssh, &SshSession::passphraseWanted, this, [this](const QString &keyFile, bool again) {
    if (!m_ask || !m_settings.AskPassphrase) return m_sftp->Session().AnswerPassphrase(std::nullopt);
    emit passphraseQuestion(keyFile, again);
  });
  connect(&ssh, &SshSession::passwordWanted, this, [this] {
    if (!m_ask || !m_settings.AskPassword) return m_sftp->Session().AnswerPassword(std::nullopt);
    emit passwordQuestion();
  });
}

TSftpTransport::~TSftpTransport() { m_sftp->Session().disconnect(this); }

void TSftpTransport::Configure(const TConnectSettings &s) {
  m_settings = s;
  m_sftp->SetIdleTimeOut(s.IdleTimeOutMs);
  m_sftp->SetServer(s.Host);
  m_sftp->SetPort(s.Port);
  m_sftp->SetUserName(s.UserName);
  m_sftp->SetUserPassword(s.Password);
  m_sftp->Session().TrustedFingerprint = s.TrustedHostKey;
}

void TSftpTransport::start(Step step) { m_step = step; }

void TSftpTransport::Connect(bool ask) {
  m_declined = false;
  m_ask = ask;
  start(Step::Plain);
  m_sftp->Connect();
}

void TSftpTransport::AnswerHostKey(bool trust) {
  SshSession &ssh = m_sftp->Session();
  if (!trust) {
    m_declined = true;
    ssh.AnswerHostKey(HostKeyAnswer::Refuse);
    return;
  }
  // Trusted for the rest of this upload even if it could not be written
  // down: a quiet reconnection must not be refused.
  ssh.TrustedFingerprint = m_askedKey;
  ssh.AnswerHostKey(HostKeyAnswer::Trust);
}

void TSftpTransport::AnswerPassphrase(const std::optional<QString> &passphrase) {
  m_sftp->Session().AnswerPassphrase(passphrase);
}

void TSftpTransport::AnswerPassword(const std::optional<QString> &password) {
  // The last way in, turned down by the user: a Cancel, as a "no" to the
  // server's key is, and no "Couldn't log in" for what was never tried.
  if (!password) m_declined = true;
  // For the rest of this upload: a quiet reconnection must not ask again.
  if (password) {
    m_settings.Password = *password;
    m_sftp->SetUserPassword(*password);
  }
  m_sftp->Session().AnswerPassword(password);
}

void TSftpTransport::MakeDir(const QString &dir) {
  start(Step::Plain);
  m_sftp->MakeDir(dir);
}

void TSftpTransport::ChangeDir(const QString &dir) {
  start(Step::Plain);
  m_sftp->ChangeDir(dir);
}

void TSftpTransport::Put(const QString &localFile, const QString &remoteFile, bool) {
  start(Step::Plain);
  m_sftp->Put(localFile, remoteFile);
}

void TSftpTransport::Rename(const QString &from, const QString &to) {
  start(Step::Plain);
  m_sftp->Rename(from, to);
}

// One after the other: the client speaks one operation at a time.
void TSftpTransport::RenameAndCheck(const QString &from, const QString &to) {
  m_check = {};
  m_checkFrom = from;
  m_checkTo = to;
  start(Step::RenameCheckRename);
  m_sftp->Rename(from, to);
}

void TSftpTransport::AskSize(const QString &name) {
  m_size = -1;
  start(Step::Size);
  m_sftp->Size(name);
}

void TSftpTransport::Listed(const QString &name) { AskSize(name); }

void TSftpTransport::Delete(const QString &name) {
  start(Step::Plain);
  m_sftp->Delete(name);
}

void TSftpTransport::ListNames() {
  m_names.clear();
  start(Step::Names);
  m_sftp->ListNames(QString());
}

void TSftpTransport::Get(const QString &name, qint64 limit) {
  m_bytes.clear();
  start(Step::Get);
  m_sftp->Get(name, limit);
}

void TSftpTransport::ListEntries() {
  m_listing = {};
  start(Step::Entries);
  m_sftp->ListNames(QString());
}

void TSftpTransport::AskCurrentFolder() {
  m_folder = m_sftp->CurrentDirectory();
  finish(!m_folder.isEmpty(), true);
}

void TSftpTransport::clientDone(bool ok) {
  const Step step = std::exchange(m_step, Step::None);
  switch (step) {
    case Step::None: return;
    case Step::Size:
      if (ok) m_size = m_sftp->FileSize();
      break;
    case Step::RenameCheckRename:
      m_check.Renamed = ok;
      if (!m_sftp->Connected()) break;
      start(Step::RenameCheckNew);
      m_sftp->Size(m_checkTo);
      return;
    case Step::RenameCheckNew:
      if (ok) m_check.SizeOfNew = m_sftp->FileSize();
      if (!m_sftp->Connected()) break;
      start(Step::RenameCheckOld);
      m_sftp->Size(m_checkFrom);
      return;
    case Step::RenameCheckOld:
      if (ok) m_check.SizeOfOld = m_sftp->FileSize();
      ok = m_sftp->Connected();
      break;
    case Step::Names:
      if (ok) m_names = m_sftp->Names();
      break;
    case Step::Get:
      if (ok) m_bytes = m_sftp->Received();
      break;
    case Step::Entries:
      if (ok) m_listing = m_sftp->Entries();
      break;
    case Step::Plain: break;
  }
  if (step == Step::RenameCheckRename || step == Step::RenameCheckNew) ok = false;  // the connection went
  finish(ok);
}

void TSftpTransport::Abort() { m_sftp->Abort(); }

void TSftpTransport::Disconnect() { m_sftp->Disconnect(); }

bool TSftpTransport::Connected() const { return m_sftp->Connected(); }

bool TSftpTransport::Cancelled() const { return m_sftp->LastError() == SshError::Cancelled; }

QString TSftpTransport::LastErrorString() const { return m_sftp->LastErrorString(); }

QString TSftpTransport::LastReply() const { return m_sftp->LastServerMessage(); }

bool TSftpTransport::LoginRefused() const { return m_sftp->LastError() == SshError::LoginRefused; }

QString TSftpTransport::ConnectFailureText() const {
  // As over FTP: 212 only for a refused login, with what was tried.
  const QString host = m_settings.Host;
  const QString port = QString::number(m_settings.Port);
  const QString reason = m_sftp->LastErrorString();
  switch (m_sftp->LastError()) {
    case SshError::Cancelled: return {};
    case SshError::LoginRefused: return loginFailed(reason);
    case SshError::ConnectionRefused: return LoadStr(330).arg(host, port);
    case SshError::HostNotFound: return LoadStr(331).arg(host);
    case SshError::ConnectTimedOut: return LoadStr(332).arg(host, port);
    case SshError::ConnectionLost: return LoadStr(333).arg(host);
    case SshError::ProtocolError: return LoadStr(334).arg(host, reason);
    default: return reason;
  }
}

}  // namespace vx
