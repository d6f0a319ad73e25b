#pragma once

#include <memory>

#include "shell/platform/dialogs.hpp"

namespace tv::sets {

// The dialogs the dialog set shows: the native ones, or in a test build started with
// TV_TEST_DIALOG_DIR the scripted answers from that folder.
std::unique_ptr<shell::platform::Dialogs> make_dialogs();

}  // namespace tv::sets
