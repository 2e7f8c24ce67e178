/*
 * Drives the desktop game for tests by putting synthetic events on SDL's own queue and stepping
 * the host one frame at a time. A host must be open before anything is pushed or run, and a player
 * is settled before the game starts. Pushed input is queued only, so frames have to run before its
 * effect can be checked. Positions are given in design space and converted to window points here.
 */
#include "tests/desktop/HostDriver.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>

#include "foundation/GameSettings.h"
#include "menus/MainMenuScene.h"
#include "platform/Director.h"
#include "platform/View.h"
#include "table/GameStartUp.h"

namespace desktop_testing {

using platform::desktop::DesktopHost;
using platform::desktop::DesktopOptions;

HostDriver::~HostDriver() {
  application_.reset();
  host_.reset();
}

void HostDriver::open(platform::Size windowSize) {
  // The old host is closed before its successor opens, so the two never overlap.
  host_.reset();
  DesktopOptions options;
  options.title = "quorvan test";
  options.windowSize = windowSize;
  options.videoDriver = "offscreen";
  options.softwareRenderer = true;
  std::string error;
  host_ = DesktopHost::open(options, error);
  ASSERT_TRUE(host_) << error;
}

// The clock and the host advance by the same step, so timed code sees one consistent time. The
// result of runFrame is dropped; a test watching for the end calls the host itself.
void HostDriver::runFrames(int count) {
  for (int i = 0; i < count; ++i) {
    clock_.advanceSeconds(kFrame);
    host_->runFrame(kFrame);
  }
}

// Loading first lets the values not set here go back into the save as loaded.
void HostDriver::settleAPlayer(int wallet) {
  GameSettings::LoadGame();
  GameSettings::Total100Hand = 1;
  GameSettings::FirstTimeCount = 2;
  GameSettings::TotalHumanChip = wallet;
  GameSettings::MissingMoney = 0;
  GameSettings::SelectedBetLimit = 1000;
  GameSettings::SelectedGameLevel = 0;
  GameSettings::SaveGame();
}

void HostDriver::startGame() {
  application_ = createGameApplication();
  ASSERT_TRUE(application_->launch());
  const auto menuIsUp = [] {
    const platform::Director& director = platform::Director::shared();
    const auto* menu = dynamic_cast<const MainMenuScene*>(director.runningScene());
    return menu && !director.isSceneChangePending() && menu->isBuildFinished();
  };
  // Readiness is checked before each frame, so the wait ends early, after 600 frames at most.
  for (int i = 0; i < 600 && !menuIsUp(); ++i) runFrames(1);
  ASSERT_TRUE(menuIsUp());
}

void HostDriver::pushMouse(std::uint32_t type, platform::Vec2 design) {
  const platform::Vec2 at = host_->windowPointOf(design);
  SDL_Event event{};
  event.type = type;
  // SDL_Event is a union: only the member matching the type may be filled.
  if (type == SDL_MOUSEMOTION) {
    event.motion.windowID = host_->windowId();
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = static_cast<int>(std::lround(at.x));
    event.motion.y = static_cast<int>(std::lround(at.y));
  } else {
    event.button.windowID = host_->windowId();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<int>(std::lround(at.x));
    event.button.y = static_cast<int>(std::lround(at.y));
  }
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Both events are queued with no frame between them.
void HostDriver::click(platform::Vec2 design) {
  pushMouse(SDL_MOUSEBUTTONDOWN, design);
  pushMouse(SDL_MOUSEBUTTONUP, design);
}

void HostDriver::pushFinger(std::uint32_t type, std::int64_t finger, platform::Vec2 design) {
  const platform::Vec2 at = host_->windowPointOf(design);
  int wide = 1;
  int high = 1;
  SDL_GetWindowSize(host_->window(), &wide, &high);
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = 1;
  event.tfinger.fingerId = finger;
  // Finger positions are fractions of the window.
  event.tfinger.x = at.x / static_cast<float>(wide);
  // In a window 768 high, a point at 384 becomes 0.5.
  event.tfinger.y = at.y / static_cast<float>(high);
  event.tfinger.pressure = 1;
  event.tfinger.windowID = host_->windowId();
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void HostDriver::pushWindowEvent(std::uint8_t type, int data1, int data2) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = host_->windowId();
  event.window.event = type;
  event.window.data1 = data1;
  event.window.data2 = data2;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void HostDriver::pushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Flooring picks the pixel containing the point: 12.7 reads column 12, where rounding would read
// 13.
std::uint32_t HostDriver::pixelAt(const platform::desktop::Screenshot& shot,
                                  platform::Vec2 design) {
  const platform::Vec2 p = platform::Director::shared().view()->designToFrame(design);
  return shot.at(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

// Sums the differences of the three low bytes, from 0 to 765, ignoring the top one: 0x102030
// against 0x132010 gives 3 + 0 + 32 = 35.
int colourDistance(std::uint32_t a, std::uint32_t b) {
  const auto channel = [](std::uint32_t v, int shift) {
    return static_cast<int>((v >> shift) & 0xff);
  };
  return std::abs(channel(a, 16) - channel(b, 16)) + std::abs(channel(a, 8) - channel(b, 8)) +
         std::abs(channel(a, 0) - channel(b, 0));
}

// Searches depth first, parent before children, and returns the first match, hidden or not, or
// null.
platform::Node* findPicture(platform::Node& root, std::string_view picture) {
  if (root.pictureName() == picture) return &root;
  for (const auto& child : root.children()) {
    if (platform::Node* found = findPicture(*child, picture)) return found;
  }
  return nullptr;
}

}  // namespace desktop_testing
