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

bool RegisterScreenCursor(int id, const QString &resourceName, qreal devicePixelRatio) {
  const QImage image = Resources::cursor(resourceName, devicePixelRatio);
  if (image.isNull()) {
    table().remove(id);
    return false;
  }
  QPoint hot = hotSpotOf(image);
  // Qt's X11 cursors take the picture's device pixels as they are, and the
  // hot spot with them; elsewhere (Wayland) Qt scales a cursor by its ratio
  // itself and wants the hot spot in picture pixels.
  const qreal ratio = image.devicePixelRatio();
  if (ratio != 1 && hot.x() >= 0 && QGuiApplication::platformName() == QLatin1String("xcb"))
    hot = QPoint(qRound(hot.x() * ratio), qRound(hot.y() * ratio));
  table().insert(id, QCursor(QPixmap::fromImage(image), hot.x(), hot.y()));
  return true;
}

QCursor ScreenCursor(int id) { return table().value(id, QCursor(Qt::ArrowCursor)); }

void ClearScreenCursors() { table().clear(); }

WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace vx
