#pragma once
// The base of the items a Menu drives: a callback, an enabled flag and a selected flag.
// The menu calls selected() when a touch goes down on the item or moves onto it,
// unselected() when it moves off and at every release, and activate() after unselected()
// on a release over the item. Subclasses override these hooks (to animate, say) and call
// the base steps when they are done. Anchored at its centre. Main thread only.

#include <functional>

#include "platform/Node.h"

namespace platform {

class MenuItem : public Node {
 public:
  using Callback = std::function<void(MenuItem* sender)>;

  static RefPtr<MenuItem> create(Callback callback = {});
  explicit MenuItem(Callback callback = {});

  void setCallback(Callback callback) { callback_ = std::move(callback); }
  bool hasCallback() const { return static_cast<bool>(callback_); }

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isSelected() const { return selected_; }

  // The press: marks the item selected.
  virtual void selected();
  // Marks the item not selected.
  virtual void unselected();
  // Runs the callback with the item as sender, when the item is enabled and has one.
  virtual void activate();

  // The touch area in the parent's space.
  Rect rect() const { return boundingBox(); }
  // Whether the world point lies on the item; an item drawn at scale 0 is never hit.
  bool isHitByWorldPoint(Vec2 world) const;

  std::string_view typeName() const override { return "MenuItem"; }

 private:
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

}  // namespace platform
