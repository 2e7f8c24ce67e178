/*
 * Checks a five-step bet slider through its nodes, the shared GameSettings and simulated touches.
 * A test first puts an amount in the wallet, then hands the slider a list of bet values; the
 * slider greys the values the wallet cannot carry, suggests one and writes the bet to
 * GameSettings::SelectedBetLimit. Selecting by call, tap or drag then moves the knob, the
 * highlight and the clipped fill together. The wallet has to be set before the values, because the
 * touchable count and the suggestion are worked out when the list is handed over.
 */
#include "menus/BetSlider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/GameSettings.h"
#include "platform/InputDispatcher.h"
#include "tests/menus/OptionsTestScene.h"

namespace {

using platform::Color3B;
using platform::InputDispatcher;
using platform::RefPtr;
using platform::Vec2;

// Colour of a value the wallet cannot carry, and of every label while the slider is disabled.
constexpr Color3B kGrey{75, 75, 75};
constexpr Color3B kWhite{255, 255, 255};
// Colour of a label that was chosen by selecting it; a value merely suggested at a tier change
// stays white.
constexpr Color3B kTint{255, 0, 128};

// Pictures: bar and fill 700 x 40, highlight 60 x 60, knob 40 x 40. So s = 70, the labels
// stand at x = -280, -140, 0, 140, 280 and y = 0.75 x 40 + 30 = 60 of the slider, placed
// at (640, 300).
constexpr float kSliderX = 640;
constexpr float kSliderY = 300;
// Centres of five areas 140 wide that start at the bar's left end: -350 + 70 + 140 * i, so index 3
// gives 140.
constexpr float kLabelX[] = {-280, -140, 0, 140, 280};

class BetSliderTest : public menus_testing::OptionsTestScene {
 protected:
  // The scene holds the slider once it is added, so the raw pointer outlives the local reference.
  // The starting limit of 1000 is no value of the lowest tier (500, 2K, 5K, 10K, 25K); a limit
  // still at 1000 therefore proves that nothing was committed.
  BetSliderTest() {
    RefPtr<BetSlider> made = platform::makeRef<BetSlider>();
    made->setPosition(kSliderX, kSliderY);
    scene->addChild(made);
    slider = made.get();
    GameSettings::SelectedBetLimit = 1000;
    GameSettings::FavoriteGameMode = 2;
  }
  // The options panel's order at a tier change.
  void chooseTier(int tier) {
    // Leaves the disabled state before new values arrive, since selections are ignored while the
    // slider is disabled.
    slider->SetNormalState();
    // The mode is fixed at 2, so tier 0 means 500 to 25K and tier 2 means 500K to 50M. The wallet
    // must already hold the test's amount here.
    slider->SetBetElment(BetSlider::getBetElements(2, tier));
    slider->UpdateMaxBetLimit();
  }
  // A point of the slider's own coordinates in the world.
  static Vec2 at(float x, float y = 0) { return {kSliderX + x, kSliderY + y}; }
  std::vector<Color3B> labelColours() const {
    std::vector<Color3B> colours;
    for (const platform::LabelTTF* label : slider->valueLabels()) colours.push_back(label->color());
    return colours;
  }
  // Right end of the fill measured from the bar's left end, not from the slider's centre: a knob
  // at x = 200 gives 200 + 350 = 550.
  float fillRight() const { return slider->fillPolygon()[1].x; }

  BetSlider* slider = nullptr;
};

// Values are compared in their short chip form to keep the table readable. Mode 1 with tier 7
// yields the same list as mode 0 with tier 2, so a tier past the last one still gets the top
// values, while a mode outside 0 to 2 yields an empty list.
TEST_F(BetSliderTest, BetTableGivesFiveValuesPerModeAndTier) {
  struct Case {
    int mode;
    int tier;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {0, 0, {"1K", "10K", "50K", "200K", "500K"}},
      {1, 1, {"500K", "1M", "2M", "5M", "10M"}},
      {0, 2, {"10M", "20M", "50M", "250M", "500M"}},
      {1, 7, {"10M", "20M", "50M", "250M", "500M"}},
      {2, 0, {"500", "2K", "5K", "10K", "25K"}},
      {2, 1, {"25K", "50K", "100K", "250K", "500K"}},
      {2, 2, {"500K", "2M", "5M", "20M", "50M"}},
      {-1, 0, {}},
      {3, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " tier " << c.tier);
    std::vector<std::string> labels;
    for (const BigInt& value : BetSlider::getBetElements(c.mode, c.tier)) {
      labels.push_back(value.toSortChipFormat());
    }
    EXPECT_EQ(labels, c.labels);
  }
}

// Looks at the slider before it has been given values: the labels read "0", no index is selected,
// and the knob and highlight wait at the centre.
TEST_F(BetSliderTest, LaysOutTheBarFromThePictureSizes) {
  // Stops the test here if the count is wrong, because the loop below indexes five labels.
  ASSERT_EQ(slider->valueLabels().size(), 5u);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Index 1 should stand at (-140, 60), the middle of its area, which runs from -350 + 140 =
    // -210 to -70.
    EXPECT_EQ(slider->valueLabels()[i]->position(), (Vec2{kLabelX[i], 60}));
    EXPECT_EQ(slider->valueLabels()[i]->string(), "0");
    EXPECT_EQ(slider->valueLabels()[i]->fontName(), "fonts/times.ttf");
    EXPECT_FLOAT_EQ(slider->valueLabels()[i]->fontSize(), 35);
    // The areas tile the bar: 140 wide, from the knob's lower edge, two highlights high.
    EXPECT_EQ(slider->elementRects()[i], (platform::Rect{-350.0f + 140 * i, -20, 140, 120}));
  }
  EXPECT_EQ(slider->highlightSprite()->position(), (Vec2{0, 60}));
  EXPECT_EQ(slider->knobSprite()->position(), (Vec2{0, 0}));
  EXPECT_EQ(slider->contentSize(), (platform::Size{700, 100}));
  EXPECT_EQ(slider->fillSprite()->parent()->position(), (Vec2{-350, 0}));
  EXPECT_EQ(slider->selectedIndex(), -1);
  EXPECT_FALSE(slider->isDisabled());
}

// Card-count values of the lowest tier (500, 2K, 5K, 10K, 25K) against the wallet.
TEST_F(BetSliderTest, WalletDecidesTheTouchableValuesAndTheSuggestion) {
  struct Case {
    const char* what;
    int wallet;
    int gameMode;
    int affordable;
    int selected;
    int committed;
  };
  const Case cases[] = {
      {"20 bets of 5K fit, one step lower", 100000, 2, 3, 1, 2000},
      {"divisor of the stored mode 0 is 10", 100000, 0, 4, 2, 5000},
      {"one touchable value", 10000, 2, 1, 0, 500},
      {"none touchable, 500 shown but not committed", 5000, 2, 0, 0, 1000},
      {"none touchable, yet 500 committed", 8000, 2, 0, 0, 500},
      {"a value equal to wallet / divisor is touchable", 40000, 2, 2, 1, 2000},
      {"one chip less greys it", 39999, 2, 1, 0, 500},
      {"25 bets of the top value: the top is suggested", 625000, 2, 5, 4, 25000},
      {"24 bets of the top value: one lower", 624999, 2, 5, 3, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameSettings::TotalHumanChip = c.wallet;
    GameSettings::FavoriteGameMode = c.gameMode;
    // Reset for each row, as the slider is shared by the rows and a bet committed by the row
    // before would hide a missing commit.
    GameSettings::SelectedBetLimit = 1000;
    // Called without UpdateMaxBetLimit, so the bet checked below was committed by SetBetElment
    // alone.
    slider->SetBetElment(BetSlider::getBetElements(2, 0));
    EXPECT_EQ(slider->affordableCount(), c.affordable);
    EXPECT_EQ(slider->selectedIndex(), c.selected);
    EXPECT_EQ(GameSettings::SelectedBetLimit, BigInt(c.committed));
    for (int i = 0; i < 5; ++i) {
      // Checks just the values past the touchable ones; the colour of the others is left to the
      // tier change test.
      if (i >= c.affordable) {
        EXPECT_EQ(slider->valueLabels()[i]->color(), kGrey) << i;
      }
    }
    // The knob stands at the selected label even when no value is touchable: with 5000 chips it
    // rests at index 0, x = -280.
    EXPECT_FLOAT_EQ(slider->knobSprite()->positionX(), kLabelX[c.selected]);
    EXPECT_FLOAT_EQ(slider->highlightSprite()->positionX(), kLabelX[c.selected]);
    EXPECT_FLOAT_EQ(fillRight(), slider->fillRatios()[c.selected] * 700);
  }
}

// With 100M chips the limit is 100M / 20 = 5M, so 20M and 50M are out of reach, yet their labels
// must show their text too.
TEST_F(BetSliderTest, LabelsShowTheShortFormOfTheValues) {
  GameSettings::TotalHumanChip = 100000000;
  chooseTier(2);
  std::vector<std::string> texts;
  for (const platform::LabelTTF* label : slider->valueLabels()) texts.push_back(label->string());
  EXPECT_EQ(texts, (std::vector<std::string>{"500K", "2M", "5M", "20M", "50M"}));
}

// The suggestion is applied quietly to the labels: index 1 is selected but its label stays white
// and at rest, while the knob pops.
TEST_F(BetSliderTest, TierChangeLeavesNoTintAndNoPopOnTheLabels) {
  GameSettings::TotalHumanChip = 100000;
  chooseTier(0);
  // One short frame gives a wrongly started tint or pop the time to show up.
  stepFrames(1, 0.1);
  EXPECT_EQ(slider->selectedIndex(), 1);
  EXPECT_EQ(labelColours(), (std::vector<Color3B>{kWhite, kWhite, kWhite, kGrey, kGrey}));
  for (const platform::LabelTTF* label : slider->valueLabels()) {
    EXPECT_EQ(label->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(label->scale(), 1.0f);
  }
  // The highlight and the knob still pop at the selection.
  EXPECT_GE(slider->knobSprite()->numberOfRunningActions(), 1u);
  EXPECT_FLOAT_EQ(slider->knobSprite()->positionX(), kLabelX[1]);
}

TEST_F(BetSliderTest, SelectingTintsPopsFillsAndClicksOnce) {
  GameSettings::TotalHumanChip = 100000;
  chooseTier(0);
  // Taken after the tier change, so a sound played by that set-up does not count.
  const int before = clicks();
  slider->SelectElement(0);
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_EQ(GameSettings::SelectedBetLimit, BigInt(500));
  // At 0.25 s the tint is complete and the label has grown to 1.1; a further 0.25 s brings the
  // knob back to its normal scale.
  stepFrames(1, 0.25);
  EXPECT_EQ(slider->valueLabels()[0]->color(), kTint);
  EXPECT_NEAR(slider->valueLabels()[0]->scale(), 1.1f, 1e-5);
  EXPECT_FLOAT_EQ(fillRight(), 0.1f * 700);
  stepFrames(1, 0.25);
  EXPECT_NEAR(slider->knobSprite()->scale(), 1.0f, 1e-5);

  // The same value again: no tint, no pop, no click.
  slider->SelectElement(0);
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_EQ(slider->valueLabels()[0]->numberOfRunningActions(), 0u);
  EXPECT_EQ(slider->knobSprite()->numberOfRunningActions(), 0u);

  // The old value returns to white as the new one is chosen.
  slider->SelectElement(2);
  stepFrames(1, 0.25);
  EXPECT_EQ(slider->valueLabels()[0]->color(), kWhite);
  EXPECT_EQ(slider->valueLabels()[2]->color(), kTint);
}

// A bad index must leave the selection as it was, both beyond the five labels and beyond a list
// shorter than the labels.
TEST_F(BetSliderTest, IndexOutOfRangeOrAShortListSelectsNothing) {
  GameSettings::TotalHumanChip = 100000;
  chooseTier(0);
  for (const int index : {-1, 5, 99}) slider->SelectElement(index);
  EXPECT_EQ(slider->selectedIndex(), 1);

  // Two values for five labels: the list is stored, but the earlier selection of index 1 stays.
  slider->SetBetElment({BigInt(500), BigInt(1000)});
  EXPECT_EQ(slider->betElements().size(), 2u);
  slider->SelectElement(3);
  EXPECT_EQ(slider->selectedIndex(), 1);
  slider->UpdateMaxBetLimit();
  // Index 1 of the short list is 1000, so a limit still at 2000 shows that UpdateMaxBetLimit did
  // not commit from that list.
  EXPECT_EQ(GameSettings::SelectedBetLimit, BigInt(2000));
}

// 10K is touchable, as 100000 / 10 = 10000, but ten bets of it use up the whole wallet. The knob
// and the selected index move to it while the stored bet stays at the suggested 5000, so the two
// may differ.
TEST_F(BetSliderTest, WalletOfExactlyTenBetsMovesTheKnobWithoutCommitting) {
  GameSettings::TotalHumanChip = 100000;
  GameSettings::FavoriteGameMode = 0;  // divisor 10: 10K is touchable
  chooseTier(0);
  ASSERT_EQ(slider->affordableCount(), 4);
  ASSERT_EQ(GameSettings::SelectedBetLimit, BigInt(5000));
  tapAt(at(kLabelX[3]));
  EXPECT_EQ(slider->selectedIndex(), 3);
  EXPECT_FLOAT_EQ(slider->knobSprite()->positionX(), kLabelX[3]);
  EXPECT_EQ(GameSettings::SelectedBetLimit, BigInt(5000));
}

// With 100000 chips the value 25K is grey. The dispatcher still counts the finger as down, which
// means the slider claimed the touch, yet no drag begins and the bet stays 2000.
TEST_F(BetSliderTest, TouchOnAGreyValueSelectsNothingButIsClaimed) {
  GameSettings::TotalHumanChip = 100000;
  chooseTier(0);
  InputDispatcher& input = InputDispatcher::shared();
  input.touchBegan(0, at(kLabelX[4]));
  EXPECT_TRUE(input.isTouchDown(0));
  EXPECT_FALSE(slider->isTouching());
  input.touchEnded(0, at(kLabelX[4]));
  EXPECT_EQ(slider->selectedIndex(), 1);
  EXPECT_EQ(GameSettings::SelectedBetLimit, BigInt(2000));
}

TEST_F(BetSliderTest, DragOverGreyValuesFollowsTheFingerAndReturnsOnRelease) {
  GameSettings::TotalHumanChip = 100000;
  chooseTier(0);  // 500, 2K and 5K touchable; 2K selected
  InputDispatcher& input = InputDispatcher::shared();
  // The press itself selects; no release is needed for index 0 to be chosen.
  input.touchBegan(0, at(kLabelX[0]));
  EXPECT_EQ(slider->selectedIndex(), 0);
  input.touchMoved(0, at(0));
  EXPECT_EQ(slider->selectedIndex(), 2);
  EXPECT_FLOAT_EQ(slider->knobSprite()->positionX(), 0);

  // x = 200 lies in the area of index 3 (70 to 210), which is grey. The selection stays at 5K
  // while the knob and the fill follow the finger.
  input.touchMoved(0, at(200));
  EXPECT_EQ(slider->selectedIndex(), 2);
  EXPECT_FLOAT_EQ(slider->knobSprite()->positionX(), 200);
  EXPECT_FLOAT_EQ(fillRight(), 550);
  // Beyond the bar's end the knob stops at it.
  input.touchMoved(0, at(500));
  EXPECT_FLOAT_EQ(slider->knobSprite()->positionX(), 350);
  EXPECT_FLOAT_EQ(fillRight(), 700);
  EXPECT_EQ(GameSettings::SelectedBetLimit, BigInt(5000));

  // The release is still beyond the bar; the knob goes back to the last touchable value passed, x
  // = 0, and the fill to half of 700.
  input.touchEnded(0, at(500));
  EXPECT_FALSE(slider->isTouching());
  EXPECT_FLOAT_EQ(slider->knobSprite()->positionX(), kLabelX[2]);
  EXPECT_FLOAT_EQ(fillRight(), 0.5f * 700);
}

// Tests what the clipping really shows instead of the polygon's numbers, by probing 5 units on
// either side of the expected edge. The fill ends at the selected label except for the last value,
// where it runs on to the bar's end at 350 although the label stands at 280.
TEST_F(BetSliderTest, FillShowsTheBarUpToTheSelection) {
  // 625000 / 20 = 31250 covers the top value of 25K, so all five values are touchable.
  GameSettings::TotalHumanChip = 625000;
  chooseTier(0);
  // The fill is cut by its parent; the cast gives null if the parent is another kind of node.
  const auto* clip = dynamic_cast<const platform::ClippingNode*>(slider->fillSprite()->parent());
  ASSERT_NE(clip, nullptr);
  struct Case {
    int index;
    float shownUpTo;  // slider x of the fill's right end
  };
  for (const Case c : {Case{0, -280}, Case{1, -140}, Case{3, 140}, Case{4, 350}}) {
    SCOPED_TRACE(c.index);
    slider->SelectElement(c.index);
    EXPECT_TRUE(clip->showsWorldPoint(at(c.shownUpTo - 5)));
    EXPECT_FALSE(clip->showsWorldPoint(at(c.shownUpTo + 5)));
  }
}

// Disabling hides the knob, highlight and fill but keeps the selected index and the stored bet, so
// both must survive taps, drags and direct calls.
TEST_F(BetSliderTest, DisabledSliderIgnoresTouchesAndKeepsLabelsGrey) {
  GameSettings::TotalHumanChip = 100000;
  chooseTier(0);
  slider->SetDisableState();
  EXPECT_EQ(labelColours(), std::vector<Color3B>(5, kGrey));
  EXPECT_FALSE(slider->highlightSprite()->isVisible());
  EXPECT_FALSE(slider->knobSprite()->isVisible());
  EXPECT_FALSE(slider->fillSprite()->isVisible());

  const int before = clicks();
  tapAt(at(kLabelX[0]));
  InputDispatcher::shared().drag(at(kLabelX[0]), at(300));
  slider->SelectElement(0);
  slider->UnSelectElement(1);
  EXPECT_EQ(slider->selectedIndex(), 1);
  EXPECT_EQ(clicks(), before);
  EXPECT_EQ(slider->valueLabels()[1]->numberOfRunningActions(), 0u);
  EXPECT_EQ(GameSettings::SelectedBetLimit, BigInt(2000));

  // Going back to normal shows the knob again but does not recolour the labels.
  slider->SetNormalState();
  EXPECT_TRUE(slider->knobSprite()->isVisible());
  EXPECT_EQ(labelColours(), std::vector<Color3B>(5, kGrey));
}

// An invisible slider must not claim the touch, unlike a visible one touched on a grey value;
// otherwise it would block whatever lies beneath it.
TEST_F(BetSliderTest, HiddenSliderLeavesTouchesToOthers) {
  GameSettings::TotalHumanChip = 100000;
  chooseTier(0);
  const int before = clicks();
  slider->setVisible(false);
  InputDispatcher& input = InputDispatcher::shared();
  input.touchBegan(0, at(kLabelX[0]));
  EXPECT_FALSE(input.isTouchDown(0));
  input.touchEnded(0, at(kLabelX[0]));
  EXPECT_EQ(slider->selectedIndex(), 1);
  EXPECT_EQ(clicks(), before);
}

}  // namespace
