#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

class QTemporaryDir;

namespace vxtest {

// The source tree, for fixtures kept beside the tests.
QString sourceDir();

// A fresh folder for this test process; removed when the process ends.
QString scratchDir();

// Writes bytes to a file, creating its folder; true on success.
bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

}  // namespace vxtest

// Readable failures for Qt types.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray &b, std::ostream *os) { *os << '"' << b.toStdString() << '"'; }
QT_END_NAMESPACE
