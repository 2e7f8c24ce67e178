#include "menus/TableStart.h"

#include "platform/Director.h"
#include "platform/Log.h"
#include "table/GamePlayScene.h"

namespace TableStart {

bool replaceMenuByTable(int tag) {
  platform::RefPtr<GamePlayScene> table = GamePlayScene::createScene();
  if (!table) {
    platform::Log::warning("the game table could not be created");
    return false;
  }
  table->setTag(tag);
  platform::Director::shared().replaceScene(table, 0.05f);
  return true;
}

}  // namespace TableStart
