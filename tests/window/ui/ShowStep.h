#pragma once

// The main window's step changes end in the event loop, after the mascot's
// walk: a test that goes to a step waits for it.

#include "tests/support/Waits.h"
#include "window/MainWindow.h"

#include <string>

namespace mwtest {

// Asks for `step` and runs the event loop until the change has ended (at
// once when it was refused).
inline void showStep(vx::TfrmMain &frm, int step) {
  frm.ShowRedPill(step);
  vxtest::waitUntil([&frm] { return !frm.StepChanging; }, "the step change to step " + std::to_string(step));
}

// Runs the event loop until a step change under way has ended.
inline void stepChangeEnds(vx::TfrmMain &frm) {
  vxtest::waitUntil([&frm] { return !frm.StepChanging; }, "the step change under way to end");
}

}  // namespace mwtest
