/*
 * Makes a new table scene the running one, or leaves the menu in place when that fails.
 */
#include "menus/TableStart.h"

#include "platform/Director.h"
#include "platform/Log.h"

namespace TableStart {

platform::RefPtr<GamePlayScene> replaceMenuByTable(int tag) {
  platform::RefPtr<GamePlayScene> table = GamePlayScene::createScene();
  if (!table) {
    platform::Log::warning("the game table could not be created");
    return nullptr;
  }
  // Set before the switch, so the tag is in place when the table becomes the running scene.
  table->setTag(tag);
  platform::Director::shared().replaceScene(table, 0.05f);
  return table;
}

}  // namespace TableStart
