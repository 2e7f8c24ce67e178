#pragma once
// A one-by-one touch listener, attached to a node through the InputDispatcher. "began"
// answers whether the listener claims the touch; only a claimer hears that touch's moves,
// end or cancel. A swallowing claimer hides the touch from every listener below it.
// Unset handlers are skipped (an unset "began" claims nothing). Main thread only.

#include <functional>
#include <memory>

#include "platform/Touch.h"

namespace platform {

class TouchListener {
 public:
  static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }

  std::function<bool(const Touch&)> onBegan;
  std::function<void(const Touch&)> onMoved;
  std::function<void(const Touch&)> onEnded;
  std::function<void(const Touch&)> onCancelled;

  bool swallowsTouches() const { return swallows_; }
  void setSwallowTouches(bool swallows) { swallows_ = swallows; }

 private:
  bool swallows_ = false;
};

}  // namespace platform
