#pragma once
// Fixture of the blade tests: a running scene holding one blade layer made from a blade
// picture placed in a quarter of its sheet's texture, new-player settings (effects on,
// blade 0) and the particle frames of the asset manifest.

#include <gtest/gtest.h>

#include "foundation/GameSettings.h"
#include "platform/Director.h"
#include "platform/InputDispatcher.h"
#include "platform/Scene.h"
#include "platform/SpriteFrameCache.h"
#include "tests/support/PlatformTest.h"
#include "widgets/BasicBlade.h"

class BladeTestScene : public platform::testing::PlatformTest {
 protected:
  static constexpr const char* kBladeFrame = "blade_tile_3.png";
  // Where the picture lies in the texture.
  static constexpr platform::Vec2 kTexBottomLeft{0.5f, 0.25f};
  static constexpr platform::Vec2 kTexTopRight{0.75f, 0.5f};

  BladeTestScene() {
    GameSettings::LoadGame();
    platform::SpriteFrameCache& cache = platform::SpriteFrameCache::shared();
    frame = platform::SpriteFrame::create(kBladeFrame, {32, 64}, "blades/blade.plist");
    frame->setTexturePlacement(kTexBottomLeft, kTexTopRight, false);
    cache.addSpriteFrame(frame);
    cache.addSpriteFramesWithFile("gamestate/bladeparticles.plist");
    scene = platform::Scene::create();
    platform::Director::shared().runWithScene(scene);
  }

  // Adds a blade layer made from frameName to the running scene (which builds it).
  BasicBlade& addBlade(const char* frameName = kBladeFrame) {
    auto layer = platform::makeRef<BasicBlade>(frameName);
    scene->addChild(layer, 1001);
    return *layer;
  }

  platform::InputDispatcher& input() { return platform::InputDispatcher::shared(); }

  platform::RefPtr<platform::SpriteFrame> frame;
  platform::RefPtr<platform::Scene> scene;
};
