#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vx {

class TfrmMain;

// Saves the window as it looks to someone working with the keyboard, through
// `save` (a widget and a file name without ".png"): the focus ring on a
// step of the toolbar, a brick and a block of the column, and the Edit menu
// open after a shred, naming what Undo would take back. `frm` is shown, on
// the build step with a page of several blocks.
bool SaveKeyboardShots(TfrmMain &frm, const std::function<bool(QWidget *, const char *)> &save);

// Saves the send step with its check of a page that has something to mend,
// open and folded. `frm` is shown; its handlers take any page as saved; the
// page is replaced by one read from `scratchFolder`.
bool SaveSendCheckShots(TfrmMain &frm, const QString &scratchFolder,
                        const std::function<bool(QWidget *, const char *)> &save);

}  // namespace vx
