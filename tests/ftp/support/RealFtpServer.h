#pragma once

// A real FTP server from Debian, started for one test as a foreground process
// on a free loopback port, with its own temporary tree and a throwaway login,
// and stopped by its process id when the object goes.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <ostream>

namespace ftptest {

class RealFtpServer {
 public:
  // ProFTPD is Debian's, taken out of its packages into the build folder
  // on first use (it cannot be installed beside vsftpd); IPv4 only.
  enum class Kind { Pyftpdlib, Vsftpd, Proftpd };
  // What vsftpd offers: both kinds of data connection, or only one.
  enum class Offers { Both, PassiveOnly, ActiveOnly };

  explicit RealFtpServer(Kind kind, Offers offers = Offers::Both, bool ipv6 = false);
  ~RealFtpServer();

  // FTP over TLS (vsftpd and ProFTPD), with the login and every data
  // connection forced to use it and data connections made to resume the
  // control connection's session; `implicit` speaks TLS from the first byte
  // (vsftpd). ProFTPD speaks TLS 1.2 and 1.3, or with `tls13Only` 1.3 alone.
  // Before start(). vsftpd then also logs every command it receives.
  struct Tls {
    QString certFile, keyFile;
    bool implicit = false;
    bool tls13Only = false;
  };
  void setTls(const Tls &tls) { m_tls = tls; }
  // Starts the server; false with the reason (a missing program included).
  bool start(QString &why);
  // The commands the server received, as its log names them ("USER
  // anonymous"), in order; only for a server with TLS.
  QStringList receivedCommands() const;
  // ProFTPD's TLS log, as it stands.
  QByteArray tlsLog() const;
  // pyftpdlib only, before start: refuse to rename onto an existing name;
  // answer every rename with 250 and do nothing; refuse SIZE although FEAT
  // lists it; take uploads at 256 KiB a second.
  void refuseRenameOver() { m_options << QStringLiteral("no-rename-over"); }
  void lieAboutRenames() { m_options << QStringLiteral("lying-rename"); }
  void refuseSize() { m_options << QStringLiteral("no-size"); }
  void slowUploads() { m_options << QStringLiteral("slow"); }
  // pyftpdlib only: the sessions that log in from now on hold back the
  // answer to their `count`-th `verb` command once it has done its work,
  // and every answer after it (an empty verb: none from now on).
  // waitHeld() returns once a session holds, false after `ms`.
  void holdAfter(const QString &verb, int count);
  bool waitHeld(int ms = 20000);

  static const char *name(Kind kind) {
    return kind == Kind::Pyftpdlib ? "pyftpdlib" : kind == Kind::Vsftpd ? "vsftpd" : "ProFTPD";
  }
  quint16 port() const { return m_port; }
  // The address it listens on: "127.0.0.1" or "::1".
  QString host() const { return m_ipv6 ? QStringLiteral("::1") : QStringLiteral("127.0.0.1"); }
  const QString &user() const { return m_user; }
  const QString &password() const { return m_password; }
  // The folder, relative to the login directory, that takes uploads, and
  // where it lies on this machine.
  QString uploadDir() const { return QStringLiteral("pub"); }
  QString uploadPath() const { return m_root + QStringLiteral("/pub"); }

 private:
  bool startPyftpdlib(QString &why);
  bool startVsftpd(QString &why);
  bool startProftpd(QString &why);
  // Waits for the server to greet with `banner` on the chosen port; false
  // when it ended first or did not within three seconds.
  bool cameUp(const QString &banner);
  QString tlsSettings() const;
  QString holdFile() const;
  void stop();

  Kind m_kind;
  Offers m_offers;
  bool m_ipv6;
  std::optional<Tls> m_tls;
  QStringList m_options;
  QTemporaryDir m_work;
  QString m_root;
  QString m_user;
  QString m_password;
  quint16 m_port = 0;
  std::unique_ptr<QProcess> m_process;
  QByteArray m_output;  // what it printed after its port, not yet read
};

inline void PrintTo(RealFtpServer::Kind kind, std::ostream *os) { *os << RealFtpServer::name(kind); }

}  // namespace ftptest
