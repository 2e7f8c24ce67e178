#include "platform/RandomEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace platform {
namespace {

TEST(RandomEngine, RawOutputIsTheStandardTwister) {
  // The 10000th output of a default-seeded 32-bit Mersenne Twister is fixed by its definition.
  RandomEngine engine;
  std::uint32_t value = 0;
  for (int i = 0; i < 10000; ++i) value = engine.nextRaw();
  EXPECT_EQ(value, 4123659995u);
}

TEST(RandomEngine, MappingsAreFixedForASeed) {
  // Our own mappings: these values must never change, or saved seeds replay differently.
  RandomEngine engine(42);
  const int a = engine.uniformInt(0, 9);
  const int b = engine.uniformInt(-5, 5);
  const double c = engine.uniformReal();
  RandomEngine again(42);
  EXPECT_EQ(again.uniformInt(0, 9), a);
  EXPECT_EQ(again.uniformInt(-5, 5), b);
  EXPECT_EQ(again.uniformReal(), c);

  RandomEngine raw(42);
  const std::uint32_t first = raw.nextRaw();
  EXPECT_EQ(a, static_cast<int>(first % 10));  // 10 divides nothing near 2^32, no rejection
  EXPECT_DOUBLE_EQ(RandomEngine(7).uniformReal(), RandomEngine(7).nextRaw() / 4294967296.0);
}

TEST(RandomEngine, IntegersCoverTheClosedRange) {
  RandomEngine engine(1);
  std::map<int, int> seen;
  for (int i = 0; i < 6000; ++i) ++seen[engine.uniformInt(1, 6)];
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen.begin()->first, 1);
  EXPECT_EQ(seen.rbegin()->first, 6);
  for (const auto& [value, count] : seen) EXPECT_GT(count, 800) << value;

  EXPECT_EQ(engine.uniformInt(3, 3), 3);
  const int swapped = engine.uniformInt(5, 2);
  EXPECT_GE(swapped, 2);
  EXPECT_LE(swapped, 5);
  // The full int range takes the raw output whole.
  engine.uniformInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

TEST(RandomEngine, RealsStayInsideTheHalfOpenRange) {
  RandomEngine engine(3);
  for (int i = 0; i < 10000; ++i) {
    const double r = engine.uniformReal();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    const float f = engine.uniformFloat(-0.05235988f, 0.05235988f);
    ASSERT_GE(f, -0.05235988f);
    ASSERT_LT(f, 0.05235988f);
  }
  EXPECT_EQ(engine.uniformReal(2.5, 2.5), 2.5);
}

TEST(RandomEngine, DrawCountsDoNotDependOnTheRange) {
  RandomEngine engine(11);
  RandomEngine twin(11);
  EXPECT_EQ(engine.uniformReal(2.5, 2.5), 2.5);
  EXPECT_EQ(engine.uniformFloat(0.0f, 0.0f), 0.0f);
  twin.nextRaw();
  twin.nextRaw();
  EXPECT_EQ(engine.nextRaw(), twin.nextRaw());

  // The wide mapping takes two draws, the first as the low half of a 64-bit fraction.
  const std::uint32_t lowBits = twin.nextRaw();
  const std::uint32_t highBits = twin.nextRaw();
  const double fraction = (lowBits + highBits * 4294967296.0) / 18446744073709551616.0;
  EXPECT_EQ(engine.uniformRealWide(-1.0, 3.0), -1.0 + 4.0 * fraction);
  EXPECT_EQ(engine.uniformRealWide(1.5, 1.5), 1.5);
  twin.nextRaw();
  twin.nextRaw();
  EXPECT_EQ(engine.nextRaw(), twin.nextRaw());
  for (int i = 0; i < 1000; ++i) {
    const double r = engine.uniformRealWide(-0.05, 0.05);
    ASSERT_GE(r, -0.05);
    ASSERT_LT(r, 0.05);
  }
}

TEST(RandomEngine, ScriptedValuesComeFirstClampedToTheRange) {
  RandomEngine engine(9);
  engine.script({4, 12, -3, 0.25, 7.0, 1.5});
  EXPECT_EQ(engine.uniformInt(0, 10), 4);
  EXPECT_EQ(engine.uniformInt(0, 10), 10);  // clamped to the top
  EXPECT_EQ(engine.uniformInt(0, 10), 0);   // clamped to the bottom
  EXPECT_EQ(engine.uniformReal(), 0.25);
  EXPECT_LT(engine.uniformReal(0.0, 7.0), 7.0);  // the top is excluded
  EXPECT_LT(engine.uniformReal(), 1.0);
  EXPECT_EQ(engine.scriptedLeft(), 0u);

  RandomEngine plain(9);
  EXPECT_EQ(engine.nextRaw(), plain.nextRaw());  // the script drew nothing from the engine
}

}  // namespace
}  // namespace platform
