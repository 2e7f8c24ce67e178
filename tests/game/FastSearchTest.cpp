#include "game/FastSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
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

// The driver keeps its last fast tree and refills it at the next move: every later move
// must come out as a fresh driver would choose it, also after a position that only the
// reference search holds.
TEST_F(FastSearchTest, DriverSearchesAfterItsLastTreeAsAFreshDriver) {
  using searchpositions::kPositions;
  struct Move {
    std::size_t position;
    bool refused;  // points beyond what the fast search holds: the reference runs
  };
  MonteCarloTreeSearch kept;
  kept.setIterationLimit(2000);
  for (const Move m : {Move{5, false}, Move{1, false}, Move{1, true}, Move{0, false},
                       Move{5, false}}) {
    const std::size_t position = m.position;
    CardSet moves[2];
    std::vector<std::vector<Turn>> lines[2];
    for (const bool fresh : {true, false}) {
      GameState live = searchpositions::restore(kPositions[position]);
      if (m.refused) {
        live.players[2].endGamePoint = 9000;
        live.players[3].endGamePoint = -9000;
        ASSERT_FALSE(FastSearch::supports(live));
      }
      live.minThinkTime = 0.0f;
      CardHelper::sharedCardHelper()->resetHistories();
      GameState::g.seed(17);
      MonteCarloTreeSearch once;
      once.setIterationLimit(2000);
      moves[fresh] = (fresh ? once : kept).findBestMoveFor(&live);
      lines[fresh] = GameHistories::sharedGameHistories()->getBestWinHistories();
    }
    EXPECT_EQ(moves[0], moves[1]) << kPositions[position].name;
    EXPECT_EQ(lines[0], lines[1]) << kPositions[position].name;
    EXPECT_EQ(CardHelper::sharedCardHelper()->historiesRecordCount(), 0u)
        << "the memo tables are emptied after a searched move";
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

// The bomb test on masks against the card rules, on random hands of every size and on the
// hands that sit on its edges: fours, chains of three to six pairs, pairs of 2s, a four
// inside a chain or above a long one, a long chain below a short one.
TEST(FastSearchBombs, HoldsBombAgreesWithTheCardRules) {
  CardHelper& rules = *CardHelper::sharedCardHelper();
  auto check = [&rules](const CardSet& hand) {
    std::uint64_t mask = 0;
    for (const int card : hand) mask |= std::uint64_t{1} << card;
    ASSERT_EQ(FastSearch::holdsBomb(mask), !rules.getAllBombs(hand).empty())
        << testing::PrintToString(hand);
  };
  const std::vector<CardSet> edges = {
      {0, 1, 2, 3},                                      // a four of 3s
      {0, 1, 4, 5, 8, 9},                                // three pairs
      {0, 1, 4, 5, 8, 9, 12, 13},                        // four pairs
      {0, 1, 4, 5, 8, 9, 12, 13, 16, 17},                // five pairs: no bomb
      {0, 1, 4, 5, 8, 9, 12, 13, 16, 17, 20, 21},        // six pairs: no bomb
      {0, 1, 4, 5, 6, 7, 8, 9},                          // a four inside a chain
      {0, 1, 4, 5, 8, 9, 12, 13, 16, 17, 28, 29, 32, 33, 36, 37},  // five, then three pairs
      {36, 37, 40, 41, 44, 45, 48, 49},                  // Q-K-A and the 2s: three pairs
      {40, 41, 44, 45, 48, 49},                          // K-A-2: no chain
      {0, 1, 2, 4, 5, 8, 9},                             // a triple gives one pair
      {48, 49, 50, 51},                                  // four 2s
      {0, 1, 4, 5, 8, 9, 12, 13, 16, 17, 40, 41, 42, 43},  // five pairs, then a four
  };
  for (const CardSet& hand : edges) check(hand);
  std::mt19937 engine(41);
  for (int i = 0; i < 20000; ++i) {
    CardSet deck(52);
    std::iota(deck.begin(), deck.end(), 0);
    std::shuffle(deck.begin(), deck.end(), engine);
    CardSet hand(deck.begin(), deck.begin() + 1 + static_cast<int>(engine() % 20));
    std::sort(hand.begin(), hand.end());
    check(hand);
    if (HasFatalFailure()) return;
  }
}

// A tree restarted on another root refills the chunks the last search left: it must search
// exactly as a fresh one, whichever tree (larger or smaller) came before.
TEST_F(FastSearchTest, RestartedTreeSearchesAsAFreshOne) {
  const GameState p2 = searchpositions::restore(searchpositions::kPositions[1]);
  const GameState p6 = searchpositions::restore(searchpositions::kPositions[5]);
  struct Case {
    const char* name;
    const GameState* before;
    int beforeIterations;
    const GameState* after;
  };
  const Case cases[] = {
      {"big tree, then a small one", &p6, 3000, &p2},
      {"small tree, then a big one", &p2, 200, &p6},
      {"the same position again", &p6, 900, &p6},
  };
  for (const Case& c : cases) {
    std::vector<MTCTNode::Statistics> children[2];
    std::vector<std::vector<Turn>> lines[2];
    std::size_t records[2] = {};
    for (const bool reused : {false, true}) {
      CardHelper::sharedCardHelper()->resetHistories();
      GameHistories::sharedGameHistories()->clear();
      MTCTNode first(*c.before);
      FastSearch fast(first, 0);
      if (reused) fast.runIterations(c.beforeIterations);
      CardHelper::sharedCardHelper()->resetHistories();
      GameHistories::sharedGameHistories()->clear();
      GameState::g.seed(5);
      MTCTNode root(*c.after);
      fast.restart(root, 0);
      EXPECT_EQ(fast.runIterations(500), 500) << c.name;
      EXPECT_EQ(fast.getNodeCount(), 501u) << c.name;
      children[reused] = fast.rootChildStatistics();
      lines[reused] = GameHistories::sharedGameHistories()->getBestWinHistories();
      records[reused] = CardHelper::sharedCardHelper()->historiesRecordCount();
    }
    EXPECT_EQ(children[1], children[0]) << c.name;
    EXPECT_EQ(lines[1], lines[0]) << c.name;
    EXPECT_EQ(records[1], records[0]) << c.name;
  }
}

// Under a cap, what the tree and the memo tables hold never passes it, iteration after
// iteration, and the search stops only once the next chunk would not fit.
TEST_F(FastSearchTest, CappedTreeNeverHoldsMoreThanItsCap) {
  const GameState live = searchpositions::restore(searchpositions::kPositions[5]);
  CardHelper& rules = *CardHelper::sharedCardHelper();
  MTCTNode root(live);
  FastSearch probe(root, 0);
  const std::size_t start = probe.getTreeBytes() + rules.historiesBytes();
  const std::size_t cap = start + (std::size_t{6} << 20);
  GameState::g.seed(11);
  FastSearch fast(root, cap);
  int iterations = 0;
  while (fast.runIteration()) {
    ++iterations;
    ASSERT_LE(fast.getTreeBytes() + rules.historiesBytes(), cap) << "after " << iterations;
  }
  EXPECT_GT(iterations, 1000) << "the cap leaves room for a real tree";
  EXPECT_TRUE(fast.isTreeFull());
  EXPECT_GT(fast.getTreeBytes() + rules.historiesBytes(), cap - (std::size_t{3} << 20))
      << "stops only near the cap";
}

// A tree that filled the cap keeps its chunks for the next search, whose pools need other
// shares of them: the kept chunks it does not refill must give way, so that it runs as many
// iterations as a fresh tree under the same cap, and still never holds more than the cap.
TEST_F(FastSearchTest, RestartedAfterTheCapStopsWhereAFreshTreeStops) {
  using searchpositions::kPositions;
  constexpr std::size_t kCap = std::size_t{8} << 20;
  CardHelper& rules = *CardHelper::sharedCardHelper();
  struct Case {
    std::size_t before;  // kPositions index of the search that fills the cap
    std::size_t after;
  };
  // P2's tree holds many small nodes, P6's and P1's long move lists.
  const Case cases[] = {{1, 5}, {1, 0}, {0, 5}, {5, 1}};
  for (const Case& c : cases) {
    const std::string name = std::string(kPositions[c.before].name) + " then " +
                             kPositions[c.after].name;
    GameState before = searchpositions::restore(kPositions[c.before]);
    GameState after = searchpositions::restore(kPositions[c.after]);
    before.updateSimulatePlayer();
    after.updateSimulatePlayer();
    const MTCTNode firstRoot(before);
    const MTCTNode root(after);
    auto searchToTheCap = [&](FastSearch& fast) {
      int iterations = 0;
      while (fast.runIteration()) {
        ++iterations;
        if (fast.getTreeBytes() + rules.historiesBytes() > kCap) {
          ADD_FAILURE() << name << ": over the cap after " << iterations;
          break;
        }
      }
      return iterations;
    };

    rules.resetHistories();
    GameState::g.seed(3);
    FastSearch fresh(root, kCap);
    const int freshIterations = searchToTheCap(fresh);

    rules.resetHistories();
    FastSearch kept(firstRoot, kCap);
    searchToTheCap(kept);
    rules.resetHistories();
    GameState::g.seed(3);
    kept.restart(root, kCap);
    EXPECT_EQ(searchToTheCap(kept), freshIterations) << name;
    EXPECT_TRUE(kept.rootChildStatistics() == fresh.rootChildStatistics()) << name;
  }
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

// The packed selection against the one-child-at-a-time form and against the value of
// MTCTNode::getUCT written out, on blocks that put ties, unvisited children and extreme
// counts in either lane of a pair and in an odd last child.
TEST(FastSearchSelection, PackedAndOneByOneChooseTheSameChild) {
  using Slot = FastSearch::Slot;
  auto block = [](std::initializer_list<std::pair<std::int32_t, std::int32_t>> counters) {
    std::vector<Slot> children;
    for (const auto& [visits, wins] : counters) {
      children.push_back(Slot{visits, wins, 0xffffffffu, 0, 0, 0});
    }
    return children;
  };
  auto expected = [](const std::vector<Slot>& children, double logVisits) {
    std::uint32_t best = 0;
    double bestValue = 0.0;
    for (std::uint32_t i = 0; i < children.size(); ++i) {
      const double n = children[i].realPlayed;
      const double value =
          n == 0 ? 0.0 : children[i].winCount / n + 1.42 * std::sqrt(logVisits / n);
      if (i == 0 || value > bestValue) {
        best = i;
        bestValue = value;
      }
    }
    return best;
  };
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* name;
    std::vector<Slot> children;
    double logVisits;
    std::uint32_t best;
  };
  const Case cases[] = {
      {"one child", block({{3, 1}}), std::log(3.0), 0},
      {"all equal: the first", block({{5, 2}, {5, 2}, {5, 2}, {5, 2}, {5, 2}}), std::log(25.0), 0},
      {"tie inside a pair: its first lane", block({{9, 1}, {4, 3}, {4, 3}, {9, 1}}),
       std::log(26.0), 1},
      {"tie across two pairs: the earlier", block({{9, 1}, {4, 3}, {9, 1}, {4, 3}}),
       std::log(26.0), 1},
      {"best in the second lane", block({{6, 1}, {6, 5}, {6, 2}, {6, 0}}), std::log(24.0), 1},
      {"unvisited first child", block({{0, 0}, {2, 0}, {2, 2}, {2, 1}}), std::log(6.0), 2},
      {"unvisited second lane", block({{2, 1}, {0, 0}, {2, 2}, {2, 1}}), std::log(6.0), 2},
      {"unvisited odd last child", block({{1, 0}, {1, 0}, {1, 0}}), std::log(2.0), 0},
      {"every child unvisited", block({{0, 0}, {0, 0}, {0, 0}}), 0.0, 0},
      {"no exploration left", block({{1, 0}, {3, 3}, {2, 1}}), 0.0, 1},
      {"the largest counts", block({{kMost, kMost}, {kMost - 1, kMost - 1}, {kMost, 0}}),
       std::log(3.0 * kMost), 1},
      {"a late best after an unvisited pair",
       block({{4, 1}, {0, 0}, {0, 0}, {4, 1}, {4, 1}, {4, 4}, {4, 1}}), std::log(20.0), 5},
  };
  for (const Case& c : cases) {
    const auto count = static_cast<std::uint32_t>(c.children.size());
    EXPECT_EQ(expected(c.children, c.logVisits), c.best) << c.name;
    EXPECT_EQ(FastSearch::bestChild(c.children.data(), count, c.logVisits), c.best) << c.name;
    EXPECT_EQ(FastSearch::bestChildOneByOne(c.children.data(), count, c.logVisits), c.best)
        << c.name;
  }

  // Random blocks from a few counters, so that equal and nearly equal values are common.
  std::mt19937 engine(8);
  for (int round = 0; round < 20000; ++round) {
    std::vector<Slot> children;
    std::int64_t parentVisits = 1;
    const std::uint32_t count = 1 + engine() % 9;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::int32_t visits =
          engine() % 8 == 0 ? 0 : static_cast<std::int32_t>(1 + engine() % 40);
      const std::int32_t wins = visits == 0 ? 0 : static_cast<std::int32_t>(engine() % (visits + 1));
      children.push_back(Slot{visits, wins, 0xffffffffu, 0, 0, 0});
      parentVisits += visits;
    }
    const double logVisits = std::log(static_cast<double>(parentVisits));
    const std::uint32_t best = expected(children, logVisits);
    ASSERT_EQ(FastSearch::bestChild(children.data(), count, logVisits), best) << round;
    ASSERT_EQ(FastSearch::bestChildOneByOne(children.data(), count, logVisits), best) << round;
  }
}

}  // namespace
