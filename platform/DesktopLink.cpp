#include "platform/DesktopLink.h"

namespace vx {

namespace {

// The link used until a real one is built: it lists no windows and reaches
// no automation object, so the larger editor is never found and the program
// always runs on its own. Listing the X11 clients needs either Xlib/xcb or a
// helper process per window, and the editor it looks for has no Linux
// version yet, so the start-up does not pay for the search.
class TNoDesktopLink final : public DesktopLink {
 public:
  QList<TopLevelWindow> topLevelWindows() override { return {}; }
  std::optional<QString> editorAppPath() override { return std::nullopt; }
};

DesktopLink *g_link = nullptr;

}  // namespace

DesktopLink &DesktopLink::instance() {
  static TNoDesktopLink none;
  return g_link ? *g_link : none;
}

void DesktopLink::setInstance(DesktopLink *link) { g_link = link; }

}  // namespace vx
