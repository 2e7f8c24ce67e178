#pragma once
// Scene factories by name: the seam through which the game's top scenes replace one another
// without knowing each other's classes. The application registers one factory per name at
// start-up; a scene that leaves asks for the next one by its name and tags it. Main thread
// only.

#include <functional>
#include <string>
#include <string_view>

#include "platform/Ref.h"
#include "platform/Scene.h"

namespace platform {

class SceneRegistry {
 public:
  using Factory = std::function<RefPtr<Scene>()>;

  // Registers factory under name, in place of an earlier one of that name.
  static void add(std::string name, Factory factory);
  // A new scene from the factory of name; null when no factory has that name or the
  // factory made none.
  static RefPtr<Scene> create(std::string_view name);
  // Forgets every factory (tests and shutdown).
  static void clear();
};

}  // namespace platform
