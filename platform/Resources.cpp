#include "platform/Resources.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QImageReader>
#include <QResource>

#include <cstring>

namespace vx::Resources {

namespace {

// Pictures and cursors come twice: as PNG files, and ready to use in place
// under :/vx/pixels (the artwork generator's rawPicture). The second form
// is what the program draws: it needs no decoding, which is most of the
// cost of showing the main window the first time. The artwork drawn at
// further ratios of device pixels lies under :/vx/@<ratio>x/, in the same
// folders.
struct Index {
  bool built = false;
  QHash<QString, QString> byName[3];
  QHash<QString, QString> inPlace[3];
  // By ratio, the folder that holds the artwork drawn at it: the same
  // files as the 1x ones under pixels/, so the 1x index finds them too.
  QMap<qreal, QString> scaledRoots;
  // Pictures handed out, by kind, ratio and name: in place they cost no
  // memory of their own, and a PNG is decoded once.
  QHash<QString, QImage> handedOut;
  // The pictures with words in the language chosen, by ratio and name.
  QString language;
  QMap<qreal, QHash<QString, QString>> lettered;
};

Index &index() {
  static Index idx;
  return idx;
}

const char *folderOf(Kind kind) {
  switch (kind) {
    case Kind::Bitmap: return ":/vx/bitmaps";
    case Kind::Sound: return ":/vx/sounds";
    case Kind::Cursor: return ":/vx/cursors";
  }
  return "";
}

// Under a ratio's folder (":/vx/@2x") or the 1x root (":/vx").
QString inPlaceFolderOf(Kind kind, const QString &root = QStringLiteral(":/vx")) {
  switch (kind) {
    case Kind::Bitmap: return root + QStringLiteral("/pixels/bitmaps");
    case Kind::Sound: return QString();
    case Kind::Cursor: return root + QStringLiteral("/pixels/cursors");
  }
  return QString();
}

void scan(const QString &folder, QHash<QString, QString> &into) {
  if (folder.isEmpty()) return;
  // By the names alone: asking for each entry's file information would
  // cost more than the rest of the index.
  const QString prefix = folder + QLatin1Char('/');
  QDirIterator it(folder, QDir::Files);
  while (it.hasNext()) {
    it.next();
    const QString name = it.fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    into.insert((dot < 0 ? name : name.left(dot)).toLower(), prefix + name);
  }
}

void build() {
  Index &idx = index();
  if (idx.built) return;
  for (int k = 0; k < 3; ++k) {
    scan(QString::fromLatin1(folderOf(static_cast<Kind>(k))), idx.byName[k]);
    scan(inPlaceFolderOf(static_cast<Kind>(k)), idx.inPlace[k]);
  }
  QDirIterator roots(QStringLiteral(":/vx"), {QStringLiteral("@*x")}, QDir::Dirs);
  while (roots.hasNext()) {
    const QString root = roots.next();
    const QString name = roots.fileName();
    bool ok = false;
    const qreal ratio = name.mid(1, name.size() - 2).toDouble(&ok);
    if (ok && ratio > 1) idx.scaledRoots.insert(ratio, root);
  }
  idx.built = true;
}

quint32 wordAt(const uchar *data, qsizetype at) {
  quint32 w;
  std::memcpy(&w, data + at, sizeof w);
  return w;
}

// A picture in the in-place form: five header words ("VXPX", QImage format,
// width, height, text length), the text keys as "key=value" lines padded to
// a whole word, then the scanlines. A null image when anything does not add
// up, so a damaged resource never reads past its end.
QImage inPlacePicture(const QString &path) {
  const QResource res(path);
  if (!res.isValid() || res.compressionAlgorithm() != QResource::NoCompression) return QImage();
  const uchar *data = res.data();
  const qsizetype size = res.size();
  constexpr qsizetype kHeader = 5 * 4;
  if (!data || size < kHeader || wordAt(data, 0) != 0x58505856u) return QImage();
  const quint32 format = wordAt(data, 4), width = wordAt(data, 8), height = wordAt(data, 12),
                textLength = wordAt(data, 16);
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) return QImage();
  if (width == 0 || height == 0 || width > 32767 || height > 32767 || textLength > quint32(size)) return QImage();
  const qsizetype pixelsAt = kHeader + (qsizetype(textLength) + 3) / 4 * 4;
  const qsizetype bytesPerLine = qsizetype(width) * 4;
  if (pixelsAt + bytesPerLine * qsizetype(height) != size) return QImage();

  // Wrapped, not copied: the image refers to the resource data, and the
  // first change to it makes a copy of its own.
  QImage img(data + pixelsAt, int(width), int(height), bytesPerLine, static_cast<QImage::Format>(format));
  if (reinterpret_cast<quintptr>(data + pixelsAt) % 4 != 0) img = img.copy();
  const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char *>(data) + kHeader, textLength);
  for (const QByteArray &line : text.split('\n')) {
    const qsizetype eq = line.indexOf('=');
    if (eq > 0) img.setText(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
  }
  return img;
}

// Reading by the file's own suffix keeps Qt from loading every image format
// plugin to ask each whether it knows the file.
QImage decoded(const QString &path) {
  QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
  reader.setAutoDetectImageFormat(false);
  QImage img = reader.read();
  return img.isNull() ? QImage(path) : img;
}

QImage unscaledPicture(Kind kind, const QString &key) {
  const QString inPlacePath = index().inPlace[static_cast<int>(kind)].value(key);
  if (!inPlacePath.isEmpty()) {
    QImage img = inPlacePicture(inPlacePath);
    if (!img.isNull()) return img;
  }
  const QString p = index().byName[static_cast<int>(kind)].value(key);
  return p.isEmpty() ? QImage() : decoded(p);
}

QImage picture(Kind kind, const QString &name, qreal devicePixelRatio) {
  build();
  Index &idx = index();
  const qreal ratio = artScale(devicePixelRatio);
  const QString key = name.toLower();
  const QString cacheKey = QStringLiteral("%1/%2/%3").arg(static_cast<int>(kind)).arg(ratio).arg(key);
  const auto cached = idx.handedOut.constFind(cacheKey);
  if (cached != idx.handedOut.constEnd()) return *cached;
  QImage img;
  if (kind == Kind::Bitmap && !idx.lettered.isEmpty()) {
    // In the language's words: at this ratio, else the 1x one, which Qt scales.
    QString path = idx.lettered.value(ratio).value(key);
    const qreal drawnAt = path.isEmpty() ? 1 : ratio;
    if (path.isEmpty()) path = idx.lettered.value(1).value(key);
    if (!path.isEmpty()) img = decoded(path);
    if (!img.isNull()) {
      img.setDevicePixelRatio(drawnAt);
      idx.handedOut.insert(cacheKey, img);
      return img;
    }
  }
  if (ratio != 1) {
    // The 1x file's place under the ratio's folder (":/vx" is 4 long).
    const QString path = idx.inPlace[static_cast<int>(kind)].value(key);
    if (!path.isEmpty()) img = inPlacePicture(idx.scaledRoots.value(ratio) + path.mid(4));
    if (!img.isNull()) img.setDevicePixelRatio(ratio);
  }
  // Drawn at one ratio only (or not found at this one): the 1x picture,
  // which Qt scales.
  if (img.isNull()) img = unscaledPicture(kind, key);
  if (!img.isNull()) idx.handedOut.insert(cacheKey, img);
  return img;
}

}  // namespace

QString path(Kind kind, const QString &name) {
  build();
  return index().byName[static_cast<int>(kind)].value(name.toLower());
}

bool exists(Kind kind, const QString &name) { return !path(kind, name).isEmpty(); }

QImage bitmap(const QString &name) { return picture(Kind::Bitmap, name, 1); }
QImage bitmap(const QString &name, qreal devicePixelRatio) { return picture(Kind::Bitmap, name, devicePixelRatio); }

QImage requireBitmap(const QString &name, qreal devicePixelRatio) {
  QImage img = bitmap(name, devicePixelRatio);
  if (img.isNull()) throw EResNotFound("Resource " + name.toStdString() + " not found");
  return img;
}

QString sound(const QString &name) { return path(Kind::Sound, name); }

QImage cursor(const QString &name) { return picture(Kind::Cursor, name, 1); }
QImage cursor(const QString &name, qreal devicePixelRatio) { return picture(Kind::Cursor, name, devicePixelRatio); }

QList<qreal> scales() {
  build();
  return QList<qreal>{1} + index().scaledRoots.keys();
}

qreal artScale(qreal devicePixelRatio) {
  const QList<qreal> drawn = scales();
  for (const qreal ratio : drawn)
    if (ratio >= devicePixelRatio - 0.01) return ratio;
  return drawn.last();
}

QImage scaledFile(const QString &path, qreal devicePixelRatio) {
  build();
  const qreal ratio = artScale(devicePixelRatio);
  const QString root = QStringLiteral(":/vx");
  if (ratio != 1 && path.startsWith(root + QLatin1Char('/'))) {
    QImage img = decoded(index().scaledRoots.value(ratio) + path.mid(root.size()));
    if (!img.isNull()) {
      img.setDevicePixelRatio(ratio);
      return img;
    }
  }
  return decoded(path);
}

void setLanguage(const QString &language) {
  Index &idx = index();
  idx.lettered.clear();
  idx.handedOut.clear();
  idx.language = language;
  if (language.isEmpty()) return;
  const QString root = QStringLiteral(":/vx/i18n/") + language;
  scan(root + QStringLiteral("/bitmaps"), idx.lettered[1]);
  QDirIterator roots(root, {QStringLiteral("@*x")}, QDir::Dirs);
  while (roots.hasNext()) {
    const QString folder = roots.next();
    const QString name = roots.fileName();
    bool ok = false;
    const qreal ratio = name.mid(1, name.size() - 2).toDouble(&ok);
    if (ok && ratio > 1) scan(folder + QStringLiteral("/bitmaps"), idx.lettered[ratio]);
  }
  if (idx.lettered.value(1).isEmpty()) idx.lettered.clear();
}

QString language() { return index().language; }

void rescan() {
  Index &idx = index();
  idx.built = false;
  for (auto &h : idx.byName) h.clear();
  for (auto &h : idx.inPlace) h.clear();
  idx.scaledRoots.clear();
  idx.handedOut.clear();
}

}  // namespace vx::Resources
