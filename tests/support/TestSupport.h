#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <ostream>

class QProcess;
class QTemporaryDir;

namespace vxtest {

// The source tree, for fixtures kept beside the tests.
QString sourceDir();

// A fresh folder for this test process; removed when the process ends.
QString scratchDir();

// Writes bytes to a file, creating its folder; true on success.
bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// A TCP port on 127.0.0.1 that nothing listens on at the moment of asking:
// the kernel picks it for a socket that is closed again at once. A server
// that a test starts on it should expect, rarely, to find it taken.
quint16 freeLoopbackPort();

// The first line a helper program (a server, an X server) prints on its
// standard output once it is ready, such as its port, trimmed; empty when
// none comes within `msecs`.
QByteArray firstOutputLine(QProcess &process, int msecs = 10000);

// While it lives, no file of this process may grow past `bytes`: writes
// beyond fail with EFBIG (SIGXFSZ is ignored), as on a disk that is full.
class FileSizeLimit final {
 public:
  explicit FileSizeLimit(qint64 bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit &) = delete;
  FileSizeLimit &operator=(const FileSizeLimit &) = delete;
  bool ok() const { return m_ok; }

 private:
  bool m_ok = false;
  quint64 m_saved = 0;
};

}  // namespace vxtest

// Readable failures for Qt types.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray &b, std::ostream *os) { *os << '"' << b.toStdString() << '"'; }
inline void PrintTo(const QSize &s, std::ostream *os) { *os << s.width() << 'x' << s.height(); }
QT_END_NAMESPACE
