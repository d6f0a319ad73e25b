/*
 * Unpacks a downloaded zip into a fresh temporary folder in three stages that must run in order.
 * First it opens the archive from memory with libzip's consistency check. Then it validates every
 * entry name. Only after that does it create the folder and write the entries, counting bytes
 * against a limit. A failure during writing removes the folder, so a refused archive leaves
 * nothing behind.
 */
#include "shell/sets/updater/zip_unpack.hpp"

#include <zip.h>

#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "shell/sets/updater/temporary_folder.hpp"

namespace tv::updater {
namespace {

// The archive is only read, so zip_discard closes it without writing anything back.
struct ArchiveCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

shell::Result<Archive> open_archive(std::span<const std::uint8_t> archive) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  if (!source) {
    std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    return std::unexpected("could not read the zip archive: " + message);
  }
  // zip_open_from_source takes over the source only on success; on failure the source still
  // belongs to this function and is freed here.
  zip_t* z = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!z) {
    zip_source_free(source);
    std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    return std::unexpected("could not read the zip archive: " + message);
  }
  zip_error_fini(&error);
  return Archive(z);
}

// All names are checked before any file is written, so one bad name refuses the archive while
// nothing is on disk yet.
shell::Result<std::vector<std::string>> checked_entry_names(zip_t* z) {
  const zip_int64_t count = zip_get_num_entries(z, 0);
  std::vector<std::string> names;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!name) return std::unexpected("could not read the zip archive: an entry has no name");
    if (!is_contained_entry_name(name))
      return std::unexpected(std::string("refusing the zip archive: the entry `") + name +
                             "` would be written outside its folder");
    names.emplace_back(name);
  }
  return names;
}

shell::Result<void> unpack_entries(zip_t* z, const std::vector<std::string>& names,
                                   const std::filesystem::path& folder,
                                   std::uint64_t max_unpacked_bytes) {
  std::uint64_t total = 0;
  std::vector<char> buffer(64 * 1024);
  std::error_code ec;
  // Index i in names is the same entry index in the archive, because checked_entry_names walked
  // the entries in order.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto& name = names[i];
    const auto target = folder / std::filesystem::path(name).relative_path();
    // A name ending in either separator is a folder entry, so only the folder is created for it.
    const bool is_folder = name.back() == '/' || name.back() == '\\';
    std::filesystem::create_directories(is_folder ? target : target.parent_path(), ec);
    if (ec) return std::unexpected("could not create a folder for `" + name + "`: " + ec.message());
    if (is_folder) continue;
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(z, i, 0));
    if (!entry)
      return std::unexpected("could not read the zip entry `" + name + "`: " + zip_strerror(z));
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return std::unexpected("could not write " + target.string());
    while (true) {
      const zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
      if (n < 0)
        return std::unexpected("could not read the zip entry `" + name + "`: " + zip_strerror(z));
      if (n == 0) break;
      total += static_cast<std::uint64_t>(n);
      // The limit counts bytes actually read, not sizes the archive claims, and a limit of zero
      // means no limit. For example, with a limit of 100, unpacking stops as soon as the running
      // total passes 100, before that chunk is written.
      if (max_unpacked_bytes && total > max_unpacked_bytes)
        return std::unexpected("the zip archive unpacks to more than the limit of " +
                               std::to_string(max_unpacked_bytes) + " bytes");
      out.write(buffer.data(), static_cast<std::streamsize>(n));
    }
    if (!out.flush()) return std::unexpected("could not write " + target.string());
  }
  return {};
}

}  // namespace

bool is_contained_entry_name(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter: "C:..."
  // Either separator counts, since the archive may come from Windows.
  long depth = 0;
  std::size_t start = 0;
  // Depth counts the folders entered. "a/../b" goes 1, 0, 1 and passes, while "../x" drops to -1
  // and fails. "." and empty parts, as in "a//b", leave the depth unchanged. The loop runs while
  // start <= size, so the empty part after a trailing separator is also seen.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    auto part = name.substr(start, end - start);
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}

shell::Result<std::filesystem::path> unpack_zip_into_new_temporary_folder(
    std::span<const std::uint8_t> archive, std::uint64_t max_unpacked_bytes) {
  auto z = open_archive(archive);
  if (!z) return std::unexpected(z.error());
  auto names = checked_entry_names(z->get());
  if (!names) return std::unexpected(names.error());
  // The folder is created only after every name has passed, so a failure up to this point leaves
  // no folder.
  auto folder = make_new_temporary_folder();
  if (!folder) return folder;
  if (auto unpacked = unpack_entries(z->get(), *names, *folder, max_unpacked_bytes); !unpacked) {
    std::error_code ignored;
    std::filesystem::remove_all(*folder, ignored);
    return std::unexpected(unpacked.error());
  }
  return folder;
}

}  // namespace tv::updater
