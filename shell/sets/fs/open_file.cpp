/*
 * Reads the open options a page passes and opens a platform file as a shared OpenFile, whose
 * writes are serialized by its own mutex. read_open_options shares flag and mode reading with the
 * write options. OpenFile::open reports a failure with the path in the text.
 */
#include "shell/sets/fs/open_file.hpp"

#include "shell/sets/fs/file_writer.hpp"

namespace tv::sets {

// Six flags are read in a fixed order; an absent one keeps its OpenOptions default.
shell::Result<OpenOptions> read_open_options(const shell::ArgumentReader& arguments) {
  OpenOptions result;
  auto options = arguments.optional_object("options", "struct OpenOptions");
  if (!options) return shell::unexpected(std::move(options.error()));
  if (!*options) return result;
  const shell::ArgumentReader& members = **options;
  auto read = read_flags_and_mode(members,
                                  {{"read", &result.read},
                                   {"write", &result.write},
                                   {"append", &result.append},
                                   {"truncate", &result.truncate},
                                   {"create", &result.create},
                                   {"createNew", &result.create_new}},
                                  result.mode);
  if (!read) return shell::unexpected(std::move(read.error()));
  return result;
}

shell::Result<std::shared_ptr<OpenFile>> OpenFile::open(const std::string& path,
                                                        const OpenOptions& options) {
  // Without any access option a file is opened for reading, as the page's own API does.
  auto file = shell::platform::SystemFile::open(path, {.read = options.read,
                                                       .write = options.write,
                                                       .append = options.append,
                                                       .truncate = options.truncate,
                                                       .create = options.create,
                                                       .create_new = options.create_new,
                                                       .mode = options.mode.value_or(0666)});
  if (!file) return shell::unexpected("failed to open file at path: " + path + ": " + file.error());
  // The object owns the moved system file and keeps the path for the error texts of later writes.
  return std::shared_ptr<OpenFile>(new OpenFile(std::move(*file), path));
}

shell::Result<void> OpenFile::write_all(const std::uint8_t* data, std::size_t size) {
  // The lock makes each write_all whole, so bytes from concurrent writes to one file do not
  // interleave.
  std::lock_guard lock(mutex_);
  return write_to_file(file_, path_, data, size);
}

}  // namespace tv::sets
