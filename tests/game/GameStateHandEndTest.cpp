#include <gtest/gtest.h>

#include <ostream>

#include <numeric>

#include "game/GameState.h"
#include "tests/rules/CardNotation.h"
#include "tests/support/GameStateFixtures.h"

namespace {

using cardnotation::Hand;
using gamefixtures::EventLog;
using gamefixtures::HandSetup;
using gamefixtures::makeHand;
using Events = std::vector<std::string>;
using Seats = std::array<int, 4>;

struct HandEndCase {
  const char* name;
  HandSetup setup;
  std::vector<int> play;  // the play of the seat to move
  bool over;
  Seats endGamePoints;
  Seats deathCardPoints;
  Seats states;
  Events events;
};

void PrintTo(const HandEndCase& value, std::ostream* out) { *out << value.name; }

// Seat 1 holds a black 2 (1 point), seat 2 all 13 cards with three pairs in a row (3
// points), seat 3 seven plain cards; seat 0 plays its last card.
const std::array<std::vector<int>, 4> kWorkedExample = {
    Hand("As"), Hand("4s 5c 6d 7h 2s"), Hand("3s 3c 4c 4d 5s 5h 7s 8c 9d Th Qs Kc Ac"),
    Hand("3d 4h 6s 7c 8d 9h Js")};

// Three seats still hold 13 cards: a 2 of hearts (2), a 2 of clubs (1), a 2 of diamonds (2).
const std::array<std::vector<int>, 4> kThreeFrozen = {
    Hand("Ah"), Hand("3s 4s 5s 6s 7s 8s 9s Ts Js Qs Ks As 2h"),
    Hand("3c 4c 5c 6c 7c 8c 9c Tc Jc Qc Kc Ac 2c"), Hand("3d 4d 5d 6d 7d 8d 9d Td Jd Qd Kd Ad 2d")};

constexpr int P = PlayerState::Playing;
constexpr int D = PlayerState::Death;

const HandEndCase kHandEndCases[] = {
    {"WorkedExampleCardCount",
     {.gameMode = 3, .hands = kWorkedExample},
     Hand("As"),
     true,
     {38, -5, -26, -7},
     {4, -1, -3, 0},
     {P, P, D, P},
     {"death 2", "first 0", "finished"}},
    {"WorkedExampleWinnerTakesAll",
     {.gameMode = 5, .hands = kWorkedExample},
     Hand("As"),
     true,
     {4, -1, -2, -1},
     {4, -1, -3, 0},
     {P, P, D, P},
     {"death 2", "first 0", "finished"}},
    // Placement goes on after one frozen seat: it pays 4 and its penalties to the winner.
    {"WorkedExamplePlacement",
     {.gameMode = 1, .hands = kWorkedExample},
     Hand("As"),
     false,
     {4, 0, -4, 0},
     {3, 0, -3, 0},
     {PlayerState::First, P, D, P},
     {"first 0", "death 2"}},
    {"ThreeFrozenPlacement",
     {.gameMode = 1, .hands = kThreeFrozen},
     Hand("Ah"),
     true,
     {12, -4, -4, -4},
     {5, -2, -1, -2},
     {PlayerState::First, D, D, D},
     {"first 0", "death 1", "death 2", "death 3", "finished"}},
    {"ThreeFrozenCardCount",
     {.gameMode = 3, .hands = kThreeFrozen},
     Hand("Ah"),
     true,
     {78, -26, -26, -26},
     {5, -2, -1, -2},
     {P, D, D, D},
     {"death 1", "death 2", "death 3", "first 0", "finished"}},
    {"ThreeFrozenWinnerTakesAll",
     {.gameMode = 5, .hands = kThreeFrozen},
     Hand("Ah"),
     true,
     {6, -2, -2, -2},
     {5, -2, -1, -2},
     {P, D, D, D},
     {"death 1", "death 2", "death 3", "first 0", "finished"}},
    // Two frozen seats: the fourth seat is second with nothing to pay or receive.
    {"TwoFrozenPlacement",
     {.gameMode = 1,
      .hands = {kThreeFrozen[0], kThreeFrozen[1], kThreeFrozen[2], Hand("3h 4h 9h")}},
     Hand("Ah"),
     true,
     {8, -4, -4, 0},
     {3, -2, -1, 0},
     {PlayerState::First, D, D, PlayerState::Second},
     {"first 0", "death 1", "death 2", "second 3", "finished"}},
    // After one frozen seat, the second seat out takes third place's point and penalty.
    {"SecondOutAfterAFrozenSeat",
     {.gameMode = 1,
      .hands = {Hand(""), Hand("8h"), kWorkedExample[2], Hand("9s 2s 2c")},
      .states = {PlayerState::First, P, D, P},
      .endGamePoints = {4, 0, -4, 0},
      .currentSeat = 1,
      .winner = 0},
     Hand("8h"),
     true,
     {4, 1, -4, -1},
     {0, 2, 0, -2},
     {PlayerState::First, PlayerState::Second, D, PlayerState::Third},
     {"second 1", "third 3", "finished"}},
    // Full placement: Third pays 1 to Second, Last pays 2 to First and its penalties to
    // Third.
    {"ThirdOutGivesLastPlace",
     {.gameMode = 1,
      .hands = {Hand(""), {}, Hand("9c"), Hand("Ts 2h")},
      .states = {PlayerState::First, PlayerState::Second, P, P},
      .endGamePoints = {2, 1, 0, 0},
      .currentSeat = 2,
      .winner = 0},
     Hand("9c"),
     true,
     {2, 1, -1, -2},
     {0, 0, 2, -2},
     {PlayerState::First, PlayerState::Second, PlayerState::Third, PlayerState::Last},
     {"third 2", "last 3", "finished"}},
    // Placement with nobody frozen: the first seat out takes 2 and the hand goes on.
    {"FirstOutWithNoFrozenSeat",
     {.gameMode = 1, .hands = {Hand("As"), Hand("4s 5c"), Hand("3s 2h"), Hand("6s 7h")}},
     Hand("As"),
     false,
     {2, 0, 0, 0},
     {0, 0, 0, 0},
     {PlayerState::First, P, P, P},
     {"first 0"}},
    // The second seat out with nobody frozen takes 1 and the hand goes on.
    {"SecondOutWithNoFrozenSeat",
     {.gameMode = 1,
      .hands = {Hand(""), Hand("9s"), Hand("4s 2h"), Hand("6s 7h")},
      .states = {PlayerState::First, P, P, P},
      .endGamePoints = {2, 0, 0, 0},
      .currentSeat = 1,
      .winner = 0},
     Hand("9s"),
     false,
     {2, 1, 0, 0},
     {0, 0, 0, 0},
     {PlayerState::First, PlayerState::Second, P, P},
     {"second 1"}},
    // Two-seat card count: the loser pays its cards left and its 2s.
    {"TwoSeatCardCount",
     {.gameMode = 4, .hands = {Hand("9c"), {}, Hand("3s 4s 5s 2h"), {}}},
     Hand("9c"),
     true,
     {4, 0, -4, 0},
     {2, 0, -2, 0},
     {P, PlayerState::NotSeated, P, PlayerState::NotSeated},
     {"first 0", "finished"}},
    {"TwoSeatWinnerTakesAll",
     {.gameMode = 6, .hands = {Hand("9c"), {}, Hand("3s 4s 5s 2h"), {}}},
     Hand("9c"),
     true,
     {1, 0, -1, 0},
     {2, 0, -2, 0},
     {P, PlayerState::NotSeated, P, PlayerState::NotSeated},
     {"first 0", "finished"}},
    // Two-seat placement scores like winner takes all and gives no places.
    {"TwoSeatPlacementWithAFullHand",
     {.gameMode = 2, .hands = {Hand("9c"), {}, Hand("3s 4s 5s 6s 7s 8s 9s Ts Js Qs Ks As 2h"), {}}},
     Hand("9c"),
     true,
     {2, 0, -2, 0},
     {2, 0, -2, 0},
     {P, PlayerState::NotSeated, D, PlayerState::NotSeated},
     {"death 2", "first 0", "finished"}},
};

class HandEnd : public testing::TestWithParam<HandEndCase> {};

TEST_P(HandEnd, PointsStatesAndEvents) {
  const HandEndCase& expected = GetParam();
  GameState state = makeHand(expected.setup);
  EventLog log;
  log.bind(state);
  GameState searchCopy(state);
  state.realGameMove(expected.play);

  EXPECT_EQ(state.isGameEnd(), expected.over);
  Seats endGamePoints, deathCardPoints, states;
  for (int seat = 0; seat < 4; ++seat) {
    endGamePoints[seat] = state.getPlayerEndGamePoint(seat);
    deathCardPoints[seat] = state.getPlayerDeathCardPoint(seat);
    states[seat] = state.getPlayerState(seat);
  }
  EXPECT_EQ(endGamePoints, expected.endGamePoints);
  EXPECT_EQ(deathCardPoints, expected.deathCardPoints);
  EXPECT_EQ(states, expected.states);
  EXPECT_EQ(log.events(), expected.events);
  if (expected.over) {
    EXPECT_EQ(std::accumulate(endGamePoints.begin(), endGamePoints.end(), 0), 0);
    EXPECT_EQ(std::accumulate(deathCardPoints.begin(), deathCardPoints.end(), 0), 0);
  }

  // The search reaches the same result without a single event.
  log.clear();
  searchCopy.move(expected.play);
  EXPECT_EQ(searchCopy.getAllPlayers(), state.getAllPlayers());
  EXPECT_EQ(searchCopy.isGameEnd(), expected.over);
  EXPECT_TRUE(log.events().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, HandEnd, testing::ValuesIn(kHandEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HandEndReceivers, LosersPayTheWinnerOrThePlaceThatSettledThem) {
  GameState cardCount = makeHand({.gameMode = 3, .hands = kWorkedExample});
  cardCount.realGameMove(Hand("As"));
  for (int seat = 1; seat < 4; ++seat) {
    EXPECT_EQ(cardCount.players[seat].endGamePointTo, 0);
    EXPECT_EQ(cardCount.players[seat].deathCardPointTo, 0);
  }
  GameState placement = makeHand({.gameMode = 1,
                                  .hands = {Hand(""), {}, Hand("9c"), Hand("Ts 2h")},
                                  .states = {PlayerState::First, PlayerState::Second,
                                             PlayerState::Playing, PlayerState::Playing},
                                  .currentSeat = 2,
                                  .winner = 0});
  placement.realGameMove(Hand("9c"));
  EXPECT_EQ(placement.players[2].endGamePointTo, 1);
  EXPECT_EQ(placement.players[3].endGamePointTo, 0);
  EXPECT_EQ(placement.players[3].deathCardPointTo, 2);
}

// A bomb that ends the hand on a 2 scores after the placement events and before the
// hand end; the same line in the search fires nothing.
TEST(HandEndBomb, BombWinningTheHandScoresBeforeTheHandEnd) {
  GameState state =
      makeHand({.hands = {Hand("Ks As"), Hand("2h Kc"), Hand("3s 3c 4s 4c 5s 5c"), Hand("8s Kh")},
                .currentSeat = 1});
  EventLog log;
  log.bind(state);
  GameState searchCopy(state);
  state.realGameMove(Hand("2h"));
  state.realGameMove(Hand("3s 3c 4s 4c 5s 5c"));
  EXPECT_EQ(log.events(), (Events{"first 2", "bomb 2 2 1", "finished"}));
  log.clear();
  searchCopy.move(Hand("2h"));
  searchCopy.move(Hand("3s 3c 4s 4c 5s 5c"));
  EXPECT_TRUE(searchCopy.isGameEnd());
  EXPECT_TRUE(log.events().empty());
}

TEST(HandEndBomb, NoScoreWhenTheBeatenSeatWentOutWithThePlay) {
  GameState state =
      makeHand({.gameMode = 1,
                .hands = {Hand("Ks"), Hand("2h"), Hand("3s 3c 4s 4c 5s 5c Kd"), Hand("Kh")},
                .currentSeat = 1});
  EventLog log;
  log.bind(state);
  state.realGameMove(Hand("2h"));
  state.realGameMove(Hand("3s 3c 4s 4c 5s 5c"));
  state.realGameMove({});
  state.realGameMove({});
  EXPECT_EQ(log.events(), (Events{"first 1", "newTurn seat=0 table=6"}));
}

TEST(HandEndBomb, EmptyBombLogGivesNoScore) {
  GameState state = makeHand(
      {.hands = {Hand("Ks"), Hand("Kc"), Hand("Kd"), Hand("Kh")}, .table = Hand("8s 8c 8d 8h")});
  EXPECT_EQ(state.getBombScore(), BombScore{});
  EXPECT_EQ(state.getBombScore().points, 0);
}

TEST(DeathCards, TwosCountByColourAndBombsByKind) {
  const GameState state = makeHand({.hands = {Hand("2s 2c 2d 2h 3s"),
                                              Hand("3c 4c 4d 5c 5d 6c 6d"),
                                              Hand("7s 7c 8s 8c 9s 9c Ts Tc"),
                                              {}}});
  // Four 2s count as cards (1 + 1 + 2 + 2) and as a four of a kind (6).
  EXPECT_EQ(state.getDeathCardPoint(0), 12);
  EXPECT_EQ(state.getDeathCards(0), cardnotation::Cards("2s 2c 2d 2h 2s 2c 2d 2h"));
  EXPECT_EQ(state.getDeathCardPoint(1), 3);
  EXPECT_EQ(state.getDeathCardPoint(2), 4);
  EXPECT_EQ(state.getDeathCardPoint(3), 0);
  EXPECT_TRUE(state.getDeathCards(3).empty());
}

struct GiveUpCase {
  int gameMode;
  int fullHand;   // points lost with 13 cards holding a 2 of hearts (2 points)
  int fiveCards;  // points lost with five plain cards
};

TEST(GiveUp, PointsByGameCode) {
  const std::vector<int> fullHand = Hand("3s 4s 5s 6s 7s 8s 9s Ts Js Qs Ks As 2h");
  const std::vector<int> fiveCards = Hand("3c 5c 7c 9c Jc");
  const GiveUpCase cases[] = {{1, -6, -2}, {2, -4, -1}, {3, -28, -5}, {4, -28, -5},
                              {5, -4, -1}, {6, -4, -1}, {7, -2, 0}};
  for (const GiveUpCase& expected : cases) {
    SCOPED_TRACE(expected.gameMode);
    const GameState state =
        makeHand({.gameMode = expected.gameMode, .hands = {fullHand, {}, fiveCards, {}}});
    EXPECT_EQ(state.getGiveUpPoint(0), expected.fullHand);
    EXPECT_EQ(state.getGiveUpPoint(2), expected.fiveCards);
  }
  // A seat that has already placed is not charged.
  const GameState placed = makeHand({.gameMode = 1,
                                     .hands = {Hand(""), Hand("3s"), Hand("4s"), Hand("5s")},
                                     .states = {PlayerState::First, -1, -1, -1}});
  EXPECT_EQ(placed.getGiveUpPoint(0), 0);
}

TEST(TotalPoints, IgnoresLossesAndEmptySeats) {
  GameState state = makeHand({.gameMode = 4, .hands = {Hand("3s"), {}, Hand("4s"), {}}});
  state.players[0].endGamePoint = 5;
  state.players[0].deathCardPoint = 3;
  state.players[2].endGamePoint = -5;
  state.players[2].deathCardPoint = -3;
  state.players[1].endGamePoint = 9;  // not seated: never counted
  EXPECT_EQ(state.getTotalGamePoint(), 8);
  EXPECT_EQ(state.getForfeitPoint(), 13);
}

// The search's root forgets the winner; in code 1 the next seat out is then taken for
// the first, and the seat left for second place may not exist.
TEST(SearchCopy, PlacementAfterResetWinnerWithNoSeatLeft) {
  GameState state = makeHand({.gameMode = 1,
                              .hands = {Hand(""), kThreeFrozen[1], Hand("9c"), kThreeFrozen[3]},
                              .states = {PlayerState::First, D, P, D},
                              .currentSeat = 2,
                              .winner = 0});
  state.resetWinner();
  state.move(Hand("9c"));
  EXPECT_TRUE(state.isGameEnd());
  EXPECT_EQ(state.getWinner(), 2);
}

}  // namespace
