#pragma once
// Shows a list of sprite frames one after the other on a sprite: frame k during
// [k × delay, (k + 1) × delay) of the action's time; the last frame stays when it ends.
// The frames are held by the action; a null frame keeps its time and leaves the picture
// as it was. On a node that is not a sprite it does nothing. Main thread only.

#include <cstddef>

#include "platform/Action.h"
#include "platform/SpriteFrame.h"

namespace platform {

class FrameAnimation : public TimedAction {
 public:
  static RefPtr<FrameAnimation> create(SpriteFrames frames, double delayPerFrame);
  RefPtr<Action> clone() const override { return create(frames_, delay_); }
  void update(double t) override;

  const SpriteFrames& frames() const { return frames_; }
  double delayPerFrame() const { return delay_; }

 private:
  FrameAnimation(SpriteFrames frames, double delayPerFrame);
  SpriteFrames frames_;
  double delay_;
};

}  // namespace platform
