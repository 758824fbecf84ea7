/*
 * Runs a real FTP daemon as a child process, with its own scratch folder and login. The
 * constructor only prepares the folder; start() hands over to the function for the chosen daemon,
 * which sets user, port and process or explains in why what is missing. pyftpdlib reports its own
 * port, while vsftpd and ProFTPD are given one that was free a moment ago and are tried again
 * until our banner answers. TLS and other options are read while starting, so they must be set
 * before that.
 */
#include "tests/ftp/support/RealFtpServer.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSslSocket>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ftptest {

namespace {

// A loopback socket address, IPv4 or IPv6.
socklen_t loopback(bool ipv6, quint16 port, sockaddr_storage &s) {
  // Clears the whole storage, so fields not set below are zero. The returned length is that of the
  // chosen family, as bind() and connect() need it.
  s = {};
  if (ipv6) {
    auto &a = reinterpret_cast<sockaddr_in6 &>(s);
    a.sin6_family = AF_INET6;
    a.sin6_addr = in6addr_loopback;
    a.sin6_port = htons(port);
    return sizeof a;
  }
  auto &a = reinterpret_cast<sockaddr_in &>(s);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  return sizeof a;
}

// A free port on ::1, as vxtest::freeLoopbackPort() finds one on 127.0.0.1.
quint16 freePort(bool ipv6) {
  if (!ipv6) return vxtest::freeLoopbackPort();
  const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_storage a{};
  socklen_t len = loopback(true, 0, a);
  // Stays 0 if binding fails, for instance on a machine without IPv6. The port is free only at
  // this moment, since the socket is closed before returning, so callers must be ready to try
  // another.
  quint16 port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr *>(&a), len) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &(len = sizeof a)) == 0)
    port = ntohs(reinterpret_cast<sockaddr_in6 &>(a).sin6_port);
  ::close(fd);
  return port;
}

// Whether the server on `port` is the one we started: it greets with our
// banner. Another test's server may hold the port when ours failed to bind it.
bool greetsWith(bool ipv6, quint16 port, const QByteArray &banner) {
  const int fd = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_storage a{};
  const socklen_t len = loopback(ipv6, port, a);
  QByteArray greeting;
  if (::connect(fd, reinterpret_cast<sockaddr *>(&a), len) == 0) {
    // Bounds each read to two seconds, so a listener that accepts but says nothing counts as not
    // ours.
    const timeval wait{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[512];
    ssize_t n;
    while (!greeting.contains('\n') && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) greeting.append(buffer, n);
  }
  ::close(fd);
  // A search rather than a comparison, because the greeting puts a reply code in front of the
  // banner.
  return greeting.contains(banner);
}

// The same, for a server that speaks TLS from the first byte.
bool greetsWithTls(bool ipv6, quint16 port, const QByteArray &banner) {
  QSslSocket s;
  // The banner decides whether this is our server, so the test certificate need not be one the
  // system knows.
  s.setPeerVerifyMode(QSslSocket::VerifyNone);
  s.connectToHostEncrypted(ipv6 ? QStringLiteral("::1") : QStringLiteral("127.0.0.1"), port);
  if (!s.waitForEncrypted(2000)) return false;
  QByteArray greeting;
  while (!greeting.contains('\n') && s.waitForReadyRead(2000)) greeting += s.readAll();
  return greeting.contains(banner);
}

// Looks in the extra folders before PATH, which for ordinary users often lacks the sbin folders
// where daemons are installed. The result is empty if the program is nowhere.
QString findProgram(const QString &name, const QStringList &extra) {
  for (const QString &dir : extra) {
    const QString path = dir + QLatin1Char('/') + name;
    if (QFileInfo(path).isExecutable()) return path;
  }
  return QStandardPaths::findExecutable(name);
}

}  // namespace

RealFtpServer::RealFtpServer(Kind kind, Offers offers, bool ipv6)
    : m_kind(kind), m_offers(offers), m_ipv6(ipv6), m_work(QDir::tempPath() + QStringLiteral("/vx-ftpd-XXXXXX")) {
  // Daemons that drop their privileges must be able to reach the tree.
  QFile::setPermissions(m_work.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
  m_root = m_work.path() + QStringLiteral("/root");
  QDir().mkpath(m_root + QStringLiteral("/pub"));
  // Only letters, digits and hyphens, so it fits on one line of a password list and passes as a
  // single argument.
  m_password = QStringLiteral("pw-") + QString::number(::getpid()) + QStringLiteral("-x9");
}

// The body runs before the members are destroyed, so the daemon has been told to end before its
// process object and work folder go.
RealFtpServer::~RealFtpServer() { stop(); }

// Does nothing if no daemon runs, so it can be called at any time. The daemon has three seconds to
// end by itself before it is killed.
void RealFtpServer::stop() {
  if (!m_process || m_process->state() == QProcess::NotRunning) return;
  m_process->terminate();  // by its process id
  if (!m_process->waitForFinished(3000)) {
    m_process->kill();
    m_process->waitForFinished(3000);
  }
}

// When one of the start functions returns false it has put the reason in why, in words fit for a
// test's message.
bool RealFtpServer::start(QString &why) {
  switch (m_kind) {
    case Kind::Pyftpdlib: return startPyftpdlib(why);
    case Kind::Vsftpd: return startVsftpd(why);
    case Kind::Proftpd: return startProftpd(why);
  }
  return false;
}

// Tries up to 150 times with 20 ms between, so a daemon that refuses connections at first has
// about three seconds, and stops early once the process is known to have ended. Only implicit TLS
// needs a handshake before the banner; with explicit TLS the greeting still comes in the clear.
bool RealFtpServer::cameUp(const QString &banner) {
  for (int i = 0; i < 150 && m_process->state() == QProcess::Running; ++i) {
    if (m_tls && m_tls->implicit ? greetsWithTls(m_ipv6, m_port, banner.toLatin1())
                                 : greetsWith(m_ipv6, m_port, banner.toLatin1()))
      return true;
    QThread::msleep(20);
  }
  return false;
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
  // Kept apart from standard output, which carries the port number and later the "held" lines that
  // waitHeld() looks for.
  m_process->setStandardErrorFile(m_work.path() + QStringLiteral("/pyftpdlib.log"));
  QStringList args{vxtest::sourceDir() + QStringLiteral("/tests/ftp/fixtures/pyftpd_server.py"), m_root, m_user,
                   m_password};
  args << m_options;
  // The path is handed over even though nothing is there yet; holdAfter() creates it while the
  // server runs.
  args << QStringLiteral("hold=") + holdFile();
  m_process->start(python, args);
  if (!m_process->waitForStarted(5000)) {
    why = QStringLiteral("cannot start ") + python;
    return false;
  }
  // The script prints the port it was given as its first line, so no port has to be guessed and no
  // retry is needed. Text that is no number becomes 0 and counts as a failed start.
  m_port = static_cast<quint16>(vxtest::firstOutputLine(*m_process).toUInt());
  if (m_port == 0) {
    // Lets the interpreter finish its error message before the log is read.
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
  // A server with TLS runs in one process, the way an unprivileged user's
  // does: there a client that closes its data connection with the server's
  // session ticket unread loses the end of its upload.
  if (::geteuid() == 0 && !m_tls) {
    // As root vsftpd locks anonymous sessions into the tree as user "ftp";
    // the tree itself must not be writable by that user, its pub/ must be.
    const passwd *ftp = ::getpwnam("ftp");
    if (!ftp) {
      why = QStringLiteral("vsftpd needs the system account \"ftp\" (created by the vsftpd package)");
      return false;
    }
    // Only this folder changes hands, and only in the branch for root, which alone may give files
    // to another user.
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
  // Process id and object address together differ between any two servers alive at once, so
  // another test's server on the same port cannot be taken for this one.
  const QString banner = QStringLiteral("vx-test-%1-%2").arg(::getpid()).arg(reinterpret_cast<quintptr>(this), 0, 16);
  // A free port can be taken by someone else before vsftpd binds it: retry.
  for (int attempt = 0; attempt < 5; ++attempt) {
    m_port = freePort(m_ipv6);
    // Starts from the untouched template each time, since the replacements use up the placeholders
    // and the port is new with every attempt.
    QString c = text;
    c.replace(QStringLiteral("@LISTEN@"), m_ipv6 ? QStringLiteral("listen=NO\nlisten_ipv6=YES\nlisten_address6=::1")
                                                 : QStringLiteral("listen=YES\nlisten_address=127.0.0.1"))
        .replace(QStringLiteral("@DATA@"), QStringLiteral("pasv_enable=%1\nport_enable=%2")
                                               .arg(QLatin1String(m_offers != Offers::ActiveOnly ? "YES" : "NO"),
                                                    QLatin1String(m_offers != Offers::PassiveOnly ? "YES" : "NO")))
        .replace(QStringLiteral("@PORT@"), QString::number(m_port))
        .replace(QStringLiteral("@ROOT@"), m_root)
        .replace(QStringLiteral("@WORK@"), m_work.path())
        .replace(QStringLiteral("@IDENTITY@"), identity)
        .replace(QStringLiteral("@BANNER@"), banner)
        .replace(QStringLiteral("@TLS@"), tlsSettings());
    vxtest::writeFile(conf, c.toUtf8());
    m_process = std::make_unique<QProcess>();
    // Both channels go to one file, so a talkative daemon cannot block on a full pipe and its last
    // words can be quoted if it does not come up.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(m_work.path() + QStringLiteral("/vsftpd.out"));
    m_process->start(vsftpd, {conf});
    // A program that cannot be started has nothing to do with the port, so there is no further
    // attempt.
    if (!m_process->waitForStarted(5000)) {
      why = QStringLiteral("cannot start ") + vsftpd;
      return false;
    }
    if (cameUp(banner)) return true;
    // The old daemon must be gone before the next round replaces m_process and writes the
    // configuration again.
    stop();
  }
  QFile out(m_work.path() + QStringLiteral("/vsftpd.out"));
  out.open(QIODevice::ReadOnly);
  why = QStringLiteral("vsftpd did not come up: ") + QString::fromLocal8Bit(out.readAll().right(400));
  return false;
}

bool RealFtpServer::startProftpd(QString &why) {
  // Unpacked once into the build folder, for every test that needs it.
  const QString cache = QDir::cleanPath(qEnvironmentVariable("VX_BIN_DIR") + QStringLiteral("/../proftpd"));
  QProcess unpack;
  unpack.setProcessChannelMode(QProcess::MergedChannels);
  unpack.start(QStringLiteral("sh"),
               {vxtest::sourceDir() + QStringLiteral("/tests/ftp/fixtures/unpack-proftpd.sh"), cache});
  // Allows up to six minutes. Time-out, crash and a failing exit code all end here, with the
  // script's last output in the message.
  if (!unpack.waitForFinished(360000) || unpack.exitStatus() != QProcess::NormalExit || unpack.exitCode() != 0) {
    unpack.kill();
    why = QStringLiteral("ProFTPD could not be unpacked into %1: %2")
              .arg(cache, QString::fromLocal8Bit(unpack.readAll().right(400)));
    return false;
  }
  const QString proftpd = cache + QStringLiteral("/root/usr/sbin/proftpd");
  m_user = QStringLiteral("tester");
  // The login list, in the form of /etc/passwd: ProFTPD takes only a file
  // no one else may read, and a password in crypt()'s form.
  QProcess hash;
  // The password goes in through standard input, not as an argument, so it does not appear in the
  // process list. Option -6 asks for the SHA-512 form of crypt().
  hash.start(QStringLiteral("openssl"), {QStringLiteral("passwd"), QStringLiteral("-6"), QStringLiteral("-stdin")});
  hash.write(m_password.toUtf8() + '\n');
  // Tells openssl that no more input follows.
  hash.closeWriteChannel();
  if (!hash.waitForFinished(10000) || hash.exitCode() != 0) {
    why = QStringLiteral("openssl passwd failed (scripts/setup installs openssl)");
    return false;
  }
  // The line end must go, or it would split the passwd line built below.
  const QByteArray crypted = hash.readAllStandardOutput().trimmed();
  // Both pointers lead to the C library's own storage, which another look-up may overwrite, so no
  // further getpw or getgr call may come before their last use in the configuration.
  const passwd *me = ::getpwuid(::geteuid());
  const group *myGroup = ::getgrgid(::getegid());
  if (!me || !myGroup) {
    why = QStringLiteral("this user has no name or group name");
    return false;
  }
  const QString passwords = m_work.path() + QStringLiteral("/passwd"), groups = m_work.path() + QStringLiteral("/group");
  // The login is made up but carries this process's user and group ids, so uploads belong to
  // whoever runs the test. The fields are name, hash, user id, group id, an empty comment, home
  // and shell, as in tester:HASH:1000:1000::ROOT:/bin/sh.
  if (!vxtest::writeFile(passwords, m_user.toUtf8() + ':' + crypted + ':' + QByteArray::number(::geteuid()) + ':' +
                                        QByteArray::number(::getegid()) + "::" + QFile::encodeName(m_root) +
                                        ":/bin/sh\n") ||
      !vxtest::writeFile(groups, QByteArray(myGroup->gr_name) + ":x:" + QByteArray::number(::getegid()) + ":\n")) {
    why = QStringLiteral("cannot write the login list");
    return false;
  }
  QFile::setPermissions(passwords, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QFile::setPermissions(groups, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QString tls;
  if (m_tls) {
    // The private key gets the same owner-only rights as the login list.
    QFile::setPermissions(m_tls->keyFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Data connections must resume the control connection's session:
    // ProFTPD's default, which TLSOptions NoSessionReuseRequired would
    // switch off.
    tls = QStringLiteral("LoadModule mod_tls.c\n<IfModule mod_tls.c>\nTLSEngine on\nTLSLog %1/tls.log\n"
                         "TLSProtocol %2\nTLSRequired on\nTLSRSACertificateFile %3\n"
                         "TLSRSACertificateKeyFile %4\nTLSVerifyClient off\nTLSRenegotiate none\n</IfModule>")
              .arg(m_work.path(), QLatin1String(m_tls->tls13Only ? "TLSv1.3" : "TLSv1.2 TLSv1.3"), m_tls->certFile,
                   m_tls->keyFile);
  }
  QFile templ(vxtest::sourceDir() + QStringLiteral("/tests/ftp/fixtures/proftpd.conf.in"));
  if (!templ.open(QIODevice::ReadOnly)) {
    why = QStringLiteral("missing proftpd.conf.in");
    return false;
  }
  const QString text = QString::fromUtf8(templ.readAll());
  const QString conf = m_work.path() + QStringLiteral("/proftpd.conf");
  const QString banner = QStringLiteral("vx-test-%1-%2").arg(::getpid()).arg(reinterpret_cast<quintptr>(this), 0, 16);
  // The same scheme as for vsftpd: new port, fresh copy of the template, and up to five attempts
  // until our banner answers.
  for (int attempt = 0; attempt < 5; ++attempt) {
    m_port = freePort(false);
    QString c = text;
    c.replace(QStringLiteral("@PORT@"), QString::number(m_port))
        .replace(QStringLiteral("@WORK@"), m_work.path())
        .replace(QStringLiteral("@LOGIN@"), m_user)
        .replace(QStringLiteral("@USER@"), QString::fromLocal8Bit(me->pw_name))
        .replace(QStringLiteral("@GROUP@"), QString::fromLocal8Bit(myGroup->gr_name))
        .replace(QStringLiteral("@MODULES@"), cache + QStringLiteral("/root/usr/lib/proftpd"))
        .replace(QStringLiteral("@BANNER@"), banner)
        .replace(QStringLiteral("@TLS@"), tls);
    vxtest::writeFile(conf, c.toUtf8());
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(m_work.path() + QStringLiteral("/proftpd.out"));
    // With --nodaemon the server stays our direct child instead of detaching, so m_process shows
    // its state and stop() reaches it.
    m_process->start(proftpd, {QStringLiteral("--nodaemon"), QStringLiteral("--config"), conf});
    if (!m_process->waitForStarted(5000)) {
      why = QStringLiteral("cannot start ") + proftpd;
      return false;
    }
    if (cameUp(banner)) return true;
    stop();
  }
  QFile out(m_work.path() + QStringLiteral("/proftpd.out"));
  out.open(QIODevice::ReadOnly);
  why = QStringLiteral("ProFTPD did not come up: ") + QString::fromLocal8Bit(out.readAll().right(600));
  return false;
}

// Written by ProFTPD, whose configuration names this path as its TLSLog when TLS is on.
QByteArray RealFtpServer::tlsLog() const { return vxtest::readFile(m_work.path() + QStringLiteral("/tls.log")); }

QString RealFtpServer::holdFile() const { return m_work.path() + QStringLiteral("/hold"); }

// Changes the order for a running pyftpdlib server: holdAfter("STOR", 2) writes "STOR 2" and a
// line end, and an empty verb withdraws the order by removing the file.
void RealFtpServer::holdAfter(const QString &verb, int count) {
  if (verb.isEmpty())
    QFile::remove(holdFile());
  else
    vxtest::writeFile(holdFile(), QStringLiteral("%1 %2\n").arg(verb).arg(count).toUtf8());
}

// Waits for the next "held" line on the server's standard output, within ms for all reads
// together. False also if no server was started.
bool RealFtpServer::waitHeld(int ms) {
  QElapsedTimer waited;
  waited.start();
  while (!m_output.contains("held\n")) {
    const qint64 left = ms - waited.elapsed();
    if (left <= 0 || !m_process || !m_process->waitForReadyRead(static_cast<int>(left))) return false;
    // A read may bring half a marker or several, so the output is collected until a whole one is
    // there.
    m_output += m_process->readAllStandardOutput();
  }
  // Removes everything through the marker, whose length is 5 with its line end. With
  // "held\nheld\n" collected, the second one is kept and satisfies the next call at once.
  m_output.remove(0, m_output.indexOf("held\n") + 5);
  return true;
}

// Fills the @TLS@ place in vsftpd's template. With require_ssl_reuse a data connection must resume
// the control connection's TLS session, and log_ftp_protocol logs the commands that
// receivedCommands() looks for.
QString RealFtpServer::tlsSettings() const {
  if (!m_tls) return QStringLiteral("ssl_enable=NO");
  return QStringLiteral(
             "ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\nforce_anon_data_ssl=YES\n"
             "force_local_logins_ssl=YES\nforce_local_data_ssl=YES\nrequire_ssl_reuse=YES\nimplicit_ssl=%1\n"
             "rsa_cert_file=%2\nrsa_private_key_file=%3\n"
             "xferlog_enable=YES\nxferlog_std_format=NO\nlog_ftp_protocol=YES\ndebug_ssl=YES")
      .arg(QLatin1String(m_tls->implicit ? "YES" : "NO"), m_tls->certFile, m_tls->keyFile);
}

// Reads back what the server says it received, in log order. The list is empty if there is no
// vsftpd.log, as with the other daemons.
QStringList RealFtpServer::receivedCommands() const {
  QFile log(m_work.path() + QStringLiteral("/vsftpd.log"));
  QStringList out;
  if (!log.open(QIODevice::ReadOnly)) return out;
  // From a line ending in Client "x", "STOR a.txt" this takes STOR a.txt. The last group runs to
  // the final quote of the line, so a file name with quotes in it stays whole.
  static const QRegularExpression command(QStringLiteral("FTP command: Client \"[^\"]*\", \"(.*)\"$"));
  for (const QByteArray &line : log.readAll().split('\n')) {
    const auto m = command.match(QString::fromUtf8(line));
    if (m.hasMatch()) out << m.captured(1);
  }
  return out;
}

}  // namespace ftptest
