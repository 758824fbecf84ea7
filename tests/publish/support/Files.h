#pragma once

// Files for upload tests: bytes of their own, and what a server's folder
// holds.

#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QRandomGenerator>
#include <QString>

namespace publishtest {

inline QByteArray randomBytes(qsizetype size, quint32 seed) {
  QByteArray b(size, Qt::Uninitialized);
  QRandomGenerator g(seed);
  for (qsizetype i = 0; i < size; ++i) b[i] = static_cast<char>(g.bounded(256));
  return b;
}

// Every file under a folder, relative name -> bytes.
inline QMap<QString, QByteArray> tree(const QString &root) {
  QMap<QString, QByteArray> out;
  QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    out[path.mid(root.size() + 1)] = vxtest::readFile(path);
  }
  return out;
}

}  // namespace publishtest
