#pragma once

// Finding the maker's larger HTML editor among the desktop's windows, which
// the splash and the main window both do at start-up.

#include "desktop/DesktopLink.h"

#include <optional>

namespace vx {

// True when a top-level window is the larger editor's main window: its
// class name (trimmed, at most 254 characters) contains "TfrmMain" and its
// title (the same) starts with "Vornix Professional" or "Vornix4".
bool LargerEditorRunning(DesktopLink &link);

// The larger editor's program folder, as its automation object gives it.
// Only an absolute path of a folder that exists counts, and it comes back
// canonical (links resolved): everything the export writes goes below it.
// Nothing when the editor cannot be reached or answers anything else.
std::optional<QString> EditorFolder(DesktopLink &link);

}  // namespace vx
