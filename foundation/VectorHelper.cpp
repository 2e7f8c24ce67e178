#include "foundation/VectorHelper.h"

#include <cmath>
#include <numbers>

using platform::Vec2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
// Up to this many turns the steps of 2 pi below run quickly; beyond, they would take very
// long or, once 2 pi is below half a float step, never end.
constexpr float kSteppedTurns = 1024.0f;

}  // namespace

float VectorHelper::getAngleOfVector(Vec2 a, Vec2 b) {
  return std::atan(-(b.x - a.x) / (b.y - a.y));
}

float VectorHelper::getAngleOfVector(Vec2 v) { return std::atan(-v.x / v.y); }

Vec2 VectorHelper::Rotate(float a, Vec2 v) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  return Vec2{c * v.x - s * v.y, s * v.x + c * v.y};
}

float VectorHelper::WrapAngle(float a) {
  if (!std::isfinite(a)) return a;
  // fmod is exact and leaves less than one turn; nearer to zero the steps keep their own
  // rounding.
  if (std::fabs(a) > kSteppedTurns * kTwoPi) a = std::fmod(a, kTwoPi);
  while (a >= kPi) a -= kTwoPi;
  while (a < -kPi) a += kTwoPi;
  return a;
}

float VectorHelper::WrapAngle90(float a) {
  if (a >= -kPi / 2.0f && a <= kPi / 2.0f) return a;
  return WrapAngle(a + kPi);
}

Vec2 VectorHelper::Transform(Vec2 p, Vec2 d, float s) { return p + d * s; }

float VectorHelper::getRealangle(Vec2 v) {
  const float t = std::atan(v.x / v.y);
  if (v.y <= 0.0f) return -t;
  return v.x >= 0.0f ? kPi - t : -(t + kPi);
}
