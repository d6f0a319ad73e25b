#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tv::updater::test {

inline std::vector<std::uint8_t> bytes(std::initializer_list<int> list) {
  std::vector<std::uint8_t> out;
  for (int b : list) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

// The error text of a call that must fail; empty when it did not.
template <typename Action>
std::string failure(Action action) {
  auto result = action();
  return result ? "" : result.error();
}

}  // namespace tv::updater::test
