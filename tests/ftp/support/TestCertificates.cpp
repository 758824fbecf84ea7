/*
 * Runs the openssl command to make a test authority and three server certificates, hands them to
 * the FTP server under test and points OpenSSL at that authority. The first call to get() builds
 * the whole set in the scratch folder, and later calls share the result, a failure included.
 * startWithTls() checks that result before it configures and starts a server. TrustAuthority works
 * separately, through two environment variables of the process that it sets and later restores.
 */
#include "tests/ftp/support/TestCertificates.h"

#include "tests/ftp/support/RealFtpServer.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace ftptest {

namespace {

// Succeeds only on a normal exit with code 0 within 30 seconds; otherwise `why` is set and `out`
// stays untouched.
bool run(const QStringList &args, QString &why, QByteArray *out = nullptr) {
  const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
  if (openssl.isEmpty()) {
    why = QStringLiteral("the openssl command is not installed (package openssl)");
    return false;
  }
  QProcess p;
  p.start(openssl, args);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    why = QStringLiteral("openssl %1 failed: %2").arg(args.first(), QString::fromLocal8Bit(p.readAllStandardError()));
    return false;
  }
  if (out) *out = p.readAllStandardOutput();
  return true;
}

// A key (P-256, or RSA 2048 with `rsa`) and a certificate for `names`
// (subjectAltName form), signed by the authority in `dir` or, without one, by
// itself.
bool make(const QString &dir, const QString &base, const QString &names, bool byAuthority, bool rsa,
          TestCertificate &c, QString &why) {
  // `base` names all the files of one certificate, so "server" gives server.key, server.pem,
  // server.csr and server.ext; two calls sharing a folder and a base would overwrite each other.
  c.keyFile = dir + QLatin1Char('/') + base + QStringLiteral(".key");
  c.certFile = dir + QLatin1Char('/') + base + QStringLiteral(".pem");
  const QString csr = dir + QLatin1Char('/') + base + QStringLiteral(".csr");
  const QString ext = dir + QLatin1Char('/') + base + QStringLiteral(".ext");
  // Signing a request with x509 does not take over extensions by itself, so the names reach the
  // signed certificate through this file. The self-signed branch passes them with -addext instead.
  vxtest::writeFile(ext, ("subjectAltName=" + names + "\nbasicConstraints=CA:FALSE\n").toUtf8());
  // Both branches splice these options in after "req". -nodes leaves the key unencrypted, so
  // nothing asks for a passphrase.
  const QStringList key =
      QStringList{QStringLiteral("-newkey")} +
      (rsa ? QStringList{QStringLiteral("rsa:2048")}
           : QStringList{QStringLiteral("ec"), QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1")}) +
      QStringList{QStringLiteral("-nodes"), QStringLiteral("-keyout"), c.keyFile};
  const QString subject = QStringLiteral("/O=Vornix Test/CN=") + base;
  bool ok;
  if (byAuthority) {
    // The request must exist before the authority can sign it; && skips the signing if the first
    // command fails.
    ok = run(QStringList{QStringLiteral("req")} + key +
                 QStringList{QStringLiteral("-subj"), subject, QStringLiteral("-out"), csr},
             why) &&
         run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), csr, QStringLiteral("-CA"),
              dir + QStringLiteral("/ca.pem"), QStringLiteral("-CAkey"), dir + QStringLiteral("/ca.key"),
              QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("3"),
              QStringLiteral("-extfile"), ext, QStringLiteral("-out"), c.certFile},
             why);
  } else {
    ok = run(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + key +
                 QStringList{QStringLiteral("-subj"), subject, QStringLiteral("-days"), QStringLiteral("3"),
                             QStringLiteral("-addext"), QStringLiteral("subjectAltName=") + names,
                             QStringLiteral("-out"), c.certFile},
             why);
  }
  QByteArray out;
  if (!ok || !run({QStringLiteral("x509"), QStringLiteral("-noout"), QStringLiteral("-fingerprint"),
                   QStringLiteral("-sha256"), QStringLiteral("-in"), c.certFile},
                  why, &out))
    return false;
  // openssl prints a label, "=" and the digest, so "Fingerprint=AB:CD" with its newline becomes
  // "AB:CD".
  c.fingerprint = QString::fromLatin1(out.mid(out.indexOf('=') + 1).trimmed());
  return true;
}

TestCertificates makeAll() {
  TestCertificates t;
  const QString dir = vxtest::scratchDir() + QStringLiteral("/certificates");
  QDir().mkpath(dir);
  t.authority = dir + QStringLiteral("/ca.pem");
  // The authority comes first because make() reads ca.pem and ca.key from the same folder to sign.
  // The chain stops at the first failure, so `why` keeps that reason.
  t.ok = run({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
              QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
              QStringLiteral("-keyout"), dir + QStringLiteral("/ca.key"), QStringLiteral("-subj"),
              QStringLiteral("/O=Vornix Test/CN=Vornix Test Authority"), QStringLiteral("-days"),
              QStringLiteral("3"), QStringLiteral("-out"), t.authority},
             t.why) &&
         make(dir, QStringLiteral("server"), QStringLiteral("IP:127.0.0.1,IP:::1,DNS:localhost"), true, true,
              t.server, t.why) &&
         make(dir, QStringLiteral("other"), QStringLiteral("DNS:other.example"), true, false, t.otherName, t.why) &&
         make(dir, QStringLiteral("self"), QStringLiteral("IP:127.0.0.1"), false, false, t.selfSigned, t.why);
  return t;
}

}  // namespace

const TestCertificates &TestCertificates::get() {
  // The static is initialised once, even with several threads calling; a failed run is not tried
  // again in this process.
  static const TestCertificates t = makeAll();
  return t;
}

bool startWithTls(RealFtpServer &server, const TestCertificate &certificate, QString &why, bool implicit) {
  if (!TestCertificates::get().ok) {
    why = TestCertificates::get().why;
    return false;
  }
  // The settings have to be in place before start().
  server.setTls({certificate.certFile, certificate.keyFile, implicit});
  return server.start(why);
}

// Both old values are saved before the body overwrites them. `had` is kept apart because qgetenv()
// returns an empty value for an unset variable as well as for an empty one.
TrustAuthority::TrustAuthority(const QString &authority)
    : m_file{"SSL_CERT_FILE", qEnvironmentVariableIsSet("SSL_CERT_FILE"), qgetenv("SSL_CERT_FILE")},
      m_dir{"SSL_CERT_DIR", qEnvironmentVariableIsSet("SSL_CERT_DIR"), qgetenv("SSL_CERT_DIR")} {
  qputenv("SSL_CERT_FILE", authority.toLocal8Bit());
  // An empty folder, so the machine's own authorities are not asked.
  const QString none = vxtest::scratchDir() + QStringLiteral("/no-authorities");
  QDir().mkpath(none);
  qputenv("SSL_CERT_DIR", none.toLocal8Bit());
}

TrustAuthority::~TrustAuthority() {
  // A variable that was unset is removed again rather than left empty. Nested objects must end in
  // reverse order, or an older setting is put back too early.
  for (const Saved &s : {m_file, m_dir}) {
    if (s.had)
      qputenv(s.name, s.value);
    else
      qunsetenv(s.name);
  }
}

}  // namespace ftptest
