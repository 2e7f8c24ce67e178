#pragma once
// Fixture of the effect tests: a running scene with the effect sprite sheets loaded and
// sound effects switched on, stepped in small ticks so that times can be checked to the
// tick.

#include <cmath>
#include <functional>
#include <string>

#include "foundation/GameSettings.h"
#include "platform/AudioEngine.h"
#include "platform/SpriteFrameCache.h"
#include "tests/support/ActionTestScene.h"

namespace effects_test {

class EffectTestScene : public platform::testing::ActionTestScene {
 protected:
  static constexpr double kTick = 0.01;

  EffectTestScene() : savedEffects(GameSettings::EnableEffects) {
    GameSettings::EnableEffects = true;
    for (const char* sheet :
         {"background/background.plist", "gamestate/coinanimation.plist", "gamestate/granade.plist",
          "gamestate/gunshot.plist", "gamestate/rocket.plist", "smoke/bombsmoke.plist"}) {
      platform::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }
  }
  ~EffectTestScene() override { GameSettings::EnableEffects = savedEffects; }

  // Steps the loop by seconds in ticks of kTick.
  void run(double seconds) {
    const long ticks = std::lround(seconds / kTick);
    for (long i = 0; i < ticks; ++i) step(kTick);
  }
  // A seat callback that notes "hit <seat>" in the journal.
  std::function<void(int)> noteHit() {
    return [this](int seat) { journal.push_back("hit " + std::to_string(seat)); };
  }
  static std::size_t sounds(const char* path) {
    return platform::AudioEngine::shared().effectCount(path);
  }

 private:
  bool savedEffects;
};

}  // namespace effects_test
