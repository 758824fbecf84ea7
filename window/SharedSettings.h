#pragma once

// The one settings object of a run. The splash makes it and opens the
// product key with it, which creates the key on a first run; the send step
// keeps its last server through it; the main window releases it when it
// closes. The main window also makes it when it starts without a splash, so
// the key exists before the first setting is written.

#include "app/Settings.h"

namespace vx {

// The object, or null when none exists.
TVornixReg *SharedSettings();
// Makes the object (unless it exists) and opens the product key with it.
TVornixReg &CreateSharedSettings();
void ReleaseSharedSettings();

}  // namespace vx
