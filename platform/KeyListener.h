#pragma once
// A keyboard listener, attached to a node through the InputDispatcher: it hears every
// released key while its node is running and not paused. Main thread only.

#include <functional>
#include <memory>

namespace platform {

enum class KeyCode {
  Unknown,
  Back,  // the phone's back key (escape on a desktop host)
  Menu,
  Enter,
};

class KeyListener {
 public:
  static std::shared_ptr<KeyListener> create() { return std::make_shared<KeyListener>(); }

  std::function<void(KeyCode)> onKeyReleased;
};

}  // namespace platform
