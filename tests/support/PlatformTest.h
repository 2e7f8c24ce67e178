#pragma once
// Base fixture for tests that use the platform's shared services. Before each test it
// resets the director (no scene, loop started, a 1280 x 768 view with the design
// resolution 1280 x 768 fixed to the height; the test steps the loop itself), installs a fresh
// in-memory user-default store, seeds the shared random engine, installs a manual clock, reloads
// the asset manifest, and clears the search paths, the sprite-frame cache, the posted functions,
// the log, the host bridge's calls, the audio and message-box records, the touch and key
// listeners, the scene registry and the renderer's counters; after the test it puts the
// same clean state back.

#include <gtest/gtest.h>

#include <memory>

#include "platform/UserDefault.h"
#include "tests/support/ManualClock.h"

namespace platform::testing {

class PlatformTest : public ::testing::Test {
 protected:
  PlatformTest();
  ~PlatformTest() override;

  UserDefault& store() { return UserDefault::shared(); }
  // Steps the frame loop count times by dt seconds, moving the manual clock forward by dt
  // before each tick.
  void stepFrames(int count, double dt = 1.0 / 60.0);

  ManualClock clock;
};

// Resets every shared service to its starting state (used by the fixture; also usable
// from tests that cannot derive from it).
void resetPlatformServices();

}  // namespace platform::testing
