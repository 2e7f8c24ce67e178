/*
 * Checks the timed show of an amount won or lost: a chip appears, a strip with the amount slides
 * out, stays and slides back. Left alone, a loss reports through flyCoinCallback when the closing
 * starts; cut short by EndIfRunning before that, the chip flies to the target and reports through
 * chipUpDownCallback. Both callbacks write to one journal, stamped with the hundredths of a second
 * since the test began, so a test checks what was reported, when and how often.
 */
#include "widgets/SpinChip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/AudioEngine.h"
#include "tests/widgets/PanelTestScene.h"

namespace {

using platform::AudioEngine;
using platform::RefPtr;
using platform::Vec2;
using widgets_testing::PanelTestScene;

constexpr double kDt = 0.05;  // every timed step of the show falls on a multiple of it

class SpinChipTest : public PanelTestScene {
 protected:
  SpinChipTest() {
    RefPtr<SpinChip> made = platform::makeRef<SpinChip>();
    made->setPosition(300, 200);
    made->flyCoinCallback = [this](int seat, int other, BigInt amount) {
      journal.push_back(at() + " coins " + std::to_string(seat) + "->" + std::to_string(other) +
                        " " + amount.toString());
    };
    made->chipUpDownCallback = [this](int seat, BigInt amount) {
      journal.push_back(at() + " chips " + std::to_string(seat) + " " + amount.toString());
    };
    scene->addChild(made, 2);
    chip = made.get();
  }

  // Shows amount for seat 1 against seat 3, with the table's timings.
  void show(int amount) {
    // InitChip sets the amount, seats and target before ChipExpand starts the show. With 0.5 s to
    // open and 2.5 s to stay, opening begins after 0.10 s, closing starts in the frame at 3.15 s
    // and the show is over at 4.15 s.
    chip->InitChip(BigInt(amount), 1, kTarget, 3);
    chip->ChipExpand(0.5f, 2.5f);
  }
  void advance(double seconds) {
    const int frames = static_cast<int>(seconds / kDt + 0.5);
    for (int i = 0; i < frames; ++i) {
      // The clock moves before the frame runs, so a callback fired in that frame is stamped with
      // the frame's end.
      elapsed += kDt;
      stepFrames(1, kDt);
    }
  }
  // Adding 0.05 repeatedly drifts, so a sum just under 3.15 must round to 315 and not be cut to
  // 314.
  std::string at() const { return std::to_string(static_cast<int>(elapsed * 100 + 0.5)); }
  static std::size_t sounds(const char* path) { return AudioEngine::shared().effectCount(path); }

  static constexpr Vec2 kTarget{-200, 150};
  SpinChip* chip = nullptr;
  double elapsed = 0;
  std::vector<std::string> journal;
};

TEST_F(SpinChipTest, PicturesAndTextFollowTheSignOfTheAmount) {
  struct Case {
    int amount;
    const char* chip;
    const char* strip;
    const char* text;
  };
  // Zero takes the side of a win: yellow chip, plus strip and a plus sign.
  const Case cases[] = {
      {0, "chip_yellow.png", "chip_plus_background.png", "+0"},
      {15000, "chip_yellow.png", "chip_plus_background.png", "+15.000"},
      {-7500, "chip_black.png", "chip_sub_background.png", "-7.500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    chip->InitChip(BigInt(c.amount), 0, kTarget, 2);
    EXPECT_EQ(chip->chipSprite()->pictureName(), c.chip);
    EXPECT_EQ(chip->flyingChip()->pictureName(), c.chip);
    EXPECT_EQ(chip->stripBackground()->pictureName(), c.strip);
    EXPECT_EQ(chip->amountLabel()->string(), c.text);
    // Chip 40 wide, strip 160 wide: the text ends a quarter chip short of the strip's end.
    const float labelWidth = chip->amountLabel()->contentSize().width;
    EXPECT_FLOAT_EQ(chip->amountLabel()->positionX(), 160 - labelWidth - 10);
    EXPECT_FLOAT_EQ(chip->contentSize().width, labelWidth + 30);
    EXPECT_FLOAT_EQ(chip->contentSize().height, 40);
  }
}

TEST_F(SpinChipTest, ALossHandsItsAmountToTheCoinsWhenItStartsToClose) {
  show(-7500);
  EXPECT_TRUE(chip->isShowRunning());
  EXPECT_TRUE(chip->chipSprite()->isVisible());
  EXPECT_EQ(chip->chipSprite()->scale(), 0);
  advance(3.1);
  EXPECT_TRUE(journal.empty());
  advance(0.05);
  EXPECT_EQ(journal, (std::vector<std::string>{"315 coins 1->3 -7500"}));
  EXPECT_EQ(chip->phase(), SpinChip::kClosing);
  // This stops at 4.10 s, one frame before the end of the show.
  advance(0.95);
  EXPECT_TRUE(chip->isShowRunning());
  advance(0.05);
  EXPECT_FALSE(chip->isShowRunning());
  EXPECT_EQ(chip->chipSprite()->opacity(), 0);

  // A closed chip is not running any more: ending it does nothing.
  chip->EndIfRunning();
  advance(3);
  EXPECT_EQ(journal.size(), 1u);
  EXPECT_FALSE(chip->flyingChip()->isVisible());
}

TEST_F(SpinChipTest, ZeroAndWinsHandNothingOver) {
  for (const int amount : {0, 2000}) {
    SCOPED_TRACE(amount);
    show(amount);
    advance(5);
    EXPECT_FALSE(chip->isShowRunning());
    EXPECT_TRUE(journal.empty());
  }
}

TEST_F(SpinChipTest, TheStripSlidesOutToTheRightOfTheChipAndBackIn) {
  show(15000);
  const float open = chip->contentSize().width;
  // The strip shows where the stencil lets it, in the chip's space from 0 to the width.
  const auto shownWidth = [this] { return chip->clip()->contentSize().width; };
  // The clip is asked in world coordinates, while x is counted from the chip, which the fixture
  // places at 300, 200.
  const auto showsAt = [this](float x) {
    return chip->clip()->showsWorldPoint(chip->convertToWorldSpace({x, 0}));
  };
  advance(0.15);
  EXPECT_EQ(chip->phase(), SpinChip::kOpening);
  advance(0.25);
  // The opening frame already counts: 0.30 s of the 0.5 s.
  EXPECT_NEAR(shownWidth(), 0.6f * open, 1e-3f);
  advance(0.3);
  EXPECT_EQ(chip->phase(), SpinChip::kIdle);
  EXPECT_FLOAT_EQ(shownWidth(), open);
  EXPECT_TRUE(showsAt(open - 1));
  EXPECT_FALSE(showsAt(open + 1));
  EXPECT_FALSE(showsAt(-1));
  const Vec2 labelCentre =
      chip->amountLabel()->convertToWorldSpace({chip->amountLabel()->contentSize().width / 2, 0});
  EXPECT_TRUE(chip->clip()->showsWorldPoint(labelCentre));

  // 0.70 s have passed, so this lands on 3.75 s, 0.6 s after the closing began and past the time
  // the strip needs to slide in.
  advance(3.15 - 0.7 + 0.6);
  EXPECT_EQ(chip->phase(), SpinChip::kIdle);
  EXPECT_FLOAT_EQ(shownWidth(), 0);
  EXPECT_FALSE(showsAt(-1));
  EXPECT_FALSE(showsAt(1));
}

TEST_F(SpinChipTest, AnEarlyEndFliesToTheTargetAndReportsTheAmountOnce) {
  show(-7500);
  advance(1);
  chip->EndIfRunning();
  EXPECT_FALSE(chip->isShowRunning());
  EXPECT_FALSE(chip->chipSprite()->isVisible());
  EXPECT_FALSE(chip->clip()->isVisible());
  EXPECT_TRUE(chip->flyingChip()->isVisible());
  EXPECT_EQ(chip->flyingChip()->pictureName(), "chip_black.png");

  // The chip is at the target within 1 s; the report comes 0.15 s after that check, at 1 + 1 +
  // 0.15 = 2.15 s.
  advance(1);
  EXPECT_EQ(chip->flyingChip()->position(), kTarget);
  EXPECT_EQ(sounds("Sounds/chip_hit.wav"), 1u);
  EXPECT_TRUE(journal.empty());
  advance(0.15);
  EXPECT_EQ(journal, (std::vector<std::string>{"215 chips 1 -7500"}));
  EXPECT_EQ(sounds("Sounds/chip_update.wav"), 1u);
  EXPECT_FALSE(chip->flyingChip()->isVisible());

  // The show's own closing never comes.
  advance(5);
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(SpinChipTest, AShowEndedWhileClosingIsNotSettledASecondTime) {
  for (const int amount : {-7500, 7500}) {
    SCOPED_TRACE(amount);
    journal.clear();
    show(amount);
    advance(3.5);
    chip->EndIfRunning();
    EXPECT_FALSE(chip->isShowRunning());
    advance(3);
    // A loss handed over its coins 3.15 s into the show, before the end at 3.5 s; a win has
    // nothing to report by then, and neither one flies.
    const std::size_t coins = amount < 0 ? 1 : 0;
    EXPECT_EQ(journal.size(), coins);
    EXPECT_FALSE(chip->flyingChip()->isVisible());
  }
}

TEST_F(SpinChipTest, EndingAnIdleChipDoesNothing) {
  chip->EndIfRunning();
  advance(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(chip->flyingChip()->isVisible());
  EXPECT_TRUE(AudioEngine::shared().calls().empty());
}

TEST_F(SpinChipTest, ALossFlownAfterAWinShowsTheBlackChip) {
  show(2000);
  advance(0.5);
  chip->EndIfRunning();
  // Cut off at 0.50 s, the chip reports 1.15 s later, at 1.65 s. The second show starts there, is
  // cut off at 2.15 s and reports at 3.30 s.
  advance(1.15);
  EXPECT_EQ(journal, (std::vector<std::string>{"165 chips 1 2000"}));
  show(-2000);
  EXPECT_EQ(chip->flyingChip()->pictureName(), "chip_black.png");
  advance(0.5);
  chip->EndIfRunning();
  EXPECT_EQ(chip->flyingChip()->pictureName(), "chip_black.png");
  advance(1.15);
  EXPECT_EQ(journal.back(), "330 chips 1 -2000");
}

TEST_F(SpinChipTest, ARestartSupersedesTheRunningShow) {
  show(-1000);
  advance(2);
  show(-3000);
  // The first show would close at 3.15 s, inside this stretch; the second, started at 2.00 s,
  // closes at 5.15 s.
  advance(3.1);
  EXPECT_TRUE(journal.empty()) << "the first show's closing must not fire";
  advance(0.05);
  EXPECT_EQ(journal, (std::vector<std::string>{"515 coins 1->3 -3000"}));
}

TEST_F(SpinChipTest, SoundsStayOffWithEffectsOff) {
  GameSettings::EnableEffects = false;
  show(500);
  advance(0.5);
  chip->EndIfRunning();
  advance(1.15);
  // Only the sounds depend on the setting; the amount is still reported.
  EXPECT_EQ(journal.size(), 1u);
  EXPECT_TRUE(AudioEngine::shared().calls().empty());
}

}  // namespace
