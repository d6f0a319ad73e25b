#pragma once

#include <cstdint>
#include <span>

namespace tv::shell {

struct Hash128 {
  std::uint64_t low = 0;   // the first output word
  std::uint64_t high = 0;  // the second output word
};

// SipHash with 128-bit output, `c` compression and `d` finalisation rounds.
Hash128 siphash128(std::span<const std::uint8_t> data, std::uint64_t k0, std::uint64_t k1,
                   int c_rounds, int d_rounds);
std::uint64_t siphash64(std::span<const std::uint8_t> data, std::uint64_t k0, std::uint64_t k1,
                        int c_rounds, int d_rounds);

// The three numbers of a key that place it in a perfect-hash table.
struct PerfectHashParts {
  std::uint32_t g = 0;
  std::uint32_t f1 = 0;
  std::uint32_t f2 = 0;
};

// SipHash-1-3 (128-bit) of the key bytes keyed (0, hash_key).
PerfectHashParts perfect_hash_parts(std::span<const std::uint8_t> key, std::uint64_t hash_key);

inline std::uint32_t displaced_slot(const PerfectHashParts& h, std::uint32_t d1, std::uint32_t d2,
                                    std::uint32_t slots) {
  return (d2 + h.f1 * d1 + h.f2) % slots;  // unsigned 32-bit wrap-around is intended
}

}  // namespace tv::shell
