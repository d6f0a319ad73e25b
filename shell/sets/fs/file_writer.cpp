#include "shell/sets/fs/file_writer.hpp"

#include <string_view>
#include <utility>

#include "shell/platform/system_file.hpp"

namespace tv::sets {

namespace {

shell::unexpected<std::string> system_error(std::string_view what, const std::string& path,
                                            const std::string& error) {
  return shell::unexpected(std::string(what) + " " + path + ": " + error);
}

}  // namespace

shell::Result<WriteOptions> read_write_options(const shell::Json& options) {
  WriteOptions result;
  if (options.is_null()) return result;
  if (!options.is_object()) return shell::unexpected(std::string("options must be an object"));
  for (auto [key, target] :
       {std::pair{"append", &result.append}, std::pair{"create", &result.create},
        std::pair{"createNew", &result.create_new}}) {
    const auto it = options.find(key);
    if (it == options.end() || it->is_null()) continue;
    if (!it->is_boolean())
      return shell::unexpected(std::string("option ") + key + " must be a boolean");
    *target = it->get<bool>();
  }
  if (const auto it = options.find("mode"); it != options.end() && !it->is_null()) {
    if (!it->is_number_unsigned() || it->get<std::uint64_t>() > 07777) {
      return shell::unexpected(std::string("option mode must be a permission number"));
    }
    result.mode = it->get<std::uint32_t>();
  }
  if (const auto it = options.find("baseDir"); it != options.end() && !it->is_null()) {
    return shell::unexpected(
        std::string("option baseDir is not supported; pass the absolute path"));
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
  auto file = shell::platform::SystemFile::open(path, {.write = true,
                                                       .append = options.append,
                                                       .truncate = !options.append,
                                                       .create = options.create,
                                                       .create_new = options.create_new,
                                                       .mode = options.mode.value_or(0666)});
  if (!file) return system_error("failed to open file at path:", path, file.error());
  if (auto written = write_to_file(*file, path, data, size); !written) return written;
  if (auto closed = file->close(); !closed)
    return system_error("failed to close file at path:", path, closed.error());
  return {};
}

}  // namespace tv::sets
