/*
 * Holds the press state and callback that a menu drives, and tests touches in the item's own
 * space, so rotation and scale are taken into account.
 */
#include "platform/MenuItem.h"

namespace platform {

RefPtr<MenuItem> MenuItem::create(Callback callback) {
  return makeRef<MenuItem>(std::move(callback));
}

MenuItem::MenuItem(Callback callback) : callback_(std::move(callback)) {
  setAnchorPoint({0.5f, 0.5f});
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // The callback may replace itself or drop the last reference to the item.
  const RefPtr<MenuItem> keepAlive(this);
  const Callback callback = callback_;
  callback(this);
}

bool MenuItem::isHitByWorldPoint(Vec2 world) const {
  const AffineTransform toWorld = nodeToWorldTransform();
  // A zero determinant, as from a zero scale on either axis, means the transform has no inverse.
  if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0.0f) return false;
  const Vec2 local = toWorld.inverse().apply(world);
  return Rect(Vec2{}, contentSize()).containsPoint(local);
}

}  // namespace platform
