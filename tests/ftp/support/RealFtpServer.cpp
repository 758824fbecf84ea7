#include "tests/ftp/support/RealFtpServer.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ftptest {

namespace {

bool accepts(quint16 port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

QString findProgram(const QString &name, const QStringList &extra) {
  for (const QString &dir : extra) {
    const QString path = dir + QLatin1Char('/') + name;
    if (QFileInfo(path).isExecutable()) return path;
  }
  return QStandardPaths::findExecutable(name);
}

}  // namespace

RealFtpServer::RealFtpServer(Kind kind) : m_kind(kind), m_work(QDir::tempPath() + QStringLiteral("/vx-ftpd-XXXXXX")) {
  // Daemons that drop their privileges must be able to reach the tree.
  QFile::setPermissions(m_work.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                           QFileDevice::ReadOther | QFileDevice::ExeOther);
  m_root = m_work.path() + QStringLiteral("/root");
  QDir().mkpath(m_root + QStringLiteral("/pub"));
  m_password = QStringLiteral("pw-") + QString::number(::getpid()) + QStringLiteral("-x9");
}

RealFtpServer::~RealFtpServer() { stop(); }

void RealFtpServer::stop() {
  if (!m_process || m_process->state() == QProcess::NotRunning) return;
  m_process->terminate();  // by its process id
  if (!m_process->waitForFinished(3000)) {
    m_process->kill();
    m_process->waitForFinished(3000);
  }
}

bool RealFtpServer::start(QString &why) {
  return m_kind == Kind::Pyftpdlib ? startPyftpdlib(why) : startVsftpd(why);
}

bool RealFtpServer::startPyftpdlib(QString &why) {
  // Debian's interpreter first: that is where python3-pyftpdlib installs.
  const QString python = findProgram(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
  if (python.isEmpty()) {
    why = QStringLiteral("python3 is not installed");
    return false;
  }
  m_user = QStringLiteral("tester");
  m_process = std::make_unique<QProcess>();
  m_process->setStandardErrorFile(m_work.path() + QStringLiteral("/pyftpdlib.log"));
  m_process->start(python, {vxtest::sourceDir() + QStringLiteral("/tests/ftp/fixtures/pyftpd_server.py"), m_root,
                            m_user, m_password});
  if (!m_process->waitForStarted(5000)) {
    why = QStringLiteral("cannot start ") + python;
    return false;
  }
  QByteArray line;
  while (!line.contains('\n') && m_process->waitForReadyRead(10000)) line += m_process->readAllStandardOutput();
  m_port = static_cast<quint16>(line.trimmed().toUInt());
  if (m_port == 0) {
    m_process->waitForFinished(2000);
    QFile log(m_work.path() + QStringLiteral("/pyftpdlib.log"));
    log.open(QIODevice::ReadOnly);
    why = QStringLiteral("pyftpdlib did not start (is python3-pyftpdlib installed?): ") +
          QString::fromLocal8Bit(log.readAll().right(400));
    return false;
  }
  return true;
}

bool RealFtpServer::startVsftpd(QString &why) {
  const QString vsftpd =
      findProgram(QStringLiteral("vsftpd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
  if (vsftpd.isEmpty()) {
    why = QStringLiteral("vsftpd is not installed");
    return false;
  }
  m_user = QStringLiteral("anonymous");
  QDir().mkpath(m_work.path() + QStringLiteral("/empty"));
  if (!vxtest::writeFile(m_work.path() + QStringLiteral("/passwords"), m_password.toUtf8() + '\n')) {
    why = QStringLiteral("cannot write the password list");
    return false;
  }
  QString identity;
  if (::geteuid() == 0) {
    // As root vsftpd locks anonymous sessions into the tree as user "ftp";
    // the tree itself must not be writable by that user, its pub/ must be.
    const passwd *ftp = ::getpwnam("ftp");
    if (!ftp) {
      why = QStringLiteral("vsftpd needs the system account \"ftp\" (created by the vsftpd package)");
      return false;
    }
    const QByteArray pub = QFile::encodeName(uploadPath());
    if (::chown(pub.constData(), ftp->pw_uid, ftp->pw_gid) != 0) {
      why = QStringLiteral("cannot hand the upload folder to user ftp");
      return false;
    }
    identity = QStringLiteral("ftp_username=ftp");
  } else {
    identity = QStringLiteral("run_as_launching_user=YES");
  }
  QFile templ(vxtest::sourceDir() + QStringLiteral("/tests/ftp/fixtures/vsftpd.conf.in"));
  if (!templ.open(QIODevice::ReadOnly)) {
    why = QStringLiteral("missing vsftpd.conf.in");
    return false;
  }
  const QString text = QString::fromUtf8(templ.readAll());
  const QString conf = m_work.path() + QStringLiteral("/vsftpd.conf");
  // A free port can be taken by someone else before vsftpd binds it: retry.
  for (int attempt = 0; attempt < 5; ++attempt) {
    m_port = vxtest::freeLoopbackPort();
    QString c = text;
    c.replace(QStringLiteral("@PORT@"), QString::number(m_port))
        .replace(QStringLiteral("@ROOT@"), m_root)
        .replace(QStringLiteral("@WORK@"), m_work.path())
        .replace(QStringLiteral("@IDENTITY@"), identity);
    vxtest::writeFile(conf, c.toUtf8());
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(m_work.path() + QStringLiteral("/vsftpd.out"));
    m_process->start(vsftpd, {conf});
    if (!m_process->waitForStarted(5000)) {
      why = QStringLiteral("cannot start ") + vsftpd;
      return false;
    }
    for (int i = 0; i < 150 && m_process->state() == QProcess::Running; ++i) {
      if (accepts(m_port)) return true;
      QThread::msleep(20);
    }
    stop();
  }
  QFile out(m_work.path() + QStringLiteral("/vsftpd.out"));
  out.open(QIODevice::ReadOnly);
  why = QStringLiteral("vsftpd did not come up: ") + QString::fromLocal8Bit(out.readAll().right(400));
  return false;
}

}  // namespace ftptest
