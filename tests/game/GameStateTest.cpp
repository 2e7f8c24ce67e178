/*
 * Checks how a GameState begins, how it records its seats and what a copy of it takes along. A
 * copy gets the event bindings and the time budgets, after which the two states go separate ways:
 * move() plays without raising events, while realGameMove() raises them through the copied
 * bindings. The last test copies a state on one thread while another keeps writing its budgets.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "game/GameState.h"
#include "tests/rules/CardNotation.h"
#include "tests/support/GameStateFixtures.h"

namespace {

using cardnotation::Hand;
using gamefixtures::EventLog;
using gamefixtures::HandSetup;
using gamefixtures::makeHand;

TEST(GameStateLifecycle, NewStateBeforeTheFirstDeal) {
  const GameState state;
  EXPECT_TRUE(state.getAllPlayers().empty());
  EXPECT_EQ(state.getCurrentPlayerTurn(), -1);
  EXPECT_FALSE(state.isGameEnd());
  EXPECT_EQ(state.getWinner(), -1);
  EXPECT_EQ(state.getSimulatePlayer(), -1);
  EXPECT_TRUE(state.getSimulatePlayerCards().empty());
  EXPECT_EQ(state.getMandatoryCard(), -1);
  EXPECT_EQ(state.thinkTime.load(), 2.0f);
  EXPECT_EQ(state.minThinkTime.load(), 1.0f);
  EXPECT_EQ(state.deck.deckMode, 0);
  EXPECT_TRUE(state.IsNewTurnLoop());
}

TEST(GameStateLifecycle, TwoSeatTableStillHasFourRecords) {
  // Mode 4 seats only 0 and 2. The records of seats 1 and 3 remain, marked NotSeated, so a seat
  // number can still be used as an index into the players.
  const GameState state = makeHand({.gameMode = 4, .hands = {Hand("3s 4s"), {}, Hand("5s"), {}}});
  EXPECT_EQ(state.getMaxPlayerIndex(), 4);
  const std::vector<Player> players = state.getAllPlayers();
  ASSERT_EQ(players.size(), 4u);
  for (const int seat : {1, 3}) {
    EXPECT_TRUE(players[seat].cards.empty());
    EXPECT_EQ(players[seat].playerState, PlayerState::NotSeated);
    EXPECT_FALSE(state.isPlayerInGame(seat));
  }
}

TEST(GameStateLifecycle, InTheHandMeansPlayingOrPassed) {
  const GameState state = makeHand({.gameMode = 1,
                                    .hands = {Hand(""), Hand("3s"), Hand("4s"), Hand("5s")},
                                    .states = {PlayerState::First, PlayerState::Passed,
                                               PlayerState::Playing, PlayerState::Death}});
  EXPECT_FALSE(state.isPlayerInGame(0));
  // A seat that passed is out of the round only; it plays again once the round ends.
  EXPECT_TRUE(state.isPlayerInGame(1));
  EXPECT_TRUE(state.isPlayerInGame(2));
  EXPECT_FALSE(state.isPlayerInGame(3));
}

// The search copies the live state; the copy keeps the bindings and the budgets but
// playing on it with `move` fires nothing and leaves the original alone.
TEST(GameStateLifecycle, CopiesCarryBindingsAndFireNothing) {
  GameState live = makeHand({.gameMode = 3,
                             .hands = {Hand("3s"), Hand("4s 5s"), Hand("6s 7s"), Hand("8s 9s")},
                             .currentSeat = 0});
  EventLog log;
  log.bind(live);
  live.thinkTime = 0.3f;
  live.minThinkTime = 0.0f;

  GameState copy(live);
  EXPECT_TRUE(copy.handFinishedEvent);
  EXPECT_EQ(copy.thinkTime.load(), 0.3f);
  EXPECT_EQ(copy.minThinkTime.load(), 0.0f);
  // This is seat 0's last card, so the single move ends the copy's hand while the live state still
  // has it to play.
  copy.move(Hand("3s"));
  EXPECT_TRUE(copy.isGameEnd());
  EXPECT_EQ(copy.getWinner(), 0);
  EXPECT_TRUE(log.events().empty());
  EXPECT_FALSE(live.isGameEnd());

  GameState assigned;
  assigned = live;
  EXPECT_EQ(assigned.thinkTime.load(), 0.3f);
  // The log was bound to the live state only, so what it hears now comes through handlers carried
  // over by the assignment.
  assigned.realGameMove(Hand("3s"));
  EXPECT_EQ(log.events(), (std::vector<std::string>{"first 0", "finished"}));
}

// The main thread may change the budgets while the worker copies the live state.
TEST(GameStateBudgetsThreaded, CopyWhileTheMainThreadWritesTheBudgets) {
  GameState live;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < 2000; ++i) {
      const GameState copy(live);
      const float budget = copy.thinkTime.load();
      // Only the two values that the main thread writes may be seen, the second being the starting
      // value as well. Comparing floats exactly is fine because they are stored and never
      // calculated with.
      EXPECT_TRUE(budget == 2.0f || budget == 0.3f);
    }
    done = true;
  });
  while (!done) {
    live.thinkTime = 0.3f;
    live.thinkTime = 2.0f;
  }
  // The thread uses live and done by reference, so it must be finished before they go out of
  // scope.
  worker.join();
}

}  // namespace
