#pragma once
// Intrusive reference counting for engine objects (nodes, sprite frames). An object is
// created with a count of 0 and lives while a RefPtr holds it; the last RefPtr to go
// deletes it. A node may thus be kept by its owner without being anyone's child. Counts
// are not atomic: engine objects belong to the main thread.

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  void retain() { ++references_; }
  void release() {
    assert(references_ > 0);
    if (--references_ == 0) delete this;
  }
  int referenceCount() const { return references_; }

 protected:
  Ref() = default;
  virtual ~Ref() = default;

 private:
  int references_ = 0;
};

template <typename T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  // Takes a reference to the object (which may already be held elsewhere).
  RefPtr(T* object) : object_(object) {
    if (object_) object_->retain();
  }
  RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
  RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <typename U>
  RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
  template <typename U>
  RefPtr(RefPtr<U>&& other) noexcept : object_(other.detach()) {}
  ~RefPtr() { reset(); }

  RefPtr& operator=(RefPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  void reset() {
    if (T* old = std::exchange(object_, nullptr)) old->release();
  }
  // Gives up the reference without releasing it (for moves between pointer types).
  T* detach() { return std::exchange(object_, nullptr); }

  T* get() const { return object_; }
  T& operator*() const { return *object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  template <typename U>
  bool operator==(const RefPtr<U>& other) const {
    return object_ == other.get();
  }
  bool operator==(const T* other) const { return object_ == other; }
  bool operator==(std::nullptr_t) const { return object_ == nullptr; }

 private:
  T* object_ = nullptr;
};

// Creates an engine object and hands back the first reference to it.
template <typename T, typename... Args>
RefPtr<T> makeRef(Args&&... args) {
  return RefPtr<T>(new T(std::forward<Args>(args)...));
}

// A vector that holds a reference to each element and drops it when the element leaves.
template <typename T>
using RefVector = std::vector<RefPtr<T>>;

}  // namespace platform
