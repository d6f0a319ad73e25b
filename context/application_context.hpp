#pragma once

#include "shell/core/context.hpp"

namespace tv::context {

// Builds the whole application context; runs once, on the context thread.
tv::shell::Context build_application_context();

}  // namespace tv::context
