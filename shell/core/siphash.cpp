/*
 * Computes keyed SipHash with a chosen number of rounds. compress mixes the key into the state and
 * absorbs the data as whole 8-byte little-endian words, then one last word that carries the
 * length. The 64- or 128-bit finalisation then turns that state into output. perfect_hash_parts
 * cuts a 128-bit SipHash-1-3 into three 32-bit numbers for table placement.
 */
#include "shell/core/siphash.hpp"

namespace tv::shell {
namespace {

constexpr std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct SipState {
  std::uint64_t v0, v1, v2, v3;

  void round() {
    v0 += v1;
    v1 = rotl(v1, 13);
    v1 ^= v0;
    v0 = rotl(v0, 32);
    v2 += v3;
    v3 = rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl(v1, 17);
    v1 ^= v2;
    v2 = rotl(v2, 32);
  }
  void rounds(int n) {
    for (int i = 0; i < n; ++i) round();
  }
};

SipState compress(std::span<const std::uint8_t> data, std::uint64_t k0, std::uint64_t k1,
                  int c_rounds, bool wide) {
  SipState s{0x736f6d6570736575ULL ^ k0, 0x646f72616e646f6dULL ^ k1, 0x6c7967656e657261ULL ^ k0,
             0x7465646279746573ULL ^ k1};
  if (wide) s.v1 ^= 0xee;
  // With 13 bytes, whole is 8: one full word, then five tail bytes.
  const std::size_t whole = data.size() / 8 * 8;
  for (std::size_t i = 0; i < whole; i += 8) {
    std::uint64_t m = 0;
    for (int j = 0; j < 8; ++j)
      m |= static_cast<std::uint64_t>(data[i + static_cast<std::size_t>(j)]) << (8 * j);
    s.v3 ^= m;
    s.rounds(c_rounds);
    s.v0 ^= m;
  }
  // Only the low 8 bits of the length survive the shift, in the top byte; the 13-byte case puts 13
  // there and bytes 8 to 12 in the low five bytes.
  std::uint64_t b = static_cast<std::uint64_t>(data.size()) << 56;
  for (std::size_t j = 0; whole + j < data.size(); ++j)
    b |= static_cast<std::uint64_t>(data[whole + j]) << (8 * j);
  s.v3 ^= b;
  s.rounds(c_rounds);
  s.v0 ^= b;
  return s;
}

}  // namespace

Hash128 siphash128(std::span<const std::uint8_t> data, std::uint64_t k0, std::uint64_t k1,
                   int c_rounds, int d_rounds) {
  SipState s = compress(data, k0, k1, c_rounds, true);
  Hash128 out;
  s.v2 ^= 0xee;
  s.rounds(d_rounds);
  out.low = s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
  // A second finalisation pass with a different xor gives the high word.
  s.v1 ^= 0xdd;
  s.rounds(d_rounds);
  out.high = s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
  return out;
}

std::uint64_t siphash64(std::span<const std::uint8_t> data, std::uint64_t k0, std::uint64_t k1,
                        int c_rounds, int d_rounds) {
  SipState s = compress(data, k0, k1, c_rounds, false);
  s.v2 ^= 0xff;
  s.rounds(d_rounds);
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

PerfectHashParts perfect_hash_parts(std::span<const std::uint8_t> key, std::uint64_t hash_key) {
  const Hash128 h = siphash128(key, 0, hash_key, 1, 3);
  // g is the upper half of low, f1 its lower half, and f2 the lower half of high; the upper half
  // of high is unused.
  return {static_cast<std::uint32_t>(h.low >> 32), static_cast<std::uint32_t>(h.low),
          static_cast<std::uint32_t>(h.high)};
}

}  // namespace tv::shell
