/*
 * Tests the popup that lets the player continue an unfinished game or give it up for a stored
 * amount. The fixture binds callbacks that write to a journal, and its close callback also runs
 * the popup out, so a tap passes from the button through the journal to the fade. The amount is
 * read from the key store when the popup is added, and goes to both the label and
 * GameSettings::GiveUpMoney, so tests write the key before addPopup. Parts scale in over 0.25 s,
 * which is why tests that tap or measure first advance 0.3 s.
 */
#include "menus/UnfinishedScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/GameSettings.h"
#include "platform/AudioEngine.h"
#include "platform/Director.h"
#include "tests/menus/OptionsTestScene.h"

namespace {

using platform::Director;
using platform::Node;
using platform::RefPtr;
using platform::Vec2;

constexpr char kGiveUpKey[] = "game_key_give_up_money";
constexpr char kGiveUpPicture[] = "savegame/ms_btn_nogiveup_active.png";

class UnfinishedSceneTest : public menus_testing::OptionsTestScene {
 protected:
  // The main menu's set-up: anchor at the centre, added at z 3023 (which builds it),
  // callbacks bound, hidden.
  UnfinishedScene* addPopup() {
    RefPtr<UnfinishedScene> made = platform::makeRef<UnfinishedScene>();
    made->setAnchorPoint({0.5f, 0.5f});
    scene->addChild(made, 3023);
    // The callback goes through the member popup, which is set before any tap can arrive.
    // Capturing made instead would make the popup hold a reference to itself and keep it alive for
    // good.
    made->closeCallback = [this] {
      journal.push_back("close");
      popup->RunOutAction();
    };
    made->giveUpCallback = [this] {
      // The click count goes into the entry to record order: "after 1 clicks" shows that the sound
      // was played before the callback ran.
      journal.push_back("give up after " + std::to_string(clicks()) + " clicks");
    };
    made->setVisible(false);
    popup = made.get();
    return popup;
  }
  std::vector<Node*> parts() const {
    return {popup->backgroundSprite(), popup->continueButton(), popup->giveUpButton(),
            popup->closeButton()};
  }

  // Not an owner: the scene holds the popup. After removeFromParent it must not be used until
  // addPopup sets it again.
  UnfinishedScene* popup = nullptr;
  std::vector<std::string> journal;
};

TEST_F(UnfinishedSceneTest, LaysOutTheButtonsByTheSizePicture) {
  addPopup();
  popup->RunInAction();
  advance(0.3);
  // The size picture is 700 x 400 about the visible centre (640, 384); the continue and
  // give-up buttons 220 x 80, the close button 60 x 60.
  struct Case {
    const char* what;
    const Node* node;
    Vec2 expected;
  };
  // The continue button's centre is at 384 - 200 + 60 = 244, and the give-up button is one button
  // height of 80 higher, at 324. The close button's centre is 4.5 in from the corner (990, 584) on
  // both axes, at (985.5, 579.5).
  const Case cases[] = {
      {"background at the centre", popup->backgroundSprite(), {640, 384}},
      {"continue near the bottom", popup->continueButton(), {640, 384 - 200 + 60}},
      {"give up above it", popup->giveUpButton(), {640, 244 + 80}},
      {"close at the top-right corner", popup->closeButton(), {640 + 350 - 4.5f, 384 + 200 - 4.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec2 at = worldPosition(*c.node);
    EXPECT_NEAR(at.x, c.expected.x, 1e-3);
    EXPECT_NEAR(at.y, c.expected.y, 1e-3);
  }
  EXPECT_EQ(popup->centerPos(), (Vec2{640, 384}));
  EXPECT_EQ(popup->backgroundSprite()->pictureName(), "savegame/ms_btn_savegame_background_vi.png");
  EXPECT_EQ(popup->giveUpLabel()->parent(), popup->giveUpButton());
  // Half of the 220 x 80 button, as the label is a child of the button and is placed in its
  // coordinates.
  EXPECT_EQ(popup->giveUpLabel()->position(), (Vec2{110, 40}));
  EXPECT_EQ(popup->giveUpLabel()->fontName(), "fonts/times.ttf");
  EXPECT_FLOAT_EQ(popup->giveUpLabel()->fontSize(), 60);
  EXPECT_TRUE(isShowing("savegame/ms_btn_yescontinue_active_vi.png"));
}

TEST_F(UnfinishedSceneTest, LabelShowsTheStoredGiveUpAmount) {
  struct Case {
    const char* what;
    const char* stored;  // nullptr: no key
    int language;
    const char* label;
    BigInt amount;
  };
  // The row without a key has to come first, because the rows share one store and a key written by
  // an earlier row would still be there. Whole amounts of zero or below are kept; "12abc" and
  // "500" both read as 0.
  const Case cases[] = {
      {"no key", nullptr, 0, "Xử tôi thua!(0$)", BigInt(0)},
      {"zero", "0", 0, "Xử tôi thua!(0$)", BigInt(0)},
      {"a loss", "-500", 0, "Xử tôi thua!(-500$)", BigInt(-500)},
      {"a large loss keeps its sign and dots", "-1500000000", 1, "I surrender!(-1.500.000.000$)",
       BigInt("-1500000000")},
      {"26 points at a bet of 1000", "-26000", 1, "I surrender!(-26.000$)", BigInt(-26000)},
      {"malformed text reads as 0", "12abc", 0, "Xử tôi thua!(0$)", BigInt(0)},
      {"a gain only a damaged store holds reads as 0", "500", 0, "Xử tôi thua!(0$)", BigInt(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameSettings::SelectedLanguage = c.language;
    // A value that no row expects, so a match further down proves that adding the popup wrote the
    // amount.
    GameSettings::GiveUpMoney = 12345;
    if (c.stored) store().setString(kGiveUpKey, c.stored);
    addPopup();
    EXPECT_EQ(popup->giveUpLabel()->string(), c.label);
    EXPECT_EQ(GameSettings::GiveUpMoney, c.amount);
    EXPECT_EQ(UnfinishedScene::storedGiveUpMoney(), c.amount);
    popup->removeFromParent();
  }
}

TEST_F(UnfinishedSceneTest, LabelWiderThanThreeQuartersOfTheButtonShrinksToThatWidth) {
  store().setString(kGiveUpKey, "-123456789");
  GameSettings::SelectedLanguage = 1;
  addPopup();
  const platform::LabelTTF* label = popup->giveUpLabel();
  // contentSize leaves out the node's own scale, so the shown width is their product: 0.75 x 220 =
  // 165.
  EXPECT_NEAR(label->contentSize().width * label->scale(), 0.75f * 220, 1e-3);
  popup->removeFromParent();

  // A small content scale makes the font small enough to fit.
  Director::shared().setContentScaleFactor(0.1f);
  store().setString(kGiveUpKey, "0");
  addPopup();
  // Put back as soon as the popup is built, because the director is shared and the label has
  // already taken its font size.
  Director::shared().setContentScaleFactor(1.0f);
  EXPECT_LT(popup->giveUpLabel()->contentSize().width, 0.75f * 220);
  // A label that fits keeps scale 1. It is not stretched to fill the 165.
  EXPECT_FLOAT_EQ(popup->giveUpLabel()->scale(), 1.0f);
}

TEST_F(UnfinishedSceneTest, RunInScalesThePartsInAndTheDimLayerShowsAtOnce) {
  addPopup();
  popup->RunInAction();
  EXPECT_TRUE(popup->isVisible());
  for (Node* part : parts()) EXPECT_FLOAT_EQ(part->scale(), 0.0f);
  // The dim layer is the first child, so it is drawn behind the parts. It stays at scale 1,
  // covering its full area while the parts grow.
  const Node* dim = popup->children().front().get();
  EXPECT_EQ(dim->typeName(), "LayerColor");
  EXPECT_EQ(dim->opacity(), 100);
  EXPECT_FLOAT_EQ(dim->scale(), 1.0f);
  stepFrames(1, 0.25);
  for (Node* part : parts()) EXPECT_FLOAT_EQ(part->scale(), 1.0f);
}

TEST_F(UnfinishedSceneTest, GiveUpFiresGiveUpThenCloseAndClicksOnce) {
  addPopup();
  popup->RunInAction();
  advance(0.3);
  // Drops the sounds made so far, so that clicks() counts from the tap on.
  platform::AudioEngine::shared().clearCalls();
  ASSERT_TRUE(platform::testing::tapPicture(kGiveUpPicture));
  // Give-up has to come before close, since the owner's close callback starts hiding the popup.
  EXPECT_EQ(journal, (std::vector<std::string>{"give up after 1 clicks", "close"}));
  EXPECT_EQ(clicks(), 1);
}

TEST_F(UnfinishedSceneTest, CloseFiresCloseWithoutAClick) {
  addPopup();
  popup->RunInAction();
  advance(0.3);
  platform::AudioEngine::shared().clearCalls();
  ASSERT_TRUE(platform::testing::tapPicture("options/btn_close_active.png"));
  EXPECT_EQ(journal, std::vector<std::string>{"close"});
  EXPECT_EQ(clicks(), 0);
}

TEST_F(UnfinishedSceneTest, ClosingPopupTakesNoSecondGiveUp) {
  addPopup();
  popup->RunInAction();
  advance(0.3);
  // Taken while the button is showing, so the same point can be tapped later, when the popup is on
  // its way out.
  const Vec2 giveUp = *platform::testing::centreOfPicture(kGiveUpPicture);
  tapAt(giveUp);
  // No frame has passed since the first tap, so the popup must refuse input as soon as its run-out
  // starts. The third tap comes 0.05 s into the fade and is refused too, which leaves one give-up
  // and one close.
  tapAt(giveUp);
  stepFrames(1, 0.05);
  tapAt(giveUp);
  EXPECT_EQ(journal.size(), 2u);
  advance(0.2);
  EXPECT_FALSE(popup->isVisible());

  // Shown again, it answers again.
  popup->RunInAction();
  advance(0.3);
  tapAt(giveUp);
  EXPECT_EQ(journal.size(), 4u);
}

TEST_F(UnfinishedSceneTest, RunOutKeepsTheChildrenOpaqueUntilThePopupDisappears) {
  addPopup();
  popup->RunInAction();
  advance(0.3);
  popup->RunOutAction();
  stepFrames(1, 0.1);
  EXPECT_TRUE(popup->isVisible());
  // The fade on the popup does not pass down to its children, so they stay fully opaque until the
  // whole popup is hidden.
  for (Node* part : parts()) EXPECT_EQ(part->displayedOpacity(), 255);
  EXPECT_TRUE(isShowing(kGiveUpPicture));
  // 0.1 + 0.05 = 0.15 s is the full run-out, and the popup must be hidden in that same frame.
  stepFrames(1, 0.05);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_FALSE(isShowing(kGiveUpPicture));
}

TEST_F(UnfinishedSceneTest, ShowingAgainDuringTheFadeOutKeepsThePopupShown) {
  addPopup();
  popup->RunInAction();
  advance(0.3);
  popup->RunOutAction();
  stepFrames(1, 0.1);
  // 0.1 s into the 0.15 s run-out. The new run-in has to cancel the hide still to come, or the
  // popup would vanish during the next 0.5 s.
  popup->RunInAction();
  advance(0.5);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_TRUE(isShowing(kGiveUpPicture));
}

TEST_F(UnfinishedSceneTest, ContinueOpensTheTableTaggedToResume) {
  addPopup();
  popup->RunInAction();
  advance(0.3);
  platform::AudioEngine::shared().clearCalls();
  ASSERT_TRUE(platform::testing::tapPicture("savegame/ms_btn_yescontinue_active_vi.png"));
  EXPECT_EQ(clicks(), 1);
  EXPECT_TRUE(journal.empty());
  // The scene change is queued by the tap and carried out on this next frame. A further 0.05 s
  // completes the fade.
  stepFrames(1, 0.001);
  ASSERT_TRUE(tableIsRunning());
  stepFrames(1, 0.05);
  EXPECT_EQ(Director::shared().outgoingScene(), nullptr);
  // Continue goes straight to the table: neither the close nor the give-up callback is called.
  EXPECT_TRUE(journal.empty());
}

TEST_F(UnfinishedSceneTest, LanguageChangeReloadsThePicturesAndTheLabel) {
  store().setString(kGiveUpKey, "-500");
  addPopup();
  // Changed after the popup was built with -500. The label must show -700 afterwards, so
  // LanguageChange reads the store again and does more than translate the old text.
  store().setString(kGiveUpKey, "-700");
  GameSettings::SelectedLanguage = 1;
  popup->LanguageChange();
  EXPECT_EQ(popup->backgroundSprite()->pictureName(), "savegame/ms_btn_savegame_background_en.png");
  EXPECT_EQ(popup->continueButton()->normalImage()->pictureName(),
            "savegame/ms_btn_yescontinue_active_en.png");
  EXPECT_EQ(popup->continueButton()->selectedImage()->pictureName(),
            "savegame/ms_btn_yescontinue_disable_en.png");
  EXPECT_EQ(popup->giveUpLabel()->string(), "I surrender!(-700$)");
  EXPECT_EQ(GameSettings::GiveUpMoney, BigInt(-700));
}

}  // namespace
