/*
 * Converts colours, paths, text files and named pictures into the forms callers need. The
 * functions that join, shorten or resolve paths work on the text alone and never look at the disk.
 * MakeRelativePath and ResolveRelativePath are counterparts: a path shortened against a base file
 * is found again by resolving it against that file. ReadTextFile is ReadTextLines with the failure
 * turned into an exception.
 */
#include "app/Helpers.h"

#include "platform/Canvas.h"
#include "platform/Resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace vx {

// Padding to eight digits fixes where each byte stands, so 0x00FF8040 becomes "00FF8040" and the
// pairs taken from the right give "4080FF".
QString ColorToHTML(quint32 colour) {
  const QString hex = QString::number(colour, 16).toUpper().rightJustified(8, QLatin1Char('0'));
  return hex.mid(6, 2) + hex.mid(4, 2) + hex.mid(2, 2);
}

QString JoinPath(const QString &folder, const QString &name) {
  QString n = name;
  if (n.startsWith(QLatin1Char('/'))) n.remove(0, 1);
  if (folder.endsWith(QLatin1Char('/'))) return folder + n;
  return folder + QLatin1Char('/') + n;
}

QString JoinURL(const QString &url, const QString &name) {
  if (url.endsWith(QLatin1Char('/'))) return url + name;
  return url + QLatin1Char('/') + name;
}

QByteArray ReadTextFile(const QString &fileName) {
  std::optional<QByteArray> text = ReadTextLines(fileName);
  if (!text) throw EFileError("Cannot read " + fileName.toStdString());
  return *std::move(text);
}

std::optional<QByteArray> ReadTextLines(const QString &fileName) {
  QFile f(fileName);
  if (!f.exists()) return QByteArray();
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray raw = f.readAll();
  // readAll cannot report an error itself; without this test a partly read file would pass for a
  // whole one.
  if (f.error() != QFileDevice::NoError) return std::nullopt;
  const qsizetype nul = raw.indexOf('\0');
  if (nul >= 0) raw.truncate(nul);
  QByteArray out;
  out.reserve(raw.size() + raw.size() / 16 + 2);
  qsizetype i = 0;
  const qsizetype n = raw.size();
  // CR LF, a lone CR and a lone LF each end a line, so "a\rb\n\nc" gives a, b, an empty line and
  // c. A last line without an ending gains one.
  while (i < n) {
    qsizetype j = i;
    while (j < n && raw[j] != '\r' && raw[j] != '\n') ++j;
    out.append(raw.constData() + i, j - i);
    out += "\r\n";
    if (j < n && raw[j] == '\r' && j + 1 < n && raw[j + 1] == '\n')
      i = j + 2;
    else
      i = j + 1;
  }
  return out;
}

QString GetTempFolder() {
  QString t = QDir::tempPath();
  if (!t.endsWith(QLatin1Char('/'))) t += QLatin1Char('/');
  return t;
}

QString PreviewRedirectFileName() { return JoinPath(GetTempFolder(), QStringLiteral("~vxxpreview.html")); }

// Cuts the shared leading folders, then adds one "../" for each separator left in the base. From
// "/a/b/c.html" to "/a/d/e.png", "b/c.html" and "d/e.png" remain, giving "../d/e.png". Paths that
// differ in their first two characters are not shortened.
QString MakeRelativePath(const QString &base, const QString &target) {
  if (target.isEmpty()) return {};
  if (base.size() < 2 || target.size() < 2 || base.left(2) != target.left(2)) return target;
  QString b = base, t = target;
  qsizetype i = 0;
  while (i < b.size() && i < t.size() && b[i] == t[i]) {
    if (b[i] == QLatin1Char('/')) {
      b.remove(0, i + 1);
      t.remove(0, i + 1);
      i = 0;
      continue;
    }
    ++i;
  }
  const qsizetype ups = b.count(QLatin1Char('/'));
  QString prefix;
  for (qsizetype k = 0; k < ups; ++k) prefix += QStringLiteral("../");
  return prefix + t;
}

QString ResolveRelativePath(const QString &baseFile, const QString &reference) {
  const QString ref = StripQuotes(ReplaceAll(reference, QStringLiteral("\\"), QStringLiteral("/")));
  // A drive letter (a path from an old Windows page) or a leading separator:
  // already a full path.
  if ((ref.size() >= 2 && ref[1] == QLatin1Char(':')) || ref.startsWith(QLatin1Char('/'))) return ref;
  const qsizetype baseCut = baseFile.lastIndexOf(QLatin1Char('/'));
  QString baseFolder = baseCut < 0 ? QString() : baseFile.left(baseCut + 1);
  const qsizetype refCut = ref.lastIndexOf(QLatin1Char('/'));
  QString refFolder = refCut < 0 ? QString() : ref.left(refCut + 1);
  const QString name = ref.mid(refCut + 1);
  while (refFolder.startsWith(QLatin1String(".."))) {
    refFolder.remove(0, 3);
    // A start of 0 skips the folder's trailing separator: "/a/b/" finds position 3 and becomes
    // "/a". With no folder left to drop, the base stays empty.
    const qsizetype up = FindLast(0, baseFolder, QStringLiteral("/"));
    baseFolder = up > 0 ? baseFolder.left(up - 1) : QString();
  }
  // Joining puts up to three separators together; fold every run to one so
  // the same file always gets the same path.
  QString joined = baseFolder + QLatin1Char('/') + refFolder + QLatin1Char('/') + name;
  while (joined.contains(QLatin1String("//"))) joined = ReplaceAll(joined, QStringLiteral("//"), QStringLiteral("/"));
  return joined;
}

void DrawBitmapResource(QImage &canvas, const QString &name, int x, int y) {
  DrawPicture(canvas, QPoint(x, y), Resources::requireBitmap(name, canvas.devicePixelRatio()));
}

void DrawBitmapResource(Canvas &canvas, const QString &name, int x, int y) {
  // requireBitmap is called here only to raise its error for a missing name; its result is
  // dropped.
  if (!canvas.drawBitmap(name, QPoint(x, y))) Resources::requireBitmap(name);
}

}  // namespace vx
