#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game/FastSearch.h"
#include "game/GameHistories.h"
#include "game/MonteCarloTreeSearch.h"
#include "rules/CardHelper.h"
#include "tests/support/SearchPositions.h"

// This program's allocation functions: malloc and free, except that a test may make the
// large allocations of its own thread fail, as they do when the machine runs out of memory.
// Every form of new and delete is replaced, so that memory checkers see one pair.
namespace {

constexpr std::size_t kLargeBytes = std::size_t{64} << 10;  // a pool chunk, not a small list
thread_local int largeAllocationsBeforeFailure = -1;     // -1: none fails

void* allocate(std::size_t bytes) {
  if (bytes >= kLargeBytes && largeAllocationsBeforeFailure >= 0) {
    if (largeAllocationsBeforeFailure == 0) return nullptr;
    --largeAllocationsBeforeFailure;
  }
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void* allocateOrThrow(std::size_t bytes) {
  void* at = allocate(bytes);
  if (at == nullptr) throw std::bad_alloc();
  return at;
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
void operator delete(void* at) noexcept { std::free(at); }
void operator delete[](void* at) noexcept { std::free(at); }
void operator delete(void* at, std::size_t) noexcept { std::free(at); }
void operator delete[](void* at, std::size_t) noexcept { std::free(at); }
void operator delete(void* at, const std::nothrow_t&) noexcept { std::free(at); }
void operator delete[](void* at, const std::nothrow_t&) noexcept { std::free(at); }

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

}  // namespace
