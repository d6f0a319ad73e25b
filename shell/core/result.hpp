#pragma once
// The one way a call in the shell reports failure: a value or an error, never an exception
// or an out-parameter.
#include <expected>
#include <string>

namespace tv::shell {

// Most failures end as a text the page or the log shows, so a plain message is the default error.
template <typename T, typename E = std::string>
using Result = std::expected<T, E>;

using std::unexpected;

}  // namespace tv::shell
