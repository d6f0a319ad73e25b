#pragma once

#include <optional>
#include <string>

namespace tv::sets {

// What a test-only host may change so that a local test server stands in for the maker's:
// a certificate to trust beside the system store, the endpoint and the public key.
struct UpdaterTestOverrides {
  std::optional<std::string> ca_file;   // TV_UPDATER_TEST_CA_FILE
  std::optional<std::string> endpoint;  // TV_UPDATER_TEST_ENDPOINT
  std::optional<std::string> pubkey;    // TV_UPDATER_TEST_PUBKEY
};

// Defined only in test-only hosts and the updater's tests (tests/hosts); in the application the
// weak declaration leaves it absent, so its release settings cannot be changed from outside.
__attribute__((weak)) UpdaterTestOverrides updater_test_overrides_from_environment();

}  // namespace tv::sets
