/*
 * Checks the jackpot widget in three places that can differ for a while: the pots in GameSettings,
 * their saved copy in the store and the text on the label. A test sets the pots and the level it
 * needs before it adds the widget, which takes its amount from them. Changes reach the settings at
 * once, while the store and the label catch up as the loop is stepped, so the order of steps and
 * checks matters.
 */
#include "widgets/GameJackpot.h"

#include <gtest/gtest.h>

#include "platform/LabelTTF.h"
#include "tests/widgets/TableWidgetTest.h"

using namespace platform;

namespace {

class GameJackpotTest : public TableWidgetTest {
 protected:
  RefPtr<GameJackpot> addJackpot() {
    RefPtr<GameJackpot> jackpot = makeRef<GameJackpot>();
    scene->addChild(jackpot);
    return jackpot;
  }
  static std::string shown(const GameJackpot& jackpot) {
    return jackpot.amountLabel()->textLabel()->string();
  }
};

TEST_F(GameJackpotTest, BuildsTheBackgroundAndTheAmountOfTheSelectedLevel) {
  GameSettings::TotalGameJackpots = {BigInt(1), BigInt(1234567), BigInt(3)};
  GameSettings::SelectedGameLevel = 1;
  RefPtr<GameJackpot> jackpot = addJackpot();
  EXPECT_EQ(jackpot->getTotalChip(), BigInt(1234567));

  Sprite* background = jackpot->backgroundSprite();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->pictureName(), "jackpot_background.png");
  EXPECT_EQ(background->opacity(), 128);
  const Size b = background->contentSize();  // 320 x 100
  // The widget exceeds its picture by a fifth of the picture's height both ways: 320 + 20 = 340
  // wide and 100 + 20 = 120 high.
  EXPECT_FLOAT_EQ(jackpot->contentSize().width, b.width + 0.2f * b.height);
  EXPECT_FLOAT_EQ(jackpot->contentSize().height, 1.2f * b.height);

  ChipLabel* amount = jackpot->amountLabel();
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->parent(), jackpot.get());
  EXPECT_FLOAT_EQ(amount->positionX(), 0.4f * b.width);
  EXPECT_FLOAT_EQ(amount->positionY(), -0.475f * b.height);
  LabelTTF* text = amount->textLabel();
  EXPECT_EQ(text->string(), "$1.234.567");
  EXPECT_EQ(text->fontName(), "fonts/times.ttf");
  EXPECT_FLOAT_EQ(text->fontSize(), 22.0f);
  EXPECT_EQ(text->color(), (Color3B{255, 255, 0}));
  EXPECT_EQ(text->opacity(), 64);
  EXPECT_EQ(text->anchorPoint(), (Vec2{1.0f, 0.0f}));
}

TEST_F(GameJackpotTest, ALongAmountIsFittedToMostOfTheBackgroundWidth) {
  GameSettings::TotalGameJackpots[0] = BigInt("1" + std::string(30, '0'));
  RefPtr<GameJackpot> jackpot = addJackpot();
  LabelTTF* text = jackpot->amountLabel()->textLabel();
  // The limit is 0.85 * 320 = 272. The text counts in units of 10^9, so 10^30 becomes a 1 with 21
  // zeros before the B.
  const float width = 0.85f * jackpot->backgroundSprite()->contentSize().width;
  EXPECT_EQ(text->string(), "$1.000.000.000.000.000.000.000,00B");
  EXPECT_FLOAT_EQ(text->scale(), width / text->contentSize().width);
}

TEST_F(GameJackpotTest, ChangesAreSavedBeforeTheLabelCounts) {
  RefPtr<GameJackpot> jackpot = addJackpot();  // a new player's 1.000.000
  jackpot->UpdateChip(BigInt(250000), 1.0f);
  jackpot->UpdateChip(BigInt(-50000), 1.0f);
  EXPECT_EQ(GameSettings::TotalGameJackpots[0], BigInt(1200000));
  EXPECT_EQ(GameSettings::TotalGameJackpots[1], BigInt(1000000));
  // A step of zero lets no time pass, so the pot can be seen saved while the label is still at its
  // old amount.
  step(0);  // the store writes the tick's sets
  EXPECT_EQ(stored("total_game_jackpots"), "1200000#1000000#1000000");
  EXPECT_EQ(shown(*jackpot), "$1.000.000");

  step(1.0);  // the first change counted, the queued one starts
  EXPECT_EQ(shown(*jackpot), "$1.250.000");
  step(1.0);
  EXPECT_EQ(shown(*jackpot), "$1.200.000");
  EXPECT_EQ(jackpot->getTotalChip(), BigInt(1200000));
}

// A pay-out settled now and shown later: the pot is saved empty at once while the label
// still shows it, and the count that follows changes the pot no further.
TEST_F(GameJackpotTest, APayOutSettledNowIsCountedLater) {
  RefPtr<GameJackpot> jackpot = addJackpot();  // a new player's 1.000.000
  // ChangeChip moves the pot and CountChip the label, so together they take the 1.000.000 off
  // once. If the count touched the pot too, it would end at -1.000.000.
  jackpot->ChangeChip(BigInt(-1000000));
  step(0);
  EXPECT_EQ(stored("total_game_jackpots"), "0#1000000#1000000");
  EXPECT_EQ(shown(*jackpot), "$1.000.000");
  jackpot->CountChip(BigInt(-1000000), 1.0f);
  step(1.1);
  EXPECT_EQ(shown(*jackpot), "$0");
  EXPECT_EQ(jackpot->getTotalChip(), BigInt(0));
}

TEST_F(GameJackpotTest, APayOutBelowZeroIsKept) {
  GameSettings::TotalGameJackpots[2] = BigInt(100);
  GameSettings::SelectedGameLevel = 2;
  RefPtr<GameJackpot> jackpot = addJackpot();
  // 100 - 300 = -200 is kept as it is, not cut to 0. A count of zero seconds is complete after the
  // next tick, even one of zero length.
  jackpot->UpdateChip(BigInt(-300), 0.0f);
  step(0);
  EXPECT_EQ(jackpot->getTotalChip(), BigInt(-200));
  EXPECT_EQ(shown(*jackpot), "$-200");
}

}  // namespace
