#pragma once
// Building blocks of the pooled table effects (coins, throwables): looping frame sprites
// that wait paused and hidden until an effect resumes them, and the delayed start of a
// throwable. Effect sounds go through WidgetKit::playEffect. Free functions; main thread only.

#include <functional>

#include "platform/Node.h"
#include "platform/Sprite.h"

namespace EffectKit {

// A sprite of the first frame of pattern (formatted with 0 .. count - 1) that runs, forever:
// before, the frames at delay seconds each, after (unset call-backs are left out). It is
// returned paused and hidden; an effect resumes and shows it when it plays. Missing frames
// are skipped (logged); with none the sprite is empty.
platform::RefPtr<platform::Sprite> loopingSprite(const char* pattern, int count, double delay,
                                                 std::function<void()> before,
                                                 std::function<void()> after);

// Runs step at once when delay is exactly 0 and node has built its children; otherwise
// through a delay action on node, which waits while node is off the stage (so a step due
// before the node entered runs on the first tick after it did; a negative delay waits for
// the next tick).
void runAfterDelay(platform::Node& node, float delay, std::function<void()> step);

// Hides and pauses a sprite that an effect has finished with; shows and resumes one it plays.
void park(platform::Node& node);
void wake(platform::Node& node);

}  // namespace EffectKit
