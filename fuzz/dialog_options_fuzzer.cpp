// The arguments of the dialog commands as the page sends them: the file dialogs' `options`
// (title, filters, default path, folders, several files) and the message dialogs' texts and kinds.
#include <cstddef>
#include <cstdint>

#include "shell/core/arguments.hpp"
#include "shell/core/json.hpp"
#include "shell/sets/dialog/dialog_options.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tv::shell;
  using Mode = platform::FileDialogOptions::Mode;
  const auto arguments = parse_outside_json({reinterpret_cast<const char*>(data), size});
  if (!arguments || !arguments->is_object()) return 0;
  (void)tv::sets::read_file_dialog_options(ArgumentReader(*arguments, "open"), Mode::open);
  (void)tv::sets::read_file_dialog_options(ArgumentReader(*arguments, "save"), Mode::save);
  for (const char* command : {"message", "ask", "confirm"})
    (void)tv::sets::read_message_dialog_options(ArgumentReader(*arguments, command),
                                                "Tolvane Ventrel");
  return 0;
}
