/*
 * Hands the scene registry two names, each with a captureless lambda that calls the scene class's
 * createScene, so registering does not itself build a scene.
 */
#include "table/GameSceneRegistration.h"

#include "foundation/GameScenes.h"
#include "menus/MainMenuScene.h"
#include "platform/SceneRegistry.h"
#include "table/GamePlayScene.h"

void registerGameScenes() {
  platform::SceneRegistry::add(std::string(GameScenes::kMainMenu), [] {
    return platform::RefPtr<platform::Scene>(MainMenuScene::createScene());
  });
  platform::SceneRegistry::add(std::string(GameScenes::kTable), [] {
    return platform::RefPtr<platform::Scene>(GamePlayScene::createScene());
  });
}
