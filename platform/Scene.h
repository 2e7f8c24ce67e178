#pragma once
// The root of a screen's node tree, run and replaced by the director. It covers the
// design size and places its lower-left corner at its position. Main thread only.

#include "platform/Node.h"

namespace platform {

class Scene : public Node {
 public:
  static RefPtr<Scene> create() { return makeRef<Scene>(); }
  Scene();
  std::string_view typeName() const override { return "Scene"; }
};

}  // namespace platform
