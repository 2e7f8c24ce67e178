#pragma once
// The background's faint drifting dots: each comes in from just outside an edge of the
// visible area, glides towards a random point, fades out half-way and starts again from an
// edge, for as long as the layer is on the stage. Created by the table and the main menu
// behind everything else; main thread only.

#include "platform/Layer.h"
#include "platform/Sprite.h"

class DotsMoveLayer : public platform::Layer {
 public:
  explicit DotsMoveLayer(int count) : dotCount(count) {}

  // A point just outside the visible area, on a side chosen at random, in the layer's
  // coordinates (the visible origin is not added).
  platform::Vec2 getRandomOutScreenPos();
  // A uniformly random point of the visible area.
  platform::Vec2 getRandomInScreenPos();
  // Starts the dot's next cycle.
  void dotSpriteEndCallback(platform::Sprite* dot);

 protected:
  void build() override;

 private:
  // Turns and places the dot and runs one cycle: a move after a start delay, and the
  // fade-out that ends the cycle half-way there.
  void startCycle(platform::Sprite& dot);

  int dotCount;
  platform::Size visibleSize;
  platform::Size dotSize;
  platform::Vec2 visibleOrigin;
  platform::Vec2 screenCentre;
};
