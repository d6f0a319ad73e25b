#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "shell/core/call.hpp"
#include "shell/core/json.hpp"

namespace tv::sets {

// The write options a page may pass with write_file and write_text_file.
struct WriteOptions {
  bool append = false;
  bool create = true;
  bool create_new = false;
  std::optional<std::uint32_t> mode;  // permission bits for a file that is created
};

// Reads `options` (null or an object); an error text for a value of the wrong type.
std::variant<WriteOptions, std::string> read_write_options(const shell::Json& options);

// Writes exactly `size` bytes to `path`, replacing the file's content unless appending.
// Returns an error text on failure; nothing is reported as written unless all bytes were.
std::optional<std::string> write_exact(const std::string& path, const std::uint8_t* data,
                                       std::size_t size, const WriteOptions& options);

}  // namespace tv::sets
