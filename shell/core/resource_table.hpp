#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace tv::shell {

using ResourceId = std::uint32_t;

// Base of every object kept in the resource table.
class Resource {
 public:
  virtual ~Resource() = default;
};

// Objects the page refers to by number between calls (a pending update, for example).
// Thread-safe; ids start at 1 and are never reused within a run.
class ResourceTable {
 public:
  ResourceId add(std::shared_ptr<Resource> object);

  // Null when no resource has that id or it is of another type.
  template <typename T>
  std::shared_ptr<T> get(ResourceId id) const {
    return std::dynamic_pointer_cast<T>(get_any(id));
  }
  std::shared_ptr<Resource> get_any(ResourceId id) const;

  // False when no resource has that id.
  bool close(ResourceId id);

 private:
  mutable std::mutex mutex_;
  ResourceId next_id_ = 1;
  std::map<ResourceId, std::shared_ptr<Resource>> objects_;
};

}  // namespace tv::shell
