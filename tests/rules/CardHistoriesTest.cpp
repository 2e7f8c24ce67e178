/*
 * Checks the memo tables behind the card planning: four tables, each split by seat, that map a
 * card set plus flags to a list of moves. The fixture tests share one process-wide helper and
 * reset it around every test, so record counts start from zero. The last two tests build their own
 * helper instead, one to compare lookups with a plain list of records, the other to run two
 * threads against the same tables. Seeds are fixed, so the generated keys repeat from run to run.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <thread>
#include <tuple>

#include "rules/CardHelper.h"

namespace {

const CardSet kFive = {3, 9, 14, 20, 33};
const MoveList kMoves = {{3}, {9, 14, 20}, {33}};
const MoveList kOther = {{3, 9, 14, 20, 33}};

class CardHistories : public testing::Test {
 protected:
  void SetUp() override { CardHelper::sharedCardHelper()->resetHistories(); }
  // Resetting here as well keeps these records from answering calls that later tests in the same
  // process make on the shared helper.
  void TearDown() override { CardHelper::sharedCardHelper()->resetHistories(); }
  CardHelper& memo = *CardHelper::sharedCardHelper();
};

TEST_F(CardHistories, KeyIsSeatCardsInOrderAndFlags) {
  memo.storeAMHistories(1, kFive, false, false, kMoves);
  EXPECT_EQ(memo.lookupAMHistories(1, kFive, false, false), kMoves);
  EXPECT_FALSE(memo.lookupAMHistories(2, kFive, false, false)) << "another seat";
  EXPECT_FALSE(memo.lookupAMHistories(1, kFive, false, true)) << "allVariants differs";
  EXPECT_FALSE(memo.lookupAMHistories(1, kFive, true, false)) << "breakBombs differs";
  EXPECT_FALSE(memo.lookupAMHistories(1, {9, 3, 14, 20, 33}, false, false)) << "another order";
  EXPECT_FALSE(memo.lookupAMHistories(1, {3, 9, 14, 20}, false, false)) << "a prefix";

  // Storing (true, false) and asking for (false, true) catches a key that merely counts or
  // combines its flags, since both pairs have one flag set.
  memo.storeAFHistories(0, kFive, true, false, kMoves);
  EXPECT_EQ(memo.lookupAFHistories(0, kFive, true, false), kMoves);
  EXPECT_FALSE(memo.lookupAFHistories(0, kFive, false, true)) << "flags are not symmetric";
  memo.storeFBMHistories(3, kFive, true, kMoves);
  EXPECT_EQ(memo.lookupFBMHistories(3, kFive, true), kMoves);
  EXPECT_FALSE(memo.lookupFBMHistories(3, kFive, false));
  memo.storeMaxDrawHistories(2, kFive, kMoves);
  EXPECT_EQ(memo.lookupMaxDrawHistories(2, kFive), kMoves);
}

TEST_F(CardHistories, TablesAreSeparate) {
  memo.storeAMHistories(0, kFive, false, false, kMoves);
  EXPECT_FALSE(memo.lookupAFHistories(0, kFive, false, false));
  EXPECT_FALSE(memo.lookupFBMHistories(0, kFive, false));
  EXPECT_FALSE(memo.lookupMaxDrawHistories(0, kFive));
}

TEST_F(CardHistories, NewestRecordWins) {
  memo.storeAMHistories(0, kFive, true, false, kMoves);
  memo.storeAMHistories(0, kFive, true, false, kOther);
  EXPECT_EQ(memo.lookupAMHistories(0, kFive, true, false), kOther);
  EXPECT_EQ(memo.historiesRecordCount(), 2u) << "a record is appended even for a known key";
}

// A two-card set and the seats 4 and -1, just outside 0 to 3, are dropped without an error, and
// looking them up is a plain miss.
TEST_F(CardHistories, SmallSetsAndBadSeatsAreNeverKept) {
  memo.storeAMHistories(0, {4, 5}, false, false, kMoves);
  memo.storeAMHistories(4, kFive, false, false, kMoves);
  memo.storeAMHistories(-1, kFive, false, false, kMoves);
  EXPECT_EQ(memo.historiesRecordCount(), 0u);
  EXPECT_FALSE(memo.lookupAMHistories(0, {4, 5}, false, false));
  EXPECT_FALSE(memo.lookupAMHistories(4, kFive, false, false));
  EXPECT_FALSE(memo.lookupAMHistories(-1, kFive, false, false));
}

TEST_F(CardHistories, ResetEmptiesEverySeatOfEveryTable) {
  for (int seat = 0; seat < 4; ++seat) {
    memo.storeAFHistories(seat, kFive, false, false, kMoves);
    memo.storeAMHistories(seat, kFive, false, false, kMoves);
    memo.storeFBMHistories(seat, kFive, false, kMoves);
    memo.storeMaxDrawHistories(seat, kFive, kMoves);
  }
  // Four seats times four tables, one record each, gives 16.
  EXPECT_EQ(memo.historiesRecordCount(), 16u);
  memo.resetHistories();
  EXPECT_EQ(memo.historiesRecordCount(), 0u);
  EXPECT_FALSE(memo.lookupMaxDrawHistories(3, kFive));
  memo.storeMaxDrawHistories(3, kFive, kOther);
  EXPECT_EQ(memo.lookupMaxDrawHistories(3, kFive), kOther) << "every seat list still exists";
}

TEST_F(CardHistories, LookupReturnsACopy) {
  memo.storeFBMHistories(0, kFive, false, kMoves);
  MoveList copy = *memo.lookupFBMHistories(0, kFive, false);
  copy.clear();
  memo.resetHistories();
  EXPECT_TRUE(copy.empty());
  EXPECT_FALSE(memo.lookupFBMHistories(0, kFive, false));
}

// Records are packed a byte per value; a key or a result holding values beyond a byte
// must come back whole all the same.
TEST_F(CardHistories, ValuesBeyondAByteComeBackWhole) {
  const CardSet wideKey = {-200, 3, 400};
  const MoveList wideMoves = {{-1, 1000}, {}, {7}};
  memo.storeAMHistories(2, wideKey, true, true, wideMoves);
  // The narrow key with a wide result shows that a result keeps its wide values even when its key
  // would fit bytes.
  memo.storeAMHistories(2, kFive, true, true, wideMoves);
  EXPECT_EQ(memo.lookupAMHistories(2, wideKey, true, true), wideMoves);
  EXPECT_EQ(memo.lookupAMHistories(2, kFive, true, true), wideMoves);
  EXPECT_FALSE(memo.lookupAMHistories(2, {-200, 3, 144}, true, true)) << "144 is 400 in a byte";
  // Parentheses matter: this is 200 copies of card 5, whereas braces would make a two-card move.
  const MoveList longMove = {CardSet(200, 5)};
  memo.storeFBMHistories(1, kFive, false, longMove);
  EXPECT_EQ(memo.lookupFBMHistories(1, kFive, false), longMove) << "a move of 200 cards";
}

// The tables count what they hold; a reset keeps the chunks, so refilling them with as
// many records takes no more.
TEST_F(CardHistories, BytesAreCountedAndKeptByAReset) {
  const std::size_t empty = memo.historiesBytes();
  EXPECT_GT(memo.historiesGrowthBytes(), 0u);
  auto fill = [this] {
    for (int i = 0; i < 20000; ++i) {
      // The first two values encode i uniquely, so no key repeats: 19999 gives seat 3 and {31,
      // 436, 200}. From i = 10608 the second value reaches 256, so the fill holds keys both within
      // and beyond a byte.
      memo.storeAMHistories(i % 4, {i % 52, 52 + i / 52, 200}, false, false, kMoves);
    }
  };
  fill();
  const std::size_t full = memo.historiesBytes();
  EXPECT_GT(full, empty + 20000 * 16) << "every record is counted";
  memo.resetHistories();
  EXPECT_EQ(memo.historiesRecordCount(), 0u);
  EXPECT_EQ(memo.historiesBytes(), full);
  fill();
  EXPECT_EQ(memo.historiesBytes(), full);
  EXPECT_EQ(memo.lookupAMHistories(3, {19999 % 52, 52 + 19999 / 52, 200}, false, false), kMoves);
}

// Random keys with many repeats, checked against a plain newest-first scan.
TEST(CardHistoriesIndex, MatchesNewestFirstScan) {
  CardHelper memo;
  using Key = std::tuple<int, CardSet, bool, bool>;
  std::vector<std::pair<Key, MoveList>> records;
  std::mt19937 engine(7);
  auto randomKey = [&engine] {
    CardSet cards;
    // Three to five cards, because a two-card set would be recorded in the list below but not kept
    // by the memo, and the two would disagree.
    const int length = 3 + static_cast<int>(engine() % 3);
    for (int i = 0; i < length; ++i) cards.push_back(static_cast<int>(engine() % 6));
    // Braces evaluate the draws from left to right, which keeps the key sequence fixed for the
    // seed.
    return Key{static_cast<int>(engine() % 4), cards, engine() % 2 == 0, engine() % 2 == 0};
  };
  for (int i = 0; i < 3000; ++i) {
    const Key key = randomKey();
    // Each result carries its own index, so an answer from an older record of the same key shows
    // up as a mismatch.
    const MoveList moves = {{i}};
    memo.storeAMHistories(std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key),
                          moves);
    records.emplace_back(key, moves);
  }
  // Fresh keys include ones never stored; expected then stays empty and the lookup must miss too.
  for (int i = 0; i < 3000; ++i) {
    const Key key = randomKey();
    std::optional<MoveList> expected;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
      if (it->first == key) {
        expected = it->second;
        break;
      }
    }
    ASSERT_EQ(memo.lookupAMHistories(std::get<0>(key), std::get<1>(key), std::get<2>(key),
                                     std::get<3>(key)),
              expected);
  }
}

// Two threads store, look up and clear at once; every hit must be the record of its key.
TEST(CardHistoriesThreaded, ConcurrentLookupStoreAndReset) {
  CardHelper memo;
  auto work = [&memo](unsigned seed, bool clears) {
    std::mt19937 engine(seed);
    for (int i = 0; i < 4000; ++i) {
      const int seat = static_cast<int>(engine() % 4);
      // Eight card sets, four seats and two flag values make only 64 keys, so the threads keep
      // meeting on the same ones.
      const CardSet cards = {static_cast<int>(engine() % 8), 20, 30};
      const bool flag = engine() % 2 == 0;
      // The result depends on the key alone, so it is right whichever thread stored it: seat 2,
      // first card 5 and a true flag give {{5, 20, 30}, {2, 1}}.
      const MoveList expected = {cards, {seat, flag ? 1 : 0}};
      if (const auto hit = memo.lookupAFHistories(seat, cards, flag, false)) {
        ASSERT_EQ(*hit, expected);
      } else {
        // The other thread may store the same key between the miss and this call; the extra record
        // holds an equal result, so later hits still match.
        memo.storeAFHistories(seat, cards, flag, false, expected);
      }
      if (clears && i % 500 == 0) memo.resetHistories();
    }
  };
  std::thread worker(work, 1u, false);
  // The second workload runs on the test's own thread and does all the resets, at i = 0, 500 and
  // so on up to 3500. A failed ASSERT only leaves the lambda, so the join below is still reached.
  work(2u, true);
  worker.join();
}

}  // namespace
