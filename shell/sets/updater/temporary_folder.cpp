#include "shell/sets/updater/temporary_folder.hpp"

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "shell/sets/updater/updater_error.hpp"

#if !defined(_WIN32)
#include <stdlib.h>
#endif

namespace tv::updater {

std::filesystem::path makeNewTemporaryFolder() {
  auto base = std::filesystem::temp_directory_path();
#if defined(_WIN32)
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("tolvane-ventrel-update-" + std::to_string(random()));
    std::error_code ec;
    if (std::filesystem::create_directory(candidate, ec)) return candidate;
  }
  throw UpdaterError("could not create a temporary folder in " + base.string());
#else
  std::string pattern = (base / "tolvane-ventrel-update-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    throw UpdaterError("could not create a temporary folder in " + base.string() + ": " +
                       std::strerror(errno));
  return pattern;
#endif
}

}  // namespace tv::updater
