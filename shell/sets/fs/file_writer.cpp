/*
 * Reads the flags and permission mode of file options and writes bytes to files through the
 * platform file type. Each failure becomes a text that names the step and the path.
 * read_flags_and_mode is shared with the open options. write_exact opens, writes and closes in
 * that order and stops at the first step that fails.
 */
#include "shell/sets/fs/file_writer.hpp"

#include <string_view>
#include <utility>

#include "shell/platform/system_file.hpp"

namespace tv::sets {

namespace {

// E.g. ("failed to write file at path:", "/tmp/a", "disk full") gives "failed to write file at
// path: /tmp/a: disk full".
shell::unexpected<std::string> system_error(std::string_view what, const std::string& path,
                                            const std::string& error) {
  return shell::unexpected(std::string(what) + " " + path + ": " + error);
}

}  // namespace

shell::Result<std::optional<std::uint32_t>> read_mode(const shell::ArgumentReader& options) {
  auto mode = options.optional<std::uint32_t>("mode");
  // An absent mode, or a read error, passes through unchanged.
  if (!mode || !*mode) return mode;
  // E.g. 04755 is within range and becomes 0755, while 010000 is refused.
  if (**mode > 07777) {
    return options.refuse_type("mode", *options.optional_value("mode"), "permission bits");
  }
  return std::optional<std::uint32_t>(**mode & 0777);
}

shell::Result<void> read_flags_and_mode(const shell::ArgumentReader& options,
                                        std::initializer_list<std::pair<const char*, bool*>> flags,
                                        std::optional<std::uint32_t>& mode) {
  // Flags are read in the order given. The first flag of the wrong kind returns at once, and the
  // targets read before it stay set.
  for (auto [key, target] : flags) {
    auto value = options.optional<bool>(key);
    if (!value) return shell::unexpected(std::move(value.error()));
    if (*value) *target = **value;
  }
  auto read = read_mode(options);
  if (!read) return shell::unexpected(std::move(read.error()));
  mode = *read;
  return {};
}

shell::Result<WriteOptions> read_write_options(const shell::ArgumentReader& arguments) {
  WriteOptions result;
  auto options = arguments.optional_object("options", "struct WriteFileOptions");
  if (!options) return shell::unexpected(std::move(options.error()));
  if (!*options) return result;
  const shell::ArgumentReader& members = **options;
  auto read = read_flags_and_mode(
      members,
      {{"append", &result.append}, {"create", &result.create}, {"createNew", &result.create_new}},
      result.mode);
  if (!read) return shell::unexpected(std::move(read.error()));
  // A present `baseDir` is refused whatever its value.
  if (members.optional_value("baseDir")) {
    return members.refuse("baseDir", "a base folder is not supported; pass the absolute path");
  }
  return result;
}

shell::Result<void> write_to_file(shell::platform::SystemFile& file, const std::string& path,
                                  const std::uint8_t* data, std::size_t size) {
  auto written = file.write_all(data, size);
  if (!written) return system_error("failed to write file at path:", path, written.error());
  return {};
}

shell::Result<void> write_exact(const std::string& path, const std::uint8_t* data, std::size_t size,
                                const WriteOptions& options) {
  // Truncate is the inverse of append, so a write that does not append replaces the content. With
  // no mode given, a created file asks for 0666.
  auto file = shell::platform::SystemFile::open(path, {.write = true,
                                                       .append = options.append,
                                                       .truncate = !options.append,
                                                       .create = options.create,
                                                       .create_new = options.create_new,
                                                       .mode = options.mode.value_or(0666)});
  if (!file) return system_error("failed to open file at path:", path, file.error());
  if (auto written = write_to_file(*file, path, data, size); !written) return written;
  // The close result is checked too, so a failing close is reported as an error rather than as
  // success.
  if (auto closed = file->close(); !closed)
    return system_error("failed to close file at path:", path, closed.error());
  return {};
}

}  // namespace tv::sets
