#pragma once

// Text that came from a server, made safe to show. A reply can hold escape
// sequences that would retitle or clear a terminal, or a line end that makes
// the rest look like the program's own words.

#include <QString>

namespace vx {

// For a terminal: every control character (C0, DEL, C1) as a \xHH escape,
// and a backslash as "\\" so an escape cannot be forged.
QString EscapeControls(const QString &text);

// For a window: control characters dropped, runs of white space made one
// space, the ends trimmed.
QString DropControls(const QString &text);

}  // namespace vx
