// Invariants of the cuts and plans over seeded random hands, under mixed call histories
// (the memo tables are not emptied between calls, so records stored by one operation
// answer the others), and with two threads planning at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

#include "rules/CardHelper.h"

namespace {

CardHelper& helper() { return *CardHelper::sharedCardHelper(); }

// Half the hands are drawn from the whole deck; the other half are one block of
// consecutive ranks, so that plans and block cuts meet in the shared memo table.
CardSet randomHand(std::mt19937& rng, int maxCards) {
  std::vector<int> deck;
  if (rng() % 2 == 0) {
    deck.resize(52);
    std::iota(deck.begin(), deck.end(), 0);
  } else {
    const int low = static_cast<int>(rng() % 10);
    const int high = std::min(11, low + 2 + static_cast<int>(rng() % 5));
    for (int card = low * 4; card < (high + 1) * 4; ++card) deck.push_back(card);
  }
  std::shuffle(deck.begin(), deck.end(), rng);
  const auto count = std::min<std::size_t>(deck.size(), rng() % (maxCards + 1));
  CardSet hand(deck.begin(), deck.begin() + static_cast<std::ptrdiff_t>(count));
  std::sort(hand.begin(), hand.end());
  return hand;
}

bool strictlyAscending(const CardSet& move) {
  return std::adjacent_find(move.begin(), move.end(), std::greater_equal<int>()) == move.end();
}

// Every move is a non-empty ascending subset of the cards, and together the moves hold
// every card: exactly once for a partition, at least once for a cover.
::testing::AssertionResult holdsEveryCard(const MoveList& moves, const CardSet& cards,
                                          bool exactlyOnce) {
  CardSet all;
  for (const CardSet& move : moves) {
    if (move.empty() || !strictlyAscending(move) ||
        !std::includes(cards.begin(), cards.end(), move.begin(), move.end())) {
      return ::testing::AssertionFailure() << "a move is no ascending subset of the cards";
    }
    all.insert(all.end(), move.begin(), move.end());
  }
  std::sort(all.begin(), all.end());
  if (!exactlyOnce) all.erase(std::unique(all.begin(), all.end()), all.end());
  if (all != cards) return ::testing::AssertionFailure() << "the moves do not hold every card";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult isPartition(const MoveList& moves, const CardSet& cards) {
  return holdsEveryCard(moves, cards, true);
}

::testing::AssertionResult isCover(const MoveList& moves, const CardSet& cards) {
  return holdsEveryCard(moves, cards, false);
}

TEST(PlansProperty, FragmentCutsPartitionAnyCardSet) {
  helper().resetHistories();
  std::mt19937 rng(7);
  for (int i = 0; i < 3000; ++i) {
    const CardSet cards = randomHand(rng, 20);
    const int seat = static_cast<int>(rng() % 4);
    EXPECT_TRUE(isPartition(helper().FragmentToBestMoves(seat, cards, false), cards));
    EXPECT_TRUE(isCover(helper().FragmentToBestMoves(seat, cards, true), cards));
    EXPECT_TRUE(isCover(helper().MaxDrawFragment(seat, cards), cards));
  }
}

TEST(PlansProperty, PlansHoldTheHandUnderAnyCallHistory) {
  helper().resetHistories();
  std::mt19937 rng(11);
  for (int i = 0; i < 1500; ++i) {
    const CardSet hand = randomHand(rng, 16);
    const int seat = static_cast<int>(rng() % 4);
    // Blocks of the hand, and the hand itself, asked for directly first now and then.
    if (rng() % 3 == 0) helper().AutoFragment(seat, hand, rng() % 2 == 0, rng() % 2 == 0);
    for (const CardSet& block : helper().OriginalFragment(hand)) {
      if (rng() % 3 == 0) helper().AutoFragment(seat, block, rng() % 2 == 0, rng() % 2 == 0);
    }
    for (const bool keepBombsIn : {false, true}) {
      EXPECT_TRUE(isPartition(helper().SmartFragmentCards(seat, hand, keepBombsIn, false), hand));
      EXPECT_TRUE(isCover(helper().SmartFragmentCards(seat, hand, keepBombsIn, true), hand));
    }
    EXPECT_TRUE(isPartition(helper().MinSingleFragmentCards(seat, hand, true), hand));
    EXPECT_TRUE(isCover(helper().SmartStartTurnFragmentCards(seat, hand), hand));
    EXPECT_TRUE(isPartition(helper().VMSmartSortCards(hand), hand));
    CardSet sorted = helper().SmartSortCards(hand);
    EXPECT_EQ(sorted.size(), hand.size());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, hand);
  }
}

TEST(PlansProperty, WinPatternIsTheHandOrOneMoveOfATwoMovePlan) {
  helper().resetHistories();
  std::mt19937 rng(13);
  int wins = 0;
  for (int i = 0; i < 4000; ++i) {
    const CardSet hand = randomHand(rng, 9);
    const int seat = static_cast<int>(rng() % 4);
    const CardSet move = helper().IsWinPatter(seat, hand);
    if (move.empty() || move == hand) continue;
    ++wins;
    const MoveList plan = helper().MinSingleFragmentCards(seat, hand, true);
    ASSERT_EQ(plan.size(), 2u);
    ASSERT_TRUE(move == plan[0] || move == plan[1]);
    CardSet rest = hand;
    helper().removeCards(rest, move);
    EXPECT_EQ(rest, move == plan[0] ? plan[1] : plan[0]);
  }
  EXPECT_GT(wins, 0);
}

// Hands of two or more fragments are never a block key, so their plans do not depend on
// what was asked before; two threads planning them at once, while the tables are emptied
// now and then, get the plans of a quiet run.
TEST(PlansThreaded, ConcurrentPlansMatchAQuietRun) {
  std::mt19937 rng(17);
  std::vector<CardSet> hands;
  while (hands.size() < 40) {
    CardSet hand = randomHand(rng, 13);
    if (helper().OriginalFragment(hand).size() >= 2) hands.push_back(std::move(hand));
  }
  auto planAll = [&](int seat) {
    std::vector<MoveList> plans;
    for (const CardSet& hand : hands) {
      for (const bool keep : {false, true}) {
        for (const bool merge : {false, true}) {
          plans.push_back(helper().SmartFragmentCards(seat, hand, keep, merge));
        }
      }
    }
    return plans;
  };
  helper().resetHistories();
  const std::vector<MoveList> expected = planAll(0);
  helper().resetHistories();

  std::vector<MoveList> seen[2];
  std::thread first([&] { seen[0] = planAll(1); });
  std::thread second([&] {
    for (int round = 0; round < 3; ++round) {
      seen[1] = planAll(1);
      helper().resetHistories();
    }
  });
  first.join();
  second.join();
  EXPECT_EQ(seen[0], expected);
  EXPECT_EQ(seen[1], expected);
}

}  // namespace
