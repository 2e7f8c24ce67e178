// Hot card-rule queries: classifying and beating a hand's candidate moves, listing bombs,
// and memo lookups as the tables grow.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>

#include "rules/CardHelper.h"

namespace {

// Draws 13 different cards in ascending order. The engine is taken by reference, so successive
// calls give new hands while a constant seed repeats the sequence.
CardSet randomHand(std::mt19937& engine) {
  CardSet deck(52);
  for (int i = 0; i < 52; ++i) deck[static_cast<std::size_t>(i)] = i;
  std::shuffle(deck.begin(), deck.end(), engine);
  CardSet hand(deck.begin(), deck.begin() + 13);
  std::sort(hand.begin(), hand.end());
  return hand;
}

// Every valid set of up to eight cards of one hand, as a stand-in for its move list.
MoveList candidateMoves(const CardHelper& rules, const CardSet& hand) {
  MoveList moves;
  // Each bit of the mask selects one card. A hand of 13 gives masks 1 to 8191, and walking the
  // bits upwards keeps every move in the hand's ascending order.
  for (unsigned mask = 1; mask < (1u << hand.size()); ++mask) {
    if (__builtin_popcount(mask) > 8) continue;
    CardSet move;
    for (std::size_t i = 0; i < hand.size(); ++i) {
      if (mask & (1u << i)) move.push_back(hand[i]);
    }
    if (rules.GetCardSetsType(move) != CardSetsType::Invalid) moves.push_back(std::move(move));
  }
  return moves;
}

void BM_ClassifyAndBeat(benchmark::State& state) {
  const CardHelper& rules = *CardHelper::sharedCardHelper();
  const CardSet hand = {0, 1, 5, 6, 9, 13, 14, 17, 18, 22, 30, 44, 49};
  const MoveList moves = candidateMoves(rules, hand);
  // With rank = card / 4 these are a single 5, a pair of 8s, the run 4-5-6, the consecutive pairs
  // 9-10-J and a single 2. None of their cards is in the hand above.
  const MoveList tables = {{10}, {20, 21}, {4, 8, 12}, {24, 25, 28, 29, 32, 33}, {50}};
  for (auto _ : state) {
    int beats = 0;
    for (const CardSet& table : tables) {
      for (const CardSet& move : moves) {
        // The sum has no meaning of its own; it uses both results so that the compiler cannot drop
        // the calls.
        beats += static_cast<int>(rules.GetCardSetsType(move));
        beats += rules.IsValidBeatCard(table, move) ? 1 : 0;
      }
    }
    benchmark::DoNotOptimize(beats);
  }
  // An item is one table and move pair, which covers two queries.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(moves.size() * tables.size()));
}
BENCHMARK(BM_ClassifyAndBeat);

void BM_GetAllBombs(benchmark::State& state) {
  const CardHelper& rules = *CardHelper::sharedCardHelper();
  std::mt19937 engine(11);
  MoveList hands;
  for (int i = 0; i < 64; ++i) hands.push_back(randomHand(engine));
  hands.push_back({0, 1, 4, 5, 8, 9, 12, 13, 36, 37, 38, 39, 51});  // chain and a four
  for (auto _ : state) {
    std::size_t bombs = 0;
    for (const CardSet& hand : hands) bombs += rules.getAllBombs(hand).size();
    benchmark::DoNotOptimize(bombs);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(hands.size()));
}
BENCHMARK(BM_GetAllBombs);

// A table filled with state.range(0) records of random hands for one seat, then hits on
// stored keys and misses on keys that were never stored.
class MemoFixture : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State& state) override {
    memo = std::make_unique<CardHelper>();
    std::mt19937 engine(5);
    const MoveList moves = {{1, 2, 3}, {7}, {20, 21}};
    stored.clear();
    for (int64_t i = 0; i < state.range(0); ++i) {
      CardSet hand = randomHand(engine);
      // Lengths cycle from 5 (i % 9 = 0) to 13 (i % 9 = 8). Cutting the end off a sorted hand
      // leaves it ascending, which the missing keys depend on.
      hand.resize(5 + static_cast<std::size_t>(i % 9));
      memo->storeAMHistories(1, hand, true, false, moves);
      // Keeps at most 1024 keys to ask for, however large the table. The hand is moved away only
      // after the memo has been given it.
      if (stored.size() < 1024) stored.push_back(std::move(hand));
    }
    missing.clear();
    for (int i = 0; i < 1024; ++i) {
      CardSet hand = randomHand(engine);
      std::reverse(hand.begin(), hand.end());  // descending: never stored
      missing.push_back(std::move(hand));
    }
  }
  void TearDown(const benchmark::State&) override { memo.reset(); }

  std::unique_ptr<CardHelper> memo;
  MoveList stored;
  MoveList missing;
};

// The seat and both flags must equal those used in SetUp, or the lookups would not be hits. The
// modulo needs at least one stored record, so the argument must be above 0.
BENCHMARK_DEFINE_F(MemoFixture, Hit)(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    auto moves = memo->lookupAMHistories(1, stored[i++ % stored.size()], true, false);
    benchmark::DoNotOptimize(moves);
  }
}
BENCHMARK_REGISTER_F(MemoFixture, Hit)->Arg(1000)->Arg(10000)->Arg(100000);

// Uses the same seat and flags as Hit, so only the order of the cards makes these keys unknown.
BENCHMARK_DEFINE_F(MemoFixture, Miss)(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    auto moves = memo->lookupAMHistories(1, missing[i++ % missing.size()], true, false);
    benchmark::DoNotOptimize(moves);
  }
}
BENCHMARK_REGISTER_F(MemoFixture, Miss)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
