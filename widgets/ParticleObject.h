#pragma once
// One decorative blade particle: a picture chosen at random among a kind's variants that
// flies a short random distance while it fades, shrinks and spins, then hides and waits
// to be launched again. The blade layer keeps one pool per kind and owns the particles as
// its children. Main thread only.

#include <string_view>

#include "platform/Node.h"
#include "platform/Sprite.h"
#include "platform/Vec2.h"

class ParticleObject : public platform::Node {
 public:
  // framePattern is a printf pattern with one %d, a literal that outlives the particle;
  // variants 0 to variantCount exist. duration: the flight in seconds.
  ParticleObject(const char* framePattern, int variantCount, float duration);

  void EnableScaleOut(bool enabled) { scaleOut = enabled; }
  void EnableFadeOut(bool enabled) { fadeOut = enabled; }
  void EnableRotation(bool enabled) { rotation = enabled; }
  void BubbleIn(bool enabled) { bubbleIn = enabled; }
  void SetStartingScaleValue(float scale) { startingScale = scale; }

  // moveVector = (sx m, sy n): sx and sy from {-1, 0, 1}, m and n from a..b, drawn from
  // the shared random engine in the order sx, m, sy, n.
  void RandomPositionData(int a, int b);
  // Turns the launch angle toward moveVector as seen from the particle's position.
  void SetVectorRotation();
  // Launches the flight (popping in first with bubble-in). Without a picture nothing flies
  // and the particle stays free.
  void StarAnimation();
  bool IsInUse() const { return inUse; }
  void AnimationCallback();
  void FinishedCallback();

  const char* getFrameName() const { return frameName; }
  platform::Sprite* getSprite() const { return sprite; }
  float getDuration() const { return duration; }
  float getAngle() const { return angle; }
  platform::Vec2 getMoveVector() const { return moveVector; }
  float getStartingScale() const { return startingScale; }
  std::string_view typeName() const override { return "ParticleObject"; }

 protected:
  // Picks the variant and builds the hidden, paused picture.
  void build() override;

 private:
  char frameName[256] = {};
  platform::Sprite* sprite = nullptr;  // child; null until built or when the frame is missing
  float duration;
  float angle = 0;  // degrees, clockwise
  platform::Vec2 moveVector;
  bool scaleOut = true;
  bool fadeOut = false;
  bool rotation = false;
  float startingScale = 1;
  const char* framePattern;
  int variantCount;
  bool inUse = false;
  bool bubbleIn = false;
};
