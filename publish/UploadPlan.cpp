/*
 * Turns a page's references into the list of an upload. PlanUpload gives each one a local file and
 * a remote name or a reason for refusal, and gathers the remote folders. In flat mode planResource
 * shortens the remote names and FlattenPageText the links, and the two must cut alike or the page
 * names files that are not there. CheckFilesToSend makes findings of the same plan's refusals, and
 * CheckPageToSend merges them with CheckPage's.
 */
#include "publish/UploadPlan.h"

#include "app/Settings.h"
#include "app/Strings.h"
#include "document/PageHTML.h"
#include "document/StyleList.h"
#include "document/WebPage.h"
#include "platform/FileLookup.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace vx {

namespace {

// The page's own folders, which flat mode leaves out of names and links.
const char *const kPageFolders[] = {"graphics/", "backgrnd/", "sounds/"};

bool isDriveLetter(const QString &s) {
  return s.size() >= 2 && s[1] == QLatin1Char(':') && s[0].unicode() < 128 && s[0].isLetter();
}

// Whether existing files are inside a folder once links are followed. The
// real path of each folder they lie in is looked up once: a page names many
// files in a few folders.
class FolderCheck {
 public:
  explicit FolderCheck(const QString &folder) : m_folder(QFileInfo(folder).canonicalFilePath()) {}

  bool contains(const QString &path) {
    // The real path is empty when the folder does not exist. Without this test the prefix below
    // would be just "/", which every absolute path starts with.
    if (m_folder.isEmpty()) return false;
    const QFileInfo info(path);
    QString real;
    // A link has to be followed itself: its folder's real path tells where the link lies, not
    // where its target does.
    if (info.isSymLink()) {
      real = info.canonicalFilePath();
    } else {
      const QString folder = info.absolutePath();
      auto it = m_real.constFind(folder);
      if (it == m_real.cend()) it = m_real.insert(folder, QFileInfo(folder).canonicalFilePath());
      if (!it->isEmpty()) real = *it + QLatin1Char('/') + info.fileName();
    }
    // The added slash keeps "/site/html2/a.gif" from counting as inside "/site/html".
    return !real.isEmpty() && real.startsWith(m_folder + QLatin1Char('/'));
  }

 private:
  QString m_folder;               // its real path
  QHash<QString, QString> m_real;  // of the folders looked at
};

// The folder the name starts with when it is one of the page's own.
qsizetype pageFolderPrefix(const QString &name) {
  for (const char *f : kPageFolders)
    if (name.startsWith(QLatin1String(f), Qt::CaseInsensitive)) return static_cast<qsizetype>(qstrlen(f));
  return 0;
}

TUploadItem planResource(const ResourceDetail &r, const QString &htmlFolder, FolderCheck &inFolder, bool flat) {
  TUploadItem item;
  item.Reference = r.Reference;
  QString ref = QString::fromUtf8(r.Reference);
  ref.replace(QLatin1Char('\\'), QLatin1Char('/'));
  item.RemoteName = ref;
  const auto outside = [&item] {
    item.Refused = LoadStr(214);
    item.OutsideFolder = true;
    return item;
  };
  if (ref.startsWith(QLatin1Char('/')) || isDriveLetter(ref) || ref.contains(QLatin1String("file:"), Qt::CaseInsensitive))
    return outside();
  QStringList parts;
  for (const QString &p : ref.split(QLatin1Char('/'))) {
    // Any ".." is refused, not resolved, so "a/../b.gif" is outside too. Empty and "." parts are
    // dropped: "a//./b.gif" becomes "a/b.gif".
    if (p == QLatin1String("..")) return outside();
    if (!p.isEmpty() && p != QLatin1String(".")) parts.append(p);
  }
  if (parts.isEmpty()) {
    item.Refused = LoadStr(215);
    return item;
  }
  // In flat mode "graphics/a.gif" goes as "a.gif", but "./graphics/a.gif" keeps its folder,
  // because ref itself does not begin with it.
  QString remote = parts.join(QLatin1Char('/'));
  // Only a name that starts with the folder loses it: that is where the
  // flat page's links lose it too.
  if (flat && pageFolderPrefix(ref) > 0) remote = remote.mid(pageFolderPrefix(remote));
  item.RemoteName = remote;

  // The search uses the parts, not the remote name, since the local file stays in its folder in
  // flat mode too.
  const QString found = FindFileNoCase(htmlFolder + QLatin1Char('/') + parts.join(QLatin1Char('/')));
  if (found.isEmpty() || !QFileInfo(found).isFile()) {
    item.Refused = LoadStr(215);
    return item;
  }
  // The tests on the text above cannot see symbolic links, so the file actually found is tested
  // once more before LocalPath is set.
  if (!inFolder.contains(found)) return outside();
  item.LocalPath = found;
  return item;
}

}  // namespace

QString PageRemoteName(const QString &pageFile) { return QFileInfo(pageFile).fileName().remove(QLatin1Char(' ')); }

QString FlatPageFileName(const QString &pageFile) {
  QString name = pageFile;
  // Only ".html" is taken off: "x.htm" gives "x.htm.nodir.html".
  if (name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)) name.chop(5);
  return name + QStringLiteral(".nodir.html");
}

QByteArray FlattenPageText(const QByteArray &html) {
  QByteArray out;
  out.reserve(html.size());
  const qsizetype n = html.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char prev = i > 0 ? html[i - 1] : '\0';
    // A reference begins after the quote, equals sign or blank that opens
    // an attribute value, or the bracket of a style sheet's url(...).
    const bool valueStart = i == 0 || prev == '"' || prev == '\'' || prev == '=' || prev == '(' ||
                            static_cast<unsigned char>(prev) <= ' ';
    if (valueStart) {
      qsizetype skip = 0;
      for (const char *f : kPageFolders) {
        const qsizetype len = static_cast<qsizetype>(qstrlen(f));
        if (i + len <= n && qstrnicmp(html.constData() + i, f, static_cast<size_t>(len)) == 0) {
          skip = len;
          break;
        }
      }
      if (skip > 0) {
        // The loop's own step adds the last one: "graphics/" at 10 sets i to 18, then 19. The
        // character before is now a slash, so only one folder goes, as in planResource:
        // "graphics/sounds/a.wav" becomes "sounds/a.wav".
        i += skip - 1;
        continue;
      }
    }
    out += html[i];
  }
  return out;
}

TUploadPlan PlanUpload(const QString &pageFile, const QList<ResourceDetail> &resources, const QString &htmlFolder,
                       bool flat) {
  TUploadPlan plan;
  FolderCheck inFolder(htmlFolder);
  plan.Page.LocalPath = pageFile;
  plan.Page.RemoteName = PageRemoteName(pageFile);
  if (!QFileInfo(pageFile).isFile())
    plan.Page.Refused = LoadStr(215);
  else if (!inFolder.contains(pageFile)) {
    plan.Page.Refused = LoadStr(214);
    plan.Page.OutsideFolder = true;
  }

  QSet<QString> folders;
  for (const ResourceDetail &r : resources) {
    TUploadItem item = planResource(r, htmlFolder, inFolder, flat);
    // Refused files need no folder on the server, and flat mode makes none.
    if (!flat && item.Refused.isEmpty()) {
      // Every folder on the way, parents first, each once.
      const QStringList parts = item.RemoteName.split(QLatin1Char('/'));
      QString path;
      // The last part is the file's name and is left out: "a/b/c.gif" gives "a", then "a/b".
      for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        path += (i ? QStringLiteral("/") : QString()) + parts[i];
        if (!folders.contains(path)) {
          folders.insert(path);
          plan.Folders.append(path);
        }
      }
    }
    plan.Resources.append(std::move(item));
  }
  return plan;
}

bool IsTextFileName(const QString &fileName) {
  static const char *const kTextExtensions[] = {"html", "htm", "txt", "doc", "shtml"};
  // Only what follows the last dot counts; a name without a dot has an empty suffix and is not
  // text.
  const QString ext = QFileInfo(fileName).suffix().toLower();
  for (const char *t : kTextExtensions)
    if (ext == QLatin1String(t)) return true;
  return false;
}

QString UploadListLine(const TUploadItem &item) {
  const QString name = item.Reference.isEmpty() ? item.RemoteName : QString::fromUtf8(item.Reference);
  // Both texts go in with one arg() call, so a "%2" within a file name is not taken for a place to
  // fill.
  return item.Refused.isEmpty() ? name : LoadStr(217).arg(name, item.Refused);
}

std::vector<PageFinding> CheckFilesToSend(const TWebPage &page, const QByteArray &html) {
  // Names as the page writes them into SRC and BACKGROUND values.
  const auto reference = [](QByteArray name) { return name.replace('\\', '/'); };
  QString htmlFile = PageHTMLFileName(page);
  if (htmlFile.isEmpty()) htmlFile = HTMLFolder() + QStringLiteral("/page.html");
  // Flat mode changes remote names and folders but no refusal, so false serves either kind of
  // entry. Only the resources are read from this plan, not its verdict on the page.
  const TUploadPlan plan = PlanUpload(htmlFile, GatherResourcesFromText(html, htmlFile), HTMLFolder(), false);
  QByteArray background;
  if (const TStyleChunk *style = page.SelectedStyle()) background = reference(style->Background);

  std::vector<PageFinding> found;
  for (const TUploadItem &item : plan.Resources) {
    if (item.Refused.isEmpty()) continue;
    PageFinding f{FindingKind::FileNotSent, -1, -1, {}};
    const QString name = QString::fromUtf8(item.Reference);
    // The search ends at the first block that uses the file, so a picture in blocks 2 and 5 is
    // reported at block 2 only.
    for (int i = 0; i < page.Count() && f.block < 0; ++i) {
      const TWebChunk &block = page.Block(i);
      const QByteArray file = block.Kind == bkImage   ? block.image().FileName
                              : block.Kind == bkSound ? block.sound().FileName
                                                      : QByteArray();
      if (!file.isEmpty() && reference(file) == item.Reference) f.block = i;
    }
    if (f.block >= 0)
      f.message = LoadStr(7027).arg(name, item.Refused);
    else if (!background.isEmpty() && background == item.Reference)
      f.message = LoadStr(7028).arg(name, item.Refused);
    else {
      f.htmlOffset = html.indexOf(item.Reference);
      f.message = LoadStr(7029).arg(name, item.Refused);
    }
    found.push_back(std::move(f));
  }
  // In the order of the page's check: the blocks', then the style's, then
  // the HTML's.
  std::stable_sort(found.begin(), found.end(), [](const PageFinding &a, const PageFinding &b) {
    // Blocks rank 0, findings with neither block nor offset 1, those with an offset 2. Outside
    // rank 0 the block is -1 on both sides, so the stable sort keeps the plan's order there.
    const auto rank = [](const PageFinding &f) { return f.block >= 0 ? 0 : f.htmlOffset < 0 ? 1 : 2; };
    return rank(a) != rank(b) ? rank(a) < rank(b) : a.block < b.block;
  });
  return found;
}

std::vector<PageFinding> CheckPageToSend(const TWebPage &page, const QByteArray &html) {
  std::vector<PageFinding> all = CheckPage(page, html);
  std::vector<PageFinding> files = CheckFilesToSend(page, html);
  all.insert(all.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
  // Only findings at a block are moved. Two without one compare equal, so CheckPage's stay ahead
  // of the files', as they do within the same block.
  std::stable_sort(all.begin(), all.end(), [](const PageFinding &a, const PageFinding &b) {
    return a.block >= 0 && (b.block < 0 || a.block < b.block);
  });
  return all;
}

}  // namespace vx
