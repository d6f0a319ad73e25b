#include "shell/sets/fs/open_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shell/sets/fs/file_writer.hpp"

namespace tv::sets {

namespace {

shell::Result<bool> flag(const shell::Json& options, const char* key, bool fallback) {
  const auto it = options.find(key);
  if (it == options.end() || it->is_null()) return fallback;
  if (!it->is_boolean())
    return shell::unexpected(std::string("option ") + key + " must be a boolean");
  return it->get<bool>();
}

}  // namespace

shell::Result<std::shared_ptr<OpenFile>> OpenFile::open(const std::string& path,
                                                        const shell::Json& options) {
  const shell::Json& o = options.is_object() ? options : shell::Json::object();
  bool values[6];
  const char* keys[6] = {"read", "write", "append", "truncate", "create", "createNew"};
  const bool fallbacks[6] = {false, false, false, false, false, false};
  for (int i = 0; i < 6; ++i) {
    auto v = flag(o, keys[i], fallbacks[i]);
    if (!v) return shell::unexpected(std::move(v.error()));
    values[i] = *v;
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
      return shell::unexpected(std::string("option mode must be a permission number"));
    }
    mode = static_cast<mode_t>(it->get<std::uint32_t>());
  }
  const int fd = ::open(path.c_str(), flags, mode);
  if (fd < 0) {
    return shell::unexpected("failed to open file at path: " + path + ": " + std::strerror(errno));
  }
  return std::shared_ptr<OpenFile>(new OpenFile(fd, path));
}

OpenFile::~OpenFile() { ::close(fd_); }

shell::Result<void> OpenFile::write_all(const std::uint8_t* data, std::size_t size) {
  std::lock_guard lock(mutex_);
  return write_to_descriptor(fd_, path_, data, size);
}

}  // namespace tv::sets
