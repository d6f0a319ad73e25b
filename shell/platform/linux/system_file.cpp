/*
 * Wraps a POSIX descriptor. open turns FileOpening into open() flags, write_all loops over
 * write(), and close reports close()'s error. A descriptor of -1 marks one already closed or moved
 * from, which the destructor skips.
 */
#include "shell/platform/system_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tv::shell::platform {

namespace {

unexpected<std::string> system_error() { return unexpected(std::string(std::strerror(errno))); }

}  // namespace

Result<SystemFile> SystemFile::open(const std::string& path, const FileOpening& how) {
  // {read, append} gives O_RDWR|O_APPEND, and {write} gives O_WRONLY. O_CLOEXEC keeps the
  // descriptor from programs this process execs.
  const bool read = how.read || (!how.write && !how.append);
  const bool writes = how.write || how.append;
  int flags = O_CLOEXEC | (read && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY);
  if (how.append) flags |= O_APPEND;
  if (how.truncate) flags |= O_TRUNC;
  if (how.create_new) {
    flags |= O_CREAT | O_EXCL;
  } else if (how.create) {
    flags |= O_CREAT;
  }
  const int descriptor = ::open(path.c_str(), flags, static_cast<mode_t>(how.mode));
  if (descriptor < 0) return system_error();
  return SystemFile(descriptor);
}

SystemFile::SystemFile(SystemFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

SystemFile::~SystemFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

Result<void> SystemFile::write_all(const std::uint8_t* data, std::size_t size) {
  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(descriptor_, data + written, size - written);
    if (n < 0) {
      // A write cut off by a signal is retried, and a short write continues from where it stopped.
      if (errno == EINTR) continue;
      return system_error();
    }
    written += static_cast<std::size_t>(n);
  }
  return {};
}

Result<void> SystemFile::close() {
  // The descriptor is marked closed before the result is checked, so even a failed close is never
  // repeated by the destructor.
  const int closed = ::close(std::exchange(descriptor_, -1));
  if (closed != 0) return system_error();
  return {};
}

}  // namespace tv::shell::platform
