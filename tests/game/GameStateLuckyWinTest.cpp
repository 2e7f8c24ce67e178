/*
 * Checks the hands that win at once after the deal. getLuckyWinCard tests one seat's cards against
 * the patterns, and checkLuckyWin goes round the seats from the starter, returns the first winning
 * seat or -1, and fires luckyWinEvent with that seat and its cards. Which rule applies depends on
 * the hand: after a previous winner the patterns count, while in a first hand only a bomb holding
 * the mandatory card does. LuckyWinGame then closes the hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/GameState.h"
#include "tests/game/SeatedStates.h"
#include "tests/rules/CardNotation.h"

using cardnotation::Cards;
using cardnotation::Hand;
using seatedstates::SeatedState;

namespace {

struct PatternCase {
  const char* name;
  const char* hand;
  const char* expected;  // the pattern's cards, "" for none
};

// Rows in the order of the tests; where a hand fits two patterns the earlier one wins.
const PatternCase kPatterns[] = {
    {"SixPairsCountFourOfAKindTwice", "3s 3c 3d 3h 5s 5c 7s 7c 9s 9c Js Jc Kd",
     "3s 3c 3d 3h 5s 5c 7s 7c 9s 9c Js Jc"},
    {"SixPairsBeforeOneColour", "3s 3c 4s 4c 5s 5c 6s 6c 8s 8c Ts Tc Ks",
     "3s 3c 4s 4c 5s 5c 6s 6c 8s 8c Ts Tc"},
    {"StraightKeepsTheHigherOfTheDoubledRank", "3s 4c 5d 6h 7s 7h 8c 9d Th Js Qc Kd Ah",
     "3s 4c 5d 6h 7h 8c 9d Th Js Qc Kd Ah"},
    {"ThirteenRanksLeaveTheTwoOut", "3s 4c 5d 6h 7s 8c 9d Th Js Qc Kd Ah 2s",
     "3s 4c 5d 6h 7s 8c 9d Th Js Qc Kd Ah"},
    {"FiveConsecutivePairs", "3s 3h 4c 4d 5s 5h 6c 6d 7s 7h 9c Jd Kh",
     "3s 3h 4c 4d 5s 5h 6c 6d 7s 7h"},
    {"FourTwos", "2s 2c 2d 2h 3s 5c 6d 8h 9s Jc Qd Kh As", "2s 2c 2d 2h"},
    {"ThirteenBlack", "3s 3c 4s 4c 6s 7c 8s 9c Ts Jc Qs Kc 2s",
     "3s 3c 4s 4c 6s 7c 8s 9c Ts Jc Qs Kc 2s"},
    {"TwelveBlackAndOneRed", "3s 3c 4s 4c 6s 7c 8s 9c Ts Jc Qs Kc 2h",
     "3s 3c 4s 4c 6s 7c 8s 9c Ts Jc Qs Kc"},
    {"TwelveRedAndOneBlack", "3d 3h 4d 4h 6d 7h 8d 9h Td Jh Qd Ks 2h",
     "3d 3h 4d 4h 6d 7h 8d 9h Td Jh Qd 2h"},
    // One pair and a 2 fail the straight test and fall through to the colour test.
    {"PairAndATwoFallThroughToOneColour", "3s 4c 5s 6c 7s 7c 8s 9c Ts Jc Qs Kc 2s",
     "3s 4c 5s 6c 7s 7c 8s 9c Ts Jc Qs Kc 2s"},
    // Twelve ranks but one of them tripled: no straight, no chain, two colours.
    {"TripleFailsTheStraight", "3s 4c 5d 6h 7s 8c 8d 8h 9d Th Js Qc Kd", ""},
    {"OrdinaryHand", "3s 4c 5d 6h 6s 8c 9d Th Js Jd Qc Kd 2h", ""},
    {"EmptyHand", "", ""},
};

class LuckyWinPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(LuckyWinPattern, GivesThePatternCards) {
  const PatternCase& row = GetParam();
  GameState state = SeatedState(3, {row.hand, "", "", ""}, 0);
  CardSet expected = Cards(row.expected);
  CardSet result = state.getLuckyWinCard(0);
  // Both sides are sorted, so a row fixes which cards make up the pattern but not the order they
  // are returned in.
  std::sort(expected.begin(), expected.end());
  std::sort(result.begin(), result.end());
  EXPECT_EQ(result, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, LuckyWinPattern, ::testing::ValuesIn(kPatterns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LuckyWinPatternTest, SeatsOutsideTheTableHaveNoPattern) {
  // A new state has no player records, so even seat 0 is out of range and must give an empty set.
  GameState state;
  EXPECT_TRUE(state.getLuckyWinCard(0).empty());
  EXPECT_EQ(state.checkLuckyWin(), -1);
}

constexpr const char* kSixPairs = "3s 3c 5s 5c 7s 7c 9s 9c Js Jc Ks Kc Ad";
constexpr const char* kBlack = "3s 3c 4s 4c 6s 7c 8s 9c Ts Jc Qs Kc 2s";
// Fits no pattern: it has no 7 for a straight, a single pair, one 2, and 10 red cards against 3
// black where the colour pattern needs 12. kOtherPlain also splits 10 to 3, lacks the 3 and the 6,
// and has two pairs.
constexpr const char* kPlain = "3d 4h 5s 6h 6d 8h 9c Th Jd Qs Kd Ah 2d";
constexpr const char* kOtherPlain = "4d 5h 7d 7h 8d 9h Td Jh Qd Qs Kh Ac 2c";

// What the event delivered; seat -1 and count 0 mean that it has not fired.
struct Fired {
  int seat = -1;
  CardSet cards;
  int count = 0;
};

void Record(GameState& state, Fired& fired) {
  // The handler keeps a reference to fired, so fired must live as long as the event can still be
  // raised.
  state.luckyWinEvent = [&fired](int seat, std::vector<int> cards) {
    fired.seat = seat;
    fired.cards = std::move(cards);
    ++fired.count;
  };
}

TEST(CheckLuckyWinTest, AfterAWinnerTheFirstSeatInTurnOrderFromTheStarterWins) {
  // Seat 2 won the last hand and starts; seats 3 and 1 hold instant wins.
  GameState state = SeatedState(3, {kPlain, kSixPairs, kOtherPlain, kBlack}, 2);
  state.previousWinner = 2;
  Fired fired;
  Record(state, fired);
  EXPECT_EQ(state.checkLuckyWin(), 3);
  // The order from seat 2 is 2, 3, 0, 1. The scan stops at seat 3, so seat 1 raises no second
  // event although its six pairs would win too.
  EXPECT_EQ(fired.count, 1);
  EXPECT_EQ(fired.seat, 3);
  EXPECT_EQ(fired.cards, Hand(kBlack));
}

TEST(CheckLuckyWinTest, AfterAWinnerNoPatternGivesNoSeat) {
  GameState state = SeatedState(3, {kPlain, kOtherPlain, "", ""}, 1);
  state.previousWinner = 1;
  Fired fired;
  Record(state, fired);
  EXPECT_EQ(state.checkLuckyWin(), -1);
  EXPECT_EQ(fired.count, 0);
}

TEST(CheckLuckyWinTest, UnboundEventStillReportsTheSeat) {
  GameState state = SeatedState(3, {kPlain, kSixPairs, kOtherPlain, kPlain}, 0);
  state.previousWinner = 0;
  EXPECT_EQ(state.checkLuckyWin(), 1);
}

TEST(CheckLuckyWinTest, TwoSeatTableNeverReportsSeatsOneAndThree) {
  GameState state = SeatedState(4, {kPlain, "", kOtherPlain, ""}, 0);
  // Cards on a seat that is not seated never count.
  state.players[1].cards = Hand(kSixPairs);
  state.players[3].cards = Hand(kBlack);
  state.previousWinner = 0;
  EXPECT_EQ(state.checkLuckyWin(), -1);
  // Seat 2 is seated at this table, so the same six pairs that were ignored on seat 1 now win.
  state.players[2].cards = Hand(kSixPairs);
  EXPECT_EQ(state.checkLuckyWin(), 2);
}

TEST(CheckLuckyWinTest, FirstHandOnlyABombWithTheMandatoryCardWins) {
  // Four 3s with the 3 of spades, the mandatory card of a first hand.
  GameState state =
      SeatedState(1, {"3s 3c 3d 3h 5s 6c 8d 9h Js Qc Kd Ah 2s", kSixPairs, "", ""}, 0);
  state.mandatoryCard = 0;
  Fired fired;
  Record(state, fired);
  // Seat 1 holds six pairs, which do not count in a first hand. The event gets the four 3s alone
  // and not the whole hand of 13.
  EXPECT_EQ(state.checkLuckyWin(), 0);
  EXPECT_EQ(fired.seat, 0);
  EXPECT_EQ(fired.cards, Hand("3s 3c 3d 3h"));
}

TEST(CheckLuckyWinTest, FirstHandIgnoresThePatterns) {
  GameState state = SeatedState(1, {kSixPairs, kBlack, "", ""}, 0);
  state.mandatoryCard = 0;
  // Both hands hold the 3 of spades but no bomb with it: the six pairs skip every other rank, and
  // the black hand has only two pairs in a row, the 3s and 4s.
  EXPECT_EQ(state.checkLuckyWin(), -1);
}

TEST(CheckLuckyWinTest, FirstHandBombWithoutTheMandatoryCardDoesNotWin) {
  // Four 9s and the 3 of spades: the bomb does not hold the mandatory card.
  GameState state = SeatedState(1, {"3s 4c 5d 9s 9c 9d 9h Js Qc Kd Ah 2s 2h", "", "", ""}, 0);
  state.mandatoryCard = 0;
  EXPECT_EQ(state.checkLuckyWin(), -1);
  // Three consecutive pairs through the mandatory card do.
  state.players[0].cards = Hand("3s 3c 4s 4c 5d 5h 9s Js Qc Kd Ah 2s 2h");
  Fired fired;
  Record(state, fired);
  EXPECT_EQ(state.checkLuckyWin(), 0);
  EXPECT_EQ(fired.cards, Hand("3s 3c 4s 4c 5d 5h"));
}

TEST(OneLoopTurnTest, TurnOrderFromTheSeat) {
  const GameState state;
  EXPECT_EQ(state.getOneLoopTurn(0), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(state.getOneLoopTurn(2), (std::vector<int>{2, 3, 0, 1}));
  EXPECT_EQ(state.getOneLoopTurn(3), (std::vector<int>{3, 0, 1, 2}));
  EXPECT_EQ(state.getOneLoopTurn(4), (std::vector<int>{0, 1, 2, 3}));
  // A seat outside 0 to 3 starts the order at 0 and does not wrap round: wrapping would turn -1
  // into 3.
  EXPECT_EQ(state.getOneLoopTurn(-1), (std::vector<int>{0, 1, 2, 3}));
}

TEST(LuckyWinGameTest, EndsTheHandWithoutAWinnerOrPoints) {
  GameState state = SeatedState(3, {kSixPairs, kPlain, kOtherPlain, kBlack}, 0);
  // A winner is set beforehand so that the -1 below shows that the call clears it.
  state.winner = 2;
  state.LuckyWinGame();
  EXPECT_TRUE(state.isGameEnd());
  EXPECT_EQ(state.getWinner(), -1);
  for (int seat = 0; seat < 4; ++seat) {
    EXPECT_EQ(state.getPlayerEndGamePoint(seat), 0);
    EXPECT_EQ(state.getPlayerDeathCardPoint(seat), 0);
  }
}

}  // namespace
