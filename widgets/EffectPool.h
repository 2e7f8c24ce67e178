#pragma once
// The pooled-effect convention shared by every owner of reusable effects: hand out the
// first object that is not in use, or create one, add it to the owner at the pool's z
// order and append it to the pool. Pools only grow and live as long as their owner.
// Main thread only.

#include <utility>
#include <vector>

#include "platform/Node.h"

template <typename Effect, typename Create>
Effect* takeEffectFromPool(std::vector<platform::RefPtr<Effect>>& pool, platform::Node& owner,
                           int z, Create&& create) {
  for (const auto& effect : pool)
    if (!effect->IsInUse()) return effect.get();
  platform::RefPtr<Effect> effect = std::forward<Create>(create)();
  owner.addChild(effect, z);
  pool.push_back(effect);
  return effect.get();
}
