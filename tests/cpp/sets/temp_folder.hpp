/*
 * TempFolder creates a uniquely named folder under the system temporary folder when constructed
 * and deletes it with its contents when destroyed. read_bytes returns a whole file's contents,
 * read in binary mode.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tv::sets::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tv-sets-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, which is why the pattern is a writable string.
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    // The error_code overload is used so that the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace tv::sets::testing
