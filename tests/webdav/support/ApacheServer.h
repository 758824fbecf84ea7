#pragma once

// Debian's Apache, started for one test in the foreground on free ports of
// 127.0.0.1 with a configuration of its own in a temporary folder, and
// stopped by its process id when the object goes. It serves:
//
// - /dav/: a web folder (mod_dav) over the folder davRoot(), readable by
//   GET as a web site is, with a login by Basic or Digest (or none);
// - /git/: the bare repositories under gitRoot() through git's
//   http-backend, pushing for a logged-in user (Basic);
// - both over http and, with a certificate, over https on a second port.
//
// As root it runs as www-data (Apache will not serve as root), which then
// owns what it writes.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace davtest {

class ApacheServer {
 public:
  enum class Login { None, Basic, Digest };

  ApacheServer();
  ~ApacheServer();
  ApacheServer(const ApacheServer &) = delete;
  ApacheServer &operator=(const ApacheServer &) = delete;

  // Before start().
  void setLogin(Login login) { m_login = login; }
  // https on a second port with this certificate and key.
  void setCertificate(const QString &certFile, const QString &keyFile) {
    m_cert = certFile;
    m_key = keyFile;
  }
  // MOVE onto a file that exists is refused with 412, as by servers that
  // will not replace a file.
  void refuseMoveOverFile() { m_refuseMoveOver = true; }
  // A folder of davRoot() that takes no PUT (403).
  void setReadOnlyFolder(const QString &name) { m_readOnly = name; }

  bool start(QString &why);
  void stop();

  quint16 port() const { return m_port; }
  quint16 tlsPort() const { return m_tlsPort; }
  QString user() const { return QStringLiteral("davuser"); }
  QString password() const { return QStringLiteral("dav-pw-7q"); }
  // "http://127.0.0.1:PORT/dav/" (https and the TLS port with `tls`).
  QString davUrl(bool tls = false) const;
  QString gitUrl(const QString &repository, bool tls = false) const;
  QString davRoot() const { return m_work.path() + QStringLiteral("/dav"); }
  QString gitRoot() const { return m_work.path() + QStringLiteral("/git"); }
  // Makes a bare repository under gitRoot() that the server may push to.
  bool makeRepository(const QString &name, QString &why);
  // Lets the server's account write what a test put under davRoot() or
  // gitRoot() (as root: gives it to www-data).
  void handOver(const QString &path) const;
  std::string log() const;
  // Requests as Apache logged them ("MOVE /dav/a.html 412"), but for the
  // one start() made.
  QStringList requests() const;
  qint64 pid() const { return m_process ? m_process->processId() : 0; }

 private:
  bool writeConfig(QString &why);

  QTemporaryDir m_work;
  Login m_login = Login::Basic;
  QString m_cert, m_key;
  bool m_refuseMoveOver = false;
  QString m_readOnly;
  quint16 m_port = 0;
  quint16 m_tlsPort = 0;
  QString m_token;
  std::unique_ptr<QProcess> m_process;
};

// Runs git with `args` in `dir` (any owner's repository); false with the
// reason. `out` gets its standard output.
bool Git(const QStringList &args, const QString &dir, QString &why, QByteArray *out = nullptr);

}  // namespace davtest
