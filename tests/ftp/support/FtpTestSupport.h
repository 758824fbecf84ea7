#pragma once

// Helpers shared by the FTP tests: event-loop waits with a deadline, a
// recorder of what a component reports, and a watchdog that turns a hang into
// a failure.

#include "ftp/VantrelFtp.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QTimer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <utility>
#include <vector>

namespace ftptest {

// Runs the event loop until `done` holds or `ms` have passed; true if done.
inline bool pumpUntil(const std::function<bool()> &done, int ms = 5000) {
  QDeadlineTimer deadline(ms);
  QTimer tick;
  tick.start(20);  // wakes the loop so the deadline is seen
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

inline void pumpFor(int ms) {
  pumpUntil([] { return false; }, ms);
}

// Everything a TVantrelFTP reports, in order.
struct Recorder {
  std::vector<std::pair<vx::tFtpInfo, QString>> infos;
  std::vector<std::pair<vx::tFtpError, QString>> errors;

  void attach(vx::TVantrelFTP &ftp) {
    ftp.OnFtpInfo = [this](QObject *, vx::tFtpInfo info, const QString &text) { infos.emplace_back(info, text); };
    ftp.OnFtpError = [this](QObject *, vx::tFtpError error, const QString &text) { errors.emplace_back(error, text); };
  }
  int count(vx::tFtpInfo what) const {
    int n = 0;
    for (const auto &i : infos) n += i.first == what;
    return n;
  }
  // Index of the first report of `what` whose text starts with `prefix`; -1.
  int indexOf(vx::tFtpInfo what, const QString &prefix = QString()) const {
    for (size_t k = 0; k < infos.size(); ++k)
      if (infos[k].first == what && infos[k].second.startsWith(prefix)) return static_cast<int>(k);
    return -1;
  }
};

// Aborts the component if a test has not finished in time, so a missing
// reply shows as a failure instead of a hang.
class Watchdog {
 public:
  explicit Watchdog(vx::TVantrelFTP &ftp, int ms = 8000) {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [&ftp] {
      ADD_FAILURE() << "watchdog: the operation did not end";
      ftp.Abort();
    });
    m_timer.start(ms);
  }

 private:
  QTimer m_timer;
};

// `size` bytes that differ from one seed to the next.
inline QByteArray pattern(qsizetype size, quint32 seed = 7) {
  QByteArray b(size, Qt::Uninitialized);
  QRandomGenerator g(seed);
  for (qsizetype i = 0; i < size; ++i) b[i] = static_cast<char>(g.bounded(256));
  return b;
}

// A file in the scratch folder holding `bytes`; its path.
inline QString localFile(const QString &name, const QByteArray &bytes) {
  const QString path = vxtest::scratchDir() + QLatin1Char('/') + name;
  EXPECT_TRUE(vxtest::writeFile(path, bytes));
  return path;
}

// A port on 127.0.0.1 where nobody listens.
inline quint16 closedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

// A loopback port that takes no connection and refuses none: its listener's
// queue is full, so a connect there waits without an answer, as one to a
// host behind a firewall that drops it would.
class SilentPort {
 public:
  explicit SilentPort(const char *address = "127.0.0.1", quint16 port = 0) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, address, &a.sin_addr);
    socklen_t len = sizeof a;
    const int on = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_listener, 0) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&a), &len) != 0)
      return;
    m_port = ntohs(a.sin_port);
    // The one connection the queue holds.
    m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::connect(m_filler, reinterpret_cast<sockaddr *>(&a), sizeof a);
  }
  ~SilentPort() {
    if (m_filler >= 0) ::close(m_filler);
    if (m_listener >= 0) ::close(m_listener);
  }
  quint16 port() const { return m_port; }

 private:
  int m_listener = -1;
  int m_filler = -1;
  quint16 m_port = 0;
};

// Whether this machine has the IPv6 loopback address.
inline bool hasIPv6Loopback() {
  const int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in6 a{};
  a.sin6_family = AF_INET6;
  a.sin6_addr = in6addr_loopback;
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

inline QStringList lines(std::initializer_list<const char *> l) {
  QStringList out;
  for (const char *s : l) out << QString::fromUtf8(s);
  return out;
}

// Every command of a plain login, as the fake server records it.
inline const QStringList kLogin{QStringLiteral("USER bob"), QStringLiteral("PASS pw"), QStringLiteral("SYST")};

// A component aimed at a local port, logging in as bob / pw.
inline void aim(vx::TVantrelFTP &ftp, quint16 port) {
  ftp.SetServer(QStringLiteral("127.0.0.1"));
  ftp.SetPort(port);
  ftp.SetUserName(QStringLiteral("bob"));
  ftp.SetUserPassword(QStringLiteral("pw"));
}

}  // namespace ftptest
