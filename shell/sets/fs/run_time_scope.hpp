#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace tv::sets {

// The files the page may write: exactly the paths the user picked in an open or save dialog
// during this run. Nothing else is ever admitted, and nothing leaves the scope before the end.
class FsRunTimeScope {
 public:
  // Adds one picked path (absolute; "/a/./b" and "/a//b" count as "/a/b").
  void allow(std::string_view path);

  bool admits(std::string_view path) const;

 private:
  mutable std::mutex mutex_;
  std::set<std::string> paths_;
};

// The one scope the dialog set adds to and the fs set consults.
std::shared_ptr<FsRunTimeScope> shared_fs_run_time_scope();

// `path` without "." parts and extra slashes, or empty when it is not absolute.
std::string normalise_absolute_path(std::string_view path);

}  // namespace tv::sets
