/*
 * Touch callbacks start, follow and end a drag; a release past the bounds hands over to update,
 * which springs the container back over several frames. Size changes go through fitInnerContainer,
 * which keeps the distance from the top. Positions on each axis run from a lowest value, zero or
 * negative, up to 0.
 */
#include "platform/ScrollView.h"

#include <algorithm>

#include "platform/InputDispatcher.h"
#include "platform/NodeVisibility.h"

namespace platform {

RefPtr<ScrollView> ScrollView::create() { return makeRef<ScrollView>(); }

ScrollView::ScrollView() : listener_(TouchListener::create()), inner_(Node::create()) {
  inner_->setName("innerContainer");
  addChild(inner_);
  listener_->setSwallowTouches(true);
  listener_->onBegan = [this](const Touch& touch) {
    // One finger drags at a time; a second touch is turned down until the first ends.
    if (!touchEnabled_ || dragging_ || !isShownInTree(*this)) return false;
    if (!Rect(Vec2{}, contentSize()).containsPoint(convertToNodeSpace(touch.location()))) {
      return false;
    }
    dragging_ = true;
    dragId_ = touch.id();
    // Touching a container that is springing back catches it where it is.
    bouncing_ = false;
    fingerPosition_ = inner_->position();
    return true;
  };
  listener_->onMoved = [this](const Touch& touch) {
    if (dragging_ && touch.id() == dragId_) dragBy(touch.delta());
  };
  listener_->onEnded = [this](const Touch& touch) {
    if (touch.id() == dragId_) endDrag();
  };
  listener_->onCancelled = listener_->onEnded;
}

void ScrollView::onEnter() {
  InputDispatcher::shared().addTouchListener(*this, listener_);
  scheduleUpdate();
}

void ScrollView::setContentSize(Size size) {
  // Measured before the size changes, because lowestPosition depends on the view. With view 100,
  // content 300 and y -150 the lowest is -200, so fromTop is 50; a view of 200 then gives y -50.
  const float fromTop = inner_->position().y - lowestPosition().y;
  Node::setContentSize(size);
  fitInnerContainer(inner_->contentSize(), fromTop);
}

void ScrollView::setInnerContainerSize(Size size) {
  fitInnerContainer(size, inner_->position().y - lowestPosition().y);
}

void ScrollView::fitInnerContainer(Size size, float fromTop) {
  const Size view = contentSize();
  // The size must be set before the position, whose bounds are computed from it.
  inner_->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
  inner_->setPosition(clampToBounds({inner_->position().x, lowestPosition().y + fromTop}));
}

Vec2 ScrollView::lowestPosition() const {
  const Size view = contentSize();
  const Size content = inner_->contentSize();
  // The cap at 0 keeps low <= high, which std::clamp requires.
  return {std::min(0.0f, view.width - content.width), std::min(0.0f, view.height - content.height)};
}

Vec2 ScrollView::clampToBounds(Vec2 position) const {
  const Vec2 low = lowestPosition();
  return {std::clamp(position.x, low.x, 0.0f), std::clamp(position.y, low.y, 0.0f)};
}

void ScrollView::jumpToTop() {
  // Otherwise the next update would overwrite the jump.
  bouncing_ = false;
  inner_->setPosition(inner_->position().x, lowestPosition().y);
}

void ScrollView::jumpToBottom() {
  bouncing_ = false;
  inner_->setPosition(inner_->position().x, 0);
}

void ScrollView::dragBy(Vec2 delta) {
  if (!scrollsX()) delta.x = 0;
  if (!scrollsY()) delta.y = 0;
  // The finger's own position is kept apart: past the bounds the container follows it at
  // half the distance.
  fingerPosition_ += delta;
  const Vec2 inside = clampToBounds(fingerPosition_);
  // With a lowest y of -200, a finger position of 30 is cut to 0 and the container sits at 15.
  inner_->setPosition(bounce_ ? inside + (fingerPosition_ - inside) * 0.5f : inside);
  // Without bounce the excess is dropped, so dragging back moves the container at once.
  if (!bounce_) fingerPosition_ = inside;
}

void ScrollView::endDrag() {
  dragging_ = false;
  dragId_ = -1;
  const Vec2 target = clampToBounds(inner_->position());
  if (target == inner_->position()) return;
  bouncing_ = true;
  bounceElapsed_ = 0;
  bounceFrom_ = inner_->position();
  bounceTo_ = target;
}

void ScrollView::update(float dt) {
  if (!bouncing_) return;
  bounceElapsed_ += dt;
  // Capped so that a long frame cannot overshoot. Halfway, at 0.15 s, eased is already 0.875.
  const float t = std::min(1.0f, bounceElapsed_ / kBounceBackSeconds);
  const float eased = 1 - (1 - t) * (1 - t) * (1 - t);  // cubic ease-out
  inner_->setPosition(bounceFrom_ + (bounceTo_ - bounceFrom_) * eased);
  if (t >= 1) bouncing_ = false;
}

void ScrollView::setBackgroundImage(std::string_view picture) { background_ = picture; }

Rect ScrollView::scrollBarRect() const {
  const Size view = contentSize();
  const float content = inner_->contentSize().height;
  // Content taller than the view also makes lowestPosition().y negative, so the division below is
  // never by zero.
  if (!scrollBarEnabled_ || !scrollsY() || content <= view.height) return {};
  const float track = std::max(0.0f, view.height - 2 * scrollBarCorner_.y);
  const float length = track * view.height / content;
  // 1 at the top of the content, 0 at its bottom; past the bounds the bar stops at its end.
  const float atTop = std::clamp(inner_->position().y / lowestPosition().y, 0.0f, 1.0f);
  // View 200, content 400 and corner 20 give a track of 160 and a length of 80; the bar's top goes
  // from 180 at the content's top to 100 at its bottom.
  const float top = view.height - scrollBarCorner_.y - (1 - atTop) * (track - length);
  // The corner's x offset is measured to the middle of the bar, hence the half width.
  return {view.width - scrollBarCorner_.x - scrollBarWidth_ / 2, top - length, scrollBarWidth_,
          length};
}

}  // namespace platform
