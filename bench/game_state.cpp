// Copies and moves of GameState, as the search makes them: copy construction and
// assignment of a live state after the deal and after 30 and 70 turns, the search's
// `move` and the live `realGameMove` along a whole hand, and the save texts of a long
// hand. Events are bound the way the table scene binds them, to lambdas capturing only the
// owner's `this`. The allocs counter is heap allocations per iteration.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/AllocationCounter.h"
#include "game/GameState.h"
#include "rules/CardHelper.h"

namespace {

// Stands for the table scene: ten bound events that do nothing.
class Owner {
 public:
  void bind(GameState& state) {
    state.gameNewTurnEvent = [this] { ++fired; };
    state.handFinishedEvent = [this] { ++fired; };
    state.winEvent = [this](int) { ++fired; };
    state.firstWinEvent = [this](int) { ++fired; };
    state.secondWinEvent = [this](int) { ++fired; };
    state.thirdWinEvent = [this](int) { ++fired; };
    state.lastWinEvent = [this](int) { ++fired; };
    state.playerDeathEvent = [this](int) { ++fired; };
    state.bombScoreEvent = [this](BombScore) { ++fired; };
    state.luckyWinEvent = [this](int, std::vector<int>) { ++fired; };
  }
  long fired = 0;
};

Owner owner;

// A four-seat placement hand dealt from a fixed shuffle that lasts beyond 72 turns with
// first legal moves, and its line of moves.
struct LongHand {
  GameState dealt;
  std::vector<std::vector<int>> line;
};

const LongHand& longHand() {
  static const LongHand hand = [] {
    for (std::uint32_t seed = 1;; ++seed) {
      GameState::setShuffleSource([seed](DeckOfCards& deck) { deck.shuffleDeckOfCards(seed); });
      LongHand candidate;
      owner.bind(candidate.dealt);
      candidate.dealt.NewGame(1, 0, false, true);
      if (candidate.dealt.checkLuckyWin() != -1) continue;
      GameState play = candidate.dealt;
      while (!play.isGameEnd()) {
        candidate.line.push_back(play.getRandomMoveForCurrentPlayer());
        play.realGameMove(candidate.line.back());
      }
      if (candidate.line.size() > 72) {
        GameState::setShuffleSource({});
        return candidate;
      }
    }
  }();
  return hand;
}

GameState afterTurns(int turns) {
  GameState state = longHand().dealt;
  for (int turn = 0; turn < turns; ++turn) state.realGameMove(longHand().line[turn]);
  return state;
}

void reportAllocations(benchmark::State& run, long before) {
  run.counters["allocs"] =
      static_cast<double>(benchalloc::count() - before) / static_cast<double>(run.iterations());
}

void BM_CopyConstruct(benchmark::State& run) {
  const GameState source = afterTurns(static_cast<int>(run.range(0)));
  const long before = benchalloc::count();
  for (auto _ : run) {
    GameState copy(source);
    benchmark::DoNotOptimize(copy);
  }
  reportAllocations(run, before);
}
BENCHMARK(BM_CopyConstruct)->Arg(0)->Arg(30)->Arg(70);

// The search builds a default state and assigns the live one to it.
void BM_AssignToNew(benchmark::State& run) {
  const GameState source = afterTurns(static_cast<int>(run.range(0)));
  const long before = benchalloc::count();
  for (auto _ : run) {
    GameState copy;
    copy = source;
    benchmark::DoNotOptimize(copy);
  }
  reportAllocations(run, before);
}
BENCHMARK(BM_AssignToNew)->Arg(0)->Arg(30)->Arg(70);

// Assignment over a state of the same hand reuses its buffers.
void BM_AssignOver(benchmark::State& run) {
  const GameState source = afterTurns(static_cast<int>(run.range(0)));
  GameState copy = source;
  const long before = benchalloc::count();
  for (auto _ : run) {
    copy = source;
    benchmark::DoNotOptimize(copy);
  }
  reportAllocations(run, before);
}
BENCHMARK(BM_AssignOver)->Arg(0)->Arg(30)->Arg(70);

// The whole hand's line, per move; each iteration starts from the dealt state by an
// assignment over the previous one.
template <bool live>
void playLine(benchmark::State& run) {
  const LongHand& hand = longHand();
  GameState state = hand.dealt;
  const long before = benchalloc::count();
  for (auto _ : run) {
    state = hand.dealt;
    for (const std::vector<int>& move : hand.line) {
      if constexpr (live) {
        state.realGameMove(move);
      } else {
        state.move(move);
      }
    }
    benchmark::DoNotOptimize(state);
  }
  run.SetItemsProcessed(run.iterations() * static_cast<std::int64_t>(hand.line.size()));
  run.counters["moves"] = static_cast<double>(hand.line.size());
  reportAllocations(run, before);
}

void BM_MoveLine(benchmark::State& run) { playLine<false>(run); }
BENCHMARK(BM_MoveLine);

void BM_RealGameMoveLine(benchmark::State& run) { playLine<true>(run); }
BENCHMARK(BM_RealGameMoveLine);

void BM_SaveTexts(benchmark::State& run) {
  const GameState state = afterTurns(70);
  const long before = benchalloc::count();
  for (auto _ : run) {
    benchmark::DoNotOptimize(state.getTurnHistoriesStr());
    benchmark::DoNotOptimize(state.getBombHistoriesStr());
    benchmark::DoNotOptimize(state.getPlayersStructStr());
    benchmark::DoNotOptimize(state.getGameStateValues());
  }
  reportAllocations(run, before);
}
BENCHMARK(BM_SaveTexts);

}  // namespace

BENCHMARK_MAIN();
