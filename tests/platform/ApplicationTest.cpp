/*
 * Tests how the host's calls reach the application's hooks and the stored settings, and how a
 * texture key is read from text, from a settings file and through the data folder. A small
 * application subclass records its hooks by name, so their order can be compared as one list. Both
 * tests keep their files in temporary folders.
 */
#include "platform/Application.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/TextureKey.h"
#include "platform/UserDefault.h"
#include "platform/View.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/TempFolder.h"

namespace platform {
namespace {

using ApplicationTest = testing::PlatformTest;

class TestApplication : public Application {
 public:
  void initContextAttributes() override {
    View::setContextAttributes({8, 8, 8, 8, 24, 8});
    calls.push_back("context");
  }
  bool applicationDidFinishLaunching() override {
    calls.push_back("launch");
    return true;
  }
  void applicationDidEnterBackground() override {
    calls.push_back("background");
    Director::shared().stopAnimation();
    // Leaves an unsaved change behind as the hook ends, so only a write made after the hook can
    // bring it to disk.
    UserDefault::shared().setInt("saved_in_background", 1);
  }
  void applicationWillEnterForeground() override {
    calls.push_back("foreground");
    Director::shared().startAnimation();
  }
  std::vector<std::string> calls;
};

TEST_F(ApplicationTest, TheHostDrivesTheHooksAndTheBackgroundWritesTheStore) {
  testing::TempFolder folder;
  UserDefault::install(std::make_unique<UserDefault>(folder / "store"));
  TestApplication app;
  EXPECT_EQ(Application::instance(), &app);
  EXPECT_TRUE(app.launch());
  app.enterBackground();
  EXPECT_FALSE(Director::shared().isAnimating());
  // Set after the loop stopped, written all the same before the process may be killed:
  // the host's background call returns only once the write is on disk.
  EXPECT_FALSE(UserDefault::shared().hasUnsavedChanges());
  // A second store opened on the same path reads what is on disk, not the memory of the shared
  // one.
  EXPECT_EQ(UserDefault(folder / "store").getInt("saved_in_background", 0), 1);
  app.enterForeground();
  EXPECT_TRUE(Director::shared().isAnimating());
  // The first two entries both come from launch(), which has to set the context attributes before
  // it runs the launch hook.
  EXPECT_EQ(app.calls, (std::vector<std::string>{"context", "launch", "background", "foreground"}));
  EXPECT_EQ(View::contextAttributes(), (ContextAttributes{8, 8, 8, 8, 24, 8}));
}

TEST_F(ApplicationTest, TextureKeyIsReadFromTheSettingsAndNeverLogged) {
  struct Case {
    const char* text;
    bool valid;
  };
  // Accepted are four hex parts of up to eight digits, split by colons or commas or run together
  // as 32 digits, with an optional 0x. A wrong number of parts, other letters, or nine digits,
  // which would not fit 32 bits, are refused.
  const Case cases[] = {
      {"0x1a2b3c4d:5e6f7a8b:9cadbecf:d0e1f203", true},
      {"1a2b3c4d,5e6f7a8b,9cadbecf,d0e1f203", true},
      {"1a2b3c4d5e6f7a8b9cadbecfd0e1f203", true},
      {"1a2b3c4d:5e6f7a8b:9cadbecf", false},
      {"1a2b3c4d:5e6f7a8b:9cadbecf:d0e1f203:00", false},
      {"xyz:1:2:3", false},
      {"123456789:1:2:3", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextureKey::parse(c.text).has_value(), c.valid) << c.text;
  }
  // Short parts are allowed, and the largest 32-bit value passes whole.
  EXPECT_EQ(TextureKey::parse("1:2:3:ffffffff"), (TextureKey::Parts{1, 2, 3, 0xffffffffu}));

  testing::TempFolder folder;
  ::unsetenv("QUORVAN_TEXTURE_KEY");
  // The environment variable is removed first, so the result depends on the file alone.
  EXPECT_FALSE(TextureKey::fromSettings(folder / "platform.conf"));
  std::ofstream(folder / "platform.conf") << "# settings\ntexture_key=1:2:3:4\n";
  EXPECT_EQ(TextureKey::fromSettings(folder / "platform.conf"), (TextureKey::Parts{1, 2, 3, 4}));

  ::setenv("QUORVAN_DATA_DIR", folder.path().c_str(), 1);
  // The data folder variable now leads to the same file. An EXPECT lets the test go on after a
  // failure, so the variable is still unset further down.
  EXPECT_TRUE(TextureKey::registerFromSettings());
  EXPECT_TRUE(TextureKey::isRegistered());
  // Without this the key from the first attempt would stay registered and hide the result of the
  // second.
  TextureKey::clear();
  std::filesystem::remove(folder / "platform.conf");
  EXPECT_FALSE(TextureKey::registerFromSettings());
  EXPECT_FALSE(TextureKey::isRegistered());
  EXPECT_EQ(Log::count("texture key: not set"), 1u);
  ::unsetenv("QUORVAN_DATA_DIR");
  // Covers the lines of both attempts, the one that found the key and the one that did not.
  for (const LogEntry& entry : Log::entries())
    EXPECT_EQ(entry.message.find("1:2:3:4"), std::string::npos);
}

}  // namespace
}  // namespace platform
