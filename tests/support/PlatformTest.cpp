#include "tests/support/PlatformTest.h"

#include "platform/AssetManifest.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "platform/HostBridge.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/MessageBox.h"
#include "platform/RandomEngine.h"
#include "platform/SpriteFrameCache.h"
#include "platform/TickCounter.h"

namespace platform::testing {

void resetPlatformServices() {
  MainThread::discardPending();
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
  Log::clear();
}

PlatformTest::PlatformTest() { resetPlatformServices(); }

PlatformTest::~PlatformTest() { resetPlatformServices(); }

}  // namespace platform::testing
