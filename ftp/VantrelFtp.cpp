/*
 * Runs one FTP operation at a time on an engine it owns and boils the engine's events down to a
 * single done(ok). An operation goes through start(), which clears the last outcome, notes which
 * success flag counts and hands the work to the engine. The handlers set in the constructor then
 * record that flag, any failure and the error's code and text, and OnDone leads to ended(), which
 * weighs them and emits done(). Failure sticks: once m_failed is set, a later success event does
 * not undo it. Settings live in the engine alone, and the accessors pass them through.
 */
#include "ftp/VantrelFtp.h"

#include "ftp/WinsockErrors.h"

#include <utility>

namespace vx {

namespace {

// A listing is text lines; far longer ones are no listing of a folder of
// pages, and are not taken in.
constexpr qint64 kMaxListing = 8 << 20;

// Splitting at LF and chopping one CR takes both kinds of line ending, and empty pieces are
// dropped, among them the one after the final LF. So "a\r\n\r\nb\n" splits into "a\r", "\r", "b"
// and "", and gives "a" and "b".
QStringList listingLines(const QByteArray &bytes) {
  QStringList lines;
  for (QByteArray line : bytes.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (!line.isEmpty()) lines.append(QString::fromUtf8(line));
  }
  return lines;
}

}  // namespace

TVantrelFTP::TVantrelFTP(QObject *owner) : QObject(owner), m_engine(std::make_unique<TStarFtp>()) {
  TStarFtp &e = *m_engine;
  // Each operation's own event says whether it did what was asked.
  const auto outcome = [this](bool &flag) {
    // The reference is to the member handed to outcome(), not to a local, so the handler stays
    // valid after the constructor returns. It can raise m_failed but not lower it; that is left to
    // start().
    return [this, &flag](QObject *) {
      flag = m_engine->Success();
      m_failed = m_failed || !m_engine->Success();
    };
  };
  e.OnLoggedIn = outcome(m_loggedIn);
  e.OnDirectoryChanged = outcome(m_directoryChanged);
  e.OnDirectoryCreated = outcome(m_directoryCreated);
  e.OnFileStored = outcome(m_fileStored);
  e.OnCommandDone = outcome(m_commandDone);
  // m_loggedIn is also the flag Connect() is judged by, so a quit that comes before OnDone makes
  // that Connect end with done(false).
  e.OnFtpQuit = [this](QObject *) {
    m_loggedIn = false;
    m_failed = m_failed || !m_engine->Success();
  };
  e.OnFtpError = [this](QObject *, FtpError code, const QString &text) {
    if (OnFtpDebugError) OnFtpDebugError(this, code, text);
    m_failed = true;
    // Code and detail are stored together and before OnFtpError is called, so a handler that asks
    // LastErrorString() gets the words for this error.
    m_lastError = code;
    m_errorDetail = text;
    if (OnFtpError) OnFtpError(this, code, text);
    m_lastWSAError = m_engine->ControlWinsockError();
    m_lastWSAErrorString = WinsockErrorName(m_lastWSAError);
  };
  // These two infos fail the operation without an error code: unless an error event comes too,
  // m_lastError stays errNone and LastErrorString() is empty, so the text passed on here is what
  // explains the failure.
  e.OnFtpInfo = [this](QObject *, FtpInfo info, const QString &text) {
    // A call refused as busy does not fail the one that runs.
    if (info == infNotConnected || info == infRefused) m_failed = true;
    if (OnFtpInfo) OnFtpInfo(this, info, text);
  };
  // `value` is passed on by reference: what the OnNeedInfo handler writes into it is the answer
  // the engine gets. With no handler set it goes back unchanged.
  e.OnFtpNeedInfo = [this](QObject *, TFtpInfoNeeded need, QString &value) {
    if (OnNeedInfo) OnNeedInfo(this, need, value);
  };
  e.OnDone = [this](QObject *) { ended(); };
}

TVantrelFTP::~TVantrelFTP() {
  // The engine's handlers point back here; none may run during teardown.
  m_engine->OnLoggedIn = nullptr;
  m_engine->OnDirectoryChanged = nullptr;
  m_engine->OnDirectoryCreated = nullptr;
  m_engine->OnFileStored = nullptr;
  m_engine->OnCommandDone = nullptr;
  m_engine->OnFtpQuit = nullptr;
  m_engine->OnFtpError = nullptr;
  m_engine->OnFtpInfo = nullptr;
  m_engine->OnFtpNeedInfo = nullptr;
  m_engine->OnDone = nullptr;
  m_engine->Disconnect();
}

// On both paths begin() is called before start() returns and is not kept, which is why the
// callers' lambdas may capture their parameters by reference. Storing it for later would leave
// those references dangling.
void TVantrelFTP::start(bool &flag, const std::function<void()> &begin) {
  if (m_running || m_engine->OperationRunning() || m_engine->Busy()) {
    begin();  // the engine says it is busy; the running operation goes on
    // Queued, so the caller hears of the refusal only after its own call has returned. m_flag,
    // m_failed and m_running are not touched on this path, as they belong to the running
    // operation.
    QMetaObject::invokeMethod(this, [this] { emit done(false); }, Qt::QueuedConnection);
    return;
  }
  m_failed = false;
  m_lastError = errNone;
  // Several operations share m_commandDone, so a true left by the one before would otherwise count
  // as success for this one.
  flag = false;
  m_flag = &flag;
  // Set before begin(): should the engine report OnDone from within that call, ended() must find
  // the operation running, or it would return without emitting done().
  m_running = true;
  begin();
}

void TVantrelFTP::ended() {
  // An engine event that belongs to no started operation, or a second one for the same operation,
  // emits nothing.
  if (!m_running) return;
  m_running = false;
  // Both conditions are needed. A Rename that gets its OnCommandDone with success but also an
  // error event has *m_flag true and m_failed true, and ends with done(false).
  const bool ok = m_flag && *m_flag && !m_failed;
  m_flag = nullptr;
  // A listing is read before the caller hears of it.
  if (std::exchange(m_listing, false) && ok) m_names = listingLines(m_engine->Received());
  // Emitted last, with m_running, m_flag and m_listing already reset, so a slot that starts the
  // next operation does not have its state wiped on return.
  emit done(ok);
}

void TVantrelFTP::Connect() {
  start(m_loggedIn, [this] { m_engine->Connect(); });
}

void TVantrelFTP::ChangeDir(const QString &dir) {
  start(m_directoryChanged, [&] { m_engine->ChangeDirectory(dir); });
}

void TVantrelFTP::MakeDir(const QString &dir) {
  start(m_directoryCreated, [&] { m_engine->MakeDirectory(dir); });
}

void TVantrelFTP::Put(const QString &localFile, const QString &remoteFile, const QList<QByteArray> &first) {
  start(m_fileStored, [&] {
    // start() calls this even when the engine is busy, to let it say so; the check keeps a refused
    // Put from changing the file names under the operation that runs.
    if (!m_engine->OperationRunning()) {
      m_engine->RemoteFile = remoteFile;
      m_engine->LocalFile = localFile;
    }
    m_engine->PutFile(first);
  });
}

void TVantrelFTP::Rename(const QString &from, const QString &to) {
  start(m_commandDone, [&] { m_engine->Rename(from, to); });
}

void TVantrelFTP::Delete(const QString &name) {
  start(m_commandDone, [&] { m_engine->Delete(name); });
}

void TVantrelFTP::Size(const QString &name) {
  start(m_commandDone, [&] { m_engine->RequestSize(name); });
}

qint64 TVantrelFTP::FileSize() const { return m_engine->FileSize(); }

void TVantrelFTP::RequestFeatures() {
  start(m_commandDone, [this] { m_engine->RequestFeatures(); });
}

const QStringList &TVantrelFTP::Features() const { return m_engine->Features(); }

void TVantrelFTP::Get(const QString &name, qint64 limit) {
  start(m_commandDone, [&] { m_engine->Retrieve(TStarFtp::Retrieval::File, name, limit); });
}

const QByteArray &TVantrelFTP::Received() const { return m_engine->Received(); }

void TVantrelFTP::ListNames(const QString &folder) {
  // Cleared up front, so a listing that fails leaves no names of an earlier folder behind.
  m_names.clear();
  start(m_commandDone, [&] { m_engine->Retrieve(TStarFtp::Retrieval::Names, folder, kMaxListing); });
  m_listing = m_running;
}

// m_listing is not set here: the bytes stay in Received() for the caller to parse, and Names()
// does not change.
void TVantrelFTP::ListFolder(bool machine) {
  start(m_commandDone, [&] {
    m_engine->Retrieve(machine ? TStarFtp::Retrieval::MachineListing : TStarFtp::Retrieval::Listing, QString(),
                       kMaxListing);
  });
}

void TVantrelFTP::SendCommands(const QList<QByteArray> &commands, const QString &what) {
  start(m_commandDone, [&] { m_engine->SendCommands(commands, what); });
}

const QList<QByteArray> &TVantrelFTP::Replies() const { return m_engine->Replies(); }

void TVantrelFTP::RequestPwd() {
  start(m_commandDone, [this] { m_engine->RequestPwd(); });
}

QString TVantrelFTP::CurrentDirectory() const { return m_engine->CurrentDirectory(); }

std::optional<TransferType> TVantrelFTP::TypeInForce() const {
  const std::optional<TTransferType> type = m_engine->TypeInForce();
  if (!type) return std::nullopt;
  // The cast carries the bare number over, so TransferType and the engine's TTransferType must
  // give the same number to the same type; reordering one alone would swap binary and text.
  return static_cast<TransferType>(*type);
}

QString TVantrelFTP::LastReply() const { return QString::fromUtf8(m_engine->LastReply()); }

// errCanceled is written after the engine's Abort(), so it replaces whatever code an error event
// stored during that call.
void TVantrelFTP::Abort() {
  m_engine->Abort();
  m_failed = true;
  m_lastError = errCanceled;
}

// Raising m_failed makes an operation end with done(false) even if its flag was already true and
// only OnDone was outstanding. Unlike Abort(), this leaves m_lastError as it is.
void TVantrelFTP::Disconnect() {
  m_engine->Disconnect();
  m_failed = true;
}

bool TVantrelFTP::Connected() const { return m_engine->FtpConnected(); }

// start() resets m_lastError but not m_errorDetail. The cases that use the detail are reached only
// with a code that OnFtpError stored along with it, since the codes set elsewhere, errNone and
// errCanceled, do not read it.
QString TVantrelFTP::LastErrorString() const {
  switch (m_lastError) {
    case errWInsockNotInitialized:
      return QStringLiteral(
          "The winsock interface could not be initialized. Make sure that winsock is installed on your system.");
    case errNetworkDown:
    case errNetworkUnreachable:
    case errAddressNotAvailable:
    case errHostUnreachable:
      return QStringLiteral(
          "The network is down. Make sure that you have established a connection to the network.");
    case errInternalError:
    case errGeneralWinsockError:
    case errUnknown:
      return QStringLiteral("An unexpected error has occured. This connection will be closed.");
    case errConnAborted:
    case errConnReset:
    case errPrematureDisconnect:
      return QStringLiteral(
          "The connection was unexpectedly closed by the remote server. This connection will be closed.");
    case errConnectTimeOut: return QStringLiteral("The connection attempt to the server timed out.");
    case errOutofSockets:
      return QStringLiteral("The winsock is out of sockets. Close a winsock application before trying again.");
    case errConnectionRefused:
      return QStringLiteral(
          "The server refused the connection. Make sure that you have entered the correct value in setup for "
          "your FTP server.");
    case errProtocolError:
      // What exactly was wrong, where the engine knows.
      return m_errorDetail.isEmpty() || m_errorDetail == QLatin1String("Error")
                 ? QStringLiteral("The FTP server has returned an invalid response.")
                 : m_errorDetail;
    case errCanceled: return QStringLiteral("The transaction was canceled.");
    // The name is read from the engine at the time of this call, so the text follows a SetServer()
    // made after the failure.
    case errAddressResolutionError:
      return QStringLiteral("Couldn't find Internet Site ") + Server() +
             QStringLiteral(".\r\nPlease check that your details are correct.");
    case errNoServer: return QStringLiteral("No server specified");
    case errFileOpen:
    case errFileNotFound: return QStringLiteral("Error opening ") + m_errorDetail;
    case errFileWrite: return QStringLiteral("Error writing to ") + m_errorDetail;
    case errFileRead: return QStringLiteral("Error reading from ") + m_errorDetail;
    case errTimeOut:  // what the server stopped doing
    case errTlsRequired:
    case errTlsFailed:
    case errCertificate:
    case errNotFtp: return m_errorDetail;
    case errServerDown: return QStringLiteral("The FTP server is down.");
    case errAccessDenied: return QStringLiteral("Access denied. Check your user ID and password.");
    case errDataError: return QStringLiteral("An error occured while transferring data.");
    case errUserName:
    case errPassword:
      return QStringLiteral("Couldn't log in.  Please check that the UserName and Password are correct.");
    default: return {};
  }
}

QString TVantrelFTP::Server() const { return m_engine->FtpServer(); }
void TVantrelFTP::SetServer(const QString &server) { m_engine->SetFtpServer(server); }
QString TVantrelFTP::UserName() const { return m_engine->UserName; }
void TVantrelFTP::SetUserName(const QString &name) { m_engine->UserName = name; }
QString TVantrelFTP::UserPassword() const { return m_engine->UserPassword; }
void TVantrelFTP::SetUserPassword(const QString &password) { m_engine->UserPassword = password; }
qint32 TVantrelFTP::Port() const { return m_engine->FtpPort(); }
// The engine's port has 16 bits and the cast keeps only the low ones, so callers must pass 0 to
// 65535.
void TVantrelFTP::SetPort(qint32 port) { m_engine->SetFtpPort(static_cast<quint16>(port)); }
qint32 TVantrelFTP::TimeOut() const { return m_engine->TimeOutConnect; }
void TVantrelFTP::SetTimeOut(qint32 milliseconds) { m_engine->TimeOutConnect = milliseconds; }
qint32 TVantrelFTP::IdleTimeOut() const { return m_engine->IdleTimeOut; }
// A negative time becomes 0, which means no limit.
void TVantrelFTP::SetIdleTimeOut(qint32 milliseconds) { m_engine->IdleTimeOut = qMax(0, milliseconds); }
ConnectionMode TVantrelFTP::ConnectionMode() const { return m_engine->DataConnectionMode; }
// Inside the class the name ConnectionMode means the method, so the parameter's type needs its
// vx:: here; a return type stands before the class scope begins and does without.
void TVantrelFTP::SetConnectionMode(vx::ConnectionMode mode) { m_engine->DataConnectionMode = mode; }
ConnectionMode TVantrelFTP::WorkingConnectionMode() const { return m_engine->WorkingMode(); }
TlsMode TVantrelFTP::Security() const { return m_engine->Security; }
void TVantrelFTP::SetSecurity(TlsMode mode) { m_engine->Security = mode; }
QString TVantrelFTP::TrustedCertificate() const { return m_engine->TrustedCertificate; }
void TVantrelFTP::SetTrustedCertificate(const QString &fingerprint) { m_engine->TrustedCertificate = fingerprint; }
bool TVantrelFTP::TlsUsed() const { return m_engine->TlsUsed(); }
bool TVantrelFTP::DataProtected() const { return m_engine->DataProtected(); }
QString TVantrelFTP::TlsDescription() const { return m_engine->TlsDescription(); }
bool TVantrelFTP::LimitTls12() const { return m_engine->LimitTls12; }
void TVantrelFTP::SetLimitTls12(bool limit) { m_engine->LimitTls12 = limit; }
bool TVantrelFTP::TlsFellBack() const { return m_engine->TlsFellBack(); }
int TVantrelFTP::DataHandshakesRetried() const { return m_engine->DataHandshakesRetried(); }
const TlsCertificate &TVantrelFTP::Certificate() const { return m_engine->Certificate(); }
bool TVantrelFTP::CertificateChanged() const { return m_engine->CertificateChanged(); }
// Another cast by number: tFTPServerType must keep the order of the engine's own enum.
tFTPServerType TVantrelFTP::ServerType() const { return static_cast<tFTPServerType>(m_engine->ServerType()); }
QString TVantrelFTP::LocalFile() const { return m_engine->LocalFile; }
void TVantrelFTP::SetLocalFile(const QString &file) { m_engine->LocalFile = file; }
QString TVantrelFTP::RemoteFile() const { return m_engine->RemoteFile; }
void TVantrelFTP::SetRemoteFile(const QString &file) { m_engine->RemoteFile = file; }
TransferType TVantrelFTP::TransferMode() const { return static_cast<TransferType>(m_engine->TransferMode); }
void TVantrelFTP::SetTransferMode(TransferType mode) {
  m_engine->TransferMode = static_cast<TTransferType>(mode);
}

}  // namespace vx
