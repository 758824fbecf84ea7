#pragma once

// The link to the maker's larger HTML editor: its main window is looked for
// among the desktop's top-level windows, and its automation object answers
// with that editor's program folder.

#include <QList>
#include <QString>

#include <optional>

namespace vx {

struct TopLevelWindow {
  QString className;
  QString title;
};

class DesktopLink {
 public:
  virtual ~DesktopLink() = default;
  virtual QList<TopLevelWindow> topLevelWindows() = 0;
  // The automation object's GetAppPath, or nothing when it cannot be reached.
  virtual std::optional<QString> editorAppPath() = 0;

  static DesktopLink &instance();
  static void setInstance(DesktopLink *link);  // no ownership; nullptr: the real one
};

}  // namespace vx
