#include "publish/UploadRun.h"

#include "app/Settings.h"
#include "app/Strings.h"
#include "ftp/FtpSettings.h"
#include "ftp/ServerText.h"
#include "platform/SafeFile.h"
#include "publish/ServerAddress.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vx {

namespace {

constexpr int kStepsPerFile = 100;
// A message names at most this many files; the rest are counted.
constexpr int kListedFiles = 12;

const char *const kTextExtensions[] = {"html", "htm", "txt", "doc", "shtml"};

}  // namespace

TUploadRun::TUploadRun() {
  // The design settings of the component: port 21, no time-out, binary.
  m_ftp.SetPort(kDefaultFtpPort);
  m_ftp.SetTimeOut(0);
  m_ftp.SetTransferMode(ttBinaryTransfer);
  // No wait for a server that has stopped answering outlasts the user's
  // time-out.
  m_ftp.SetIdleTimeOut(ReadIdleTimeOutMs());
  m_ftp.OnFtpInfo = [this](QObject *, tFtpInfo info, const QString &text) {
    if (info == infTransferSize) {
      m_size = text.toLongLong();
      m_blocks = 0;
    } else if (info == infProgress) {
      ++m_blocks;
      progress(m_filesDone, m_blocks * kFtpBlockSize, m_size);
    }
  };
}

TUploadRun::~TUploadRun() { m_ftp.OnFtpInfo = nullptr; }

void TUploadRun::status(const QString &text) {
  if (OnStatus) OnStatus(text);
}

void TUploadRun::message(const QString &text) {
  if (!m_cancelled && OnMessage) OnMessage(text);
}

void TUploadRun::progress(int files, qint64 done, qint64 total) {
  if (!OnProgress) return;
  int within = 0;
  if (total > 0) within = static_cast<int>(std::clamp<qint64>(done * kStepsPerFile / total, 0, kStepsPerFile - 1));
  OnProgress(files * kStepsPerFile + within, m_plan.FileCount() * kStepsPerFile);
}

TransferType TUploadRun::TransferModeFor(const QString &fileName) {
  const QString ext = QFileInfo(fileName).suffix().toLower();
  for (const char *t : kTextExtensions)
    if (ext == QLatin1String(t)) return ttAsciiTransfer;
  return ttBinaryTransfer;
}

void TUploadRun::ChooseTransferMode(const QString &fileName) {
  const TransferType wanted = TransferModeFor(fileName);
  if (m_ftp.TransferMode() != wanted) m_ftp.SetTransferMode(wanted);
}

bool TUploadRun::RunUpload() {
  const bool ok = ConnectToServer();
  const bool sent = ok && !m_cancelled && SendFiles() && !m_cancelled;
  rememberConnectionMode();
  return sent;
}

void TUploadRun::rememberConnectionMode() {
  if (m_ftp.ConnectionMode() != ConnectionMode::Auto || m_ftp.WorkingConnectionMode() != ConnectionMode::Active)
    return;
  ServerEntry.Connection = ConnectionModeName(ConnectionMode::Active);
  WriteServerValue(ServerEntry.Name, QStringLiteral("Connection"), ServerEntry.Connection);
}

TlsMode TUploadRun::SecurityFor(const tWWWServerType &entry) {
  const TlsMode mode = TlsModeFromName(entry.TLS).value_or(TlsMode::Auto);
  if (mode == TlsMode::Off) return mode;
  const TServerAddress address = ParseServerAddress(entry.Address);
  // Port 990 speaks TLS from the first byte: asking for it there would fail.
  if (address.Valid && (address.Implicit || (address.PortGiven && address.Port == kImplicitTlsPort)))
    return TlsMode::Implicit;
  return mode;
}

QString TUploadRun::CertificateQuestion(const QString &host, const TlsCertificate &c, bool changed) {
  const auto day = [](const QDateTime &t) { return t.toUTC().date().toString(Qt::ISODate); };
  // The names come from the server: nothing in them may act on the window.
  return LoadStr(changed ? 242 : 241).arg(host, c.Problem) + QStringLiteral("\r\n\r\n") +
         LoadStr(243).arg(DropControls(c.Subject), DropControls(c.Issuer), day(c.NotBefore), day(c.NotAfter),
                          c.Fingerprint) +
         QStringLiteral("\r\n\r\n") + LoadStr(244);
}

// Connects; a certificate the user has not yet been asked about is shown,
// and when the user trusts it the entry keeps it and the connection is made
// again, this time with it.
bool TUploadRun::connect() {
  if (m_ftp.Connect()) return true;
  if (m_cancelled || m_ftp.LastError() != errCertificate || !OnCertificateQuestion) return false;
  const TlsCertificate certificate = m_ftp.Certificate();
  if (!OnCertificateQuestion(certificate, m_ftp.CertificateChanged())) {
    Cancel();  // the user's own choice: nothing more to say
    return false;
  }
  ServerEntry.TrustedCertificate = certificate.Fingerprint;
  WriteServerValue(ServerEntry.Name, QStringLiteral("TrustedCertificate"), certificate.Fingerprint);
  m_ftp.SetTrustedCertificate(certificate.Fingerprint);
  return !m_cancelled && m_ftp.Connect();
}

// Once TLS has worked with a server, it is required from then on, so that a
// later connection whose TLS offer was stripped on the way cannot make the
// login go in the clear.
void TUploadRun::rememberTls() {
  if (TlsModeFromName(ServerEntry.TLS).value_or(TlsMode::Auto) != TlsMode::Auto) return;
  if (m_ftp.Security() != TlsMode::Auto || !m_ftp.TlsUsed() || !m_ftp.DataProtected()) return;
  ServerEntry.TLS = TlsModeName(TlsMode::Require);
  WriteServerValue(ServerEntry.Name, QStringLiteral("TLS"), ServerEntry.TLS);
}

bool TUploadRun::ConnectToServer() {
  const tWWWServerType &e = ServerEntry;
  status(LoadStr(204) + e.Address);
  const TServerAddress address = ParseServerAddress(e.Address);
  const TlsMode security = SecurityFor(e);
  // An address that is no host name goes to the look-up as it is, which
  // fails with the component's own explanation.
  m_ftp.SetServer(address.Valid ? address.Host : e.Address.trimmed());
  quint16 port = address.Valid ? address.Port : kDefaultFtpPort;
  if (security == TlsMode::Implicit && !(address.Valid && address.PortGiven)) port = kImplicitTlsPort;
  m_ftp.SetPort(port);
  m_ftp.SetUserName(e.UserName);
  m_ftp.SetUserPassword(e.Password);
  m_ftp.SetConnectionMode(ConnectionModeFromName(e.Connection).value_or(ConnectionMode::Auto));
  m_ftp.SetSecurity(security);
  m_ftp.SetTrustedCertificate(e.TrustedCertificate);
  if (!connect()) {
    if (!m_cancelled) {
      // A refused login is what 212 says; a connection that could not be
      // secured is not about the login, and says why alone; anything else
      // gets the reason after 212.
      const tFtpError err = m_ftp.LastError();
      const QString reason = m_ftp.LastErrorString();
      QString text = LoadStr(212);
      if (err == errTlsRequired || err == errTlsFailed || err == errCertificate)
        text = reason;
      else if (err != errUserName && err != errPassword && err != errAccount && !reason.isEmpty())
        text += QStringLiteral("\r\n\r\n") + reason;
      message(text);
    }
    return false;
  }
  rememberTls();
  status(LoadStr(204) + e.Address);
  if (!e.Directory.isEmpty() && !m_cancelled) {
    if (!e.FlatDir) m_ftp.MakeDir(e.Directory);  // it may exist already
    if (!m_ftp.ChangeDir(e.Directory) && !m_cancelled) {
      message(LoadStr(205) + QStringLiteral("\r\n") + LoadStr(206));
      m_ftp.Abort();
      if (m_ftp.Connected()) m_ftp.Disconnect();
      return false;
    }
  }
  return !m_cancelled;
}

QString TUploadRun::failureReason() const {
  const QString reason = m_ftp.LastErrorString();
  return reason.isEmpty() || m_ftp.LastError() == errCanceled ? LoadStr(216) : reason;
}

bool TUploadRun::send(const TUploadItem &item, const QString &localFile, QString &why) {
  ChooseTransferMode(localFile);
  m_size = 0;
  m_blocks = 0;
  const bool stored = m_ftp.Put(localFile, item.RemoteName);
  if (!stored) why = failureReason();
  return stored;
}

bool TUploadRun::SendFiles() {
  const QString htmlFolder = HtmlFolder.isEmpty() ? HTMLFolder() : HtmlFolder;
  m_plan = PlanUpload(PageFile, Resources, htmlFolder, ServerEntry.FlatDir);
  m_filesDone = 0;
  progress(0);
  status(LoadStr(207));

  auto finish = [&](bool ok, const QString &text) {
    // After a Cancel the status line keeps saying so.
    if (!m_cancelled) status(LoadStr(209));
    if (m_ftp.Connected()) m_ftp.Disconnect();
    if (!m_cancelled) status(LoadStr(211));
    if (!text.isEmpty()) message(text);
    return ok && !m_cancelled;
  };
  auto pageFailed = [&](const QString &why) {
    if (OnFileDone) OnFileDone(m_plan.Page, why);
    return finish(false, LoadStr(208) + (why.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + why));
  };

  // The page: in flat mode from a copy whose links name files beside it.
  QString pageLocal = m_plan.Page.LocalPath;
  if (!m_plan.Page.Refused.isEmpty()) return pageFailed(LoadStr(217).arg(m_plan.Page.RemoteName, m_plan.Page.Refused));
  if (ServerEntry.FlatDir) {
    QFile page(pageLocal);
    const QString copy = FlatPageFileName(pageLocal);
    if (!page.open(QIODevice::ReadOnly)) return pageFailed(QStringLiteral("Error opening ") + pageLocal);
    const QByteArray text = page.readAll();
    if (page.error() != QFileDevice::NoError) return pageFailed(QStringLiteral("Error reading from ") + pageLocal);
    if (!WriteFileAtomically(copy, FlattenPageText(text)))
      return pageFailed(QStringLiteral("Error writing to ") + copy);
    pageLocal = copy;
  } else {
    for (const QString &folder : m_plan.Folders) {
      if (m_cancelled) break;
      m_ftp.MakeDir(folder);  // it may exist already
    }
  }
  if (m_cancelled) return finish(false, {});

  QString why;
  if (!send(m_plan.Page, pageLocal, why)) return pageFailed(m_cancelled ? QString() : why);
  if (OnFileDone) OnFileDone(m_plan.Page, QString());
  progress(++m_filesDone);

  QStringList notSent;
  for (const TUploadItem &item : m_plan.Resources) {
    if (m_cancelled) break;
    QString reason = item.Refused;
    if (reason.isEmpty()) send(item, item.LocalPath, reason);
    if (m_cancelled) break;
    if (OnFileDone) OnFileDone(item, reason);
    if (!reason.isEmpty()) notSent.append(UploadListLine({item.Reference, {}, item.RemoteName, reason}));
    progress(++m_filesDone);
  }
  if (m_cancelled) return finish(false, {});
  if (notSent.isEmpty()) return finish(true, {});

  QString text = LoadStr(213);
  for (qsizetype i = 0; i < notSent.size() && i < kListedFiles; ++i) text += QStringLiteral("\r\n") + notSent[i];
  if (notSent.size() > kListedFiles) text += QStringLiteral("\r\n") + LoadStr(218).arg(notSent.size() - kListedFiles);
  return finish(false, text);
}

void TUploadRun::Cancel() {
  m_cancelled = true;
  if (m_ftp.Connected()) m_ftp.Disconnect();
  m_ftp.Abort();
  status(LoadStr(203));
}

void TUploadRun::Close() {
  if (m_ftp.Connected()) m_ftp.Disconnect();
  m_ftp.Abort();
  QCoreApplication::processEvents();
}

}  // namespace vx
