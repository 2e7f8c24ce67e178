// quorvan's screenshots without a display: the frame drawn offscreen and written as a PNG,
// and the refusal of a screenshot that has nothing to draw with.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace quorvan::testing {
namespace {

using platform::testing::TempFolder;

class QuorvanScreenshotTest : public ::testing::Test {
 protected:
  ProgramRun run(std::vector<std::string> arguments) {
    ProgramCall call{"quorvan", std::move(arguments), {}, {}, {}};
    // No display, whatever the machine running the tests has.
    call.environment = {{"QUORVAN_DATA_DIR", folder.path().string()},
                        {"DISPLAY", ""},
                        {"WAYLAND_DISPLAY", ""}};
    return runProgram(call);
  }
  static std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  TempFolder folder;
};

TEST_F(QuorvanScreenshotTest, WithoutADisplayTheFrameIsDrawnOffscreenIntoAPng) {
  const auto shot = folder / "menu.png";
  const ProgramRun result = run({"--screenshot", shot.string(), "--frames", "90"});
  ASSERT_EQ(result.status, 0) << result.errors;
  EXPECT_TRUE(result.programLines("quorvan").empty()) << result.errors;
  EXPECT_NE(result.output.find("MainMenuScene"), std::string::npos) << result.output;
  const std::string png = bytesOf(shot);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // A drawn menu, not a flat picture (a blank 1280 x 768 PNG packs into a few kilobytes).
  EXPECT_GT(png.size(), 20000u);
}

TEST_F(QuorvanScreenshotTest, AScreenshotCannotBeHeadlessAndAnUnwritableFileFails) {
  const ProgramRun headless = run({"--headless", "--screenshot", (folder / "x.png").string()});
  EXPECT_EQ(headless.status, 2);
  EXPECT_EQ(headless.programLines("quorvan").size(), 1u) << headless.errors;

  const ProgramRun unwritable =
      run({"--screenshot", (folder / "no-folder" / "x.png").string(), "--frames", "1"});
  EXPECT_EQ(unwritable.status, 1);
  ASSERT_EQ(unwritable.programLines("quorvan").size(), 1u) << unwritable.errors;
  EXPECT_NE(unwritable.programLines("quorvan")[0].find("cannot write the screenshot"),
            std::string::npos);
}

}  // namespace
}  // namespace quorvan::testing
