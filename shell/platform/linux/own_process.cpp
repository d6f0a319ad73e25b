/*
 * Reads the process's own arguments and executable path from /proc/self.
 */
#include "shell/platform/own_process.hpp"

#include <unistd.h>

#include <fstream>
#include <iterator>

namespace tv::shell::platform {

std::vector<std::string> own_command_line_arguments() {
  std::vector<std::string> args;
  // Each argument is followed by a NUL, and the first one, the program path, is skipped:
  // "app\0-v\0x\0" gives {-v, x}.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t start = 0;
  bool first = true;
  while (start < all.size()) {
    std::size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    if (!first) args.push_back(all.substr(start, end - start));
    first = false;
    start = end + 1;
  }
  return args;
}

std::optional<std::string> own_executable_path() {
  // readlink neither ends the text nor tells its full length: a full buffer may be cut short.
  std::string path(4096, '\0');
  for (;;) {
    const ssize_t got = ::readlink("/proc/self/exe", path.data(), path.size());
    if (got < 0) return std::nullopt;
    if (static_cast<std::size_t>(got) < path.size()) {
      path.resize(static_cast<std::size_t>(got));
      return path;
    }
    // A full buffer may hold a cut-off path, so the buffer doubles (4096, 8192, …) and the link is
    // read again.
    path.resize(path.size() * 2);
  }
}

}  // namespace tv::shell::platform
