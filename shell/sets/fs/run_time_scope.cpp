#include "shell/sets/fs/run_time_scope.hpp"

#include <filesystem>

namespace tv::sets {

std::string normalise_absolute_path(std::string_view path) {
  const std::filesystem::path p{std::string(path)};
  if (!p.is_absolute()) return {};
  std::string normal = p.lexically_normal().string();
  // "/a/b/" names the same file as "/a/b" only for directories, which are never written.
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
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
