/*
 * Launches GameApplication on the platform test services and checks what it leaves in the
 * director, the view, the audio engine and the GameSettings globals. The fixture hands the
 * application a scene factory that records its result, so a test can compare the running scene
 * with the one made. Frame size, view and stored values have to be in place before launch, which
 * acts on them. Going to the background and back carries the settings through the store.
 */
#include "foundation/GameApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/GameSettings.h"
#include "platform/AudioEngine.h"
#include "platform/Director.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/View.h"
#include "tests/support/PlatformTest.h"

namespace {

using platform::Director;
using platform::RefPtr;
using platform::Scene;

class GameApplicationTest : public platform::testing::PlatformTest {
 protected:
  // The settings are namespace globals that outlive a test, so they are reloaded both before and
  // after each one.
  GameApplicationTest() { GameSettings::LoadGame(); }
  ~GameApplicationTest() override {
    // Members are destroyed only after this body, so without the explicit reset the application
    // would still be alive during the reload.
    app.reset();
    GameSettings::LoadGame();
  }

  // An application whose first scene is a plain scene counted in scenesMade.
  GameApplication& makeApp() {
    // The factory captures the fixture and must not outlive it. On a second call the new
    // application is constructed before the assignment destroys the old one.
    app = std::make_unique<GameApplication>([this] {
      ++scenesMade;
      firstScene = Scene::create();
      return firstScene;
    });
    return *app;
  }
  static void setFrameHeight(float height) {
    // Keeps a 16:9 frame, so a height of 720 gives a width of 1280.
    Director::shared().view()->setFrameSize({height * 16 / 9, height});
  }

  std::unique_ptr<GameApplication> app;
  RefPtr<Scene> firstScene;
  int scenesMade = 0;
};

TEST_F(GameApplicationTest, ChoosesTheBucketByFrameHeight) {
  struct Case {
    float height;
    const char* folder;
    float contentScale;
    float fireworkScale;
  };
  // Heights sit on both sides of each limit: 769 is large and 768 medium, 481 is medium and 480
  // small. The scale belongs to the bucket, not the exact height, so 769 and 1080 share 1080 /
  // 768.
  const Case cases[] = {
      {1080, "large", 1080.0f / 768, 1.5f}, {769, "large", 1080.0f / 768, 1.5f},
      {768, "medium", 1.0f, 1.0f},          {720, "medium", 1.0f, 1.0f},
      {481, "medium", 1.0f, 1.0f},          {480, "small", 0.625f, 0.75f},
      {320, "small", 0.625f, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    setFrameHeight(c.height);
    ASSERT_TRUE(makeApp().launch());
    EXPECT_FLOAT_EQ(Director::shared().contentScaleFactor(), c.contentScale);
    EXPECT_FLOAT_EQ(GameSettings::SharedFireworkScale, c.fireworkScale);
    EXPECT_EQ(platform::FileUtils::shared().searchPaths(),
              (std::vector<std::string>{c.folder, "shared"}));
    // The design height always fills the frame; the width follows its aspect.
    EXPECT_EQ(Director::shared().winSize().height, 768);
    // Search paths and scale are shared state, so each case needs fresh services or it could pass
    // on the previous one's values.
    platform::testing::resetPlatformServices();
  }
  EXPECT_FLOAT_EQ(1080.0f / 768, 1.40625f);
}

TEST_F(GameApplicationTest, StartUpRunsTheFirstSceneAtSixtyFramesASecond) {
  GameApplication& application = makeApp();
  EXPECT_EQ(platform::Application::instance(), &application);
  ASSERT_TRUE(application.launch());
  EXPECT_EQ(scenesMade, 1);
  EXPECT_EQ(Director::shared().runningScene(), firstScene.get());
  EXPECT_DOUBLE_EQ(Director::shared().animationInterval(), 1.0 / 60);
  EXPECT_EQ(platform::View::contextAttributes(), (platform::ContextAttributes{8, 8, 8, 8, 24, 8}));
  EXPECT_EQ(Director::shared().view()->resolutionPolicy(), platform::ResolutionPolicy::FixedHeight);
}

TEST_F(GameApplicationTest, MakesAWindowOnlyWhenThereIsNone) {
  ASSERT_TRUE(makeApp().launch());
  EXPECT_EQ(Director::shared().view()->title(), "") << "the host's view stays";
  platform::testing::resetPlatformServices();

  // Dropping the view has to follow the reset and precede the launch, so that launch finds none
  // and makes a titled one.
  Director::shared().setView(nullptr);
  ASSERT_TRUE(makeApp().launch());
  ASSERT_NE(Director::shared().view(), nullptr);
  EXPECT_EQ(Director::shared().view()->title(), "Quorvan - Mabrisk - Pivra");
}

TEST_F(GameApplicationTest, SoundEffectsAreOnAfterEveryStartButAPauseKeepsTheChoice) {
  GameSettings::EnableEffects = false;
  GameSettings::SaveGame();
  GameApplication& application = makeApp();
  ASSERT_TRUE(application.launch());
  EXPECT_TRUE(GameSettings::EnableEffects) << "a cold start turns them on";

  GameSettings::EnableEffects = false;
  application.enterBackground();
  EXPECT_FALSE(Director::shared().isAnimating());
  // The fallback is true, so a missing key would fail here; only a saved false passes.
  EXPECT_FALSE(store().getBool("settings_game_enable_effect", true));
  GameSettings::EnableEffects = true;  // what a reload must overwrite
  application.enterForeground();
  EXPECT_TRUE(Director::shared().isAnimating());
  EXPECT_FALSE(GameSettings::EnableEffects);
}

TEST_F(GameApplicationTest, BackgroundSavesAndPausesTheSoundForegroundReloadsAndResumes) {
  GameApplication& application = makeApp();
  ASSERT_TRUE(application.launch());
  platform::AudioEngine& audio = platform::AudioEngine::shared();
  // Music has to be playing first, or the later check that it stopped would prove nothing.
  audio.playBackgroundMusic("Sounds/music.mp3");

  GameSettings::TotalHumanChip = 123456;
  application.enterBackground();
  EXPECT_TRUE(audio.areEffectsPaused());
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_EQ(store().getString("game_human_total_chip"), "123456");
  EXPECT_FALSE(Director::shared().step(1.0 / 60)) << "the frame loop is stopped";

  // Changing the store while in the background tells a reload from a kept value: 123456 must
  // become 42.
  store().setString("game_human_total_chip", "42");
  application.enterForeground();
  EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(42));
  EXPECT_FALSE(audio.areEffectsPaused());
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_TRUE(Director::shared().step(1.0 / 60));

  app.reset();
  EXPECT_TRUE(audio.isEnded()) << "the application shuts the audio engine down";
}

TEST_F(GameApplicationTest, StartUpFailsWhenTheFirstSceneCannotBeMade) {
  GameApplication application([] { return RefPtr<Scene>(); });
  EXPECT_FALSE(application.launch());
  EXPECT_EQ(Director::shared().runningScene(), nullptr);
  EXPECT_EQ(platform::Log::count("the first scene could not be made"), 1u);
}

}  // namespace
