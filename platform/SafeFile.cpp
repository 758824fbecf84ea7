#include "platform/SafeFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx {

namespace {

// Restores errno when it goes out of scope, so clean-up after a failure
// does not hide why it failed.
class KeepErrno final {
 public:
  KeepErrno() : m_saved(errno) {}
  ~KeepErrno() { errno = m_saved; }

 private:
  int m_saved;
};

QByteArray folderOf(const QByteArray &path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return QByteArrayLiteral(".");
  return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The file a write to `path` must replace: symbolic links followed, so a
// linked settings file stays linked. A path that does not exist (or a link
// to nothing) names the file to create.
std::optional<QByteArray> resolveLinks(QByteArray path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) {
      if (errno == ENOENT) return path;
      return std::nullopt;
    }
    if (!S_ISLNK(st.st_mode)) return path;
    QByteArray link(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(path.constData(), link.data(), static_cast<size_t>(link.size()));
    if (n < 0) return std::nullopt;
    if (n >= link.size()) {
      errno = ENAMETOOLONG;
      return std::nullopt;
    }
    link.truncate(n);
    path = link.startsWith('/') ? link : folderOf(path) + '/' + link;
  }
  errno = ELOOP;
  return std::nullopt;
}

// Under a file size limit, a write past it ends the program unless SIGXFSZ
// is ignored; ignored, the write fails like one to a full disk and the user
// keeps the page. A handler someone set is left alone.
void ignoreFileSizeSignal() {
  struct sigaction current {};
  if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) ::signal(SIGXFSZ, SIG_IGN);
}

bool writeAll(int fd, const char *data, qsizetype size) {
  while (size > 0) {
    const size_t chunk = static_cast<size_t>(qMin<qsizetype>(size, qsizetype(1) << 30));
    const ssize_t n = ::write(fd, data, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

bool syncFd(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// A new file beside the one it will replace: written, synced, then renamed
// over it. Dropped unfinished, it takes its temporary file with it.
class AtomicWriter final {
 public:
  AtomicWriter() = default;
  AtomicWriter(const AtomicWriter &) = delete;
  AtomicWriter &operator=(const AtomicWriter &) = delete;
  ~AtomicWriter() { abandon(); }

  bool open(const QString &fileName, std::optional<mode_t> exactMode) {
    ignoreFileSizeSignal();
    const auto target = resolveLinks(QFile::encodeName(fileName));
    if (!target) return false;
    m_target = *target;
    struct stat old;
    const bool exists = ::stat(m_target.constData(), &old) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists && !S_ISREG(old.st_mode)) {
      errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
      return false;
    }
    m_mode = exactMode ? exactMode : exists ? std::optional<mode_t>(old.st_mode & 07777) : std::nullopt;

    const QByteArray folder = folderOf(m_target);
    QByteArray base = m_target.mid(m_target.lastIndexOf('/') + 1);
    // Room in the name for the suffix below.
    if (base.size() > NAME_MAX - 8) base.truncate(NAME_MAX - 8);
    for (int attempt = 0; attempt < 100; ++attempt) {
      QByteArray suffix(6, Qt::Uninitialized);
      static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
      for (char &c : suffix) c = kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))];
      m_temp = folder + '/' + base + '~' + suffix;
      // A file that will get a mode of its own starts readable by the user
      // only; a new one gets the usual mode less the umask.
      m_fd = ::open(m_temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_mode ? 0600 : 0666);
      if (m_fd >= 0) return true;
      if (errno != EEXIST) break;
    }
    m_temp.clear();
    return false;
  }

  bool write(const char *data, qsizetype size) { return m_fd >= 0 && writeAll(m_fd, data, size); }

  bool commit() {
    if (m_fd < 0) return false;
    if (m_mode && ::fchmod(m_fd, *m_mode) != 0) return false;
    if (!syncFd(m_fd)) return false;
    const int fd = m_fd;
    m_fd = -1;
    // On Linux the descriptor is gone even when close reports EINTR, and
    // any error of the data written has been seen by fsync already.
    if (::close(fd) != 0 && errno != EINTR) return false;
    if (::rename(m_temp.constData(), m_target.constData()) != 0) return false;
    m_temp.clear();
    return syncFolder();
  }

 private:
  bool syncFolder() {
    const int dir = ::open(folderOf(m_target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder the user may write but not read cannot be opened to sync;
    // the rename itself has been done.
    if (dir < 0) return true;
    bool ok = syncFd(dir);
    // Some file systems cannot sync a folder at all.
    if (!ok && (errno == EINVAL || errno == EROFS || errno == EOPNOTSUPP)) ok = true;
    KeepErrno keep;
    ::close(dir);
    return ok;
  }

  void abandon() {
    KeepErrno keep;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_temp.isEmpty()) ::unlink(m_temp.constData());
    m_temp.clear();
  }

  QByteArray m_target;
  QByteArray m_temp;
  int m_fd = -1;
  std::optional<mode_t> m_mode;
};

// Opens a regular file for reading. Anything else is refused before it is
// opened (opening a device may act on it), and checked again once open in
// case the name was swapped meanwhile.
int openRegular(const QByteArray &path, FileContents::Status &status) {
  struct stat st;
  if (::stat(path.constData(), &st) != 0) {
    status = (errno == ENOENT || errno == ENOTDIR) ? FileContents::Status::Missing : FileContents::Status::Failed;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    status = FileContents::Status::NotRegular;
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    status = errno == ENOENT ? FileContents::Status::Missing : FileContents::Status::Failed;
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    status = FileContents::Status::NotRegular;
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  status = FileContents::Status::Ok;
  return fd;
}

}  // namespace

bool WriteFileAtomically(const QString &fileName, const QByteArray &bytes, std::optional<mode_t> exactMode) {
  AtomicWriter out;
  return out.open(fileName, exactMode) && out.write(bytes.constData(), bytes.size()) && out.commit();
}

bool CopyFileAtomically(const QString &from, const QString &to) {
  const RegularFile in(from);
  if (!in.isOpen()) {
    errno = in.error();
    return false;
  }
  AtomicWriter out;
  if (!out.open(to, std::nullopt)) return false;
  QByteArray buffer(1 << 20, Qt::Uninitialized);
  for (;;) {
    const qsizetype n = ReadFully(in.fd(), buffer.data(), buffer.size());
    if (n < 0 || !out.write(buffer.constData(), n)) return false;
    if (n < buffer.size()) break;
  }
  return out.commit();
}

qsizetype ReadFully(int fd, char *data, qsizetype size) {
  qsizetype done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, data + done, static_cast<size_t>(qMin<qsizetype>(size - done, 1 << 30)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

RegularFile::RegularFile(const QString &fileName) {
  m_fd = openRegular(QFile::encodeName(fileName), m_status);
  if (m_fd < 0) {
    m_error = errno;
    return;
  }
  struct stat st;
  m_size = ::fstat(m_fd, &st) == 0 ? st.st_size : 0;
}

RegularFile::~RegularFile() {
  KeepErrno keep;
  if (m_fd >= 0) ::close(m_fd);
}

FileContents ReadRegularFile(const QString &fileName) {
  FileContents result;
  const RegularFile file(fileName);
  result.status = file.status();
  result.error = file.error();
  if (!file.isOpen()) return result;
  // Files in /proc say 0 and hold more: read to the end whatever the size.
  qsizetype capacity = file.size() > 0 ? static_cast<qsizetype>(file.size()) + 1 : 4096;
  QByteArray bytes(capacity, Qt::Uninitialized);
  qsizetype size = 0;
  for (;;) {
    const qsizetype n = ReadFully(file.fd(), bytes.data() + size, capacity - size);
    if (n < 0) {
      result.status = FileContents::Status::Failed;
      result.error = errno;
      return result;
    }
    size += n;
    if (size < capacity) break;
    capacity *= 2;
    bytes.resize(capacity);
  }
  bytes.truncate(size);
  result.bytes = std::move(bytes);
  return result;
}

bool MakeFolderPath(const QString &folder, mode_t mode) {
  const QByteArray path = QFile::encodeName(folder);
  if (path.isEmpty()) {
    errno = ENOENT;
    return false;
  }
  for (qsizetype at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') continue;
    const QByteArray part = path.left(at);
    if (::mkdir(part.constData(), mode) == 0) continue;
    if (errno != EEXIST) return false;
    struct stat st;
    if (::stat(part.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
      errno = ENOTDIR;
      return false;
    }
  }
  return true;
}

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace vx
