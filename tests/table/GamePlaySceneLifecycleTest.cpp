#include <gtest/gtest.h>

#include "foundation/GameSettings.h"
#include "platform/Director.h"
#include "table/GamePlayScene.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/TableAssets.h"

namespace {

// Every table scene starts its worker thread, so these suites run under TSan too.
class GamePlaySceneLifecycleThreaded : public platform::testing::PlatformTest {
 protected:
  GamePlaySceneLifecycleThreaded() {
    GameSettings::LoadGame();
    platform::testing::loadAllSpriteSheets();
  }
};

TEST_F(GamePlaySceneLifecycleThreaded, CreatesWithTheTableDefaultsAndStepsFrames) {
  platform::RefPtr<GamePlayScene> scene = GamePlayScene::createScene();
  ASSERT_TRUE(scene);
  EXPECT_TRUE(scene->running);
  EXPECT_FALSE(scene->thinking);
  EXPECT_FALSE(scene->moveReady);
  EXPECT_EQ(scene->gameMode, 1);
  EXPECT_FLOAT_EQ(scene->levelThinkTime, 2.0f);
  EXPECT_FLOAT_EQ(scene->cardMoveTime, 0.2f);
  EXPECT_EQ(scene->jackpotDivisor, 4);
  EXPECT_FLOAT_EQ(scene->interstitialCountdown, 180.0f);
  EXPECT_TRUE(scene->thinkThread.joinable());

  platform::Director::shared().runWithScene(scene);
  stepFrames(30);
  EXPECT_EQ(scene->tablePhase, 0);
  EXPECT_NEAR(scene->interstitialCountdown, 180.0f - 0.5f, 1e-3);
}

}  // namespace
