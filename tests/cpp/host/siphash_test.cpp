#include "shell/core/siphash.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using tv::shell::siphash128;
using tv::shell::siphash64;

constexpr std::uint64_t kReferenceK0 = 0x0706050403020100ULL;
constexpr std::uint64_t kReferenceK1 = 0x0f0e0d0c0b0a0908ULL;

std::vector<std::uint8_t> counting_bytes(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  return bytes;
}

// The reference vectors of SipHash-2-4 check the rounds, padding and both output words; the
// table uses the same code with one compression and three finalisation rounds.
TEST(SipHash, MatchesTheReferenceVectorsOfSipHash24) {
  EXPECT_EQ(siphash64(counting_bytes(0), kReferenceK0, kReferenceK1, 2, 4), 0x726fdb47dd0e0e31ULL);
  EXPECT_EQ(siphash64(counting_bytes(15), kReferenceK0, kReferenceK1, 2, 4), 0xa129ca6149be45e5ULL);
  const auto wide = siphash128(counting_bytes(0), kReferenceK0, kReferenceK1, 2, 4);
  EXPECT_EQ(wide.low, 0xe6a825ba047f81a3ULL);
  EXPECT_EQ(wide.high, 0x930255c71472f66dULL);
}

TEST(SipHash, PerfectHashPartsSplitTheTwoWords) {
  const std::vector<std::uint8_t> key = {'/', 'a'};
  const auto h = siphash128(key, 0, 42, 1, 3);
  const auto parts = tv::shell::perfect_hash_parts(key, 42);
  EXPECT_EQ(parts.g, static_cast<std::uint32_t>(h.low >> 32));
  EXPECT_EQ(parts.f1, static_cast<std::uint32_t>(h.low));
  EXPECT_EQ(parts.f2, static_cast<std::uint32_t>(h.high));
}

TEST(SipHash, SlotArithmeticWrapsAt32Bits) {
  const tv::shell::PerfectHashParts h{0, 0xFFFFFFFFu, 5};
  // (2 + 0xFFFFFFFF * 3 + 5) mod 2^32 = 4, then mod 168.
  EXPECT_EQ(tv::shell::displaced_slot(h, 3, 2, 168), 4u);
}

}  // namespace
