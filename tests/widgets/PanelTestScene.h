#pragma once
// Fixture for the panel and small-widget tests: a running scene, the settings globals that
// the widgets read and write put back after each test, and helpers to add a widget to the
// scene (which builds it) and to find what is shown.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "foundation/GameSettings.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/NodeSnapshot.h"
#include "platform/NodeVisibility.h"
#include "platform/Scene.h"
#include "platform/SpriteFrameCache.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/SceneProbe.h"

namespace widgets_testing {

class PanelTestScene : public platform::testing::PlatformTest {
 protected:
  PanelTestScene() : scene(platform::Scene::create()) {
    platform::Director::shared().runWithScene(scene);
    for (const char* sheet : {"gamestate/gamestate.plist", "morechip/morechip.plist"}) {
      platform::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }
    GameSettings::EnableEffects = true;
    GameSettings::SelectedLanguage = 0;
  }
  ~PanelTestScene() override {
    EXPECT_EQ(platform::Log::count("missing asset"), 0u)
        << "a picture the widgets name is not in the assets";
    GameSettings::EnableEffects = saved.effects;
    GameSettings::SelectedLanguage = saved.language;
    GameSettings::PlayButtonOnRight = saved.playOnRight;
    GameSettings::OneHandEnabled = saved.oneHand;
    GameSettings::PlayPassButtonRight = saved.playPassRight;
  }

  // Adds the widget to the running scene at the visible centre, which builds it.
  template <typename T>
  T* addCentred(platform::RefPtr<T> widget, int z = 0) {
    const platform::Size v = platform::Director::shared().visibleSize();
    widget->setPosition(v.width / 2, v.height / 2);
    scene->addChild(widget, z);
    return widget.get();
  }

  // Whether a node shows picture and is seen (it and its ancestors visible).
  static bool isShowing(std::string_view picture) {
    return platform::testing::centreOfPicture(picture).has_value();
  }

  platform::RefPtr<platform::Scene> scene;

 private:
  struct Saved {
    bool effects = GameSettings::EnableEffects;
    int language = GameSettings::SelectedLanguage;
    bool playOnRight = GameSettings::PlayButtonOnRight;
    bool oneHand = GameSettings::OneHandEnabled;
    bool playPassRight = GameSettings::PlayPassButtonRight;
  } saved;
};

}  // namespace widgets_testing
