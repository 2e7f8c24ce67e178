/*
 * Cycles through a list of items of which the current one is attached as a child, while the list
 * keeps the others alive. The press hooks go on to the current item. A menu calls unselected()
 * before activate(), so the old item is released before the next takes its place, and the callback
 * already sees the new index.
 */
#include "platform/MenuItemToggle.h"

namespace platform {

RefPtr<MenuItemToggle> MenuItemToggle::create(std::vector<RefPtr<MenuItem>> subItems,
                                              Callback callback) {
  RefPtr<MenuItemToggle> toggle = makeRef<MenuItemToggle>(std::move(callback));
  for (RefPtr<MenuItem>& item : subItems) toggle->addSubItem(std::move(item));
  return toggle;
}

MenuItemToggle::MenuItemToggle(Callback callback) : MenuItem(std::move(callback)) {
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
}

void MenuItemToggle::addSubItem(RefPtr<MenuItem> item) {
  if (!item) return;
  subItems_.push_back(std::move(item));
  if (subItems_.size() == 1) showCurrent();
}

MenuItem* MenuItemToggle::selectedItem() const {
  return index_ < subItems_.size() ? subItems_[index_].get() : nullptr;
}

void MenuItemToggle::setSelectedIndex(std::size_t index) {
  // The same index still goes through when its item is not a child here, so that it can be
  // attached. The range check must come first, as it keeps selectedItem() from being null.
  if (index >= subItems_.size() || (index == index_ && selectedItem()->parent() == this)) return;
  // Removed without clean-up, since the item may be shown again.
  if (MenuItem* old = selectedItem(); old && old->parent() == this) removeChild(old, false);
  index_ = index;
  showCurrent();
}

void MenuItemToggle::showCurrent() {
  MenuItem* item = selectedItem();
  if (!item) return;
  const Size size = item->contentSize();
  setContentSize(size);
  // Items are anchored at their centre, so one of 80 by 40 goes to (40, 20) and fills the toggle.
  item->setPosition(size.width / 2, size.height / 2);
  if (!item->parent()) addChild(item);
}

void MenuItemToggle::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  // Hidden items are set too, so a later switch shows one in the same state.
  for (const RefPtr<MenuItem>& item : subItems_) item->setEnabled(enabled);
}

void MenuItemToggle::selected() {
  MenuItem::selected();
  if (MenuItem* item = selectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
  MenuItem::unselected();
  if (MenuItem* item = selectedItem()) item->unselected();
}

void MenuItemToggle::activate() {
  // With three items, index 2 goes to (2 + 1) % 3 = 0. The empty check prevents a remainder by
  // zero.
  if (isEnabled() && !subItems_.empty()) setSelectedIndex((index_ + 1) % subItems_.size());
  MenuItem::activate();
}

}  // namespace platform
