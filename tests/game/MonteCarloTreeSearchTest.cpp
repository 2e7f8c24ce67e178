/*
 * Drives the tree search through its steps on small code 3 positions. An iteration selects a node
 * by descending along the greatest UCT, expands it by one child, gets a winner from a playout or
 * from a finished hand, and adds the result to that node and its ancestors. The search also keeps
 * a running count of nodes and bytes, which stops iterations at a cap and is taken afresh when the
 * root is replaced. Playouts draw from the static generator GameState::g and store won lines in
 * the shared GameHistories, so the fixture resets both before a test.
 */
#include "game/MonteCarloTreeSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "game/GameHistories.h"
#include "game/GameState.h"
#include "tests/rules/CardNotation.h"
#include "tests/support/GameStateFixtures.h"
#include "tests/support/ManualClock.h"

namespace {

using cardnotation::Hand;
using gamefixtures::HandSetup;
using gamefixtures::makeHand;
using Stats = MTCTNode::Statistics;

// Code 3, seat 0 (the searching seat) follows the 3 of spades with two higher singles:
// its moves are the 4 of spades, the 9 of hearts and the pass.
GameState threeMovePosition() {
  GameState state =
      makeHand({.gameMode = 3,
                .hands = {Hand("4s 9h"), Hand("5c 8d Jh"), Hand("6d Qs Kh"), Hand("7c Tc Ah")},
                .currentSeat = 0,
                .table = Hand("3s"),
                .turns = {{Hand("3s"), 3}}});
  state.updateSimulatePlayer();
  return state;
}

// Code 3, seat 0 leads with its last card: the one child ends the hand, seat 0 out first.
GameState lastCardPosition() {
  GameState state = makeHand({.gameMode = 3,
                              .hands = {Hand("9h"), Hand("5c 8d"), Hand("6d Qs"), Hand("7c Tc")},
                              .currentSeat = 0});
  state.updateSimulatePlayer();
  return state;
}

class TreeSearch : public testing::Test {
 protected:
  void SetUp() override {
    // The generator is static and keeps its state between tests; without a fixed seed, the playout
    // results and the UCT order would depend on which tests ran before.
    GameState::g.seed(12345);
    GameHistories::sharedGameHistories()->clear();
  }
  void TearDown() override { GameHistories::sharedGameHistories()->clear(); }

  MonteCarloTreeSearch search;
};

TEST_F(TreeSearch, RootCopiesTheStateWithItsWinnerReset) {
  GameState state = threeMovePosition();
  // A value other than -1, so that the check below can tell a reset from a plain copy.
  state.winner = 2;
  MTCTNode root(state);
  EXPECT_EQ(root.getState().getWinner(), -1);
  EXPECT_EQ(root.getLegalMoves(), (MoveList{Hand("4s"), Hand("9h"), {}}));
  // The path counts moves made below the root: the 3 of spades played earlier is in the hand's
  // turns but not in the path.
  EXPECT_TRUE(root.getState().pathMoves.empty());
  EXPECT_FALSE(root.hasParent());
}

TEST_F(TreeSearch, RootChildrenAreBuiltInMoveOrderThenUctDescends) {
  search.setRoot(std::make_unique<MTCTNode>(threeMovePosition()));
  MTCTNode& root = *search.getRoot();
  // Three legal moves, so the first three iterations all stop at the root and build one child
  // apiece; UCT plays no part until no move is left unbuilt.
  ASSERT_EQ(search.runIterations(3), 3);
  ASSERT_EQ(root.getChildCount(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const MTCTNode& child = *root.getChild(i);
    EXPECT_EQ(child.getParent(), &root);
    EXPECT_EQ(child.getRealPlayed(), 1);  // one playout each
    ASSERT_EQ(child.getState().pathMoves.size(), 1u);
    EXPECT_EQ(child.getState().pathMoves[0], (Turn{root.getLegalMoves()[i], 0}));
  }
  EXPECT_EQ(root.getRealPlayed(), 3);

  // The fourth iteration goes below the first child of the greatest UCT.
  std::size_t expected = 0;
  // The strict comparison keeps the lowest index on a tie, as getBestChildren does.
  for (std::size_t i = 1; i < 3; ++i) {
    if (root.getChild(i)->getUCT() > root.getChild(expected)->getUCT()) expected = i;
  }
  EXPECT_EQ(root.getBestChildren(), root.getChild(expected));
  ASSERT_EQ(search.runIterations(1), 1);
  for (std::size_t i = 0; i < 3; ++i) {
    // Only the chosen child gains a visit and a child of its own; its siblings keep their single
    // playout.
    EXPECT_EQ(root.getChild(i)->getRealPlayed(), i == expected ? 2 : 1) << i;
    EXPECT_EQ(root.getChild(i)->getChildCount(), i == expected ? 1u : 0u) << i;
  }
  // The root, its three children and one grandchild.
  EXPECT_EQ(search.getNodeCount(), 5u);
}

TEST_F(TreeSearch, UctValues) {
  // The root's visits are the sum 4 + 6 + 0 = 10, and that sum goes into the logarithm of every
  // child's UCT.
  auto root =
      MTCTNode::makeRoot(threeMovePosition(), {Hand("4s"), Hand("9h"), {}},
                         {Stats{.realPlayed = 4, .winCount = 3}, Stats{.realPlayed = 6}, Stats{}});
  EXPECT_EQ(root->getRealPlayed(), 10);
  // Win rate plus exploration term: 0.75 + 1.42 * sqrt(2.303 / 4) is about 1.83, against about
  // 0.88 for the child with 6 visits and no win. The comparison is exact, so the node must compute
  // in the same order and precision as this expression.
  EXPECT_EQ(root->getChild(0)->getUCT(), 0.75 + 1.42 * std::sqrt(std::log(10.0) / 4.0));
  EXPECT_EQ(root->getChild(1)->getUCT(), 0.0 + 1.42 * std::sqrt(std::log(10.0) / 6.0));
  // Zero visits give 0 instead of a division by zero. That ranks an unvisited child last, which
  // does not hold up the search because a child gets its first playout in the iteration that
  // builds it.
  EXPECT_EQ(root->getChild(2)->getUCT(), 0.0);  // unvisited
}

TEST_F(TreeSearch, BestChildKeepsTheFirstOfEqualUcts) {
  const MoveList moves = {Hand("4s"), Hand("9h"), {}};
  const Stats even{.realPlayed = 2, .winCount = 1};
  auto tied = MTCTNode::makeRoot(threeMovePosition(), moves, {even, even, even});
  EXPECT_EQ(tied->getBestChildren(), tied->getChild(0));
  // Equal visits give equal exploration terms, so the win rate of 1.0 against 0.5 decides and the
  // last child is taken.
  auto later = MTCTNode::makeRoot(threeMovePosition(), moves,
                                  {even, even, Stats{.realPlayed = 2, .winCount = 2}});
  EXPECT_EQ(later->getBestChildren(), later->getChild(2));
}

TEST_F(TreeSearch, TerminalNodeIsSelectedAndScoredWithoutAPlayout) {
  // The first iteration builds the child that ends the hand; from then on selection stops at that
  // child, and iterations add visits but no nodes.
  search.setRoot(std::make_unique<MTCTNode>(lastCardPosition()));
  MTCTNode& root = *search.getRoot();
  ASSERT_EQ(search.runIterations(1), 1);
  MTCTNode& end = *root.getChild(0);
  EXPECT_TRUE(end.getState().isGameEnd());
  EXPECT_TRUE(end.getLegalMoves().empty());
  // With no legal moves there is nothing left to build, so a finished node counts as fully
  // expanded while still being a leaf.
  EXPECT_TRUE(end.isFullyExpanded());
  EXPECT_TRUE(end.isLeaf());
  EXPECT_EQ(search.selection(), &end);
  // Expanding a finished node returns the node itself, so the following steps of an iteration have
  // a node to score.
  EXPECT_EQ(end.expand(), &end);

  // Copying the engine copies its whole state, so a single draw would make the later comparison
  // fail.
  const std::mt19937 before = GameState::g;
  ASSERT_EQ(search.runIterations(2), 2);
  EXPECT_EQ(GameState::g, before);  // nothing drew from the generator
  EXPECT_TRUE(GameHistories::sharedGameHistories()->getBestWinHistories().empty());
  EXPECT_EQ(search.getNodeCount(), 2u);
  EXPECT_EQ(end.simulate(), 0);
  // Code 3: the winner collects a point per card left from each loser (2 + 2 + 2).
  EXPECT_EQ(end.getRewardPoint(), 6);
  // One iteration that built the node plus two more make 3 visits, all won. The direct simulate
  // call above adds none, since counting belongs to backpropagation. The reward stays at 6 and is
  // not summed over the visits.
  EXPECT_EQ(end.getStatistics(), (Stats{.realPlayed = 3,
                                        .winCount = 3,
                                        .rewardPoint = end.getRewardPoint(),
                                        .maxPointOfWin = end.getRewardPoint()}));
}

TEST_F(TreeSearch, BackpropagationTruncatesThePointAndCountsItAtEveryNode) {
  search.setRoot(std::make_unique<MTCTNode>(threeMovePosition()));
  MTCTNode& root = *search.getRoot();
  // Expansion alone runs no playout, so all counters are still zero and the two calls below
  // account for everything checked.
  MTCTNode* child = search.expansion(&root);
  MTCTNode* grandchild = search.expansion(child);
  ASSERT_NE(grandchild, child);

  search.backpropagation(grandchild, 1, 2.9);  // another seat won: counted, no win
  // Truncation goes toward zero: 2.9 becomes 2 and -3.9 becomes -3, not -4. The highest and lowest
  // points follow the value and not the winner, so seat 1's result sets the maximum and seat 0's
  // win sets the minimum.
  search.backpropagation(grandchild, 0, -3.9);
  for (const MTCTNode* node : {grandchild, child, &root}) {
    EXPECT_EQ(node->getRealPlayed(), 2);
    EXPECT_EQ(node->getStatistics().winCount, 1);
    EXPECT_EQ(node->getMaxPointOfWin(), 2.0);
    EXPECT_EQ(node->getMinPointOfLoss(), -3.0);
  }
  EXPECT_EQ(root.getChild(0), child);
}

TEST_F(TreeSearch, TreeBytesAreCountedAndCapped) {
  search.setRoot(std::make_unique<MTCTNode>(threeMovePosition()));
  const std::size_t rootBytes = search.getTreeBytes();
  EXPECT_EQ(rootBytes, search.getRoot()->getNodeBytes());
  EXPECT_GE(rootBytes, sizeof(MTCTNode));
  EXPECT_EQ(search.getTreeByteCap(), std::size_t{256} << 20);

  // One byte above the present size, so the tree is not full yet and one iteration may start. The
  // size of the new node is not tested beforehand, so the tree ends above its cap by most of that
  // node.
  search.setTreeByteCap(rootBytes + 1);
  EXPECT_EQ(search.runIterations(10), 1);  // the first child reaches the cap
  EXPECT_TRUE(search.isTreeFull());
  // A full tree refuses the iteration and stays as it is; the nodes already built remain usable.
  EXPECT_FALSE(search.runIteration());
  EXPECT_EQ(search.getNodeCount(), 2u);
  EXPECT_EQ(search.getTreeBytes(), rootBytes + search.getRoot()->getChild(0)->getNodeBytes());

  search.setTreeByteCap(0);  // no cap
  EXPECT_EQ(search.runIterations(10), 10);
}

TEST_F(TreeSearch, SetRootRecountsAReplacedTree) {
  search.setRoot(std::make_unique<MTCTNode>(threeMovePosition()));
  search.runIterations(6);
  const std::size_t nodes = search.getNodeCount();
  const std::size_t bytes = search.getTreeBytes();
  EXPECT_EQ(nodes, 7u);
  // The new root arrives with a child already built, so the search has to walk the given tree;
  // counting the root alone would give 1.
  search.setRoot(MTCTNode::makeRoot(threeMovePosition(), {Hand("4s")}, {Stats{}}));
  EXPECT_EQ(search.getNodeCount(), 2u);
  EXPECT_LT(search.getTreeBytes(), bytes);
  // An empty search is allowed: the counts fall to zero, selection has no node to return and an
  // iteration reports false.
  search.setRoot(nullptr);
  EXPECT_EQ(search.getNodeCount(), 0u);
  EXPECT_EQ(search.selection(), nullptr);
  EXPECT_FALSE(search.runIteration());
}

TEST_F(TreeSearch, SameSeedGivesTheSameTree) {
  const auto statistics = [](int seed) {
    // Seeding comes before the deal and the search, as all later draws come from this one
    // generator. The deal itself is fixed by 77, and the shared histories are not cleared between
    // the two runs, so whatever the first one left there must not change the second.
    GameState::g.seed(static_cast<unsigned>(seed));
    MonteCarloTreeSearch local;
    GameState state = gamefixtures::dealHand(3, 77);
    state.updateSimulatePlayer();
    local.setRoot(std::make_unique<MTCTNode>(state));
    local.runIterations(60);
    std::vector<Stats> result;
    for (std::size_t i = 0; i < local.getRoot()->getChildCount(); ++i) {
      result.push_back(local.getRoot()->getChild(i)->getStatistics());
    }
    return result;
  };
  EXPECT_EQ(statistics(1), statistics(1));
}

TEST_F(TreeSearch, ClockSeam) {
  // With no clock set on the search, the time comes from the platform clock, which this object
  // replaces; its second argument is the reading expected below.
  platform::testing::ManualClock manual(1.7e9, 5000);
  EXPECT_EQ(search.nowMillis(), 5000);
  search.setClock([] { return std::int64_t{42}; });
  EXPECT_EQ(search.nowMillis(), 42);
  // A null clock does not stop the time but returns to the platform clock, which has moved on from
  // 5000 by 7.
  search.setClock(nullptr);
  manual.advanceMillis(7);
  EXPECT_EQ(search.nowMillis(), 5007);

  EXPECT_EQ(search.getIterationLimit(), 0);
  search.setIterationLimit(500);
  EXPECT_EQ(search.getIterationLimit(), 500);
}

}  // namespace
