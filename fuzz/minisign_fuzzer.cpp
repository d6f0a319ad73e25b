// The minisign public-key and signature readers, and the checks that use them, under the key
// whose signatures the seeds carry as well as under an empty key.
//
// The input: a key or signature text, a NUL, then the package it is checked against.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "shell/sets/updater/minisign.hpp"

namespace {

using namespace tv::updater;

// Made with `minisign -G` for the seeds only; its secret half signed fuzz/seeds/minisign/valid_*.
constexpr std::string_view kKeyFile =
    "untrusted comment: minisign public key B40D794A972842E9\n"
    "RWTpQiiXSnkNtGu77ef8LjM+M+ubaVOJZZcN/sl+zz6GNeiGbgVjXOlW\n";

// The same two files in the Base64 forms the settings and the manifest carry.
constexpr std::string_view kKeyBase64 =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgQjQwRDc5NEE5NzI4NDJFOQpSV1RwUWlpWFNua050"
    "R3U3N2VmOExqTStNK3ViYVZPSlpaY04vc2wreno2R05laUdiZ1ZqWE9sVwo=";
constexpr std::string_view kSignatureBase64 =
    "dW50cnVzdGVkIGNvbW1lbnQ6IHNpZ25hdHVyZSBmcm9tIG1pbmlzaWduIHNlY3JldCBrZXkKUlVUcFFpaVhTbmtOdEJw"
    "ZnZ1RFc0ZTBZN3RTaXkxRmxyZngvbWpaWVZlekM5NEpBcUNyWXI4SUZJN0dzbjB3blAwanZCMTNPOU9zR1NMSjZxbXE2"
    "bmdZMFE0M3VXTWpxL0F3PQp0cnVzdGVkIGNvbW1lbnQ6IHRpbWVzdGFtcDoxNzk3NDI5MTk5CWZpbGU6cGFja2FnZS56"
    "aXAJaGFzaGVkClFEajNCSXFFeWx6L2tSN2RPaVJ2UHh5ZTZzZnQydGZGRjlBcVV5bWxHQjFleXRlb2wrOVBkZy9MUEpT"
    "QVhkTmNTWXBoOUlIL1NXblhtQllzMFo4ekRRPT0K";

// A package that verifies must stop verifying when any of its bytes changes.
void check_tampered(std::span<const std::uint8_t> package, const MinisignPublicKey& key,
                    const MinisignSignature& signature) {
  std::vector<std::uint8_t> tampered(package.begin(), package.end());
  if (tampered.empty()) {
    tampered.push_back(0);
  } else {
    tampered[tampered.size() / 2] ^= 1;
  }
  if (verify_minisign(tampered, key, signature)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const MinisignPublicKey real_key = *decode_minisign_public_key(kKeyFile);

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto nul = input.find('\0');
  const std::string_view text = input.substr(0, nul);
  const std::span<const std::uint8_t> package =
      nul == std::string_view::npos ? std::span<const std::uint8_t>{}
                                    : std::span<const std::uint8_t>{data + nul + 1, size - nul - 1};

  (void)decode_minisign_public_key(text);
  if (const auto signature = decode_minisign_signature(text)) {
    // An all-zero key is no key: nothing verifies under it.
    if (verify_minisign(package, MinisignPublicKey{signature->key_id, {}}, *signature))
      std::abort();
    if (verify_minisign(package, real_key, *signature))
      check_tampered(package, real_key, *signature);
  }
  // The Base64 forms the manifest (signature) and the settings (key) carry.
  (void)verify_package_signature(package, kKeyBase64, text);
  (void)verify_package_signature(package, text, kSignatureBase64);
  (void)verify_package_signature(package, "", text);
  return 0;
}
