/*
 * Keeps up to three pictures as children and shows the one that fits the item's state. Every
 * change of picture, enabled flag or selected flag ends in updateShownImage(), which works out the
 * choice afresh from the flags and slots, so the setters can be called in any order. The slots
 * hold their own references beside the child list.
 */
#include "platform/MenuItemSprite.h"

#include "platform/Sprite.h"

namespace platform {
namespace {

// The item with the pictures that load(name) makes; an empty name gives no picture.
template <typename Load>
RefPtr<MenuItemSprite> createWith(Load load, std::string_view normal, std::string_view pressed,
                                  std::string_view disabled, MenuItem::Callback callback) {
  const auto picture = [&load](std::string_view name) {
    // The conversion to RefPtr<Node> gives both branches one type, whatever kind of node load
    // returns.
    return name.empty() ? nullptr : RefPtr<Node>(load(name));
  };
  return MenuItemSprite::create(picture(normal), picture(pressed), picture(disabled),
                                std::move(callback));
}

}  // namespace

RefPtr<MenuItemSprite> MenuItemSprite::create(RefPtr<Node> normal, RefPtr<Node> pressed,
                                              RefPtr<Node> disabled, Callback callback) {
  RefPtr<MenuItemSprite> item = makeRef<MenuItemSprite>(std::move(callback));
  item->setNormalImage(std::move(normal));
  item->setSelectedImage(std::move(pressed));
  item->setDisabledImage(std::move(disabled));
  return item;
}

RefPtr<MenuItemSprite> MenuItemSprite::createWithFiles(std::string_view normal,
                                                       std::string_view pressed,
                                                       std::string_view disabled,
                                                       Callback callback) {
  return createWith([](std::string_view name) { return Sprite::create(name); }, normal, pressed,
                    disabled, std::move(callback));
}

RefPtr<MenuItemSprite> MenuItemSprite::createWithFrames(std::string_view normal,
                                                        std::string_view pressed,
                                                        std::string_view disabled,
                                                        Callback callback) {
  return createWith([](std::string_view name) { return Sprite::createWithSpriteFrameName(name); },
                    normal, pressed, disabled, std::move(callback));
}

MenuItemSprite::MenuItemSprite(Callback callback) : MenuItem(std::move(callback)) {
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
}

void MenuItemSprite::replace(RefPtr<Node>& slot, RefPtr<Node> image) {
  // Setting the same picture again must stop here, or it would be removed with clean-up and then
  // added back.
  if (slot == image) return;
  if (slot) removeChild(slot.get(), true);
  slot = std::move(image);
  if (slot) {
    // Puts the picture's lower-left corner on the item's. A picture of another size than the
    // normal one is therefore not centred.
    slot->setAnchorPoint({0, 0});
    slot->setPosition(0, 0);
    addChild(slot);
  }
  // A new picture may arrive visible, so without this a pressed picture could show beside the
  // normal one.
  updateShownImage();
}

void MenuItemSprite::setNormalImage(RefPtr<Node> image) {
  replace(normal_, std::move(image));
  // Only the normal picture sets the size; with none the item is 0 by 0 and the other pictures do
  // not change that.
  setContentSize(normal_ ? normal_->contentSize() : Size{});
}

void MenuItemSprite::setSelectedImage(RefPtr<Node> image) { replace(pressed_, std::move(image)); }

void MenuItemSprite::setDisabledImage(RefPtr<Node> image) { replace(disabled_, std::move(image)); }

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateShownImage();
}

void MenuItemSprite::selected() {
  // The base step comes first because updateShownImage() reads the flag it sets.
  MenuItem::selected();
  updateShownImage();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateShownImage();
}

// The normal picture is the fallback for a state without its own. An item disabled while selected,
// with no disabled picture, shows the normal one, not the pressed one. If the chosen slot is null,
// the pictures in the others are hidden.
void MenuItemSprite::updateShownImage() {
  Node* shown = normal_.get();
  if (!isEnabled() && disabled_) {
    shown = disabled_.get();
  } else if (isEnabled() && isSelected() && pressed_) {
    shown = pressed_.get();
  }
  for (Node* image : {normal_.get(), pressed_.get(), disabled_.get()}) {
    if (image) image->setVisible(image == shown);
  }
}

// Finds the shown picture by its visible flag, which updateShownImage() leaves set on at most one
// picture; with none visible the name is empty.
std::string MenuItemSprite::pictureName() const {
  for (Node* image : {normal_.get(), pressed_.get(), disabled_.get()}) {
    if (image && image->isVisible()) return image->pictureName();
  }
  return {};
}

}  // namespace platform
