#include "shell/sets/updater/package_kind.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tv::updater {
namespace {

std::vector<std::uint8_t> bytes(std::initializer_list<int> list) {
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

TEST(PackageKind, IsReadFromTheLeadingBytes) {
  EXPECT_EQ(detect_package_kind(bytes({'P', 'K', 3, 4, 0})), PackageKind::zip);
  EXPECT_EQ(detect_package_kind(bytes({'P', 'K', 5, 6})), PackageKind::zip);
  EXPECT_EQ(detect_package_kind(bytes({'P', 'K', 7, 8})), PackageKind::zip);
  EXPECT_EQ(detect_package_kind(bytes({'P', 'K', '0', '0', 'P', 'K', 3, 4})), PackageKind::zip);
  EXPECT_EQ(detect_package_kind(bytes({'M', 'Z', 0x90})), PackageKind::installer_program);
  EXPECT_EQ(detect_package_kind(bytes({0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0})),
            PackageKind::windows_installer_package);
  for (auto b : {bytes({}), bytes({'P', 'K'}), bytes({'P', 'K', 1, 2}), bytes({'M'}),
                 bytes({0xD0, 0xCF, 0x11}), bytes({'#', '!'})})
    EXPECT_EQ(failure([&] { return detect_package_kind(b); }), "invalid updater binary format");
}

}  // namespace
}  // namespace tv::updater
