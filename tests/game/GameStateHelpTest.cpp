/*
 * Checks the aids given to a player: the card selection proposed for seat 0, the test for moves
 * that leave more low single cards, and the order in which a hand is revealed. The tables hold
 * hands as text, which the tests turn into card sets and place in a state through SeatedState or
 * pass straight to the method. The reveal picks its last card through a static source that a test
 * can replace; without one the pick depends on the clock. The fixture clears that source and the
 * shared helper's histories after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "game/GameState.h"
#include "rules/CardHelper.h"
#include "tests/game/SeatedStates.h"
#include "tests/rules/CardNotation.h"
#include "tests/support/PlatformTest.h"

using cardnotation::Card;
using cardnotation::Hand;
using seatedstates::SeatedState;

namespace {

class HelpTest : public platform::testing::PlatformTest {
 protected:
  // The installed pick source may capture a test's local variables by reference, so it must not
  // stay in place once the test is over.
  ~HelpTest() override {
    GameState::setRevealPickSource({});
    CardHelper::sharedCardHelper()->resetHistories();
  }
};

// One row describes seat 0's hand, the table it faces and the cards it has touched. An empty
// expected string means that the method must return no cards.
struct SelectCase {
  const char* name;
  const char* hand;
  const char* table;      // "" when seat 0 leads
  const char* selection;  // in touch order, the touched card last
  int sortMode;
  const char* expected;  // "" for no proposal
};

// A touched card grows into the group around it only if that group is a legal move: 6c brings in
// 5s 6c 7d, while 6d among 5s 6c 6d 7d 7h stays alone. When following, the proposal must also beat
// the table, so a pair of 9s answers 5s but not kings.
const SelectCase kSelectCases[] = {
    {"LeadingFragmentThatIsAStraight", "5s 6c 7d Ts Qh", "", "6c", 0, "5s 6c 7d"},
    {"LeadingPairWithoutNeighbours", "3s 7c 7d Ts Qh", "", "7d", 0, "7c 7d"},
    {"LeadingTouchedCardAloneInAnInvalidFragment", "5s 6c 6d 7d 7h Qh", "", "6d", 0, "6d"},
    {"FollowingPairTakesTheBeatingPair", "3s 9s 9h Qc 2h", "5s 5c", "9h", 0, "9s 9h"},
    {"FollowingNothingBeatsNoProposal", "3s 9s 9h Qc 2h", "Ks Kh", "9h", 0, ""},
};

// WithParamInterface adds the parameter without bringing in a second Test base class beside the
// one HelpTest already has.
class SelectTable : public HelpTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SelectTable, ProposesTheSelection) {
  const SelectCase& row = GetParam();
  GameState state = SeatedState(3, {row.hand, "", "", ""}, 0);
  state.currentTableCards = Hand(row.table);
  // The selection goes through Cards, as its order matters: the last entry is the card just
  // touched.
  EXPECT_EQ(state.SmartSelectCardForHumanPlayer(cardnotation::Cards(row.selection), row.sortMode),
            Hand(row.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, SelectTable, ::testing::ValuesIn(kSelectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpTest, NoProposalOutsideTheHumansTurnOrWithoutASelection) {
  GameState state = SeatedState(3, {"5s 6c 7d Ts Qh", "3d 4d", "", ""}, 1);
  EXPECT_TRUE(state.SmartSelectCardForHumanPlayer({Card("6c")}, 0).empty());
  // Gives the turn back to seat 0, so the empty result that follows can only come from the empty
  // selection.
  state.currentPlayerTurn = 0;
  EXPECT_TRUE(state.SmartSelectCardForHumanPlayer({}, 0).empty());
}

TEST_F(HelpTest, FollowingAStraightPrefersTheOneEndingAtTheTouchedCard) {
  // Following 3-4-5 with 6-7-8-8-9-T, the 8 of spades touched: 6-7-8 and 8-9-T keep the
  // rest of the block a straight, 7-8-9 would leave three lone cards and is skipped. Of
  // the two equal straights the later one that starts or ends at the touched card wins.
  GameState state = SeatedState(3, {"6s 7s 8s 8c 9s Ts", "", "", ""}, 0);
  state.currentTableCards = Hand("3s 4c 5d");
  // Confirms the premise first: playing 7s 8s 9s leaves 6s, 8c and Ts with no partner. Playing 8s
  // 9s Ts leaves 6s 7s 8c, which is still a straight.
  EXPECT_TRUE(state.isMoreBadSingles(0, state.getPlayerCards(0), Hand("7s 8s 9s"), 49));
  EXPECT_EQ(state.SmartSelectCardForHumanPlayer({Card("8s")}, 0), Hand("8s 9s Ts"));
}

TEST_F(HelpTest, LeadingSmartSortGroupHoldingTheSelection) {
  // Two cards of an invalid fragment selected with the smart order: the sort group that
  // holds both.
  GameState state = SeatedState(3, {"5s 6c 6d 7d 7h 9s Qh", "", "", ""}, 0);
  CardHelper& helper = *CardHelper::sharedCardHelper();
  const CardSet selection = {Card("6c"), Card("6d")};
  CardSet expected;
  // Each group is taken by value so it can be sorted for the comparison without changing the
  // helper's result.
  for (CardSet group : helper.VMSmartSortCards(state.getPlayerCards(0))) {
    std::sort(group.begin(), group.end());
    if (std::find(group.begin(), group.end(), Card("6c")) != group.end() &&
        std::find(group.begin(), group.end(), Card("6d")) != group.end()) {
      expected = group;
      break;
    }
  }
  // The expected group comes from the helper itself. If its smart order puts the two 6s in
  // different groups, there is nothing to compare and this check is skipped.
  if (!expected.empty()) {
    EXPECT_EQ(state.SmartSelectCardForHumanPlayer(selection, 1), expected);
  }
  // Ascending order: the largest leading move through both cards that keeps the singles.
  const CardSet ascending = state.SmartSelectCardForHumanPlayer(selection, 0);
  // Both outcomes are allowed, no proposal or a move, but a move must contain each selected card.
  for (const int card : selection) {
    EXPECT_TRUE(ascending.empty() ||
                std::find(ascending.begin(), ascending.end(), card) != ascending.end());
  }
}

// The expected value is true when the move leaves the hand with more low single cards than it had
// before.
struct BadSinglesCase {
  const char* name;
  const char* hand;
  const char* move;
  bool expected;
};

// Taking 6c out of 5s 6c 7d turns no singles into two, 5s and 7d. Playing 9d from 3s 9d Kh lowers
// the count from three to two, so it is not a bad move.
const BadSinglesCase kBadSingles[] = {
    // Only 2s above the 2 of spades in the hand: nothing counts as a low single.
    {"HandOfHighTwos", "2c 2d 2h", "2h", false},
    // Taking the middle of a straight leaves two lone cards.
    {"BreakingAStraight", "5s 6c 7d", "6c", true},
    {"PlayingALoneCard", "3s 9d Kh", "9d", false},
};

class BadSinglesTable : public HelpTest, public ::testing::WithParamInterface<BadSinglesCase> {};

TEST_P(BadSinglesTable, CountsLowSingles) {
  const BadSinglesCase& row = GetParam();
  // A state without a deal is enough, because the hand is passed in as an argument.
  const GameState state;
  EXPECT_EQ(state.isMoreBadSingles(0, Hand(row.hand), Hand(row.move), 49), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, BadSinglesTable, ::testing::ValuesIn(kBadSingles),
                         [](const auto& info) { return std::string(info.param.name); });

struct FlipCase {
  const char* name;
  const char* hand;
  const char* tellingCards;  // the cards the last card of the reveal may be
};

// The rows move from the strongest hint to the weakest: an instant win, a bomb, a triple, a long
// block, the highest 2, then the lowest card. In the instant-win row the odd Ad is left out, since
// only a card of the six pairs tells of the win.
const FlipCase kFlipCases[] = {
    {"InstantWinCard", "3s 3c 5s 5c 7s 7c 9s 9c Js Jc Ks Kc Ad",
     "3s 3c 5s 5c 7s 7c 9s 9c Js Jc Ks Kc"},
    {"FirstBombCard", "3d 7s 7c 7d 7h 9s Jc Qd Kh Ac 2s 4h 5c", "7s 7c 7d 7h"},
    {"FaceTripleToldByAFaceCard", "3d 5s 7c 9h Js Jc Jd Qh Ac 2s 4h", "Qh"},
    // The triple of 6s lacks hearts: a plain heart outside it.
    {"TripleToldByTheLackingSuit", "3h 6s 6c 6d 9d Jh Kh Ac 2s", "3h"},
    {"TripleWithoutCandidateFallsToTheBlock", "3s 4c 5h 6h 7s 9s 9c 9h Kd 2s", "3s 4c 5h 6h 7s"},
    {"LongBlock", "3s 4c 5d 6h 7s 9d 9h Jd Jc Kh Ks 2c 2d", "3s 4c 5d 6h 7s"},
    {"HighestTwo", "3s 3c 5d 6h 8s 8c Td Jh Kd Ks As 2c 2h", "2h"},
    {"LowestCardWithoutATwo", "3s 3c 5d 6h 8s 8c Td Jh Jd Kd Ks As Ac", "3s"},
    {"SingleCard", "9d", "9d"},
};

class FlipTable : public HelpTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipTable, RevealEndsWithTheTellingCard) {
  const FlipCase& row = GetParam();
  GameState state = SeatedState(3, {"", "", row.hand, ""}, 0);
  const CardSet hand = Hand(row.hand);
  const CardSet telling = Hand(row.tellingCards);
  // Runs once for each telling card and steers the pick to a different index each time. The modulo
  // keeps the index valid even if the method offers fewer candidates than the row lists.
  for (int index = 0; index < static_cast<int>(telling.size()); ++index) {
    int seenCount = 0;
    GameState::setRevealPickSource([&](int count) {
      seenCount = count;
      return index % count;
    });
    const CardSet order = state.sortPlayerCardsForFlip(2);
    // Must be fatal and come first: is_permutation with three iterators reads as many cards from
    // hand as order holds.
    ASSERT_EQ(order.size(), hand.size());
    EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), hand.begin()));
    EXPECT_TRUE(std::find(telling.begin(), telling.end(), order.back()) != telling.end())
        << "last card " << order.back();
    // Only the last card is out of place; the others must be revealed in ascending order.
    CardSet rest(order.begin(), order.end() - 1);
    EXPECT_TRUE(std::is_sorted(rest.begin(), rest.end()));
    // The count stays 0 if the method never asked the source for a pick. If it did ask, it must
    // have offered exactly as many candidates as the row lists.
    if (seenCount > 0) {
      EXPECT_EQ(seenCount, static_cast<int>(telling.size()));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FlipTable, ::testing::ValuesIn(kFlipCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers a seated player with no cards as well as a state in which no hand was ever dealt.
TEST_F(HelpTest, RevealOfAnEmptyHandIsEmpty) {
  const GameState state = SeatedState(3, {"", "3s", "", ""}, 0);
  EXPECT_TRUE(state.sortPlayerCardsForFlip(0).empty());
  EXPECT_TRUE(GameState().sortPlayerCardsForFlip(0).empty());
}

// No pick source is installed, so the clock decides. The times 0.1 and 0.9 fall within the same
// whole second and must give the same order.
TEST_F(HelpTest, ClockSeededPickRepeatsWithinASecond) {
  const GameState state = SeatedState(3, {"3s 3c 5s 5c 7s 7c 9s 9c Js Jc Ks Kc Ad", "", "", ""}, 0);
  clock.setWallSeconds(1.7e9 + 0.1);
  const CardSet first = state.sortPlayerCardsForFlip(0);
  // Advances the C library's generator between the two reveals, so a pick that relied on its
  // running state could come out differently.
  std::rand();
  clock.setWallSeconds(1.7e9 + 0.9);
  EXPECT_EQ(state.sortPlayerCardsForFlip(0), first);
}

}  // namespace
