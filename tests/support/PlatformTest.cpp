/*
 * Puts the shared services into one known state, both before and after each test. The fixture's
 * constructor and destructor run the same reset, so a test neither inherits state from the one
 * before nor leaves any behind. Frames advance only when a test steps them.
 */
#include "tests/support/PlatformTest.h"

#include "platform/ActionManager.h"
#include "platform/AssetManifest.h"
#include "platform/AudioEngine.h"
#include "platform/Director.h"
#include "platform/FileUtils.h"
#include "platform/HostBridge.h"
#include "platform/InputDispatcher.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/MessageBox.h"
#include "platform/RandomEngine.h"
#include "platform/Renderer.h"
#include "platform/SceneRegistry.h"
#include "platform/SpriteFrameCache.h"
#include "platform/TextureKey.h"
#include "platform/TickCounter.h"
#include "platform/View.h"

namespace platform::testing {

void resetPlatformServices() {
  Director& director = Director::shared();
  director.reset();
  InputDispatcher::shared().reset();
  Renderer::shared().reset();
  ActionManager::shared().clear();
  director.setActionService(&ActionManager::shared());
  auto view = std::make_unique<View>("", View::kDefaultFrameSize);
  view->setDesignResolutionSize(1280, 768, ResolutionPolicy::FixedHeight);
  director.setView(std::move(view));
  View::setContextAttributes({});
  TextureKey::clear();
  MainThread::discardPending();
  SceneRegistry::clear();
  UserDefault::install(std::make_unique<UserDefault>());
  RandomEngine::shared().seed(RandomEngine::kDefaultSeed);
  RandomEngine::shared().clearScript();
  HostBridge& host = HostBridge::shared();
  host.clearCalls();
  host.offerDefaultMethods();
  AudioEngine::shared().reset();
  MessageBox::clear();
  TickCounter::reset();
  FileUtils::shared().setSearchPaths({});
  SpriteFrameCache::shared().removeSpriteFrames();
  AssetManifest::shared().loadFile(AssetManifest::defaultLocation());
  // Comes last so that anything the steps above write to the log is dropped too.
  Log::clear();
}

// The clock member is built before this body runs, so the reset already happens under manual time.
PlatformTest::PlatformTest() { resetPlatformServices(); }

void PlatformTest::stepFrames(int count, double dt) {
  for (int i = 0; i < count; ++i) {
    clock.advanceSeconds(dt);
    Director::shared().step(dt);
  }
}

// Members of derived fixtures are gone by now, but the manual clock is still installed, since
// members are destroyed after this body.
PlatformTest::~PlatformTest() { resetPlatformServices(); }

}  // namespace platform::testing
