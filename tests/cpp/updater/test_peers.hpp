#pragma once

// Real peers for the updater tests: a temporary folder, an HTTPS server on 127.0.0.1 with a
// certificate made for the run, minisign key pairs made by the minisign tool, zip archives.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "shell/sets/updater/updater_json.hpp"

namespace tv::updater::test {

std::filesystem::path make_scratch_folder();
std::string read_file(const std::filesystem::path& path);
std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view content);
std::string base64(std::string_view bytes);

// Runs a command through the shell and returns its exit status; throws when it cannot run.
int run_command(const std::string& command);
std::string shell_quote(const std::string& text);

// One HTTPS server for the whole test program.
class HttpsPeer {
 public:
  static HttpsPeer& instance();

  // Serves `route` (see https_test_server.py) at /<name>.
  void serve(const std::string& name, const Json& route);
  void serve_file(const std::string& name, const std::filesystem::path& file,
                  const std::string& length = "header");
  std::string url(const std::string& name) const;
  std::string ca_file() const { return cert_.string(); }
  // The requests received so far, oldest first.
  std::vector<Json> requests() const;
  // The requests the server holds (or held) in a stall, {"path", "stall"}, oldest first.
  std::vector<Json> stalls() const;
  // Returns once the server has gone silent on a request for /<name>; a request that never
  // comes is the test's hang, which its limit names.
  void wait_for_stall(const std::string& name) const;

 private:
  HttpsPeer();
  std::filesystem::path folder_, cert_, routes_;
  int port_ = 0;
  int stdin_fd_ = -1;
};

class MinisignKey {
 public:
  MinisignKey();  // a fresh key pair made by `minisign -G`

  // The settings' form: Base64 of the public-key file's text.
  std::string pubkey_base64() const;
  // The manifest's form: Base64 of the signature file's text.
  std::string signature_base64(
      const std::filesystem::path& file, bool legacy = false,
      const std::string& trusted_comment = "timestamp:1 file:package") const;
  std::string signature_text(const std::filesystem::path& file, bool legacy = false,
                             const std::string& trusted_comment = "timestamp:1 file:package") const;

 private:
  std::filesystem::path folder_;
};

// The key pairs the tests of one program sign with: made on first use, once per program, as
// making one takes a run of the minisign tool.
const MinisignKey& signing_key();
const MinisignKey& other_signing_key();

using ZipEntries = std::vector<std::pair<std::string, std::string>>;
// Entries are stored in the given order; the names are written unchecked.
void write_zip(const std::filesystem::path& path, const ZipEntries& entries);

}  // namespace tv::updater::test
