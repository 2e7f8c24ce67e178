/*
 * Holds the fast search engine to the exact results of the reference tree search. searchOnce runs
 * one engine on a position and gathers what it leaves behind, and expectSameSearch does this for
 * both engines and compares. The memo tables, the line store and the random generator are shared
 * by the whole process, so each run resets them first; even one extra random draw in an engine
 * could make the results drift apart. Other tests check the full driver, which states the fast
 * search accepts, and its memory cap.
 */
#include "game/FastSearch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/GameHistories.h"
#include "game/GameState.h"
#include "game/MonteCarloTreeSearch.h"
#include "rules/CardHelper.h"
#include "tests/support/SearchPositions.h"

namespace {

using Engine = MonteCarloTreeSearch::Engine;

// Everything a search leaves behind that the move choice or a later search can read.
struct Outcome {
  MoveList rootMoves;
  std::vector<MTCTNode::Statistics> children;
  int bestLength = 0;
  std::vector<std::vector<Turn>> lines;
  std::size_t memoRecords = 0;  // after the iterations
  CardSet move;                 // the final choice, after the winning-line analysis
  bool fromRealWin = false;
  std::size_t memoRecordsAfterChoice = 0;

  bool operator==(const Outcome&) const = default;
};

// One search as the driver runs it, from empty memo tables and line store and a seeded
// generator: the root, the iterations by the engine, the winning-line analysis and the
// final choice.
Outcome searchOnce(const GameState& position, Engine engine, int iterations, std::uint32_t seed) {
  // Worked on as a copy, so the second engine starts from the same unchanged position.
  GameState live = position;
  live.updateSimulatePlayer();
  // Has to come before the search: records and lines left by the first engine would otherwise help
  // the second, and the comparison would no longer be between equal starts.
  CardHelper::sharedCardHelper()->resetHistories();
  GameHistories::sharedGameHistories()->clear();
  GameState::g.seed(seed);

  MonteCarloTreeSearch tree;
  tree.setRoot(std::make_unique<MTCTNode>(live));
  MTCTNode& root = *tree.getRoot();
  if (engine == Engine::Fast) {
    EXPECT_TRUE(FastSearch::supports(root.getState()));
    // A cap of 0 means no limit here, so all iterations are expected to run. The reference tree
    // gets the same setting below.
    FastSearch fast(root, 0);
    EXPECT_EQ(fast.runIterations(iterations), iterations);
    // The fast search keeps its own nodes. Handing their statistics to the root as children lets
    // the code below read and choose from the same tree for both engines.
    root.attachChildren(fast.rootChildStatistics());
  } else {
    tree.setTreeByteCap(0);
    tree.runIterations(iterations);
  }

  Outcome outcome;
  outcome.rootMoves = root.getLegalMoves();
  for (std::size_t i = 0; i < root.getChildCount(); ++i) {
    outcome.children.push_back(root.getChild(i)->getStatistics());
  }
  const GameHistories& histories = *GameHistories::sharedGameHistories();
  outcome.bestLength = histories.getBestLength();
  outcome.lines = histories.getBestWinHistories();
  // Counted before the winning-line analysis and again after the choice, so a difference can be
  // traced to the iterations or to the final step.
  outcome.memoRecords = CardHelper::sharedCardHelper()->historiesRecordCount();
  outcome.fromRealWin = true;
  const CardSet pattern = live.bestWinBackPropagation(outcome.lines, outcome.fromRealWin);
  // Needs the pattern from the winning-line analysis, so that step has to run first.
  outcome.move = root.getBestMove(pattern, outcome.fromRealWin);
  outcome.memoRecordsAfterChoice = CardHelper::sharedCardHelper()->historiesRecordCount();
  return outcome;
}

// Fields are compared one by one, so a failure names the part that differs. The label tells which
// position, seed or iteration count to replay.
void expectSameSearch(const GameState& position, int iterations, std::uint32_t seed,
                      const std::string& label) {
  const Outcome reference = searchOnce(position, Engine::Reference, iterations, seed);
  const Outcome fast = searchOnce(position, Engine::Fast, iterations, seed);
  EXPECT_EQ(fast.rootMoves, reference.rootMoves) << label;
  EXPECT_EQ(fast.children, reference.children) << label;
  EXPECT_EQ(fast.bestLength, reference.bestLength) << label;
  EXPECT_EQ(fast.lines, reference.lines) << label;
  EXPECT_EQ(fast.memoRecords, reference.memoRecords) << label;
  EXPECT_EQ(fast.move, reference.move) << label;
  EXPECT_EQ(fast.memoRecordsAfterChoice, reference.memoRecordsAfterChoice) << label;
}

// A hand in progress: a seeded deal (the two-seat codes from either deck) played on by
// seeded random legal moves.
// Null when the hand ends first or the state is one the fast search does not hold.
std::unique_ptr<GameState> corpusPosition(int gameMode, std::uint32_t seed) {
  // The shuffle source is static and would affect later deals, so it is set for this one deal and
  // cleared again before any return.
  GameState::setShuffleSource([seed](DeckOfCards& deck) { deck.shuffleDeckOfCards(seed); });
  auto state = std::make_unique<GameState>();
  // Even game codes alternate between the two decks with the parity of the seed; odd codes always
  // use deck 0.
  const int deckMode = gameMode % 2 == 0 ? static_cast<int>(seed % 2) : 0;
  const bool dealt = state->NewGame(gameMode, deckMode, false, false);
  GameState::setShuffleSource({});
  if (!dealt) return nullptr;
  // Raw mt19937 values reduced with % give the same picks on every standard library, which
  // std::uniform_int_distribution does not promise. The hand is played on by 0 to 47 moves.
  std::mt19937 pick(seed);
  const int moves = static_cast<int>(pick() % 48);
  for (int i = 0; i < moves && !state->isGameEnd(); ++i) {
    const MoveList legal = state->getAllLegalMoves();
    // Without this check the % below would divide by zero.
    if (legal.empty()) return nullptr;
    state->realGameMove(legal[pick() % legal.size()]);
  }
  if (state->isGameEnd()) return nullptr;
  state->updateSimulatePlayer();
  if (!FastSearch::supports(*state)) return nullptr;
  return state;
}

// Empties the shared memo tables and line store after each test, so records from these searches do
// not reach the next one.
class FastSearchTest : public testing::Test {
 protected:
  void TearDown() override {
    CardHelper::sharedCardHelper()->resetHistories();
    GameHistories::sharedGameHistories()->clear();
  }
};

TEST_F(FastSearchTest, MatchesTheReferenceOnTheBenchmarkPositions) {
  for (const searchpositions::SavedPosition& saved : searchpositions::kPositions) {
    const GameState position = searchpositions::restore(saved);
    // One iteration, a handful and a long run: a mismatch in the first step shows up without being
    // buried under hundreds of later ones. The seed changes with the count.
    for (const int iterations : {1, 7, 600}) {
      expectSameSearch(position, iterations, 20261226u + static_cast<std::uint32_t>(iterations),
                       std::string(saved.name) + " x" + std::to_string(iterations));
    }
  }
}

// Several hundred positions per game code, dealt from both decks and played on to every
// stage of the hand: leads, follows, mandatory cards, placed and frozen seats.
TEST_F(FastSearchTest, MatchesTheReferenceOnRandomPositionsOfEveryGameCode) {
  constexpr int kPositionsPerCode = 300;
  constexpr int kIterations = 16;
  for (int gameMode = 1; gameMode <= 6; ++gameMode) {
    int searched = 0;
    // Counts positions and not seeds: seeds whose hand ended or is not supported are skipped until
    // 300 have been searched for this code.
    for (std::uint32_t seed = 1; searched < kPositionsPerCode; ++seed) {
      const std::unique_ptr<GameState> position =
          corpusPosition(gameMode, seed * 7919u + static_cast<std::uint32_t>(gameMode));
      if (!position) continue;
      ++searched;
      expectSameSearch(*position, kIterations, seed,
                       "code " + std::to_string(gameMode) + " seed " + std::to_string(seed));
      // A mismatch tends to repeat, so the run stops at the first one instead of printing output
      // for up to 1800 positions.
      if (HasFailure()) return;
    }
  }
}

// Goes through findBestMoveFor, so setup, iteration limit and final choice are the driver's own.
// Slot 0 holds the reference results and slot 1 the fast ones.
TEST_F(FastSearchTest, DriverChoosesTheSameMoveWithEitherEngine) {
  for (const searchpositions::SavedPosition& saved : searchpositions::kPositions) {
    CardSet moves[2];
    int iterations[2] = {};
    std::vector<std::vector<Turn>> lines[2];
    for (const Engine engine : {Engine::Reference, Engine::Fast}) {
      const int e = engine == Engine::Fast ? 1 : 0;
      GameState live = searchpositions::restore(saved);
      live.minThinkTime = 0.0f;
      CardHelper::sharedCardHelper()->resetHistories();
      GameState::g.seed(99);
      MonteCarloTreeSearch tree;
      tree.setEngine(engine);
      tree.setIterationLimit(300);
      moves[e] = tree.findBestMoveFor(&live);
      iterations[e] = tree.getLastMoveReport().iterations;
      // Copied now, because the next engine's run works on the same shared line store.
      lines[e] = GameHistories::sharedGameHistories()->getBestWinHistories();
    }
    EXPECT_EQ(moves[1], moves[0]) << saved.name;
    EXPECT_EQ(iterations[1], iterations[0]) << saved.name;
    EXPECT_EQ(lines[1], lines[0]) << saved.name;
  }
}

// The restored state is accepted, and each copy then breaks one rule: two cards of a hand out of
// order, a card number of 52, or no seats. Each refusal thus has a single cause.
TEST_F(FastSearchTest, HoldsOnlyStatesWithAscendingCardsOfFourSeats) {
  GameState state = searchpositions::restore(searchpositions::kPositions[1]);
  EXPECT_TRUE(FastSearch::supports(state));

  GameState unsorted = state;
  std::swap(unsorted.players[0].cards[0], unsorted.players[0].cards[1]);
  EXPECT_FALSE(FastSearch::supports(unsorted));

  GameState badCard = state;
  badCard.currentTableCards = {52};
  EXPECT_FALSE(FastSearch::supports(badCard));

  GameState noSeats = state;
  noSeats.players.clear();
  EXPECT_FALSE(FastSearch::supports(noSeats));
}

// A cap of one byte is already reached by the root alone. Iterations then report that they did not
// run, by false or a count of 0, and the tree stays at one node.
TEST_F(FastSearchTest, TreeStopsAtItsCap) {
  const GameState live = searchpositions::restore(searchpositions::kPositions[0]);
  MTCTNode root(live);
  FastSearch fast(root, 1);
  EXPECT_TRUE(fast.isTreeFull());
  EXPECT_FALSE(fast.runIteration());
  EXPECT_EQ(fast.runIterations(5), 0);
  EXPECT_EQ(fast.getNodeCount(), 1u);
}

}  // namespace
