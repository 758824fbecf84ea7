#include "publish/FileDigest.h"

#include "platform/SafeFile.h"

#include <QHash>

#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vx {

namespace {

constexpr qsizetype kChunk = 1 << 20;

struct DigestFree {
  void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};

// SHA-256 and line ends over pieces of a file.
class Digester {
 public:
  explicit Digester(bool text) : m_text(text), m_ctx(EVP_MD_CTX_new()) {
    m_ok = m_ctx && EVP_DigestInit_ex(m_ctx.get(), EVP_sha256(), nullptr) == 1;
  }
  void add(const char *data, qsizetype size) {
    // Once a step fails m_ok stays false, and finish() then gives no digest.
    m_ok = m_ok && EVP_DigestUpdate(m_ctx.get(), data, static_cast<size_t>(size)) == 1;
    m_size += size;
    if (!m_text) return;
    for (qsizetype i = 0; i < size; ++i) {
      if (data[i] != '\n') continue;
      ++m_digest.LineFeeds;
      // A CR LF pair can be split between two pieces: when one ends in \r and the next begins with
      // \n, m_lastWasCr still makes it count.
      if (i > 0 ? data[i - 1] == '\r' : m_lastWasCr) ++m_digest.CrLfs;
    }
    if (size > 0) m_lastWasCr = data[size - 1] == '\r';
  }
  TFileDigest finish(const QDateTime &modified) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    m_ok = m_ok && EVP_DigestFinal_ex(m_ctx.get(), md, &length) == 1;
    m_digest.Ok = m_ok;
    m_digest.Size = m_size;
    m_digest.Modified = modified;
    if (m_ok) m_digest.Sha256 = QByteArray(reinterpret_cast<const char *>(md), length).toHex();
    return m_digest;
  }

 private:
  bool m_text;
  bool m_ok = false;
  bool m_lastWasCr = false;
  qint64 m_size = 0;
  TFileDigest m_digest;
  std::unique_ptr<EVP_MD_CTX, DigestFree> m_ctx;
};

// A file by what it is on the disk, not by its name: a name swapped for
// another file (a link put in its place) is another key. The change time
// moves with every write, whatever the modification time is set back to.
struct CacheKey {
  quint64 device = 0;
  quint64 inode = 0;
  qint64 size = 0;
  qint64 mtimeNs = 0;
  qint64 ctimeNs = 0;
  bool text = false;
  bool operator==(const CacheKey &) const = default;
};

size_t qHash(const CacheKey &k, size_t seed = 0) {
  return qHashMulti(seed, k.device, k.inode, k.size, k.mtimeNs, k.ctimeNs, k.text);
}

qint64 nanoseconds(const timespec &t) { return static_cast<qint64>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

// The digests of this run, by file and its state on the disk: the send
// step lists a page's files each time it shows them, the upload follows.
QHash<CacheKey, TFileDigest> &cache() {
  static QHash<CacheKey, TFileDigest> c;
  return c;
}

// One file's digest, from the cache when it was read unchanged before;
// `fresh` when it was read now. Safe on several threads at once while
// nothing is added to the cache.
struct Reading {
  CacheKey key;
  TFileDigest digest;
  bool fresh = false;
};

// The file open on `fd`, read from its start with its offset left alone.
Reading readOpenFile(int fd, bool text) {
  Reading r;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return r;
  r.key = {static_cast<quint64>(st.st_dev),  static_cast<quint64>(st.st_ino), static_cast<qint64>(st.st_size),
           nanoseconds(st.st_mtim), nanoseconds(st.st_ctim), text};
  const QHash<CacheKey, TFileDigest> &known = cache();
  if (const auto it = known.constFind(r.key); it != known.constEnd()) {
    r.digest = *it;
    return r;
  }
  const QDateTime modified = QDateTime::fromMSecsSinceEpoch(r.key.mtimeNs / 1000000, Qt::UTC);
  Digester d(text);
  QByteArray buffer(static_cast<qsizetype>(qMin<qint64>(kChunk, qMax<qint64>(st.st_size, 1))), Qt::Uninitialized);
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buffer.data(), static_cast<size_t>(buffer.size()), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return r;
    if (n == 0) break;
    d.add(buffer.constData(), n);
    at += n;
  }
  r.digest = d.finish(modified);
  r.fresh = r.digest.Ok;
  return r;
}

Reading readDigest(const QString &path, bool text) {
  RegularFile file(path);
  return file.isOpen() ? readOpenFile(file.fd(), text) : Reading();
}

TFileDigest kept(const Reading &r) {
  if (r.fresh) cache().insert(r.key, r.digest);
  return r.digest;
}

// Files a thread takes at least: fewer are not worth one.
constexpr qsizetype kFilesPerThread = 16;
constexpr unsigned kMostThreads = 8;

}  // namespace

void ForgetFileDigests() { cache().clear(); }

TFileDigest DigestBytes(const QByteArray &bytes, const QDateTime &modified, bool text) {
  Digester d(text);
  d.add(bytes.constData(), bytes.size());
  return d.finish(modified);
}

TFileDigest DigestFile(const QString &path, bool text) { return kept(readDigest(path, text)); }

TFileDigest DigestOpenFile(int fd, bool text) { return kept(readOpenFile(fd, text)); }

QList<TFileDigest> DigestFiles(const QList<std::pair<QString, bool>> &files) {
  std::vector<Reading> readings(static_cast<size_t>(files.size()));
  std::atomic<qsizetype> next{0};
  const auto work = [&] {
    for (qsizetype i; (i = next++) < files.size();)
      readings[static_cast<size_t>(i)] = readDigest(files[i].first, files[i].second);
  };
  const unsigned threads = static_cast<unsigned>(std::clamp<qsizetype>(
      files.size() / kFilesPerThread, 1, std::min(kMostThreads, std::max(1u, std::thread::hardware_concurrency()))));
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (std::thread &h : helpers) h.join();
  QList<TFileDigest> digests;
  digests.reserve(files.size());
  for (const Reading &r : readings) digests.append(kept(r));
  return digests;
}

}  // namespace vx
