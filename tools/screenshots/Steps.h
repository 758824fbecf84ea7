#pragma once

#include "window/MainWindow.h"

#include <QCoreApplication>

namespace vx {

// Goes to `step` and lets the window draw until the mascot has arrived and
// the step's panel shows.
inline void ShowStepForShot(TfrmMain &frm, int step) {
  frm.ShowRedPill(step);
  while (frm.StepChanging) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace vx
