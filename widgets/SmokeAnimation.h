#pragma once
// One puff of the rocket's smoke trail: thirty frames over one second. Pooled by the
// rocket: in use from StartAnimation until the pass has played, then hidden and free. The
// frames are built once, when the node enters the stage. Main thread only.

#include "platform/Node.h"
#include "platform/Sprite.h"
#include "platform/Vec2.h"

class SmokeAnimation : public platform::Node {
 public:
  SmokeAnimation() = default;

  // Plays one puff with the picture at position.
  void StartAnimation(platform::Vec2 position);
  bool IsInUse() const { return inUse; }
  void animFinishCallback();

  platform::Sprite* getSmokeSprite() const { return smokeSprite.get(); }
  std::string_view typeName() const override { return "SmokeAnimation"; }

 protected:
  void build() override;

 private:
  platform::RefPtr<platform::Sprite> smokeSprite;
  bool inUse = false;
};
