#pragma once

#include <memory>
#include <string>

#include "shell/core/result.hpp"

namespace tv::shell::platform {

// Hands addresses and files to the desktop's own handlers. Nothing here runs a shell: the
// address or path is passed as data, never as part of a command line.
class Launcher {
 public:
  virtual ~Launcher() = default;
  // Opens an address (or a "file:" URI) in its default application.
  virtual Result<void> open_uri(const std::string& uri) = 0;
  // Shows the file in its folder in the file manager.
  virtual Result<void> reveal(const std::string& absolute_path) = 0;
};

std::unique_ptr<Launcher> make_native_launcher();

}  // namespace tv::shell::platform
