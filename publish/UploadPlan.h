#pragma once

// What an upload sends: the page's HTML file and every file it uses, each
// with the name it gets on the server, and the files it must not or cannot
// send, with the reason. The send step lists it; the upload follows it.
//
// A file is sent only when it lies inside the HTML folder (after every
// symbolic link is followed), so a page or template from someone else can
// never make the program upload a private file. Remote names are the page's
// references as written: no remote name holds ".." or starts with "/".

#include "document/PageCheck.h"
#include "document/PageResources.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace vx {

// What the server has of a file, by the journal of the entry.
enum class TChange { Unknown, New, Changed, Unchanged };

struct TUploadItem {
  // As the page names it ("/" between folders); empty for the page itself.
  QByteArray Reference;
  // The local file sent; empty when there is none to send.
  QString LocalPath;
  // Relative to the entry's directory.
  QString RemoteName;
  // Why the file is not sent (a text of the string table); empty when it is.
  QString Refused;
  // Refused because it lies outside the HTML folder: such a file never
  // leaves the computer, and the page goes without it. A file refused for
  // any other reason (missing, unreadable) keeps the page off the server,
  // which would show a page naming what it does not have.
  bool OutsideFolder = false;
  TChange Change = TChange::Unknown;

  bool operator==(const TUploadItem &) const = default;
};

struct TUploadPlan {
  TUploadItem Page;
  QList<TUploadItem> Resources;  // in the order the page names them
  // The remote folders the sent files need, parents first; none when flat.
  QStringList Folders;

  int FileCount() const { return 1 + static_cast<int>(Resources.size()); }
};

// The page's remote name: its file name without folder and spaces.
QString PageRemoteName(const QString &pageFile);

// The page text for flat mode: "graphics/", "backgrnd/" and "sounds/"
// (any letter case) taken out where they begin a reference, so every link
// names a file beside the page. Addresses of other sites keep their paths.
QByteArray FlattenPageText(const QByteArray &html);
// The name beside the page that flat mode sends a page from:
// "x.html" gives "x.nodir.html".
QString FlatPageFileName(const QString &pageFile);

// `pageFile` lies in `htmlFolder`; `resources` are the files its text names.
TUploadPlan PlanUpload(const QString &pageFile, const QList<ResourceDetail> &resources, const QString &htmlFolder,
                       bool flat);

// Files that travel as text (ASCII mode): HTML and text files, by their
// extension in any letter case.
bool IsTextFileName(const QString &fileName);

// One line of the send step's file list: the name, and the reason when the
// file is not sent.
QString UploadListLine(const TUploadItem &item);

// The files `html` (the page's HTML text as it will go out) names that the
// upload will not send, as findings of the page's check, so the user hears
// of a broken picture before the page goes live: a picture or sound block's
// file at its block (typed into its box from outside the HTML folder, say),
// the style's background picture as the style's, any other at its place in
// the HTML text.
std::vector<PageFinding> CheckFilesToSend(const TWebPage &page, const QByteArray &html);

// The whole check of a page before it goes out: CheckPage's findings and
// CheckFilesToSend's together, the blocks' first in page order, then the
// style's and the HTML's.
std::vector<PageFinding> CheckPageToSend(const TWebPage &page, const QByteArray &html);

}  // namespace vx
