#pragma once

// An exclusive lock shared by every copy of the program, on a lock file
// (flock): held until the object goes, and released by the system when the
// holder ends, even if it crashes. The lock file is never followed as a
// link, nor opened when it is something other than a regular file.

#include <QString>

namespace vx {

class FileLock final {
 public:
  enum class Wait { Yes, No };
  // Takes the lock on `path` (made, mode 0600, when missing); with
  // Wait::No only when nobody holds it.
  explicit FileLock(const QString &path, Wait wait = Wait::Yes);
  ~FileLock();
  FileLock(const FileLock &) = delete;
  FileLock &operator=(const FileLock &) = delete;

  bool ok() const { return m_held; }
  // Not taken because another holds it (Wait::No), rather than because the
  // lock file could not be made or opened.
  bool busy() const { return m_busy; }

 private:
  int m_fd = -1;
  bool m_held = false;
  bool m_busy = false;
};

}  // namespace vx
