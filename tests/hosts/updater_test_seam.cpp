/*
 * Gathers the updater's test overrides from three environment variables.
 */
#include "shell/sets/updater/updater_test_seam.hpp"

#include <cstdlib>

namespace tv::sets {
namespace {

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one both give nullopt; any other value is copied into the
  // returned string.
  return value && *value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

UpdaterTestOverrides updater_test_overrides_from_environment() {
  return UpdaterTestOverrides{environment("TV_UPDATER_TEST_CA_FILE"),
                              environment("TV_UPDATER_TEST_ENDPOINT"),
                              environment("TV_UPDATER_TEST_PUBKEY")};
}

}  // namespace tv::sets
