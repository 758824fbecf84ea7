/*
 * Replaces files through QSaveFile, so the target changes only at commit() and a failure before
 * that leaves it alone.
 */
#include "document/FileWrite.h"

#include <QFile>
#include <QSaveFile>

namespace vx {

bool WriteFileAtomically(const QString &fileName, const QByteArray &bytes) {
  QSaveFile f(fileName);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

bool CopyFileAtomically(const QString &from, const QString &to) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QSaveFile out(to);
  if (!out.open(QIODevice::WriteOnly)) return false;
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(1 << 16);
    // The input was not at its end, so an empty chunk means the read failed; going on to commit
    // would replace `to` with a cut-short copy.
    if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
      out.cancelWriting();
      return false;
    }
  }
  return out.commit();
}

}  // namespace vx
