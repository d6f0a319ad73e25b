/*
 * Checks that detect_package_kind picks the package kind from a buffer's first bytes only,
 * ignoring what follows, and that empty, truncated or unknown starts all fail with one shared
 * error text.
 */
#include "shell/sets/updater/package_kind.hpp"

#include <gtest/gtest.h>

#include "bytes_and_failures.hpp"

namespace tv::updater {
namespace {

using test::bytes;
using test::failure;

TEST(PackageKind, IsReadFromTheLeadingBytes) {
  EXPECT_EQ(detect_package_kind(bytes({'P', 'K', 3, 4, 0})), PackageKind::zip);
  EXPECT_EQ(detect_package_kind(bytes({'P', 'K', 5, 6})), PackageKind::zip);
  EXPECT_EQ(detect_package_kind(bytes({'P', 'K', 7, 8})), PackageKind::zip);
  // A leading 'PK00' followed by another 'PK' start also counts as zip.
  EXPECT_EQ(detect_package_kind(bytes({'P', 'K', '0', '0', 'P', 'K', 3, 4})), PackageKind::zip);
  EXPECT_EQ(detect_package_kind(bytes({'M', 'Z', 0x90})), PackageKind::installer_program);
  EXPECT_EQ(detect_package_kind(bytes({0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0})),
            PackageKind::windows_installer_package);
  // Each entry is either a prefix cut short or an unknown start.
  for (auto b : {bytes({}), bytes({'P', 'K'}), bytes({'P', 'K', 1, 2}), bytes({'M'}),
                 bytes({0xD0, 0xCF, 0x11}), bytes({'#', '!'})})
    EXPECT_EQ(failure([&] { return detect_package_kind(b); }), "invalid updater binary format");
}

}  // namespace
}  // namespace tv::updater
