#include "shell/sets/fs/open_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tv::sets {

namespace {

std::variant<bool, std::string> flag(const shell::Json& options, const char* key, bool fallback) {
  const auto it = options.find(key);
  if (it == options.end() || it->is_null()) return fallback;
  if (!it->is_boolean()) return std::string("option ") + key + " must be a boolean";
  return it->get<bool>();
}

}  // namespace

std::variant<std::shared_ptr<OpenFile>, std::string> OpenFile::open(const std::string& path,
                                                                    const shell::Json& options) {
  const shell::Json& o = options.is_object() ? options : shell::Json::object();
  bool values[6];
  const char* keys[6] = {"read", "write", "append", "truncate", "create", "createNew"};
  const bool fallbacks[6] = {false, false, false, false, false, false};
  for (int i = 0; i < 6; ++i) {
    auto v = flag(o, keys[i], fallbacks[i]);
    if (v.index() == 1) return std::get<1>(v);
    values[i] = std::get<0>(v);
  }
  auto [read, write, append, truncate, create, create_new] =
      std::tuple{values[0], values[1], values[2], values[3], values[4], values[5]};
  // Without any access option a file is opened for reading, as the page's own API does.
  if (!read && !write && !append) read = true;
  const bool writes = write || append;
  int flags = O_CLOEXEC | (read && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY);
  if (append) flags |= O_APPEND;
  if (truncate) flags |= O_TRUNC;
  if (create_new) {
    flags |= O_CREAT | O_EXCL;
  } else if (create) {
    flags |= O_CREAT;
  }
  mode_t mode = 0666;
  if (const auto it = o.find("mode"); it != o.end() && !it->is_null()) {
    if (!it->is_number_unsigned() || it->get<std::uint64_t>() > 07777) {
      return std::string("option mode must be a permission number");
    }
    mode = static_cast<mode_t>(it->get<std::uint32_t>());
  }
  const int fd = ::open(path.c_str(), flags, mode);
  if (fd < 0) return "failed to open file at path: " + path + ": " + std::strerror(errno);
  return std::shared_ptr<OpenFile>(new OpenFile(fd, path));
}

OpenFile::~OpenFile() { ::close(fd_); }

std::optional<std::string> OpenFile::write_all(const std::uint8_t* data, std::size_t size) {
  std::lock_guard lock(mutex_);
  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd_, data + written, size - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return "failed to write file at path: " + path_ + ": " + std::strerror(errno);
    }
    written += static_cast<std::size_t>(n);
  }
  return std::nullopt;
}

}  // namespace tv::sets
