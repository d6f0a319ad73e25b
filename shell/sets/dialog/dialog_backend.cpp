#include "shell/sets/dialog/dialog_backend.hpp"

#include "shell/sets/dialog/scripted_dialogs.hpp"

namespace tv::sets {

std::unique_ptr<shell::platform::Dialogs> make_dialogs() {
  // Only the test-only host defines the scripted answers; in every other host the weak
  // reference stays empty and the native dialogs are the only ones there are.
  if (scripted_dialogs_from_environment) {
    if (auto scripted = scripted_dialogs_from_environment()) return scripted;
  }
  return shell::platform::make_native_dialogs();
}

}  // namespace tv::sets
