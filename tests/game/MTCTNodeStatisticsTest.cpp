/*
 * Checks how a node turns its children's counters into a chosen move, with no playout run. The
 * trees come from MTCTNode::makeRoot, which pairs the move list and the counters by index: child i
 * is the result of move i, and moves beyond the last counter get no child. The queries then read
 * those prepared children, or the bare move list where there are none. The closing table of cases
 * hands a hand and a move straight to the node and needs no children at all.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/MTCTNode.h"
#include "tests/rules/CardNotation.h"
#include "tests/support/GameStateFixtures.h"

namespace {

using cardnotation::Hand;
using gamefixtures::makeHand;
using Stats = MTCTNode::Statistics;

Stats visits(int realPlayed, int winCount = 0) {
  return Stats{.realPlayed = realPlayed, .winCount = winCount};
}
Stats points(int maxPointOfWin, int minPointOfLoss, int realPlayed = 1, int winCount = 1) {
  return Stats{.realPlayed = realPlayed,
               .winCount = winCount,
               .maxPointOfWin = maxPointOfWin,
               .minPointOfLoss = minPointOfLoss};
}

// Code 1, seat 0 to move and searched for, with the given hand and table.
GameState position(const char* hand, const char* table = "") {
  // The three opponents' hands are fixed, so positions differ only in what seat 0 holds and what
  // lies on the table.
  gamefixtures::HandSetup setup{
      .gameMode = 1,
      .hands = {Hand(hand), Hand("5c 8d Jh"), Hand("6d Qs Kh"), Hand("7c Tc Ah")},
      .currentSeat = 0,
      .table = Hand(table)};
  // A table to follow needs a turn that put it there; seat 3 is credited with it, the seat just
  // before seat 0. An empty table stays without turns, and seat 0 leads.
  if (!setup.table.empty()) setup.turns = {{setup.table, 3}};
  GameState state = makeHand(setup);
  state.updateSimulatePlayer();
  return state;
}

const char* const kLeadHand = "3s 4s 5h 9h 9d Ks";
// The order matters: the tests expect child indexes and the first of equal moves, so reordering
// this list changes their answers.
const MoveList kLeadMoves = {Hand("3s"), Hand("9h 9d"), Hand("3s 4s 5h"), Hand("Ks")};

std::unique_ptr<MTCTNode> root(const std::vector<Stats>& statistics,
                               const MoveList& moves = kLeadMoves) {
  return MTCTNode::makeRoot(position(kLeadHand), moves, statistics);
}

TEST(NodeStatistics, CountersAsDoubles) {
  // 3 wins of 4 give 0.75, which a double holds exactly, so plain equality works here.
  auto node = root(
      {Stats{.realPlayed = 4, .winCount = 3, .maxPointOfWin = 7, .minPointOfLoss = -5}, visits(0)});
  const MTCTNode& child = *node->getChild(0);
  EXPECT_EQ(child.getRealPlayed(), 4);
  EXPECT_EQ(child.getWP(), 0.75);
  EXPECT_EQ(child.getMaxPointOfWin(), 7.0);
  EXPECT_EQ(child.getMinPointOfLoss(), -5.0);
  EXPECT_EQ(node->getChild(1)->getWP(), 0.0);  // unvisited
  // Double division must be used: a rate computed in single precision would not equal 39.0 / 40.0.
  EXPECT_EQ(root({visits(40, 39)})->getChild(0)->getWP(), 39.0 / 40.0);
}

TEST(NodeStatistics, MakeRootBuildsTheGivenChildrenOnly) {
  // Two counters for four moves: the root lists all four as legal and allowed but has two
  // children, so it is not fully expanded.
  auto node = root({visits(3, 1), visits(5, 2)});
  EXPECT_EQ(node->getLegalMoves(), kLeadMoves);
  EXPECT_EQ(node->getAllowedMoves(), kLeadMoves);
  ASSERT_EQ(node->getChildCount(), 2u);
  EXPECT_FALSE(node->isFullyExpanded());
  // Child 1 is the state after the pair of nines was played, so those two cards are gone from seat
  // 0.
  EXPECT_EQ(node->getChild(1)->getState().getPlayerCards(0), Hand("3s 4s 5h Ks"));
  // The root's own counters are the sums over its children: 3 + 5 played and 1 + 2 won.
  EXPECT_EQ(node->getStatistics(), visits(8, 3));
}

TEST(NodeStatistics, BestMoveInLossStateTakesTheLeastBadWorstResult) {
  EXPECT_EQ(root({})->getBestMoveInLossState(), 0);
  // With no loss recorded in any child they tie, and index 0 wins the tie; a root without children
  // answers 0 as well.
  EXPECT_EQ(root({visits(3), visits(2), visits(4)})->getBestMoveInLossState(), 0);
  // The greatest minPointOfLoss wins: -2 beats -6, and of the two children at -2 the earlier one,
  // index 1, is kept.
  EXPECT_EQ(root({points(0, -6), points(0, -2), points(0, -2)})->getBestMoveInLossState(), 1);
  EXPECT_EQ(root({points(0, -6), points(0, -9), points(0, -1)})->getBestMoveInLossState(), 2);
}

TEST(NodeStatistics, MostVisitedMoveKeepsTheFirstOfEqualVisits) {
  EXPECT_EQ(root({visits(3), visits(7), visits(7), visits(1)})->getMostVisitedMove(),
            Hand("9h 9d"));
  EXPECT_EQ(root({})->getMostVisitedMove(), Hand("3s"));
  EXPECT_EQ(MTCTNode::makeRoot(position(kLeadHand), {}, {})->getMostVisitedMove(), CardSet{});
}

TEST(NodeStatistics, BestMoveInWinStateNeedsCertainWinsAboveTheFloor) {
  // Child 1 wins 39 of 40 (below the single-precision 0.975), child 2 always.
  auto node =
      root({points(9, 0, 10, 9), points(8, 0, 40, 39), points(4, 0, 5, 5), points(6, 0, 3, 3)});
  // Children 2 and 3 won all their games, with best points of 4 and 6, so 6 decides. Child 0 has
  // the highest point, 9, but won just 9 of 10.
  EXPECT_EQ(node->getBestMoveInWinState(0.0), Hand("Ks"));
  EXPECT_EQ(node->getBestMoveInWinState(5.0), Hand("Ks"));
  // The floor is exclusive: 6 is not above 6.
  EXPECT_EQ(node->getBestMoveInWinState(6.0), Hand("3s"));  // none above: the first move
  auto tied = root({points(4, 0, 5, 5), points(4, 0, 5, 5)});
  EXPECT_EQ(tied->getBestMoveInWinState(0.0), Hand("3s"));
  EXPECT_EQ(root({points(4, 0, 41, 40)})->getBestMoveInWinState(0.0), Hand("3s"));
}

TEST(NodeStatistics, GreedyMovesByLengthOrTopCard) {
  auto leading = root({});
  // Leading prefers length, so the three-card straight beats the pair and the higher single king.
  EXPECT_EQ(leading->getMoveWithMaxLenght(), Hand("3s 4s 5h"));
  EXPECT_EQ(leading->greedySelectMove(), Hand("3s 4s 5h"));
  EXPECT_EQ(leading->getMoveWithMaxCard(), Hand("Ks"));
  EXPECT_EQ(leading->winningSelectMove(), CardSet{});

  const MoveList following = {Hand("9h"), Hand("Ks"), Hand("9d"), {}};
  // With cards on the table the greedy choice switches from length to the top card; the king beats
  // both nines, and the pass in the list does no harm.
  auto node = MTCTNode::makeRoot(position(kLeadHand, "8s"), following, {});
  EXPECT_EQ(node->greedySelectMove(), Hand("Ks"));
  EXPECT_EQ(node->getMoveWithMaxLenght(), Hand("9h"));  // equal lengths keep the first
  auto onlyPass = MTCTNode::makeRoot(position(kLeadHand, "2h"), {{}}, {});
  EXPECT_EQ(onlyPass->getMoveWithMaxCard(), CardSet{});
}

struct BadSinglesCase {
  const char* name;
  const char* hand;
  const char* move;
  bool expected;
};

class MoreBadSingles : public testing::TestWithParam<BadSinglesCase> {};

TEST_P(MoreBadSingles, ComparesTheLowSinglesOfThePlans) {
  const BadSinglesCase& c = GetParam();
  auto node = MTCTNode::makeRoot(position(c.hand), {}, {});
  EXPECT_EQ(node->isMoreBadSingles(0, Hand(c.hand), Hand(c.move)), c.expected);
}

// In the first row, playing one 3 leaves the other 3 alone beside the kings, a single the hand did
// not have before; the second row plays both and leaves none. The last row splits its queens in
// the same way, yet expects false because the hand starts at a jack.
const BadSinglesCase kBadSinglesCases[] = {
    {"SplittingALowPairLeavesALowSingle", "3s 3c Ks Kc", "3s", true},
    {"PlayingTheLowPairWhole", "3s 3c Ks Kc", "3s 3c", false},
    {"PassNeverCounts", "3s 3c 7h Ks Kc", "", false},
    {"LowestCardAJackHasNoLowSingles", "Js Qd Qh Ah", "Qd", false},
};

INSTANTIATE_TEST_SUITE_P(Table, MoreBadSingles, testing::ValuesIn(kBadSinglesCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
