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
#include <optional>
#include <utility>
#include <vector>

namespace ftptest {

using nettest::closedPort;
using nettest::hasIPv6Loopback;
using nettest::pumpFor;
using nettest::pumpUntil;
using nettest::SilentPort;

// The component with each operation waited for, as the tests drive it: true
// only when it did what was asked. A wait started inside another (from a
// timer while it runs) gets the first outcome that comes; each fails the
// test past a minute.
class WaitingFtp : public vx::TVantrelFTP {
 public:
  WaitingFtp() {
    QObject::connect(this, &vx::TVantrelFTP::done, this, [this](bool ok) {
      for (auto it = m_waits.rbegin(); it != m_waits.rend(); ++it)
        if (!**it) {
          **it = ok;
          return;
        }
    });
  }
  bool Connect() { return wait([this] { vx::TVantrelFTP::Connect(); }); }
  bool ChangeDir(const QString &dir) { return wait([&] { vx::TVantrelFTP::ChangeDir(dir); }); }
  bool MakeDir(const QString &dir) { return wait([&] { vx::TVantrelFTP::MakeDir(dir); }); }
  bool Put(const QString &local, const QString &remote) { return wait([&] { vx::TVantrelFTP::Put(local, remote); }); }
  bool Rename(const QString &from, const QString &to) { return wait([&] { vx::TVantrelFTP::Rename(from, to); }); }
  bool Delete(const QString &name) { return wait([&] { vx::TVantrelFTP::Delete(name); }); }
  bool Size(const QString &name, qint64 &size) {
    const bool ok = wait([&] { vx::TVantrelFTP::Size(name); });
    size = ok ? FileSize() : -1;
    return ok;
  }
  bool Features(QStringList &features) {
    const bool ok = wait([this] { vx::TVantrelFTP::RequestFeatures(); });
    features = ok ? vx::TVantrelFTP::Features() : QStringList();
    return ok;
  }
  bool Get(const QString &name, QByteArray &bytes, qint64 limit) {
    const bool ok = wait([&] { vx::TVantrelFTP::Get(name, limit); });
    bytes = ok ? Received() : QByteArray();
    return ok;
  }
  bool ListNames(const QString &folder, QStringList &names) {
    const bool ok = wait([&] { vx::TVantrelFTP::ListNames(folder); });
    names = ok ? Names() : QStringList();
    return ok;
  }
  // Both send PWD each time.
  QString PWD() { return wait([this] { RequestPwd(); }) ? vx::TVantrelFTP::CurrentDirectory() : QString(); }
  QString CurrentDirectory() { return PWD(); }

 private:
  bool wait(const std::function<void()> &start) {
    std::optional<bool> outcome;
    m_waits.push_back(&outcome);
    start();
    const bool ended = pumpUntil([&] { return outcome.has_value(); }, 60000);
    m_waits.pop_back();
    if (!ended) ADD_FAILURE() << "waited a minute for an FTP operation to end";
    return outcome.value_or(false);
  }
  std::vector<std::optional<bool> *> m_waits;
};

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
