#pragma once
// The first scene: the loading look while the game's 37 sprite sheets go into the
// sprite-frame cache, one sheet a frame, the bar advancing after each; then it replaces
// itself by the main menu tagged for an immediate build. Made by the application's
// start-up through createScene(); owned by the director. Main thread only.

#include <string>
#include <vector>

#include "platform/LoadingBar.h"
#include "platform/Scene.h"

class LoadingFirstLayer : public platform::Scene {
 public:
  // A new loading scene, initialised; null when it cannot be made.
  static platform::RefPtr<LoadingFirstLayer> createScene();

  // Appends the sheet files to resourceFiles, in load order.
  void addResources();
  // Adds every frame of the sheet to the sprite-frame cache; an unreadable sheet adds
  // nothing and still counts as loaded.
  void loadResources(std::string file);
  // The bar at loadedCount of the sheets, in per cent.
  void UpdateLoadingState();
  // Replaces this scene by a new main menu that builds itself at once.
  void loadResourcesDoneCallback();

  void update(float dt) override;

  int loadedSheets() const { return loadedCount; }
  const std::vector<std::string>& sheets() const { return resourceFiles; }
  platform::LoadingBar* bar() const { return progressBar; }

  std::string_view typeName() const override { return "LoadingFirstLayer"; }

 protected:
  void build() override;

 private:
  int loadedCount = 0;
  std::vector<std::string> resourceFiles;
  platform::LoadingBar* progressBar = nullptr;
};
