#include "window/StepHandlers.h"

#include "window/BuildArea.h"
#include "window/MainWindow.h"

namespace vx {

void TStepHandlers::HighLightBlock(int slot) {
  if (m_window && m_window->BuildArea) m_window->BuildArea->HighLightBlock(slot);
}

std::unique_ptr<TStepHandlers> MakeStepHandlers() { return std::make_unique<TStepHandlers>(); }

}  // namespace vx
