#pragma once
// Static geometry of the table: rotation about a pivot, direction angles, points along a
// line, the integer noise of the shake effects and the two card layouts (the fan of a hand
// and the jittered row of a move). No state; main thread only, because the row layout draws
// from the shared random engine, which is not synchronised.
#include <vector>

#include "foundation/PositonAndAngle.h"
#include "platform/Vec2.h"

class GameHelper {
 public:
  // p turned about pivot by a radians (counter-clockwise).
  static platform::Vec2 RotateByAngle(platform::Vec2 p, platform::Vec2 pivot, float a);
  // Direction of v: 0 for the zero vector, +-pi/2 on the vertical axis, -pi on the negative
  // x axis, otherwise atan(y / x) with pi added for negative x; so in (-pi/2, 3pi/2) or -pi.
  static float fAngle(platform::Vec2 v);
  // The point on the ray from a through b at distance |b - a| + d from a; a and b must differ.
  static platform::Vec2 getDiffLenghtVec(platform::Vec2 a, platform::Vec2 b, float d);
  // a + r (b - a).
  static platform::Vec2 getDiffLenghtVecRatio(platform::Vec2 a, platform::Vec2 b, float r);
  // Deterministic value in (-1, 1] of the integer lattice point (x, y).
  static float noise(int x, int y);

  // n cards on the arc about centre through middle, spanning total radians at most maxStep
  // apart; card 0 at the counter-clockwise end with angle -total / 2.
  static std::vector<PositonAndAngle> getFanPosAngle(platform::Vec2 centre, platform::Vec2 middle,
                                                     float total, int n, float maxStep);
  // The fan between the directions of p1 (counter-clockwise end) and p2 about centre, with
  // neighbours at most one chord of width apart.
  static std::vector<PositonAndAngle> getFanPosAnglePPO(platform::Vec2 p1, platform::Vec2 p2,
                                                        platform::Vec2 centre, int n, float width);
  // n cards in a row centred on pos, space apart but within maxWidth, each jittered a little
  // in place and angle by the shared random engine: per card x and y from one raw draw each,
  // then the angle from two, also when the step is 0.
  static std::vector<PositonAndAngle> getLinePosAngle(platform::Vec2 pos, float space,
                                                      float maxWidth, int n);
};
