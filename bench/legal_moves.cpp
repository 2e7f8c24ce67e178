// The computer players' move generator, GameState::getAllLegalMoves: a seat leading with 13
// cards, and following a single and a pair. "Cold" empties the card rules' memo tables
// before every call (the first call of a search for that hand); "warm" asks again for hands
// already in the tables, as the search does. The allocs counter is heap allocations per call.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bench/AllocationCounter.h"
#include "game/GameState.h"
#include "rules/CardHelper.h"

namespace {

constexpr int kDeals = 64;

// Seat 1 to move in deals of all 52 cards, with the given play on the table. Code 3, no
// mandatory card: leading uses the leading plan.
std::vector<GameState> Deals(const CardSet& table) {
  std::mt19937 engine(29);
  std::vector<GameState> states(kDeals);
  for (GameState& state : states) {
    std::vector<int> deck(52);
    for (int card = 0; card < 52; ++card) deck[static_cast<std::size_t>(card)] = card;
    std::shuffle(deck.begin(), deck.end(), engine);
    state.gameMode = 3;
    state.players.assign(4, Player{});
    for (int seat = 0; seat < 4; ++seat) {
      state.players[seat].seatIndex = seat;
      state.players[seat].cards.assign(deck.begin() + 13 * seat, deck.begin() + 13 * seat + 13);
      std::sort(state.players[seat].cards.begin(), state.players[seat].cards.end());
    }
    state.currentPlayerTurn = 1;
    state.mandatoryCard = -1;
    state.currentTableCards = table;
    // The play on the table is not in seat 1's hand.
    CardHelper::sharedCardHelper()->removeCards(state.players[1].cards, table);
  }
  return states;
}

void Run(benchmark::State& bench, const CardSet& table, bool cold) {
  CardHelper& helper = *CardHelper::sharedCardHelper();
  helper.resetHistories();
  const std::vector<GameState> states = Deals(table);
  if (!cold) {
    for (const GameState& state : states) benchmark::DoNotOptimize(state.getAllLegalMoves());
  }
  std::size_t next = 0;
  long allocated = 0;
  for (auto _ : bench) {
    if (cold) {
      bench.PauseTiming();
      helper.resetHistories();
      bench.ResumeTiming();
    }
    const long before = benchalloc::count();
    benchmark::DoNotOptimize(states[next].getAllLegalMoves());
    allocated += benchalloc::count() - before;
    next = (next + 1) % states.size();
  }
  bench.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
  helper.resetHistories();
}

// Tables: empty (leading), the 4 of clubs, the pair of 5s.
const CardSet kLead = {};
const CardSet kSingle = {5};
const CardSet kPair = {8, 9};

void BM_LeadThirteenCold(benchmark::State& bench) { Run(bench, kLead, true); }
void BM_LeadThirteenWarm(benchmark::State& bench) { Run(bench, kLead, false); }
void BM_FollowSingleCold(benchmark::State& bench) { Run(bench, kSingle, true); }
void BM_FollowSingleWarm(benchmark::State& bench) { Run(bench, kSingle, false); }
void BM_FollowPairCold(benchmark::State& bench) { Run(bench, kPair, true); }
void BM_FollowPairWarm(benchmark::State& bench) { Run(bench, kPair, false); }

BENCHMARK(BM_LeadThirteenCold);
BENCHMARK(BM_LeadThirteenWarm);
BENCHMARK(BM_FollowSingleCold);
BENCHMARK(BM_FollowSingleWarm);
BENCHMARK(BM_FollowPairCold);
BENCHMARK(BM_FollowPairWarm);

}  // namespace

BENCHMARK_MAIN();
