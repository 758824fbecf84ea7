#include "sftp/RsaSha2.h"

#include "sftp/BcryptPbkdf.h"
#include "sftp/SftpPacket.h"
#include "sftp/SshKeyFiles.h"

#include <QtEndian>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vx {

namespace {

using Wire = sftp::PacketReader;

void putString(QByteArray &out, const QByteArray &s) {
  char n[4];
  qToBigEndian(static_cast<quint32>(s.size()), n);
  out.append(n, 4).append(s);
}

void putNumber(QByteArray &out, const BIGNUM *bn) {
  QByteArray bytes(BN_num_bytes(bn), '\0');
  BN_bn2bin(bn, reinterpret_cast<unsigned char *>(bytes.data()));
  // A number whose top bit is set gets a zero byte, or it would read as
  // negative.
  if (!bytes.isEmpty() && (uchar(bytes[0]) & 0x80)) bytes.prepend('\0');
  putString(out, bytes);
}

struct Bn {
  BIGNUM *p = nullptr;
  Bn() = default;
  explicit Bn(const QByteArray &bytes)
      : p(BN_bin2bn(reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<int>(bytes.size()), nullptr)) {}
  ~Bn() { BN_clear_free(p); }
  Bn(const Bn &) = delete;
  Bn &operator=(const Bn &) = delete;
};

// An RSA key from the numbers OpenSSH's format keeps.
EVP_PKEY *rsaFromNumbers(const QByteArray &nBytes, const QByteArray &eBytes, const QByteArray &dBytes,
                         const QByteArray &iqmpBytes, const QByteArray &pBytes, const QByteArray &qBytes) {
  Bn n(nBytes), e(eBytes), d(dBytes), iqmp(iqmpBytes), p(pBytes), q(qBytes), dp, dq, p1, q1;
  dp.p = BN_new();
  dq.p = BN_new();
  p1.p = BN_dup(p.p);
  q1.p = BN_dup(q.p);
  BN_CTX *ctx = BN_CTX_new();
  EVP_PKEY *key = nullptr;
  OSSL_PARAM_BLD *build = OSSL_PARAM_BLD_new();
  OSSL_PARAM *params = nullptr;
  EVP_PKEY_CTX *make = nullptr;
  if (ctx && build && n.p && e.p && d.p && iqmp.p && p.p && q.p && dp.p && dq.p && p1.p && q1.p &&
      BN_sub_word(p1.p, 1) && BN_sub_word(q1.p, 1) && BN_mod(dp.p, d.p, p1.p, ctx) && BN_mod(dq.p, d.p, q1.p, ctx) &&
      OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_N, n.p) &&
      OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_E, e.p) &&
      OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_D, d.p) &&
      OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_FACTOR1, p.p) &&
      OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_FACTOR2, q.p) &&
      OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_EXPONENT1, dp.p) &&
      OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_EXPONENT2, dq.p) &&
      OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_COEFFICIENT1, iqmp.p) &&
      (params = OSSL_PARAM_BLD_to_param(build)) && (make = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr)) &&
      EVP_PKEY_fromdata_init(make) > 0) {
    if (EVP_PKEY_fromdata(make, &key, EVP_PKEY_KEYPAIR, params) <= 0) key = nullptr;
  }
  EVP_PKEY_CTX_free(make);
  OSSL_PARAM_free(params);
  OSSL_PARAM_BLD_free(build);
  BN_CTX_free(ctx);
  return key;
}

struct KeyCipher {
  const char *name;
  const EVP_CIPHER *(*cipher)();
  int keyLength;
};

const KeyCipher *keyCipher(const QByteArray &name) {
  static const KeyCipher ciphers[] = {
      {"aes256-ctr", EVP_aes_256_ctr, 32}, {"aes192-ctr", EVP_aes_192_ctr, 24}, {"aes128-ctr", EVP_aes_128_ctr, 16},
      {"aes256-cbc", EVP_aes_256_cbc, 32}, {"aes192-cbc", EVP_aes_192_cbc, 24}, {"aes128-cbc", EVP_aes_128_cbc, 16},
  };
  for (const KeyCipher &c : ciphers)
    if (name == c.name) return &c;
  return nullptr;
}

// Opens the secret part with the passphrase: bcrypt makes the key and the
// counter or IV of the AES that protects it.
bool decryptSecret(OpenSshKeyParts &file, const QByteArray &passphrase) {
  const KeyCipher *c = keyCipher(file.cipher);
  Wire options(file.kdfOptions);
  const QByteArray salt = options.string();
  const quint32 rounds = options.u32();
  if (!c || file.kdf != "bcrypt" || !options.ok() || file.secret.size() % 16 != 0) return false;
  QByteArray derived = BcryptPbkdf(passphrase, salt, rounds, c->keyLength + 16);
  if (derived.isEmpty()) return false;
  QByteArray plain(file.secret.size(), '\0');
  EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
  int n = 0, last = 0;
  const auto *key = reinterpret_cast<const unsigned char *>(derived.constData());
  const bool ok = ctx && EVP_DecryptInit_ex(ctx, c->cipher(), nullptr, key, key + c->keyLength) > 0 &&
                  EVP_CIPHER_CTX_set_padding(ctx, 0) > 0 &&
                  EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(plain.data()), &n,
                                    reinterpret_cast<const unsigned char *>(file.secret.constData()),
                                    static_cast<int>(file.secret.size())) > 0 &&
                  EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(plain.data()) + n, &last) > 0;
  EVP_CIPHER_CTX_free(ctx);
  derived.fill('\0');
  file.secret.fill('\0');
  file.secret = plain;
  plain.fill('\0');
  return ok;
}

EVP_PKEY *readOpenSshRsa(const QByteArray &text, const QByteArray &passphrase, QString &why, bool *wrongPassphrase) {
  OpenSshKeyParts file = SplitOpenSshKey(text);
  if (!file.ok) {
    why = QStringLiteral("it is not a key file");
    return nullptr;
  }
  if (file.cipher != "none" && !decryptSecret(file, passphrase)) {
    why = keyCipher(file.cipher) && file.kdf == "bcrypt"
              ? QStringLiteral("it could not be opened")
              : QStringLiteral("its protection is of a kind only ssh can open: add the key to ssh-agent with ssh-add");
    return nullptr;
  }
  Wire s(file.secret);
  const quint32 check1 = s.u32(), check2 = s.u32();
  // The two check numbers agree only when the passphrase was right.
  if (!s.ok() || check1 != check2) {
    if (wrongPassphrase) *wrongPassphrase = true;
    why = QStringLiteral("the passphrase is wrong");
    file.secret.fill('\0');
    return nullptr;
  }
  const QByteArray type = s.string();
  QByteArray n = s.string(), e = s.string(), d = s.string(), iqmp = s.string(), p = s.string(), q = s.string();
  EVP_PKEY *key = nullptr;
  if (s.ok() && type == "ssh-rsa") key = rsaFromNumbers(n, e, d, iqmp, p, q);
  for (QByteArray *secret : {&d, &iqmp, &p, &q, &file.secret}) secret->fill('\0');
  if (!key) why = QStringLiteral("it is not an RSA key file that can be read");
  return key;
}

bool sendAll(int fd, const QByteArray &bytes) {
  qsizetype sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += n;
  }
  return true;
}

bool receiveAll(int fd, char *into, qsizetype size) {
  qsizetype got = 0;
  while (got < size) {
    const ssize_t n = ::recv(fd, into + got, static_cast<size_t>(size - got), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += n;
  }
  return true;
}

}  // namespace

bool OpenSshKeyDecryptable(const QByteArray &text) {
  const OpenSshKeyParts file = SplitOpenSshKey(text);
  return file.ok && (file.cipher == "none" || (file.kdf == "bcrypt" && keyCipher(file.cipher)));
}

bool IsRsaKeyBlob(const QByteArray &blob) {
  Wire w(blob);
  return w.string() == "ssh-rsa" && w.ok();
}

QByteArray RsaSha2RequestBlob(const QByteArray &blob) {
  Wire w(blob);
  w.string();
  QByteArray out;
  putString(out, QByteArray(kRsaSha2));
  out.append(blob.right(w.remaining()));
  return out;
}

RsaPrivateKey::~RsaPrivateKey() { EVP_PKEY_free(static_cast<EVP_PKEY *>(m_key)); }

std::unique_ptr<RsaPrivateKey> RsaPrivateKey::Load(const QByteArray &text, const QByteArray &passphrase, QString &why,
                                                   bool *wrongPassphrase) {
  if (wrongPassphrase) *wrongPassphrase = false;
  EVP_PKEY *key = nullptr;
  if (text.contains("-----BEGIN OPENSSH PRIVATE KEY-----")) {
    key = readOpenSshRsa(text, passphrase, why, wrongPassphrase);
  } else {
    BIO *bio = BIO_new_mem_buf(text.constData(), static_cast<int>(text.size()));
    ERR_clear_error();
    // A passphrase always given (if empty), so OpenSSL never asks on a
    // terminal of its own.
    QByteArray secret = passphrase;
    key = bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, secret.data()) : nullptr;
    secret.fill('\0');
    BIO_free(bio);
    if (!key) {
      const unsigned long err = ERR_peek_last_error();
      const bool bad = ERR_GET_REASON(err) == EVP_R_BAD_DECRYPT || ERR_GET_REASON(err) == PEM_R_BAD_DECRYPT ||
                       ERR_GET_REASON(err) == PEM_R_BAD_PASSWORD_READ;
      if (wrongPassphrase) *wrongPassphrase = bad;
      why = bad ? QStringLiteral("the passphrase is wrong") : QStringLiteral("it is not a key file that can be read");
    }
    ERR_clear_error();
  }
  if (key && !EVP_PKEY_is_a(key, "RSA")) {
    EVP_PKEY_free(key);
    key = nullptr;
    why = QStringLiteral("it is not an RSA key");
  }
  if (!key) return nullptr;
  return std::unique_ptr<RsaPrivateKey>(new RsaPrivateKey(key));
}

QByteArray RsaPrivateKey::PublicBlob() const {
  BIGNUM *n = nullptr, *e = nullptr;
  QByteArray blob;
  auto *key = static_cast<EVP_PKEY *>(m_key);
  if (EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n) && EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_E, &e)) {
    putString(blob, QByteArray("ssh-rsa"));
    putNumber(blob, e);
    putNumber(blob, n);
  }
  BN_free(n);
  BN_free(e);
  return blob;
}

std::optional<QByteArray> RsaPrivateKey::Sign(const QByteArray &data) const {
  EVP_MD_CTX *ctx = EVP_MD_CTX_new();
  size_t length = 0;
  QByteArray signature;
  bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, static_cast<EVP_PKEY *>(m_key)) > 0 &&
            EVP_DigestSign(ctx, nullptr, &length, reinterpret_cast<const unsigned char *>(data.constData()),
                           static_cast<size_t>(data.size())) > 0;
  if (ok) {
    signature.resize(static_cast<qsizetype>(length));
    ok = EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(signature.data()), &length,
                        reinterpret_cast<const unsigned char *>(data.constData()), static_cast<size_t>(data.size())) > 0;
    signature.resize(static_cast<qsizetype>(length));
  }
  EVP_MD_CTX_free(ctx);
  if (!ok) return std::nullopt;
  return signature;
}

std::optional<QByteArray> AgentSignRsaSha2(const QByteArray &blob, const QByteArray &data) {
  constexpr char kSignRequest = 13, kSignResponse = 14;
  constexpr quint32 kRsaSha2_256Flag = 2;
  constexpr quint32 kMaxReply = 256 * 1024;
  const QByteArray path = qgetenv("SSH_AUTH_SOCK");
  sockaddr_un address{};
  if (path.isEmpty() || path.size() >= qsizetype(sizeof address.sun_path)) return std::nullopt;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  // An agent that asks its user to confirm each use may take a while; one
  // that never answers must not hold the program for ever.
  const timeval wait{120, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  QByteArray body(1, kSignRequest);
  putString(body, blob);
  putString(body, data);
  char flags[4];
  qToBigEndian(kRsaSha2_256Flag, flags);
  body.append(flags, 4);
  QByteArray request;
  putString(request, body);
  std::optional<QByteArray> result;
  char head[4];
  if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 && sendAll(fd, request) &&
      receiveAll(fd, head, 4)) {
    const quint32 length = qFromBigEndian<quint32>(head);
    QByteArray reply(length, '\0');
    if (length >= 1 && length <= kMaxReply && receiveAll(fd, reply.data(), length) && reply[0] == kSignResponse) {
      reply.remove(0, 1);
      Wire outer(reply);
      const QByteArray signature = outer.string();
      Wire inner(signature);
      const QByteArray type = inner.string();
      const QByteArray bare = inner.string();
      if (outer.ok() && inner.ok() && type == kRsaSha2) result = bare;
    }
  }
  ::close(fd);
  return result;
}

}  // namespace vx
