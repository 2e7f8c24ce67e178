/*
 * Checks that starting a table from the menu returns the new scene already tagged, and that the
 * menu stays on as the outgoing scene until the fade is over.
 */
#include "menus/TableStart.h"

#include <gtest/gtest.h>

#include "platform/Director.h"
#include "table/GamePlayScene.h"
#include "tests/menus/OptionsTestScene.h"

namespace {

using platform::Director;

class TableStartTest : public menus_testing::OptionsTestScene {};

TEST_F(TableStartTest, ReplacesTheMenuByATaggedTableThroughAShortFade) {
  platform::RefPtr<platform::Scene> table =
      TableStart::replaceMenuByTable(GamePlayScene::kResumeTag);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->tag(), GamePlayScene::kResumeTag);
  EXPECT_TRUE(Director::shared().isSceneChangePending());
  stepFrames(1, 0.001);
  EXPECT_EQ(Director::shared().runningScene(), table.get());
  EXPECT_EQ(Director::shared().outgoingScene(), scene.get());
  // The fade through black lasts 0.05 s.
  stepFrames(1, 0.048);
  // 0.001 + 0.048 leaves the fade at 0.049 s; the next 0.002 s takes it past its end.
  EXPECT_NE(Director::shared().outgoingScene(), nullptr);
  stepFrames(1, 0.002);
  EXPECT_EQ(Director::shared().outgoingScene(), nullptr);
}

}  // namespace
