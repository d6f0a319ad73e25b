#include "shell/sets/fs/open_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shell/sets/fs/file_writer.hpp"

namespace tv::sets {

shell::Result<OpenOptions> read_open_options(const shell::ArgumentReader& arguments) {
  OpenOptions result;
  auto options = arguments.optional_object("options", "struct OpenOptions");
  if (!options) return shell::unexpected(std::move(options.error()));
  if (!*options) return result;
  const shell::ArgumentReader& members = **options;
  for (auto [key, target] :
       {std::pair{"read", &result.read}, std::pair{"write", &result.write},
        std::pair{"append", &result.append}, std::pair{"truncate", &result.truncate},
        std::pair{"create", &result.create}, std::pair{"createNew", &result.create_new}}) {
    auto value = members.optional<bool>(key);
    if (!value) return shell::unexpected(std::move(value.error()));
    if (*value) *target = **value;
  }
  auto mode = read_mode(members);
  if (!mode) return shell::unexpected(std::move(mode.error()));
  result.mode = *mode;
  return result;
}

shell::Result<std::shared_ptr<OpenFile>> OpenFile::open(const std::string& path,
                                                        const OpenOptions& options) {
  // Without any access option a file is opened for reading, as the page's own API does.
  const bool read = options.read || (!options.write && !options.append);
  const bool writes = options.write || options.append;
  int flags = O_CLOEXEC | (read && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY);
  if (options.append) flags |= O_APPEND;
  if (options.truncate) flags |= O_TRUNC;
  if (options.create_new) {
    flags |= O_CREAT | O_EXCL;
  } else if (options.create) {
    flags |= O_CREAT;
  }
  const int fd = ::open(path.c_str(), flags, static_cast<mode_t>(options.mode.value_or(0666)));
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
