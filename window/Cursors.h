#pragma once

// The program's screen cursors by number, filled at start-up from the cursor
// resources: 5 the pointing hand, 12 the open hand, 13 the closed hand. A
// number that was never registered (or whose resource is missing) gives the
// ordinary arrow.

#include <QCursor>
#include <QString>

namespace vx {

constexpr int crHandPoint = 5;
constexpr int crHandOpen = 12;
constexpr int crHandClosed = 13;

// Registers the cursor resource `resourceName` as cursor `id`, as drawn for
// a screen of `devicePixelRatio`; false (and the arrow for that number) when
// the resource is missing.
bool RegisterScreenCursor(int id, const QString &resourceName, qreal devicePixelRatio = 1);
QCursor ScreenCursor(int id);
// Forgets every registration; for tests.
void ClearScreenCursors();

// The hourglass over the whole program for as long as it lives.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor &) = delete;
  WaitCursor &operator=(const WaitCursor &) = delete;
};

}  // namespace vx
