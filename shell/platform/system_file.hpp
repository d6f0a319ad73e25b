#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/core/result.hpp"

namespace tv::shell::platform {

// How a file is opened. Neither `write` nor `append` opens it for reading only.
struct FileOpening {
  bool read = false;
  bool write = false;
  bool append = false;        // every write goes to the end
  bool truncate = false;      // an existing file starts empty
  bool create = false;        // made when missing
  bool create_new = false;    // made, and refused when it exists
  std::uint32_t mode = 0666;  // permission bits of a file that is made
};

// A file of the system, open until it is closed or goes; not shared between threads at once.
// Errors are the system's own text of what went wrong.
class SystemFile {
 public:
  static Result<SystemFile> open(const std::string& path, const FileOpening& how);
  SystemFile(SystemFile&& other) noexcept;
  SystemFile& operator=(SystemFile&&) = delete;
  SystemFile(const SystemFile&) = delete;
  ~SystemFile();

  // Writes every byte at the file's position, however many steps the system takes.
  Result<void> write_all(const std::uint8_t* data, std::size_t size);
  // Closes it; a failure can mean the data never reached the disk (full or network file systems).
  Result<void> close();

 private:
  explicit SystemFile(int descriptor) : descriptor_(descriptor) {}
  int descriptor_;
};

}  // namespace tv::shell::platform
