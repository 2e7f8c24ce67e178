/*
 * Turns the progress of the action into a frame index and sets that frame on the target sprite.
 */
#include "platform/FrameAnimation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Sprite.h"

namespace platform {

// A negative delay counts as 0. The base is initialised first, so frames.size() is read before
// frames is moved away.
FrameAnimation::FrameAnimation(SpriteFrames frames, double delayPerFrame)
    : TimedAction(double(frames.size()) * std::max(delayPerFrame, 0.0)),
      frames_(std::move(frames)),
      delay_(std::max(delayPerFrame, 0.0)) {}

RefPtr<FrameAnimation> FrameAnimation::create(SpriteFrames frames, double delayPerFrame) {
  return RefPtr<FrameAnimation>(new FrameAnimation(std::move(frames), delayPerFrame));
}

void FrameAnimation::update(double t) {
  auto* sprite = dynamic_cast<Sprite*>(target());
  if (!sprite || frames_.empty()) return;
  const double count = double(frames_.size());
  std::size_t index = frames_.size() - 1;
  // At the end, or with no delay to divide by, the last frame stands.
  if (t < 1.0 && delay_ > 0) {
    // The time within tolerance of a frame's start already shows that frame.
    const double k = std::floor((t * duration() + kTimeTolerance) / delay_);
    // Four frames of 0.1 at t = 0.5: 0.2 / 0.1 gives frame 2.
    index = std::size_t(std::clamp(k, 0.0, count - 1));
  }
  if (SpriteFrame* frame = frames_[index].get()) sprite->setSpriteFrame(frame);
}

}  // namespace platform
