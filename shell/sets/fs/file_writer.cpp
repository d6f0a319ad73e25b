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

shell::Result<std::optional<std::uint32_t>> read_mode(const shell::ArgumentReader& options) {
  auto mode = options.optional<std::uint32_t>("mode");
  if (!mode || !*mode) return mode;
  if (**mode > 07777) {
    return options.refuse_type("mode", *options.optional_value("mode"), "permission bits");
  }
  return std::optional<std::uint32_t>(**mode & 0777);
}

shell::Result<WriteOptions> read_write_options(const shell::ArgumentReader& arguments) {
  WriteOptions result;
  auto options = arguments.optional_object("options", "struct WriteFileOptions");
  if (!options) return shell::unexpected(std::move(options.error()));
  if (!*options) return result;
  const shell::ArgumentReader& members = **options;
  for (auto [key, target] :
       {std::pair{"append", &result.append}, std::pair{"create", &result.create},
        std::pair{"createNew", &result.create_new}}) {
    auto value = members.optional<bool>(key);
    if (!value) return shell::unexpected(std::move(value.error()));
    if (*value) *target = **value;
  }
  auto mode = read_mode(members);
  if (!mode) return shell::unexpected(std::move(mode.error()));
  result.mode = *mode;
  if (members.optional_value("baseDir")) {
    return members.refuse("baseDir", "a base folder is not supported; pass the absolute path");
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
