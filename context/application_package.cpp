/*
 * Turns a version text into the PackageInfo the application reports, pairing the parsed version
 * with the compiled-in product name and fixed descriptive strings.
 */
#include "context/application_package.hpp"

#include "context/configuration.hpp"
#include "shell/core/fatal_stop.hpp"

namespace tv::context {

tv::shell::PackageInfo build_package_info(const std::string& version_text) {
  const auto version = tv::shell::parse_semver(version_text);
  // A text that parse_semver rejects, such as "1.0.x", ends in fatal_stop and never reaches the
  // dereference below.
  if (!version) {
    tv::shell::fatal_stop("called `Result::unwrap()` on an `Err` value",
                          "unexpected character in version \"" + version_text + "\"");
  }
  return tv::shell::PackageInfo{kProductName, *version, "Mirei Tolvane",
                                "Desktop application for statistics of measurement data",
                                "tolvane-ventrel"};
}

}  // namespace tv::context
