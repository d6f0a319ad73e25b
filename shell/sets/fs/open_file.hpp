#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "shell/core/arguments.hpp"
#include "shell/core/resource_table.hpp"
#include "shell/core/result.hpp"

namespace tv::sets {

// How the page asks `open` to open a file.
struct OpenOptions {
  bool read = false;
  bool write = false;
  bool append = false;
  bool truncate = false;
  bool create = false;
  bool create_new = false;
  std::optional<std::uint32_t> mode;  // permission bits for a file that is created
};

// Reads the `options` beside an `open` (read, write, append, truncate, create, createNew, mode);
// the reader's refusal for a value of the wrong kind.
shell::Result<OpenOptions> read_open_options(const shell::ArgumentReader& arguments);

// A file the page opened with `open`, kept in the resource table until it is closed.
class OpenFile final : public shell::Resource {
 public:
  // Opens `path` as `options` say; the error text on failure.
  static shell::Result<std::shared_ptr<OpenFile>> open(const std::string& path,
                                                       const OpenOptions& options);
  ~OpenFile() override;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  // Writes all bytes at the file's position; the error text on failure.
  shell::Result<void> write_all(const std::uint8_t* data, std::size_t size);

 private:
  OpenFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  std::mutex mutex_;
  int fd_;
  std::string path_;
};

}  // namespace tv::sets
