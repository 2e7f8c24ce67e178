#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "game/FastSearch.h"
#include "game/GameHistories.h"
#include "game/MonteCarloTreeSearch.h"
#include "rules/CardHelper.h"
#include "tests/support/SearchPositions.h"

// This program's allocation functions: malloc and free, counting the bytes each thread holds,
// except that a test may make the large allocations of its own thread fail, as they do when
// the machine runs out of memory. Every form of new and delete is replaced, so that memory
// checkers see one pair.
namespace {

constexpr std::size_t kLargeBytes = std::size_t{64} << 10;  // a pool chunk, not a small list
thread_local int largeAllocationsBeforeFailure = -1;     // -1: none fails
thread_local long long heldByThisThread = 0;             // allocated here and not yet freed

void* allocate(std::size_t bytes) {
  if (bytes >= kLargeBytes && largeAllocationsBeforeFailure >= 0) {
    if (largeAllocationsBeforeFailure == 0) return nullptr;
    --largeAllocationsBeforeFailure;
  }
  void* at = std::malloc(bytes == 0 ? 1 : bytes);
  if (at != nullptr) heldByThisThread += static_cast<long long>(malloc_usable_size(at));
  return at;
}

void* allocateOrThrow(std::size_t bytes) {
  void* at = allocate(bytes);
  if (at == nullptr) throw std::bad_alloc();
  return at;
}

void release(void* at) {
  if (at == nullptr) return;
  heldByThisThread -= static_cast<long long>(malloc_usable_size(at));
  std::free(at);
}

// From now on on this thread, the large allocations after the first `skipped` fail.
struct FailingLargeAllocations {
  explicit FailingLargeAllocations(int skipped) { largeAllocationsBeforeFailure = skipped; }
  ~FailingLargeAllocations() { largeAllocationsBeforeFailure = -1; }
  FailingLargeAllocations(const FailingLargeAllocations&) = delete;
  FailingLargeAllocations& operator=(const FailingLargeAllocations&) = delete;
};

}  // namespace

void* operator new(std::size_t bytes) { return allocateOrThrow(bytes); }
void* operator new[](std::size_t bytes) { return allocateOrThrow(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes); }
void operator delete(void* at) noexcept { release(at); }
void operator delete[](void* at) noexcept { release(at); }
void operator delete(void* at, std::size_t) noexcept { release(at); }
void operator delete[](void* at, std::size_t) noexcept { release(at); }
void operator delete(void* at, const std::nothrow_t&) noexcept { release(at); }
void operator delete[](void* at, const std::nothrow_t&) noexcept { release(at); }

namespace {

struct Searched {
  int iterations = 0;
  std::size_t nodes = 0;
  std::vector<MTCTNode::Statistics> children;
  std::vector<std::vector<Turn>> lines;

  bool operator==(const Searched&) const = default;
};

// A fast search of P6 from a seeded generator and empty tables: up to `iterations`
// iterations, or until one fails, with the large allocations failing after `skipped` of
// them when skipped is not negative.
Searched searchP6(int iterations, int skipped) {
  CardHelper::sharedCardHelper()->resetHistories();
  GameHistories::sharedGameHistories()->clear();
  GameState live = searchpositions::restore(searchpositions::kPositions[5]);
  live.updateSimulatePlayer();
  const MTCTNode root(live);
  GameState::g.seed(23);
  FastSearch fast(root, 0);
  Searched searched;
  {
    std::unique_ptr<FailingLargeAllocations> failing;
    if (skipped >= 0) failing = std::make_unique<FailingLargeAllocations>(skipped);
    searched.iterations = fast.runIterations(iterations);
  }
  EXPECT_EQ(fast.isTreeFull(), searched.iterations < iterations);
  searched.nodes = fast.getNodeCount();
  searched.children = fast.rootChildStatistics();
  searched.lines = GameHistories::sharedGameHistories()->getBestWinHistories();
  return searched;
}

// A failed chunk allocation ends the search as the cap does, and the iteration that failed
// leaves no trace: the tree is the one that many whole iterations build. The skipped counts
// put the failure at different pools' chunks and at the memo tables'.
TEST(SearchAllocationFailure, AFailedChunkEndsTheSearchWithTheTreeOfTheIterationsBefore) {
  constexpr int kEnough = 6000;
  for (const int skipped : {0, 1, 2, 3, 5, 8}) {
    const Searched failed = searchP6(kEnough, skipped);
    ASSERT_LT(failed.iterations, kEnough) << "skipped " << skipped << ": nothing failed";
    const Searched whole = searchP6(failed.iterations, -1);
    EXPECT_EQ(whole.iterations, failed.iterations) << skipped;
    EXPECT_EQ(whole.nodes, failed.nodes) << skipped;
    EXPECT_TRUE(whole.children == failed.children) << "skipped " << skipped;
    EXPECT_EQ(whole.lines, failed.lines) << skipped;
  }
}

// The driver on a worker that runs out of memory still hands back a playable move, whether
// the tree cannot be built or cannot grow, and the next search on the same driver, with
// memory back, runs as a fresh driver's.
TEST(SearchAllocationFailure, TheDriverChoosesAMoveAndItsNextSearchRunsWhole) {
  struct Case {
    const char* name;
    int skipped;
  };
  // Building a fast tree takes about ten large allocations.
  const Case cases[] = {{"no memory for the tree", 0}, {"no memory to grow it", 16}};
  for (const Case& c : cases) {
    GameState live = searchpositions::restore(searchpositions::kPositions[5]);
    live.minThinkTime = 0.0f;
    MonteCarloTreeSearch search;
    search.setIterationLimit(4000);
    CardHelper::sharedCardHelper()->resetHistories();
    GameState::g.seed(31);
    CardSet move;
    {
      const FailingLargeAllocations failing(c.skipped);
      move = search.findBestMoveFor(&live);
    }
    const MonteCarloTreeSearch::MoveReport report = search.getLastMoveReport();
    EXPECT_TRUE(report.searched) << c.name;
    EXPECT_EQ(report.iterations == 0, c.skipped == 0) << c.name << ": " << report.iterations;
    EXPECT_LT(report.iterations, 4000) << c.name;
    EXPECT_TRUE(live.isAccurateMove(move)) << c.name;

    CardSet again[2];
    for (const bool fresh : {false, true}) {
      GameState next = searchpositions::restore(searchpositions::kPositions[1]);
      next.minThinkTime = 0.0f;
      CardHelper::sharedCardHelper()->resetHistories();
      GameState::g.seed(32);
      MonteCarloTreeSearch other;
      MonteCarloTreeSearch& driver = fresh ? other : search;
      driver.setIterationLimit(1500);
      again[fresh] = driver.findBestMoveFor(&next);
      EXPECT_EQ(driver.getLastMoveReport().iterations, 1500) << c.name;
    }
    EXPECT_EQ(again[0], again[1]) << c.name;
  }
}

// The memo tables' byte count, which the search reads without their lock, covers every
// byte their stores allocate, from the first record on, across chunk edges and after a
// reset that keeps the chunks.
TEST(SearchMemory, TheMemoTablesCountEveryByteTheyAllocate) {
  const long long before = heldByThisThread;
  auto memo = std::make_unique<CardHelper>();
  std::mt19937 engine(4);
  for (int i = 0; i < 40000; ++i) {
    if (i == 25000) memo->resetHistories();
    {
      CardSet cards;
      for (int card = static_cast<int>(engine() % 4); card < 52 && cards.size() < 13;
           card += 1 + static_cast<int>(engine() % 6)) {
        cards.push_back(card);
      }
      MoveList moves(engine() % 5, CardSet(1 + engine() % 4, static_cast<int>(engine() % 52)));
      const int seat = static_cast<int>(engine() % 4);
      const bool flag = engine() % 2 == 0;
      switch (engine() % 4) {
        case 0: memo->storeAFHistories(seat, cards, flag, !flag, moves); break;
        case 1: memo->storeAMHistories(seat, cards, flag, flag, moves); break;
        case 2: memo->storeFBMHistories(seat, cards, flag, moves); break;
        default: memo->storeMaxDrawHistories(seat, cards, moves); break;
      }
    }
    ASSERT_LE(heldByThisThread - before, static_cast<long long>(memo->historiesBytes()))
        << "after " << i + 1 << " records";
  }
}

// What a capped search holds in fact, the memo tables' growth included, stays under the
// cap after every iteration, up to the iteration where the search stops.
TEST(SearchMemory, NoIterationTakesTheSearchPastItsCap) {
  CardHelper& rules = *CardHelper::sharedCardHelper();
  for (const std::size_t position : {0u, 1u, 5u}) {
    const searchpositions::SavedPosition& saved = searchpositions::kPositions[position];
    rules.resetHistories();
    GameHistories::sharedGameHistories()->clear();
    GameState live = searchpositions::restore(saved);
    live.updateSimulatePlayer();
    const MTCTNode root(live);
    GameState::g.seed(6);
    const long long before = heldByThisThread;
    // The memo tables' chunks held before the search count against its cap too.
    const auto held = [&] {
      return static_cast<long long>(rules.historiesBytes()) + heldByThisThread - before;
    };
    const std::size_t cap = rules.historiesBytes() + (std::size_t{8} << 20);
    FastSearch fast(root, cap);
    int iterations = 0;
    while (fast.runIteration()) {
      ++iterations;
      ASSERT_LE(held(), static_cast<long long>(cap)) << saved.name << " after " << iterations;
    }
    EXPECT_GT(iterations, 2000) << saved.name << ": the cap leaves room for a real tree";
  }
}

}  // namespace
