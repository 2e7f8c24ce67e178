#include "widgets/TouchState.h"

#include <gtest/gtest.h>

namespace {

TEST(TouchStateTest, StartsAsAnEndedEmptyTouch) {
  const TouchState state;
  EXPECT_EQ(state.phase, TouchState::kEnded);
  EXPECT_EQ(state.touch.id(), -1);
}

// The table hands copies to the card views while the finger keeps moving: a copy must
// keep the locations of the event it was taken from.
TEST(TouchStateTest, CopyKeepsTheLocationsOfItsEvent) {
  platform::Touch finger(3, platform::Vec2(10, 20));
  finger.moveTo(platform::Vec2(30, 40));
  const TouchState copy{finger, TouchState::kMoved};
  finger.moveTo(platform::Vec2(90, 90));

  EXPECT_EQ(copy.touch.id(), 3);
  EXPECT_EQ(copy.touch.startLocation(), platform::Vec2(10, 20));
  EXPECT_EQ(copy.touch.previousLocation(), platform::Vec2(10, 20));
  EXPECT_EQ(copy.touch.location(), platform::Vec2(30, 40));
  EXPECT_EQ(copy.phase, TouchState::kMoved);
}

}  // namespace
