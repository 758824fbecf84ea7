/*
 * Runs a private sshd for a test and makes the keys it needs, with all its files in one temporary
 * folder. start() finds sshd, makes a host key, chooses the account to log in as, then tries ports
 * until a server answers with this object's own banner. writeConfig() turns the fields into
 * sshd_config, so the setters for those fields have to be called before start(). The log grows
 * across attempts and feeds both log() and the reason given when no server came up.
 */
#include "tests/sftp/support/SshServer.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>

#include <crypt.h>
#include <pwd.h>
#include <unistd.h>

namespace sftptest {

namespace {

// The fixed folder is tried first because /usr/sbin is often missing from an ordinary user's PATH.
// The result is empty when neither place has the program.
QString program(const QString &name, const QString &dir) {
  const QString path = dir + QLatin1Char('/') + name;
  return QFileInfo(path).isExecutable() ? path : QStandardPaths::findExecutable(name);
}

// The identification line of whatever listens on the port, or empty.
QByteArray greeting(quint16 port) {
  QTcpSocket s;
  s.connectToHost(QStringLiteral("127.0.0.1"), port);
  if (!s.waitForConnected(1000)) return {};
  // The line can arrive in pieces, so reading goes on until a line end, two seconds of silence or
  // a closed connection. What came so far is returned even if incomplete.
  QByteArray line;
  while (!line.contains('\n') && s.waitForReadyRead(2000)) line += s.readAll();
  return line;
}

bool run(const QString &exe, const QStringList &args, QString &why, QByteArray *out = nullptr) {
  QProcess p;
  // Merging the channels puts the program's error text into why, but also into out on success.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(exe, args);
  if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    why = exe + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll()).trimmed();
    return false;
  }
  if (out) *out = p.readAll();
  return true;
}

}  // namespace

bool MakeKey(const QString &path, const QString &type, const QString &passphrase, QString &why) {
  const QString keygen = program(QStringLiteral("ssh-keygen"), QStringLiteral("/usr/bin"));
  if (keygen.isEmpty()) {
    why = QStringLiteral("ssh-keygen is not installed (openssh-client)");
    return false;
  }
  QDir().mkpath(QFileInfo(path).absolutePath());
  // ssh-keygen asks before overwriting an existing key, and nobody is there to answer, so an old
  // pair has to go first.
  QFile::remove(path);
  QFile::remove(path + QStringLiteral(".pub"));
  QStringList args{QStringLiteral("-q"), QStringLiteral("-t"), type, QStringLiteral("-N"), passphrase,
                   QStringLiteral("-C"), QStringLiteral("vx-test"), QStringLiteral("-f"), path};
  if (type == QLatin1String("rsa")) args << QStringLiteral("-b") << QStringLiteral("2048");
  return run(keygen, args, why);
}

QString Fingerprint(const QString &publicKeyFile) {
  QString why;
  QByteArray out;
  if (!run(program(QStringLiteral("ssh-keygen"), QStringLiteral("/usr/bin")),
           {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"), QStringLiteral("-f"), publicKeyFile},
           why, &out))
    return {};
  // "256 SHA256:abc... comment (ED25519)"
  const QList<QByteArray> fields = out.simplified().split(' ');
  return fields.size() >= 2 ? QString::fromLatin1(fields[1]) : QString();
}

QByteArray FirstLine(const QString &path) { return vxtest::readFile(path).split('\n').value(0).trimmed(); }

SshServer::SshServer() : m_work(QDir::tempPath() + QStringLiteral("/vx-sshd-XXXXXX")) {
  QDir().mkpath(root());
  m_password = QStringLiteral("sftp-pw-%1-q7").arg(::getpid());
  vxtest::writeFile(m_work.path() + QStringLiteral("/authorized_keys"), {});
}

SshServer::~SshServer() { stop(); }

void SshServer::stop() {
  // Does nothing before a start or after an exit, so the destructor may call it again after a test
  // has.
  if (!m_process || m_process->state() == QProcess::NotRunning) return;
  m_process->terminate();  // by its process id
  if (!m_process->waitForFinished(3000)) {
    m_process->kill();
    m_process->waitForFinished(3000);
  }
}

std::string SshServer::log() const {
  return vxtest::readFile(m_work.path() + QStringLiteral("/sshd.log")).right(3000).toStdString();
}

bool SshServer::authorize(const QString &publicKeyFile) {
  QFile f(m_work.path() + QStringLiteral("/authorized_keys"));
  // FirstLine() strips the line end, so it is put back here; otherwise the next key would run on
  // in the same line.
  return f.open(QIODevice::Append) && f.write(FirstLine(publicKeyFile) + '\n') > 0;
}

bool SshServer::writeConfig(QString &why) {
  const QString w = m_work.path();
  QString c;
  c += QStringLiteral("ListenAddress 127.0.0.1:%1\n").arg(m_port);
  c += QStringLiteral("HostKey %1\n").arg(hostKeyFile());
  for (const QString &key : m_extraHostKeys) c += QStringLiteral("HostKey %1\n").arg(key);
  c += QStringLiteral("PidFile %1/sshd.pid\n").arg(w);
  c += QStringLiteral("AuthorizedKeysFile %1/authorized_keys\n").arg(w);
  // With StrictModes on, sshd would refuse the key file if its folders' owners or modes did not
  // suit it.
  c += QStringLiteral("StrictModes no\nUsePAM no\nKbdInteractiveAuthentication no\nPubkeyAuthentication yes\n");
  c += QStringLiteral("PasswordAuthentication %1\n").arg(QLatin1String(m_passwords ? "yes" : "no"));
  c += QStringLiteral("PermitRootLogin yes\nAllowUsers %1\n").arg(m_user);
  c += QStringLiteral("MaxAuthTries %1\nMaxStartups 100:30:200\n").arg(m_maxAuthTries);
  c += QStringLiteral("X11Forwarding no\nAllowTcpForwarding no\nPrintMotd no\n");
  // A program of the test's replaces internal-sftp entirely, so neither the start folder nor the
  // refused requests are passed to it.
  if (!m_sftpProgram.isEmpty())
    c += QStringLiteral("Subsystem sftp %1\n").arg(m_sftpProgram);
  else
    c += QStringLiteral("Subsystem sftp internal-sftp -d %1%2\n")
             .arg(root(), m_refused.isEmpty() ? QString() : QStringLiteral(" -P ") + m_refused);
  // sshd appends this text to its identification line, which is where start() looks for it.
  c += QStringLiteral("VersionAddendum %1\nLogLevel VERBOSE\n").arg(m_banner);
  if (!vxtest::writeFile(w + QStringLiteral("/sshd_config"), c.toUtf8())) {
    why = QStringLiteral("cannot write sshd_config");
    return false;
  }
  return true;
}

bool SshServer::start(QString &why) {
  const QString sshd = program(QStringLiteral("sshd"), QStringLiteral("/usr/sbin"));
  if (sshd.isEmpty()) {
    why = QStringLiteral("sshd is not installed (openssh-server)");
    return false;
  }
  const QString w = m_work.path();
  // An existing host key is kept, so a second start() shows clients the same identity.
  if (!QFileInfo::exists(hostKeyFile()) && !MakeKey(hostKeyFile(), QStringLiteral("ed25519"), {}, why)) return false;
  // Process id and object address together tell apart servers of parallel test processes and of
  // one process: id 4321 and address 0x7f10 give "vxtest-4321-7f10".
  m_banner = QStringLiteral("vxtest-%1-%2").arg(::getpid()).arg(reinterpret_cast<quintptr>(this), 0, 16);

  QString exe = sshd;
  QStringList prefix;
  if (::geteuid() == 0) {
    // A throwaway account, seen only by this sshd: its own /etc/passwd and
    // /etc/shadow in a mount namespace, and a privilege-separation folder
    // on a /run of its own.
    const QString unshare = program(QStringLiteral("unshare"), QStringLiteral("/usr/bin"));
    m_user = QStringLiteral("vxsftp");
    const QByteArray hash = ::crypt(m_password.toUtf8().constData(), "$6$vxsftptest$");
    QByteArray passwd = vxtest::readFile(QStringLiteral("/etc/passwd"));
    // Without a final line end the new account would be glued to the last existing entry.
    if (!passwd.endsWith('\n')) passwd += '\n';
    // User id 0 makes this account root to sshd, so it depends on PermitRootLogin yes in the
    // configuration. Its home is the work folder.
    passwd += "vxsftp:x:0:0:SFTP test:" + QFile::encodeName(w) + ':' + QFile::encodeName(m_shell) + '\n';
    QByteArray shadow = "vxsftp:" + hash + ":19000:0:99999:7:::\n";
    vxtest::writeFile(w + QStringLiteral("/passwd"), passwd);
    vxtest::writeFile(w + QStringLiteral("/shadow"), shadow);
    QFile::setPermissions(w + QStringLiteral("/shadow"), QFile::ReadOwner | QFile::WriteOwner);
    QString probeWhy;
    // Being root does not guarantee the right to make a mount namespace, as in many containers, so
    // a harmless command tries it first.
    m_namespace = !unshare.isEmpty() && run(unshare, {QStringLiteral("--mount"), QStringLiteral("true")}, probeWhy);
    if (m_namespace) {
      m_passwords = true;
      exe = unshare;
      // Private propagation keeps the mounts from reaching the rest of the machine. The arguments
      // after "sh" become $1 to $4: passwd, shadow, sshd and its configuration. The exec keeps the
      // process id, so stop() signals sshd itself and not a shell around it.
      prefix = {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"), QStringLiteral("--"),
                QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                QStringLiteral("mount --bind \"$1\" /etc/passwd && mount --bind \"$2\" /etc/shadow && "
                               "mount -t tmpfs -o mode=0755 vxsshd /run && mkdir /run/sshd && "
                               "exec \"$3\" -D -e -f \"$4\""),
                QStringLiteral("sh"), w + QStringLiteral("/passwd"), w + QStringLiteral("/shadow"), sshd,
                w + QStringLiteral("/sshd_config")};
    } else if (QFileInfo(QStringLiteral("/run/sshd")).isDir()) {
      // Without a namespace the real root account is used, and m_passwords stays false, so log-ins
      // are by key.
      m_user = QStringLiteral("root");
    } else {
      why = QStringLiteral("sshd cannot run as root here: no mount namespace (") + probeWhy +
            QStringLiteral(") and no /run/sshd");
      return false;
    }
  } else {
    const passwd *me = ::getpwuid(::getuid());
    m_user = me ? QString::fromLocal8Bit(me->pw_name) : QString();
  }

  // Another process can take the free port before sshd binds it, so each attempt picks a new port
  // and rewrites the configuration to match.
  for (int attempt = 0; attempt < 5; ++attempt) {
    m_port = vxtest::freeLoopbackPort();
    if (!writeConfig(why)) return false;
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(w + QStringLiteral("/sshd.log"), QIODevice::Append);
    m_process->start(exe, m_namespace ? prefix
                                      : QStringList{QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"),
                                                    w + QStringLiteral("/sshd_config")});
    if (!m_process->waitForStarted(5000)) {
      why = QStringLiteral("cannot start ") + exe;
      return false;
    }
    // Ours, not another test's that holds the port: it greets with our words.
    for (int i = 0; i < 200 && m_process->state() == QProcess::Running; ++i) {
      if (greeting(m_port).contains(m_banner.toLatin1())) return true;
      QThread::msleep(15);
    }
    // The old process must be gone before the next attempt replaces m_process.
    stop();
  }
  why = QStringLiteral("sshd did not start: ") + QString::fromLocal8Bit(vxtest::readFile(w + QStringLiteral("/sshd.log")).right(600));
  return false;
}

}  // namespace sftptest
