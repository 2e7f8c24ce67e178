#pragma once
// Whether a node is shown: it and every ancestor are visible. Menus and widgets check it
// before they take a touch, since touch dispatch does not. Main thread only.

#include "platform/Node.h"

namespace platform {

inline bool isShownInTree(const Node& node) {
  for (const Node* n = &node; n; n = n->parent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

}  // namespace platform
