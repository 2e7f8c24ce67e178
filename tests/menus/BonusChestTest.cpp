/*
 * Drives a bonus chest frame by frame through its cycle: counting down, ready with a shaking
 * button, opening with sounds and a coin burst, paying, and back to counting. The remaining time
 * lives in GameSettings::BonusChestRemainTime, which the chest reads and the tests set by hand.
 * The chest pays through a callback, and the fixture's callback records the tick and reward and
 * restarts the countdown. Timings are measured in ticks from the tap on the ready button, so that
 * tap has to go through tapReadyButton.
 */
#include "menus/BonusChest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/GameSettings.h"
#include "platform/AudioEngine.h"
#include "platform/Director.h"
#include "platform/ParticleExplosion.h"
#include "platform/Ref.h"
#include "tests/menus/ShopTestScene.h"

namespace {

using platform::AudioEngine;
using platform::Director;
using platform::RefPtr;
using platform::Vec2;
using platform::testing::tapPicture;

constexpr double kFrame = 1.0 / 60.0;
constexpr char kReadyPicture[] = "chest/chest-done.png";

class BonusChestTest : public menus_testing::ShopTestScene {
 protected:
  // The time is stored before the chest is made, because a chest added with 0 seconds must be
  // ready without any frame having run.
  BonusChest* addChest(float remainSeconds) {
    GameSettings::BonusChestRemainTime = remainSeconds;
    RefPtr<BonusChest> chest = platform::makeRef<BonusChest>();
    // Holds a plain pointer to the chest; a counted reference inside the chest's own callback
    // would keep the chest alive for good.
    chest->chestOpenEventCallback = [this, c = chest.get()](platform::Ref* sender, BigInt reward) {
      EXPECT_EQ(sender, c);
      payments.push_back({Director::shared().tickCount(), reward});
      // Plays the owner's part. If the time stayed at 0, the chest would be ready again after its
      // opening instead of counting.
      if (restartCountdownOnPay) GameSettings::BonusChestRemainTime = 1800;
    };
    return addCentred(chest, 3000);
  }

  // Seconds from the tap tick to the tick of a recorded moment.
  double secondsSinceTap(std::uint64_t tick) const { return (tick - tapTick) * kFrame; }

  // The tick is noted before the tap so that the whole opening is timed from it. A failed
  // assertion in here ends this helper but not the calling test.
  void tapReadyButton() {
    tapTick = Director::shared().tickCount();
    ASSERT_TRUE(tapPicture(kReadyPicture));
  }

  // The ticks at which effect was played.
  static std::vector<std::uint64_t> effectTicks(const std::string& effect) {
    std::vector<std::uint64_t> ticks;
    for (const platform::AudioCall& call : AudioEngine::shared().calls()) {
      if (call.op == platform::AudioOp::PlayEffect && call.path == effect)
        ticks.push_back(call.tick);
    }
    return ticks;
  }

  struct Payment {
    std::uint64_t tick;
    BigInt reward;
  };
  std::vector<Payment> payments;
  bool restartCountdownOnPay = true;
  std::uint64_t tapTick = 0;
};

// Fractions are cut, not rounded: 59.9 shows 00:59, and 0.5 shows 00:00 while the chest is still
// counting. A huge time is capped at 100000000 s, which is 1666666 * 60 + 40. 1800 still reads
// 30:00 after a frame, so the chest itself does not take time off.
TEST_F(BonusChestTest, ShowsTheTimeLeftInMinutesAndSeconds) {
  struct Case {
    float remain;
    const char* text;
  };
  for (const Case& c : {Case{1800, "30:00"}, Case{61.5f, "01:01"}, Case{59.9f, "00:59"},
                        Case{0.5f, "00:00"}, Case{1e30f, "1666666:40"}}) {
    SCOPED_TRACE(c.text);
    BonusChest* chest = addChest(c.remain);
    stepFrames(1);
    EXPECT_EQ(chest->chestState(), BonusChest::kStateCounting);
    EXPECT_EQ(chest->timeLabel()->string(), c.text);
    EXPECT_TRUE(chest->timeLabel()->isVisible());
    EXPECT_TRUE(chest->idleChest()->isVisible());
    EXPECT_TRUE(chest->timeBackground()->isVisible());
    EXPECT_FALSE(chest->readyButton()->isVisible());
    EXPECT_FALSE(chest->readyButton()->isEnabled());
    // Leaves one chest in the scene for each case.
    chest->removeFromParent();
  }
}

TEST_F(BonusChestTest, LaysOutTheCountdownBesideTheChest) {
  BonusChest* chest = addChest(100);
  // Light 300 x 300, chest frames 200 x 180, time background 160 x 40.
  EXPECT_EQ(chest->contentSize(), (platform::Size{300, 300}));
  EXPECT_EQ(chest->timeLabel()->position(), Vec2(0.45f * 200, -0.5f * 40));
  EXPECT_EQ(chest->timeLabel()->anchorPoint(), Vec2(0, 0.5f));
  EXPECT_EQ(chest->timeBackground()->anchorPoint(), Vec2(0, 1));
  EXPECT_EQ(chest->timeBackground()->opacity(), 128);
  // The reward text is set from the start and merely hidden; it matches the 100000 that an opening
  // pays.
  EXPECT_EQ(chest->rewardLabel()->string(), "+$100.000");
  EXPECT_FALSE(chest->rewardLabel()->isVisible());
  EXPECT_FALSE(chest->openingChest()->isVisible());
  EXPECT_FALSE(chest->coinSprite()->isVisible());
}

TEST_F(BonusChestTest, BecomesReadyInTheFrameTheTimeRunsOut) {
  BonusChest* chest = addChest(10);
  stepFrames(1);
  // Ends the countdown by hand, in place of the owner that lowers the time.
  GameSettings::BonusChestRemainTime = 0;
  stepFrames(1);
  EXPECT_EQ(chest->chestState(), BonusChest::kStateReady);
  EXPECT_TRUE(chest->readyButton()->isVisible());
  EXPECT_TRUE(chest->readyButton()->isEnabled());
  EXPECT_FALSE(chest->timeLabel()->isVisible());
  EXPECT_FALSE(chest->idleChest()->isVisible());
  EXPECT_FALSE(chest->timeBackground()->isVisible());
  EXPECT_TRUE(isShowing(kReadyPicture));
  // Turned ready by the countdown: the first attract shake is 5 s away.
  EXPECT_FALSE(chest->isScheduled("Shake"));
  // The frame that turned the chest ready has already taken its own 1/60 s off the 5 s.
  EXPECT_NEAR(chest->attractCountdown(), 5 - kFrame, 1e-4);
}

// A chest that is ready when added shakes in its first frame, unlike one that the countdown made
// ready. 660 frames are 11 s, enough for starts near frames 1, 301 and 601 but not for a fourth
// near 901.
TEST_F(BonusChestTest, AReadyChestShakesAtOnceThenEveryFiveSeconds) {
  BonusChest* chest = addChest(0);
  EXPECT_EQ(chest->chestState(), BonusChest::kStateReady);
  EXPECT_TRUE(chest->readyButton()->isVisible());
  // Resting place, read before the first shake can move the button.
  const Vec2 home = chest->readyButton()->position();

  std::vector<int> shakeStarts;
  bool moved = false;
  bool wasShaking = false;
  for (int frame = 1; frame <= 660; ++frame) {
    stepFrames(1);
    const bool shaking = chest->isScheduled("Shake");
    // Counts a start only on the change from still to shaking, as the schedule stays active for
    // many frames.
    if (shaking && !wasShaking) shakeStarts.push_back(frame);
    if (!shaking) {
      // Between shakes the button must be exactly back in place, or small offsets would add up
      // from shake to shake.
      EXPECT_EQ(chest->readyButton()->position(), home) << "frame " << frame;
    }
    moved = moved || chest->readyButton()->position() != home;
    wasShaking = shaking;
  }
  ASSERT_EQ(shakeStarts.size(), 3u);
  EXPECT_EQ(shakeStarts[0], 1);
  EXPECT_NEAR((shakeStarts[1] - shakeStarts[0]) * kFrame, 5, 2 * kFrame);
  EXPECT_NEAR((shakeStarts[2] - shakeStarts[1]) * kFrame, 5, 2 * kFrame);
  EXPECT_TRUE(moved);
  EXPECT_TRUE(AudioEngine::shared().calls().empty()) << "the attract shake is silent";
}

// Follows one opening of about 6 s: shake sounds at 0.95 and 2.20, the opening sounds at 3.45,
// reward and payment at 4.45, reset at 5.95. Moments may be off by 1.5 frames, or 0.025 s. Things
// that come and go are looked for in every frame, since checking at the end would miss them.
TEST_F(BonusChestTest, AnOpeningPlaysItsStepsAndPaysOnce) {
  BonusChest* chest = addChest(0);
  // 70 frames outlast the 1 s attract shake, which would otherwise cancel the first shake of the
  // opening.
  stepFrames(70);  // past the first attract shake
  tapReadyButton();
  EXPECT_EQ(clicks(), 1u);
  EXPECT_FALSE(chest->readyButton()->isVisible());
  EXPECT_TRUE(chest->openingChest()->isVisible());

  bool chestMoved = false;
  bool burst = false;
  std::optional<double> coinShown, rewardShown, reset;
  for (int frame = 1; frame <= 420; ++frame) {
    stepFrames(1);
    const double t = frame * kFrame;
    // Looks inside the first shake, which starts at 0.95, and keeps clear of its edges.
    if (t > 1.0 && t < 1.9) chestMoved = chestMoved || chest->openingChest()->position() != Vec2();
    for (const auto& child : chest->children()) {
      burst = burst || child->typeName() == "ParticleExplosion";
    }
    if (!coinShown && chest->coinSprite()->isVisible()) coinShown = t;
    if (!rewardShown && chest->rewardLabel()->isVisible()) rewardShown = t;
    // Waits for the reward first, so that a counting state seen earlier would not be taken for the
    // reset.
    if (!reset && rewardShown && chest->chestState() == BonusChest::kStateCounting) reset = t;
  }
  const std::vector<std::uint64_t> shakes = effectTicks("Sounds/chest_shake.wav");
  ASSERT_EQ(shakes.size(), 2u);
  EXPECT_NEAR(secondsSinceTap(shakes[0]), 0.95, 1.5 * kFrame);
  EXPECT_NEAR(secondsSinceTap(shakes[1]), 2.20, 1.5 * kFrame);
  for (const char* sound : {"Sounds/chest_open.wav", "Sounds/daily_bonus.wav"}) {
    SCOPED_TRACE(sound);
    const std::vector<std::uint64_t> ticks = effectTicks(sound);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_NEAR(secondsSinceTap(ticks[0]), 3.45, 1.5 * kFrame);
  }
  EXPECT_TRUE(chestMoved);
  EXPECT_EQ(chest->openingChest()->position(), Vec2()) << "the shake puts the chest back";
  EXPECT_TRUE(burst);
  // The optional values are read below, which is valid only if each moment was seen.
  ASSERT_TRUE(coinShown && rewardShown && reset);
  // Five steps at 15 per second after the opening sound: 3.45 + 0.333 = 3.783 s.
  EXPECT_NEAR(*coinShown, 3.45 + 5.0 / 15, 1.5 * kFrame);

  ASSERT_EQ(payments.size(), 1u);
  EXPECT_EQ(payments[0].reward, BigInt(100000));
  EXPECT_NEAR(secondsSinceTap(payments[0].tick), 4.45, 1.5 * kFrame);
  EXPECT_NEAR(*rewardShown, 4.45, 1.5 * kFrame);
  EXPECT_NEAR(*reset, 5.95, 1.5 * kFrame);

  // Back to counting with the countdown the owner restarted.
  EXPECT_FALSE(chest->openingChest()->isVisible());
  EXPECT_FALSE(chest->rewardLabel()->isVisible());
  // Opacity and first picture must be restored at the reset, or the next opening would start from
  // the end of this one.
  EXPECT_EQ(chest->rewardLabel()->opacity(), 255);
  EXPECT_EQ(chest->openingChest()->pictureName(), "chest-0.png");
  EXPECT_TRUE(chest->idleChest()->isVisible());
  EXPECT_EQ(chest->timeLabel()->string(), "30:00");
}

TEST_F(BonusChestTest, TheRewardRisesFromTheCoins) {
  BonusChest* chest = addChest(0);
  stepFrames(70);
  tapReadyButton();
  while (payments.empty()) stepFrames(1);
  // Read right at the payment, when the label has just appeared on the coins.
  const Vec2 start = chest->rewardLabel()->position();
  EXPECT_EQ(start, chest->coinSprite()->position());
  EXPECT_TRUE(chest->rewardLabel()->isVisible());
  // One second later is about 5.45 s after the tap, still before the reset at 5.95 s hides the
  // label.
  stepFrames(60);
  EXPECT_GT(chest->rewardLabel()->positionY(), start.y);
  EXPECT_EQ(chest->rewardLabel()->positionX(), start.x);
}

// The silence covers the tap's click as well as the opening's sounds, while the payment must not
// depend on a sound being played.
TEST_F(BonusChestTest, WithEffectsOffTheOpeningIsSilentAndStillPays) {
  GameSettings::EnableEffects = false;
  addChest(0);
  stepFrames(70);
  tapReadyButton();
  // 400 frames are 6.67 s, past the reset at 5.95 s.
  stepFrames(400);
  EXPECT_TRUE(AudioEngine::shared().calls().empty());
  EXPECT_EQ(payments.size(), 1u);
}

// The attract shake and the opening share one shake at a time. Tapped one frame into the attract
// shake, the opening asks for its first shake at 0.95 s while the other still runs, so that one is
// dropped; the second at 2.20 s finds nothing running and moves the chest.
TEST_F(BonusChestTest, ARunningAttractShakeKeepsTheOpeningChestStill) {
  BonusChest* chest = addChest(0);
  stepFrames(1);  // the attract shake starts and lasts 1 s
  ASSERT_TRUE(chest->isScheduled("Shake"));
  tapReadyButton();
  bool movedAtFirstShake = false;
  bool movedAtSecondShake = false;
  // 200 frames are 3.33 s, which covers both shakes and ends before the chest opens at 3.45 s.
  for (int frame = 1; frame <= 200; ++frame) {
    stepFrames(1);
    const double t = frame * kFrame;
    const bool moved = chest->openingChest()->position() != Vec2();
    if (t < 2.2) movedAtFirstShake = movedAtFirstShake || moved;
    if (t > 2.25) movedAtSecondShake = movedAtSecondShake || moved;
  }
  EXPECT_FALSE(movedAtFirstShake);
  EXPECT_TRUE(movedAtSecondShake);
  EXPECT_EQ(effectTicks("Sounds/chest_shake.wav").size(), 2u) << "the dropped shake still sounds";
}

// Checks that nothing is left over from the first opening: the second has the same bounce, timing
// and sounds. The four shake sounds are two for each opening.
TEST_F(BonusChestTest, ASecondOpeningStartsAgainWithTheBounce) {
  BonusChest* chest = addChest(0);
  stepFrames(70);
  tapReadyButton();
  stepFrames(400);
  ASSERT_EQ(payments.size(), 1u);
  ASSERT_EQ(chest->chestState(), BonusChest::kStateCounting);

  GameSettings::BonusChestRemainTime = 0;
  stepFrames(70);
  ASSERT_TRUE(chest->readyButton()->isVisible());
  tapReadyButton();
  // An early look, since the bounce has the chest below full size just after the tap.
  stepFrames(5);
  EXPECT_LT(chest->openingChest()->scale(), 1.0f) << "the bounce shrinks the chest first";
  EXPECT_TRUE(chest->openingChest()->isVisible());
  stepFrames(395);
  EXPECT_EQ(payments.size(), 2u);
  EXPECT_NEAR(secondsSinceTap(payments[1].tick), 4.45, 1.5 * kFrame);
  EXPECT_EQ(effectTicks("Sounds/chest_shake.wav").size(), 4u);
}

// With no callback nobody restarts the countdown. The time is still 0 at the reset, so the chest
// goes from opening straight back to ready.
TEST_F(BonusChestTest, AnUnboundCallbackPaysNothingAndTheChestIsReadyAgain) {
  BonusChest* chest = addChest(0);
  chest->chestOpenEventCallback = nullptr;
  stepFrames(70);
  tapReadyButton();
  stepFrames(400);
  EXPECT_EQ(chest->chestState(), BonusChest::kStateReady);
  EXPECT_TRUE(chest->readyButton()->isVisible());
  EXPECT_EQ(GameSettings::BonusChestRemainTime, 0);
}

}  // namespace
