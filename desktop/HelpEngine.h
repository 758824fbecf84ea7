#pragma once

// The program's help: HTML topics under AppFolder/Help, one per help number
// (Help/<number>.html), and a contents page (Help/index.html) linking them.

#include <QPoint>
#include <QString>

class QWidget;

namespace vx {

class HelpEngine {
 public:
  virtual ~HelpEngine() = default;
  // The topic in the help window (raised when already open).
  virtual void showTopic(int helpContext) = 0;
  virtual void showContents() = 0;
  // The topic as a small "What's This?" pop-up at a global position.
  virtual void showPopup(int helpContext, const QPoint &globalPos) = 0;

  // The engine the program uses; tests put a recorder in its place.
  static HelpEngine &instance();
  static void setInstance(HelpEngine *engine);  // no ownership; nullptr: the real one
};

// The help file of a help number, empty when it does not exist.
QString HelpTopicFile(int helpContext);

}  // namespace vx
