#include "ftp/StarFtp.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace vx {

namespace {

const QByteArray kTelnetIP("\xFF\xF4", 2);  // interrupt process
const QByteArray kTelnetDM("\xFF\xF2", 2);  // data mark

bool isState(TStarFtp::State s, int upTo) { return static_cast<int>(s) <= upTo; }

}  // namespace

TStarFtp::TStarFtp(QObject *owner) : TStarSocket(owner) {
  m_ftpPort = 21;
  m_ownerMessageHook = [this](int message) { onMessage(message); };
  m_listener = std::make_unique<TStarSocket>();
  m_listener->StartWinsock();
  m_data = std::make_unique<TStarSocket>();
  m_data->StartWinsock();
  m_connectTimer = new QTimer(this);
  m_connectTimer->setSingleShot(true);
  connect(m_connectTimer, &QTimer::timeout, this, [this] { onConnectTimeout(); });
  m_block.resize(kFtpBlocksPerSend * kFtpBlockSize);
}

TStarFtp::~TStarFtp() {
  m_data.reset();
  m_listener.reset();
  Close();
}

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

void TStarFtp::SetFtpServer(const QString &server) {
  m_ftpServer = server;
  if (server.isEmpty()) return;
  if (server.at(0) >= QLatin1Char('0') && server.at(0) <= QLatin1Char('9')) {
    m_addressText = server;
    m_hostNameText.clear();
  } else {
    m_hostNameText = server;
    m_addressText.clear();
  }
}

void TStarFtp::SetWinsockStarted(bool started) {
  if (started)
    StartWinsock();
  else
    StopWinsock();
}

// --- reporting -------------------------------------------------------------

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

void TStarFtp::fatal(FtpError code) {
  if (m_stopAll) return;
  // Closing resets the socket's error; the caller's report needs the one that
  // brought us here.
  const quint16 wsaError = LastError();
  closeData();
  m_listener->Close();
  closeLocalFile();
  Close();
  SetLastError(wsaError);
  m_ftpConnected = false;
  m_success = false;
  m_errorCode = code;
  if (OnFtpError) OnFtpError(this, code, QStringLiteral("Error"));
  m_connectTimer->stop();
  PostMessage(kMsgFtpQuit);
  m_busy = false;
}

void TStarFtp::stopAll() {
  if (m_stopAll) return;
  m_stopAll = true;
  const quint16 wsaError = LastError();
  closeData();
  m_listener->Close();
  Close();
  SetLastError(wsaError);
  PostMessage(kMsgFtpQuit);
}

bool TStarFtp::socketCheck() {
  if (m_stopAll) {
    m_errorCode = errAbortion;
    return false;
  }
  if (LastError() == 0) {
    m_errorCode = errNone;
    return true;
  }
  fatal(MapWinsockError(LastError()));
  stopAll();
  return false;
}

void TStarFtp::pump(bool wait) {
  // After a send that would block there is nothing to do until the socket
  // drains (FD_WRITE) or something else happens: sleep in the event loop
  // rather than spin.
  QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

// --- sending ---------------------------------------------------------------

bool TStarFtp::safeArgument(const QString &argument) {
  return !argument.contains(QLatin1Char('\r')) && !argument.contains(QLatin1Char('\n')) &&
         !argument.contains(QChar(0));
}

bool TStarFtp::sendCommand(const QByteArray &command, bool isPassword) {
  if (m_stopAll) return false;
  const QByteArray line = command + "\r\n";
  info(infCommandSent, isPassword ? QStringLiteral("PASS\r\n") : QString::fromUtf8(line));
  QPointer<TStarFtp> self(this);
  qsizetype sent = 0;
  // A line nearly always goes at once; only the rest of one that did not is
  // sent after letting events be handled (and sleeping, if the socket is
  // full). Not pumping needlessly also keeps a waiting caller's wake-up from
  // being taken by a nested pass.
  for (bool first = true; sent < line.size(); first = false) {
    if (!first) {
      pump(SendWouldBlock());
      if (!self || m_stopAll) return false;
    }
    if (!HasSocket()) return false;  // disconnected meanwhile
    sent += Send(line.constData() + sent, static_cast<int>(line.size() - sent));
    if (!socketCheck()) return false;
  }
  return true;
}

bool TStarFtp::sendRaw(const QByteArray &bytes, bool urgent) {
  QPointer<TStarFtp> self(this);
  qsizetype sent = 0;
  for (bool first = true; sent < bytes.size(); first = false) {
    if (!first) pump(SendWouldBlock());
    if (!self || m_stopAll || !HasSocket()) return false;
    const char *rest = bytes.constData() + sent;
    const int length = static_cast<int>(bytes.size() - sent);
    sent += urgent ? SendUrgent(rest, length) : Send(rest, length);
    if (!socketCheck()) return false;
  }
  return true;
}

// --- operations ------------------------------------------------------------

void TStarFtp::Connect() {
  if (m_busy) {
    info(infBusy);
    return;
  }
  m_stopAll = false;
  if (TimeOutConnect != 0) {
    m_connectTimer->setInterval(TimeOutConnect);
    m_connectTimer->start();
  }
  m_currentDirectory.clear();
  m_errorCode = errNone;
  m_success = true;
  if (!StartWinsock()) {
    errorEvent(errWInsockNotInitialized);
    m_connectTimer->stop();
    return;
  }
  if (m_ftpServer.isEmpty()) {
    QString server;
    needInfo(niServer, server);
    m_ftpServer = server;
    if (m_ftpServer.isEmpty()) {
      errorEvent(errNoServer);
      m_connectTimer->stop();
      return;
    }
  }
  SetFtpServer(m_ftpServer);
  if (m_ftpPort == 0) m_ftpPort = 21;

  m_replyHandler = ReplyHandler::Dialogue;
  m_multiLine = false;
  setState(State::Greeting);
  OnConnected = [this](QObject *) { onControlConnected(); };
  OnDataAvailable = [this](QObject *) { onControlData(); };
  OnClosed = [this](QObject *) { onControlClosed(); };

  CreateSocket();
  if (!socketCheck()) {
    m_connectTimer->stop();
    return;
  }
  if (!m_addressText.isEmpty()) {
    SetAddress(m_addressText);
    SetPort(m_ftpPort);
    TStarSocket::Connect();
    if (!socketCheck()) m_connectTimer->stop();
  } else {
    info(infResolving, m_hostNameText);
    ResolveHost(m_hostNameText);
    socketCheck();
  }
}

void TStarFtp::HostResolved() {
  if (!socketCheck()) return;
  UseResolvedAddress();
  SetPort(m_ftpPort);
  m_addressText = AddressText();
  info(infResolved, m_addressText);
  TStarSocket::Connect();
  socketCheck();
}

void TStarFtp::Disconnect() {
  Close();
  m_busy = false;
  m_ftpConnected = false;
  m_connectTimer->stop();
  closeData(true);
  m_listener->Close();
  closeLocalFile();
}

void TStarFtp::Abort() {
  if (m_busy || m_state == State::InitialCwd) {
    if (m_aborting) return;
    m_aborting = true;
    if (!sendRaw(kTelnetIP, false)) return;
    if (!sendRaw(kTelnetDM, true)) return;
    if (!sendCommand("ABOR")) return;
    if (!sendRaw(kTelnetDM, false)) return;
    if (m_data->IsConnected()) closeData(true);
    // The aborted command's reply and ABOR's own arrive later; they must not
    // drive the dialogue on (an aborted TYPE would go on to PORT and STOR).
    setState(State::Idle);
  } else if (isState(m_state, static_cast<int>(State::Syst))) {
    Close();
    SetLastError(0);
    m_ftpConnected = false;
  }
  errorEvent(errCanceled);
  complete();
}

void TStarFtp::directoryCommand(Operation operation, const char *verb, const QString &name) {
  if (!m_ftpConnected) {
    info(infNotConnected);
    return;
  }
  if (m_busy) {
    info(infBusy);
    return;
  }
  // Only a started operation takes over the outcome and the completion event;
  // a refused call must not disturb the one that is running.
  m_success = true;
  m_operation = operation;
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

void TStarFtp::PutFile() {
  if (!m_ftpConnected) {
    info(infNotConnected);
    return;
  }
  if (m_busy) {
    info(infBusy);
    return;
  }
  m_success = true;
  m_operation = Operation::Store;
  m_errorCode = errNone;
  m_busy = true;
  m_transferFinished = false;
  m_finalReply = false;
  m_dataClosed = false;
  m_dataReady = false;
  if (RemoteFile.isEmpty()) {
    errorEvent(errFileNotFound, LocalFile);
    complete();
    return;
  }
  if (!safeArgument(RemoteFile)) {
    info(infRefused);
    m_success = false;
    complete();
    return;
  }
  closeLocalFile();
  m_localFile.setFileName(LocalFile);
  if (LocalFile.isEmpty() || QFileInfo(LocalFile).isDir() ||
      !m_localFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    errorEvent(errFileOpen, LocalFile);
    complete();
    return;
  }
  sendCommand(TransferMode == AsciiTransfer ? QByteArray("TYPE A") : QByteArray("TYPE I"));
  setState(State::Type);
}

QString TStarFtp::PWD() {
  if (!m_ftpConnected) {
    info(infNotConnected);
    return {};
  }
  if (m_busy) {
    info(infBusy);
    return {};
  }
  m_errorCode = errNone;
  m_busy = true;
  m_replyHandler = ReplyHandler::PwdReader;
  sendCommand("PWD");
  setState(State::Idle);
  QPointer<TStarFtp> self(this);
  while (m_busy) {
    pump(true);
    if (!self) return {};
  }
  m_replyHandler = ReplyHandler::Dialogue;
  return m_currentDirectory;
}

// --- the control connection -------------------------------------------------

void TStarFtp::onControlConnected() {
  if (LastError() != 0) {
    socketCheck();
    return;
  }
  setState(State::Greeting);
  info(infConnected, m_addressText);
  m_ftpConnected = true;
  m_partialLine.clear();
  m_dispatching = false;
}

void TStarFtp::onControlClosed() {
  info(infNotConnected, QStringLiteral("Disconnected"));
  m_success = false;
  complete();
  PostMessage(kMsgFtpQuit);
  m_ftpConnected = false;
  m_busy = false;
  // Nothing can complete an upload any more.
  closeData(true);
  m_listener->Close();
  closeLocalFile();
}

void TStarFtp::onControlData() {
  if (m_dispatching || m_stopAll) return;
  QPointer<TStarFtp> self(this);
  char buffer[kFtpBlockSize];
  while (!m_stopAll && HasSocket()) {
    const int n = Receive(buffer, kFtpBlockSize);
    if (!socketCheck()) return;
    QByteArray text(buffer, n);
    // A NUL has no place in a reply; dropping it keeps what follows it.
    text.removeIf([](char c) { return c == '\0'; });
    info(infReceived, QString::fromUtf8(text));
    if (!self) return;
    if (n == 0) break;
    text.prepend(m_partialLine);
    m_partialLine.clear();
    for (;;) {
      qsizetype end = text.indexOf("\r\n");
      qsizetype terminator = 2;
      if (end < 0) {
        end = text.indexOf('\n');
        terminator = 1;
      }
      if (end < 0) break;
      const QByteArray line = text.left(end);
      text.remove(0, end + terminator);
      m_dispatching = true;
      handleLine(line);
      if (!self) return;
      m_dispatching = false;
      if (m_stopAll) return;
    }
    m_partialLine = text;
  }
}

void TStarFtp::handleLine(const QByteArray &line) {
  if (m_replyHandler == ReplyHandler::PwdReader)
    pwdReply(line);
  else
    dialogue(line);
}

void TStarFtp::pwdReply(const QByteArray &reply) {
  if (reply.startsWith('2')) {
    const qsizetype open = reply.indexOf('"');
    const qsizetype close = open < 0 ? -1 : reply.indexOf('"', open + 1);
    m_currentDirectory = close < 0 ? QString() : QString::fromUtf8(reply.mid(open + 1, close - open - 1));
    complete();
  } else {
    fatal(errProtocolError);
  }
}

void TStarFtp::loginRefused(FtpError code) {
  errorEvent(code);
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
  sendCommand("SYST");
  setState(State::Syst);
}

void TStarFtp::loggedIn() {
  info(infLoggedIn, QStringLiteral("Logged in"));
  setState(State::Idle);
  complete();
}

void TStarFtp::dialogue(const QByteArray &line) {
  if (line.isEmpty()) return;
  if (m_multiLine && !(line.size() >= 4 && line.startsWith(m_multiLineCode) && line.at(3) == ' ')) return;
  if (line.size() >= 4 && line.at(3) == '-') {
    m_multiLine = true;
    m_multiLineCode = line.left(3);
    return;
  }
  m_multiLine = false;
  const char c = line.at(0);
  switch (m_state) {
    case State::Greeting:
      if (c == '2')
        sendUser();
      else
        fatal(errServerDown);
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
      if (c != '2') info(infRefused);
      loggedIn();
      break;
    case State::Type:
      m_transferFinished = false;
      m_finalReply = false;
      if (c == '2') {
        QByteArray argument;
        if (!openListener(argument)) return;
        sendCommand("PORT " + argument);
        setState(State::Port);
      } else {
        errorEvent(errProtocolError);
      }
      break;
    case State::Port:
      if (c == '2') {
        sendCommand("STOR " + RemoteFile.toUtf8());
        setState(State::Stor);
        // A server that connected on PORT already gets the file now, from
        // the event loop rather than from inside this reply.
        if (m_dataReady) PostMessage(kMsgFtpSendData);
      } else {
        errorEvent(errProtocolError);
      }
      break;
    case State::Stor:
      if (c == '1') break;  // preliminary
      if (c == '2') {
        m_finalReply = true;
        if (m_transferFinished) complete();
        break;
      }
      // Anything else, 426 included (the abort that expects it has already
      // returned the dialogue to idle), ends the upload as refused.
      closeData(true);
      m_listener->Close();
      closeLocalFile();
      info(infRefused);
      m_success = false;
      complete();
      break;
    case State::Directory:
      if (c != '2') {
        info(infRefused);
        m_success = false;
      }
      setState(State::Idle);
      complete();
      break;
    case State::Quit:
      if (c != '2') fatal(errNone);
      m_connectTimer->stop();
      setState(State::Idle);
      break;
    case State::Idle: break;
  }
}

// --- the data connection ----------------------------------------------------

bool TStarFtp::openListener(QByteArray &portArgument) {
  const QString local = LocalAddress();
  m_listener->Close();
  m_listener->SetAddress(local);
  m_listener->SetPort(0);
  m_listener->CreateSocket();
  if (m_listener->LastError() == 0) m_listener->Listen();
  if (m_listener->LastError() != 0) {
    errorEvent(MapWinsockError(m_listener->LastError()));
    return false;
  }
  // Some servers connect as soon as they have PORT, before its reply: be
  // ready for the connection from the start.
  m_data->OnDataAvailable = nullptr;
  m_data->OnSendReady = nullptr;
  m_data->OnClosed = [this](QObject *) { dataClosed(); };
  m_listener->OnAccept = [this](QObject *) { acceptAndSend(); };
  QString address = m_listener->LocalAddress();
  const quint16 port = m_listener->LocalPort();
  address.replace(QLatin1Char('.'), QLatin1Char(','));
  portArgument = (address + QStringLiteral(",%1,%2").arg(port / 256).arg(port % 256)).toLatin1();
  return true;
}

void TStarFtp::acceptAndSend() {
  m_aborting = false;
  m_data->Accept(*m_listener);
  if (!m_data->IsConnected()) return;  // nothing to take after all; keep listening
  // Only the server we talk to may deliver the data connection.
  if (m_data->TargetAddress() != PeerAddress()) {
    m_data->Close(true);
    return;
  }
  m_listener->Close();
  m_dataClosed = false;
  m_dataReady = true;
  if (m_state == State::Stor) sendBlocks();
}

void TStarFtp::failTransfer(FtpError code) {
  m_sending = false;
  errorEvent(code, code == errFileRead ? LocalFile : QStringLiteral("Error"));
  // A reset, so the server does not take the part it has for the whole file.
  closeData(true);
  m_listener->Close();
  closeLocalFile();
  m_transferFinished = true;
  if (m_finalReply) complete();
}

void TStarFtp::sendBlocks() {
  if (!m_dataReady) return;
  m_dataReady = false;
  m_sending = true;
  const qint64 size = m_localFile.isOpen() ? m_localFile.size() : 0;
  info(infTransferSize, QString::number(size));
  // The file goes in 8192-byte blocks, one progress report each. Reads and
  // sends take several blocks at a time, and events are handled every few
  // milliseconds rather than per block: per-block system calls would cost a
  // large file a good part of its speed. A send that would block sleeps in
  // the event loop until the socket can take more.
  const qint64 blocks = size / kFtpBlockSize + (size % kFtpBlockSize ? 1 : 0);
  qint64 offset = 0;       // bytes read so far
  qint64 reported = 0;     // blocks reported so far
  QElapsedTimer sincePump;
  sincePump.start();
  QPointer<TStarFtp> self(this);
  while (reported < blocks) {
    if (m_aborting) {
      m_success = false;
      break;
    }
    const int want = static_cast<int>(qMin<qint64>(size - offset, m_block.size()));
    // A short read means the file changed under us: sending what we have
    // would store a damaged copy as if it were whole.
    if (!m_localFile.isOpen() || m_localFile.read(m_block.data(), want) != want) {
      failTransfer(errFileRead);
      return;
    }
    int sent = 0;
    while (sent < want) {
      if (m_data->SendWouldBlock() || sincePump.elapsed() >= kPumpIntervalMs) {
        pump(m_data->SendWouldBlock());
        sincePump.restart();
        if (!self) return;
        if (m_stopAll) {
          m_sending = false;
          return;
        }
        if (m_aborting) break;
      }
      sent += m_data->Send(m_block.constData() + sent, want - sent);
      if (m_data->LastError() != 0) {
        m_sending = false;
        if (m_aborting || m_dataClosed) return;  // ended on purpose, or by the server
        failTransfer(errDataError);
        return;
      }
      // Report every block that has now gone whole (the last may be short).
      const qint64 gone = offset + sent;
      const qint64 whole = gone == size ? blocks : gone / kFtpBlockSize;
      for (; reported < whole; ++reported) info(infProgress);
    }
    offset += want;
  }
  m_sending = false;
  endTransfer();
}

void TStarFtp::dataClosed() {
  // The server ended the data connection while blocks were still to go.
  if (m_sending || m_dataReady) m_success = false;
  m_dataReady = false;
  endTransfer();
}

void TStarFtp::endTransfer() {
  closeData();
  m_listener->Close();
  closeLocalFile();
  info(infTransferDone, QStringLiteral("Transfer done"));
  m_transferFinished = true;
  if (m_finalReply) complete();
}

void TStarFtp::closeData(bool reset) {
  m_data->Close(reset);
  m_dataClosed = true;
  m_dataReady = false;
}

void TStarFtp::closeLocalFile() {
  if (m_localFile.isOpen()) m_localFile.close();
}

// --- posted messages and the timer -------------------------------------------

void TStarFtp::onMessage(int message) {
  if (message == kMsgFtpComplete) {
    m_busy = false;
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
      case Operation::None: break;
    }
  } else if (message == kMsgFtpSendData) {
    if (m_state == State::Stor) sendBlocks();
  } else if (message == kMsgFtpQuit) {
    m_busy = false;
    if (OnFtpQuit) OnFtpQuit(this);
  }
  // A wait for the engine to go idle (PWD's) must not sleep past this.
  if (message != kMsgFtpSendData)
    if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

void TStarFtp::onConnectTimeout() {
  m_connectTimer->stop();
  fatal(errConnectTimeOut);
}

}  // namespace vx
