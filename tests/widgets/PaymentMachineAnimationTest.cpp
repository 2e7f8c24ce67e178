/*
 * Plays the payment machine's show in steps of a tenth of a second and records when its two
 * callbacks fire. StartAnimation fades the machine in and runs its clock; once one loop more than
 * the given number has ended, the receipt is printed and slides for the given seconds, and a
 * second later the machine hides itself. The journal joins each event with the stepped time, so
 * one comparison checks order and timing.
 */
#include "widgets/PaymentMachineAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/GameSettings.h"
#include "tests/widgets/PanelTestScene.h"

namespace {

using platform::RefPtr;
using platform::Vec2;
using widgets_testing::PanelTestScene;

class PaymentMachineAnimationTest : public PanelTestScene {
 protected:
  PaymentMachineAnimation* addMachine() {
    RefPtr<PaymentMachineAnimation> made = platform::makeRef<PaymentMachineAnimation>();
    made->reciptPrintCallback = [this] { journal.push_back("print " + at()); };
    made->machineDoneCallback = [this] { journal.push_back("done " + at()); };
    scene->addChild(made, 10);
    // Hidden from the start, so that a test can see StartAnimation show it.
    made->setVisible(false);
    return made.get();
  }
  // Tenths of a second, stepped as the frame loop does.
  void advance(double seconds) {
    // Adding 0.5 rounds to the nearest frame; otherwise a product such as 4.6 * 10 could fall just
    // short of 46 and lose a step.
    const int frames = static_cast<int>(seconds * 10 + 0.5);
    for (int i = 0; i < frames; ++i) {
      // Counted before the step, so a callback fired during a frame reports the time at that
      // frame's end.
      ++tenths;
      stepFrames(1, 0.1);
    }
  }
  // Whole tenths keep the text exact: 51 becomes "5.1", with no rounding drift from adding 0.1.
  std::string at() const { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10); }

  int tenths = 0;
  std::vector<std::string> journal;
};

TEST_F(PaymentMachineAnimationTest, BuildsWithThePicturesOfTheSelectedLanguageAndAPausedClock) {
  for (const int language : {0, 1}) {
    SCOPED_TRACE(language);
    GameSettings::SelectedLanguage = language;
    PaymentMachineAnimation* machine = addMachine();
    // Screen 160 x 50, clock frames 60 x 60, background 200 x 120.
    EXPECT_EQ(machine->screenSprite()->pictureName(),
              language == 0 ? "payment_machine_screen_vi.png" : "payment_machine_screen_en.png");
    EXPECT_EQ(machine->screenSprite()->position(), Vec2(0, 0.275f * 50));
    EXPECT_EQ(machine->receiptSprite()->position(), machine->screenSprite()->position());
    // The receipt waits at the screen's own position, drawn behind it.
    EXPECT_LT(machine->receiptSprite()->localZOrder(), machine->screenSprite()->localZOrder());
    EXPECT_EQ(machine->clockSprite()->pictureName(), "clock_0.png");
    EXPECT_FLOAT_EQ(machine->clockSprite()->scale(), 0.25f);
    EXPECT_FLOAT_EQ(machine->clockSprite()->positionY(), 0.275f * 50 + 0.175f * 0.35f * 60);
    EXPECT_EQ(machine->contentSize(), platform::Size(200, 120));
    advance(1);
    EXPECT_EQ(machine->clockSprite()->pictureName(), "clock_0.png");
    EXPECT_TRUE(journal.empty());
    // Leaves the scene clear for the machine of the next language.
    machine->removeFromParent();
  }
}

TEST_F(PaymentMachineAnimationTest, PrintsAfterTheThirdLoopAndIsDoneASecondAfterTheSlide) {
  PaymentMachineAnimation* machine = addMachine();
  // A loop takes about 1.7 s, so the third ends at 5.1; the 5 s slide runs to 10.1 and the machine
  // is done at 11.1.
  machine->StartAnimation(2, 5.0f);
  EXPECT_TRUE(machine->isVisible());
  EXPECT_EQ(machine->opacity(), 0);
  advance(0.5);
  EXPECT_EQ(machine->opacity(), 255);
  EXPECT_EQ(machine->clockSprite()->displayedOpacity(), 255);
  EXPECT_NE(machine->clockSprite()->pictureName(), "clock_0.png");

  advance(4.6);
  EXPECT_EQ(journal, (std::vector<std::string>{"print 5.1"}));
  const float screenY = machine->screenSprite()->positionY();
  advance(5);
  // The receipt has risen by 0.925 of the screen's height of 50, which is 46.25.
  EXPECT_FLOAT_EQ(machine->receiptSprite()->positionY(), screenY + 0.925f * 50);
  EXPECT_TRUE(machine->isVisible());
  advance(1);
  // More clock loops ended during the slide, yet there is still a single print.
  EXPECT_EQ(journal, (std::vector<std::string>{"print 5.1", "done 11.1"}));
  EXPECT_FALSE(machine->isVisible());
  EXPECT_EQ(machine->loopCount(), 0);
  EXPECT_EQ(machine->receiptSprite()->position(), machine->screenSprite()->position());

  // At rest the clock stands still; the next show resumes it where it stopped, part way
  // into a loop, so it prints before a fresh clock would (5.1 s).
  const std::string frame = machine->clockSprite()->pictureName();
  advance(3);
  EXPECT_EQ(machine->clockSprite()->pictureName(), frame);
  journal.clear();
  // Restarts only the journal's time; the machine's clock keeps its place in the loop.
  tenths = 0;
  machine->StartAnimation(2, 5.0f);
  advance(5.0);
  ASSERT_EQ(journal.size(), 1u);
  // Searching back from index 0 can only match at the very start, so this tests the prefix and
  // leaves the exact time open.
  EXPECT_EQ(journal[0].rfind("print ", 0), 0u);
}

TEST_F(PaymentMachineAnimationTest, NoLoopsPrintsAfterTheFirstLoopEnds) {
  PaymentMachineAnimation* machine = addMachine();
  machine->StartAnimation(0, 0.5f);
  advance(1.6);
  EXPECT_TRUE(journal.empty());
  advance(0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"print 1.7"}));
  // The loops that end while the receipt slides start no second print.
  advance(1.5);
  // The 0.5 s slide and the closing second follow the print: 1.7 + 0.5 + 1 = 3.2.
  EXPECT_EQ(journal, (std::vector<std::string>{"print 1.7", "done 3.2"}));
}

}  // namespace
