/*
 * Keeps the scene factories in a function-local map, built on first use, that add fills, create
 * looks up and calls, and clear empties.
 */
#include "platform/SceneRegistry.h"

#include <map>
#include <utility>

namespace platform {

namespace {

std::map<std::string, SceneRegistry::Factory, std::less<>>& factories() {
  static std::map<std::string, SceneRegistry::Factory, std::less<>> registered;
  return registered;
}

}  // namespace

void SceneRegistry::add(std::string name, Factory factory) {
  factories()[std::move(name)] = std::move(factory);
}

RefPtr<Scene> SceneRegistry::create(std::string_view name) {
  const auto found = factories().find(name);
  // Calling an empty std::function would throw, so an empty factory counts as unknown.
  if (found == factories().end() || !found->second) return nullptr;
  return found->second();
}

void SceneRegistry::clear() { factories().clear(); }

}  // namespace platform
