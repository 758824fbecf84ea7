#pragma once

#include <QByteArray>
#include <QString>

namespace vx {

// Writes `bytes` to a temporary file beside `fileName` and renames it over
// `fileName` only when everything was written, so a failed save leaves the
// previous file as it was. True on success.
bool WriteFileAtomically(const QString &fileName, const QByteArray &bytes);

// Copies `from` over `to` the same way: the old `to` stays until the copy is
// complete. True on success.
bool CopyFileAtomically(const QString &from, const QString &to);

}  // namespace vx
