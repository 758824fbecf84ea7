#include "window/Cursors.h"

#include "platform/Resources.h"

#include <QGuiApplication>
#include <QHash>
#include <QPixmap>

namespace vx {

namespace {

QHash<int, QCursor> &table() {
  static QHash<int, QCursor> cursors;
  return cursors;
}

// The hot spot is stored with the picture ("HotSpotX", "HotSpotY" text keys);
// a picture without one points from its centre.
QPoint hotSpotOf(const QImage &image) {
  bool okX = false, okY = false;
  const int x = image.text(QStringLiteral("HotSpotX")).toInt(&okX);
  const int y = image.text(QStringLiteral("HotSpotY")).toInt(&okY);
  if (okX && okY) return {x, y};
  return {-1, -1};
}

}  // namespace

bool RegisterScreenCursor(int id, const QString &resourceName) {
  const QImage image = Resources::cursor(resourceName);
  if (image.isNull()) {
    table().remove(id);
    return false;
  }
  const QPoint hot = hotSpotOf(image);
  table().insert(id, QCursor(QPixmap::fromImage(image), hot.x(), hot.y()));
  return true;
}

QCursor ScreenCursor(int id) { return table().value(id, QCursor(Qt::ArrowCursor)); }

void ClearScreenCursors() { table().clear(); }

WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace vx
