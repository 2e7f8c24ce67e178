#pragma once
// The four-frame blast shown over cards just put on the table. Pooled by the table: in use
// from StartAnimation until one pass of the frames has played, then hidden and free. The
// frames are built once, when the node enters the stage; a start only resumes them.
// Main thread only.

#include <cstdint>

#include "platform/Node.h"
#include "platform/Sprite.h"
#include "platform/SpriteFrame.h"

class CardBlastAnimation : public platform::Node {
 public:
  CardBlastAnimation() = default;

  // The first argument is not used. The picture takes opacity and shows after delay
  // seconds when delay > 0, at once otherwise; in use from this call on.
  void StartAnimation(int, float delay, std::uint8_t opacity);
  bool IsInUse() const { return inUse; }

  // The cached frames printed from pattern with 0 .. count - 1.
  platform::SpriteFrames getAnimation(const char* pattern, int count);
  void blastDelayCallback();
  void blastAnimSpriteDoneCallback();

  platform::Sprite* getBlastSprite() const { return blastSprite.get(); }
  std::string_view typeName() const override { return "CardBlastAnimation"; }

 protected:
  void build() override;

 private:
  bool inUse = false;
  platform::RefPtr<platform::Sprite> blastSprite;
};
