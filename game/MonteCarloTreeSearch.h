#pragma once

// The computer players' Monte-Carlo tree search: owns the tree of one search and runs its
// iterations (selection, expansion, simulation, back-propagation). The table scene holds
// one by value for its life; only its worker thread searches, one search at a time. The
// tree's size is capped: at the cap no further iteration runs (the fast search counts every
// chunk it and the card rules' memo tables hold). Not copyable.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "game/FastSearch.h"
#include "game/GameState.h"
#include "game/MTCTNode.h"
#include "rules/CardSetsType.h"

class MonteCarloTreeSearch {
 public:
  static constexpr std::size_t kDefaultTreeByteCap = std::size_t{256} << 20;

  MonteCarloTreeSearch();
  ~MonteCarloTreeSearch();
  MonteCarloTreeSearch(const MonteCarloTreeSearch&) = delete;
  MonteCarloTreeSearch& operator=(const MonteCarloTreeSearch&) = delete;

  // The four steps of one iteration.
  // From the root down by getBestChildren() to the first node that is not fully expanded
  // or is a leaf; null without a tree.
  MTCTNode* selection();
  MTCTNode* expansion(MTCTNode* node);
  int simulation(MTCTNode* node);
  // Counts the playout (point truncated towards zero) at node and at every ancestor.
  void backpropagation(MTCTNode* node, int winnerSeat, double point);

  // The tree.
  // Replaces the tree (the old one is freed) and recounts its nodes and bytes.
  void setRoot(std::unique_ptr<MTCTNode> newRoot);
  MTCTNode* getRoot() const { return root.get(); }
  std::size_t getNodeCount() const { return nodeCount; }
  // Estimated bytes of the whole tree (sum of MTCTNode::getNodeBytes).
  std::size_t getTreeBytes() const { return treeBytes; }
  // The cap in bytes; 0 means no cap.
  void setTreeByteCap(std::size_t bytes) { treeByteCap = bytes; }
  std::size_t getTreeByteCap() const { return treeByteCap; }
  bool isTreeFull() const { return treeByteCap != 0 && treeBytes >= treeByteCap; }
  // One iteration of the four steps; false, doing nothing, without a tree or at the cap.
  bool runIteration();
  // Up to count iterations; stops early without a tree or at the cap. Returns the number run.
  int runIterations(int count);

  // Test and benchmark seams of the search driver.
  // The steady clock in milliseconds that the driver reads; an empty function restores
  // platform::Clock::steadyMillis.
  void setClock(std::function<std::int64_t()> millis);
  std::int64_t nowMillis() const;
  // Iteration-limited mode: with a count above 0 the driver runs exactly that many
  // iterations (fewer only at the cap) instead of searching against the time budget; 0
  // restores timed search.
  void setIterationLimit(int count) { iterationLimit = count; }
  int getIterationLimit() const { return iterationLimit; }

  // How the driver runs a searched move's iterations. Fast: on a FastSearch tree (hands
  // as masks, cached move lists), whose root children then carry its counters; Reference:
  // on the MTCTNode tree itself, the plain form that the fast one reproduces exactly
  // (same counters, won lines, memo records and move). States the fast search cannot
  // hold run on the reference.
  enum class Engine { Reference, Fast };
  void setEngine(Engine value) { engine = value; }
  Engine getEngine() const { return engine; }

  // Search driver (MonteCarloTreeSearchDriver.cpp).

  // What the last findBestMoveFor did, for reports and tests.
  struct MoveReport {
    bool searched = false;      // a tree was searched (false: settled by rule, or no hand)
    int iterations = 0;         // search iterations run
    std::size_t nodes = 0;      // nodes the search built, the root included
    std::size_t treeBytes = 0;  // bytes the search's tree held (fast: every chunk)
    bool corrected = false;     // the chosen move broke the rules and was replaced
    // Steady-clock milliseconds of a searched move outside its budget: from the call to the
    // first iteration, and from the end of the budget to the move handed back.
    double startMillis = 0.0;
    double finishMillis = 0.0;
  };

  // The move of the seat to move in live (empty = pass; empty at once when the hand is
  // over or not dealt): settled by rule and handed over after min(minThinkTime, thinkTime),
  // or searched for thinkTime and chosen from the tree. Both budgets are re-read from live
  // at every check, so lowering them ends the wait or the search at the next check. The
  // result is always playable: it holds the mandatory card on a table's opening lead, a
  // lead is one valid set and a follow beats the table or passes. Writes only
  // live->simulatePlayer; empties the card rules' memo tables after a searched move.
  CardSet findBestMoveFor(GameState* live);
  const MoveReport& getLastMoveReport() const { return lastMoveReport; }
  // Test seam: how the driver waits (a few milliseconds at a time) while a settled move is
  // held back or the tree is full; an empty function restores sleeping on this thread.
  void setSleep(std::function<void(std::int64_t millis)> sleepMillis);

 private:
  std::unique_ptr<MTCTNode> root;  // the current tree; null until the first search
  // The last fast search's tree, kept like root until the next search, which refills its
  // chunks: no move waits for a tree to be freed.
  std::unique_ptr<FastSearch> fastTree;
  std::size_t nodeCount = 0;
  std::size_t treeBytes = 0;
  std::size_t treeByteCap = kDefaultTreeByteCap;
  std::function<std::int64_t()> clock;  // empty: the platform's steady clock
  int iterationLimit = 0;
  Engine engine = Engine::Fast;
  std::function<void(std::int64_t)> sleep;  // empty: std::this_thread::sleep_for
  MoveReport lastMoveReport;
  std::chrono::steady_clock::time_point budgetEnd;  // when the last search's iterations ended

  void sleepMillis(std::int64_t millis) const;
  // Runs the iterations of a searched move and returns how many ran.
  int searchRoot(const GameState& live, std::int64_t start,
                 std::chrono::steady_clock::time_point callBegin);
  // Runs iteration (false: the tree is full) until the budget is spent, or iterationLimit
  // times; returns how many ran.
  template <typename Iteration>
  int iterate(const GameState& live, std::int64_t start, Iteration iteration);
};
