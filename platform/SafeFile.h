#pragma once

// Reading and replacing the user's files without ever losing one.
//
// Every file the program replaces (pages, templates, thumbnails, HTML files,
// settings, the style list, copied pictures and sounds) is written beside
// itself under a temporary name, every write checked, synced to the disk,
// and only then renamed over the old file, whose folder is synced after the
// rename. Whatever fails before the rename (a full disk, a file size limit,
// a read-only folder, an I/O error) leaves the old file exactly as it was
// and removes the temporary one.
//
// Only regular files are read or replaced: a FIFO would block the program
// for ever, a device would be read without end, and renaming over either
// would destroy it.
//
// Each function leaves errno telling why it failed.

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace vx {

// Writes `bytes` as the new content of `fileName`. A file that exists keeps
// its permissions, a new one gets `newFileMode` less the umask, unless
// `exactMode` is given, which both get exactly. A symbolic link is followed:
// the file it names is replaced and the link stays. False (with the old
// file untouched) when anything failed before the rename; false after it
// only when the folder could not be synced, the new content then being in
// place.
bool WriteFileAtomically(const QString &fileName, const QByteArray &bytes,
                         std::optional<mode_t> exactMode = std::nullopt);

// Copies the regular file `from` over `to` the same way.
bool CopyFileAtomically(const QString &from, const QString &to);

// A whole file as read from the disk.
struct FileContents {
  enum class Status {
    Ok,          // `bytes` holds every byte of the file
    Missing,     // nothing by that name (or a dangling link)
    NotRegular,  // a folder, FIFO, socket or device: never opened
    Failed,      // it exists but could not be read whole (see `error`)
  };
  Status status = Status::Missing;
  QByteArray bytes;
  int error = 0;  // errno of the failure

  bool ok() const { return status == Status::Ok; }
};

// Reads a regular file whole, to its end even when its size said less.
FileContents ReadRegularFile(const QString &fileName);

// A regular file open for reading, for readers that take it a piece at a
// time; anything else is never opened.
class RegularFile final {
 public:
  explicit RegularFile(const QString &fileName);
  ~RegularFile();
  RegularFile(const RegularFile &) = delete;
  RegularFile &operator=(const RegularFile &) = delete;

  bool isOpen() const { return m_fd >= 0; }
  int fd() const { return m_fd; }
  // The size when it was opened.
  qint64 size() const { return m_size; }
  // Missing, NotRegular or Failed when it is not open; Ok when it is.
  FileContents::Status status() const { return m_status; }
  int error() const { return m_error; }

 private:
  int m_fd = -1;
  qint64 m_size = 0;
  FileContents::Status m_status = FileContents::Status::Missing;
  int m_error = 0;
};

// Reads up to `size` bytes from `fd`; fewer only at the end of the file, -1
// (errno set) on an error.
qsizetype ReadFully(int fd, char *data, qsizetype size);

// Creates `folder` and any missing parents, each new one with `mode` less
// the umask (0700 for folders only the user may see). True when it exists
// as a folder afterwards.
bool MakeFolderPath(const QString &folder, mode_t mode);

// The system's words for an errno value, for a message that says why a file
// could not be written ("No space left on device").
QString errnoText(int error);

}  // namespace vx
