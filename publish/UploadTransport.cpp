#include "publish/UploadTransport.h"

#include "app/Strings.h"
#include "ftp/FtpSettings.h"
#include "publish/ServerAddress.h"
#include "publish/UploadPlan.h"

#include <algorithm>

namespace vx {

namespace {

// "Couldn't log in" and then why, when there is more to say.
QString loginFailed(const QString &reason) {
  return reason.isEmpty() ? LoadStr(212) : LoadStr(212) + QStringLiteral("\r\n\r\n") + reason;
}

// The host an entry names. An address that is no host name goes to the
// look-up as it is, which fails with the component's own explanation.
QString entryHost(const tWWWServerType &e) {
  const TServerAddress address = ParseServerAddress(e.Address);
  return address.Valid ? address.Host : e.Address.trimmed();
}

// Where to and who, the same for either component.
template <typename Component>
void setLogin(Component &c, const tWWWServerType &e) {
  // No wait for a server that has stopped answering outlasts the user's
  // time-out.
  c.SetIdleTimeOut(ReadIdleTimeOutMs());
  c.SetServer(entryHost(e));
  c.SetPort(EntryPort(e));
  c.SetUserName(e.UserName);
  c.SetUserPassword(e.Password);
}

}  // namespace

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

// ---- FTP ----

TFtpTransport::TFtpTransport() {
  // The design settings of the component: port 21, no time-out, binary.
  m_ftp.SetPort(kDefaultFtpPort);
  m_ftp.SetTimeOut(0);
  m_ftp.SetTransferMode(ttBinaryTransfer);
  m_ftp.OnFtpInfo = [this](QObject *, tFtpInfo info, const QString &text) {
    if (info == infTransferSize) {
      m_size = text.toLongLong();
      m_blocks = 0;
    } else if (info == infProgress) {
      ++m_blocks;
      if (OnProgress) OnProgress(m_blocks * kFtpBlockSize, m_size);
    } else if (info == infTlsFellBack && m_questions.Notice) {
      m_questions.Notice(text);
    }
  };
}

TFtpTransport::~TFtpTransport() { m_ftp.OnFtpInfo = nullptr; }

void TFtpTransport::Configure(tWWWServerType &e, const TConnectQuestions &questions) {
  m_entry = &e;
  m_questions = questions;
  setLogin(m_ftp, e);
  m_ftp.SetConnectionMode(ConnectionModeFromName(e.Connection).value_or(ConnectionMode::Auto));
  m_ftp.SetSecurity(EntrySecurity(e));
  m_ftp.SetTrustedCertificate(e.TrustedCertificate);
  m_ftp.SetLimitTls12(e.TLSData == QLatin1String(kTlsData12));
}

// A certificate the user has not yet been asked about is shown; when the
// user trusts it the entry keeps it and the connection is made again, this
// time with it.
bool TFtpTransport::Connect(bool ask) {
  m_declined = false;
  if (m_ftp.Connect()) return true;
  if (!ask || m_ftp.LastError() != errCertificate || !m_questions.Certificate) return false;
  const TlsCertificate certificate = m_ftp.Certificate();
  if (!m_questions.Certificate(certificate, m_ftp.CertificateChanged())) {
    m_declined = true;
    return false;
  }
  if (m_entry) {
    m_entry->TrustedCertificate = certificate.Fingerprint;
    WriteServerValue(m_entry->Name, QStringLiteral("TrustedCertificate"), certificate.Fingerprint);
  }
  m_ftp.SetTrustedCertificate(certificate.Fingerprint);
  return m_ftp.Connect();
}

bool TFtpTransport::SendsAsText(const QString &remoteFile) const { return IsTextFileName(remoteFile); }

bool TFtpTransport::Listed(const QString &name, qint64 &size) {
  size = -1;
  const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
  const QString folder = slash < 0 ? QString() : name.left(slash);
  const QString file = name.mid(slash + 1);
  QStringList names;
  if (!m_ftp.ListNames(folder, names)) return true;  // nothing to tell by
  // Servers give bare names or names with the folder in front.
  return std::any_of(names.cbegin(), names.cend(), [&](const QString &n) {
    return n == file || n == name || n.endsWith(QLatin1Char('/') + file);
  });
}

bool TFtpTransport::Put(const QString &localFile, const QString &remoteFile, bool asText) {
  const TransferType wanted = asText ? ttAsciiTransfer : ttBinaryTransfer;
  if (m_ftp.TransferMode() != wanted) m_ftp.SetTransferMode(wanted);
  m_size = 0;
  m_blocks = 0;
  return m_ftp.Put(localFile, remoteFile);
}

bool TFtpTransport::CanTellSize() {
  QStringList features;
  return m_ftp.Features(features) && features.contains(QStringLiteral("SIZE"));
}

QString TFtpTransport::ConnectFailureText() const {
  // Only a refused login is what 212 says: a connection that failed before
  // it was not about the login name or the password, and says what it was.
  const QString host = m_ftp.Server();
  const QString port = QString::number(m_ftp.Port());
  const QString reason = m_ftp.LastErrorString();
  switch (m_ftp.LastError()) {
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
  const tFtpError err = m_ftp.LastError();
  return err == errUserName || err == errPassword || err == errAccount;
}

void TFtpTransport::Remember(tWWWServerType &e) {
  // An auto entry that had to fall back to active mode keeps "active", so
  // the next upload does not wait for the passive port.
  if (m_ftp.ConnectionMode() == ConnectionMode::Auto && m_ftp.WorkingConnectionMode() == ConnectionMode::Active &&
      e.Connection != ConnectionModeName(ConnectionMode::Active)) {
    e.Connection = ConnectionModeName(ConnectionMode::Active);
    WriteServerValue(e.Name, QStringLiteral("Connection"), e.Connection);
  }
  // Once TLS has worked with a server, it is required from then on, so that
  // a later connection whose TLS offer was stripped on the way cannot make
  // the login go in the clear.
  if (TlsModeFromName(e.TLS).value_or(TlsMode::Auto) == TlsMode::Auto && m_ftp.Security() == TlsMode::Auto &&
      m_ftp.TlsUsed() && m_ftp.DataProtected()) {
    e.TLS = TlsModeName(TlsMode::Require);
    WriteServerValue(e.Name, QStringLiteral("TLS"), e.TLS);
  }
  // A server that refused TLS 1.3 data connections is spoken to in TLS 1.2
  // from the start next time, without a refusal and a second login first.
  if (m_ftp.TlsFellBack() && e.TLSData != QLatin1String(kTlsData12)) {
    e.TLSData = QLatin1String(kTlsData12);
    WriteServerValue(e.Name, QStringLiteral("TLSData"), e.TLSData);
  }
}

// ---- SFTP ----

TSftpTransport::TSftpTransport() {
  m_sftp.OnProgress = [this](qint64 done, qint64 total) {
    if (OnProgress) OnProgress(done, total);
  };
}

TSftpTransport::~TSftpTransport() {
  m_sftp.OnProgress = nullptr;
  m_sftp.OnUnknownHostKey = nullptr;
  m_sftp.OnNeedPassphrase = nullptr;
  m_sftp.OnNotice = nullptr;
  m_sftp.OnNeedPassword = nullptr;
}

void TSftpTransport::Configure(tWWWServerType &e, const TConnectQuestions &questions) {
  m_entry = &e;
  m_questions = questions;
  setLogin(m_sftp, e);
  m_sftp.Session().TrustedFingerprint = questions.TrustedHostKey;
  m_sftp.OnUnknownHostKey = [this](const HostKeyQuestion &q) {
    if (!m_asking || !m_questions.HostKey) return HostKeyAnswer::Refuse;
    if (m_questions.HostKey(q)) {
      // Trusted for the rest of this upload even if it could not be
      // written down: a quiet reconnection must not be refused.
      m_sftp.Session().TrustedFingerprint = q.key.fingerprint();
      return HostKeyAnswer::Trust;
    }
    m_declined = true;
    return HostKeyAnswer::Refuse;
  };
  m_sftp.OnNeedPassphrase = [this](const QString &keyFile, bool again) -> std::optional<QString> {
    if (!m_asking || !m_questions.Passphrase) return std::nullopt;
    return m_questions.Passphrase(keyFile, again);
  };
  m_sftp.OnNeedPassword = [this]() -> std::optional<QString> {
    if (!m_asking || !m_questions.Password) return std::nullopt;
    std::optional<QString> password = m_questions.Password();
    // The last way in, turned down by the user: a Cancel, as a "no" to the
    // server's key is, and no "Couldn't log in" for what was never tried.
    if (!password) m_declined = true;
    // For the rest of this upload: a quiet reconnection must not ask again.
    if (password && m_entry) m_entry->Password = *password;
    return password;
  };
  m_sftp.OnNotice = [this](const QString &text) {
    if (m_questions.Notice) m_questions.Notice(text);
  };
}

bool TSftpTransport::Connect(bool ask) {
  m_declined = false;
  m_asking = ask;
  const bool ok = m_sftp.Connect();
  m_asking = false;
  return ok;
}

QString TSftpTransport::ConnectFailureText() const {
  // As over FTP: 212 only for a refused login, with what was tried.
  const QString host = m_entry ? entryHost(*m_entry) : QString();
  const QString port = m_entry ? QString::number(EntryPort(*m_entry)) : QString();
  const QString reason = m_sftp.LastErrorString();
  switch (m_sftp.LastError()) {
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
