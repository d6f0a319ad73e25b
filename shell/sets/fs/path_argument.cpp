#include "shell/sets/fs/path_argument.hpp"

#include <optional>

namespace tv::sets {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Standard percent-decoding; nothing when a "%" is not followed by two hex digits.
std::optional<std::string> percent_decode_strictly(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hex_value(text[i + 1]);
    const int low = hex_value(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

}  // namespace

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
  auto decoded = percent_decode_strictly(rest);
  if (!decoded) {
    return shell::unexpected("path is not a valid percent-encoded text: " + std::string(encoded));
  }
  if (decoded->find('\0') != std::string::npos) {
    return shell::unexpected(std::string("path contains a NUL byte"));
  }
  return *std::move(decoded);
}

}  // namespace tv::sets
