#include "ftp/StarFtp.h"

#include "ftp/WinsockErrors.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <utility>

namespace vx {

// One line per state change and per change of plan (QT_LOGGING_RULES=
// "vx.ftp.debug=true" turns it on). Commands are not traced, so no password
// can reach it.
Q_LOGGING_CATEGORY(lcFtp, "vx.ftp", QtInfoMsg)

namespace {

const QByteArray kTelnetIP("\xFF\xF4", 2);  // interrupt process
const QByteArray kTelnetDM("\xFF\xF2", 2);  // data mark

const std::pair<TStarFtp::State, const char *> kStateNames[] = {
    {TStarFtp::State::Greeting, "Greeting"}, {TStarFtp::State::User, "User"},
    {TStarFtp::State::Pass, "Pass"},         {TStarFtp::State::Acct, "Acct"},
    {TStarFtp::State::AuthTls, "AuthTls"},   {TStarFtp::State::TlsHandshake, "TlsHandshake"},
    {TStarFtp::State::Pbsz, "Pbsz"},         {TStarFtp::State::Prot, "Prot"},
    {TStarFtp::State::Syst, "Syst"},         {TStarFtp::State::InitialCwd, "InitialCwd"},
    {TStarFtp::State::Replay, "Replay"},
    {TStarFtp::State::Type, "Type"},         {TStarFtp::State::Port, "Port"},
    {TStarFtp::State::Stor, "Stor"},         {TStarFtp::State::Epsv, "Epsv"},
    {TStarFtp::State::Pasv, "Pasv"},         {TStarFtp::State::DataConnect, "DataConnect"},
    {TStarFtp::State::Eprt, "Eprt"},         {TStarFtp::State::Directory, "Directory"},
    {TStarFtp::State::Quit, "Quit"},         {TStarFtp::State::Idle, "Idle"},
    {TStarFtp::State::Rnfr, "Rnfr"},         {TStarFtp::State::Rnto, "Rnto"},
    {TStarFtp::State::Dele, "Dele"},         {TStarFtp::State::SizeType, "SizeType"},
    {TStarFtp::State::Size, "Size"},         {TStarFtp::State::Feat, "Feat"},
    {TStarFtp::State::RetrieveType, "RetrieveType"}, {TStarFtp::State::Pipeline, "Pipeline"},
};

const char kReuseRefused[] = "The server refused the data connection because it wants the TLS session reused";

// "ddd text", "ddd-text" or a bare "ddd": the only lines a server may send
// outside a multi-line reply.
bool isReplyLine(const QByteArray &line) {
  if (line.size() < 3) return false;
  for (int i = 0; i < 3; ++i)
    if (line.at(i) < '0' || line.at(i) > '9') return false;
  return line.size() == 3 || line.at(3) == ' ' || line.at(3) == '-';
}

}  // namespace

const char *TStarFtp::StateName(State state) {
  for (const auto &[s, name] : kStateNames)
    if (s == state) return name;
  return "?";
}

TStarFtp::TStarFtp(QObject *owner) : QObject(owner) {
  connect(&m_control, &TStarSocket::OnHostResolved, this, [this] { hostResolved(); });
  connect(&m_control, &TStarSocket::OnConnected, this, [this] { onControlConnected(); });
  connect(&m_control, &TStarSocket::OnDataAvailable, this, [this] { onControlData(); });
  connect(&m_control, &TStarSocket::OnClosed, this, [this] { onControlClosed(); });
  connect(&m_control, &TStarSocket::OnTlsDone, this, [this] { controlTlsDone(); });
  connect(&m_control, &TStarSocket::OnSendReady, this, [this] { flushControl(); });
  m_listener = std::make_unique<TStarSocket>();
  connect(m_listener.get(), &TStarSocket::OnAccept, this, [this] { acceptAndSend(); });
  // The data connection, passive or accepted, tells the same three things;
  // only a passive one ever connects.
  m_data = std::make_unique<TStarSocket>();
  connect(m_data.get(), &TStarSocket::OnConnected, this, [this] { passiveConnected(); });
  connect(m_data.get(), &TStarSocket::OnDataAvailable, this, [this] { drainData(); });
  connect(m_data.get(), &TStarSocket::OnClosed, this, [this] { dataClosed(); });
  connect(m_data.get(), &TStarSocket::OnTlsDone, this, [this] { dataTlsDone(); });
  connect(m_data.get(), &TStarSocket::OnSendReady, this, [this] { sendBlocks(); });
  m_connectTimer = new QTimer(this);
  m_connectTimer->setSingleShot(true);
  connect(m_connectTimer, &QTimer::timeout, this, [this] { onConnectTimeout(); });
  m_idleTimer = new QTimer(this);
  m_idleTimer->setSingleShot(true);
  connect(m_idleTimer, &QTimer::timeout, this, [this] { onIdleTimer(); });
  m_clock.start();
  m_block.resize(kFtpBlocksPerSend * kFtpBlockSize);
}

TStarFtp::~TStarFtp() {
  m_data.reset();
  m_listener.reset();
  m_control.Close();
}

FtpError TStarFtp::mapSocketError(int error) { return MapWinsockError(WinsockErrorFromErrno(error)); }

quint16 TStarFtp::ControlWinsockError() const { return WinsockErrorFromErrno(m_control.LastError()); }

FtpError TStarFtp::MapWinsockError(quint16 code) {
  switch (code) {
    case 0: return errNone;
    case 10093: return errWInsockNotInitialized;
    case 10050: return errNetworkDown;
    case 10013: return errInvalidAddress;
    case 10004:
    case 10014:
    case 10022:
    case 10036:
    case 10038:
    case 10040:
    case 10045:
    case 10047:
    case 10048:
    case 10056:
    case 10057:
    case 10058: return errInternalError;
    case 10052:
    case 10055: return errGeneralWinsockError;
    case 10053: return errConnAborted;
    case 10054: return errConnReset;
    case 10060: return errConnectTimeOut;
    case 10024: return errOutofSockets;
    case 10051: return errNetworkUnreachable;
    case 10049: return errAddressNotAvailable;
    case 10061: return errConnectionRefused;
    case 10065: return errHostUnreachable;
    case 11001:
    case 11002:
    case 11003:
    case 11004: return errAddressResolutionError;
    default: return errUnknown;
  }
}

FTPServerType TStarFtp::ServerTypeFromSyst(const QByteArray &reply) {
  if (reply.startsWith('5')) return ftpstDefault;
  const QByteArray text = reply.mid(4, 99).toUpper();
  FTPServerType type = ftpstDefault;
  // Later matches win: "UNIX ... VMS" is a VMS host.
  if (text.contains("UNIX")) type = ftpstUNIX;
  if (text.contains("WINDOWS_NT")) type = ftpstNT;
  if (text.contains("CLIX")) type = ftpstClix;
  if (text.contains("ULTRIX")) type = ftpstULTRIX;
  if (text.contains("MVS")) type = ftpstMVS;
  if (text.contains("QVT")) type = ftpstQVT;
  if (text.contains("NCSA")) type = ftpstNCSA;
  if (text.contains("CHAMELEON")) type = ftpstChameleon;
  if (text.contains("VMS"))
    type = text.contains("MULTINET") ? ftpstVmsMultinet : ftpstVmsUcx;
  else if (text.contains("VM"))
    type = text.contains("VPS") ? ftpstVMVPS : ftpstVM;
  return type;
}

quint16 TStarFtp::PortFromEpsv(const QByteArray &reply) {
  // "229 Entering Extended Passive Mode (|||6446|)": three delimiters, the
  // port, the delimiter again.
  const qsizetype open = reply.indexOf('(');
  if (open < 0 || open + 5 > reply.size()) return 0;
  const char d = reply.at(open + 1);
  if (d < 33 || d > 126 || (d >= '0' && d <= '9') || reply.at(open + 2) != d || reply.at(open + 3) != d) return 0;
  const qsizetype close = reply.indexOf(d, open + 4);
  if (close < 0 || close == open + 4 || close - (open + 4) > 5) return 0;
  bool ok = false;
  const uint port = reply.mid(open + 4, close - open - 4).toUInt(&ok);
  return ok && port > 0 && port < 65536 ? static_cast<quint16>(port) : 0;
}

bool TStarFtp::AddressFromPasv(const QByteArray &reply, QHostAddress &address, quint16 &port) {
  // Six numbers separated by commas, after the code; servers differ in the
  // words and brackets around them.
  for (qsizetype i = 4; i < reply.size(); ++i) {
    if (reply.at(i) < '0' || reply.at(i) > '9') continue;
    uint n[6];
    int count = 0;
    qsizetype j = i;
    while (count < 6) {
      qsizetype k = j;
      while (k < reply.size() && reply.at(k) >= '0' && reply.at(k) <= '9' && k - j < 4) ++k;
      bool ok = false;
      n[count] = reply.mid(j, k - j).toUInt(&ok);
      if (k == j || !ok || n[count] > 255) break;
      ++count;
      if (count < 6) {
        if (k >= reply.size() || reply.at(k) != ',') break;
        j = k + 1;
      }
    }
    if (count == 6) {
      address = QHostAddress((n[0] << 24) | (n[1] << 16) | (n[2] << 8) | n[3]);
      port = static_cast<quint16>(n[4] * 256 + n[5]);
      return port != 0;
    }
    return false;
  }
  return false;
}

void TStarFtp::SetFtpServer(const QString &server) {
  m_ftpServer = server;
  if (server.isEmpty()) return;
  // A dotted address in any form inet_aton knows, or an IPv6 address; a name
  // that merely starts with a digit ("1and1.example") is still a name.
  if (!TStarSocket::ParseAddress(server).isNull()) {
    m_addressText = server.trimmed();
    m_hostNameText.clear();
  } else {
    m_hostNameText = server.trimmed();
    m_addressText.clear();
  }
}

// --- reporting -------------------------------------------------------------

void TStarFtp::setState(State state) {
  if (state != m_state) qCDebug(lcFtp, "state %s -> %s", StateName(m_state), StateName(state));
  m_state = state;
  touch();
  ensureIdleTimer();
}

void TStarFtp::info(FtpInfo what, const QString &text) {
  if (OnFtpInfo) OnFtpInfo(this, what, text);
}

void TStarFtp::needInfo(TFtpInfoNeeded need, QString &value) {
  if (OnFtpNeedInfo) OnFtpNeedInfo(this, need, value);
}

void TStarFtp::errorEvent(FtpError code, const QString &text) {
  m_success = false;
  m_errorCode = code;
  m_connectTimer->stop();
  if (OnFtpError) OnFtpError(this, code, text);
}

void TStarFtp::fatal(FtpError code, const QString &text) {
  if (m_stopAll) return;
  endGreetingProbe();
  // Closing resets the socket's error; the caller's report needs the one that
  // brought us here.
  const int socketError = m_control.LastError();
  closeData();
  m_listener->Close();
  closeLocalFile();
  m_control.Close();
  m_control.SetLastError(socketError);
  m_ftpConnected = false;
  m_connecting = false;
  m_candidates.clear();
  m_relogin = false;
  m_success = false;
  m_errorCode = code;
  ++m_session;
  if (OnFtpError) OnFtpError(this, code, text);
  m_connectTimer->stop();
  post(Message::Quit);
  m_busy = false;
}

void TStarFtp::stopAll() {
  if (m_stopAll) return;
  m_stopAll = true;
  const int socketError = m_control.LastError();
  closeData();
  m_listener->Close();
  m_control.Close();
  m_control.SetLastError(socketError);
  post(Message::Quit);
}

bool TStarFtp::socketCheck() {
  if (m_stopAll) {
    m_errorCode = errAbortion;
    return false;
  }
  if (m_control.LastError() == 0) {
    m_errorCode = errNone;
    return true;
  }
  fatal(mapSocketError(m_control.LastError()));
  stopAll();
  return false;
}

bool TStarFtp::beginOperation() {
  if (m_busy || m_opRunning) {
    info(infBusy);
    return false;
  }
  ++m_opSerial;
  m_opRunning = true;
  return true;
}

// A call made without a connection starts nothing: it says so, and its
// OnDone follows unless an operation runs or starts meanwhile.
void TStarFtp::refuseNotConnected() {
  info(infNotConnected);
  if (m_opRunning) return;
  m_success = false;
  const quint32 serial = m_opSerial;
  QMetaObject::invokeMethod(
      this,
      [this, serial] {
        if (serial == m_opSerial && !m_opRunning && OnDone) OnDone(this);
      },
      Qt::QueuedConnection);
}

void TStarFtp::endOperation() {
  if (!m_opRunning) return;
  m_opRunning = false;
  if (OnDone) OnDone(this);
}

// --- the idle time-out -------------------------------------------------------

// Every wait re-arms the clock when it starts (a command sent, a state
// entered, a connection attempt begun) and whenever the server does its part
// of it (a data byte taken, the data connection opened, unsent bytes
// acknowledged). Received control text alone does not count: a server that
// floods us with lines nobody asked for is not answering.
bool TStarFtp::waiting() const {
  if (m_connecting) return true;
  if (!m_control.HasSocket() || m_stopAll) return false;
  return m_busy || m_state != State::Idle;
}

QString TStarFtp::waitDescription() const {
  auto stopped = [](const QString &what) { return QStringLiteral("The server stopped answering ") + what + '.'; };
  const QString file = RemoteFile;
  if (m_replyHandler == ReplyHandler::PwdReader) return stopped(QStringLiteral("while telling the current directory"));
  switch (m_state) {
    case State::Greeting: return stopped(QStringLiteral("before its greeting"));
    case State::AuthTls:
    case State::TlsHandshake: return stopped(QStringLiteral("while securing the connection"));
    case State::Pbsz:
    case State::Prot:
    case State::User:
    case State::Pass:
    case State::Acct:
    case State::Syst: return stopped(QStringLiteral("while logging in"));
    case State::InitialCwd: return stopped(QStringLiteral("while changing to the directory ") + InitialDirectory);
    case State::Replay:
      return stopped(QStringLiteral("while changing to the directory ") + m_directories.value(m_replayed - 1));
    case State::Type:
    case State::Port:
    case State::Epsv:
    case State::Pasv:
    case State::Eprt: return stopped(QStringLiteral("while preparing to receive ") + file);
    case State::DataConnect: return stopped(QStringLiteral("while opening the data connection for ") + file);
    case State::Stor:
      if (m_transfer.receiving)
        return stopped(QStringLiteral("while sending ") + QString::fromUtf8(m_retrieveCommand.mid(5)).trimmed());
      return stopped(m_transfer.dataOpen ? QStringLiteral("while receiving ") + file
                                         : QStringLiteral("while opening the data connection for ") + file);
    case State::Quit: return stopped(QStringLiteral("while logging out"));
    case State::Rnfr:
    case State::Rnto:
    case State::Dele:
    case State::SizeType:
    case State::Size:
    case State::Feat:
    case State::RetrieveType:
    case State::Pipeline: return stopped(fileCommandWait());
    case State::Directory:
    case State::Idle: break;
  }
  switch (m_operation) {
    case Operation::ChangeDir: return stopped(QStringLiteral("while changing to the directory ") + m_operationArgument);
    case Operation::MakeDir: return stopped(QStringLiteral("while creating the directory ") + m_operationArgument);
    case Operation::Store: return stopped(QStringLiteral("while preparing to receive ") + file);
    default: return stopped(QStringLiteral("while answering a command"));
  }
}

void TStarFtp::ensureIdleTimer() {
  if (IdleTimeOut > 0 && (m_control.HasSocket() || m_connecting) && !m_idleTimer->isActive()) m_idleTimer->start(IdleTimeOut);
}

void TStarFtp::onIdleTimer() {
  if (IdleTimeOut <= 0 || (!m_control.HasSocket() && !m_connecting)) return;  // re-armed by the next wait
  const qint64 now = m_clock.elapsed();
  if (m_control.LookupPending() || !waiting()) {
    touch();
    m_idleTimer->start(IdleTimeOut);
    return;
  }
  const qint64 due = m_lastActivity + IdleTimeOut;
  if (now < due) {
    m_idleTimer->start(static_cast<int>(due - now));
    return;
  }
  // The last bytes of a file may take their time to drain on a slow line;
  // as long as the server acknowledges some, it is still receiving.
  if (m_transfer.allSent && !m_transfer.ended && m_data->HasSocket()) {
    const qint64 unacknowledged = m_data->UnacknowledgedBytes();
    if (unacknowledged != m_transfer.unacknowledged) {
      m_transfer.unacknowledged = unacknowledged;
      touch();
      m_idleTimer->start(IdleTimeOut);
      return;
    }
  }
  if (m_connecting) {
    qCDebug(lcFtp, "no answer from %s", qPrintable(m_control.TargetAddress().toString()));
    m_attemptError = ETIMEDOUT;
    m_control.Close();
    m_connecting = false;
    tryNextAddress();
    return;
  }
  if (m_state == State::DataConnect) {
    m_data->SetLastError(ETIMEDOUT);
    passiveUnavailable(errTimeOut);
    if (m_state != State::DataConnect) return;  // went on in active mode
  }
  const QString what = waitDescription();
  qCDebug(lcFtp, "idle time-out in state %s", StateName(m_state));
  m_control.SetLastError(ETIMEDOUT);
  fatal(errTimeOut, what);
  stopAll();
}

// --- sending ---------------------------------------------------------------

bool TStarFtp::safeArgument(const QString &argument) {
  return !argument.contains(QLatin1Char('\r')) && !argument.contains(QLatin1Char('\n')) && !argument.contains(QChar(0));
}

bool TStarFtp::sendCommand(const QByteArray &command, bool isPassword) {
  if (m_stopAll) return false;
  const QByteArray line = command + "\r\n";
  info(infCommandSent, isPassword ? QStringLiteral("PASS\r\n") : QString::fromUtf8(line));
  touch();  // a reply is awaited from now on
  ensureIdleTimer();
  return sendRaw(line, false);
}

bool TStarFtp::sendRaw(const QByteArray &bytes, bool urgent) {
  if (m_stopAll || !m_control.HasSocket()) return false;
  m_outbox.push_back({bytes, urgent});
  if (!m_holdOutbox) flushControl();
  return !m_stopAll && m_control.HasSocket();
}

// A line nearly always goes at once; what the socket cannot take now goes
// when it can (OnSendReady), in order, urgent bytes included.
void TStarFtp::flushControl() {
  while (!m_outbox.empty() && m_control.HasSocket() && !m_stopAll) {
    const Outgoing &o = m_outbox.front();
    const char *rest = o.bytes.constData() + m_outboxSent;
    const int length = static_cast<int>(o.bytes.size() - m_outboxSent);
    const int n = o.urgent ? m_control.SendUrgent(rest, length) : m_control.Send(rest, length);
    if (!socketCheck()) return;
    if (n <= 0) return;
    m_outboxSent += n;
    if (m_outboxSent == o.bytes.size()) {
      m_outbox.pop_front();
      m_outboxSent = 0;
    }
  }
}

// --- operations ------------------------------------------------------------

void TStarFtp::Connect() {
  if (!beginOperation()) return;
  m_stopAll = false;
  if (TimeOutConnect != 0) {
    m_connectTimer->setInterval(TimeOutConnect);
    m_connectTimer->start();
  }
  m_currentDirectory.clear();
  m_errorCode = errNone;
  m_success = true;
  if (m_ftpServer.isEmpty()) {
    QString server;
    needInfo(niServer, server);
    m_ftpServer = server;
    if (m_ftpServer.isEmpty()) {
      errorEvent(errNoServer);
      m_connectTimer->stop();
      endOperationLater();
      return;
    }
  }
  // The control connection is still in use: the connect fails as WinSock's
  // would on a connected socket.
  if (m_ftpConnected || m_connecting) {
    m_control.SetLastError(EISCONN);
    socketCheck();
    return;
  }
  m_tls12 = LimitTls12;
  m_fellBack = false;
  m_relogin = false;
  m_directories.clear();
  openSession();
}

// Connects and logs in with the engine's settings: for Connect(), or again
// in the middle of a transfer (m_relogin), which then goes on where the
// session was.
void TStarFtp::openSession() {
  SetFtpServer(m_ftpServer);
  if (!m_relogin) m_securityMode = Security;
  if (m_ftpPort == 0) m_ftpPort = m_securityMode == TlsMode::Implicit ? kImplicitTlsPort : 21;
  m_dataProtected = false;
  m_dataHelloRetries = 0;
  m_certificate = TlsCertificate();
  m_certificateChanged = false;

  ++m_session;
  m_replyHandler = ReplyHandler::Dialogue;
  m_multiLine = false;
  m_inbox.clear();
  m_scanned = 0;
  m_readDeferred = false;
  m_firstLeft = 0;
  m_outbox.clear();
  m_outboxSent = 0;
  // Connecting anew, the data connections keep opening the way that worked.
  if (!m_relogin) {
    m_sessionMode = DataConnectionMode == ConnectionMode::Active ? ConnectionMode::Active : ConnectionMode::Passive;
    m_workingMode = ConnectionMode::Auto;
    m_epsvRefused = false;
  }
  m_typeSet.reset();
  m_attemptError = 0;
  setState(State::Greeting);

  if (!m_addressText.isEmpty()) {
    m_byName = false;
    m_control.SetAddress(m_addressText);
    m_candidates = {m_control.TargetAddress()};
    tryNextAddress();
  } else {
    m_byName = true;
    info(infResolving, m_hostNameText);
    m_control.ResolveHost(m_hostNameText);
    socketCheck();
  }
}

void TStarFtp::hostResolved() {
  if (!socketCheck()) return;
  m_candidates = m_control.ResolvedAddresses();
  tryNextAddress();
}

// Connects to the next address of the server; when none is left, the last
// attempt's failure is the connect's.
void TStarFtp::tryNextAddress() {
  while (!m_candidates.isEmpty()) {
    const QHostAddress address = m_candidates.takeFirst();
    m_control.Close();
    m_control.SetTargetAddress(address);
    m_control.SetPort(m_ftpPort);
    m_addressText = address.toString();
    m_control.CreateSocket();
    if (m_control.LastError() != 0) {
      m_attemptError = m_control.LastError();
      continue;
    }
    if (m_byName) info(infResolved, m_addressText);
    qCDebug(lcFtp, "connecting to %s port %u", qPrintable(m_addressText), m_ftpPort);
    m_connecting = true;
    touch();
    ensureIdleTimer();
    m_control.Connect();
    if (m_control.LastError() == 0) return;
    m_attemptError = m_control.LastError();
    m_connecting = false;
  }
  m_control.SetLastError(m_attemptError != 0 ? m_attemptError : EINVAL);
  if (!socketCheck()) m_connectTimer->stop();
}

void TStarFtp::Disconnect() {
  endGreetingProbe();
  // The data connection goes first, and by a reset: a server that saw it
  // end normally could take a half-sent file for a whole one.
  closeData();
  m_listener->Close();
  m_control.Close();
  m_busy = false;
  m_ftpConnected = false;
  m_connecting = false;
  m_candidates.clear();
  ++m_session;
  m_connectTimer->stop();
  m_idleTimer->stop();
  closeLocalFile();
  m_transfer.ended = true;
  m_transfer.sending = false;
  m_relogin = false;
  m_firstLeft = 0;
  m_outbox.clear();
  m_outboxSent = 0;
  m_replyHandler = ReplyHandler::Dialogue;
  setState(State::Idle);
  m_success = false;
  endOperationLater();
}

void TStarFtp::Abort() {
  if (m_busy || m_state == State::InitialCwd) {
    if (m_aborting) return;
    m_aborting = true;
    m_firstLeft = 0;
    m_relogin = false;
    // An aborted TYPE may or may not have been taken.
    m_typeSet.reset();
    // A running transfer is reset before anything else, so the server sees
    // an aborted upload whatever becomes of the control connection.
    if (m_data->HasSocket()) closeData();
    m_listener->Close();
    // The Telnet synch cannot travel inside TLS (urgent data would land in
    // the middle of its records): there ABOR goes alone.
    const bool plain = !m_control.TlsStarted();
    if (plain && !sendRaw(kTelnetIP, false)) return;
    if (plain && !sendRaw(kTelnetDM, true)) return;
    if (!sendCommand("ABOR")) return;
    if (plain && !sendRaw(kTelnetDM, false)) return;
    // The aborted command's reply and ABOR's own arrive later; they must not
    // drive the dialogue on (an aborted TYPE would go on to PORT and STOR).
    setState(State::Idle);
  } else if (loggingIn()) {
    m_control.Close();
    m_control.SetLastError(0);
    m_ftpConnected = false;
    m_connecting = false;
    m_candidates.clear();
    ++m_session;
  }
  errorEvent(errCanceled);
  complete();
}

void TStarFtp::directoryCommand(Operation operation, const char *verb, const QString &name) {
  if (!m_ftpConnected) {
    refuseNotConnected();
    return;
  }
  if (!beginOperation()) return;
  // Only a started operation takes over the outcome and the completion event;
  // a refused call must not disturb the one that is running.
  m_success = true;
  m_operation = operation;
  m_operationArgument = name;
  m_errorCode = errNone;
  m_busy = true;
  if (!safeArgument(name)) {
    info(infRefused);
    m_success = false;
    complete();
    return;
  }
  sendCommand(QByteArray(verb) + ' ' + name.toUtf8());
  setState(State::Directory);
}

void TStarFtp::MakeDirectory(const QString &name) { directoryCommand(Operation::MakeDir, "MKD", name); }

void TStarFtp::ChangeDirectory(const QString &name) { directoryCommand(Operation::ChangeDir, "CWD", name); }

void TStarFtp::PutFile(const QList<QByteArray> &first) {
  if (!m_ftpConnected) {
    refuseNotConnected();
    return;
  }
  if (!beginOperation()) return;
  m_pipelineReplies.clear();
  m_firstLeft = 0;
  m_success = true;
  m_operation = Operation::Store;
  m_errorCode = errNone;
  m_busy = true;
  m_transfer = Transfer{};
  if (RemoteFile.isEmpty()) {
    errorEvent(errFileNotFound, LocalFile);
    complete();
    return;
  }
  if (!safeArgument(RemoteFile) || !safeCommands(first)) {
    info(infRefused);
    m_success = false;
    complete();
    return;
  }
  // The commands before it and the upload's first go in one write.
  const size_t held = m_outbox.size();
  m_holdOutbox = true;
  for (const QByteArray &c : first) sendCommand(c);
  const bool started = beginStore();
  m_holdOutbox = false;
  if (started) {
    m_firstLeft = first.size();
  } else {
    // The file cannot be opened: nothing goes, so no reply is left over.
    m_outbox.resize(held);
  }
  flushControl();
}

bool TStarFtp::safeCommands(const QList<QByteArray> &commands) {
  return std::none_of(commands.cbegin(), commands.cend(), [](const QByteArray &c) {
    return c.isEmpty() || c.contains('\r') || c.contains('\n') || c.contains('\0');
  });
}

// Opens the local file and starts its upload; false when it cannot be
// opened (the upload has then completed with errFileOpen).
bool TStarFtp::beginStore() {
  closeLocalFile();
  m_localFile.setFileName(LocalFile);
  if (LocalFile.isEmpty() || QFileInfo(LocalFile).isDir() ||
      !m_localFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    errorEvent(errFileOpen, LocalFile);
    setState(State::Idle);
    complete();
    return false;
  }
  // The type stays in force for the session: a page and its pictures
  // need it sent when it changes, not before every file.
  if (m_typeSet == TransferMode) {
    openDataConnection();
    return true;
  }
  sendCommand(TransferMode == AsciiTransfer ? QByteArray("TYPE A") : QByteArray("TYPE I"));
  setState(State::Type);
  return true;
}

void TStarFtp::RequestPwd() {
  if (!m_ftpConnected) {
    refuseNotConnected();
    return;
  }
  if (!beginOperation()) return;
  m_success = true;
  m_operation = Operation::FileCommand;
  m_operationArgument.clear();
  m_errorCode = errNone;
  m_busy = true;
  m_replyHandler = ReplyHandler::PwdReader;
  sendCommand("PWD");
  setState(State::Idle);
}

// --- the control connection -------------------------------------------------

void TStarFtp::onControlConnected() {
  if (m_control.LastError() != 0) {
    m_attemptError = m_control.LastError();
    m_connecting = false;
    qCDebug(lcFtp, "connection to %s failed: %s", qPrintable(m_addressText), qPrintable(SocketErrorText(m_attemptError)));
    tryNextAddress();
    return;
  }
  m_connecting = false;
  m_candidates.clear();
  setState(State::Greeting);
  info(infConnected, m_addressText);
  m_ftpConnected = true;
  m_inbox.clear();
  m_scanned = 0;
  m_dispatching = false;
  // Implicit TLS: the greeting itself comes encrypted.
  if (m_securityMode == TlsMode::Implicit)
    startControlTls();
  else
    armGreetingProbe();
}

void TStarFtp::onControlClosed() {
  info(infNotConnected, QStringLiteral("Disconnected"));
  m_success = false;
  complete();
  post(Message::Quit);
  m_outbox.clear();
  m_outboxSent = 0;
  m_ftpConnected = false;
  m_busy = false;
  ++m_session;
  m_idleTimer->stop();
  // Nothing can complete an upload any more.
  closeData();
  m_listener->Close();
  closeLocalFile();
  m_transfer.ended = true;
}

// One read per notification, so a server that sends without pause cannot
// keep the event loop (and the idle time-out) from running.
void TStarFtp::onControlData() {
  if (m_stopAll) return;
  // During the handshake the socket's bytes are TLS's, not replies.
  if (m_control.TlsStarted() && !m_control.TlsActive()) return;
  if (m_dispatching) {
    // Called from a reply's handler: the read waits for it to finish.
    m_readDeferred = true;
    return;
  }
  char buffer[kFtpBlockSize];
  const int n = m_control.Receive(buffer, kFtpBlockSize);
  if (!socketCheck()) return;
  QByteArray text(buffer, n);
  // A NUL has no place in a reply; dropping it keeps what follows it.
  text.removeIf([](char c) { return c == '\0'; });
  info(infReceived, QString::fromUtf8(text));
  if (n == 0) return;
  m_inbox += text;
  takeLines();
}

// Hands every complete line of the received text to the reply reader. The
// text is searched once from where the last search stopped, and lines are
// taken by position, so the cost is linear in what the server sends.
void TStarFtp::takeLines() {
  const quint32 session = m_session;
  qsizetype start = 0;
  for (;;) {
    const qsizetype lf = m_inbox.indexOf('\n', m_scanned);
    if (lf < 0) break;
    qsizetype end = lf;
    if (end > start && m_inbox.at(end - 1) == '\r') --end;
    if (end - start > kMaxReplyLine) {
      fatal(errProtocolError);
      return;
    }
    const QByteArray line = m_inbox.mid(start, end - start);
    start = m_scanned = lf + 1;
    m_dispatching = true;
    replyLine(line);
    m_dispatching = false;
    if (m_stopAll || session != m_session || !m_ftpConnected) return;
  }
  m_inbox.remove(0, start);
  m_scanned = m_inbox.size();
  if (m_inbox.size() > kMaxReplyLine) {
    fatal(errProtocolError);
    return;
  }
  if (m_readDeferred) {
    m_readDeferred = false;
    post(Message::ReadControl);
  }
}

// Reply lines and multi-line replies: a line that is no reply, one longer
// than kMaxReplyLine or a multi-line reply longer than kMaxReply ends the
// connection at once.
void TStarFtp::replyLine(const QByteArray &line) {
  if (m_multiLine) {
    m_replyBytes += line.size() + 2;
    if (m_replyBytes > kMaxReply) {
      fatal(errProtocolError);
      return;
    }
    // Inside a multi-line reply anything goes until the line with the same
    // code and a space.
    if (!(line.startsWith(m_multiLineCode) && (line.size() == 3 || line.at(3) == ' '))) {
      m_replyLines.append(line);
      return;
    }
    m_multiLine = false;
  } else {
    if (line.isEmpty()) return;
    if (!isReplyLine(line)) {
      // An SSH server greets first too, so a user who chose FTP for an
      // SFTP-only account (or the SFTP port) meets this line.
      if (line.startsWith("SSH-") && m_state == State::Greeting) {
        fatal(errNotFtp, QStringLiteral("The server at %1 port %2 does not speak FTP: it greets like an SFTP (SSH) "
                                        "server. Choose SFTP for this server, or the port of its FTP service "
                                        "(usually 21).")
                             .arg(FtpServer())
                             .arg(FtpPort()));
        return;
      }
      // A web server that gives up on a client that sends no request.
      if (line.startsWith("HTTP/") && m_state == State::Greeting) {
        fatal(errNotFtp, notFtpText(true));
        return;
      }
      fatal(errProtocolError);
      return;
    }
    if (line.size() > 3 && line.at(3) == '-') {
      m_multiLine = true;
      m_multiLineCode = line.left(3);
      m_replyBytes = line.size() + 2;
      m_replyLines = {line};
      return;
    }
    m_replyLines.clear();
  }
  if (strayReply(line)) {
    qCDebug(lcFtp, "stray reply in state %s dropped: %s", StateName(m_state), line.left(80).constData());
    return;
  }
  m_lastReply = line;
  // The answers to the commands sent before an upload come before the
  // upload's own.
  if (m_firstLeft > 0) {
    m_pipelineReplies.append(line);
    --m_firstLeft;
    return;
  }
  if (m_replyHandler == ReplyHandler::PwdReader)
    pwdReply(line);
  else
    dialogue(line);
}

// The end of a transfer (225, 226) is the answer to a transfer command
// only, and a preliminary reply (1xx) comes only before one: while any
// other command waits, such a reply is left over from before (a server
// that says 226 twice) and must not be taken for that command's answer.
// With no command waiting, every reply is left over.
bool TStarFtp::strayReply(const QByteArray &line) const {
  if (m_replyHandler == ReplyHandler::PwdReader) return false;
  switch (m_state) {
    case State::Greeting:
    case State::Stor:
    case State::Quit: return false;
    case State::Idle: return true;
    default: return line.startsWith('1') || line.startsWith("225") || line.startsWith("226");
  }
}

void TStarFtp::pwdReply(const QByteArray &reply) {
  if (reply.startsWith('2')) {
    const qsizetype open = reply.indexOf('"');
    const qsizetype close = open < 0 ? -1 : reply.indexOf('"', open + 1);
    m_currentDirectory = close < 0 ? QString() : QString::fromUtf8(reply.mid(open + 1, close - open - 1));
    m_replyHandler = ReplyHandler::Dialogue;
    complete();
  } else {
    fatal(errProtocolError);
  }
}

void TStarFtp::loginRefused(FtpError code) {
  errorEvent(code);
  // The login is over; QUIT and the server's goodbye follow on their own.
  endOperationLater();
  sendCommand("QUIT");
  setState(State::Quit);
}

void TStarFtp::sendUser() {
  if (UserName.isEmpty()) needInfo(niUserName, UserName);
  if (!safeArgument(UserName)) {
    loginRefused(errUserName);
    return;
  }
  sendCommand("USER " + UserName.toUtf8());
  setState(State::User);
}

void TStarFtp::sendPassword() {
  if (UserPassword.isEmpty()) needInfo(niPassword, UserPassword);
  if (!safeArgument(UserPassword)) {
    loginRefused(errPassword);
    return;
  }
  sendCommand("PASS " + UserPassword.toUtf8(), true);
  setState(State::Pass);
}

void TStarFtp::sendAccount() {
  if (UserAccount.isEmpty()) needInfo(niAccount, UserAccount);
  if (!safeArgument(UserAccount)) {
    loginRefused(errAccount);
    return;
  }
  sendCommand("ACCT " + UserAccount.toUtf8());
  setState(State::Acct);
}

void TStarFtp::afterLogin() {
  // On a secured control connection the data connections are secured too.
  if (m_control.TlsActive() && !m_dataProtected) {
    sendCommand("PBSZ 0");
    setState(State::Pbsz);
    return;
  }
  sendCommand("SYST");
  setState(State::Syst);
}

bool TStarFtp::loggingIn() const {
  switch (m_state) {
    case State::Greeting:
    case State::User:
    case State::Pass:
    case State::Acct:
    case State::Syst:
    case State::AuthTls:
    case State::TlsHandshake:
    case State::Pbsz:
    case State::Prot: return true;
    default: return false;
  }
}

// The name the certificate must be made out to: the server as the user gave
// it, not the address it resolved to.
QString TStarFtp::tlsPeerName() const { return m_byName ? m_hostNameText : m_addressText; }

void TStarFtp::startControlTls() {
  if (!m_tls) m_tls = std::make_unique<TTlsClient>();
  // Sessions belong to the control connection that was given them.
  m_tls->ForgetSessions();
  m_tls->LimitToTls12(m_tls12);
  setState(State::TlsHandshake);
  m_control.StartTls(*m_tls, tlsPeerName(), false);
  socketCheck();
}

void TStarFtp::controlTlsDone() {
  if (m_state != State::TlsHandshake) return;
  if (m_control.LastError() != 0) {
    const QString why = m_control.TlsErrorText();
    qCDebug(lcFtp, "TLS handshake failed: %s", qPrintable(why));
    if (m_relogin)
      fatal(errTlsFailed, QStringLiteral("%1, and it does not speak TLS 1.2, which could have (%2).")
                              .arg(QLatin1String(kReuseRefused), why));
    else
      fatal(errTlsFailed, QStringLiteral("The secure connection to the server failed (%1).").arg(why));
    stopAll();
    return;
  }
  m_certificate = m_control.PeerCertificate();
  if (!m_certificate.Verified && !SameFingerprint(m_certificate.Fingerprint, TrustedCertificate)) {
    // Nothing of the login has gone: the user decides, and connects again.
    m_certificateChanged = !NormalizeFingerprint(TrustedCertificate).isEmpty();
    qCDebug(lcFtp, "certificate %s not trusted: %s", qPrintable(m_certificate.Fingerprint),
            qPrintable(m_certificate.Problem));
    m_control.SetLastError(0);
    fatal(errCertificate, m_certificateChanged
                              ? QStringLiteral("The server's certificate has changed since you trusted it (%1).")
                                    .arg(m_certificate.Problem)
                              : QStringLiteral("The server's certificate is not trusted (%1).")
                                    .arg(m_certificate.Problem));
    stopAll();
    return;
  }
  qCDebug(lcFtp, "secured with %s, %s", qPrintable(m_control.TlsDescription()), qPrintable(m_control.TlsGroupName()));
  m_tls->SettleGroup(m_control.TlsGroup(), m_control.TlsOfferedGroups());
  info(infSecured, m_control.TlsDescription());
  if (m_securityMode == TlsMode::Implicit) {
    setState(State::Greeting);  // the greeting follows, encrypted
    armGreetingProbe();
  }
  else
    sendUser();
}

// The server will not encrypt the data connections: when TLS is required
// nothing may go in the clear, so the session ends; otherwise data goes
// plain, as the user allowed.
void TStarFtp::protectionRefused() {
  if (m_securityMode == TlsMode::Require || m_securityMode == TlsMode::Implicit) {
    m_control.SetLastError(0);
    fatal(errTlsRequired, QStringLiteral("The server would not encrypt the data connections, and this connection "
                                         "requires it. Nothing was uploaded."));
    stopAll();
    return;
  }
  qCDebug(lcFtp, "data connections stay unencrypted");
  sendCommand("SYST");
  setState(State::Syst);
}

void TStarFtp::loggedIn() {
  info(infLoggedIn, QStringLiteral("Logged in"));
  setState(State::Idle);
  complete();
}

void TStarFtp::dialogue(const QByteArray &line) {
  const char c = line.at(0);
  switch (m_state) {
    case State::Greeting:
      endGreetingProbe();
      if (c != '2') {
        fatal(errServerDown);
      } else if (m_securityMode == TlsMode::Off || m_control.TlsActive()) {
        sendUser();
      } else {
        sendCommand("AUTH TLS");
        setState(State::AuthTls);
      }
      break;
    case State::AuthTls:
      if (c == '2') {
        // Nothing may follow the reply before the handshake: text that did
        // would be someone else's, slipped in ahead of the encryption.
        if (m_inbox.size() > m_scanned) {
          fatal(errProtocolError, QStringLiteral("It sent more text right after agreeing to encrypt the connection, "
                                                 "which a server never does: someone between you and the server "
                                                 "may have slipped it in. Your login name and password were not "
                                                 "sent."));
          break;
        }
        startControlTls();
      } else if (m_securityMode == TlsMode::Require) {
        m_control.SetLastError(0);
        fatal(errTlsRequired, QStringLiteral("The server does not offer a secure connection (FTP over TLS), and "
                                             "this connection requires one. Your login name and password were not "
                                             "sent."));
        stopAll();
      } else {
        qCDebug(lcFtp, "no TLS offered; logging in without it");
        sendUser();
      }
      break;
    case State::TlsHandshake: break;  // the handshake's end decides
    case State::Pbsz:
      if (c == '2') {
        sendCommand("PROT P");
        setState(State::Prot);
      } else {
        protectionRefused();
      }
      break;
    case State::Prot:
      if (c == '2') {
        m_dataProtected = true;
        sendCommand("SYST");
        setState(State::Syst);
      } else {
        protectionRefused();
      }
      break;
    case State::User:
      if (c == '2')
        afterLogin();
      else if (c == '3')
        sendPassword();
      else
        loginRefused(errUserName);
      break;
    case State::Pass:
      if (c == '2')
        afterLogin();
      else if (c == '3')
        sendAccount();
      else
        loginRefused(errPassword);
      break;
    case State::Acct:
      if (c == '2')
        afterLogin();
      else
        loginRefused(errAccount);
      break;
    case State::Syst:
      if (m_relogin) {
        replayDirectories();
        break;
      }
      m_operation = Operation::Login;
      m_serverType = ServerTypeFromSyst(line);
      if (InitialDirectory.isEmpty()) {
        loggedIn();
      } else if (!safeArgument(InitialDirectory)) {
        info(infRefused);
        loggedIn();
      } else {
        sendCommand("CWD " + InitialDirectory.toUtf8());
        setState(State::InitialCwd);
      }
      break;
    case State::InitialCwd:
      if (c == '2')
        m_directories.append(InitialDirectory);
      else
        info(infRefused);
      loggedIn();
      break;
    case State::Replay:
      if (c == '2') {
        replayDirectories();
        break;
      }
      // The folder the transfer was to go to is gone: it cannot go on.
      m_relogin = false;
      m_transfer.ended = true;
      closeLocalFile();
      info(infRefused);
      m_success = false;
      setState(State::Idle);
      complete();
      break;
    case State::Type:
      if (c == '2') {
        m_typeSet = TransferMode;
        openDataConnection();
      } else {
        m_typeSet.reset();
        failStore(errProtocolError);
      }
      break;
    case State::RetrieveType:
      if (c == '2') {
        m_typeSet = BinaryTransfer;
        openDataConnection();
      } else {
        m_typeSet.reset();
        failStore(errProtocolError);
      }
      break;
    case State::Epsv:
      if (c == '2') {
        const quint16 port = PortFromEpsv(line);
        if (port == 0)
          failStore(errProtocolError);
        else
          connectPassive(port);
      } else {
        // 5xx: not known here, so not asked again this session; 4xx may be
        // passing trouble, and PASV may still work.
        if (c == '5') m_epsvRefused = true;
        sendCommand("PASV");
        setState(State::Pasv);
      }
      break;
    case State::Pasv:
      if (c == '2') {
        QHostAddress address;
        quint16 port = 0;
        if (!AddressFromPasv(line, address, port)) {
          failStore(errProtocolError);
          break;
        }
        // Only the server we talk to gets our data: an address other than
        // its own (a router's mistake, or a server sending us elsewhere) is
        // not used.
        if (address != m_control.PeerAddress())
          qCDebug(lcFtp, "PASV names %s; using %s", qPrintable(address.toString()),
                  qPrintable(m_control.PeerAddress().toString()));
        connectPassive(port);
      } else {
        passiveUnavailable(errProtocolError);
      }
      break;
    case State::DataConnect: break;  // nothing was asked; the connect's outcome decides
    case State::Port:
    case State::Eprt:
      if (c == '2') {
        sendCommand(transferCommand());
        setState(State::Stor);
        // A server that connected on PORT already gets the file now, from
        // the event loop rather than from inside this reply.
        if (m_transfer.dataOpen) post(Message::SendData);
      } else {
        failStore(errProtocolError);
      }
      break;
    case State::Stor:
      if (c == '1') break;  // preliminary
      if (c == '2') {
        if (!m_transfer.dataOpen && !m_transfer.ended) {
          // "Stored" without ever taking the data.
          failStore(errProtocolError);
          break;
        }
        m_transfer.finalReply = true;
        if (m_transfer.ended) finishStore();
        break;
      }
      if (reuseRefused(line)) {
        // TLS 1.3 sessions resume from tickets, and servers hand out only
        // so many; TLS 1.2 resumes the one session as often as asked.
        if (!m_tls12 && m_control.TlsDescription().startsWith(QLatin1String("TLSv1.3"))) {
          reconnectAtTls12();
          break;
        }
        m_transfer.error = errTlsFailed;
        m_transfer.errorText = QStringLiteral("%1 (server: %2).")
                                   .arg(QLatin1String(kReuseRefused), QString::fromUtf8(line.left(200)));
      }
      // Anything else, 426 included (the abort that expects it has already
      // returned the dialogue to idle), ends the upload as refused.
      m_transfer.ended = true;
      m_transfer.sending = false;
      closeData();
      m_listener->Close();
      closeLocalFile();
      info(infRefused);
      m_success = false;
      if (m_transfer.error != errNone) errorEvent(m_transfer.error, m_transfer.errorText);
      setState(State::Idle);
      complete();
      break;
    case State::Directory:
      if (c != '2') {
        info(infRefused);
        m_success = false;
      } else if (m_operation == Operation::ChangeDir) {
        m_directories.append(m_operationArgument);
      }
      setState(State::Idle);
      complete();
      break;
    case State::Quit:
      if (c != '2') fatal(errNone);
      m_connectTimer->stop();
      setState(State::Idle);
      break;
    case State::Rnfr:
    case State::Rnto:
    case State::Dele:
    case State::SizeType:
    case State::Size:
    case State::Feat:
    case State::Pipeline: fileCommandReply(line); break;
    case State::Idle: break;
  }
}

// --- the data connection ----------------------------------------------------

void TStarFtp::openDataConnection() {
  if (m_sessionMode == ConnectionMode::Passive) {
    if (m_epsvRefused) {
      sendCommand("PASV");
      setState(State::Pasv);
    } else {
      sendCommand("EPSV");
      setState(State::Epsv);
    }
    return;
  }
  QByteArray command;
  if (!openListener(command)) return;
  sendCommand(command);
  setState(m_control.IsIPv6() ? State::Eprt : State::Port);
}

// Passive mode did not give us a data connection: in auto mode the session
// goes on in active mode, from this file on; otherwise the upload fails.
void TStarFtp::passiveUnavailable(FtpError code) {
  closeData();
  if (DataConnectionMode == ConnectionMode::Auto && m_sessionMode == ConnectionMode::Passive) {
    qCDebug(lcFtp, "passive mode unavailable; active mode for the rest of the session");
    m_sessionMode = ConnectionMode::Active;
    openDataConnection();
    return;
  }
  if (code == errTimeOut) return;  // the caller ends the session
  failStore(code);
}

void TStarFtp::connectPassive(quint16 port) {
  setState(State::DataConnect);
  m_data->Close(true);
  m_data->SetTargetAddress(m_control.PeerAddress());
  m_data->SetPort(port);
  m_data->CreateSocket();
  m_data->ResetWhenClosedEarly();
  if (m_data->LastError() == 0) m_data->Connect();
  if (m_data->LastError() != 0) passiveUnavailable(errDataError);
}

void TStarFtp::passiveConnected() {
  if (m_state != State::DataConnect) return;
  if (m_data->LastError() != 0) {
    qCDebug(lcFtp, "passive data connection failed: %s", qPrintable(SocketErrorText(m_data->LastError())));
    passiveUnavailable(errDataError);
    return;
  }
  dataOpened(ConnectionMode::Passive);
  sendCommand(transferCommand());
  setState(State::Stor);
  // A server secures the data connection once it has the command.
  if (m_dataProtected)
    startDataTls();
  else
    post(Message::SendData);
}

bool TStarFtp::openListener(QByteArray &command) {
  m_listener->Close();
  m_listener->SetTargetAddress(m_control.LocalHostAddress());
  m_listener->SetPort(0);
  m_listener->CreateSocket();
  if (m_listener->LastError() == 0) m_listener->Listen();
  if (m_listener->LastError() != 0) {
    failStore(mapSocketError(m_listener->LastError()));
    return false;
  }
  const quint16 port = m_listener->LocalPort();
  if (m_listener->IsIPv6()) {
    command = "EPRT |2|" + m_listener->LocalAddress().toLatin1() + '|' + QByteArray::number(port) + '|';
  } else {
    QString address = m_listener->LocalAddress();
    address.replace(QLatin1Char('.'), QLatin1Char(','));
    command = "PORT " + (address + QStringLiteral(",%1,%2").arg(port / 256).arg(port % 256)).toLatin1();
  }
  return true;
}

void TStarFtp::acceptAndSend() {
  m_aborting = false;
  m_data->Accept(*m_listener);
  if (!m_data->IsConnected()) return;  // nothing to take after all; keep listening
  // Only the server we talk to may deliver the data connection.
  if (m_data->TargetAddress() != m_control.PeerAddress()) {
    m_data->Close(true);
    return;
  }
  m_listener->Close();
  m_data->ResetWhenClosedEarly();
  dataOpened(ConnectionMode::Active);
  if (m_dataProtected)
    startDataTls();
  else if (m_state == State::Stor)
    sendBlocks();
}

// The data connection is ours to secure (we are its TLS client, whichever
// side opened it), resuming the control connection's session.
void TStarFtp::startDataTls() {
  m_transfer.dataOpen = false;  // open once secured
  m_transfer.dataTls = true;
  m_data->StartTls(*m_tls, tlsPeerName(), true);
  if (m_data->LastError() != 0) failTransfer(errTlsFailed, QStringLiteral("The data connection could not be secured."));
}

void TStarFtp::dataTlsDone() {
  if (m_transfer.ended) return;
  if (m_data->LastError() != 0) {
    qCDebug(lcFtp, "data connection TLS failed: %s", qPrintable(m_data->TlsErrorText()));
    failTransfer(errTlsFailed,
                 QStringLiteral("The data connection could not be secured (%1).").arg(m_data->TlsErrorText()));
    return;
  }
  // Whoever answers on the data port must be the server we checked.
  if (!SameFingerprint(m_data->PeerCertificate().Fingerprint, m_certificate.Fingerprint)) {
    failTransfer(errTlsFailed, QStringLiteral("The data connection could not be secured (it presented another "
                                              "certificate than the server)."));
    return;
  }
  m_transfer.dataResumed = m_data->TlsResumed();
  if (m_data->TlsHellos() > 1) ++m_dataHelloRetries;
  qCDebug(lcFtp, "data connection secured with %s, %s%s%s", qPrintable(m_data->TlsDescription()),
          qPrintable(m_data->TlsGroupName()), m_data->TlsResumed() ? ", session resumed" : "",
          m_data->TlsHellos() > 1 ? ", after a second hello" : "");
  m_transfer.dataOpen = true;
  touch();
  // A download's first bytes may have come with the handshake's last: no
  // further notice of them would come.
  if (m_transfer.receiving) drainData();
  if (m_state == State::Stor) post(Message::SendData);
}

// A server that wants data connections to resume the control connection's
// TLS session refuses one that did not: vsftpd says why ("522 SSL connection
// failed: session reuse required"), ProFTPD only "425 Unable to build data
// connection: Operation not permitted" once the handshake is over.
bool TStarFtp::reuseRefused(const QByteArray &reply) const {
  if (!m_dataProtected || !m_transfer.dataTls) return false;
  if (m_transfer.dataResumed || (m_data->TlsStarted() && m_data->TlsResumed())) return false;
  if (reply.toLower().contains("reuse")) return true;
  return reply.startsWith("425") || reply.startsWith("426") || reply.startsWith("522");
}

// Connects again with TLS 1.2 at most and, once logged in and back in the
// directory the session was in, starts the refused transfer again.
void TStarFtp::reconnectAtTls12() {
  qCDebug(lcFtp, "a data connection that did not resume was refused; connecting again with TLS 1.2");
  m_tls12 = true;
  m_fellBack = true;
  m_relogin = true;
  m_replayed = 0;
  // The server encrypted: connecting anew it must again.
  if (m_securityMode == TlsMode::Auto) m_securityMode = TlsMode::Require;
  closeData();
  m_listener->Close();
  closeLocalFile();
  m_control.Close();
  m_ftpConnected = false;
  info(infTlsFellBack, QStringLiteral("The server wants every data connection to reuse the TLS session, which "
                                      "TLS 1.3 cannot always do: connecting again with TLS 1.2, which this server "
                                      "will be spoken to in from now on."));
  openSession();
}

void TStarFtp::replayDirectories() {
  if (m_replayed < m_directories.size()) {
    const QString &dir = m_directories.at(m_replayed++);
    sendCommand("CWD " + dir.toUtf8());
    setState(State::Replay);
    return;
  }
  restartTransfer();
}

void TStarFtp::restartTransfer() {
  m_relogin = false;
  // What the refused attempt set is not this attempt's outcome.
  m_success = true;
  m_errorCode = errNone;
  const bool receiving = m_transfer.receiving;
  m_transfer = Transfer{};
  if (!receiving) {
    beginStore();
    return;
  }
  m_transfer.receiving = true;
  m_received.clear();
  if (m_retrieveCommand.startsWith("RETR")) {
    sendCommand("TYPE I");
    setState(State::RetrieveType);
    return;
  }
  openDataConnection();
}

// A data connection that ends before the server has the whole file is
// reset, however it ends (see ResetWhenClosedEarly): the server must never
// take part of a file for all of it.
void TStarFtp::dataOpened(ConnectionMode mode) {
  m_transfer.dataOpen = true;
  if (m_workingMode != mode)
    qCDebug(lcFtp, "data connection in %s mode", mode == ConnectionMode::Passive ? "passive" : "active");
  m_workingMode = mode;
  touch();
}

QByteArray TStarFtp::transferCommand() const {
  return m_transfer.receiving ? m_retrieveCommand : "STOR " + RemoteFile.toUtf8();
}

// The file goes in 8192-byte blocks, one progress report each. Reads and
// sends take several blocks at a time (per-block system calls would cost a
// large file a good part of its speed). It goes as long as the socket takes
// it, and no more than a few milliseconds at a time: then the rest waits
// for the next turn of the event loop, so the window paints, Cancel is
// seen and time-outs run. A send that would block waits for OnSendReady.
void TStarFtp::sendBlocks() {
  if (m_state != State::Stor || m_transfer.receiving) return;  // a download: drainData() takes it
  if (!m_transfer.dataOpen || m_transfer.sending || m_transfer.allSent || m_transfer.ended) return;
  Transfer &t = m_transfer;
  if (t.size < 0) {
    t.size = m_localFile.isOpen() ? m_localFile.size() : 0;
    info(infTransferSize, QString::number(t.size));
    if (t.ended || m_stopAll) return;
  }
  const qint64 blocks = t.size / kFtpBlockSize + (t.size % kFtpBlockSize ? 1 : 0);
  QElapsedTimer slice;
  slice.start();
  // What a report's handler ends (a Cancel, a Disconnect) ends the loop.
  auto over = [&] { return m_stopAll || t.ended || m_aborting; };
  const QScopedValueRollback sending(t.sending, true);
  while (t.reported < blocks) {
    if (t.chunkSent == t.chunk) {
      const int want = static_cast<int>(qMin<qint64>(t.size - t.read, m_block.size()));
      // A short read means the file changed under us: sending what we have
      // would store a damaged copy as if it were whole.
      if (!m_localFile.isOpen() || m_localFile.read(m_block.data(), want) != want) {
        failTransfer(errFileRead, LocalFile);
        return;
      }
      t.read += want;
      t.chunk = want;
      t.chunkSent = 0;
    }
    const int n = m_data->Send(m_block.constData() + t.chunkSent, t.chunk - t.chunkSent);
    if (m_data->LastError() != 0) {
      failTransfer(errDataError);
      return;
    }
    if (n <= 0) return;  // OnSendReady goes on
    t.chunkSent += n;
    touch();
    // Report every block that has now gone whole (the last may be short).
    const qint64 gone = t.read - t.chunk + t.chunkSent;
    const qint64 whole = gone == t.size ? blocks : gone / kFtpBlockSize;
    for (; t.reported < whole && !over(); ++t.reported) info(infProgress);
    if (over()) return;
    if (t.reported < blocks && slice.elapsed() >= kSendSliceMs) {
      post(Message::SendData);
      return;
    }
  }
  // Our end of the stream tells the server the file is whole; it has all of
  // it once it closes its end in turn (dataClosed).
  if (!m_data->ShutdownSend()) {
    failTransfer(errDataError);
    return;
  }
  t.allSent = true;
  t.unacknowledged = m_data->UnacknowledgedBytes();
  closeLocalFile();
  touch();
}

void TStarFtp::drainData() {
  if (!m_transfer.receiving || m_transfer.ended) {
    // Nothing is expected from the server on an upload's data connection;
    // reading what comes lets its end of the stream be seen.
    char sink[4096];
    m_data->Receive(sink, sizeof sink);
    return;
  }
  char buffer[64 * 1024];
  const int n = m_data->Receive(buffer, sizeof buffer);
  if (n <= 0) {
    // A TLS server may wait for our close_notify before it closes the
    // connection: its own close_notify is the end of what it sends.
    if (m_data->LastError() == 0 && m_data->TlsPeerClosed()) dataClosed();
    return;
  }
  touch();
  if (m_received.size() + n > m_receiveLimit) {
    failTransfer(errDataError, QStringLiteral("The server sent more than %1 bytes.").arg(m_receiveLimit));
    return;
  }
  m_received.append(buffer, n);
}

void TStarFtp::dataClosed() {
  if (m_transfer.ended) return;
  if (m_transfer.receiving) {
    // A download is whole when the server ends the stream cleanly (with
    // TLS, by its close_notify): a reset or a cut TLS stream is not.
    const int error = m_data->LastError() != 0 ? m_data->LastError() : m_data->TakePendingError();
    const bool cut = m_data->TlsStarted() && !m_data->TlsPeerClosed();
    if (error != 0 || cut) {
      m_success = false;
      if (m_transfer.error == errNone) m_transfer.error = errDataError;
    }
    endTransfer(error == 0 && !cut);
    return;
  }
  // The server has all of the file only when it closes after our end of the
  // stream and every byte has been acknowledged. A server that closed
  // sooner shows as bytes still unacknowledged, or as a reset (which empties
  // the queue) arriving before or just after its end of stream.
  const int error = m_data->LastError() != 0 ? m_data->LastError() : m_data->TakePendingError();
  const qint64 unacknowledged = m_data->UnacknowledgedBytes();
  const bool clean = m_transfer.allSent && error == 0 && unacknowledged == 0;
  if (!clean) {
    qCDebug(lcFtp, "data connection ended early (%lld bytes unacknowledged, error %d)",
            static_cast<long long>(unacknowledged), error);
    m_success = false;
    if (m_transfer.error == errNone) m_transfer.error = errDataError;
  }
  endTransfer(clean);
}

void TStarFtp::failTransfer(FtpError code, const QString &text) {
  m_success = false;
  m_transfer.error = code;
  m_transfer.errorText = text;
  endTransfer(false);
}

void TStarFtp::endTransfer(bool clean) {
  m_transfer.ended = true;
  m_transfer.sending = false;
  closeData(!clean);
  m_listener->Close();
  closeLocalFile();
  touch();
  info(infTransferDone, QStringLiteral("Transfer done"));
  if (m_transfer.finalReply) finishStore();
}

// Both the data connection's end and the final reply are in.
void TStarFtp::finishStore() {
  if (m_transfer.error != errNone) errorEvent(m_transfer.error, m_transfer.errorText);
  setState(State::Idle);
  complete();
}

// The upload cannot go on (a refused TYPE, EPSV, PASV, PORT or EPRT, a
// listener that cannot be opened): it ends here, with its file closed.
void TStarFtp::failStore(FtpError code) {
  m_transfer.ended = true;
  m_transfer.sending = false;
  closeData();
  m_listener->Close();
  closeLocalFile();
  errorEvent(code);
  setState(State::Idle);
  complete();
}

void TStarFtp::closeData(bool reset) { m_data->Close(reset); }

void TStarFtp::closeLocalFile() {
  if (m_localFile.isOpen()) m_localFile.close();
}

// --- queued messages and the timer -------------------------------------------

void TStarFtp::post(Message message) {
  const quint32 serial = m_opSerial;
  QMetaObject::invokeMethod(this, [this, message, serial] { onMessage(message, serial); }, Qt::QueuedConnection);
}

void TStarFtp::onMessage(Message message, quint32 serial) {
  // A completion or an end queued for an operation that has since given
  // way to another (after a Disconnect, say) is not the new one's.
  const bool current = serial == m_opSerial;
  switch (message) {
    case Message::Complete: {
      if (!current) return;
      m_busy = false;
      m_firstLeft = 0;
      m_replyHandler = ReplyHandler::Dialogue;
      if (OnFtpReady) OnFtpReady(this);
      if (m_aborting) {
        closeData();
        m_listener->Close();
        m_aborting = false;
        closeLocalFile();
      }
      const Operation done = m_operation;
      m_operation = Operation::None;
      switch (done) {
        case Operation::Login:
          m_connectTimer->stop();
          if (OnLoggedIn) OnLoggedIn(this);
          break;
        case Operation::ChangeDir:
          if (OnDirectoryChanged) OnDirectoryChanged(this);
          break;
        case Operation::MakeDir:
          if (OnDirectoryCreated) OnDirectoryCreated(this);
          break;
        case Operation::Store:
          if (OnFileStored) OnFileStored(this);
          break;
        case Operation::FileCommand:
          if (OnCommandDone) OnCommandDone(this);
          break;
        case Operation::None: break;
      }
      endOperation();
      return;
    }
    case Message::SendData: sendBlocks(); return;
    case Message::ReadControl: onControlData(); return;
    case Message::Quit:
      if (!current) return;
      m_busy = false;
      if (OnFtpQuit) OnFtpQuit(this);
      endOperation();
      return;
    case Message::Done:
      if (current) endOperation();
      return;
  }
}

void TStarFtp::onConnectTimeout() {
  m_connectTimer->stop();
  fatal(errConnectTimeOut);
}

}  // namespace vx
