/*
 * Opens or creates a file and holds an exclusive flock on it for the object's lifetime.
 */
#include "platform/FileLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx {

FileLock::FileLock(const QString &path, Wait wait) {
  // Never blocks on, nor follows, something else put in its place.
  m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  struct stat st;
  if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(m_fd);
    // Keeps the destructor from closing the descriptor again.
    m_fd = -1;
  }
  if (m_fd < 0) return;
  const int how = wait == Wait::Yes ? LOCK_EX : LOCK_EX | LOCK_NB;
  while (::flock(m_fd, how) != 0) {
    if (errno == EINTR) continue;
    // Separates a lock held elsewhere from other failures; either way m_held keeps its initial
    // value.
    m_busy = errno == EWOULDBLOCK;
    return;
  }
  m_held = true;
}

FileLock::~FileLock() {
  // Closing releases the lock; the file itself stays.
  if (m_fd >= 0) ::close(m_fd);
}

}  // namespace vx
