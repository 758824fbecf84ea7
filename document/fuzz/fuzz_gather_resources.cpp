// Gathering a page's files from any HTML text: no crash, and every entry
// has a reference and a path, each path listed once.
#include "document/PageResources.h"

#include <QSet>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray html(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  const auto list = vx::GatherResourcesFromText(html, QStringLiteral("/site/HTMLFiles/page.html"));
  QSet<QString> paths;
  for (const vx::ResourceDetail &r : list) {
    if (r.Reference.isEmpty() || r.LocalPath.isEmpty() || paths.contains(r.LocalPath)) std::abort();
    paths.insert(r.LocalPath);
  }
  return 0;
}
