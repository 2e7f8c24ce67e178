/*
 * Checks a label that counts from its shown total to a new one. UpdateChip starts a count or
 * queues it behind the running one, and the stepped frames then move the shown total in whole
 * percents until it lands on the exact sum. A count that ends below zero reports the run-out a
 * second later through a callback. Setting the total directly skips the counting, and each text is
 * scaled to fit its box.
 */
#include "widgets/ChipLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/LabelTTF.h"
#include "tests/support/ActionTestScene.h"

using namespace platform;

namespace {

class ChipLabelTest : public platform::testing::ActionTestScene {
 protected:
  // A label on the scene showing total, its text box the size of the label at creation.
  RefPtr<ChipLabel> makeLabel(int total, const std::string& firstText = "$0") {
    // The first text decides the box: the default "$0" gives one two characters wide, 22 by 24
    // points at this font size, so longer totals are scaled down.
    RefPtr<ChipLabel> chip =
        makeRef<ChipLabel>(LabelTTF::create(firstText, "fonts/times.ttf", 20), BigInt(total));
    scene->addChild(chip);
    return chip;
  }
  static std::string text(const ChipLabel& chip) { return chip.textLabel()->string(); }
};

TEST_F(ChipLabelTest, TextIsRightBeforeTheLabelEntersTheStage) {
  struct Case {
    const char* total;
    const char* shown;
  };
  // Dots group the thousands, and a comma marks the decimals of the shortened form: 1500000000
  // becomes 1,50B.
  for (const Case& c : std::vector<Case>{
           {"1234567", "$1.234.567"}, {"-500", "$-500"}, {"0", "$0"}, {"1500000000", "$1,50B"}}) {
    RefPtr<LabelTTF> label = LabelTTF::create("$000000000000", "fonts/times.ttf", 20);
    ChipLabel chip(label, BigInt(std::string(c.total)));
    EXPECT_EQ(label->string(), c.shown) << c.total;
    EXPECT_EQ(chip.childCount(), 0u);
  }
}

TEST_F(ChipLabelTest, EnteringTheStageAddsTheLabelAndStartsTheUpdate) {
  RefPtr<ChipLabel> chip = makeLabel(0);
  ASSERT_EQ(chip->childCount(), 1u);
  EXPECT_EQ(chip->children()[0].get(), chip->textLabel());
  EXPECT_TRUE(chip->isUpdateScheduled());
}

TEST_F(ChipLabelTest, CountsInWholePercentStepsAndEndsExactly) {
  RefPtr<ChipLabel> chip = makeLabel(0);
  chip->UpdateChip(BigInt(1000), 1.0f);
  EXPECT_TRUE(chip->isCounting());
  EXPECT_EQ(text(*chip), "$0");  // the text changes on the next frame
  // 25.5 % is cut to 25 %, which gives 250. Staying off the whole percent keeps float rounding
  // from deciding the result.
  step(0.255);
  EXPECT_EQ(text(*chip), "$250");
  step(0.5);  // 75.5 % is shown as 75 %
  EXPECT_EQ(text(*chip), "$750");
  step(0.7);  // past the end: exactly the target, not a percent of it
  EXPECT_EQ(chip->shownTotal(), BigInt(1000));
  EXPECT_FALSE(chip->isCounting());
}

TEST_F(ChipLabelTest, NegativeStepsTruncateTowardZero) {
  RefPtr<ChipLabel> chip = makeLabel(0);
  chip->UpdateChip(BigInt(-1999), 1.0f);
  step(0.5);  // -1999 × 50 / 100 = -999.5, shown as -999
  EXPECT_EQ(chip->shownTotal(), BigInt(-999));
  step(0.5);
  EXPECT_EQ(chip->shownTotal(), BigInt(-1999));
}

TEST_F(ChipLabelTest, RunOutIsReportedOneSecondAfterACountEndsBelowZero) {
  struct Case {
    int delta;
    bool reported;
  };
  // From 100, a change of -100 ends at 0, which does not count as run out, while -101 ends at -1
  // and does.
  for (const Case& c : std::vector<Case>{{-100, false}, {-101, true}, {50, false}}) {
    RefPtr<ChipLabel> chip = makeLabel(100);
    std::vector<Ref*> calls;
    chip->chipRunOutCallback = [&calls](Ref* sender) { calls.push_back(sender); };
    chip->UpdateChip(BigInt(c.delta), 1.0f);
    for (int i = 0; i < 11; ++i) step(0.1);  // the count ends in the last of these frames
    EXPECT_FALSE(chip->isCounting()) << c.delta;
    // 0.8 s after the end of the count the report must still be pending; the four steps further
    // down carry it past the full second.
    for (int i = 0; i < 8; ++i) step(0.1);
    EXPECT_TRUE(calls.empty()) << c.delta;
    for (int i = 0; i < 4; ++i) step(0.1);
    if (c.reported) {
      ASSERT_EQ(calls.size(), 1u) << c.delta;
      EXPECT_EQ(calls[0], chip.get());
    } else {
      EXPECT_TRUE(calls.empty()) << c.delta;
    }
    chip->removeFromParent();
  }
}

TEST_F(ChipLabelTest, RunOutWithoutABoundCallbackAndAfterRemovalDoesNothing) {
  RefPtr<ChipLabel> unbound = makeLabel(0);
  unbound->UpdateChip(BigInt(-1), 0.0f);
  RefPtr<ChipLabel> removed = makeLabel(0);
  int calls = 0;
  removed->chipRunOutCallback = [&calls](Ref*) { ++calls; };
  removed->UpdateChip(BigInt(-1), 0.0f);
  step(0.1);
  // The count has ended and the one-second delay is running, so removal has to cancel a report
  // that is already on its way. The other label stays on the scene and reaches its report with no
  // callback bound.
  removed->removeFromParent();
  for (int i = 0; i < 20; ++i) step(0.1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(unbound->shownTotal(), BigInt(-1));
}

TEST_F(ChipLabelTest, QueuedChangesStartNewestFirstAndSumExactly) {
  RefPtr<ChipLabel> chip = makeLabel(0);
  chip->UpdateChip(BigInt(100), 1.0f);
  chip->UpdateChip(BigInt(10), 1.0f);
  chip->UpdateChip(BigInt(1000), 1.0f);
  // The running count is not included: 10 and 1000 wait while 100 is being counted.
  EXPECT_EQ(chip->pendingCount(), 2u);
  step(1.0);  // the first change ends and the newest one starts in the same frame
  EXPECT_EQ(chip->shownTotal(), BigInt(100));
  EXPECT_TRUE(chip->isCounting());
  EXPECT_EQ(chip->pendingCount(), 1u);
  // Half of the 1000 on top of the finished 100 gives 600. The 10 comes last and passes through
  // 1105 to 1110.
  step(0.5);
  EXPECT_EQ(chip->shownTotal(), BigInt(600));
  step(0.5);
  EXPECT_EQ(chip->shownTotal(), BigInt(1100));
  step(0.5);
  EXPECT_EQ(chip->shownTotal(), BigInt(1105));
  step(0.5);
  EXPECT_EQ(chip->shownTotal(), BigInt(1110));
  EXPECT_FALSE(chip->isCounting());
  EXPECT_EQ(chip->pendingCount(), 0u);
}

TEST_F(ChipLabelTest, ZeroChangeLeavesIdleAndRunningCountsAlone) {
  RefPtr<ChipLabel> chip = makeLabel(7);
  chip->UpdateChip(BigInt(0), 1.0f);
  EXPECT_FALSE(chip->isCounting());
  chip->UpdateChip(BigInt(100), 1.0f);
  // A zero change is dropped, not queued, and the running count goes on undisturbed to 7 + 50 =
  // 57.
  chip->UpdateChip(BigInt(0), 1.0f);
  EXPECT_EQ(chip->pendingCount(), 0u);
  step(0.5);
  EXPECT_EQ(chip->shownTotal(), BigInt(57));
}

TEST_F(ChipLabelTest, SetTotalDuringACountIsOverwrittenByTheNextFrame) {
  RefPtr<ChipLabel> chip = makeLabel(0);
  chip->UpdateChip(BigInt(1000), 1.0f);
  step(0.2);
  chip->UpdateTotalChip(BigInt(5));
  EXPECT_EQ(text(*chip), "$5");
  // The frame works from the count's own start and not from the shown total: 40 % of 1000 is 400,
  // with no trace of the 5.
  step(0.2);
  EXPECT_EQ(chip->shownTotal(), BigInt(400));
}

TEST_F(ChipLabelTest, DurationOfZeroOrLessEndsOnTheFirstFrame) {
  for (float seconds : {0.0f, -1.0f}) {
    RefPtr<ChipLabel> chip = makeLabel(0);
    chip->UpdateChip(BigInt(300), seconds);
    // The frame has no length, so it is the duration and not the passing of time that ends the
    // count.
    step(0.0);
    EXPECT_EQ(chip->shownTotal(), BigInt(300)) << seconds;
    EXPECT_FALSE(chip->isCounting()) << seconds;
  }
}

TEST_F(ChipLabelTest, TextIsFittedIntoItsBoxWithTheHeightLimitLast) {
  // Size 20: 11 points per character, 24 points per line.
  struct Case {
    Size box;
    const char* total;  // text "$" + chip form
    float scale;
  };
  // The text is "$12.345" throughout, seven characters and so 77 by 24 points unscaled. The scale
  // is the box side divided by the text side, for example 12 / 24 = 0.5.
  const std::vector<Case> cases{
      {{110, 24}, "12345", 1.0f},          // "$12.345" is 77 wide
      {{44, 24}, "12345", 44.0f / 77.0f},  // too wide only
      {{200, 12}, "12345", 0.5f},          // too tall only
      {{22, 12}, "12345", 0.5f},           // both: the height scale, though larger
  };
  for (const Case& c : cases) {
    RefPtr<ChipLabel> chip = makeLabel(0);
    chip->SetMaxTextSize(c.box);
    chip->UpdateTotalChip(BigInt(std::string(c.total)));
    EXPECT_FLOAT_EQ(chip->textLabel()->scale(), c.scale) << c.box.width << "x" << c.box.height;
  }
}

TEST_F(ChipLabelTest, MaxTextLengthKeepsTheLabelHeight) {
  RefPtr<ChipLabel> chip = makeLabel(1234567);  // "$1.234.567": 10 characters, 110 wide
  chip->SetMaxTextLeght(55.0f);
  EXPECT_FLOAT_EQ(chip->textLabel()->scale(), 0.5f);
  // 1000 / 110 would enlarge the text, but the scale stops at 1.
  chip->SetMaxTextLeght(1000.0f);
  EXPECT_FLOAT_EQ(chip->textLabel()->scale(), 1.0f);
}

}  // namespace
