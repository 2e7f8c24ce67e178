/*
 * Checks the questions a move chooser asks of a GameState: who still plays in the round, what
 * those seats hold, whether they can beat a set, whether a move breaks up a bomb, and which low
 * move splits the hand least. States are built by hand from one string per seat and then changed
 * through their public fields. The queries differ in two ways that are easy to mix up: which seat
 * counts as one's own, simulatePlayer or the seat to move, and whether a passed seat still counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameState.h"
#include "rules/CardHelper.h"
#include "tests/game/SeatedStates.h"
#include "tests/rules/CardNotation.h"

using cardnotation::Cards;
using cardnotation::Hand;
using seatedstates::SeatedState;

namespace {

class MoveChooserQueriesTest : public ::testing::Test {
 protected:
  // The rule helper is one shared object whose memo tables outlive a test, so they are emptied
  // after each one and no lookup can be answered from an earlier test's hands.
  ~MoveChooserQueriesTest() override { CardHelper::sharedCardHelper()->resetHistories(); }

  // Four seats in code 3, seat 1 to move and searched for, following a single 3.
  static GameState Following(const std::array<std::string, 4>& hands) {
    GameState state = SeatedState(3, hands, 1);
    state.simulatePlayer = 1;
    state.currentTableCards = Cards("3s");
    return state;
  }
};

TEST_F(MoveChooserQueriesTest, OpponentsInTheRoundLeaveOutPassedPlacedAndSearchingSeats) {
  GameState state = Following({"4s 5s 6s", "7s", "8s 9s", "Ts"});
  state.players[2].playerState = PlayerState::Passed;
  EXPECT_EQ(state.getInGameOpponents(), (std::vector<int>{0, 3}));
  // The passed seat holds fewer cards than seat 0 but does not count.
  EXPECT_EQ(state.getLeastOpponentRemainCards(), Hand("Ts"));

  // The changes add up: seat 2 is still passed, so placing seat 3 leaves seat 0 alone, with three
  // cards.
  state.players[3].playerState = PlayerState::First;
  EXPECT_EQ(state.getInGameOpponents(), (std::vector<int>{0}));
  EXPECT_EQ(state.getLeastOpponentRemainCards(), Hand("4s 5s 6s"));

  state.players[0].playerState = PlayerState::Death;
  EXPECT_TRUE(state.getInGameOpponents().empty());
  // Without an opponent in the round the answer is an empty set, which a caller must expect.
  EXPECT_TRUE(state.getLeastOpponentRemainCards().empty());
}

TEST_F(MoveChooserQueriesTest, EqualCountsGiveTheLaterSeat) {
  // Seats 0 and 2 both hold two cards, and seat 2 is the answer. Seat 1 has a single card but is
  // the searching seat, so it is not compared.
  const GameState state = Following({"4s 5s", "7s", "8s 9s", "Ts Js Qs"});
  EXPECT_EQ(state.getLeastOpponentRemainCards(), Hand("8s 9s"));
}

TEST_F(MoveChooserQueriesTest, TwoSeatTablesCountOnlyTheSeatedOpponent) {
  // Code 4 seats players at 0 and 2. Seats 1 and 3 add neither an index nor an empty set to the
  // results.
  GameState state = SeatedState(4, {"4s 5s", "", "8s 9s", ""}, 2);
  state.simulatePlayer = 2;
  EXPECT_EQ(state.getInGameOpponents(), (std::vector<int>{0}));
  EXPECT_EQ(state.getLeastOpponentRemainCards(), Hand("4s 5s"));
  EXPECT_EQ(state.getOpponentsCards(), (MoveList{Hand("4s 5s")}));
}

TEST_F(MoveChooserQueriesTest, OpponentsCardsAreNamedFromTheSeatToMove) {
  GameState state = Following({"4s 5s", "7s", "8s 9s", "Ts"});
  state.players[3].playerState = PlayerState::Passed;
  // simulatePlayer is another seat than the seat to move: the seat to move is left out.
  state.simulatePlayer = 0;
  // Seat 1 is to move and is left out, seat 3 has passed, and seat 0 is listed although it is the
  // searching seat.
  EXPECT_EQ(state.getOpponentsCards(), (MoveList{Hand("4s 5s"), Hand("8s 9s")}));
}

TEST_F(MoveChooserQueriesTest, CanOpponentsBeatCounts) {
  struct Case {
    const char* name;
    std::array<std::string, 4> hands;
    int passedSeat;  // -1 none
    const char* cards;
    bool expected;
  };
  // In the first row just seat 1 holds a card above the king, and it is the one to move, so the
  // answer is false. The second row differs from getInGameOpponents: a seat that passed this round
  // can still use its ace in a later one. In the last two rows the empty set is beaten as soon as
  // another seat holds a card.
  const Case cases[] = {
      {"only the seat to move could beat", {"3c", "2h", "4s", "3d"}, -1, "Ks", false},
      {"a passed seat still counts", {"3c", "4d", "Ah", "3d"}, 2, "Ks", true},
      {"a pair beats a pair", {"3c", "4d", "Kc Kh", "3d"}, -1, "Qs Qd", true},
      {"a four of a kind beats a 2", {"Ts Tc Td Th", "4d", "3s", "3d"}, -1, "2s", true},
      {"an empty set is beaten by any card", {"", "4d", "3s", ""}, -1, "", true},
      {"nobody else holds a card", {"", "4d", "", ""}, -1, "", false},
  };
  for (const Case& c : cases) {
    GameState state = Following(c.hands);
    if (c.passedSeat != -1) state.players[c.passedSeat].playerState = PlayerState::Passed;
    EXPECT_EQ(state.canOpponentsBeatCards(Hand(c.cards)), c.expected) << c.name;
  }
}

TEST_F(MoveChooserQueriesTest, CanOpponentsBeatIgnoresSeatsOutOfTheHand) {
  // The 2 of hearts would beat the king, but its holder has already finished; unlike a passed
  // seat, such a seat no longer counts.
  GameState state = Following({"2h", "4d", "3s", "3d"});
  state.players[0].playerState = PlayerState::Second;
  EXPECT_FALSE(state.canOpponentsBeatCards(Hand("Ks")));
}

TEST_F(MoveChooserQueriesTest, LoseBombMove) {
  struct Case {
    const char* name;
    const char* hand;
    const char* move;
    bool expected;
  };
  // The bombs of the hand before and after the move are compared. A chain of four pairs that loses
  // its sevens still leaves the chain 4-5-6, but three pairs are not four, so the bomb counts as
  // lost. Playing the whole hand costs nothing, as no hand remains to weaken.
  const Case cases[] = {
      {"a pass", "7s 7c 7d 7h 9s", "", false},
      {"a hand without bombs", "7s 7c 7d 9s Ts", "7s", false},
      {"the whole hand", "7s 7c 7d 7h 9s", "7s 7c 7d 7h 9s", false},
      {"a four of a kind played out of a larger hand", "7s 7c 7d 7h 9s", "7s 7c 7d 7h", true},
      {"a card of the four of a kind", "7s 7c 7d 7h 9s", "7h", true},
      {"a card outside the bombs", "7s 7c 7d 7h 9s Jd", "9s", false},
      {"one pair off a chain of four pairs", "4s 4c 5s 5c 6s 6c 7s 7c Ks", "7s 7c", true},
      {"one pair off a chain of three pairs", "4s 4c 5s 5c 6s 6c Ks", "4s 4c", true},
      {"a card the hand does not hold", "7s 7c 7d 7h 9s", "Ah", false},
  };
  for (const Case& c : cases) {
    GameState state = SeatedState(1, {"", c.hand, "", ""}, 1);
    EXPECT_EQ(state.IsLoseBombMove(1, Hand(c.move)), c.expected) << c.name;
  }
}

TEST_F(MoveChooserQueriesTest, LoseBombMoveComparesSizesAndTypesNotCards) {
  // A chain of three pairs 4-5-6 with a third 4: playing a 4 leaves a chain of three pairs
  // of other cards, the same size and type, which counts as keeping the bomb.
  GameState state = SeatedState(1, {"", "4s 4c 4d 5s 5c 6s 6c Ks", "", ""}, 1);
  CardHelper& helper = *CardHelper::sharedCardHelper();
  const MoveList before = helper.getAllBombs(state.getPlayerCards(1));
  ASSERT_EQ(before.size(), 1u);
  CardSet rest = state.getPlayerCards(1);
  helper.removeCards(rest, before.front().front());
  // Makes sure the bombs left over really hold other cards; otherwise the false expected next
  // could come from a plain card comparison too.
  ASSERT_NE(helper.getAllBombs(rest), before);
  EXPECT_FALSE(state.IsLoseBombMove(1, {before.front().front()}));
}

TEST_F(MoveChooserQueriesTest, SmartMinFragmentMoveLooksAtTheLowestBlockOnly) {
  struct Case {
    const char* name;
    const char* hand;
    const char* expected;
  };
  // In the first row 3-4-5 stands apart from the cards from 9 up, and it goes out whole. In the
  // second the 3 has no 4 beside it, so it is played alone although 7-8-9 would shed more cards.
  // The third row skips its four 3s and starts at the pair of sixes.
  const Case cases[] = {
      {"a straight in the lowest block", "3s 4d 5h 9c 9d Tc Jh", "3s 4d 5h"},
      {"a lone lowest card", "3s 5d 5h 7c 8d 9h", "3s"},
      {"bombs are set aside", "3s 3c 3d 3h 6s 6d Kh", "6s 6d"},
      {"only 2s outside the bombs", "5s 5c 5d 5h 2s 2h", "2s 2h"},
  };
  for (const Case& c : cases) {
    GameState state = SeatedState(3, {"", "", c.hand, ""}, 2);
    state.simulatePlayer = 2;
    EXPECT_EQ(state.getMachineSmartMinFragmentMove(), Hand(c.expected)) << c.name;
  }
}

TEST_F(MoveChooserQueriesTest, SmartMinFragmentMoveOfAHandOfBombsIsTheFirstLegalMove) {
  // Setting the bomb aside leaves no card to choose from, so the query falls back to a legal move
  // of the full hand. Comparing it with a second call works because getRandomMoveForCurrentPlayer
  // gives the same move both times here, in spite of its name.
  GameState state = SeatedState(3, {"", "", "7s 7c 7d 7h", ""}, 2);
  state.simulatePlayer = 2;
  const CardSet move = state.getMachineSmartMinFragmentMove();
  EXPECT_FALSE(move.empty());
  EXPECT_EQ(move, state.getRandomMoveForCurrentPlayer());
}

}  // namespace
