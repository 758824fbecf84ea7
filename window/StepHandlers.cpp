#include "window/StepHandlers.h"

namespace vx {

std::unique_ptr<TStepHandlers> MakeStepHandlers() { return std::make_unique<TStepHandlers>(); }

}  // namespace vx
