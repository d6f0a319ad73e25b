// Prints the hash key this run of a program reads JSON from outside with, for the test that
// two runs draw different ones.
#include <cstdio>

#include "shell/core/json.hpp"

int main() {
  const auto& key = tv::shell::outside_json_hash_key();
  std::printf("%016llx%016llx\n", static_cast<unsigned long long>(key.k0),
              static_cast<unsigned long long>(key.k1));
  return 0;
}
