/*
 * Plays the server's half of an FTP dialogue from a list of steps. The builder functions make the
 * steps, the constructor opens a loopback port and starts a thread, and run() carries them out in
 * order. Control bytes pass through fillControl(), which decodes Telnet codes into m_pending, then
 * readLine(), which cuts and records lines, and reach run() for comparison with the script. A
 * passive step must come before the data step that accepts its connection; otherwise the last PORT
 * address is used. The sockets are the thread's until it is joined, and what it records is shared
 * under m_mutex.
 */
#include "tests/ftp/support/FakeFtpServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ftptest {

namespace {

using Clock = std::chrono::steady_clock;
// The bound, in milliseconds, on waiting for the client to connect, to send an expected command or
// to move data; when it runs out, the step reports a problem.
constexpr int kWaitMs = 5000;

// Waits for `events` on fd in short slices, so a stop request is seen.
// 1: ready, 0: timed out or stopped, -1: error.
int waitFor(int fd, short events, int ms, const std::atomic<bool> &stop) {
  // Fixed once, so neither the short slices nor an interrupted poll() prolong the wait.
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (!stop) {
    pollfd p{fd, events, 0};
    // A stop request is noticed after at most about 50 ms. The deadline is looked at only after
    // polling, so even a wait of 0 ms polls once, and a wait can overrun by one slice.
    const int r = ::poll(&p, 1, 50);
    // A hang-up or socket error counts as ready too; the recv() or accept that follows tells which
    // it was.
    if (r > 0) return 1;
    if (r < 0 && errno != EINTR) return -1;
    if (Clock::now() >= deadline) return 0;
  }
  return 0;
}

// Goes on after a partial send and gives up quietly once the connection fails. MSG_NOSIGNAL
// matters because a client that has closed would otherwise end the whole test process with
// SIGPIPE.
void sendAll(int fd, const QByteArray &bytes) {
  qsizetype sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += n;
  }
}

// Resetting to -1 makes a second call harmless and lets run() use m_data >= 0 and m_passive >= 0
// as tests for an open socket.
void closeFd(int &fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// "PORT 127,0,0,1,*" accepts "PORT 127,0,0,1,200,10". Only a star at the very end is special;
// anywhere else it must match literally.
bool matches(const QByteArray &line, const QByteArray &pattern) {
  if (pattern.endsWith('*')) return line.startsWith(pattern.left(pattern.size() - 1));
  return line == pattern;
}

}  // namespace

// The meaning of the number depends on the kind: milliseconds for Pause and Flood, a byte count
// for DataTake, a receive buffer size for DataOpen, and 0 where it is not used.
Step say(const QByteArray &bytes) { return {Step::Kind::Say, bytes, 0}; }
Step expect(const QByteArray &line) { return {Step::Kind::Expect, line, 0}; }
Step pause(int ms) { return {Step::Kind::Pause, {}, ms}; }
Step dataOpen(int receiveBuffer) { return {Step::Kind::DataOpen, {}, receiveBuffer}; }
Step dataDrain() { return {Step::Kind::DataDrain, {}, 0}; }
Step dataTake(int bytes) { return {Step::Kind::DataTake, {}, bytes}; }
Step dataClose() { return {Step::Kind::DataClose, {}, 0}; }
Step dataSend(const QByteArray &bytes) { return {Step::Kind::DataSend, bytes, 0}; }
Step dataAbandon() { return {Step::Kind::DataAbandon, {}, 0}; }
Step foreignData() { return {Step::Kind::Foreign, {}, 0}; }
Step hangUp() { return {Step::Kind::HangUp, {}, 0}; }
// The empty text is what marks EPSV in run(), so pasv() needs an address that is not empty.
Step epsv() { return {Step::Kind::Passive, {}, 0}; }
Step pasv(const QByteArray &address) { return {Step::Kind::Passive, address, 0}; }
Step flood(const QByteArray &bytes, int ms) { return {Step::Kind::Flood, bytes, ms}; }

std::vector<Step> login() {
  return {say("220 fake ready\r\n"), expect("USER bob"), say("331 password please\r\n"), expect("PASS pw"),
          say("230 welcome\r\n"),    expect("SYST"),     say("215 UNIX Type: L8\r\n")};
}

// Ends with the 150 reply and leaves the data connection to the caller, whose script goes on with
// dataOpen() and a step that reads or closes it. The port in the PORT pattern is left open because
// the client picks it.
std::vector<Step> storStart(const QByteArray &remote, char type, Data data) {
  std::vector<Step> steps;
  if (type != kTypeInForce) steps = {expect(QByteArray("TYPE ") + type), say("200 type set\r\n")};
  if (data == Data::Passive)
    steps.push_back(epsv());
  else
    steps.insert(steps.end(), {expect("PORT 127,0,0,1,*"), say("200 PORT ok\r\n")});
  steps.insert(steps.end(), {expect("STOR " + remote), say("150 send it\r\n")});
  return steps;
}

// The left script is taken by value, so in a chain such as login() + storStart(...) + ... the
// growing vector is moved along rather than copied.
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Port 0 lets the system choose, and getsockname() reads the choice back. The socket listens
// before the thread starts, so a client may connect as soon as the constructor returns. On failure
// no thread starts, port() stays 0 and problems() tells why.
FakeFtpServer::FakeFtpServer(std::vector<Step> script) : m_script(std::move(script)) {
  m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_listen, 4) != 0 ||
      ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
    problem(QStringLiteral("cannot listen on 127.0.0.1"));
    return;
  }
  m_port = ntohs(a.sin_port);
  m_thread = std::thread([this] { run(); });
}

// The thread must be joined before the sockets are closed, since it uses the same descriptors up
// to its last step.
FakeFtpServer::~FakeFtpServer() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  closeFd(m_data);
  closeFd(m_passive);
  closeFd(m_control);
  closeFd(m_listen);
}

// Takes m_mutex itself, and the mutex is not recursive, so it must not be called with the lock
// held.
void FakeFtpServer::problem(const QString &text) {
  std::lock_guard lock(m_mutex);
  m_problems << text;
}

// This and the three getters below return copies made under the lock, so a test may call them
// while the thread is still recording.
QStringList FakeFtpServer::commands() const {
  std::lock_guard lock(m_mutex);
  return m_commands;
}

QStringList FakeFtpServer::problems() const {
  std::lock_guard lock(m_mutex);
  return m_problems;
}

QByteArray FakeFtpServer::data() const {
  std::lock_guard lock(m_mutex);
  return m_received;
}

QString FakeFtpServer::dataEnd() const {
  std::lock_guard lock(m_mutex);
  return m_dataEnd;
}

// True means only that run() has left the script, which also happens when a step failed and the
// rest was skipped; problems() tells the two apart.
bool FakeFtpServer::waitScript(int ms) const {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (!m_scriptDone && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return m_scriptDone;
}

// m_hungUp is set when a read of the control connection ends, so the client's close is seen while
// a command is awaited or after the script, not during a pause.
bool FakeFtpServer::waitHangUp(int ms) const {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (!m_hungUp && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return m_hungUp;
}

// Adds one read's worth of decoded bytes to m_pending. False means time-out, stop or the end of
// the connection.
bool FakeFtpServer::fillControl(int ms) {
  if (waitFor(m_control, POLLIN, ms, m_stop) != 1) return false;
  // A read never crosses the urgent mark, so at the mark the urgent byte can
  // be read on its own and recognised.
  const bool urgent = ::sockatmark(m_control) == 1;
  char buffer[4096];
  const ssize_t n = ::recv(m_control, buffer, urgent ? 1 : sizeof buffer, 0);
  if (n <= 0) {
    // What came after the last line end is recorded as a line of its own.
    if (!m_pending.isEmpty()) {
      std::lock_guard lock(m_mutex);
      m_commands << QString::fromUtf8(m_pending);
      m_pending.clear();
    }
    m_hungUp = true;
    return false;
  }
  for (ssize_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(buffer[i]);
    // m_iac outlives the call because 0xFF and its command byte can come in separate reads, as
    // happens at the urgent mark: 0xFF ends one read, then 0xF2, read alone at the mark, becomes
    // <DM!>.
    if (m_iac) {
      m_iac = false;
      if (b == 0xF4)
        m_pending += "<IP>";
      else if (b == 0xF2)
        m_pending += urgent ? "<DM!>" : "<DM>";
      else
        m_pending += "<IAC " + QByteArray::number(b, 16) + '>';
    } else if (b == 0xFF) {
      m_iac = true;
    } else {
      m_pending += static_cast<char>(b);
    }
  }
  return true;
}

// Takes the next line without its CRLF and records it whatever the script expected. Commands that
// arrived together stay in m_pending for later calls, and so does half a line when the time runs
// out.
bool FakeFtpServer::readLine(QByteArray &line, int ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const qsizetype end = m_pending.indexOf("\r\n");
    if (end >= 0) {
      line = m_pending.left(end);
      m_pending.remove(0, end + 2);
      std::lock_guard lock(m_mutex);
      m_commands << QString::fromUtf8(line);
      // Closing the passive listener here is what makes the next DataOpen connect to this address
      // instead of accepting.
      if (line.startsWith("PORT ")) {
        m_lastPort = line.mid(5);
        closeFd(m_passive);  // an active data connection from now on
      }
      return true;
    }
    // Worked out anew for each read, so a client sending byte by byte cannot stretch the wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || !fillControl(static_cast<int>(left))) return false;
  }
}

// Connects to the last PORT argument, from the given source address if there is one. On failure
// the problem is recorded and fd is closed again.
bool FakeFtpServer::connectData(const char *source, int receiveBuffer, int &fd) {
  QByteArray port;
  {
    std::lock_guard lock(m_mutex);
    port = m_lastPort;
  }
  const QList<QByteArray> parts = port.split(',');
  if (parts.size() != 6) {
    problem(QStringLiteral("no usable PORT argument: ") + QString::fromLatin1(port));
    return false;
  }
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr =
      htonl((parts[0].toUInt() << 24) | (parts[1].toUInt() << 16) | (parts[2].toUInt() << 8) | parts[3].toUInt());
  // The last two numbers are the high and low byte of the port: 200,10 gives 200 * 256 + 10 =
  // 51210.
  a.sin_port = htons(static_cast<quint16>(parts[4].toUInt() * 256 + parts[5].toUInt()));
  fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  if (source) {
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof from);
  }
  if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
    problem(QStringLiteral("data connection to %1 failed: errno %2").arg(QString::fromLatin1(port)).arg(errno));
    closeFd(fd);
    return false;
  }
  return true;
}

bool FakeFtpServer::openPassive(quint16 &port, int receiveBuffer) {
  closeFd(m_passive);
  m_passive = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Set on the listening socket because accepted connections inherit its buffer size.
  if (receiveBuffer > 0) ::setsockopt(m_passive, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (::bind(m_passive, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_passive, 2) != 0 ||
      ::getsockname(m_passive, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
    problem(QStringLiteral("cannot open a passive port"));
    return false;
  }
  port = ntohs(a.sin_port);
  return true;
}

bool FakeFtpServer::acceptData(int &fd) {
  if (waitFor(m_passive, POLLIN, kWaitMs, m_stop) != 1) {
    problem(QStringLiteral("the client never opened the passive data connection"));
    return false;
  }
  fd = ::accept4(m_passive, nullptr, nullptr, SOCK_CLOEXEC);
  // Each passive port serves one connection. With the listener gone, another DataOpen needs a new
  // EPSV or PASV, or it goes to the PORT address.
  closeFd(m_passive);
  return fd >= 0;
}

void FakeFtpServer::run() {
  if (waitFor(m_listen, POLLIN, kWaitMs, m_stop) != 1) {
    problem(QStringLiteral("the client never connected"));
    m_scriptDone = true;
    return;
  }
  m_control = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
  // Keeps the urgent byte in the ordinary stream, where fillControl() finds it with sockatmark();
  // otherwise recv() would pass over it.
  const int on = 1;
  ::setsockopt(m_control, SOL_SOCKET, SO_OOBINLINE, &on, sizeof on);

  // Turns false when the script cannot go on, as with a missing command or a stalled data
  // connection, and at a planned hang-up. A command that came but differs is only noted, so the
  // dialogue continues with the next step.
  bool ok = true;
  for (size_t index = 0; index < m_script.size(); ++index) {
    const Step &step = m_script[index];
    if (!ok || m_stop) break;
    switch (step.kind) {
      case Step::Kind::Say: sendAll(m_control, step.text); break;
      case Step::Kind::Expect: {
        QByteArray line;
        if (!readLine(line, kWaitMs)) {
          problem(QStringLiteral("no command where \"%1\" was expected").arg(QString::fromUtf8(step.text)));
          ok = false;
        } else if (!matches(line, step.text)) {
          problem(
              QStringLiteral("expected \"%1\", got \"%2\"").arg(QString::fromUtf8(step.text), QString::fromUtf8(line)));
        }
        break;
      }
      case Step::Kind::Pause: {
        const auto until = Clock::now() + std::chrono::milliseconds(step.number);
        while (!m_stop && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        break;
      }
      case Step::Kind::DataOpen:
        closeFd(m_data);
        {
          std::lock_guard lock(m_mutex);
          m_dataEnd.clear();
        }
        // An open listener decides for passive. Its receive buffer was already set in the Passive
        // step, so step.number is used only for the active connection.
        ok = m_passive >= 0 ? acceptData(m_data) : connectData(nullptr, step.number, m_data);
        break;
      case Step::Kind::Passive: {
        const bool extended = step.text.isEmpty();
        QByteArray line;
        if (!readLine(line, kWaitMs) || line != (extended ? "EPSV" : "PASV")) {
          problem(QStringLiteral("expected %1, got \"%2\"")
                      .arg(QLatin1String(extended ? "EPSV" : "PASV"), QString::fromUtf8(line)));
          ok = false;
          break;
        }
        // The receive buffer of the data connection to come must be set
        // before the client connects: a connection is queued, buffers and
        // all, before it is accepted.
        int receiveBuffer = 0;
        for (size_t k = index + 1; k < m_script.size(); ++k)
          if (m_script[k].kind == Step::Kind::DataOpen) {
            receiveBuffer = m_script[k].number;
            break;
          }
        quint16 port = 0;
        if (!(ok = openPassive(port, receiveBuffer))) break;
        // The 229 reply carries just the port, while 227 names step.text as the host, whatever
        // address really listens, so a script can announce another one. Port 51210 is written as
        // 200,10.
        sendAll(m_control, extended ? "229 Entering Extended Passive Mode (|||" + QByteArray::number(port) + "|)\r\n"
                                    : "227 Entering Passive Mode (" + step.text + ',' + QByteArray::number(port / 256) +
                                          ',' + QByteArray::number(port % 256) + ")\r\n");
        break;
      }
      case Step::Kind::Flood: {
        const auto until = Clock::now() + std::chrono::milliseconds(step.number);
        // Repeats the text until the chunk has at least 65536 bytes, so the text must not be empty
        // or this would never end.
        QByteArray chunk;
        while (chunk.size() < 65536) chunk += step.text;
        while (!m_stop && Clock::now() < until) {
          // A client that does not read fills the connection; waiting in slices of 50 ms keeps the
          // stop flag and the time limit in view.
          pollfd p{m_control, POLLOUT, 0};
          if (::poll(&p, 1, 50) <= 0) continue;
          if (::send(m_control, chunk.constData(), static_cast<size_t>(chunk.size()), MSG_NOSIGNAL | MSG_DONTWAIT) <
                  0 &&
              errno != EAGAIN)
            break;
        }
        break;
      }
      case Step::Kind::DataDrain:
      case Step::Kind::DataTake: {
        const bool all = step.kind == Step::Kind::DataDrain;
        // -1 means to the end and is never counted down. Taking 100000 bytes asks for 65536 first,
        // then for no more than the 34464 or so still missing.
        qint64 left = all ? -1 : step.number;
        char buffer[65536];
        while (m_data >= 0 && left != 0) {
          // Each read gets the full wait again, so a long transfer passes as long as it keeps
          // moving.
          if (waitFor(m_data, POLLIN, kWaitMs, m_stop) != 1) {
            problem(QStringLiteral("the data connection stalled"));
            ok = false;
            break;
          }
          const size_t want = left < 0 ? sizeof buffer : static_cast<size_t>(qMin<qint64>(left, sizeof buffer));
          const ssize_t n = ::recv(m_data, buffer, want, 0);
          if (n <= 0) {
            std::lock_guard lock(m_mutex);
            // Zero is an orderly close by the client, a negative result a broken connection. Data
            // ending before the wanted count is no problem in itself; the test can check
            // dataEnd().
            m_dataEnd = n == 0 ? QStringLiteral("eof") : QStringLiteral("reset");
            closeFd(m_data);
            break;
          }
          std::lock_guard lock(m_mutex);
          m_received.append(buffer, n);
          if (left > 0) left -= n;
        }
        break;
      }
      case Step::Kind::DataClose: closeFd(m_data); break;
      case Step::Kind::DataSend:
        if (m_data >= 0) sendAll(m_data, step.text);
        // In a download the close is what tells the client that the data is complete.
        closeFd(m_data);
        break;
      case Step::Kind::DataAbandon: {
        char buffer[65536];
        ssize_t n;
        while (m_data >= 0 && (n = ::recv(m_data, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
          std::lock_guard lock(m_mutex);
          m_received.append(buffer, n);
        }
        closeFd(m_data);
        break;
      }
      case Step::Kind::Foreign: {
        // Uses a descriptor of its own, so m_data and the genuine data connection are left alone.
        int fd = -1;
        if (!connectData("127.0.0.2", 0, fd)) {
          ok = false;
          break;
        }
        // The client must end this connection without sending anything.
        char c;
        if (waitFor(fd, POLLIN, 3000, m_stop) != 1 || ::recv(fd, &c, 1, 0) > 0)
          problem(QStringLiteral("a data connection from a foreign address was not closed"));
        closeFd(fd);
        break;
      }
      case Step::Kind::HangUp:
        closeFd(m_data);
        closeFd(m_control);
        // Ends the script without recording a problem; steps after a hang-up are not played.
        ok = false;
        break;
    }
  }
  // Set before the last recording loop, so waitScript() can return while later commands, such as a
  // QUIT, are still being taken down.
  m_scriptDone = true;
  // Keep recording what the client sends until it hangs up.
  QByteArray line;
  while (m_control >= 0 && !m_stop && !m_hungUp) readLine(line, 100);
}

}  // namespace ftptest
