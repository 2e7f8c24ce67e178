#pragma once
// Fixture for drawing tests on scenes a test builds: the platform's services reset and a
// 1280 x 768 host whose view has the game's design resolution, 1280 x 768 fixed to the
// height.

#include "platform/Director.h"
#include "platform/Scene.h"
#include "platform/View.h"
#include "tests/desktop/HostDriver.h"
#include "tests/support/PlatformTest.h"

namespace desktop_testing {

class DesktopTest : public platform::testing::PlatformTest {
 protected:
  DesktopTest() { openWindow({1280, 768}); }

  void openWindow(platform::Size size) {
    driver.open(size);
    platform::Director::shared().view()->setDesignResolutionSize(
        1280, 768, platform::ResolutionPolicy::FixedHeight);
  }
  // A new scene run at once, black behind whatever the test adds.
  platform::Scene& runScene() {
    scene = platform::Scene::create();
    platform::Director::shared().runWithScene(scene);
    return *scene;
  }

  HostDriver driver{clock};
  platform::RefPtr<platform::Scene> scene;
};

}  // namespace desktop_testing
