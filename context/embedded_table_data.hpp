#pragma once

#include "shell/core/embedded_file_table.hpp"

namespace tv::context {

// The table generated at build time from the interface export.
const tv::shell::EmbeddedTableData& embedded_table_data();

}  // namespace tv::context
