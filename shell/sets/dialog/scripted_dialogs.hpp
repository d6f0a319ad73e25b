#pragma once

#include <memory>

#include "shell/platform/dialogs.hpp"

namespace tv::sets {

// Dialogs answered by a test script from the folder TV_TEST_DIALOG_DIR names, or null when it is
// not set. Defined only in the test-only hosts (tests/hosts); elsewhere the weak declaration
// leaves it absent.
__attribute__((weak)) std::unique_ptr<shell::platform::Dialogs> scripted_dialogs_from_environment();

}  // namespace tv::sets
