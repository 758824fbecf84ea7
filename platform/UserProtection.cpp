/*
 * Seals texts with AES-256-GCM under a per-user key file and opens them again. protectText() has
 * userKey() read or make the key, passes the UTF-8 bytes to seal() and returns marker plus base64;
 * unprotectText() goes the other way but makes no key. keyFileState() inspects the file without
 * changing it. The key is read from disk on each call, so copies of the program meet only in the
 * file system, where makeKeyFile() settles which key wins.
 */
#include "platform/UserProtection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::UserProtection {

namespace {

// The key size is also the exact file size readKeyFile() accepts. Nonce and tag sizes fix where
// openSealed() cuts a stored value, so changing them makes existing values unreadable.
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
// Bound into every tag, so a value sealed by another program under the
// same key never opens here.
constexpr char kContext[] = "Vornix Express stored secret";

// The result is often a temporary whose constData() goes straight into a system call; it lives
// until that full expression ends, so the pointer must not be kept.
QByteArray encodedPath(const QString &path) { return QFile::encodeName(path); }

// The whole file behind `fd`, when it is a key: a regular file of this user
// holding exactly the key's bytes. Looser modes are tightened.
enum class KeyRead { Ok, Damaged, Refused };
// The checks use the open descriptor, not the path, so the file checked is the file read. The two
// failures matter to userKey(): Damaged may lead to replacement, Refused ends the call.
KeyRead readKeyFile(int fd, QByteArray &key) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return KeyRead::Refused;
  // Mode 0640 masked with 077 leaves 040, so the file is set to 0600 before its bytes are used.
  if ((st.st_mode & 077) != 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) return KeyRead::Refused;
  if (st.st_size != kKeySize) return KeyRead::Damaged;
  key.resize(kKeySize);
  qsizetype got = 0;
  while (got < kKeySize) {
    const ssize_t n = ::read(fd, key.data() + got, static_cast<size_t>(kKeySize - got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return KeyRead::Damaged;
    got += n;
  }
  return KeyRead::Ok;
}

bool writeAll(int fd, const QByteArray &bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

// Makes a new key file: written whole to a private temporary file, then
// linked in under the key's name, which fails when another copy of the
// program made one meanwhile (that one is used then).
enum class KeyMake { Made, Exists, Failed };
// On Exists, `key` holds random bytes that match no key file; the caller has to discard them and
// read the winner's file.
KeyMake makeKeyFile(const QString &path, QByteArray &key) {
  key.resize(kKeySize);
  if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), kKeySize) != 1) return KeyMake::Failed;
  QByteArray temp = encodedPath(path + QStringLiteral(".new-XXXXXX"));
  const int fd = ::mkstemp(temp.data());  // mode 0600
  if (fd < 0) return KeyMake::Failed;
  const bool written = writeAll(fd, key) && ::fsync(fd) == 0;
  ::close(fd);
  KeyMake result = KeyMake::Failed;
  if (written) {
    // Unlike rename(), link() will not replace an existing name, so a key already in use is not
    // overwritten. Hard links cannot cross file systems, hence the temporary file in the same
    // folder.
    if (::link(temp.constData(), encodedPath(path).constData()) == 0)
      result = KeyMake::Made;
    else if (errno == EEXIST)
      result = KeyMake::Exists;
  }
  ::unlink(temp.constData());
  if (result == KeyMake::Made) {
    // The new name must survive a crash before anything is sealed with it.
    const int dir = ::open(encodedPath(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return result;
}

// This user's key; with `create`, made when there is none. A damaged key
// file is replaced (and kept beside itself as "key.bad") only when the
// caller says nothing needs it. A key file of another user, or a link, is
// never used.
std::optional<QByteArray> userKey(bool create, DamagedKey damaged = DamagedKey::Keep) {
  const QString path = keyFilePath();
  // Three rounds cover a damaged file plus a lost race: the first moves the file aside, the second
  // finds none but is beaten to making one, the third reads the winner's key.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // A link fails with ELOOP rather than ENOENT, so no key is made in its place. O_NONBLOCK keeps
    // a FIFO of this name from blocking the open; readKeyFile() then refuses it.
    const int fd = ::open(encodedPath(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      QByteArray key;
      const KeyRead r = readKeyFile(fd, key);
      ::close(fd);
      if (r == KeyRead::Ok) return key;
      if (r == KeyRead::Refused || !create || damaged == DamagedKey::Keep) return std::nullopt;
      // The next round finds no file and makes a new key. An earlier ".bad" file is replaced by
      // this rename.
      if (::rename(encodedPath(path).constData(), encodedPath(path + QStringLiteral(".bad")).constData()) != 0)
        return std::nullopt;
      continue;
    }
    if (errno != ENOENT || !create) return std::nullopt;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(folder)) {
      // Parent folders get default permissions; the key's own folder is made with 0700 at most. If
      // either step fails, makeKeyFile() cannot create its temporary file and reports Failed.
      QDir().mkpath(QFileInfo(folder).absolutePath());
      ::mkdir(encodedPath(folder).constData(), S_IRWXU);
    }
    QByteArray key;
    switch (makeKeyFile(path, key)) {
      case KeyMake::Made: return key;
      case KeyMake::Exists: continue;  // read the other copy's key
      case KeyMake::Failed: return std::nullopt;
    }
  }
  return std::nullopt;
}

struct CipherFree {
  void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

const unsigned char *bytes(const QByteArray &b) { return reinterpret_cast<const unsigned char *>(b.constData()); }
unsigned char *bytes(QByteArray &b) { return reinterpret_cast<unsigned char *>(b.data()); }

// Each call needs a fresh nonce, since GCM breaks down when one repeats under the same key. The
// cipher text is as long as the input: 10 bytes give 12 + 10 + 16 = 38.
std::optional<QByteArray> seal(const QByteArray &key, const QByteArray &plain) {
  QByteArray nonce(kNonceSize, Qt::Uninitialized);
  if (RAND_bytes(bytes(nonce), kNonceSize) != 1) return std::nullopt;
  Cipher c(EVP_CIPHER_CTX_new());
  int len = 0;
  QByteArray out(plain.size(), Qt::Uninitialized);
  QByteArray tag(kTagSize, Qt::Uninitialized);
  // The order is fixed: nonce length before key and nonce, context before text, tag after the
  // final step. A null output marks the context as authenticated but not encrypted; the `len` it
  // sets is overwritten by the text's update.
  if (!c || EVP_EncryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
      EVP_EncryptInit_ex(c.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1 ||
      EVP_EncryptUpdate(c.get(), nullptr, &len, reinterpret_cast<const unsigned char *>(kContext),
                        sizeof kContext - 1) != 1 ||
      EVP_EncryptUpdate(c.get(), bytes(out), &len, bytes(plain), static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(c.get(), bytes(out) + len, &len) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) != 1)
    return std::nullopt;
  return nonce + out + tag;
}

std::optional<QByteArray> openSealed(const QByteArray &key, const QByteArray &sealed) {
  // An empty text seals to 28 bytes; anything shorter would give a negative body length below.
  if (sealed.size() < kNonceSize + kTagSize) return std::nullopt;
  const QByteArray nonce = sealed.left(kNonceSize);
  const QByteArray body = sealed.mid(kNonceSize, sealed.size() - kNonceSize - kTagSize);
  QByteArray tag = sealed.right(kTagSize);
  Cipher c(EVP_CIPHER_CTX_new());
  int len = 0;
  QByteArray out(body.size(), Qt::Uninitialized);
  // The bytes in `out` are unverified until the final step has compared the tag, so it is returned
  // only after the whole chain succeeds.
  if (!c || EVP_DecryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
      EVP_DecryptInit_ex(c.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1 ||
      EVP_DecryptUpdate(c.get(), nullptr, &len, reinterpret_cast<const unsigned char *>(kContext),
                        sizeof kContext - 1) != 1 ||
      EVP_DecryptUpdate(c.get(), bytes(out), &len, bytes(body), static_cast<int>(body.size())) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1 ||
      EVP_DecryptFinal_ex(c.get(), bytes(out) + len, &len) != 1)
    return std::nullopt;
  return out;
}

}  // namespace

QString keyFilePath() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
  return config + QStringLiteral("/Vantrel/key");
}

bool isProtectedText(const QString &text) { return text.startsWith(QLatin1String(kMarker)); }

KeyFileState keyFileState() {
  KeyFileState state;
  const QByteArray path = encodedPath(keyFilePath());
  struct stat st {};
  // lstat() describes a link itself, not its target, so the Link case can be told apart.
  if (::lstat(path.constData(), &st) != 0) {
    state.kind = errno == ENOENT ? KeyFileState::Kind::Missing : KeyFileState::Kind::Unreadable;
    state.error = errno;
    return state;
  }
  if (S_ISLNK(st.st_mode)) {
    state.kind = KeyFileState::Kind::Link;
  } else if (!S_ISREG(st.st_mode)) {
    state.kind = KeyFileState::Kind::Folder;
  } else if (st.st_uid != ::geteuid()) {
    state.kind = KeyFileState::Kind::NotOurs;
  } else if (st.st_size != kKeySize) {
    state.kind = KeyFileState::Kind::Damaged;
    state.size = st.st_size;
  } else {
    // Even the owner may lack read permission, so an open is tried; the content is not read.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    state.kind = fd >= 0 ? KeyFileState::Kind::Ok : KeyFileState::Kind::Unreadable;
    state.error = fd >= 0 ? 0 : errno;
    if (fd >= 0) ::close(fd);
  }
  return state;
}

std::optional<QString> protectText(const QString &clear, DamagedKey damaged) {
  const std::optional<QByteArray> key = userKey(true, damaged);
  if (!key) return std::nullopt;
  const std::optional<QByteArray> sealed = seal(*key, clear.toUtf8());
  if (!sealed) return std::nullopt;
  return QLatin1String(kMarker) + QString::fromLatin1(sealed->toBase64());
}

std::optional<QString> unprotectText(const QString &text) {
  if (!isProtectedText(text)) return std::nullopt;
  // The marker has 5 characters, but sizeof also counts its closing zero: 6 - 1 = 5.
  const auto decoded = QByteArray::fromBase64Encoding(text.mid(int(sizeof kMarker) - 1).toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  // A newly made key could not open an existing value, so none is created here.
  const std::optional<QByteArray> key = userKey(false);
  if (!key) return std::nullopt;
  const std::optional<QByteArray> plain = openSealed(*key, *decoded);
  if (!plain) return std::nullopt;
  return QString::fromUtf8(*plain);
}

void KeepSecretsOutOfCoreDumps() { ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0); }

}  // namespace vx::UserProtection
