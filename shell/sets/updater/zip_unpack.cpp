#include "shell/sets/updater/zip_unpack.hpp"

#include <zip.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "shell/sets/updater/temporary_folder.hpp"
#include "shell/sets/updater/updater_error.hpp"

namespace tv::updater {
namespace {

struct ArchiveCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

std::unique_ptr<zip_t, ArchiveCloser> openArchive(std::span<const std::uint8_t> archive) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  if (!source) {
    std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw UpdaterError("could not read the zip archive: " + message);
  }
  zip_t* z = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!z) {
    zip_source_free(source);
    std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw UpdaterError("could not read the zip archive: " + message);
  }
  zip_error_fini(&error);
  return std::unique_ptr<zip_t, ArchiveCloser>(z);
}

void removeQuietly(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace

bool isContainedEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter: "C:..."
  // Either separator counts, since the archive may come from Windows.
  long depth = 0;
  std::size_t start = 0;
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

std::filesystem::path unpackZipIntoNewTemporaryFolder(std::span<const std::uint8_t> archive,
                                                      std::uint64_t maxUnpackedBytes) {
  auto z = openArchive(archive);
  zip_int64_t count = zip_get_num_entries(z.get(), 0);
  std::vector<std::string> names;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!name) throw UpdaterError("could not read the zip archive: an entry has no name");
    if (!isContainedEntryName(name))
      throw UpdaterError(std::string("refusing the zip archive: the entry `") + name +
                         "` would be written outside its folder");
    names.emplace_back(name);
  }

  auto folder = makeNewTemporaryFolder();
  try {
    std::uint64_t total = 0;
    std::vector<char> buffer(64 * 1024);
    for (std::size_t i = 0; i < names.size(); ++i) {
      const auto& name = names[i];
      auto target = folder / std::filesystem::path(name).relative_path();
      if (name.back() == '/' || name.back() == '\\') {
        std::filesystem::create_directories(target);
        continue;
      }
      std::filesystem::create_directories(target.parent_path());
      std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(z.get(), i, 0));
      if (!entry)
        throw UpdaterError("could not read the zip entry `" + name + "`: " + zip_strerror(z.get()));
      std::ofstream out(target, std::ios::binary | std::ios::trunc);
      if (!out) throw UpdaterError("could not write " + target.string());
      while (true) {
        zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (n < 0)
          throw UpdaterError("could not read the zip entry `" + name +
                             "`: " + zip_strerror(z.get()));
        if (n == 0) break;
        total += static_cast<std::uint64_t>(n);
        if (maxUnpackedBytes && total > maxUnpackedBytes)
          throw UpdaterError("the zip archive unpacks to more than the limit of " +
                             std::to_string(maxUnpackedBytes) + " bytes");
        out.write(buffer.data(), static_cast<std::streamsize>(n));
      }
      if (!out.flush()) throw UpdaterError("could not write " + target.string());
    }
  } catch (...) {
    removeQuietly(folder);
    throw;
  }
  return folder;
}

}  // namespace tv::updater
