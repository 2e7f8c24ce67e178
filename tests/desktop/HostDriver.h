#pragma once
// Drives a desktop host in tests: the software renderer in a window of SDL's offscreen
// driver (no display needed), frames that move the test's manual clock along, events
// pushed through SDL's own queue (mouse, window), screenshots read at design points, and
// the game started as its program starts it. Main thread only.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/GameApplication.h"
#include "platform/Rect.h"
#include "platform/Vec2.h"
#include "platform/desktop/DesktopHost.h"
#include "tests/support/ManualClock.h"

namespace desktop_testing {

class HostDriver {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit HostDriver(platform::testing::ManualClock& clock) : clock_(clock) {}
  ~HostDriver();

  // A new host and window (fatal failure when it cannot open).
  void open(platform::Size windowSize = {1280, 768});
  platform::desktop::DesktopHost& host() { return *host_; }

  // Frames of the host (events, tick, drawing).
  void runFrames(int count);

  // A player past the first-run panels, with the wallet, saved in the store that the
  // application loads at launch.
  static void settleAPlayer(int wallet);
  // The application as the program makes it (the scene registry wired, the loading scene
  // first), launched and run to the built main menu.
  void startGame();
  GameApplication* application() const { return application_.get(); }

  // SDL events in the queue, at design points where they have one.
  void pushMouse(std::uint32_t type, platform::Vec2 design);
  void click(platform::Vec2 design);
  // A touch-screen finger's event (SDL_FINGERDOWN, SDL_FINGERMOTION or SDL_FINGERUP).
  void pushFinger(std::uint32_t type, std::int64_t finger, platform::Vec2 design);
  void pushWindowEvent(std::uint8_t type, int data1 = 0, int data2 = 0);
  void pushQuit();

  platform::desktop::Screenshot shoot() { return host_->capture(); }
  // The screenshot's pixel under a design point.
  static std::uint32_t pixelAt(const platform::desktop::Screenshot& shot, platform::Vec2 design);

 private:
  platform::testing::ManualClock& clock_;
  std::unique_ptr<GameApplication> application_;
  std::unique_ptr<platform::desktop::DesktopHost> host_;
};

// How far apart two pixels' colours are: the sum of the red, green and blue differences.
int colourDistance(std::uint32_t a, std::uint32_t b);

// The first node from root down that shows picture
// (depth first, in draw order), or null.
platform::Node* findPicture(platform::Node& root, std::string_view picture);

}  // namespace desktop_testing
