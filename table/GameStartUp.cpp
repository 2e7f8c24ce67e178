/*
 * Registers the scenes before constructing the application, which receives its first scene as a
 * factory, not a built object.
 */
#include "table/GameStartUp.h"

#include "menus/LoadingFirstLayer.h"
#include "table/GameSceneRegistration.h"

std::unique_ptr<GameApplication> createGameApplication() {
  registerGameScenes();
  return std::make_unique<GameApplication>(
      [] { return platform::RefPtr<platform::Scene>(LoadingFirstLayer::createScene()); });
}
