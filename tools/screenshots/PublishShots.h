#pragma once

#include <functional>

class QWidget;

namespace vx {

class TfrmMain;

// Saves the publishing windows through `save` (a widget and a file name
// without ".png"); `frm` shows the send step with a page saved. True when
// every picture was written.
bool SavePublishShots(TfrmMain &frm, const std::function<bool(QWidget *, const char *)> &save);

}  // namespace vx
