#include "publish/OpenedFile.h"

#include "app/Strings.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace vx {

TOpenedFile::TOpenedFile(const QString &path, const QString &canonicalFolder) : m_file(path) {
  if (!m_file.isOpen()) {
    m_refusal = m_file.status() == FileContents::Status::Missing ? LoadStr(215) : LoadStr(278);
    return;
  }
  // Where the file opened lies: the kernel's own name for it, not the one
  // given, which may have become something else since it was checked.
  const QString real = QFileInfo(this->path()).canonicalFilePath();
  if (real.isEmpty() || canonicalFolder.isEmpty() || !real.startsWith(canonicalFolder + QLatin1Char('/')))
    m_refusal = LoadStr(214);
}

QString TOpenedFile::path() const { return QStringLiteral("/proc/self/fd/%1").arg(m_file.fd()); }

TFileDigest TOpenedFile::digest(bool text) const {
  if (!ok()) return {};
  return DigestOpenFile(m_file.fd(), text);
}

QByteArray TOpenedFile::bytes() const {
  if (!ok()) return {};
  QByteArray out;
  char buffer[64 * 1024];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(m_file.fd(), buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {};
    if (n == 0) return out;
    out.append(buffer, n);
    at += n;
  }
}

}  // namespace vx
