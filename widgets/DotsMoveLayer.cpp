/*
 * Keeps a fixed number of nearly transparent dots drifting across the visible area. A cycle is two
 * actions running side by side on a dot: a delayed move, and a timed fade whose last step calls
 * back to start the next cycle, so each dot renews itself. The sizes and the centre must be set
 * before the first cycle, because the two position helpers read them.
 */
#include "widgets/DotsMoveLayer.h"

#include "platform/ActionInstant.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/Director.h"
#include "platform/RandomEngine.h"
#include "platform/SpriteFrameCache.h"

using platform::RefPtr;
using platform::Vec2;

namespace {
constexpr const char* kDotPicture = "background_circle_dot.png";
constexpr std::uint8_t kDotOpacity = 4;
}  // namespace

void DotsMoveLayer::build() {
  const platform::Director& director = platform::Director::shared();
  visibleSize = director.visibleSize();
  visibleOrigin = director.visibleOrigin();
  screenCentre = visibleOrigin + Vec2{visibleSize.width / 2, visibleSize.height / 2};
  platform::SpriteFrame* frame =
      platform::SpriteFrameCache::shared().spriteFrameByName(kDotPicture);
  // Without the picture the layer stays empty and no cycle starts.
  if (!frame) return;
  dotSize = frame->size();
  for (int i = 0; i < dotCount; ++i) {
    RefPtr<platform::Sprite> dot = platform::Sprite::createWithSpriteFrame(frame);
    startCycle(*dot);
    addChild(dot, 0);
  }
}

void DotsMoveLayer::dotSpriteEndCallback(platform::Sprite* dot) { startCycle(*dot); }

void DotsMoveLayer::startCycle(platform::Sprite& dot) {
  platform::RandomEngine& random = platform::RandomEngine::shared();
  const double moveTime = 30 + 20 * random.uniformReal();
  const double startDelay = 5 + 5 * random.uniformReal();
  // The fade of the previous cycle took the opacity down, so it has to be set again here.
  dot.setOpacity(kDotOpacity);
  dot.setRotation(float(360 * random.uniformReal()));
  dot.setPosition(getRandomOutScreenPos());
  // The previous cycle's move is left running: moves add up, so its last quarter still
  // nudges the dot while it waits at the edge.
  dot.runAction(
      platform::Sequence::create({platform::Delay::create(startDelay),
                                  platform::MoveTo::create(moveTime, getRandomInScreenPos())}));
  // With a move of 40 s and a delay of 5 s, the fade starts at 25 s and ends at 35 s, and the next
  // cycle begins at 35.25 s, while the old move would end at 45 s.
  dot.runAction(platform::Sequence::create(
      {platform::Delay::create(startDelay + moveTime / 2), platform::FadeOut::create(moveTime / 4),
       platform::Delay::create(0.25),
       platform::CallBack::create([this, dot = &dot] { dotSpriteEndCallback(dot); })}));
}

Vec2 DotsMoveLayer::getRandomOutScreenPos() {
  platform::RandomEngine& random = platform::RandomEngine::shared();
  const int side = random.uniformInt(0, 3);
  const float u = float(random.uniformReal());
  const float w = visibleSize.width, h = visibleSize.height;
  const float dw = dotSize.width, dh = dotSize.height;
  switch (side) {
    case 0:
      return {-dw / 2, h * u};
    case 1:
      // With w = 1000 and dw = 100, x runs from -50 to 1050, so a dot can also start beyond a
      // corner.
      return {(w + dw) * u - dw / 2, -dh / 2};
    case 2:
      return {w + dw / 2, h * u};
    default:
      return {(w + dw) * u - dw / 2, h + dh / 2};
  }
}

Vec2 DotsMoveLayer::getRandomInScreenPos() {
  platform::RandomEngine& random = platform::RandomEngine::shared();
  const float u1 = float(random.uniformReal());
  const float u2 = float(random.uniformReal());
  return screenCentre + Vec2{visibleSize.width * (u1 - 0.5f), visibleSize.height * (u2 - 0.5f)};
}
