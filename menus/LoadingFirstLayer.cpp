/*
 * Loads the sprite sheets one per frame behind the loading look, then hands over to the main menu.
 * build() fills the list and shows an empty bar, and each update() loads the sheet at loadedCount
 * and moves the bar. The same counter is the next index and the progress, so the last sheet also
 * starts the closing fade, whose end replaces the scene.
 */
#include "menus/LoadingFirstLayer.h"

#include "menus/LoadingLayer.h"
#include "menus/MainMenuScene.h"
#include "platform/ActionInstant.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/SpriteFrameCache.h"

namespace {

// The spellings are the asset names: a space in "tables scene", and "granade".
constexpr const char* kSheets[] = {
    "fireworks/firework_0.plist",
    "fireworks/firework_1.plist",
    "fireworks/firework_2.plist",
    "fireworks/firework_3.plist",
    "fireworks/firework_4.plist",
    "fireworks/firework_5.plist",
    "fireworks/firework_6.plist",
    "background/background.plist",
    "blades/blade.plist",
    "cards/card_0.plist",
    "cards/card_1.plist",
    "cards/card_2.plist",
    "cards/card_3.plist",
    "cards/card_4.plist",
    "cards/card_5.plist",
    "cards/card_6.plist",
    "cards/card_7.plist",
    "cards/card_8.plist",
    "cardbacks/card_back.plist",
    "players/player_avatar.plist",
    "tables/gameplay_table_0.plist",
    "tables/gameplay_table_1.plist",
    "tables/gameplay_table_2.plist",
    "tables scene/table_icon.plist",
    "chest/chest.plist",
    "chest/coin.plist",
    "gamestate/gamestate.plist",
    "gamestate/coinanimation.plist",
    "gamestate/blast.plist",
    "morechip/morechip.plist",
    "loading/loading.plist",
    "surrender/surrender.plist",
    "gamestate/bladeparticles.plist",
    "gamestate/granade.plist",
    "gamestate/gunshot.plist",
    "gamestate/rocket.plist",
    "smoke/bombsmoke.plist",
};

// The pause with the full bar before the menu comes.
constexpr double kDoneFadeSeconds = 0.25;
constexpr float kMenuFadeSeconds = 0.1f;

}  // namespace

platform::RefPtr<LoadingFirstLayer> LoadingFirstLayer::createScene() {
  return platform::Node::createInitialized<LoadingFirstLayer>();
}

void LoadingFirstLayer::build() {
  scheduleUpdate();
  progressBar = LoadingLayer::buildLoadingLook(*this);
  addResources();
  loadedCount = 0;
  UpdateLoadingState();
}

void LoadingFirstLayer::addResources() {
  // Appends without clearing, so a second call would queue every sheet again.
  resourceFiles.insert(resourceFiles.end(), std::begin(kSheets), std::end(kSheets));
}

void LoadingFirstLayer::loadResources(std::string file) {
  platform::SpriteFrameCache::shared().addSpriteFramesWithFile(file);
}

void LoadingFirstLayer::UpdateLoadingState() {
  // An empty list would make the division below 0 / 0.
  if (resourceFiles.empty()) return;
  // With 37 sheets, the first one moves the bar to about 2.7 and the last to exactly 100.
  progressBar->setPercent(static_cast<float>(loadedCount) * 100.0f /
                          static_cast<float>(resourceFiles.size()));
}

void LoadingFirstLayer::update(float) {
  const int total = static_cast<int>(resourceFiles.size());
  // Updates go on arriving during the fade; this return keeps them from reading past the end of
  // the list or starting the fade again.
  if (loadedCount >= total) return;
  loadResources(resourceFiles[loadedCount]);
  // Counted after the load, so the bar shows finished sheets.
  ++loadedCount;
  UpdateLoadingState();
  if (loadedCount == total) {
    // The scene does not cascade its opacity, so the fade only holds the full bar.
    runAction(platform::Sequence::create(
        {platform::FadeOut::create(kDoneFadeSeconds),
         platform::CallBack::create([this] { loadResourcesDoneCallback(); })}));
  }
}

void LoadingFirstLayer::loadResourcesDoneCallback() {
  platform::RefPtr<MainMenuScene> menu = MainMenuScene::createScene();
  // On failure this scene stays on the screen with its full bar.
  if (!menu) {
    platform::Log::error("loading: the main menu could not be made");
    return;
  }
  // Must be set before the menu builds itself: MainMenuScene::build() reads the tag to choose
  // between building at once and building in stages under an overlay.
  menu->setTag(MainMenuScene::kImmediateBuildTag);
  platform::Director::shared().replaceScene(menu, kMenuFadeSeconds);
}
