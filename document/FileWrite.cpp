#include "document/FileWrite.h"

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

}  // namespace vx
