#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace tv::shell {

using ResourceId = std::uint32_t;

// Numbers the loads of the window's page from 1 on, in order; kNoPageLoad names none.
using PageLoadId = std::uint64_t;
inline constexpr PageLoadId kNoPageLoad = 0;

// Base of every object kept in the resource table.
class Resource {
 public:
  virtual ~Resource() = default;
};

// Objects the page refers to by number between calls (a pending update, for example).
// Thread-safe; ids start at 1 and are never reused within a run.
class ResourceTable {
 public:
  // `owner` is the page load the object ends with; kNoPageLoad keeps it for the whole run. An
  // object of a load that has already ended is released at once, and its id names nothing.
  ResourceId add(std::shared_ptr<Resource> object, PageLoadId owner = kNoPageLoad);

  // Null when no resource has that id or it is of another type.
  template <typename T>
  std::shared_ptr<T> get(ResourceId id) const {
    return std::dynamic_pointer_cast<T>(get_any(id));
  }
  std::shared_ptr<Resource> get_any(ResourceId id) const;

  // False when no resource has that id.
  bool close(ResourceId id);

  // Releases the resources of `load` and of every load before it (loads end in order).
  void end_page_load(PageLoadId load);

  std::size_t size() const;

 private:
  struct Entry {
    std::shared_ptr<Resource> object;
    PageLoadId owner = kNoPageLoad;
  };

  mutable std::mutex mutex_;
  ResourceId next_id_ = 1;
  PageLoadId ended_through_ = kNoPageLoad;
  std::map<ResourceId, Entry> objects_;
};

}  // namespace tv::shell
