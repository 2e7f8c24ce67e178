/*
 * Checks which moves GameState offers the seat to move, by seating a table and comparing the
 * answer with lists taken straight from CardHelper for the same hand. With an empty table the seat
 * leads and gets either the leading plan or every move of the hand. With cards on the table it
 * follows, and the tests ask which moves beat them and whether the pass, an empty set, comes last.
 * The random move and the human options are then checked against the same kind of list.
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

using cardnotation::Hand;
using seatedstates::SeatedState;

namespace {

class LegalMovesTest : public ::testing::Test {
 protected:
  // The helper is one shared object, so what a test leaves in its histories would reach the next
  // test. The destructor also runs after a failed assertion.
  ~LegalMovesTest() override { helper.resetHistories(); }

  CardHelper& helper = *CardHelper::sharedCardHelper();
};

bool Holds(const CardSet& move, int card) {
  return std::find(move.begin(), move.end(), card) != move.end();
}

// Shuffles the ids 0 to 51 and keeps the first ones, so no card comes twice; size must not exceed
// 52. The shuffle leaves the ids in no order, hence the sort.
CardSet RandomHand(std::mt19937& random, std::size_t size) {
  std::vector<int> deck(52);
  for (int card = 0; card < 52; ++card) deck[card] = card;
  std::shuffle(deck.begin(), deck.end(), random);
  CardSet hand(deck.begin(), deck.begin() + static_cast<std::ptrdiff_t>(size));
  std::sort(hand.begin(), hand.end());
  return hand;
}

TEST_F(LegalMovesTest, LeadingALongHandOffersItsPlan) {
  std::mt19937 random(17);
  for (int round = 0; round < 40; ++round) {
    const CardSet hand = RandomHand(random, 13);
    for (const int gameMode : {1, 3, 5}) {
      // The seats start empty because RandomHand gives ids and not notation; seat 1, the seat to
      // move, then gets its hand directly.
      GameState state = SeatedState(gameMode, {"", "", "", ""}, 1);
      state.players[1].cards = hand;
      const MoveList expected = gameMode == 1 ? helper.SmartFragmentCards(1, hand, true, true)
                                              : helper.SmartStartTurnFragmentCards(1, hand);
      const MoveList moves = state.getAllLegalMoves();
      EXPECT_EQ(moves, expected);
      EXPECT_TRUE(
          std::none_of(moves.begin(), moves.end(), [](const CardSet& m) { return m.empty(); }));
    }
    helper.resetHistories();
  }
}

TEST_F(LegalMovesTest, LeadingPlanMayOfferAnInvalidCut) {
  // The leading plan of this hand cuts from its long block a set that skips the jack, of
  // no valid type; the list offers it like every other piece of the plan.
  GameState state = SeatedState(3, {"", "", "8c 9c 9d Ts Th Jd Qs Qh Ks Kd Kh Ad Ah", ""}, 2);
  const MoveList moves = state.getAllLegalMoves();
  EXPECT_TRUE(std::any_of(moves.begin(), moves.end(), [&](const CardSet& move) {
    return helper.GetCardSetsType(move) == CardSetsType::Invalid;
  }));
  EXPECT_EQ(moves, helper.SmartStartTurnFragmentCards(2, state.getPlayerCards(2)));
}

TEST_F(LegalMovesTest, LeadingAShortHandWithAShortPlanOffersEveryMove) {
  GameState state = SeatedState(3, {"3s 4c 5d 8h 8s", "", "", ""}, 0);
  // The length of the plan picks the branch: with at most 4 moves in it the full move list is
  // offered, while the next test, also with five cards, has a plan of more than 4 and gets the
  // plan itself.
  ASSERT_LE(helper.SmartStartTurnFragmentCards(0, state.getPlayerCards(0)).size(), 4u);
  EXPECT_EQ(state.getAllLegalMoves(), helper.GetAllMoves(0, state.getPlayerCards(0), true, false));
}

TEST_F(LegalMovesTest, LeadingAShortHandWithALongPlanOffersThePlan) {
  // Five lone cards apart from each other: a plan of five moves.
  GameState state = SeatedState(5, {"3s 5c 7d 9h Js", "", "", ""}, 0);
  const MoveList plan = helper.SmartStartTurnFragmentCards(0, state.getPlayerCards(0));
  ASSERT_GT(plan.size(), 4u);
  EXPECT_EQ(state.getAllLegalMoves(), plan);
}

TEST_F(LegalMovesTest, OpeningMoveMustHoldTheMandatoryCard) {
  GameState state = SeatedState(1, {"3s 3h 4c 5d 9s 9c Ks", "", "", ""}, 0);
  state.mandatoryCard = 0;
  const MoveList moves = state.getAllLegalMoves();
  MoveList expected = helper.GetAllMoves(0, state.getPlayerCards(0), true, false);
  // Card 0 is the 3 of spades, so a move such as 3s 3h stays while 9s 9c goes.
  std::erase_if(expected, [](const CardSet& move) { return !Holds(move, 0); });
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(moves, expected);
}

struct PassCase {
  const char* name;
  const char* table;
  const char* hand;
  // -1 means no searched seat. Seat 0 is the one that follows, so 0 and 2 tell a search for that
  // seat from a search for another.
  int simulatePlayer;
  const char* beating;  // the beating moves, "|" between moves
  bool pass;
};

// Seat 0 follows. The beating moves come in the card rules' order, the pass last.
const PassCase kPassCases[] = {
    {"NothingBeatsOnlyPass", "Ks", "3s 5c 7d", -1, "", true},
    {"OneMoveLeavingCardsPasses", "9s", "3s Jc", -1, "Jc", true},
    {"OneMoveEndingTheHandDoesNotPass", "2s", "2h", -1, "2h", false},
    {"TwoMovesPass", "3s", "5c 9d", -1, "5c|9d", true},
    {"ThreeMovesPassOnlyForTheSearchedSeat", "3s", "5c 7d 9h", 0, "5c|7d|9h", true},
    {"ThreeMovesOtherSeatMayNotPass", "3s", "5c 7d 9h", 2, "5c|7d|9h", false},
    // The four 2s cannot beat an ace: the moves breaking them can.
    {"BombBrokenWhenNothingElseBeats", "Ah", "3s 4d 2s 2c 2d 2h", -1, "2h", true},
};

class PassTable : public LegalMovesTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PassTable, FollowingMoves) {
  const PassCase& row = GetParam();
  GameState state = SeatedState(3, {row.hand, "", "", ""}, 0);
  state.currentTableCards = Hand(row.table);
  state.simulatePlayer = row.simulatePlayer;
  MoveList expected;
  std::string beating = row.beating;
  // For "5c|7d|9h" the bar is found at 2, then at 5, and then not at all, where min() turns npos
  // into the length 8; start becomes 9 and the loop ends. An empty text is kept out, since it
  // would add an empty move that looks like a pass.
  for (std::size_t start = 0; !beating.empty() && start <= beating.size();) {
    const std::size_t bar = std::min(beating.find('|', start), beating.size());
    expected.push_back(Hand(beating.substr(start, bar - start)));
    start = bar + 1;
  }
  if (row.pass) expected.emplace_back();
  EXPECT_EQ(state.getAllLegalMoves(), expected);
  // front() is valid because each row has a beating move or the pass; where nothing beats the
  // table, the random move is the pass.
  EXPECT_EQ(state.getRandomMoveForCurrentPlayer(), expected.front());
}

INSTANTIATE_TEST_SUITE_P(Table, PassTable, ::testing::ValuesIn(kPassCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LegalMovesTest, BombBreakingMovesAreTheBombListFilteredByTheTable) {
  GameState state = SeatedState(3, {"3s 4d 2s 2c 2d 2h", "", "", ""}, 0);
  state.currentTableCards = Hand("Ah");
  MoveList expected = helper.GetAllMoves(0, state.getPlayerCards(0), true, false);
  // Same hand and table as the row BombBrokenWhenNothingElseBeats, but here the expected moves are
  // worked out from the rules instead of being written down.
  std::erase_if(expected,
                [&](const CardSet& move) { return !helper.IsValidBeatCard(Hand("Ah"), move); });
  ASSERT_FALSE(expected.empty());
  expected.emplace_back();
  EXPECT_EQ(state.getAllLegalMoves(), expected);
}

TEST_F(LegalMovesTest, RandomMoveIsTheFirstLegalMove) {
  GameState state = SeatedState(3, {"3s 4c 5d 8h 8s", "", "", ""}, 0);
  EXPECT_EQ(state.getRandomMoveForCurrentPlayer(), state.getAllLegalMoves().front());
  // A state that was never dealt has no seat to move, and the answer is an empty move.
  EXPECT_TRUE(GameState().getRandomMoveForCurrentPlayer().empty());
}

TEST_F(LegalMovesTest, HumanOptionsLeadingAreEveryMove) {
  GameState state = SeatedState(3, {"3s 5c 7d 9h Js Qs Kd Ac 2h", "", "", ""}, 0);
  EXPECT_EQ(state.getHumanOptions(), helper.GetAllMoves(0, state.getPlayerCards(0), true, false));
}

TEST_F(LegalMovesTest, HumanOptionsOfferThePassOnce) {
  GameState state = SeatedState(3, {"5c 7d 9h", "", "", ""}, 0);
  state.currentTableCards = Hand("3s");
  const MoveList withPass = {Hand("5c"), Hand("7d"), Hand("9h"), {}};
  // Three moves beat the 3 of spades. With another seat searched the legal list leaves the pass
  // out, so the human options must add it; with seat 0 searched the list already ends in it, and
  // it must not appear twice.
  state.simulatePlayer = 2;
  EXPECT_EQ(state.getHumanOptions(), withPass);
  state.simulatePlayer = 0;
  EXPECT_EQ(state.getHumanOptions(), withPass);
  state.players[0].cards = Hand("5c 9d");
  EXPECT_EQ(state.getHumanOptions(), (MoveList{Hand("5c"), Hand("9d"), {}}));
}

}  // namespace
