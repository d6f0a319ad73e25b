#include "shell/sets/fs/file_writer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace tv::sets {

namespace {

shell::unexpected<std::string> system_error(std::string_view what, const std::string& path) {
  return shell::unexpected(std::string(what) + " " + path + ": " + std::strerror(errno));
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

shell::Result<void> write_to_descriptor(int fd, const std::string& path, const std::uint8_t* data,
                                        std::size_t size) {
  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, data + written, size - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return system_error("failed to write file at path:", path);
    }
    written += static_cast<std::size_t>(n);
  }
  return {};
}

shell::Result<void> write_exact(const std::string& path, const std::uint8_t* data, std::size_t size,
                                const WriteOptions& options) {
  int flags = O_WRONLY | O_CLOEXEC;
  if (options.create_new) {
    flags |= O_CREAT | O_EXCL;
  } else if (options.create) {
    flags |= O_CREAT;
  }
  flags |= options.append ? O_APPEND : O_TRUNC;
  const int fd = ::open(path.c_str(), flags, static_cast<mode_t>(options.mode.value_or(0666)));
  if (fd < 0) return system_error("failed to open file at path:", path);

  if (auto written = write_to_descriptor(fd, path, data, size); !written) {
    ::close(fd);
    return written;
  }
  // A failing close can mean the data never reached the disk (full or network file systems).
  if (::close(fd) != 0) return system_error("failed to close file at path:", path);
  return {};
}

}  // namespace tv::sets
