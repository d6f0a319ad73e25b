#include "shell/sets/fs/open_file.hpp"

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
  // Without any access option a file is opened for reading, as the page's own API does.
  shell::platform::FileOpening how{.read = values[0],
                                   .write = values[1],
                                   .append = values[2],
                                   .truncate = values[3],
                                   .create = values[4],
                                   .create_new = values[5]};
  if (const auto it = o.find("mode"); it != o.end() && !it->is_null()) {
    if (!it->is_number_unsigned() || it->get<std::uint64_t>() > 07777) {
      return shell::unexpected(std::string("option mode must be a permission number"));
    }
    how.mode = it->get<std::uint32_t>();
  }
  auto file = shell::platform::SystemFile::open(path, how);
  if (!file) return shell::unexpected("failed to open file at path: " + path + ": " + file.error());
  return std::shared_ptr<OpenFile>(new OpenFile(std::move(*file), path));
}

shell::Result<void> OpenFile::write_all(const std::uint8_t* data, std::size_t size) {
  std::lock_guard lock(mutex_);
  return write_to_file(file_, path_, data, size);
}

}  // namespace tv::sets
