// The game in the desktop window as a player meets it: the main menu on screen, Play
// clicked through SDL's event queue, clicks after a resize, closing the window, going to
// the background and coming back, and the escape key. Every test here may reach the
// table, whose computer players think on a worker thread.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <variant>

#include "foundation/GameSettings.h"
#include "menus/MainMenuScene.h"
#include "menus/OptionLayer.h"
#include "platform/Director.h"
#include "platform/InputDispatcher.h"
#include "platform/UserDefault.h"
#include "table/GamePlayScene.h"
#include "tests/desktop/HostDriver.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/SceneProbe.h"
#include "tests/support/TempFolder.h"

namespace {

using desktop_testing::colourDistance;
using desktop_testing::findPicture;
using desktop_testing::HostDriver;
using platform::Director;
using platform::Vec2;

constexpr const char* kPlay = "mainmenu/button-play.png";
constexpr const char* kWalletKey = "game_human_total_chip";

// A string the store file holds now, read as the next start would read it.
std::string storedString(const std::filesystem::path& file, const char* key) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto entries = platform::UserDefault::decode(text);
  if (!entries) return "(unreadable)";
  const auto found = entries->find(key);
  if (found == entries->end()) return "(absent)";
  const auto* value = std::get_if<std::string>(&found->second);
  return value ? *value : "(not a string)";
}

class DesktopGameThreaded : public platform::testing::PlatformTest {
 protected:
  DesktopGameThreaded() {
    driver.open();
    HostDriver::settleAPlayer(1000000);
  }

  MainMenuScene* menu() const { return dynamic_cast<MainMenuScene*>(Director::shared().runningScene()); }
  bool optionsShown() const { return menu() && menu()->optionsPanel()->isVisible(); }
  Vec2 playCentre() const {
    const auto centre = platform::testing::centreOfPicture(kPlay);
    EXPECT_TRUE(centre);
    return centre.value_or(Vec2{});
  }
  // The world rectangle's corners of a node's content.
  static std::array<Vec2, 4> cornersOf(const platform::Node& node) {
    const platform::Size size = node.contentSize();
    return {node.convertToWorldSpace({0, 0}), node.convertToWorldSpace({size.width, 0}),
            node.convertToWorldSpace({size.width, size.height}),
            node.convertToWorldSpace({0, size.height})};
  }

  // Play, then the options panel's Start, clicked on the main menu: to the running table,
  // whose computer players then search briefly.
  void clickPlayAndStart() {
    driver.click(playCentre());
    for (int i = 0; i < 120 && !optionsShown(); ++i) driver.runFrames(1);
    ASSERT_TRUE(optionsShown());
    driver.runFrames(30);  // the panel's opening
    const auto start = platform::testing::centreOfPicture(
        GameSettings::GetLanguageFilepath("options/btn_start_active"));
    ASSERT_TRUE(start);
    driver.click(*start);
    GamePlayScene* table = nullptr;
    for (int i = 0; i < 120 && !table; ++i) {
      driver.runFrames(1);
      table = dynamic_cast<GamePlayScene*>(Director::shared().runningScene());
    }
    ASSERT_NE(table, nullptr);
    table->search.setIterationLimit(20);
  }

  // The escape key let go: the back key.
  void pushEscape() {
    SDL_Event key{};
    key.type = SDL_KEYUP;
    key.key.windowID = driver.host().windowId();
    key.key.keysym.sym = SDLK_ESCAPE;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
  }

  // The store in a file, as the program keeps it, a settled player in it, and the game up
  // to its main menu; the file.
  std::filesystem::path startGameOnAStoreFile() {
    const auto file = storeFolder / "UserDefault.store";
    platform::UserDefault::install(std::make_unique<platform::UserDefault>(file));
    HostDriver::settleAPlayer(1000000);
    driver.startGame();
    return file;
  }

  platform::testing::TempFolder storeFolder;
  HostDriver driver{clock};
};

TEST_F(DesktopGameThreaded, TheMainMenuIsDrawnWithPlayInsideItsRectangle) {
  driver.startGame();
  driver.runFrames(10);
  platform::Node* play = findPicture(*Director::shared().runningScene(), kPlay);
  ASSERT_NE(play, nullptr);
  const auto shown = driver.shoot();
  std::set<std::uint32_t> colours(shown.pixels.begin(), shown.pixels.end());
  EXPECT_GT(colours.size(), 50u) << "a blank or flat frame";
  play->setVisible(false);
  const auto without = driver.shoot();
  play->setVisible(true);

  // Inside its rectangle the button covers what lies behind it.
  const platform::Size size = play->contentSize();
  int inside = 0;
  int differ = 0;
  for (float u = 0.2f; u <= 0.81f; u += 0.1f) {
    for (float v = 0.2f; v <= 0.81f; v += 0.15f) {
      const Vec2 world = play->convertToWorldSpace({u * size.width, v * size.height});
      ++inside;
      differ += colourDistance(HostDriver::pixelAt(shown, world),
                               HostDriver::pixelAt(without, world)) > 30;
    }
  }
  EXPECT_GT(differ, inside * 3 / 4);
  // Around it nothing changes.
  const std::array<Vec2, 4> corners = cornersOf(*play);
  const float margin = 4;
  for (float t = 0; t <= 1.0f; t += 0.05f) {
    for (int edge = 0; edge < 4; ++edge) {
      const Vec2 a = corners[edge];
      const Vec2 b = corners[(edge + 1) % 4];
      const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
      const Vec2 onEdge = a + (b - a) * t;
      const Vec2 away = onEdge + (onEdge - centre).normalized() * margin * 1.5f;
      EXPECT_EQ(HostDriver::pixelAt(shown, away), HostDriver::pixelAt(without, away))
          << away.x << ", " << away.y;
    }
  }
}

TEST_F(DesktopGameThreaded, PlayAndStartClickedThroughSdlReachTheTable) {
  driver.startGame();
  ASSERT_NO_FATAL_FAILURE(clickPlayAndStart());
}

// Here the program's start-up alone wires the way between the two scenes (the tests of the
// menus and the table wire it themselves): without it Start would leave the player on the
// main menu, and the back key would keep the player at the table.
TEST_F(DesktopGameThreaded, TheProgramsStartUpLeadsFromTheMenuToTheTableAndBack) {
  driver.startGame();
  ASSERT_NO_FATAL_FAILURE(clickPlayAndStart());
  // Input waits for the fade into the table to end.
  for (int i = 0; i < 120 && Director::shared().isSceneChangePending(); ++i) driver.runFrames(1);
  ASSERT_NO_FATAL_FAILURE(pushEscape());
  for (int i = 0; i < 240 && !menu(); ++i) driver.runFrames(1);
  EXPECT_NE(menu(), nullptr);
}

struct ResizeCase {
  const char* name;
  int width, height;
};

class ResizedWindowThreaded : public DesktopGameThreaded,
                              public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizedWindowThreaded, AClickStillLandsOnTheButtonUnderIt) {
  driver.startGame();
  SDL_SetWindowSize(driver.host().window(), GetParam().width, GetParam().height);
  driver.runFrames(2);
  const platform::View& view = *Director::shared().view();
  ASSERT_EQ(view.frameSize(), (platform::Size{static_cast<float>(GetParam().width),
                                              static_cast<float>(GetParam().height)}));
  // The design space keeps its size; the window's pixels map onto it both ways.
  EXPECT_EQ(view.designResolutionSize(), (platform::Size{1280, 768}));
  const Vec2 play = playCentre();
  const Vec2 back = driver.host().designPointOf(driver.host().windowPointOf(play));
  EXPECT_NEAR(back.x, play.x, 0.01);
  EXPECT_NEAR(back.y, play.y, 0.01);

  // A click in a bar beside the design space lands on nothing; one on Play opens the panel.
  const platform::Rect shown = view.viewportInFrame();
  if (shown.minX() > 4 || shown.minY() > 4) {
    const Vec2 barPixel = shown.minX() > 4 ? Vec2{2, shown.midY()} : Vec2{shown.midX(), 2};
    driver.click(view.frameToDesign(barPixel));
    driver.runFrames(60);
    EXPECT_FALSE(optionsShown());
  }
  driver.click(play);
  for (int i = 0; i < 120 && !optionsShown(); ++i) driver.runFrames(1);
  EXPECT_TRUE(optionsShown());
}

INSTANTIATE_TEST_SUITE_P(Windows, ResizedWindowThreaded,
                         ::testing::Values(ResizeCase{"wider", 1700, 768},
                                           ResizeCase{"taller", 1000, 900},
                                           ResizeCase{"smaller", 800, 500}),
                         [](const ::testing::TestParamInfo<ResizeCase>& info) {
                           return info.param.name;
                         });

// A touch screen's fingers in a window wider than the design space (bars at its sides):
// each finger is a touch of its own, none of them the mouse's, and a finger's tap on Play
// opens the options panel.
TEST_F(DesktopGameThreaded, FingersAreTouchesOfTheirOwnAndATapPressesPlay) {
  driver.startGame();
  SDL_SetWindowSize(driver.host().window(), 1700, 768);
  driver.runFrames(2);
  const platform::InputDispatcher& input = platform::InputDispatcher::shared();
  const Vec2 play = playCentre();
  driver.pushFinger(SDL_FINGERDOWN, 7, play);
  driver.pushFinger(SDL_FINGERDOWN, 9, {100, 100});
  driver.runFrames(1);
  EXPECT_EQ(input.activeTouchCount(), 2u);
  EXPECT_FALSE(input.isTouchDown(0)) << "a finger is not the mouse";
  driver.pushFinger(SDL_FINGERUP, 9, {100, 100});
  driver.pushFinger(SDL_FINGERMOTION, 7, play + Vec2{3, -2});
  driver.pushFinger(SDL_FINGERUP, 7, play + Vec2{3, -2});
  for (int i = 0; i < 120 && !optionsShown(); ++i) driver.runFrames(1);
  EXPECT_TRUE(optionsShown());
  EXPECT_EQ(input.activeTouchCount(), 0u);
}

// The window's close button and the system's quit (the last window closed, a log-out).
enum class Close { WindowButton, Quit };

class ClosedThreaded : public DesktopGameThreaded, public ::testing::WithParamInterface<Close> {};

TEST_P(ClosedThreaded, ClosingTheWindowEndsTheGameWithTheStoreWritten) {
  const auto file = startGameOnAStoreFile();
  // A change the game has not saved yet: the background handler saves it on the way out.
  GameSettings::TotalHumanChip = 777;
  if (GetParam() == Close::WindowButton) {
    driver.pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  } else {
    driver.pushQuit();
  }
  EXPECT_FALSE(driver.host().runFrame(HostDriver::kFrame));
  EXPECT_TRUE(driver.host().hasEnded());
  EXPECT_TRUE(Director::shared().hasEnded());
  EXPECT_EQ(Director::shared().runningScene(), nullptr);

  EXPECT_EQ(storedString(file, kWalletKey), "777");
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosedThreaded,
                         ::testing::Values(Close::WindowButton, Close::Quit),
                         [](const ::testing::TestParamInfo<Close>& info) {
                           return info.param == Close::WindowButton ? "windowButton" : "quit";
                         });

struct AwayCase {
  const char* name;
  std::uint8_t leave;
  std::uint8_t back;
};

class AwayThreaded : public DesktopGameThreaded, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(AwayThreaded, TheApplicationGoesToTheBackgroundAndComesBack) {
  const auto file = startGameOnAStoreFile();
  GameSettings::TotalHumanChip = 4242;
  const std::uint64_t ticks = Director::shared().tickCount();
  driver.pushWindowEvent(GetParam().leave);
  driver.runFrames(1);
  ASSERT_TRUE(driver.application()->isInBackground());
  EXPECT_FALSE(Director::shared().isAnimating());
  // Saved and written as the phone's pause would.
  EXPECT_EQ(storedString(file, kWalletKey), "4242");
  // Nothing ticks and no click is taken while away.
  driver.click(playCentre());
  driver.runFrames(30);
  EXPECT_EQ(Director::shared().tickCount(), ticks);
  EXPECT_FALSE(optionsShown());

  driver.pushWindowEvent(GetParam().back);
  driver.runFrames(1);
  EXPECT_FALSE(driver.application()->isInBackground());
  EXPECT_TRUE(Director::shared().isAnimating());
  EXPECT_GT(Director::shared().tickCount(), ticks);
  driver.click(playCentre());
  for (int i = 0; i < 120 && !optionsShown(); ++i) driver.runFrames(1);
  EXPECT_TRUE(optionsShown());
}

INSTANTIATE_TEST_SUITE_P(
    Events, AwayThreaded,
    ::testing::Values(AwayCase{"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                      AwayCase{"focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}),
    [](const ::testing::TestParamInfo<AwayCase>& info) { return info.param.name; });

TEST_F(DesktopGameThreaded, EscapeIsTheBackKeyThatEndsTheGameFromTheMainMenu) {
  driver.startGame();
  ASSERT_NO_FATAL_FAILURE(pushEscape());
  bool running = true;
  for (int i = 0; i < 5 && running; ++i) running = driver.host().runFrame(HostDriver::kFrame);
  EXPECT_FALSE(running);
  EXPECT_TRUE(Director::shared().hasEnded());
}

}  // namespace
