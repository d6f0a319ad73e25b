#include "shell/sets/fs/open_file.hpp"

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
  auto file = shell::platform::SystemFile::open(path, {.read = options.read,
                                                       .write = options.write,
                                                       .append = options.append,
                                                       .truncate = options.truncate,
                                                       .create = options.create,
                                                       .create_new = options.create_new,
                                                       .mode = options.mode.value_or(0666)});
  if (!file) return shell::unexpected("failed to open file at path: " + path + ": " + file.error());
  return std::shared_ptr<OpenFile>(new OpenFile(std::move(*file), path));
}

shell::Result<void> OpenFile::write_all(const std::uint8_t* data, std::size_t size) {
  std::lock_guard lock(mutex_);
  return write_to_file(file_, path_, data, size);
}

}  // namespace tv::sets
