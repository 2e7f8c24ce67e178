#pragma once
// One card's place in a layout of GameHelper: where its anchor goes and its rotation in
// radians (counter-clockwise in the y-up frame). A plain value; layouts return one per card.
#include "platform/Vec2.h"

struct PositonAndAngle {
  platform::Vec2 position;
  float angle = 0.0f;
};
