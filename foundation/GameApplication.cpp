/*
 * Carries the game through the host's start, background and foreground calls. Start-up builds on
 * its own order: the view exists before its frame height is read, that height picks one resource
 * row, and the row sets content scale, firework scale and search path before the scene factory
 * runs. Going to the background and coming back mirror each other around the settings store.
 */
#include "foundation/GameApplication.h"

#include <memory>
#include <string>
#include <utility>

#include "foundation/GameSettings.h"
#include "platform/AudioEngine.h"
#include "platform/Director.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/TextureKey.h"
#include "platform/View.h"

using platform::Director;

GameApplication::GameApplication(SceneFactory firstScene) : firstScene(std::move(firstScene)) {}

GameApplication::~GameApplication() { platform::AudioEngine::shared().end(); }

void GameApplication::initContextAttributes() {
  platform::View::setContextAttributes({8, 8, 8, 8, 24, 8});
}

// Both comparisons are strict, so a frame exactly as high as a row still uses that row: 480 gives
// small, 481 to 768 medium, 769 and more large.
const GameApplication::tagResource& GameApplication::resourceForFrameHeight(float height) {
  if (height > mediumResource.size.height) return largeResource;
  if (height > smallResource.size.height) return mediumResource;
  return smallResource;
}

bool GameApplication::applicationDidFinishLaunching() {
  Director& director = Director::shared();
  if (!director.view()) {
    director.setView(std::make_unique<platform::View>(std::string(kWindowTitle)));
  }
  // Loaded before the scene factory runs, so the first scene is built from the stored settings and
  // not from the initial values.
  GameSettings::LoadGame();
  director.setAnimationInterval(1.0 / 60);

  platform::View& view = *director.view();
  const platform::Size design = designResolutionResource.size;
  view.setDesignResolutionSize(design.width, design.height,
                               platform::ResolutionPolicy::FixedHeight);

  const tagResource& bucket = resourceForFrameHeight(view.frameSize().height);
  // Relates the art's height to the design height: 480 / 768 = 0.625 for small, 1 for medium, 1080
  // / 768 = 1.40625 for large.
  director.setContentScaleFactor(bucket.size.height / design.height);
  // Compares addresses, which works because the lookup returns a reference to one of the static
  // rows; returning a copy would make every frame size end at 0.75.
  GameSettings::SharedFireworkScale = &bucket == &largeResource    ? 1.5f
                                      : &bucket == &mediumResource ? 1.0f
                                                                   : 0.75f;
  platform::FileUtils& files = platform::FileUtils::shared();
  files.setSearchPaths({std::string(bucket.directory)});
  files.addSearchPath("shared");

  platform::TextureKey::registerFromSettings();

  platform::RefPtr<platform::Scene> scene = firstScene ? firstScene() : nullptr;
  if (!scene) {
    platform::Log::error("start-up: the first scene could not be made");
    return false;
  }
  director.runWithScene(scene);
  // Sound effects are on after every start, whatever was saved.
  GameSettings::EnableEffects = true;
  return true;
}

void GameApplication::applicationDidEnterBackground() {
  Director::shared().stopAnimation();
  GameSettings::SaveGame();
  platform::AudioEngine& audio = platform::AudioEngine::shared();
  audio.pauseBackgroundMusic();
  audio.pauseAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
  Director::shared().startAnimation();
  // Overwrites the persisted globals with the store's values, so a change made to one after the
  // save in applicationDidEnterBackground() is lost here. It also brings the bonus countdown up to
  // date with the time spent away.
  GameSettings::LoadGame();
  platform::AudioEngine& audio = platform::AudioEngine::shared();
  audio.resumeBackgroundMusic();
  audio.resumeAllEffects();
}
