#include "shell/sets/dialog/dialog_backend.hpp"

#ifdef TV_DIALOG_TEST_SEAM
#include <cstdlib>

#include "shell/sets/dialog/scripted_dialogs.hpp"
#endif

namespace tv::sets {

std::unique_ptr<shell::platform::Dialogs> make_dialogs() {
#ifdef TV_DIALOG_TEST_SEAM
  // Compiled only into test builds; a release build has no way to bypass the real dialogs.
  if (const char* folder = std::getenv("TV_TEST_DIALOG_DIR"); folder && *folder) {
    return make_scripted_dialogs(folder);
  }
#endif
  return shell::platform::make_native_dialogs();
}

}  // namespace tv::sets
