#pragma once

#include <QString>

namespace vx {

// Finds an existing local file or folder named by page data. Page data come
// from a file system that ignores letter case, so when the path does not
// exist as written, each component is matched without regard to case,
// from the root down. Gives the path as it exists on disk, or empty text.
QString FindFileNoCase(const QString &path);

}  // namespace vx
