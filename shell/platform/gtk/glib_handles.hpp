#pragma once

#include <glib-object.h>

#include <memory>
#include <utility>

namespace tv::shell::gtk {

// Owners of what GLib hands out. A local that ends with its scope uses GLib's own g_autoptr,
// g_autofree and g_auto; a reference that outlives the scope (a member, a callback's capture)
// uses GObjectRef.

// One reference to a GObject, dropped when the last copy goes; copies take references of their
// own, so a handle can ride along in a callback.
template <typename T>
class GObjectRef {
 public:
  GObjectRef() = default;
  // Takes over a reference the caller holds (what a constructor function returns).
  static GObjectRef adopt(T* object) {
    GObjectRef ref;
    ref.object_ = object;
    return ref;
  }
  // Takes a reference of its own to an object held elsewhere.
  static GObjectRef share(T* object) {
    return adopt(object ? static_cast<T*>(g_object_ref(object)) : nullptr);
  }

  GObjectRef(const GObjectRef& other) : GObjectRef(share(other.object_)) {}
  GObjectRef(GObjectRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GObjectRef& operator=(GObjectRef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~GObjectRef() {
    if (object_) g_object_unref(object_);
  }

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

// A C++ object handed to GLib as a callback's or an object's data: `box` gives it away, `unbox`
// takes it back once, and `free_boxed<T>` is the destroy notify of data that GLib lets go.
template <typename T>
T* box(T object) {
  return std::make_unique<T>(std::move(object)).release();
}
template <typename T>
std::unique_ptr<T> unbox(gpointer data) {
  return std::unique_ptr<T>(static_cast<T*>(data));
}
template <typename T>
void free_boxed(gpointer data) {
  unbox<T>(data);
}

}  // namespace tv::shell::gtk
