#pragma once

// Helpers for tests of what talks over sockets: event-loop waits with a
// deadline, and loopback ports that refuse, or never answer.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

namespace nettest {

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

}  // namespace nettest
