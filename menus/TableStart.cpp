/*
 * Creates the table before touching the running scene, so a failed creation leaves that scene in
 * place, and sets the tag before handing the table to the director.
 */
#include "menus/TableStart.h"

#include "foundation/GameScenes.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/SceneRegistry.h"

namespace TableStart {

platform::RefPtr<platform::Scene> replaceMenuByTable(int tag) {
  platform::RefPtr<platform::Scene> table = platform::SceneRegistry::create(GameScenes::kTable);
  if (!table) {
    platform::Log::warning("the game table could not be created");
    return nullptr;
  }
  table->setTag(tag);
  platform::Director::shared().replaceScene(table, 0.05f);
  return table;
}

}  // namespace TableStart
