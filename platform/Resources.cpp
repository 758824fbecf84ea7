#include "platform/Resources.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>

namespace vx::Resources {

namespace {

struct Index {
  bool built = false;
  QHash<QString, QString> byName[3];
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

void build() {
  Index &idx = index();
  if (idx.built) return;
  for (int k = 0; k < 3; ++k) {
    QDirIterator it(QString::fromLatin1(folderOf(static_cast<Kind>(k))), QDir::Files);
    while (it.hasNext()) {
      const QString file = it.next();
      idx.byName[k].insert(QFileInfo(file).completeBaseName().toLower(), file);
    }
  }
  idx.built = true;
}

}  // namespace

QString path(Kind kind, const QString &name) {
  build();
  return index().byName[static_cast<int>(kind)].value(name.toLower());
}

bool exists(Kind kind, const QString &name) { return !path(kind, name).isEmpty(); }

QImage bitmap(const QString &name) {
  const QString p = path(Kind::Bitmap, name);
  return p.isEmpty() ? QImage() : QImage(p);
}

QImage requireBitmap(const QString &name) {
  QImage img = bitmap(name);
  if (img.isNull()) throw EResNotFound("Resource " + name.toStdString() + " not found");
  return img;
}

QString sound(const QString &name) { return path(Kind::Sound, name); }

QImage cursor(const QString &name) {
  const QString p = path(Kind::Cursor, name);
  return p.isEmpty() ? QImage() : QImage(p);
}

void rescan() {
  Index &idx = index();
  idx.built = false;
  for (auto &h : idx.byName) h.clear();
}

}  // namespace vx::Resources
