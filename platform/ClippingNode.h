#pragma once
// A node whose children show only where its stencil, a drawing node placed in the
// clipping node's space as if it were a child, covers; inverted, only where it does not.
// Without a stencil (or with a hidden one) nothing shows, or everything when inverted.
// Headless, showsWorldPoint() answers what drawing would show. Main thread only.

#include "platform/DrawNode.h"
#include "platform/Node.h"

namespace platform {

class ClippingNode : public Node {
 public:
  static RefPtr<ClippingNode> create(RefPtr<DrawNode> stencil = nullptr);
  explicit ClippingNode(RefPtr<DrawNode> stencil = nullptr);

  DrawNode* stencil() const { return stencil_.get(); }
  void setStencil(RefPtr<DrawNode> stencil) { stencil_ = std::move(stencil); }
  bool isInverted() const { return inverted_; }
  void setInverted(bool inverted) { inverted_ = inverted; }

  // Whether this node's stencil lets a child show at the world point (this node only).
  bool clipAllows(Vec2 world) const;
  // Whether the children show at the world point: every clipping node from this one up
  // to the root allows it.
  bool showsWorldPoint(Vec2 world) const { return isShownAtWorldPoint(*this, world); }
  // Whether nothing hides the world point for node: no clipping node among node and its
  // ancestors, and no scroll view among its ancestors (a scroll view shows its content
  // inside its view only).
  static bool isShownAtWorldPoint(const Node& node, Vec2 world);

  std::string_view typeName() const override { return "ClippingNode"; }

 private:
  RefPtr<DrawNode> stencil_;
  bool inverted_ = false;
};

}  // namespace platform
