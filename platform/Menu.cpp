/*
 * Turns the touch of one finger into selected(), unselected() and activate() calls on items. The
 * listener's callbacks share three fields: a began sets tracking_, trackedId_ and selected_, moves
 * change selected_, and an end, a cancel or leaving the scene clears the tracking. While tracking_
 * is true selected_ may be null, which means the finger has slid off the items. Handlers hold a
 * reference to the menu because an item's hook may release it.
 */
#include "platform/Menu.h"

#include "platform/NodeVisibility.h"
#include "platform/InputDispatcher.h"

namespace platform {

RefPtr<Menu> Menu::create(std::vector<RefPtr<MenuItem>> items) {
  RefPtr<Menu> menu = makeRef<Menu>();
  for (RefPtr<MenuItem>& item : items) menu->addItem(std::move(item));
  return menu;
}

Menu::Menu() : listener_(TouchListener::create()) {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  listener_->setSwallowTouches(true);
  // The callbacks hold a plain this: the menu owns the listener, so a counted reference would form
  // a cycle.
  listener_->onBegan = [this](const Touch& t) { return touchBegan(t); };
  listener_->onMoved = [this](const Touch& t) { touchMoved(t); };
  listener_->onEnded = [this](const Touch& t) { touchEnded(t); };
  listener_->onCancelled = [this](const Touch& t) { touchCancelled(t); };
}

void Menu::addItem(RefPtr<MenuItem> item, int localZOrder, int tag) {
  addChild(std::move(item), localZOrder, tag);
}

void Menu::onEnter() {
  // Attached here, not at construction: removal with clean-up drops listeners, and a menu
  // may be added again.
  InputDispatcher::shared().addTouchListener(*this, listener_);
}

MenuItem* Menu::itemAt(Vec2 world) const {
  const auto& items = children();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(it->get());
    if (item && item->isVisible() && item->isEnabled() && item->isHitByWorldPoint(world)) {
      return item;
    }
  }
  return nullptr;
}

void Menu::onExit() { dropTracking(); }

void Menu::dropTracking() {
  tracking_ = false;
  // Taken out of the field before the hook runs, so a nested call, say from onExit(), does not
  // unselect the item twice.
  const RefPtr<MenuItem> item = std::move(selected_);
  if (item) item->unselected();
}

bool Menu::touchBegan(const Touch& touch) {
  // One finger at a time; a tracked touch whose end never came (lost while the menu was
  // paused) does not lock the menu.
  if (tracking_ && InputDispatcher::shared().isTouchDown(trackedId_)) return false;
  if (!enabled_ || !isShownInTree(*this)) return false;
  MenuItem* item = itemAt(touch.location());
  if (!item) return false;
  const RefPtr<Menu> keepAlive(this);
  // An item still held from a lost touch is unselected before the new one is pressed.
  dropTracking();
  tracking_ = true;
  trackedId_ = touch.id();
  selected_ = item;
  selected_->selected();
  return true;
}

void Menu::touchMoved(const Touch& touch) {
  if (!tracking_ || touch.id() != trackedId_) return;
  const RefPtr<Menu> keepAlive(this);
  MenuItem* item = itemAt(touch.location());
  // Also covers null to null: a finger moving over empty space stays tracked and may come back
  // onto an item.
  if (item == selected_.get()) return;
  if (selected_) selected_->unselected();
  selected_ = item;
  if (selected_) selected_->selected();
}

void Menu::touchEnded(const Touch& touch) {
  if (!tracking_ || touch.id() != trackedId_) return;
  const RefPtr<Menu> keepAlive(this);
  // The tracking ends before the hooks run, so a callback that removes the menu finds nothing left
  // to drop.
  tracking_ = false;
  const RefPtr<MenuItem> item = std::move(selected_);
  if (!item) return;
  item->unselected();
  item->activate();
}

void Menu::touchCancelled(const Touch&) {
  const RefPtr<Menu> keepAlive(this);
  dropTracking();
}

}  // namespace platform
