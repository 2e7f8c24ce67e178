/*
 * Follows whole rounds through realGameMove and checks whose turn it is, what the logs hold and
 * which events are raised, in order. A play goes on the table and into the turn log, and a round
 * closes once all seats still in the hand except the last to play have passed; the table is then
 * cleared and a new lead chosen. A play that ends the hand closes no round. Smaller tests cover
 * the opening move, the check on computer moves, the search's own move() and the choice of the
 * next seat.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "game/GameState.h"
#include "tests/rules/CardNotation.h"
#include "tests/support/GameStateFixtures.h"

namespace {

using cardnotation::Hand;
using gamefixtures::EventLog;
using gamefixtures::HandSetup;
using gamefixtures::makeHand;
using Events = std::vector<std::string>;

class TurnFlow : public testing::Test {
 protected:
  // The log is bound after the assignment, because assigning a GameState also replaces its event
  // bindings.
  void start(const HandSetup& setup) {
    state = makeHand(setup);
    log.bind(state);
  }
  int stateOf(int seat) const { return state.getPlayerState(seat); }

  GameState state;
  EventLog log;
};

// A round closes on the third pass: the event sees the closing seat and the pair still
// on the table; then the seat whose pair stood leads a fresh round.
TEST_F(TurnFlow, RoundEndsAfterEveryOtherSeatPassed) {
  start(
      {.hands = {Hand("3s Ks"), Hand("5s 5h 9s"), Hand("4s Kc"), Hand("6s Kd")}, .currentSeat = 1});
  state.realGameMove(Hand("5s 5h"));
  EXPECT_EQ(state.getCurrentPlayerTurn(), 2);
  state.realGameMove({});
  state.realGameMove({});
  EXPECT_EQ(state.getCurrentTableCards(), Hand("5s 5h"));  // a pass leaves the table
  EXPECT_EQ(stateOf(2), PlayerState::Passed);
  // Seats 2 and 3 have passed, and seat 0 still has to answer, so the round is open.
  EXPECT_TRUE(log.events().empty());
  state.realGameMove({});
  // Seat 0 made the third pass and is the one reported. The event already counts 2 cards, so it is
  // raised before the table is cleared.
  EXPECT_EQ(log.events(), Events{"newTurn seat=0 table=2"});
  EXPECT_TRUE(state.IsNewTurnLoop());
  EXPECT_EQ(state.getCurrentPlayerTurn(), 1);
  // The seats that passed are back to Playing; otherwise the turn would skip them in the new
  // round.
  for (const int seat : {0, 2, 3}) EXPECT_EQ(stateOf(seat), PlayerState::Playing);
}

// Code 1: a seat that goes out with a play nobody beats hands the lead to the next seat
// after it that is still in the hand.
TEST_F(TurnFlow, LeadPassesOnAfterASeatWentOut) {
  start({.gameMode = 1,
         .hands = {Hand("3c Ks"), Hand("9s Kc"), Hand("Ts"), Hand("6s Kd")},
         .currentSeat = 2,
         .table = Hand("4s"),
         .turns = {{Hand("4s"), 1}}});
  state.realGameMove(Hand("Ts"));
  EXPECT_EQ(stateOf(2), PlayerState::First);
  // finishedPlayer remembers that the cards on the table belong to a seat that has gone out and
  // cannot lead if they stand.
  EXPECT_EQ(state.finishedPlayer, 2);
  EXPECT_EQ(state.getCurrentPlayerTurn(), 3);
  // Seats 3, 0 and 1 all have to pass, since seat 2 no longer takes a turn. The lead then goes to
  // seat 3, the first after seat 2.
  state.realGameMove({});
  state.realGameMove({});
  EXPECT_EQ(state.getCurrentPlayerTurn(), 1);
  state.realGameMove({});
  EXPECT_EQ(log.events(), (Events{"first 2", "newTurn seat=1 table=1"}));
  EXPECT_EQ(state.getCurrentPlayerTurn(), 3);
  EXPECT_EQ(state.finishedPlayer, -1);
  EXPECT_TRUE(state.IsNewTurnLoop());
}

TEST_F(TurnFlow, BeatingTheLastCardsOfASeatClearsFinishedPlayer) {
  start({.gameMode = 1,
         .hands = {Hand("3c Ks"), Hand("9s Kc"), Hand("Ts"), Hand("Th Kd")},
         .currentSeat = 2,
         .table = Hand("4s"),
         .turns = {{Hand("4s"), 1}}});
  state.realGameMove(Hand("Ts"));
  // The 10 of hearts beats the 10 of spades by suit, so the round now belongs to seat 3, which
  // still has a card and can lead.
  state.realGameMove(Hand("Th"));
  EXPECT_EQ(state.finishedPlayer, -1);
  EXPECT_EQ(state.getCurrentPlayerTurn(), 0);
  // Two passes are enough here: seat 2 is out and seat 3 owns the table, which leaves only seats 0
  // and 1 to answer.
  state.realGameMove({});
  state.realGameMove({});
  EXPECT_EQ(log.events(), (Events{"first 2", "newTurn seat=1 table=1"}));
  EXPECT_EQ(state.getCurrentPlayerTurn(), 3);
}

// The bomb log holds the round's 2s and bombs; the round end fires the round event first
// and the bomb score second, both before the table is cleared.
TEST_F(TurnFlow, BombRoundScoresTheBeatenChain) {
  start({.hands = {Hand("Ks As"), Hand("2h Kc"), Hand("3s 3c 4s 4c 5s 5c Kd"),
                   Hand("8s 8c 8d 8h Kh")},
         .currentSeat = 1});
  state.realGameMove(Hand("2h"));
  state.realGameMove(Hand("3s 3c 4s 4c 5s 5c"));
  state.realGameMove(Hand("8s 8c 8d 8h"));
  // Each entry is the seat followed by its card ids, with # between entries. An id is four times
  // the rank counted from the 3, plus the suit in the order s, c, d, h: the 2 of hearts is 12 * 4
  // + 3 = 51, and the four 8s are 20 to 23.
  EXPECT_EQ(state.getBombHistoriesStr(), "1*51#2*0*1*4*5*8*9#3*20*21*22*23");
  // The previous bomb is the one just beaten, not the four 8s on the table.
  EXPECT_EQ(state.getPreviousBombCards(), Hand("3s 3c 4s 4c 5s 5c"));
  for (int pass = 0; pass < 3; ++pass) state.realGameMove({});
  // 2 for the 2 of hearts, 3 for the three pairs; paid by seat 2, whose bomb was beaten.
  EXPECT_EQ(log.events(), (Events{"newTurn seat=2 table=4", "bomb 3 5 2"}));
  EXPECT_EQ(state.getBombHistoriesStr(), "");
  EXPECT_EQ(state.getCurrentPlayerTurn(), 3);
}

TEST_F(TurnFlow, PlainPlaysStayOutOfTheBombLog) {
  start({.hands = {Hand("Ks"), Hand("9s Kc"), Hand("Ts Kd"), Hand("Js Kh")}, .currentSeat = 1});
  state.realGameMove(Hand("9s"));
  state.realGameMove(Hand("Ts"));
  EXPECT_TRUE(state.bombHistories.empty());
  // The 9 of spades is 6 * 4 = 24 and the 10 of spades is 28.
  EXPECT_EQ(state.getTurnHistoriesStr(), "1*24#2*28");
}

TEST_F(TurnFlow, HandEndingPlayFiresNoRoundEvent) {
  start({.hands = {Hand("Ks As"), Hand("9s Kc"), Hand("Ts"), Hand("Js Kh")},
         .currentSeat = 2,
         .table = Hand("9s"),
         .turns = {{Hand("9s"), 1}}});
  // Seat 2's last card ends the hand, so no passes follow, no newTurn event is raised and the turn
  // stays at seat 2.
  state.realGameMove(Hand("Ts"));
  EXPECT_EQ(log.events(), (Events{"first 2", "finished"}));
  EXPECT_EQ(state.getCurrentPlayerTurn(), 2);
  EXPECT_TRUE(state.isGameEnd());
}

struct LastActiveCase {
  const char* name;
  std::vector<Turn> turns;
  // The expected seat. The log names one only when it ends with a play and a single pass after it;
  // the other rows expect -1.
  int seat;
};

void PrintTo(const LastActiveCase& value, std::ostream* out) { *out << value.name; }

const LastActiveCase kLastActiveCases[] = {
    {"EmptyLog", {}, -1},
    {"OnePassAfterAPlay", {{{4}, 1}, {{}, 2}}, 1},
    {"TwoPassesAfterAPlay", {{{4}, 1}, {{}, 2}, {{}, 3}}, -1},
    {"EndsWithAPlay", {{{4}, 1}}, -1},
    {"PassesOnly", {{{}, 1}, {{}, 2}}, -1},
};

class LastActivePlayer : public testing::TestWithParam<LastActiveCase> {};

TEST_P(LastActivePlayer, FromTheTurnLog) {
  GameState state;
  state.turnHistories = GetParam().turns;
  EXPECT_EQ(state.getLastActivePlayerTurn(), GetParam().seat);
}

INSTANTIATE_TEST_SUITE_P(Cases, LastActivePlayer, testing::ValuesIn(kLastActiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FirstTurn, OpeningMoveMustHoldTheMandatoryCard) {
  GameState state = makeHand({.hands = {Hand("3s 3c 7s"), Hand("4s"), Hand("5s"), Hand("6s")},
                              .mandatoryCard = 0,
                              .previousWinner = -1});
  // The setup has both a mandatory card and no previous winner.
  EXPECT_TRUE(state.isFirstTurn());
  EXPECT_FALSE(state.checkFirtTurnMove({}));
  EXPECT_FALSE(state.checkFirtTurnMove(Hand("7s")));
  EXPECT_TRUE(state.checkFirtTurnMove(Hand("3s")));
  EXPECT_TRUE(state.checkFirtTurnMove(Hand("3s 3c")));
  // Playing the mandatory card clears it, which is why even a pass satisfies the check afterwards.
  state.realGameMove(Hand("3s 3c"));
  EXPECT_EQ(state.getMandatoryCard(), -1);
  EXPECT_FALSE(state.isFirstTurn());
  EXPECT_TRUE(state.checkFirtTurnMove({}));

  // A later hand of the table has a previous winner and no mandatory card.
  GameState later = makeHand({.hands = {Hand("3s 7s"), Hand("4s"), Hand("5s"), Hand("6s")},
                              .mandatoryCard = 0,
                              .previousWinner = 2});
  // mandatoryCard is 0 in this setup too, so it is the previous winner, seat 2, that makes it a
  // later hand, and a 7 may open it.
  EXPECT_FALSE(later.isFirstTurn());
  EXPECT_TRUE(later.checkFirtTurnMove(Hand("7s")));
}

TEST(AccurateMove, ComputerMovesAreCheckedAgainstTheHandAndTheTable) {
  const HandSetup leading = {.hands = {Hand("3s 4s 4c"), Hand("5s"), Hand("6s"), Hand("7s")}};
  GameState state = makeHand(leading);
  EXPECT_FALSE(state.isAccurateMove({}));  // the leader may not pass
  EXPECT_TRUE(state.isAccurateMove(Hand("4s 4c")));
  EXPECT_FALSE(state.isAccurateMove(Hand("4s 4d")));
  // Card 4 is in the hand, but only once; the check must not accept it twice.
  EXPECT_FALSE(state.isAccurateMove({4, 4}));
  EXPECT_FALSE(state.isAccurateMove({-1}));
  state.currentTableCards = Hand("8s");
  // With an 8 on the table the seat follows, so the pass refused above is now allowed.
  EXPECT_TRUE(state.isAccurateMove({}));
}

TEST(SearchMove, LogsThePathOutsidePlayoutsOnly) {
  GameState state =
      makeHand({.hands = {Hand("3s 4s"), Hand("5s 6s"), Hand("7s 8s"), Hand("9s Ts")}});
  state.move(Hand("3s"));
  state.move({});
  EXPECT_EQ(state.pathMoves, (std::vector<Turn>{{Hand("3s"), 0}, {{}, 1}}));
  state.inPlayout = true;
  state.move(Hand("7s"));
  EXPECT_EQ(state.pathMoves.size(), 2u);
  // move() does not write the two logs of the real hand, unlike realGameMove; its trace is
  // pathMoves, which stops growing during a playout.
  EXPECT_TRUE(state.turnHistories.empty());
  EXPECT_TRUE(state.bombHistories.empty());
}

TEST(NextSeat, SkipsSeatsOutOfTheRoundAndNeverLoops) {
  GameState state = makeHand({.gameMode = 1,
                              .hands = {Hand("3s"), {}, Hand("5s"), Hand("6s")},
                              .states = {PlayerState::Passed, PlayerState::First,
                                         PlayerState::Playing, PlayerState::Death},
                              .currentSeat = 3});
  // From seat 3 the search skips seat 0, which passed, and seat 1, which is already out, and stops
  // at seat 2.
  state.selectNextPlayerTurn();
  EXPECT_EQ(state.getCurrentPlayerTurn(), 2);
  state.currentPlayerTurn = 7;  // wraps from 4 or more
  state.selectNextPlayerTurn();
  EXPECT_EQ(state.getCurrentPlayerTurn(), 2);
  // With no seat left in state Playing, the search has to give up after going round once instead
  // of running on.
  state.players[2].playerState = PlayerState::Passed;
  state.selectNextPlayerTurn();  // nobody Playing: stays
  EXPECT_EQ(state.getCurrentPlayerTurn(), 2);
}

}  // namespace
