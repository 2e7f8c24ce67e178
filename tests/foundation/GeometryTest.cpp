/*
 * Pins down the numeric results of the geometry helpers: rotation, vector angles, points along a
 * line, lattice noise, angle wrapping, and the placing of cards in fans and rows. Values that must
 * keep their exact float rounding are compared with EXPECT_EQ, while results of trigonometry
 * mostly get a small tolerance. Noise and angle wrapping are also compared with reference
 * functions written out here. The card rows draw from the shared random engine, so their fixture
 * puts that engine into a known state before each test and back to its default seed afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "foundation/GameHelper.h"
#include "foundation/VectorHelper.h"
#include "platform/RandomEngine.h"

namespace {

using platform::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The arguments are point, centre and angle, and a positive angle turns counter-clockwise: (1, 0)
// goes to (0, 1) after a quarter turn. A zero angle has to give the point back exactly, so that
// case allows no tolerance.
TEST(GameHelper, RotateByAngle) {
  const Vec2 turned = GameHelper::RotateByAngle(Vec2{1, 0}, Vec2{0, 0}, kPi / 2);
  EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
  EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
  const Vec2 about = GameHelper::RotateByAngle(Vec2{3, 2}, Vec2{2, 2}, kPi);
  EXPECT_NEAR(about.x, 1.0f, 1e-6f);
  EXPECT_NEAR(about.y, 2.0f, 1e-6f);
  const Vec2 same = GameHelper::RotateByAngle(Vec2{3.5f, -7.25f}, Vec2{1, 2}, 0.0f);
  EXPECT_EQ(same.x, 3.5f);
  EXPECT_EQ(same.y, -7.25f);
}

// The angle does not run over the usual -pi to pi. The third quadrant continues upwards from the
// second, so (-1, -1) gives 5 pi / 4, while the fourth is negative, so (1, -1) gives -pi / 4. The
// zero vector gives 0.
TEST(GameHelper, FAngleByQuadrantAndAxis) {
  struct Case {
    Vec2 v;
    float angle;
  };
  const Case cases[] = {
      {{0, 0}, 0.0f},          {{0, 2}, 1.5707964f}, {{0, -1}, -1.5707964f},
      {{-1, 0}, -3.1415927f},  // the negative x axis alone gives -pi, not pi
      {{1, 0}, 0.0f},          {{1, 1}, kPi / 4},    {{-1, 1}, 3 * kPi / 4},
      {{-1, -1}, 5 * kPi / 4}, {{1, -1}, -kPi / 4},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(GameHelper::fAngle(c.v), c.angle, 1e-6f) << c.v.x << "," << c.v.y;
  }
  // Compared exactly, because the loop's tolerance would let a neighbouring float through.
  EXPECT_EQ(GameHelper::fAngle(Vec2{-1, 0}), -3.1415927f);
}

// The point lies on the line from a through b, d beyond b. From (0, 0) to (3, 4) the length is 5,
// so d = 5 doubles the vector to (6, 8) and d = -5 leads back to a.
TEST(GameHelper, PointsAlongALine) {
  struct Case {
    Vec2 a;
    Vec2 b;
    float d;
    Vec2 point;
  };
  const Case cases[] = {
      {{0, 0}, {3, 4}, 5, {6, 8}},
      {{0, 0}, {3, 4}, -5, {0, 0}},
      // (b - a) x (l + d) is rounded before the division by l: 3 x (sqrt(10) + 1) / sqrt(10)
      // gives 3.9486835, not the 3.9486833 of 3 x ((sqrt(10) + 1) / sqrt(10)).
      {{0, 0}, {1, 3}, 1, {1.31622779f, 3.9486835f}},
      {{0, 0}, {1, 6}, 2, {1.32879794f, 7.97278738f}},
  };
  for (const Case& c : cases) {
    const Vec2 point = GameHelper::getDiffLenghtVec(c.a, c.b, c.d);
    EXPECT_EQ(point.x, c.point.x) << c.b.x << "," << c.b.y << " by " << c.d;
    EXPECT_EQ(point.y, c.point.y) << c.b.x << "," << c.b.y << " by " << c.d;
  }
  // The ratio is a share of the way from the first point to the second: 2 + 0.25 x 4 = 3 and 2 -
  // 0.25 x 4 = 1.
  const Vec2 between = GameHelper::getDiffLenghtVecRatio(Vec2{2, 2}, Vec2{6, -2}, 0.25f);
  EXPECT_EQ(between.x, 3.0f);
  EXPECT_EQ(between.y, 1.0f);
}

// The lattice noise as 64-bit arithmetic cut to 32 bits, to cross-check the unsigned form.
float referenceNoise(int x, int y) {
  // Even 58 x INT_MIN fits in 64 bits, so this sum cannot overflow, whereas the same sum in a
  // 32-bit int would for the extreme samples.
  const std::int64_t wide = static_cast<std::int64_t>(x) + 57 * static_cast<std::int64_t>(y);
  auto low32 = [](std::int64_t v) { return static_cast<std::uint64_t>(v) & 0xffffffffu; };
  std::uint64_t n = low32(wide);
  n = low32(static_cast<std::int64_t>(n ^ (n << 13)));
  // The unsigned 64-bit product may wrap, which does no harm: wrapping drops multiples of 2^64 and
  // leaves the low 32 bits, the only ones kept, correct.
  const std::uint64_t inner = low32(static_cast<std::int64_t>(n * n * 15731 + 789221));
  const std::uint64_t t = low32(static_cast<std::int64_t>(n * inner + 1376312589)) & 0x7fffffff;
  // The mask above leaves t between 0 and 2^31 - 1, so dividing by 2^30 gives a value from 0 to
  // just under 2. The double result is therefore 1 at t = 0 and stays above -1.
  return static_cast<float>(1.0 - static_cast<double>(t) / 1073741824.0);
}

TEST(GameHelper, NoiseIsDeterministicAndInRangeAcrossTheIntRange) {
  // At the origin n is 0, so the product vanishes and only the constant 1376312589 is left. It is
  // below 2^31, so the mask does not change it, and the result is 1 - 1.2818 = -0.2818.
  EXPECT_EQ(GameHelper::noise(0, 0), static_cast<float>(1.0 - 1376312589.0 / 1073741824.0));
  EXPECT_NEAR(GameHelper::noise(0, 0), -0.2818f, 1e-4f);
  // The ends of the int range make x + 57y leave 32 bits, and the negative values check that the
  // unsigned form wraps them as the reference does.
  const int samples[] = {INT_MIN, INT_MIN + 1, -123457, -1, 0, 1, 2, 57, 99991, INT_MAX};
  for (int x : samples) {
    for (int y : samples) {
      const float value = GameHelper::noise(x, y);
      EXPECT_GT(value, -1.0f);
      EXPECT_LE(value, 1.0f);
      EXPECT_EQ(value, referenceNoise(x, y)) << x << "," << y;
      // A second call with the same arguments has to agree, so the noise may not depend on earlier
      // calls.
      EXPECT_EQ(value, GameHelper::noise(x, y));
    }
  }
}

// A count of zero or below gives an empty fan. A single card has no neighbour to measure a step
// to, since total / (n - 1) would divide by zero, so it stands exactly on the middle point with
// angle 0.
TEST(GameHelper, FanOfNoneAndOfOne) {
  EXPECT_TRUE(GameHelper::getFanPosAngle(Vec2{0, 0}, Vec2{0, 10}, 1.0f, 0, 0.2f).empty());
  EXPECT_TRUE(GameHelper::getFanPosAngle(Vec2{0, 0}, Vec2{0, 10}, 1.0f, -3, 0.2f).empty());
  const auto one = GameHelper::getFanPosAngle(Vec2{0, 0}, Vec2{0, 10}, 1.0f, 1, 0.2f);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].position.x, 0.0f);
  EXPECT_EQ(one[0].position.y, 10.0f);
  EXPECT_EQ(one[0].angle, 0.0f);
}

TEST(GameHelper, FanSpansTotalWhenTheStepFits) {
  // Five cards over 0.4 rad: steps of 0.1 fit under the limit of 0.2.
  const auto fan = GameHelper::getFanPosAngle(Vec2{0, 0}, Vec2{0, 10}, 0.4f, 5, 0.2f);
  // ASSERT rather than EXPECT, because front(), back() and the index below are undefined on a fan
  // that is too short.
  ASSERT_EQ(fan.size(), 5u);
  // Card angles and positions run in opposite senses: the first card has angle -0.2 but lies 0.2
  // counter-clockwise of the middle direction, at pi / 2 + 0.2.
  EXPECT_NEAR(fan.front().angle, -0.2f, 1e-6f);
  EXPECT_NEAR(fan.back().angle, 0.2f, 1e-6f);
  EXPECT_NEAR(GameHelper::fAngle(fan.front().position), kPi / 2 + 0.2f,
              1e-5f);  // counter-clockwise end
  EXPECT_NEAR(GameHelper::fAngle(fan.back().position), kPi / 2 - 0.2f, 1e-5f);
  EXPECT_NEAR(fan[2].position.x, 0.0f, 1e-5f);
  // Each card keeps the distance of the middle point from the centre, here 10, so the fan is an
  // arc and not a straight row.
  for (const auto& card : fan) EXPECT_NEAR(distance(card.position, Vec2{0, 0}), 10.0f, 1e-4f);
}

TEST(GameHelper, FanNarrowsToMaxStepAroundMiddle) {
  // Natural step 0.25 exceeds 0.1: the fan shrinks to 4 x 0.1 and stays centred on middle.
  const auto fan = GameHelper::getFanPosAngle(Vec2{0, 0}, Vec2{10, 0}, 1.0f, 5, 0.1f);
  ASSERT_EQ(fan.size(), 5u);
  // Angles are measured from the direction of the middle point. That point is on the x axis here,
  // and the fan still runs from -0.2 to 0.2 as it does for a middle point straight up.
  EXPECT_NEAR(fan.front().angle, -0.2f, 1e-6f);
  EXPECT_NEAR(fan.back().angle, 0.2f, 1e-6f);
  EXPECT_NEAR(fan[2].position.x, 10.0f, 1e-5f);
  EXPECT_NEAR(fan[2].position.y, 0.0f, 1e-5f);
  for (std::size_t i = 1; i < fan.size(); ++i) {
    EXPECT_NEAR(fan[i].angle - fan[i - 1].angle, 0.1f, 1e-6f);
  }
}

// The circle has radius 100, and p1 and p2 lie 0.5 rad on either side of its top, p1
// counter-clockwise. Thirteen cards need steps of 1/12 rad, well below the 0.40 rad that a chord
// of 40 spans, so the arc is used in full.
TEST(GameHelper, FanBetweenTwoPoints) {
  const Vec2 centre{0, -100};
  const Vec2 p1 = GameHelper::RotateByAngle(Vec2{0, 0}, centre, 0.5f);
  const Vec2 p2 = GameHelper::RotateByAngle(Vec2{0, 0}, centre, -0.5f);
  // Many cards share the whole arc: the ends are p1 and p2.
  const auto wide = GameHelper::getFanPosAnglePPO(p1, p2, centre, 13, 40.0f);
  ASSERT_EQ(wide.size(), 13u);
  EXPECT_NEAR(distance(wide.front().position, p1), 0.0f, 1e-3f);
  EXPECT_NEAR(distance(wide.back().position, p2), 0.0f, 1e-3f);
  // Few cards stand one card width apart as a chord, around the middle.
  const auto few = GameHelper::getFanPosAnglePPO(p1, p2, centre, 3, 20.0f);
  ASSERT_EQ(few.size(), 3u);
  // The limit is a chord and not an arc length. A chord of 20 on radius 100 spans 2 asin(0.1),
  // about 0.2003 rad, which is less than the natural step of 0.5 rad, so the three cards move
  // together.
  EXPECT_NEAR(distance(few[0].position, few[1].position), 20.0f, 1e-3f);
  EXPECT_NEAR(few[1].position.x, 0.0f, 1e-4f);
  EXPECT_NEAR(few[1].position.y, 0.0f, 1e-4f);
  // A card wider than the circle limits nothing.
  const auto huge = GameHelper::getFanPosAnglePPO(p1, p2, centre, 3, 500.0f);
  // The longest chord is the diameter, 200. A width of 500 would ask for asin(2.5), which is NaN,
  // so this case has to fall back to the whole arc.
  EXPECT_NEAR(distance(huge.front().position, p1), 0.0f, 1e-3f);
}

// The random engine is shared by the whole process. A leftover script or seed would change the
// draws of whichever test runs next, so both are reset on the way in and on the way out.
class GameHelperRow : public testing::Test {
 protected:
  void SetUp() override {
    random().clearScript();
    random().seed(20240611u);
  }
  void TearDown() override {
    random().clearScript();
    random().seed(platform::RandomEngine::kDefaultSeed);
  }
  static platform::RandomEngine& random() { return platform::RandomEngine::shared(); }
};

// The scripted value has to be left over: an empty row may not use up a draw, or it would shift
// the random sequence for later users of the engine.
TEST_F(GameHelperRow, EmptyRowDrawsNothing) {
  random().script({0.5});
  EXPECT_TRUE(GameHelper::getLinePosAngle(Vec2{100, 50}, 10, 100, 0).empty());
  EXPECT_EQ(random().scriptedLeft(), 1u);
}

// A lone card gets no position jitter, so its place is compared exactly. Its angle is still
// random, within pi / 60 (3 degrees) either way.
TEST_F(GameHelperRow, OneCardSitsExactlyOnPos) {
  const auto row = GameHelper::getLinePosAngle(Vec2{100, 50}, 10, 100, 1);
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0].position.x, 100.0f);
  EXPECT_EQ(row[0].position.y, 50.0f);
  EXPECT_GE(row[0].angle, -kPi / 60);
  EXPECT_LT(row[0].angle, kPi / 60);
}

// The step is the card width 10 unless the row would exceed maxWidth: five cards within 20 get 20
// / 4 = 5. Jitter in x goes both ways, but in y it is only added, so with a step of 10 a card lies
// between 50 and just under 50.5.
TEST_F(GameHelperRow, CardsAreCentredAndJitteredWithinFivePercent) {
  struct Case {
    int n;
    float maxWidth;
    std::vector<float> xs;  // unjittered places, pos.x = 100
  };
  const Case cases[] = {
      {2, 1000, {95, 105}},
      {3, 1000, {90, 100, 110}},
      {5, 20, {90, 95, 100, 105, 110}},  // the width limit makes the step 5
  };
  for (const Case& c : cases) {
    // The engine is not reseeded between repeats, so each pass checks the bounds against fresh
    // draws.
    for (int repeat = 0; repeat < 20; ++repeat) {
      const auto row = GameHelper::getLinePosAngle(Vec2{100, 50}, 10, c.maxWidth, c.n);
      ASSERT_EQ(row.size(), c.xs.size());
      const float step = c.n == 5 ? 5.0f : 10.0f;
      for (std::size_t i = 0; i < row.size(); ++i) {
        EXPECT_GE(row[i].position.x, c.xs[i] - 0.05f * step) << c.n;
        EXPECT_LT(row[i].position.x, c.xs[i] + 0.05f * step) << c.n;
        EXPECT_GE(row[i].position.y, 50.0f);
        EXPECT_LT(row[i].position.y, 50.0f + 0.05f * step);
        EXPECT_GE(row[i].angle, -kPi / 60);
        EXPECT_LT(row[i].angle, kPi / 60);
      }
    }
  }
}

// The draw count is part of the contract, because a seeded game stays repeatable only if each row
// uses up the same number of raw values. That holds for a single card too, although its position
// shows no jitter.
TEST_F(GameHelperRow, EachCardTakesFourRawDrawsWhateverTheStep) {
  for (int n : {1, 2, 5, 13}) {
    random().seed(77u);
    GameHelper::getLinePosAngle(Vec2{100, 50}, 10, 100, n);
    platform::RandomEngine twin(77u);
    // The twin starts from the same seed and skips 4 raw values per card, 52 for n = 13. If the
    // next raw value of both engines matches, the row used exactly that many.
    for (int draw = 0; draw < 4 * n; ++draw) twin.nextRaw();
    EXPECT_EQ(random().nextRaw(), twin.nextRaw()) << n;
  }
}

// Scripted values come back unscaled, so they show up directly as offsets. The two cards stand at
// -5 and 5, and the six values are used card by card as x, y and angle.
TEST_F(GameHelperRow, DrawsXThenYThenAnglePerCard) {
  random().script({0.25, 0.4, 0.01, -0.5, 0.0, -0.02});
  const auto row = GameHelper::getLinePosAngle(Vec2{0, 0}, 10, 1000, 2);
  ASSERT_EQ(row.size(), 2u);
  EXPECT_FLOAT_EQ(row[0].position.x, -5.0f + 0.25f);
  EXPECT_FLOAT_EQ(row[0].position.y, 0.4f);
  EXPECT_FLOAT_EQ(row[0].angle, 0.01f);
  EXPECT_FLOAT_EQ(row[1].position.x, 5.0f - 0.5f);
  EXPECT_FLOAT_EQ(row[1].position.y, 0.0f);
  EXPECT_FLOAT_EQ(row[1].angle, -0.02f);
  EXPECT_EQ(random().scriptedLeft(), 0u);
}

// getAngleOfVector measures from the positive y axis with counter-clockwise positive, so (1, 0)
// gives -pi / 2; with one argument the vector starts at the origin. getRealangle measures in the
// same sense from the negative y axis, so (1, -1) gives pi / 4.
TEST(VectorHelper, Angles) {
  EXPECT_FLOAT_EQ(VectorHelper::getAngleOfVector(Vec2{0, 0}, Vec2{1, 1}), -kPi / 4);
  EXPECT_FLOAT_EQ(VectorHelper::getAngleOfVector(Vec2{2, 2}, Vec2{1, 3}), kPi / 4);
  EXPECT_FLOAT_EQ(VectorHelper::getAngleOfVector(Vec2{0, 0}, Vec2{1, 0}), -kPi / 2);
  EXPECT_FLOAT_EQ(VectorHelper::getAngleOfVector(Vec2{-1, 1}), kPi / 4);
  EXPECT_FLOAT_EQ(VectorHelper::getRealangle(Vec2{1, -1}), kPi / 4);
  EXPECT_FLOAT_EQ(VectorHelper::getRealangle(Vec2{1, 1}), kPi - kPi / 4);
  EXPECT_FLOAT_EQ(VectorHelper::getRealangle(Vec2{-1, 1}), -(-kPi / 4 + kPi));
  const Vec2 r = VectorHelper::Rotate(kPi / 2, Vec2{2, 0});
  EXPECT_NEAR(r.x, 0.0f, 1e-6f);
  EXPECT_NEAR(r.y, 2.0f, 1e-6f);
  // Transform walks from the first point along the second vector, scaled by the third argument: 1
  // + 2 x 3 = 7 and 1 - 1 x 3 = -2.
  const Vec2 t = VectorHelper::Transform(Vec2{1, 1}, Vec2{2, -1}, 3);
  EXPECT_EQ(t.x, 7.0f);
  EXPECT_EQ(t.y, -2.0f);
}

// The range is half open: pi itself becomes -pi, so a direction has one value only. WrapAngle90
// works with a period of pi and keeps its lower bound, -pi / 2.
TEST(VectorHelper, WrapAngle) {
  EXPECT_FLOAT_EQ(VectorHelper::WrapAngle(4.0f), 4.0f - 2 * kPi);
  EXPECT_FLOAT_EQ(VectorHelper::WrapAngle(-4.0f), -4.0f + 2 * kPi);
  EXPECT_FLOAT_EQ(VectorHelper::WrapAngle(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(VectorHelper::WrapAngle(kPi), -kPi);
  EXPECT_FLOAT_EQ(VectorHelper::WrapAngle90(2.0f), 2.0f - kPi);
  EXPECT_FLOAT_EQ(VectorHelper::WrapAngle90(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(VectorHelper::WrapAngle90(-kPi / 2), -kPi / 2);
}

// The wrap as steps of 2 pi, each rounded to float.
float steppedWrap(float a) {
  while (a >= kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return a;
}

// For moderate angles the helper has to round exactly as repeated float steps do, so an exact
// remainder such as std::fmod would fail here. An angle of 6400 takes about a thousand steps.
TEST(VectorHelper, WrapAngleStepsByTwoPiUpToManyTurns) {
  // The rounding of each step stays in the result: 20 wraps to 1.15044308, where an exact
  // reduction gives 1.15044355.
  EXPECT_EQ(VectorHelper::WrapAngle(20.0f), 1.15044308f);
  for (float a : {7.0f, 13.0f, 100.0f, -100.0f, 2000.0f, -2000.0f, 6400.0f, -6400.0f}) {
    EXPECT_EQ(VectorHelper::WrapAngle(a), steppedWrap(a)) << a;
  }
}

// Plain stepping would never end for 1e30, since taking 2 pi from a float that large leaves it
// unchanged. Infinity and NaN come back as they are, and huge finite values only have to land
// inside the range.
TEST(VectorHelper, WrapAngleEndsForEveryInput) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(VectorHelper::WrapAngle(inf), inf);
  EXPECT_EQ(VectorHelper::WrapAngle(-inf), -inf);
  EXPECT_TRUE(std::isnan(VectorHelper::WrapAngle(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_TRUE(std::isnan(VectorHelper::WrapAngle90(std::numeric_limits<float>::quiet_NaN())));
  for (float big : {1e30f, -1e30f, 3.4e38f, -3.4e38f, 12345.678f, 1e8f}) {
    const float wrapped = VectorHelper::WrapAngle(big);
    EXPECT_GE(wrapped, -kPi) << big;
    EXPECT_LT(wrapped, kPi) << big;
  }
}

}  // namespace
