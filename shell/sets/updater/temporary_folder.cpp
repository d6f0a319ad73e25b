/*
 * Creates a fresh, uniquely named folder under the system temporary folder. On Windows it tries up
 * to 100 random names with create_directory. Elsewhere mkdtemp picks the name and creates the
 * folder with owner-only permissions.
 */
#include "shell/sets/updater/temporary_folder.hpp"

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#if !defined(_WIN32)
#include <stdlib.h>
#endif

namespace tv::updater {

shell::Result<std::filesystem::path> make_new_temporary_folder() {
  std::error_code ec;
  const auto base = std::filesystem::temp_directory_path(ec);
  if (ec) return std::unexpected("could not find the temporary folder: " + ec.message());
#if defined(_WIN32)
  // The user's own temporary folder already grants only its owner access.
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("tolvane-ventrel-update-" + std::to_string(random()));
    // create_directory returns false when the name already exists, so a clash just moves on to the
    // next random name.
    if (std::filesystem::create_directory(candidate, ec)) return candidate;
  }
  return std::unexpected("could not create a temporary folder in " + base.string());
#else
  std::string pattern = (base / "tolvane-ventrel-update-XXXXXX").string();
  // mkdtemp rewrites the trailing XXXXXX in place, which is why pattern itself becomes the
  // returned path.
  if (!mkdtemp(pattern.data()))
    return std::unexpected("could not create a temporary folder in " + base.string() + ": " +
                           std::strerror(errno));
  return std::filesystem::path(pattern);
#endif
}

}  // namespace tv::updater
