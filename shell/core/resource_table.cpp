#include "shell/core/resource_table.hpp"

namespace tv::shell {

ResourceId ResourceTable::add(std::shared_ptr<Resource> object) {
  std::lock_guard lock(mutex_);
  const ResourceId id = next_id_++;
  objects_.emplace(id, std::move(object));
  return id;
}

std::shared_ptr<Resource> ResourceTable::get_any(ResourceId id) const {
  std::lock_guard lock(mutex_);
  const auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second;
}

bool ResourceTable::close(ResourceId id) {
  std::shared_ptr<Resource> released;  // destroyed after the lock is let go
  std::lock_guard lock(mutex_);
  const auto it = objects_.find(id);
  if (it == objects_.end()) return false;
  released = std::move(it->second);
  objects_.erase(it);
  return true;
}

}  // namespace tv::shell
