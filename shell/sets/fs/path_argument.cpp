#include "shell/sets/fs/path_argument.hpp"

#include "shell/core/percent_encoding.hpp"

namespace tv::sets {

shell::Result<std::string> decode_path_argument(std::string_view encoded) {
  std::string_view rest = encoded;
  constexpr std::string_view file_scheme = "file://";
  if (rest.substr(0, file_scheme.size()) == file_scheme) {
    rest.remove_prefix(file_scheme.size());
    // Only local files: "file:///p" or "file://localhost/p".
    if (rest.substr(0, 9) == "localhost") rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') {
      return shell::unexpected("path is a file URL of another host: " + std::string(encoded));
    }
  }
  auto decoded = shell::percent_decode_strictly(rest);
  if (!decoded) {
    return shell::unexpected("path is not a valid percent-encoded text: " + std::string(encoded));
  }
  // This check comes after decoding because "%00" only becomes a NUL byte then.
  if (decoded->find('\0') != std::string::npos) {
    return shell::unexpected(std::string("path contains a NUL byte"));
  }
  return *std::move(decoded);
}

}  // namespace tv::sets
