// The move list of a 13-card hand for each flag pair: cold (the memo tables emptied before
// every listing, so each one is computed) and warm (every hand listed once beforehand, so
// each listing is a memo hit). Cold figures include the clearing of the few records one
// listing leaves.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "rules/CardHelper.h"

namespace {

// Seeded 13-card hands; every second one is dealt a bomb (a four of a kind or three
// consecutive pairs) so that the bomb-breaking listing has work to do.
MoveList benchHands(int count) {
  std::mt19937 engine(5);
  MoveList hands;
  for (int i = 0; i < count; ++i) {
    CardSet deck(52);
    for (int card = 0; card < 52; ++card) deck[static_cast<std::size_t>(card)] = card;
    std::shuffle(deck.begin(), deck.end(), engine);
    CardSet hand;
    if (i % 2 == 1) {
      const int rank = static_cast<int>(engine() % 10);
      hand = i % 4 == 1 ? CardSet{rank * 4, rank * 4 + 1, rank * 4 + 2, rank * 4 + 3}
                        : CardSet{rank * 4,     rank * 4 + 3, rank * 4 + 4,
                                  rank * 4 + 6, rank * 4 + 9, rank * 4 + 10};
    }
    for (int card : deck) {
      if (hand.size() == 13) break;
      if (std::find(hand.begin(), hand.end(), card) == hand.end()) hand.push_back(card);
    }
    std::sort(hand.begin(), hand.end());
    hands.push_back(std::move(hand));
  }
  return hands;
}

// Arguments: breakBombs, allVariants, warm.
void BM_GetAllMoves(benchmark::State& state) {
  CardHelper& rules = *CardHelper::sharedCardHelper();
  const bool breakBombs = state.range(0) != 0;
  const bool allVariants = state.range(1) != 0;
  const bool warm = state.range(2) != 0;
  const MoveList hands = benchHands(64);
  rules.resetHistories();
  if (warm) {
    for (const CardSet& hand : hands) rules.GetAllMoves(0, hand, breakBombs, allVariants);
  }
  std::size_t next = 0;
  std::size_t listed = 0;
  for (auto _ : state) {
    if (!warm) rules.resetHistories();
    const MoveList moves = rules.GetAllMoves(0, hands[next], breakBombs, allVariants);
    listed += moves.size();
    benchmark::DoNotOptimize(moves.data());
    next = (next + 1) % hands.size();
  }
  rules.resetHistories();
  state.counters["moves/list"] =
      benchmark::Counter(static_cast<double>(listed) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GetAllMoves)
    ->ArgNames({"breakBombs", "allVariants", "warm"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
