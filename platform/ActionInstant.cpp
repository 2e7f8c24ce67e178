/*
 * Gives each instant action its single effect in fire, which runs when the action is advanced on a
 * target.
 */
#include "platform/ActionInstant.h"

#include "platform/Node.h"

namespace platform {

RefPtr<CallBack> CallBack::create(std::function<void()> fn) {
  return RefPtr<CallBack>(new CallBack(std::move(fn)));
}

// The clone holds its own copy of the function, but captured pointers still refer to the same
// objects.
RefPtr<Action> CallBack::clone() const { return create(fn_); }

void CallBack::fire(Node&) {
  // Calling an empty std::function would throw, so an empty one does nothing.
  if (fn_) fn_();
}

RefPtr<Show> Show::create() { return RefPtr<Show>(new Show()); }
void Show::fire(Node& target) { target.setVisible(true); }

RefPtr<Hide> Hide::create() { return RefPtr<Hide>(new Hide()); }
void Hide::fire(Node& target) { target.setVisible(false); }

RefPtr<RemoveSelf> RemoveSelf::create() { return RefPtr<RemoveSelf>(new RemoveSelf()); }
void RemoveSelf::fire(Node& target) {
  const RefPtr<Node> keep(&target);  // the parent may hold the last reference
  target.removeFromParent(true);
}

}  // namespace platform
