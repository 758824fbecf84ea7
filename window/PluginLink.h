#pragma once

// Finding the maker's larger HTML editor among the desktop's windows, which
// the splash and the main window both do at start-up.

#include "platform/DesktopLink.h"

namespace vx {

// True when a top-level window is the larger editor's main window: its
// class name (trimmed, at most 254 characters) contains "TfrmMain" and its
// title (the same) starts with "Vornix Professional" or "Vornix4".
bool LargerEditorRunning(DesktopLink &link);

}  // namespace vx
