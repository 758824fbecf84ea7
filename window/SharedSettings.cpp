/*
 * Owns the settings object through a function-local static pointer, null before creation and after
 * release.
 */
#include "window/SharedSettings.h"

#include <memory>

namespace vx {

namespace {
std::unique_ptr<TVornixReg> &holder() {
  static std::unique_ptr<TVornixReg> reg;
  return reg;
}
}  // namespace

TVornixReg *SharedSettings() { return holder().get(); }

TVornixReg &CreateSharedSettings() {
  if (!holder()) holder() = std::make_unique<TVornixReg>();
  // Runs for an existing object too.
  holder()->OpenSection(QString(), true);
  return *holder();
}

void ReleaseSharedSettings() { holder().reset(); }

}  // namespace vx
