#pragma once

// Logging in with an RSA key the way servers accept today: signed with
// SHA-256 ("rsa-sha2-256"). Servers since OpenSSH 8.8 refuse the SHA-1
// signatures that libssh2 1.10 makes for RSA keys, so for them the signing
// is done here (with OpenSSL for key files, by the ssh-agent for its keys)
// and handed to the library's log-in through its signing callback.
//
// The library names the request's algorithm after the first field of the
// key it is given; RequestBlob() therefore gives a copy of the key whose
// type field says "rsa-sha2-256". OpenSSH reads such a key as the same RSA
// key (the algorithm names are aliases of the key type there).

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace vx {

inline constexpr char kRsaSha2[] = "rsa-sha2-256";

bool IsRsaKeyBlob(const QByteArray &blob);
QByteArray RsaSha2RequestBlob(const QByteArray &blob);

// Whether a key in OpenSSH's format is protected in a way this program can
// open: bcrypt with AES (what ssh-keygen uses), or not at all.
bool OpenSshKeyDecryptable(const QByteArray &text);

// An RSA private key from a key file.
class RsaPrivateKey {
 public:
  ~RsaPrivateKey();
  // The file's text: OpenSSH's format or PEM (PKCS#1 or PKCS#8), with a
  // passphrase or without. Null with the reason
  // otherwise; `wrongPassphrase` tells a bad passphrase from the rest.
  static std::unique_ptr<RsaPrivateKey> Load(const QByteArray &text, const QByteArray &passphrase, QString &why,
                                             bool *wrongPassphrase = nullptr);
  // The public half in SSH's form ("ssh-rsa", e, n).
  QByteArray PublicBlob() const;
  // The PKCS#1 v1.5 signature of `data` by SHA-256.
  std::optional<QByteArray> Sign(const QByteArray &data) const;

 private:
  explicit RsaPrivateKey(void *key) : m_key(key) {}
  void *m_key;  // EVP_PKEY
};

// Asks the agent at $SSH_AUTH_SOCK to sign `data` with the RSA key `blob`
// by SHA-256; the bare signature, or nullopt.
std::optional<QByteArray> AgentSignRsaSha2(const QByteArray &blob, const QByteArray &data);

}  // namespace vx
