#include <gtest/gtest.h>

#include "foundation/GameSettings.h"
#include "menus/LoadingLayer.h"
#include "menus/MainMenuScene.h"
#include "platform/Director.h"
#include "platform/HostBridge.h"
#include "platform/InputDispatcher.h"
#include "platform/MenuItemToggle.h"
#include "tests/table/HumanFirstMove.h"
#include "tests/table/TableShellTest.h"

namespace {

using platform::Director;
using platform::RefPtr;

class GamePlaySceneLifecycleThreaded : public TableShellTest {};

// The scene has not entered the stage yet, so these are the values set at creation. The worker
// already runs, but no search is under way and no move is waiting.
TEST_F(GamePlaySceneLifecycleThreaded, CreatesWithTheTableDefaultsAndItsWorkerRunning) {
  ASSERT_TRUE(scene);
  EXPECT_TRUE(scene->running);
  EXPECT_FALSE(scene->thinking);
  EXPECT_FALSE(scene->moveReady);
  EXPECT_EQ(scene->tablePhase, 0);
  EXPECT_EQ(scene->gameMode, 1);
  EXPECT_EQ(scene->deckMode, 0);
  EXPECT_FLOAT_EQ(scene->levelThinkTime, 2.0f);
  EXPECT_FLOAT_EQ(scene->cardMoveTime, 0.2f);
  EXPECT_EQ(scene->jackpotDivisor, 4);
  EXPECT_FLOAT_EQ(scene->interstitialCountdown, 180.0f);
  EXPECT_TRUE(scene->thinkThread.joinable());
  EXPECT_TRUE(scene->isUpdateScheduled());
  EXPECT_TRUE(platform::InputDispatcher::shared().isAttached(scene->keyListener.get()));
}

TEST_F(GamePlaySceneLifecycleThreaded, EnteringMeasuresTheTableAndFadesTheLoadingOverlayIn) {
  Director::shared().runWithScene(scene);
  EXPECT_EQ(scene->visibleSize.width, 1280);
  EXPECT_EQ(scene->visibleSize.height, 768);
  EXPECT_EQ(scene->tableCentre, platform::Vec2(640, 384));
  ASSERT_TRUE(scene->loadingLayer);
  EXPECT_EQ(scene->loadingLayer->parent(), scene.get());
  EXPECT_EQ(scene->loadingLayer->localZOrder(), GamePlayScene::kLoadingLayerZ);
  EXPECT_TRUE(scene->loadingLayer->isCascadeOpacityEnabled());
  EXPECT_TRUE(scene->loadingLayer->isCascadeColorEnabled());
  // One action holds both steps in sequence, so the set-up cannot start before the fade is over.
  EXPECT_EQ(scene->loadingLayer->numberOfRunningActions(), 1u);  // the fade, then the set-up
  // Stopping the action keeps the set-up from following, and the test ends with the overlay alone.
  scene->loadingLayer->stopAllActions();
}

TEST_F(GamePlaySceneLifecycleThreaded, AResumeTagWithoutASavedHandDealsANewHand) {
  scene->setTag(GamePlayScene::kResumeTag);
  runScene();
  // The tag is cleared even though there was no hand to resume.
  EXPECT_EQ(scene->tag(), platform::Node::kNoTag);
}

TEST_F(GamePlaySceneLifecycleThreaded, LeavingTheStageStopsAndJoinsTheWorker) {
  runScene();
  stepFrames(3);
  Director::shared().replaceScene(platform::Scene::create(), 0.1f);
  EXPECT_TRUE(scene->thinkThread.joinable());  // still on the stage during the fade
  // Ten frames are about 0.17 s, past the 0.1 s fade, after which the old scene leaves the stage
  // and joins its worker.
  stepFrames(10);
  EXPECT_FALSE(scene->running);
  EXPECT_FALSE(scene->thinkThread.joinable());
}

// A scene that never enters the stage never leaves it either, so joining the worker falls to its
// destruction.
TEST_F(GamePlaySceneLifecycleThreaded, ASceneThatNeverRanStopsItsWorkerWhenDestroyed) {
  RefPtr<GamePlayScene> unused = GamePlayScene::createScene();
  ASSERT_TRUE(unused);
  EXPECT_TRUE(unused->thinkThread.joinable());
  unused.reset();  // would end the process if the thread were still joinable
}

class GamePlaySceneBackKeyThreaded : public TableShellTest {
 protected:
  GamePlaySceneBackKeyThreaded() { openTable(); }

  // Runs the scene with a stand-in side column: the arrow, the leave toggle and two items.
  void openTable() {
    runScene();
    scene->menuMoveButton = platform::MenuItem::create();
    scene->addChild(scene->menuMoveButton, 2000);
    scene->leaveToggle = platform::MenuItemToggle::create(
        {platform::MenuItem::create(), platform::MenuItem::create()},
        [this](platform::MenuItem*) { scene->backButtonCallback(); });
    scene->addChild(scene->leaveToggle, 2000);
    for (float x : {-100.0f, -50.0f}) {
      RefPtr<platform::Node> item = platform::Node::create();
      item->setPosition(x, 700);
      scene->addChild(item, 2000);
      scene->sideMenuItems.push_back(item);
    }
    scene->sideMenuShift = 200;
  }

  // A leave makes one HideBannerAds call, so this counts the leaves carried out, not the key
  // presses.
  std::size_t bannerHides() { return platform::HostBridge::shared().callCount("HideBannerAds"); }
  void backKey() { platform::InputDispatcher::shared().backKey(); }
};

TEST_F(GamePlaySceneBackKeyThreaded, TheFirstPressSlidesTheSideColumnOpenAndLeavesAfterIt) {
  backKey();
  EXPECT_TRUE(scene->sideMenuOpen);
  stepFrames(14);  // just short of 0.25 s
  EXPECT_EQ(bannerHides(), 0u);
  EXPECT_EQ(scene->leaveToggle->selectedIndex(), 0u);

  // Sixteen frames in all are about 0.27 s, so the slide has ended and the leave that waited for
  // it has run.
  stepFrames(2);
  EXPECT_FLOAT_EQ(scene->menuMoveButton->rotation(), 180.0f);
  EXPECT_FLOAT_EQ(scene->sideMenuItems[0]->positionX(), 100.0f);
  EXPECT_FLOAT_EQ(scene->sideMenuItems[1]->positionX(), 150.0f);
  EXPECT_EQ(scene->leaveToggle->selectedIndex(), 1u);
  EXPECT_EQ(bannerHides(), 1u);
  EXPECT_NE(dynamic_cast<MainMenuScene*>(Director::shared().runningScene()), nullptr);
  EXPECT_EQ(Director::shared().runningScene()->tag(), platform::Node::kNoTag);

  stepFrames(20);  // the fade ends; the table left the stage
  EXPECT_FALSE(scene->thinkThread.joinable());
}

// No frame is stepped after the press: with the column already open there is no slide to wait for.
TEST_F(GamePlaySceneBackKeyThreaded, WithTheSideColumnOpenThePressLeavesAtOnce) {
  scene->sideMenuOpen = true;
  backKey();
  EXPECT_EQ(scene->leaveToggle->selectedIndex(), 1u);
  EXPECT_EQ(bannerHides(), 1u);
}

TEST_F(GamePlaySceneBackKeyThreaded, PressesWhileTheTableIsLeavingChangeNothing) {
  backKey();
  backKey();  // before the column has slid open: leaves at once
  EXPECT_EQ(bannerHides(), 1u);
  stepFrames(1);  // the fade to the menu starts
  platform::Scene* menu = Director::shared().runningScene();
  ASSERT_NE(menu, scene.get());
  // Together with the frame before, this makes 16, past the 0.25 s wait of the first press. Its
  // late leave must neither hide the banner again nor replace the menu.
  stepFrames(15);  // the first press's own leave comes due
  EXPECT_EQ(bannerHides(), 1u);
  EXPECT_EQ(Director::shared().runningScene(), menu);
}

TEST_F(GamePlaySceneBackKeyThreaded, OtherKeysAreIgnored) {
  platform::InputDispatcher::shared().keyReleased(platform::KeyCode::Menu);
  // Twenty frames outlast the slide, so a leave delayed behind it would show as well.
  stepFrames(20);
  EXPECT_FALSE(scene->sideMenuOpen);
  EXPECT_EQ(bannerHides(), 0u);
}

// The tag is how the menu learns that the human ran out of chips; an ordinary leave gives a menu
// without one.
TEST_F(GamePlaySceneBackKeyThreaded, ABrokeHumanReturnsToAMenuTaggedBroke) {
  scene->moveBack(true);
  stepFrames(1);
  ASSERT_NE(Director::shared().runningScene(), scene.get());
  EXPECT_EQ(Director::shared().runningScene()->tag(), MainMenuScene::kBrokeTag);
}

TEST_F(GamePlaySceneBackKeyThreaded, ADoubleChipForTheNextHandMovesToTheNextTable) {
  const struct {
    int before, after;
    int stored;  // 42: nothing stored
  } cases[] = {{1, 0, 0}, {0, 0, 42}, {-1, -1, 42}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    // The marker 42 is written before each case, so finding it afterwards proves that moveBack
    // stored nothing. Only a count of 1 is used up and saved as 0; 0 and -1 stay as they are.
    store().setInt("game_key_double_chip", 42);
    GameSettings::DoubleChipCount = c.before;
    // The first case marks the table as left; clearing the flag lets moveBack do its work again on
    // the same scene.
    scene->tableLeft = false;
    scene->moveBack(false);
    EXPECT_EQ(GameSettings::DoubleChipCount, c.after);
    EXPECT_EQ(store().getInt("game_key_double_chip", 0), c.stored);
  }
}

// The user who leaves to keep the hand finds it as it was left: no move is made during the
// slide and the fade, neither a computer's that was ready nor the human's.
TEST_F(GamePlaySceneBackKeyThreaded, OnceLeavingBeginsNoMoveIsPlayed) {
  const struct {
    const char* what;
    int toMove;
    bool byBackKey;  // else the leave toggle, which leaves without the slide
  } cases[] = {{"a computer's move ready at the back key", 1, true},
               {"a computer's move ready at the leave toggle", 1, false},
               {"the human's play after the back key", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Director::shared().reset();
    scene = GamePlayScene::createScene();
    scene->search.setIterationLimit(kSearchIterations);
    openTable();
    putHand(smallHand(c.toMove));
    scene->tablePhase = 4;
    if (c.toMove != 0) {
      scene->startMove(scene->gameState);
      ASSERT_TRUE(waitForMoveReady());
    }
    if (c.byBackKey) {
      backKey();
    } else {
      scene->backButtonCallback();
    }
    if (c.toMove == 0) {
      EXPECT_FALSE(playFirstLegalMove(*scene));
    }
    stepFrames(40);  // the slide, the fade, and the table off the stage

    EXPECT_NE(Director::shared().runningScene(), scene.get());
    EXPECT_TRUE(scene->gameState.turnHistories.empty());
    EXPECT_EQ(scene->gameState.getCurrentPlayerTurn(), c.toMove);
  }
}

}  // namespace
