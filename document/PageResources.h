#pragma once

// The files a page uses besides its HTML file (pictures, sounds,
// backgrounds), found in its saved HTML text, so hand edits count too.

#include <QByteArray>
#include <QList>
#include <QString>

namespace vx {

class TWebPage;

struct ResourceDetail {
  QString LocalPath;     // full local path of the file
  QByteArray Reference;  // as the page names it, "/" between folders

  bool operator==(const ResourceDetail &) const = default;
};

// Every file named by an SRC value (in text order) and then by a
// BACKGROUND value, once each (by LocalPath), leaving out values on the web
// and names inside comments that hold a tag. Relative values are resolved
// against the folder of `htmlFileName`. Linear in the length of the text.
QList<ResourceDetail> GatherResourcesFromText(const QByteArray &html, const QString &htmlFileName);

// Rebuilds `list` from the page's saved HTML file (a missing file gives an
// empty list). A page without a document name leaves `list` as it is and
// returns false.
bool GatherResources(const TWebPage &page, QList<ResourceDetail> &list);

// The same for any HTML file.
QList<ResourceDetail> GatherResourcesFromFile(const QString &htmlFileName);

}  // namespace vx
