/*
 * Vets the raw name bytes of a server listing before they become text, and picks out and sorts the
 * entries that can be opened as folders.
 */
#include "net/RemoteEntry.h"

#include <QStringDecoder>

#include <algorithm>

namespace vx {

bool TakeListedName(const QByteArray &bytes, QString &name) {
  if (bytes.isEmpty() || bytes == "." || bytes == "..") return false;
  for (const char c : bytes)
    if (c == '\r' || c == '\n' || c == '\0' || c == '/') return false;
  // Stateless makes a sequence cut off at the end an error rather than a held-back remainder.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8(bytes);
  if (utf8.hasError()) return false;
  name = text;
  return true;
}

QList<TRemoteEntry> FoldersOf(const QList<TRemoteEntry> &entries) {
  QList<TRemoteEntry> folders;
  for (const TRemoteEntry &e : entries)
    if (e.Type == TRemoteEntry::Kind::Folder || e.Type == TRemoteEntry::Kind::Link) folders.append(e);
  std::stable_sort(folders.begin(), folders.end(), [](const TRemoteEntry &a, const TRemoteEntry &b) {
    const int c = a.Name.compare(b.Name, Qt::CaseInsensitive);
    // The second comparison fixes the order of "A" and "a", which the first calls equal.
    return c != 0 ? c < 0 : a.Name < b.Name;
  });
  return folders;
}

}  // namespace vx
