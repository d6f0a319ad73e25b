/*
 * Keeps resources in an id-ordered map under one mutex, each tagged with the load it ends with,
 * while ended_through_ holds the highest load ended so far. Objects being released are moved into
 * locals declared before the lock, so their destructors run after the mutex is let go.
 */
#include "shell/core/resource_table.hpp"

#include <vector>

namespace tv::shell {

ResourceId ResourceTable::add(std::shared_ptr<Resource> object, PageLoadId owner) {
  std::shared_ptr<Resource> released;  // destroyed after the lock is let go
  std::lock_guard lock(mutex_);
  const ResourceId id = next_id_++;
  // An id is used up even when the object is dropped: after end_page_load(3), add(x, 2) releases x
  // and returns an id that names nothing.
  if (owner != kNoPageLoad && owner <= ended_through_) {
    released = std::move(object);
  } else {
    objects_.emplace(id, Entry{std::move(object), owner});
  }
  return id;
}

std::shared_ptr<Resource> ResourceTable::get_any(ResourceId id) const {
  std::lock_guard lock(mutex_);
  const auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second.object;
}

bool ResourceTable::close(ResourceId id) {
  std::shared_ptr<Resource> released;
  std::lock_guard lock(mutex_);
  const auto it = objects_.find(id);
  if (it == objects_.end()) return false;
  released = std::move(it->second.object);
  objects_.erase(it);
  return true;
}

void ResourceTable::end_page_load(PageLoadId load) {
  std::vector<std::shared_ptr<Resource>> released;
  std::lock_guard lock(mutex_);
  if (load > ended_through_) ended_through_ = load;
  for (auto it = objects_.begin(); it != objects_.end();) {
    if (it->second.owner != kNoPageLoad && it->second.owner <= ended_through_) {
      released.push_back(std::move(it->second.object));
      it = objects_.erase(it);
    } else {
      ++it;
    }
  }
}

std::size_t ResourceTable::size() const {
  std::lock_guard lock(mutex_);
  return objects_.size();
}

}  // namespace tv::shell
