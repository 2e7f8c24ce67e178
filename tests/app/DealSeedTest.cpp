/*
 * Checks the packing of a deal's settings into one number from both sides: field values that must
 * come back unchanged, and bit patterns that must be refused. The refused numbers are assembled by
 * hand, so they do not depend on value() accepting impossible settings.
 */
#include "app/DealSeed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace app {
namespace {

TEST(DealSeedTest, EveryFieldSurvivesTheNumber) {
  const DealSeed cases[] = {
      {0, 0, -1, 1, 52},
      {UINT32_MAX, DealSeed::kMaxHands - 1, 3, 5, 52},
      {12345, 999999, 2, 6, 40},
      {7, 1, 0, 4, 40},
  };
  for (const DealSeed& seed : cases) {
    const std::optional<DealSeed> back = DealSeed::from(seed.value());
    ASSERT_TRUE(back.has_value()) << seed.value();
    EXPECT_EQ(back->runSeed, seed.runSeed);
    EXPECT_EQ(back->handIndex, seed.handIndex);
    EXPECT_EQ(back->previousWinner, seed.previousWinner);
    EXPECT_EQ(back->gameMode, seed.gameMode);
    EXPECT_EQ(back->deckCards, seed.deckCards);
  }
}

TEST(DealSeedTest, NumbersNoRunPrintsAreRefused) {
  // Bits 25-27: previous winner + 1; 28-30: game code; 31: the 40-card deck.
  const auto seed = [](std::uint64_t winnerField, std::uint64_t code, std::uint64_t shortDeck) {
    // The fields must stay within their widths, since nothing is masked. For example, seed(3, 4,
    // 1) gives 0x1C6000000.
    return std::uint64_t{1} << 32 | shortDeck << 31 | code << 28 | winnerField << 25;
  };
  const struct {
    const char* name;
    std::uint64_t value;
  } cases[] = {
      {"game code 0", seed(0, 0, 0)},
      {"game code 7", seed(0, 7, 0)},
      {"winner past the last seat", seed(5, 3, 0)},
      {"winner at an empty seat of a two-seat table", seed(2, 4, 0)},
      {"40 cards at four seats", seed(0, 3, 1)},
  };
  for (const auto& c : cases) EXPECT_FALSE(DealSeed::from(c.value).has_value()) << c.name;
  // An accepted number with the same fixed upper part shows that the refusals come from the varied
  // fields.
  EXPECT_TRUE(DealSeed::from(seed(3, 4, 1)).has_value()) << "seat 2 won at a two-seat table";
}

}  // namespace
}  // namespace app
