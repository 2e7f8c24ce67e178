#pragma once
// Static angle helpers for sprites turned toward a target (the gun and the particle
// effects), with a few vector and angle utilities. No state; any thread may call them.
#include "platform/Vec2.h"

class VectorHelper {
 public:
  // atan(-(b.x - a.x) / (b.y - a.y)): the angle from the vertical of the direction a -> b,
  // folded into (-pi/2, pi/2); equal y values give +-pi/2 as the division gives.
  static float getAngleOfVector(platform::Vec2 a, platform::Vec2 b);
  static float getAngleOfVector(platform::Vec2 v);
  // v turned about the origin by a radians.
  static platform::Vec2 Rotate(float a, platform::Vec2 v);
  // a brought into [-pi, pi); non-finite values come back unchanged.
  static float WrapAngle(float a);
  // a when it lies in [-pi/2, pi/2], otherwise the opposite direction wrapped.
  static float WrapAngle90(float a);
  // p + s d.
  static platform::Vec2 Transform(platform::Vec2 p, platform::Vec2 d, float s);
  // With t = atan(v.x / v.y): -t for v.y <= 0, pi - t for v.y > 0 and v.x >= 0, else -(t + pi).
  static float getRealangle(platform::Vec2 v);
};
