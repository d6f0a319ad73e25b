#pragma once

#include <memory>
#include <string>

#include "shell/platform/dialogs.hpp"

namespace tv::sets {

// Test-only hosts. Each dialog takes the first answer of `<folder>/answers.json` (a JSON array;
// the rest is written back) and appends what it was asked as one JSON line to
// `<folder>/log.jsonl`. A file dialog's answer is a path, a list of paths or null (cancel); a
// message dialog's answer is true or false. No answer left counts as cancel.
std::unique_ptr<shell::platform::Dialogs> make_scripted_dialogs(const std::string& folder);

// The scripted dialogs of the folder TV_TEST_DIALOG_DIR names, or null when it is not set.
// Defined only in the test-only host; elsewhere the weak declaration leaves it absent.
__attribute__((weak)) std::unique_ptr<shell::platform::Dialogs> scripted_dialogs_from_environment();

}  // namespace tv::sets
