/*
 * Gives the tests their folders, file access, a free port, a cap on file size and a helper
 * program's first line. Failures come back as false, zero or empty values, so callers must check
 * them. The scratch folder and the file size limit belong to the whole process, so tests in it
 * share both.
 */
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vxtest {

QString sourceDir() {
  const QByteArray env = qgetenv("VX_SOURCE_DIR");
  if (!env.isEmpty()) return QString::fromLocal8Bit(env);
  return QStringLiteral(VX_SOURCE_DIR_FALLBACK);
}

QString scratchDir() {
  // Made on the first call and kept as a static, so later calls return the same path.
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vx-test-XXXXXX"));
  return dir.path();
}

bool writeFile(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(bytes) == bytes.size();
}

// An unreadable file and an empty one both give an empty array.
QByteArray readFile(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

quint16 freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  quint16 port = 0;
  // The port in the address is still 0, which lets the kernel choose; getsockname then reads the
  // choice back.
  if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

FileSizeLimit::FileSizeLimit(qint64 bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
  m_saved = limit.rlim_cur;
  // Only the soft limit is lowered; the hard one stays, so the destructor may raise it again
  // without privileges.
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  if (!m_ok || getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
  limit.rlim_cur = static_cast<rlim_t>(m_saved);
  setrlimit(RLIMIT_FSIZE, &limit);
}

QByteArray firstOutputLine(QProcess &process, int msecs) {
  // The timeout applies to each wait, so output arriving in pieces can take longer in all.
  QByteArray out;
  while (!out.contains('\n') && process.waitForReadyRead(msecs)) out += process.readAllStandardOutput();
  return out.contains('\n') ? out.left(out.indexOf('\n')).trimmed() : QByteArray();
}

}  // namespace vxtest
