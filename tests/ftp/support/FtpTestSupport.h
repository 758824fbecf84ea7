#pragma once

// Helpers shared by the FTP tests: a recorder of what a component reports,
// a watchdog that turns a hang into a failure, and (from the socket tests'
// helpers) event-loop waits with a deadline and ports that refuse or never
// answer.

#include "ftp/VantrelFtp.h"
#include "tests/net/support/NetTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QRandomGenerator>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace ftptest {

using nettest::closedPort;
using nettest::hasIPv6Loopback;
using nettest::pumpFor;
using nettest::pumpUntil;
using nettest::SilentPort;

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
