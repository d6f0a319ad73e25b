#include "shell/sets/fs/run_time_scope.hpp"

#include <algorithm>

namespace tv::sets {

std::string normalise_absolute_path(std::string_view path) {
  if (path.empty() || path.front() != '/') return {};
  // Only "." parts and repeated or trailing slashes go: "a/../b" stays as written, because
  // through a symbolic link "a" it may name another file than "b".
  std::string normal;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    const std::size_t end = std::min(path.find('/', i), path.size());
    const std::string_view part = path.substr(i, end - i);
    if (!part.empty() && part != ".") {
      normal += '/';
      normal += part;
    }
    i = end;
  }
  return normal.empty() ? "/" : normal;
}

void FsRunTimeScope::allow(std::string_view path) {
  std::string normal = normalise_absolute_path(path);
  if (normal.empty()) return;
  std::lock_guard lock(mutex_);
  paths_.insert(std::move(normal));
}

bool FsRunTimeScope::admits(std::string_view path) const {
  const std::string normal = normalise_absolute_path(path);
  if (normal.empty()) return false;
  std::lock_guard lock(mutex_);
  return paths_.count(normal) != 0;
}

std::shared_ptr<FsRunTimeScope> shared_fs_run_time_scope() {
  static const auto scope = std::make_shared<FsRunTimeScope>();
  return scope;
}

}  // namespace tv::sets
