#pragma once
// A full-screen container node: it covers the design size and places its lower-left
// corner at its position. Main thread only.

#include "platform/Node.h"

namespace platform {

class Layer : public Node {
 public:
  static RefPtr<Layer> create() { return makeRef<Layer>(); }
  Layer();
  std::string_view typeName() const override { return "Layer"; }
};

}  // namespace platform
