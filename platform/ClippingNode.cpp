/*
 * Answers visibility questions for clipped content by geometry alone. clipAllows() tests one
 * node's stencil, and isShownAtWorldPoint() walks from a node to the root, stopping at the first
 * clip or enclosing scroll view that hides the point.
 */
#include "platform/ClippingNode.h"

#include "platform/ScrollView.h"

namespace platform {

RefPtr<ClippingNode> ClippingNode::create(RefPtr<DrawNode> stencil) {
  return makeRef<ClippingNode>(std::move(stencil));
}

ClippingNode::ClippingNode(RefPtr<DrawNode> stencil) : stencil_(std::move(stencil)) {}

bool ClippingNode::clipAllows(Vec2 world) const {
  bool covered = false;
  if (stencil_ && stencil_->isVisible()) {
    // The stencil is not a child, so its own transform is joined by hand: stencil to this node,
    // then to the world. The inverse brings the point into stencil space.
    const AffineTransform toWorld = nodeToWorldTransform() * stencil_->nodeToParentTransform();
    // A stencil drawn at scale 0 covers nothing (and has no inverse).
    const bool flat = toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0.0f;
    covered = !flat && stencil_->coversPoint(toWorld.inverse().apply(world));
  }
  // Acts as an exclusive or: inverting swaps covered and uncovered.
  return covered != inverted_;
}

bool ClippingNode::isShownAtWorldPoint(const Node& node, Vec2 world) {
  for (const Node* n = &node; n; n = n->parent()) {
    if (const auto* clip = dynamic_cast<const ClippingNode*>(n); clip && !clip->clipAllows(world)) {
      return false;
    }
    // A scroll view shows its content inside its view only.
    if (const auto* view = dynamic_cast<const ScrollView*>(n);
        view && n != &node &&
        !Rect(Vec2{}, view->contentSize()).containsPoint(view->convertToNodeSpace(world))) {
      return false;
    }
  }
  return true;
}

}  // namespace platform
