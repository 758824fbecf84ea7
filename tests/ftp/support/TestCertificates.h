#pragma once

// Certificates for TLS tests, made once per test process with the openssl
// command: a certificate authority of our own and the server certificates
// it signs, plus one that signs itself.

#include <QString>

namespace ftptest {

class RealFtpServer;

struct TestCertificate {
  QString certFile;
  QString keyFile;
  QString fingerprint;  // SHA-256, "AB:CD:...", as openssl prints it
};

struct TestCertificates {
  bool ok = false;
  QString why;          // when not ok
  QString authority;    // the authority's certificate, for SSL_CERT_FILE
  // Signed by the authority for 127.0.0.1, ::1 and localhost; an RSA key, so
  // that vsftpd (whose TLS 1.2 ciphers are RSA ones) speaks TLS 1.2 with it.
  TestCertificate server;
  TestCertificate otherName;  // signed by the authority, for other.example only
  TestCertificate selfSigned; // for 127.0.0.1, signed by nobody but itself

  // Made on first use; later calls return the same.
  static const TestCertificates &get();
};

// Starts vsftpd `server` with FTP over TLS and `certificate` (one of
// TestCertificates::get()); false with the reason.
bool startWithTls(RealFtpServer &server, const TestCertificate &certificate, QString &why, bool implicit = false);

// While it lives, OpenSSL contexts made in this process trust `authority`
// (and nothing else); the previous setting comes back after.
class TrustAuthority {
 public:
  explicit TrustAuthority(const QString &authority);
  ~TrustAuthority();
  TrustAuthority(const TrustAuthority &) = delete;
  TrustAuthority &operator=(const TrustAuthority &) = delete;

 private:
  struct Saved {
    const char *name;
    bool had;
    QByteArray value;
  };
  Saved m_file, m_dir;
};

}  // namespace ftptest
