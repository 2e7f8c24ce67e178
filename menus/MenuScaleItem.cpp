/*
 * Plays a press or an activation as a scaling sequence on the picture and puts the base class's
 * own step in the last action, so the menu logic waits for the bounce. selected() and unselected()
 * share pressPending_, which decides at the end of the press bounce whether the base step still
 * applies. Without a picture there is nothing to animate, and the base step runs straight away.
 */
#include "menus/MenuScaleItem.h"

#include "platform/ActionInstant.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/Sprite.h"
#include "platform/SpriteFrameCache.h"

using platform::CallBack;
using platform::RefPtr;
using platform::ScaleTo;
using platform::Sequence;

RefPtr<MenuScaleItem> MenuScaleItem::create(const std::string& name, Callback callback) {
  RefPtr<MenuScaleItem> item = platform::makeRef<MenuScaleItem>();
  item->initWithNormalSprite(name, std::move(callback));
  return item;
}

MenuScaleItem::MenuScaleItem() { platform::MenuItem::setEnabled(false); }

bool MenuScaleItem::initWithNormalSprite(const std::string& name, Callback callback) {
  RefPtr<platform::Sprite> picture;
  if (platform::SpriteFrameCache::shared().hasSpriteFrame(name)) {
    picture = platform::Sprite::createWithSpriteFrameName(name);
  } else if (!name.empty()) {
    picture = platform::Sprite::create(name);
  }
  setCallback(std::move(callback));
  setEnabled(true);
  setNormalImage(picture);
  return true;
}

void MenuScaleItem::setNormalImage(RefPtr<platform::Node> node) {
  // Without this return the current picture would be added a second time and then removed as the
  // old one.
  if (node == normalImage_) return;
  if (node) {
    node->setAnchorPoint({0.5f, 0.5f});
    const platform::Size size = node->contentSize();
    node->setPosition(size.width / 2, size.height / 2);
    addChild(node, 0);
  }
  if (normalImage_) removeChild(normalImage_.get(), true);
  normalImage_ = node;
  setContentSize(node ? node->contentSize() : platform::Size{});
}

void MenuScaleItem::selected() {
  pressPending_ = true;
  if (!normalImage_) {
    selectedAnimationCallback();
    return;
  }
  const float f = scaleFactor_;
  // A new press drops whatever bounce is still running, together with the step at its end.
  normalImage_->stopAllActions();
  normalImage_->runAction(Sequence::create(
      {ScaleTo::create(0.1, 1 + 0.2 * f), ScaleTo::create(0.1, 1), CallBack::create([this] {
         if (pressPending_) selectedAnimationCallback();
       })}));
}

void MenuScaleItem::unselected() {
  pressPending_ = false;
  platform::MenuItem::unselected();
}

void MenuScaleItem::activate() {
  if (!normalImage_) {
    activateAnimationCallback();
    return;
  }
  const float f = scaleFactor_;
  // With f = 1 the picture goes to 0.75, 1, 1.075 and back to 1; the times 0.1 + 0.075 + 0.05 +
  // 0.025 add up to 0.25 s.
  normalImage_->runAction(
      Sequence::create({ScaleTo::create(0.1, 1 - 0.25 * f), ScaleTo::create(0.075, 1),
                        ScaleTo::create(0.05, 1 + 0.075 * f), ScaleTo::create(0.025, 1),
                        CallBack::create([this] { activateAnimationCallback(); })}));
}

void MenuScaleItem::selectedAnimationCallback() { platform::MenuItem::selected(); }

void MenuScaleItem::activateAnimationCallback() { platform::MenuItem::activate(); }
