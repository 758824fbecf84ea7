#pragma once

// A scripted FTP server on 127.0.0.1 for dialogue tests. It takes one control
// connection, plays its script step by step on its own thread (blocking
// sockets, every wait bounded) and records every command line it receives.
// When the script is done it goes on recording until the client hangs up.
//
// Telnet bytes in the command stream are recorded as <IP> (interrupt) and
// <DM> (data mark); a data mark that came as urgent data is <DM!>.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace ftptest {

struct Step {
  enum class Kind {
    Say,
    Expect,
    Pause,
    DataOpen,
    DataDrain,
    DataTake,
    DataClose,
    DataAbandon,
    Foreign,
    HangUp,
    Passive,
    Flood,
    DataSend
  };
  Kind kind;
  QByteArray text;
  int number = 0;
};

// Sends bytes as they are (several replies, or part of one).
Step say(const QByteArray &bytes);
// Reads one command line, which must equal `line`; a trailing '*' matches any
// rest.
Step expect(const QByteArray &line);
Step pause(int ms);
// After EPSV or PASV: takes the client's connection to the passive port.
// Otherwise connects to the address of the last PORT command. A receive
// buffer size other than 0 makes the client's sends block early.
Step dataOpen(int receiveBuffer = 0);
// Reads "EPSV" and answers 229 with a fresh passive port on 127.0.0.1.
Step epsv();
// Reads "PASV" and answers 227 with a fresh passive port on 127.0.0.1,
// naming `address` ("127,0,0,1" form) as the host.
Step pasv(const QByteArray &address = "127,0,0,1");
// Sends `bytes` again and again for `ms` (or until the client hangs up).
Step flood(const QByteArray &bytes, int ms);
// Reads the data connection to its end.
Step dataDrain();
// Reads `bytes` from the data connection (or to its end, if sooner).
Step dataTake(int bytes);
// Closes the data connection from the server's side.
Step dataClose();
// Sends `bytes` over the data connection and closes it (a download).
Step dataSend(const QByteArray &bytes);
// Reads what has arrived on the data connection without waiting, then
// closes it: bytes still on their way find it gone.
Step dataAbandon();
// Connects to the last PORT address from 127.0.0.2, which the client must
// close without using.
Step foreignData();
// Closes the control connection (and a data connection still open).
Step hangUp();

// The steps of a plain login as "bob" with password "pw" on a UNIX server.
std::vector<Step> login();
// TYPE, EPSV (or PORT, for an active client) and STOR of `remote`, with the
// server's usual answers, up to and including the 150 reply; without the
// TYPE when `type` is kTypeInForce (the client sends it only to change it).
enum class Data { Passive, Active };
inline constexpr char kTypeInForce = 0;
std::vector<Step> storStart(const QByteArray &remote, char type = 'I', Data data = Data::Passive);

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step> &b);

class FakeFtpServer {
 public:
  explicit FakeFtpServer(std::vector<Step> script);
  ~FakeFtpServer();

  quint16 port() const { return m_port; }
  // Waits (without handling the caller's events) until the script has run.
  bool waitScript(int ms = 5000) const;
  // Waits until the client has closed the control connection.
  bool waitHangUp(int ms = 5000) const;

  QStringList commands() const;
  // Script mismatches and time-outs; empty when the client did what the
  // script expected.
  QStringList problems() const;
  // Everything received over data connections.
  QByteArray data() const;
  // How the last data connection ended: "eof", "reset" or "" while open.
  QString dataEnd() const;

 private:
  void run();
  bool readLine(QByteArray &line, int ms);
  bool fillControl(int ms);
  bool connectData(const char *source, int receiveBuffer, int &fd);
  bool openPassive(quint16 &port, int receiveBuffer);
  bool acceptData(int &fd);
  void problem(const QString &text);

  std::vector<Step> m_script;
  int m_listen = -1;
  int m_control = -1;
  int m_data = -1;
  int m_passive = -1;  // listening for the client's passive data connection
  quint16 m_port = 0;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_scriptDone{false};
  std::atomic<bool> m_hungUp{false};

  // Control stream decoding (thread only).
  QByteArray m_pending;
  bool m_iac = false;

  mutable std::mutex m_mutex;
  QStringList m_commands;
  QStringList m_problems;
  QByteArray m_received;
  QString m_dataEnd;
  QByteArray m_lastPort;
};

}  // namespace ftptest
