#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "shell/core/arguments.hpp"
#include "shell/core/result.hpp"
#include "shell/platform/system_file.hpp"

namespace tv::sets {

// The write options a page may pass with write_file and write_text_file.
struct WriteOptions {
  bool append = false;
  bool create = true;
  bool create_new = false;
  std::optional<std::uint32_t> mode;  // permission bits for a file that is created
};

// Reads the `options` beside a write (absent, null or an object); the reader's refusal for a
// value of the wrong kind.
shell::Result<WriteOptions> read_write_options(const shell::ArgumentReader& arguments);

// Reads `mode` of a file's options: the permission bits (0o777) of a file that is created. The
// set-user-id, set-group-id and sticky bits are dropped: a page never makes a file that runs
// with other rights. Above 0o7777 it is no mode at all and refused.
shell::Result<std::optional<std::uint32_t>> read_mode(const shell::ArgumentReader& options);

// Reads the boolean flags of a file's options and its `mode` into their targets; a flag that is
// absent keeps the target's default.
shell::Result<void> read_flags_and_mode(const shell::ArgumentReader& options,
                                        std::initializer_list<std::pair<const char*, bool*>> flags,
                                        std::optional<std::uint32_t>& mode);

// Writes exactly `size` bytes to `path`, replacing the file's content unless appending.
// Nothing is reported as written unless all bytes were.
shell::Result<void> write_exact(const std::string& path, const std::uint8_t* data, std::size_t size,
                                const WriteOptions& options);

// Writes all bytes to the open `file` of `path`; the error text names the path.
shell::Result<void> write_to_file(shell::platform::SystemFile& file, const std::string& path,
                                  const std::uint8_t* data, std::size_t size);

}  // namespace tv::sets
