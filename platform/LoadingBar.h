#pragma once
// A progress bar: a picture revealed from its left edge by a percentage from 0 to 100.
// Anchored at its centre like a sprite. Main thread only.

#include <string_view>

#include "platform/Rect.h"
#include "platform/Sprite.h"

namespace platform {

class LoadingBar : public Sprite {
 public:
  // A missing picture gives an empty bar (size 0), logged.
  static RefPtr<LoadingBar> create(std::string_view picture, float percent = 0);

  float percent() const { return percent_; }
  // Clamped into [0, 100]; not a number counts as 0.
  void setPercent(float percent);
  // The part of the picture shown, in the bar's own space.
  Rect revealedRect() const;

  std::string_view typeName() const override { return "LoadingBar"; }

 private:
  float percent_ = 0;
};

}  // namespace platform
