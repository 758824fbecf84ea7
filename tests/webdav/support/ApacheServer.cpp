/*
 * Runs a private Apache on loopback ports for the WebDAV and git tests, out of one temporary
 * folder that holds its configuration, logs, password files and served trees. start() picks two
 * ports, writes httpd.conf, launches the process and polls a token file until this very server
 * answers; the URLs are good only after that. The login, certificate, read-only folder and MOVE
 * refusal are read while the configuration is written, so a later change does not reach a running
 * server. Under root Apache serves as another account, so the trees it writes are handed over to
 * it.
 */
#include "tests/webdav/support/ApacheServer.h"

#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>

#include <pwd.h>
#include <unistd.h>

namespace davtest {

namespace {

constexpr char kModules[] = "/usr/lib/apache2/modules";
// Part of the hash in the digest file as well as the AuthName sent to clients: the two must be the
// same text or no Digest login matches.
constexpr char kRealm[] = "Vornix test";

// The account Apache serves as when started by root.
const passwd *serverAccount() {
  // Without root Apache cannot change its account: null here leaves User and Group out of the
  // configuration and makes chownTree() do nothing.
  if (::geteuid() != 0) return nullptr;
  if (const passwd *p = ::getpwnam("www-data")) return p;
  return ::getpwnam("nobody");
}

// Asks in HTTP/1.0 with no keep-alive, so the server closes after its answer and the read loop
// ends there instead of waiting out its 2 s. A refused connection gives an empty answer.
QByteArray fetch(quint16 port, const QByteArray &path) {
  QTcpSocket s;
  s.connectToHost(QStringLiteral("127.0.0.1"), port);
  if (!s.waitForConnected(1000)) return {};
  s.write("GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
  QByteArray answer;
  while (s.waitForReadyRead(2000)) answer += s.readAll();
  return answer;
}

void chownTree(const QString &path, const passwd *account) {
  if (!account) return;
  const QByteArray top = QFile::encodeName(path);
  // A file it cannot take stays as it is; the test then fails on it.
  if (::chown(top.constData(), account->pw_uid, account->pw_gid) != 0) return;
  // Hidden takes in dot files, and System takes in links that lead nowhere.
  QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QByteArray p = QFile::encodeName(it.next());
    // Changes a link itself, not what it points to, which may lie outside the tree. One failure
    // does not stop the rest.
    if (::lchown(p.constData(), account->pw_uid, account->pw_gid) != 0) continue;
  }
}

}  // namespace

// False, with git's stderr in why, when git does not start, takes over 30 s, crashes or exits with
// anything but 0; out is written only on success.
bool Git(const QStringList &args, const QString &dir, QString &why, QByteArray *out) {
  QProcess p;
  p.setWorkingDirectory(dir);
  // A repository Apache's account owns is the tests' to look into.
  p.start(QStringLiteral("git"), QStringList{QStringLiteral("-c"), QStringLiteral("safe.directory=*")} + args);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    why = QStringLiteral("git %1 failed: %2").arg(args.join(QLatin1Char(' ')),
                                                  QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
    return false;
  }
  if (out) *out = p.readAllStandardOutput();
  return true;
}

ApacheServer::ApacheServer() : m_work(QDir::tempPath() + QStringLiteral("/vx-apache-XXXXXX")) {
  // The server's account walks into the folder.
  QFile::setPermissions(m_work.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
  for (const char *dir : {"dav", "git", "run", "lock", "site"}) QDir().mkpath(m_work.path() + QLatin1Char('/') + dir);
}

// Runs before the members are destroyed, so Apache has ended before m_work goes.
ApacheServer::~ApacheServer() { stop(); }

void ApacheServer::stop() {
  // Makes a call before start(), or a second one, harmless.
  if (!m_process || m_process->state() == QProcess::NotRunning) return;
  m_process->terminate();  // by its process id; its children follow it
  if (!m_process->waitForFinished(5000)) {
    m_process->kill();
    m_process->waitForFinished(3000);
  }
}

QString ApacheServer::davUrl(bool tls) const {
  return tls ? QStringLiteral("https://127.0.0.1:%1/dav/").arg(m_tlsPort)
             : QStringLiteral("http://127.0.0.1:%1/dav/").arg(m_port);
}

QString ApacheServer::gitUrl(const QString &repository, bool tls) const {
  return tls ? QStringLiteral("https://127.0.0.1:%1/git/%2").arg(m_tlsPort).arg(repository)
             : QStringLiteral("http://127.0.0.1:%1/git/%2").arg(m_port).arg(repository);
}

// Needed after a test writes into a served tree itself: under root those files belong to root, and
// Apache's account could not change them.
void ApacheServer::handOver(const QString &path) const { chownTree(path, serverAccount()); }

bool ApacheServer::makeRepository(const QString &name, QString &why) {
  const QString path = gitRoot() + QLatin1Char('/') + name;
  if (!Git({QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("--bare"), path}, gitRoot(), why)) return false;
  // http-backend lets a logged-in user push.
  if (!Git({QStringLiteral("config"), QStringLiteral("http.receivepack"), QStringLiteral("true")}, path, why)) return false;
  // Comes last, since both git calls above write as the test's account. start() hands over the git
  // folder too, but this also covers a repository made later.
  handOver(path);
  return true;
}

std::string ApacheServer::log() const {
  return vxtest::readFile(m_work.path() + QStringLiteral("/error.log")).right(3000).toStdString();
}

// Each line is method, path and final status, such as "PUT /dav/a.html 201". The probes start()
// makes are left out, so an empty list means no client's request was logged.
QStringList ApacheServer::requests() const {
  QStringList out;
  for (const QByteArray &line : vxtest::readFile(m_work.path() + QStringLiteral("/access.log")).split('\n'))
    if (!line.isEmpty() && !line.startsWith("GET /ready.txt ")) out.append(QString::fromUtf8(line));
  return out;
}

bool ApacheServer::writeConfig(QString &why) {
  const QString w = m_work.path();
  const QString modules = QString::fromLatin1(kModules);
  QString c;
  c += QStringLiteral("ServerRoot %1\nDefaultRuntimeDir %1/run\nPidFile %1/run/httpd.pid\n").arg(w);
  c += QStringLiteral("Mutex file:%1/run default\n").arg(w);
  c += QStringLiteral("ServerName 127.0.0.1\nListen 127.0.0.1:%1\n").arg(m_port);
  c += QStringLiteral("ErrorLog %1/error.log\nLogLevel warn\n").arg(w);
  // One name fills both places: "dav" gives dav_module and mod_dav.so. The dav module stands
  // before dav_fs, which builds on it.
  for (const char *m : {"mpm_prefork", "authz_core", "authn_core", "authn_file", "authz_user", "auth_basic",
                        "auth_digest", "dav", "dav_fs", "alias", "cgi", "env", "mime", "rewrite", "ssl", "socache_shmcb", "dir"})
    c += QStringLiteral("LoadModule %1_module %2/mod_%1.so\n").arg(QLatin1String(m), modules);
  if (const passwd *account = serverAccount())
    c += QStringLiteral("User %1\nGroup #%2\n").arg(QString::fromLocal8Bit(account->pw_name)).arg(account->pw_gid);
  c += QStringLiteral("StartServers 2\nMinSpareServers 2\nMaxSpareServers 8\nMaxRequestWorkers 32\n");
  c += QStringLiteral("KeepAlive On\nTimeout 20\n");
  c += QStringLiteral("TypesConfig /etc/mime.types\n");
  // requests() and the tests that look at a line's ending rely on this order of fields.
  c += QStringLiteral("LogFormat \"%m %U %>s\" plain\nCustomLog %1/access.log plain\n").arg(w);
  c += QStringLiteral("DocumentRoot %1/site\n<Directory %1/site>\n  Require all granted\n</Directory>\n").arg(w);
  c += QStringLiteral("DAVLockDB %1/lock/db\n").arg(w);

  // Logins: one account, in both files.
  const QByteArray name = user().toUtf8();
  const QByteArray pw = password().toUtf8();
  vxtest::writeFile(w + QStringLiteral("/passwd"),
                    name + ":{SHA}" + QCryptographicHash::hash(pw, QCryptographicHash::Sha1).toBase64() + "\n");
  // The third field is the MD5 of name:realm:password in hex, which is how Apache's digest files
  // keep a login.
  vxtest::writeFile(w + QStringLiteral("/digest"),
                    name + ':' + kRealm + ':' +
                        QCryptographicHash::hash(name + ':' + kRealm + ':' + pw, QCryptographicHash::Md5).toHex() + "\n");
  QString login;
  switch (m_login) {
    case Login::None: login = QStringLiteral("  Require all granted\n"); break;
    case Login::Basic:
      login = QStringLiteral("  AuthType Basic\n  AuthName \"%1\"\n  AuthBasicProvider file\n  AuthUserFile %2/passwd\n"
                             "  Require valid-user\n")
                  .arg(QLatin1String(kRealm), w);
      break;
    case Login::Digest:
      login = QStringLiteral("  AuthType Digest\n  AuthName \"%1\"\n  AuthDigestProvider file\n  AuthUserFile %2/digest\n"
                             "  AuthDigestDomain /dav/\n  Require valid-user\n")
                  .arg(QLatin1String(kRealm), w);
      break;
  }
  // AllowOverride None keeps an uploaded .htaccess from changing how the folder is served.
  QString dav = QStringLiteral("Alias /dav %1/dav\n<Directory %1/dav>\n  Dav On\n  Options None\n  AllowOverride None\n")
                    .arg(w);
  dav += login;
  dav += QStringLiteral("</Directory>\n");
  if (!m_readOnly.isEmpty())
    dav += QStringLiteral("<Directory %1/dav/%2>\n  <Limit PUT MKCOL MOVE DELETE>\n    Require all denied\n"
                          "  </Limit>\n</Directory>\n")
               .arg(w, m_readOnly);
  // Per server (rewrite rules are not inherited by virtual hosts).
  QString rules;
  if (m_refuseMoveOver)
    rules = QStringLiteral("RewriteEngine On\nRewriteCond %{REQUEST_METHOD} =MOVE\n"
                           "RewriteCond %{HTTP:Destination} ^https?://[^/]+/dav/(.*)$\n") +
            QStringLiteral("RewriteCond ") + w + QStringLiteral("/dav/%1 -f\nRewriteRule ^ - [R=412]\n");
  // Git asks for a Basic login whatever m_login says. GIT_HTTP_EXPORT_ALL serves repositories that
  // carry no export marker file.
  const QString git = QStringLiteral("SetEnv GIT_PROJECT_ROOT ") + w +
                      QStringLiteral("/git\nSetEnv GIT_HTTP_EXPORT_ALL 1\n"
                                     "ScriptAlias /git/ /usr/lib/git-core/git-http-backend/\n"
                                     "<Location /git/>\n  AuthType Basic\n  AuthName \"") +
                      QLatin1String(kRealm) + QStringLiteral("\"\n  AuthBasicProvider file\n  AuthUserFile ") + w +
                      QStringLiteral("/passwd\n  Require valid-user\n</Location>\n");
  c += dav + git + rules;
  if (!m_cert.isEmpty()) {
    c += QStringLiteral("Listen 127.0.0.1:%1 https\nSSLSessionCache shmcb:%2/run/ssl_cache(512000)\n")
             .arg(m_tlsPort)
             .arg(w);
    // The port is filled in first; the second arg() then puts certificate, key and rules into %2,
    // %3 and %4 in a single pass. A further arg() after it would replace the %1 inside the rules.
    c += QStringLiteral("<VirtualHost 127.0.0.1:%1>\n  SSLEngine on\n  SSLCertificateFile %2\n"
                        "  SSLCertificateKeyFile %3\n%4</VirtualHost>\n")
             .arg(m_tlsPort)
             .arg(m_cert, m_key, rules);
  }
  if (!vxtest::writeFile(w + QStringLiteral("/httpd.conf"), c.toUtf8())) {
    why = QStringLiteral("cannot write httpd.conf");
    return false;
  }
  return true;
}

bool ApacheServer::start(QString &why) {
  QString apache = QStringLiteral("/usr/sbin/apache2");
  if (!QFileInfo(apache).isExecutable()) {
    why = QStringLiteral("apache2 is not installed");
    return false;
  }
  const QString w = m_work.path();
  // Process id and object address together tell this server from one of another test process or
  // another object.
  m_token = QStringLiteral("vx-apache-%1-%2").arg(::getpid()).arg(reinterpret_cast<quintptr>(this), 0, 16);
  vxtest::writeFile(w + QStringLiteral("/site/ready.txt"), m_token.toUtf8());
  // The three trees Apache's account writes to; site is only read.
  handOver(w + QStringLiteral("/dav"));
  handOver(w + QStringLiteral("/lock"));
  handOver(w + QStringLiteral("/git"));
  for (int attempt = 0; attempt < 5; ++attempt) {
    m_port = vxtest::freeLoopbackPort();
    m_tlsPort = vxtest::freeLoopbackPort();
    // The two draws are independent and may give the same port; that uses up one of the five
    // attempts.
    if (m_tlsPort == m_port) continue;
    // Written anew each time because the ports stand in it.
    if (!writeConfig(why)) return false;
    m_process = std::make_unique<QProcess>();
    // Puts stderr into stdout.log too, where the check for a taken port below also looks.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(w + QStringLiteral("/stdout.log"), QIODevice::Append);
    // Apache ends by signalling its whole process group: a group of its
    // own, not the test's.
    m_process->setChildProcessModifier([] { ::setsid(); });
    // In the foreground the started process is the server's parent itself, so state() and
    // terminate() act on the server.
    m_process->start(apache, {QStringLiteral("-f"), w + QStringLiteral("/httpd.conf"), QStringLiteral("-DFOREGROUND")});
    if (!m_process->waitForStarted(5000)) {
      why = QStringLiteral("cannot start apache2");
      return false;
    }
    // Ours, not another test's that holds the port: it serves our token.
    for (int i = 0; i < 300 && m_process->state() == QProcess::Running; ++i) {
      if (fetch(m_port, "/ready.txt").contains(m_token.toLatin1())) return true;
      // The pauses add up to 4.5 s (300 times 15 ms), with the time of the fetches on top; the
      // loop leaves sooner if Apache exits.
      QThread::msleep(15);
    }
    stop();
    // Only a port another took is worth another try.
    if (!(vxtest::readFile(w + QStringLiteral("/error.log")) + vxtest::readFile(w + QStringLiteral("/stdout.log")))
             .contains("in use"))
      break;
  }
  why = QStringLiteral("apache2 did not start: ") +
        QString::fromLocal8Bit(vxtest::readFile(w + QStringLiteral("/error.log")).right(800) +
                               vxtest::readFile(w + QStringLiteral("/stdout.log")).right(800));
  return false;
}

}  // namespace davtest
