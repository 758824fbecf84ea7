/*
 * Writes the installed data into one folder: styles first, then pictures, presets and templates.
 * Templates come last because their thumbnails show the pictures. Files that are no longer wanted
 * are removed only after the new ones of the same step are written, so a failed write leaves that
 * step's leftovers in place. The style list is made once and shared by pointer with each template
 * page.
 */
#include "ShippedData.h"

#include "Art.h"
#include "document/PageHTML.h"
#include "document/WebPage.h"
#include "platform/SafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace vx::shipdata {

void BuildTemplate(TWebPage &page, const TStyleList &styles, const Template &t) {
  page.Styles = &styles;
  page.Title = t.title;
  // A style name that is not in the list gives entry 0, "Plain White" in Styles(), with no error.
  page.StyleIndex = styles.IndexOfEntry(t.style).value_or(0);
  t.fill(page);
}

QByteArray TemplateHTML(TWebPage &page) {
  page.Logo = false;
  return AddBodyDef(BuildPageHTML(page, QString()), page.Styles, page.StyleIndex);
}

bool LoadArt(art::Art &art, const QString &sourceDir, QString *error) {
  return art.load(sourceDir + QStringLiteral("/resources/art/art.json"), error);
}

namespace {

QByteArray png(const QImage &img) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

// Removes the files of `folder` that are not in `keep` (names relative to
// it), so a picture or template that was renamed does not linger.
void removeOthers(const QString &folder, const QSet<QString> &keep) {
  // Lists plain files only, so subfolders stay.
  const QDir dir(folder);
  for (const QString &name : dir.entryList(QDir::Files))
    if (!keep.contains(name)) QFile::remove(dir.filePath(name));
}

// The two picture lists must not share a folder: each call clears what it did not write itself, so
// the second would delete the first one's files.
bool writePictures(const QString &html, const std::vector<Picture> &pictures, const art::Art &art, QString *error) {
  QMap<QString, QSet<QString>> kept;
  for (const Picture &p : pictures) {
    const QString path = html + QLatin1Char('/') + p.file;
    const QFileInfo info(path);
    const QImage img = p.draw(art);
    if (img.isNull() || !QDir().mkpath(info.absolutePath()) || !WriteFileAtomically(path, png(img))) {
      *error = QStringLiteral("cannot write %1").arg(path);
      return false;
    }
    kept[info.absolutePath()].insert(info.fileName());
  }
  for (auto it = kept.begin(); it != kept.end(); ++it) removeOthers(it.key(), it.value());
  return true;
}

}  // namespace

bool WriteShippedData(const QString &dataFolder, const art::Art &art, QString *error) {
  const QString html = dataFolder + QStringLiteral("/HTMLFiles");
  const TStyleList styles = Styles();
  if (!QDir().mkpath(dataFolder) || !styles.SaveStyles(dataFolder + QStringLiteral("/Styles.data"))) {
    *error = QStringLiteral("cannot write %1/Styles.data").arg(dataFolder);
    return false;
  }
  if (!writePictures(html, Backgrounds(), art, error) || !writePictures(html, TemplatePictures(), art, error))
    return false;

  const QString servers = dataFolder + QStringLiteral("/Servers");
  QSet<QString> presets;
  if (!QDir().mkpath(servers)) {
    *error = QStringLiteral("cannot make %1").arg(servers);
    return false;
  }
  for (const Preset &p : Presets()) {
    if (!WriteFileAtomically(servers + QLatin1Char('/') + p.file, PresetFileText(p))) {
      *error = QStringLiteral("cannot write %1/%2").arg(servers, p.file);
      return false;
    }
    presets << p.file;
  }
  removeOthers(servers, presets);

  // The thumbnails show the pictures just written.
  const QByteArray oldAppFolder = qgetenv("VX_APP_FOLDER");
  qputenv("VX_APP_FOLDER", QFile::encodeName(dataFolder));
  const QString folder = dataFolder + QStringLiteral("/Template");
  QSet<QString> kept;
  bool ok = QDir().mkpath(folder);
  for (const Template &t : Templates()) {
    // Leaves the loop instead of returning, so that VX_APP_FOLDER is put back below after a
    // failure too.
    if (!ok) break;
    TWebPage page;
    BuildTemplate(page, styles, t);
    page.Logo = false;
    ok = page.SaveBuilder(folder + QLatin1Char('/') + t.file);
    if (!ok) *error = QStringLiteral("cannot write %1/%2").arg(folder, t.file);
    // The save also makes a thumbnail, "Club News.vxt.bmp" for "Club News.vxt"; without its name
    // here removeOthers would delete it.
    kept << t.file << t.file + QStringLiteral(".bmp");
  }
  // qgetenv gives a null array for a variable that was not set, so it is unset again rather than
  // set to nothing.
  if (oldAppFolder.isNull())
    qunsetenv("VX_APP_FOLDER");
  else
    qputenv("VX_APP_FOLDER", oldAppFolder);
  if (ok) removeOthers(folder, kept);
  return ok;
}

}  // namespace vx::shipdata
