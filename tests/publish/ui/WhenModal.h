#pragma once

// Answers a modal dialog the way a user would, once it is up (bounded: see
// tests/support/WhenModal.h).

#include "tests/support/WhenModal.h"

namespace publishtest {

using vxtest::whenModal;

}  // namespace publishtest
