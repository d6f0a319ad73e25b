#include "shell/platform/event_loop.hpp"

namespace tv::shell::platform {

std::string run_event_loop(ShellBuilder builder, Context context) {
  (void)builder;
  (void)context;
  return "the GTK backend is not built yet";
}

}  // namespace tv::shell::platform
