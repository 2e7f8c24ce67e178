#pragma once
// A scrolling area: a view of fixed size (the content size) over an inner container that
// holds the content and may be larger. A drag inside the view moves the container within
// its bounds; with bounce on it may be pulled past them (at half the finger's speed) and
// springs back after the release. It has its own swallowing touch listener, shows a
// scroll bar along its right edge when scrolling vertically, and starts scrolled to the
// top. Anchored at its lower-left corner. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "platform/Node.h"
#include "platform/TouchListener.h"

namespace platform {

class ScrollView : public Node {
 public:
  enum class Direction { Vertical, Horizontal, Both };
  static constexpr float kBounceBackSeconds = 0.3f;

  static RefPtr<ScrollView> create();
  ScrollView();

  Direction direction() const { return direction_; }
  void setDirection(Direction direction) { direction_ = direction; }
  bool isTouchEnabled() const { return touchEnabled_; }
  void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
  bool isBounceEnabled() const { return bounce_; }
  void setBounceEnabled(bool enabled) { bounce_ = enabled; }

  // The view's size; the container grows to at least this size.
  void setContentSize(Size size) override;
  Node* innerContainer() const { return inner_.get(); }
  Size innerContainerSize() const { return inner_->contentSize(); }
  // At least the view's size. The content stays scrolled as far from its top as before.
  void setInnerContainerSize(Size size);
  // The container's position: (0, 0) at the bottom-left end, negative when scrolled.
  Vec2 innerContainerPosition() const { return inner_->position(); }
  void jumpToTop();
  void jumpToBottom();
  // Springing back after a release past the bounds.
  bool isBouncingBack() const { return bouncing_; }

  // A picture behind the content, stretched over the view (nine-slice when enabled).
  void setBackgroundImage(std::string_view picture);
  const std::string& backgroundImage() const { return background_; }
  void setBackgroundImageScale9Enabled(bool enabled) { scale9_ = enabled; }
  bool isBackgroundImageScale9Enabled() const { return scale9_; }

  void setScrollBarEnabled(bool enabled) { scrollBarEnabled_ = enabled; }
  bool isScrollBarEnabled() const { return scrollBarEnabled_; }
  void setScrollBarWidth(float width) { scrollBarWidth_ = width; }
  float scrollBarWidth() const { return scrollBarWidth_; }
  // The bar's distance from the view's bottom-right corner, in x and y.
  void setScrollBarPositionFromCorner(Vec2 offset) { scrollBarCorner_ = offset; }
  Vec2 scrollBarPositionFromCorner() const { return scrollBarCorner_; }
  // The bar in the view's space: along the right edge, its length and place showing the
  // visible part of the content; empty when there is nothing to scroll vertically.
  Rect scrollBarRect() const;

  void update(float dt) override;
  std::string_view typeName() const override { return "ScrollView"; }
  std::string pictureName() const override { return background_; }

 protected:
  void onEnter() override;

 private:
  bool scrollsX() const { return direction_ != Direction::Vertical; }
  bool scrollsY() const { return direction_ != Direction::Horizontal; }
  Vec2 lowestPosition() const;  // the bounds are [lowestPosition, (0, 0)]
  Vec2 clampToBounds(Vec2 position) const;
  // fromTop: how far the content was scrolled down from its top.
  void fitInnerContainer(Size size, float fromTop);
  void dragBy(Vec2 delta);
  void endDrag();

  std::shared_ptr<TouchListener> listener_;
  RefPtr<Node> inner_;
  Direction direction_ = Direction::Vertical;
  bool touchEnabled_ = true;
  bool bounce_ = false;
  bool dragging_ = false;
  int dragId_ = -1;
  Vec2 fingerPosition_;
  bool bouncing_ = false;
  float bounceElapsed_ = 0;
  Vec2 bounceFrom_;
  Vec2 bounceTo_;
  std::string background_;
  bool scale9_ = false;
  bool scrollBarEnabled_ = true;
  float scrollBarWidth_ = 4;
  Vec2 scrollBarCorner_{20, 20};
};

}  // namespace platform
