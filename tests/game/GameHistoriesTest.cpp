/*
 * Checks the store of shortest winning lines, which keeps only lines of the best length seen and
 * one line for each distinct set of first cards. The tests feed it made-up lines through
 * checkBestHistories and read back the best length and the kept lines. The seed device for
 * playouts is checked as well, with the system source and with its fallback.
 */
#include "game/GameHistories.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/GameState.h"
#include "game/PlayoutSeedDevice.h"

namespace {

// A line of `length` records whose first move is `first` by seat 1, then passes.
std::vector<Turn> lineOf(int length, std::vector<int> first) {
  // The length must be at least 1, since front() on an empty vector is undefined. The records
  // after the first are passes: no cards, seat 2.
  std::vector<Turn> line(static_cast<std::size_t>(length), Turn{{}, 2});
  line.front() = Turn{std::move(first), 1};
  return line;
}

// Each test gets a store of its own instead of the shared instance, so no clearing is needed
// between tests.
class GameHistoriesTest : public ::testing::Test {
 protected:
  GameHistories histories;
};

// The best length starts at 32767, so the first line of any ordinary length is shorter and gets
// stored.
TEST_F(GameHistoriesTest, StartsEmpty) {
  EXPECT_EQ(histories.getBestLength(), 32767);
  EXPECT_TRUE(histories.getBestWinHistories().empty());
}

// Two lines of 14 are kept side by side until one of 12 replaces both. A line of 13 is then too
// long, and another of 12 joins behind the first, so lines stay in order of arrival.
TEST_F(GameHistoriesTest, ShorterLineReplacesLongerOnesAndEqualOnesJoin) {
  histories.checkBestHistories(lineOf(14, {3}));
  histories.checkBestHistories(lineOf(14, {4}));
  ASSERT_EQ(histories.getBestWinHistories().size(), 2u);

  histories.checkBestHistories(lineOf(12, {5}));
  EXPECT_EQ(histories.getBestLength(), 12);
  ASSERT_EQ(histories.getBestWinHistories().size(), 1u);
  EXPECT_EQ(histories.getBestWinHistories()[0], lineOf(12, {5}));

  histories.checkBestHistories(lineOf(13, {6}));  // longer: ignored
  histories.checkBestHistories(lineOf(12, {7, 8}));
  ASSERT_EQ(histories.getBestWinHistories().size(), 2u);
  EXPECT_EQ(histories.getBestWinHistories()[1], lineOf(12, {7, 8}));
}

// Two lines count as the same when their first cards match in number and value. Seat and later
// moves play no part, so the copy with seat 3 and card 40 is dropped.
TEST_F(GameHistoriesTest, OneLinePerFirstMoveComparedByCardsOnly) {
  histories.checkBestHistories(lineOf(12, {5, 6}));
  std::vector<Turn> sameFirstCards = lineOf(12, {5, 6});
  sameFirstCards[0].seatIndex = 3;  // another seat, same cards: still a duplicate
  sameFirstCards[1].cards = {40};
  histories.checkBestHistories(sameFirstCards);
  histories.checkBestHistories(lineOf(12, {5}));     // a prefix of the kept cards differs
  histories.checkBestHistories(lineOf(12, {5, 7}));  // same size, other card
  const auto kept = histories.getBestWinHistories();
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0], lineOf(12, {5, 6}));  // the line found first stays
  EXPECT_EQ(kept[1].front().cards, (std::vector<int>{5}));
  EXPECT_EQ(kept[2].front().cards, (std::vector<int>{5, 7}));
}

// An empty line has length 0. If it were treated like the others, it would beat 12 and wipe out
// the kept lines.
TEST_F(GameHistoriesTest, EmptyLineIsIgnored) {
  histories.checkBestHistories(lineOf(12, {5}));
  histories.checkBestHistories({});
  histories.addHistories({});
  EXPECT_EQ(histories.getBestLength(), 12);
  EXPECT_EQ(histories.getBestWinHistories().size(), 1u);
}

// After clearing, the best length has to be back at its start value, or a line of 20 would still
// lose to the forgotten one of 9.
TEST_F(GameHistoriesTest, ClearForgetsEverything) {
  histories.checkBestHistories(lineOf(9, {5}));
  histories.clear();
  EXPECT_EQ(histories.getBestLength(), 32767);
  EXPECT_TRUE(histories.getBestWinHistories().empty());
  histories.checkBestHistories(lineOf(20, {5}));
  EXPECT_EQ(histories.getBestLength(), 20);
}

TEST(GameHistoriesSingleton, IsOneInstance) {
  ASSERT_NE(GameHistories::sharedGameHistories(), nullptr);
  EXPECT_EQ(GameHistories::sharedGameHistories(), GameHistories::sharedGameHistories());
}

TEST(PlayoutSeedDevice, OpensTheSystemDevice) {
  PlayoutSeedDevice device("/dev/urandom");
  EXPECT_TRUE(device.isSystemDevice());
  // Draws once from the device the game itself uses to seed its playouts.
  GameState::g.seed(GameState::rd());
}

// A path that cannot be opened must not throw. The fallback still has to give changing values,
// because a constant would seed each playout generator alike.
TEST(PlayoutSeedDevice, FallsBackWhenTheDeviceCannotBeOpened) {
  PlayoutSeedDevice device("no-such-random-device");
  EXPECT_FALSE(device.isSystemDevice());
  const unsigned int first = device();
  const unsigned int second = device();
  EXPECT_NE(first, second);
}

}  // namespace
