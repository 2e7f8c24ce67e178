/*
 * Checks a row of three dots that fills one dot at a time and then starts over. The fixture puts
 * the dots into a running scene, advances it by fixed frames and reads the visible dots back as a
 * string such as 110, so a test compares whole states at known times. Those times are multiples of
 * 0.125 s, which a double holds exactly, so four frames add up to the 0.5 s step without rounding.
 */
#include "widgets/PlayerThinkingAnimation.h"

#include <gtest/gtest.h>

#include "tests/widgets/PanelTestScene.h"

namespace {

using platform::RefPtr;
using platform::Vec2;
using widgets_testing::PanelTestScene;

class PlayerThinkingAnimationTest : public PanelTestScene {
 protected:
  PlayerThinkingAnimation* addDots(int style) {
    RefPtr<PlayerThinkingAnimation> made = platform::makeRef<PlayerThinkingAnimation>(style);
    scene->addChild(made);
    return made.get();
  }
  // The dots shown, as a row of 0s and 1s.
  static std::string shown(const PlayerThinkingAnimation& dots) {
    std::string row;
    for (const auto& dot : dots.dots()) row += dot->isVisible() ? '1' : '0';
    return row;
  }
  void advance(double seconds) { stepFrames(static_cast<int>(seconds / 0.125 + 0.5), 0.125); }
};

TEST_F(PlayerThinkingAnimationTest, DotsStepAwayFromTheOriginOnTheStyleSide) {
  for (const int style : {1, -1}) {
    SCOPED_TRACE(style);
    PlayerThinkingAnimation* dots = addDots(style);
    // The dot frame is 12 wide.
    for (int i = 0; i < 3; ++i) {
      // Each dot is three quarters of a width further: style -1 gives x of 0, -9 and -18.
      EXPECT_EQ(dots->dots()[i]->position(), Vec2(style * 9.0f * i, 0));
    }
  }
}

TEST_F(PlayerThinkingAnimationTest, RunsThroughOneTwoThreeAndNoDotsEveryHalfSecond) {
  PlayerThinkingAnimation* dots = addDots(1);
  const char* const expected[] = {"000", "100", "110", "111", "000", "100"};
  for (const char* row : expected) {
    EXPECT_EQ(shown(*dots), row);
    advance(0.375);
    EXPECT_EQ(shown(*dots), row) << "a step comes only after a whole 0.5 s";
    advance(0.125);
  }
}

TEST_F(PlayerThinkingAnimationTest, EndHidesTheDotsAtOnceAndStopsUntilReset) {
  PlayerThinkingAnimation* dots = addDots(-1);
  advance(1);
  ASSERT_EQ(shown(*dots), "110");
  dots->End();
  EXPECT_EQ(shown(*dots), "000");
  advance(3);
  EXPECT_EQ(shown(*dots), "000");

  dots->Reset();
  advance(0.375);
  EXPECT_EQ(shown(*dots), "000");
  advance(0.125);
  EXPECT_EQ(shown(*dots), "100");
}

TEST_F(PlayerThinkingAnimationTest, ResetDuringACycleStartsAgainFromNoDots) {
  PlayerThinkingAnimation* dots = addDots(1);
  advance(1.25);
  ASSERT_EQ(shown(*dots), "110");
  dots->Reset();
  EXPECT_EQ(shown(*dots), "000");
  advance(0.375);
  // The old cycle stood 0.25 s before its third step; were its timer kept, a dot would show by
  // now.
  EXPECT_EQ(shown(*dots), "000");
  advance(0.125);
  EXPECT_EQ(shown(*dots), "100");
}

}  // namespace
