#pragma once
// A drawing step of a node's own, queued on the Renderer from the node's draw(): the
// renderer runs the queued commands after the walk, by global z (lower first) and, for
// equal z, in the order they were queued. The node owns the command and sets it up anew
// every time it is drawn. Main thread only.

#include <functional>

#include "platform/AffineTransform.h"

namespace platform {

class CustomCommand {
 public:
  void init(float globalZOrder, const AffineTransform& modelView) {
    globalZ_ = globalZOrder;
    modelView_ = modelView;
  }
  float globalZOrder() const { return globalZ_; }
  const AffineTransform& modelView() const { return modelView_; }

  // The drawing itself; an empty function draws nothing.
  std::function<void()> func;

 private:
  float globalZ_ = 0;
  AffineTransform modelView_;
};

}  // namespace platform
