#include "shell/sets/fs/file_writer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tv::sets {

namespace {

std::string system_error(std::string_view what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

}  // namespace

std::variant<WriteOptions, std::string> read_write_options(const shell::Json& options) {
  WriteOptions result;
  if (options.is_null()) return result;
  if (!options.is_object()) return std::string("options must be an object");
  const auto flag = [&](const char* key, bool& target) -> std::optional<std::string> {
    const auto it = options.find(key);
    if (it == options.end() || it->is_null()) return std::nullopt;
    if (!it->is_boolean()) return std::string("option ") + key + " must be a boolean";
    target = it->get<bool>();
    return std::nullopt;
  };
  for (auto [key, target] :
       {std::pair{"append", &result.append}, std::pair{"create", &result.create},
        std::pair{"createNew", &result.create_new}}) {
    if (auto error = flag(key, *target)) return *error;
  }
  if (const auto it = options.find("mode"); it != options.end() && !it->is_null()) {
    if (!it->is_number_unsigned() || it->get<std::uint64_t>() > 07777) {
      return std::string("option mode must be a permission number");
    }
    result.mode = it->get<std::uint32_t>();
  }
  if (const auto it = options.find("baseDir"); it != options.end() && !it->is_null()) {
    return std::string("option baseDir is not supported; pass the absolute path");
  }
  return result;
}

std::optional<std::string> write_exact(const std::string& path, const std::uint8_t* data,
                                       std::size_t size, const WriteOptions& options) {
  int flags = O_WRONLY | O_CLOEXEC;
  if (options.create_new) {
    flags |= O_CREAT | O_EXCL;
  } else if (options.create) {
    flags |= O_CREAT;
  }
  flags |= options.append ? O_APPEND : O_TRUNC;
  const int fd = ::open(path.c_str(), flags, static_cast<mode_t>(options.mode.value_or(0666)));
  if (fd < 0) return system_error("failed to open file at path:", path);

  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, data + written, size - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string error = system_error("failed to write file at path:", path);
      ::close(fd);
      return error;
    }
    written += static_cast<std::size_t>(n);
  }
  // A failing close can mean the data never reached the disk (full or network file systems).
  if (::close(fd) != 0) return system_error("failed to close file at path:", path);
  return std::nullopt;
}

}  // namespace tv::sets
