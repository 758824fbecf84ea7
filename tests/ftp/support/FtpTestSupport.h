#pragma once

// Helpers shared by the FTP tests: event-loop waits with a deadline, a
// recorder of what a component reports, and a watchdog that turns a hang into
// a failure.

#include "ftp/VantrelFtp.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <gtest/gtest.h>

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
    ftp.OnFtpError = [this](QObject *, vx::tFtpError error, const QString &text) {
      errors.emplace_back(error, text);
    };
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

// A component aimed at a local port, logging in as bob / pw.
inline void aim(vx::TVantrelFTP &ftp, quint16 port) {
  ftp.SetServer(QStringLiteral("127.0.0.1"));
  ftp.SetPort(port);
  ftp.SetUserName(QStringLiteral("bob"));
  ftp.SetUserPassword(QStringLiteral("pw"));
}

}  // namespace ftptest
