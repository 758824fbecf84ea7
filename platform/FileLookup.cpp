/*
 * Tries the path as written first, then walks it component by component, listing a folder only
 * where the exact name is missing.
 */
#include "platform/FileLookup.h"

#include <QDir>
#include <QFileInfo>

namespace vx {

QString FindFileNoCase(const QString &path) {
  if (path.isEmpty()) return {};
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (QFileInfo::exists(p)) return p;

  const bool absolute = p.startsWith(QLatin1Char('/'));
  const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // `current` is the folder searched, `result` the text returned; they differ so that a relative
  // "Pics\A.GIF" can give "pics/a.gif", without a leading "./".
  QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
  QString result = absolute ? QStringLiteral("/") : QString();
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString &part = parts[i];
    const QString joined = QDir(current).filePath(part);
    QString found;
    if (part == QLatin1String(".") || part == QLatin1String("..") || QFileInfo::exists(joined)) {
      found = part;
    } else {
      const QStringList entries =
          QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
      // Of entries that differ only in case, the first listed wins.
      for (const QString &e : entries) {
        if (e.compare(part, Qt::CaseInsensitive) == 0) {
          found = e;
          break;
        }
      }
      // One unmatched component fails the whole path; no partial result is returned.
      if (found.isEmpty()) return {};
    }
    current = QDir(current).filePath(found);
    if (!result.isEmpty() && !result.endsWith(QLatin1Char('/'))) result += QLatin1Char('/');
    result += found;
  }
  return result;
}

}  // namespace vx
