#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "game/GameHistories.h"
#include "game/MonteCarloTreeSearch.h"
#include "platform/Clock.h"
#include "rules/CardHelper.h"
#include "tests/rules/CardNotation.h"
#include "tests/support/GameStateFixtures.h"

namespace {

using cardnotation::Hand;

// The table's threads: the worker searches on the live state while the main thread sorts
// and completes the human's selection on it (sharing the card rules' memo tables) and then
// leaves the table by lowering both budgets, which must end the search.
TEST(SearchDriverThreaded, ASearchRunsWhileTheMainThreadQueriesAndLowersTheBudgets) {
  CardHelper& rules = *CardHelper::sharedCardHelper();
  rules.resetHistories();
  GameHistories::sharedGameHistories()->clear();

  gamefixtures::HandSetup setup;
  setup.gameMode = 3;
  setup.hands = {Hand("3c 4d 5s 6h 8s 9d Tc Jh Qh Kc Ac 2d"), Hand("4s 6d 7d 9c Jd Ks 2c"),
                 Hand("4h 5c 7c 9s Jc Ad"), Hand("6s 8c Th Kd As 2s")};
  setup.currentSeat = 1;
  GameState live = gamefixtures::makeHand(setup);
  live.thinkTime = 6.0f;  // the real steady clock: only the main thread's change ends it early
  const CardSet human = live.getPlayerCards(0);

  MonteCarloTreeSearch search;
  // The steady clock, counting the driver's checks so that the queries overlap the search.
  std::atomic<int> checks{0};
  search.setClock([&checks] {
    ++checks;
    return platform::Clock::steadyMillis();
  });
  std::atomic<bool> done{false};
  CardSet move;
  std::thread worker([&] {
    move = search.findBestMoveFor(&live);
    done = true;
  });

  while (checks < 20 && !done) std::this_thread::yield();
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(rules.SmartSortCards(human).size(), human.size());
    EXPECT_FALSE(rules.VMSmartSortCards(human).empty());
    live.SmartSelectCardForHumanPlayer({human[i % human.size()]}, i % 2);
    rules.GetAllMoves(0, human, true, false);
  }
  live.thinkTime = 0.0f;
  live.minThinkTime = 0.0f;
  worker.join();

  EXPECT_TRUE(done);
  EXPECT_TRUE(search.getLastMoveReport().searched);
  EXPECT_GE(search.getLastMoveReport().iterations, 19);
  EXPECT_TRUE(live.isAccurateMove(move));
  rules.resetHistories();
}

}  // namespace
