#include "foundation/GameHelper.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/RandomEngine.h"

using platform::Vec2;

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
constexpr float kRowJitter = 0.05f;  // of the step, in x either way and in y upwards
constexpr double kRowAngleJitter = std::numbers::pi / 60.0;  // 3 degrees either way

}  // namespace

Vec2 GameHelper::RotateByAngle(Vec2 p, Vec2 pivot, float a) {
  const Vec2 d = p - pivot;
  const float c = std::cos(a);
  const float s = std::sin(a);
  return Vec2{c * d.x - s * d.y + pivot.x, s * d.x + c * d.y + pivot.y};
}

float GameHelper::fAngle(Vec2 v) {
  if (v.x == 0.0f) {
    if (v.y == 0.0f) return 0.0f;
    return v.y > 0.0f ? kHalfPi : -kHalfPi;
  }
  if (v.y == 0.0f && v.x < 0.0f) return -std::numbers::pi_v<float>;
  const float t = std::atan(v.y / v.x);
  // The sum is formed in double so the angle lands on the nearest float of t + pi.
  return v.x < 0.0f ? static_cast<float>(static_cast<double>(t) + std::numbers::pi) : t;
}

Vec2 GameHelper::getDiffLenghtVec(Vec2 a, Vec2 b, float d) {
  const Vec2 ray = b - a;
  const float l = ray.length();
  assert(l > 0.0f);
  // (b - a) x (l + d) / l, multiplied first: the float rounding of a selected card's place
  // follows this order.
  return a + ray * (l + d) / l;
}

Vec2 GameHelper::getDiffLenghtVecRatio(Vec2 a, Vec2 b, float r) { return a + (b - a) * r; }

float GameHelper::noise(int x, int y) {
  // Wrapping 32-bit arithmetic, done unsigned so that the overflow is defined.
  std::uint32_t n = static_cast<std::uint32_t>(x) + 57u * static_cast<std::uint32_t>(y);
  n ^= n << 13;
  const std::uint32_t t = (n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7fffffffu;
  return static_cast<float>(1.0 - static_cast<double>(t) / 1073741824.0);
}

std::vector<PositonAndAngle> GameHelper::getFanPosAngle(Vec2 centre, Vec2 middle, float total,
                                                        int n, float maxStep) {
  std::vector<PositonAndAngle> cards;
  if (n <= 0) return cards;
  float step = 0.0f;
  if (n == 1) {
    total = 0.0f;
  } else {
    step = total / static_cast<float>(n - 1);
    if (step > maxStep) {  // false for a NaN maxStep
      step = maxStep;
      total = maxStep * static_cast<float>(n - 1);
    }
  }
  const Vec2 start = RotateByAngle(middle, centre, total / 2.0f);
  cards.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float turn = static_cast<float>(i) * step;
    cards.push_back({RotateByAngle(start, centre, -turn), turn - total / 2.0f});
  }
  return cards;
}

std::vector<PositonAndAngle> GameHelper::getFanPosAnglePPO(Vec2 p1, Vec2 p2, Vec2 centre, int n,
                                                           float width) {
  const float radius = (p1 - centre).length();
  // NaN when the chord is wider than the circle: the fan's step is then not limited.
  const float maxStep = 2.0f * std::asin(width / 2.0f / radius);
  const float total = std::fabs(fAngle(p1 - centre) - fAngle(p2 - centre));
  const Vec2 middle = RotateByAngle(p2, centre, total / 2.0f);
  return getFanPosAngle(centre, middle, total, n, maxStep);
}

std::vector<PositonAndAngle> GameHelper::getLinePosAngle(Vec2 pos, float space, float maxWidth,
                                                         int n) {
  std::vector<PositonAndAngle> cards;
  if (n <= 0) return cards;
  float step = space;
  if (n == 1) {
    step = 0.0f;
  } else if (maxWidth / static_cast<float>(n - 1) < space) {
    step = maxWidth / static_cast<float>(n - 1);
  }
  float x0 = pos.x - static_cast<float>(n / 2) * step;
  if (n % 2 == 0) x0 += step / 2.0f;

  platform::RandomEngine& random = platform::RandomEngine::shared();
  cards.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float jx = random.uniformFloat(-kRowJitter * step, kRowJitter * step);
    const float jy = random.uniformFloat(0.0f, kRowJitter * step);
    const auto ja = static_cast<float>(random.uniformRealWide(-kRowAngleJitter, kRowAngleJitter));
    cards.push_back({Vec2{x0 + static_cast<float>(i) * step + jx, pos.y + jy}, ja});
  }
  return cards;
}
