#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vx {

class TfrmMain;

// Saves the build step in use through `save` (a widget and a file name
// without ".png"): a page with a block of every kind, each block current in
// turn, then a brick and a cell dragged by the mouse, a cell over the
// shredder and the shredder at work. `frm` is shown; the page is replaced.
// True when every picture was written.
bool SaveBuildShots(TfrmMain &frm, const QString &scratchFolder,
                    const std::function<bool(QWidget *, const char *)> &save);

}  // namespace vx
