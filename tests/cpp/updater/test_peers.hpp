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

std::filesystem::path makeScratchFolder();
std::string readFile(const std::filesystem::path& path);
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view content);
std::string base64(std::string_view bytes);

// Runs a command through the shell and returns its exit status; throws when it cannot run.
int runCommand(const std::string& command);
std::string shellQuote(const std::string& text);

// One HTTPS server for the whole test program.
class HttpsPeer {
 public:
  static HttpsPeer& instance();

  // Serves `route` (see https_test_server.py) at /<name>.
  void serve(const std::string& name, const Json& route);
  void serveFile(const std::string& name, const std::filesystem::path& file,
                 const std::string& length = "header");
  std::string url(const std::string& name) const;
  std::string caFile() const { return cert_.string(); }
  // The requests received so far, oldest first.
  std::vector<Json> requests() const;

 private:
  HttpsPeer();
  std::filesystem::path folder_, cert_, routes_;
  int port_ = 0;
  int stdinFd_ = -1;
};

class MinisignKey {
 public:
  MinisignKey();  // a fresh key pair made by `minisign -G`

  // The settings' form: Base64 of the public-key file's text.
  std::string pubkeyBase64() const;
  // The manifest's form: Base64 of the signature file's text.
  std::string signatureBase64(const std::filesystem::path& file, bool legacy = false,
                              const std::string& trustedComment = "timestamp:1 file:package") const;
  std::string signatureText(const std::filesystem::path& file, bool legacy = false,
                            const std::string& trustedComment = "timestamp:1 file:package") const;

 private:
  std::filesystem::path folder_;
};

using ZipEntries = std::vector<std::pair<std::string, std::string>>;
// Entries are stored in the given order; the names are written unchecked.
void writeZip(const std::filesystem::path& path, const ZipEntries& entries);

}  // namespace tv::updater::test
