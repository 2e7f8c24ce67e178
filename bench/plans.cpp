// Whole-hand plans, leading plans and win patterns of random 13-card hands. Cold: the memo
// tables are emptied before every call (the emptying is timed with it and holds only that
// call's records). Warm: every hand was planned once before timing, so a call is a lookup.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "rules/CardHelper.h"

namespace {

constexpr std::size_t kHands = 256;

const std::vector<CardSet>& hands() {
  static const std::vector<CardSet> all = [] {
    std::mt19937 engine(29);
    std::vector<CardSet> result;
    CardSet deck(52);
    std::iota(deck.begin(), deck.end(), 0);
    for (std::size_t i = 0; i < kHands; ++i) {
      std::shuffle(deck.begin(), deck.end(), engine);
      CardSet hand(deck.begin(), deck.begin() + 13);
      std::sort(hand.begin(), hand.end());
      result.push_back(std::move(hand));
    }
    return result;
  }();
  return all;
}

// Runs plan(seat, hand) over the hands in turn; cold runs empty the tables first each time.
template <typename Plan>
void runOverHands(benchmark::State& state, bool cold, Plan plan) {
  CardHelper& rules = *CardHelper::sharedCardHelper();
  rules.resetHistories();
  if (!cold) {
    for (const CardSet& hand : hands()) benchmark::DoNotOptimize(plan(rules, hand));
  }
  std::size_t next = 0;
  for (auto _ : state) {
    if (cold) rules.resetHistories();
    benchmark::DoNotOptimize(plan(rules, hands()[next]));
    next = (next + 1) % kHands;
  }
  state.SetItemsProcessed(state.iterations());
  rules.resetHistories();
}

// Args: cold (1) or warm (0), keepBombsIn, mergeMaxDraw.
void BM_SmartFragmentCards(benchmark::State& state) {
  const bool keepBombsIn = state.range(1) != 0;
  const bool mergeMaxDraw = state.range(2) != 0;
  runOverHands(state, state.range(0) != 0, [&](CardHelper& rules, const CardSet& hand) {
    return rules.SmartFragmentCards(1, hand, keepBombsIn, mergeMaxDraw);
  });
}
BENCHMARK(BM_SmartFragmentCards)
    ->ArgNames({"cold", "keep", "merge"})
    ->ArgsProduct({{1, 0}, {0, 1}, {0, 1}});

void BM_SmartStartTurnFragmentCards(benchmark::State& state) {
  runOverHands(state, state.range(0) != 0, [](CardHelper& rules, const CardSet& hand) {
    return rules.SmartStartTurnFragmentCards(1, hand);
  });
}
BENCHMARK(BM_SmartStartTurnFragmentCards)->ArgName("cold")->Arg(1)->Arg(0);

void BM_IsWinPatter(benchmark::State& state) {
  runOverHands(state, state.range(0) != 0,
               [](CardHelper& rules, const CardSet& hand) { return rules.IsWinPatter(1, hand); });
}
BENCHMARK(BM_IsWinPatter)->ArgName("cold")->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
