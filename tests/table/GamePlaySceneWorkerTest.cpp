#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <thread>

#include "foundation/GameSettings.h"
#include "tests/table/TableShellTest.h"

namespace {

class GamePlaySceneWorkerThreaded : public TableShellTest {};

TEST_F(GamePlaySceneWorkerThreaded, ARequestIsSearchedCheckedAndPublished) {
  putHand(smallHand(1));
  scene->startMove(scene->gameState);
  ASSERT_TRUE(waitForMoveReady());

  EXPECT_FALSE(requestPending());
  EXPECT_FALSE(scene->thinking);
  EXPECT_FALSE(scene->thinkResult.empty());  // a leading seat never passes
  EXPECT_TRUE(scene->gameState.isAccurateMove(scene->thinkResult));
  EXPECT_EQ(scene->gameState.getCurrentPlayerTurn(), 1);  // the live hand is not played on
}

TEST_F(GamePlaySceneWorkerThreaded, APassWhileLeadingIsReplacedByTheFirstLegalMove) {
  // A hand marked over makes the search answer with a pass, which a leading seat may not
  // play.
  putHand(smallHand(2));
  scene->gameState.handOver = true;
  scene->startMove(scene->gameState);
  ASSERT_TRUE(waitForMoveReady());

  EXPECT_EQ(scene->thinkResult, scene->gameState.getRandomMoveForCurrentPlayer());
  EXPECT_FALSE(scene->thinkResult.empty());
}

TEST_F(GamePlaySceneWorkerThreaded, RequestsMadeRightAfterAPublishAreNeverLost) {
  // The next request is made the moment a move is seen, while the worker is between two
  // rounds of its loop (often still holding the lock it published under).
  putHand(smallHand(3));
  for (int round = 0; round < 200; ++round) {
    scene->startMove(scene->gameState);
    ASSERT_TRUE(waitForMoveReady()) << "round " << round;
    EXPECT_FALSE(scene->thinkResult.empty());
  }
}

TEST_F(GamePlaySceneWorkerThreaded, ARequestMadeBeforeTheWorkerFirstWaitsIsTaken) {
  platform::RefPtr<GamePlayScene> fresh = GamePlayScene::createScene();
  fresh->search.setIterationLimit(kSearchIterations);
  fresh->gameState = gamefixtures::makeHand(smallHand(1));
  fresh->gameState.minThinkTime = 0.0f;
  fresh->startMove(fresh->gameState);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fresh->moveReady && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  EXPECT_TRUE(fresh->moveReady);
}

TEST_F(GamePlaySceneWorkerThreaded, LeavingDuringASearchReturnsWithinOneFrame) {
  // The search's clock moves 1 ms at every read, so its time passes only as it works, and
  // its third read (inside the search, or inside the wait of a move decided by rule) holds
  // until the stop has begun. The return time is measured on that clock: the stop may
  // cost the search a read or two, never the rest of its 6 s budget.
  constexpr std::int64_t kFrameMillis = 16;
  const struct {
    const char* what;
    std::vector<int> seatCards;
    bool searched;
  } cases[] = {{"a searched move", {1, 5, 30}, true}, {"a move decided by rule", {20}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::RefPtr<GamePlayScene> table = GamePlayScene::createScene();
    gamefixtures::HandSetup setup = smallHand(1);
    setup.hands[1] = c.seatCards;
    table->gameState = gamefixtures::makeHand(setup);
    table->gameState.thinkTime = 6.0f;
    table->gameState.minThinkTime = 1.0f;
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    int reads = 0;  // worker thread only
    table->search.setClock([&] {
      if (++reads == 3) {
        entered.set_value();
        released.wait();
      }
      clock.advanceMillis(1);
      return clock.steadyMillis();
    });
    table->search.setSleep([](std::int64_t) {});
    table->startMove(table->gameState);
    entered.get_future().wait();
    EXPECT_TRUE(table->thinking);

    const std::int64_t leftAt = clock.steadyMillis();
    std::future<void> ended = std::async(std::launch::async, [&table] { table->GameEnd(); });
    while (table->running) std::this_thread::yield();
    release.set_value();
    ended.get();

    EXPECT_LE(clock.steadyMillis() - leftAt, kFrameMillis);
    EXPECT_EQ(table->search.getLastMoveReport().searched, c.searched);
    EXPECT_FALSE(table->thinkThread.joinable());
    EXPECT_FALSE(table->thinking);
    EXPECT_FALSE(table->moveReady) << "a table being left publishes no move";
  }
}

TEST_F(GamePlaySceneWorkerThreaded, LeavingWhileTheWorkerWaitsJoinsIt) {
  scene->GameEnd();
  EXPECT_FALSE(scene->running);
  EXPECT_FALSE(scene->thinkThread.joinable());
  scene->GameEnd();  // a second stop does nothing
  EXPECT_FALSE(scene->thinkThread.joinable());
}

TEST_F(GamePlaySceneWorkerThreaded, FastModeHandsARuleDecidedMoveOverWithoutWaiting) {
  // A lone card is decided by rule; the search then waits out the minimum think time on
  // its clock, which the sleep below moves on.
  const struct {
    const char* mode;
    bool fast;
    std::int64_t minWaited, maxWaited;
  } cases[] = {{"normal", false, 1000, 1001}, {"fast", true, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    gamefixtures::HandSetup setup = smallHand(1);
    setup.hands[1] = {20};
    putHand(setup);
    std::int64_t waited = 0;  // read only after the publish
    scene->search.setSleep([&](std::int64_t millis) {
      waited += millis;
      clock.advanceMillis(millis);
    });
    if (c.fast)
      scene->scrollGameFast();
    else
      scene->setNormalGameSpeed();
    scene->startMove(scene->gameState);
    ASSERT_TRUE(waitForMoveReady());
    EXPECT_GE(waited, c.minWaited);
    EXPECT_LE(waited, c.maxWaited);
    EXPECT_EQ(scene->thinkResult, std::vector<int>{20});
    scene->moveReady = false;
  }
}

TEST_F(GamePlaySceneWorkerThreaded, TheLevelSetsTheThinkTimeAndANewHandDropsEveryRequest) {
  const struct {
    int level;
    float seconds;
  } cases[] = {{0, 2.0f}, {1, 4.0f}, {2, 6.0f}, {-1, 2.0f}, {7, 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    GameSettings::SelectedGameLevel = c.level;
    scene->GameEnd();  // no worker may take the request made below
    {
      std::lock_guard<std::mutex> lock(scene->thinkMutex);
      scene->thinkRequested = true;
    }
    scene->moveReady = true;
    scene->thinking = true;
    scene->resetThinkForNewHand();
    EXPECT_FLOAT_EQ(scene->levelThinkTime, c.seconds);
    EXPECT_FLOAT_EQ(scene->gameState.thinkTime, c.seconds);
    EXPECT_FALSE(scene->moveReady);
    EXPECT_FALSE(scene->thinking);
    EXPECT_TRUE(scene->running);
    EXPECT_FALSE(requestPending());
  }
  GameSettings::SelectedGameLevel = 0;
}

TEST_F(GamePlaySceneWorkerThreaded, SpeedModesSetTheBudgetsAndTheCardFlight) {
  GameSettings::SelectedGameLevel = 2;
  scene->resetThinkForNewHand();
  scene->scrollGameFast();
  EXPECT_FLOAT_EQ(scene->cardMoveTime, 0.125f);
  EXPECT_FLOAT_EQ(scene->gameState.thinkTime, 0.3f);
  EXPECT_FLOAT_EQ(scene->gameState.minThinkTime, 0.0f);

  scene->setNormalGameSpeed();
  EXPECT_FLOAT_EQ(scene->cardMoveTime, 0.2f);
  EXPECT_FLOAT_EQ(scene->gameState.thinkTime, 6.0f);
  EXPECT_FLOAT_EQ(scene->gameState.minThinkTime, 1.0f);
  GameSettings::SelectedGameLevel = 0;
}

}  // namespace
