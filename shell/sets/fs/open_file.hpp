#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "shell/core/json.hpp"
#include "shell/core/resource_table.hpp"
#include "shell/core/result.hpp"
#include "shell/platform/system_file.hpp"

namespace tv::sets {

// A file the page opened with `open`, kept in the resource table until it is closed.
class OpenFile final : public shell::Resource {
 public:
  // Opens `path` with the page's `options` (read, write, append, truncate, create, createNew,
  // mode); the error text on failure.
  static shell::Result<std::shared_ptr<OpenFile>> open(const std::string& path,
                                                       const shell::Json& options);
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  // Writes all bytes at the file's position; the error text on failure.
  shell::Result<void> write_all(const std::uint8_t* data, std::size_t size);

 private:
  OpenFile(shell::platform::SystemFile file, std::string path)
      : file_(std::move(file)), path_(std::move(path)) {}
  std::mutex mutex_;
  shell::platform::SystemFile file_;
  std::string path_;
};

}  // namespace tv::sets
