/*
 * Runs the options panel in a test scene: its layout, the choice of tier, bet and table mode, and
 * the start of a table. Showing the panel takes two calls, setVisible and then
 * UpdateBaseOnVisibility, and the second settles the tier from the wallet. The tier in turn feeds
 * the bet slider, which commits a bet to GameSettings. Tests that need a particular bet or wallet
 * at the start therefore set it after showing. Start checks the wallet against the bet, stores the
 * modes, saves and replaces the scene, which takes effect on the next frame.
 */
#include "menus/OptionLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/GameSettings.h"
#include "platform/AudioEngine.h"
#include "platform/Director.h"
#include "platform/MessageBox.h"
#include "tests/menus/OptionsTestScene.h"

namespace {

using platform::Director;
using platform::MenuItemToggle;
using platform::Node;
using platform::RefPtr;
using platform::Vec2;

class OptionLayerTest : public menus_testing::OptionsTestScene {
 protected:
  // These globals are set before a panel is built, since building already reads the wallet and
  // overwrites the bet. A wallet of 100000 belongs to the lowest tier.
  OptionLayerTest() {
    GameSettings::TotalHumanChip = 100000;
    GameSettings::SelectedBetLimit = 1000;
    GameSettings::FavoriteGameMode = 2;
    GameSettings::FavoriteTableMode = 0;
  }
  // The main menu's set-up: added at z 4000 (which builds it), hidden, callback bound.
  OptionLayer* addPanel() {
    RefPtr<OptionLayer> made = platform::makeRef<OptionLayer>();
    scene->addChild(made, 4000);
    made->setVisible(false);
    made->closeCallback = [this] {
      // Recording the click count at the moment of the call shows whether the owner was told
      // before or after the click sound.
      journal.push_back("close after " + std::to_string(clicks()) + " clicks");
    };
    // A borrowed pointer: the scene keeps the panel alive once the local reference is gone. After
    // removeFromParent it must not be used until addPanel sets it again.
    panel = made.get();
    return panel;
  }
  // What Play does on the main menu.
  void show() {
    panel->setVisible(true);
    panel->UpdateBaseOnVisibility();
  }
  // Gives 1 for a chosen toggle and 0 for the others, in array order, so {0, 1, 0} means the
  // middle one.
  static std::vector<std::size_t> states(const std::array<RefPtr<MenuItemToggle>, 3>& toggles) {
    std::vector<std::size_t> result;
    for (const auto& toggle : toggles) result.push_back(toggle->selectedIndex());
    return result;
  }

  OptionLayer* panel = nullptr;
  std::vector<std::string> journal;
};

TEST_F(OptionLayerTest, LaysOutThePanelFromThePictureSizes) {
  addPanel();
  show();
  // Visible centre (640, 384); background 900 x 600, title 400 x 60, close 60 x 60, start
  // and tier toggles 220 x 80, slider 700 x 100, select-table text 300 x 40, table-mode
  // toggles 160 x 80.
  struct Case {
    const char* what;
    const Node* node;
    Vec2 expected;
  };
  // The background spans y 84 to 684 around the centre 384, and the rows hang below one another:
  // title 624, tiers 534, slider 379, text 309, table modes 229. Moving one row moves those under
  // it. The outer tiers stand 1.075 x 220 = 236.5 from the middle, at 403.5 and 876.5; the outer
  // table modes stand 272 from it, at 368 and 912.
  const Case cases[] = {
      {"title below the background's top", panel->titleSprite(), {640, 684 - 60}},
      {"start above the background's bottom", panel->startButton(), {640, 84 + 60}},
      {"high roller under the title", panel->levelTogglesVi()[1].get(), {640, 624 - 30 - 60}},
      {"newbie left of it", panel->levelTogglesVi()[0].get(), {640 - 1.075f * 220, 534}},
      {"super high roller right of it",
       panel->levelTogglesVi()[2].get(),
       {640 + 1.075f * 220, 534}},
      {"English set on the same places", panel->levelTogglesEn()[0].get(), {403.5f, 534}},
      {"slider under the tiers", panel->betSlider(), {640, 534 - 80 - 75}},
      {"select-table text under the slider", panel->selectTableSprite(), {640, 379 - 50 - 20}},
      {"two seats under the text", panel->tableModeToggles()[1].get(), {640, 309 - 20 - 60}},
      {"four seats left", panel->tableModeToggles()[0].get(), {640 - 160 - 112, 229}},
      {"40 cards right", panel->tableModeToggles()[2].get(), {640 + 160 + 112, 229}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.node, nullptr);
    // Compared in world coordinates, so the expected values hold whichever parent a node sits
    // under.
    const Vec2 at = worldPosition(*c.node);
    EXPECT_NEAR(at.x, c.expected.x, 1e-3);
    EXPECT_NEAR(at.y, c.expected.y, 1e-3);
  }
  // The button fills the background's top right corner: 640 + 450 - 30 = 1060 and 384 + 300 - 30 =
  // 654.
  EXPECT_EQ(platform::testing::centreOfPicture("options/btn_close_active.png"),
            std::optional<Vec2>(Vec2(1060, 654)));
  EXPECT_EQ(panel->dimLayer()->contentSize(), (platform::Size{1280, 768}));
  EXPECT_EQ(panel->selectedGameMode(), 2);
  EXPECT_EQ(panel->titleSprite()->pictureName(), "options/option_title_vi.png");
}

TEST_F(OptionLayerTest, ConstructionStoresNothing) {
  // Never added to a scene, so its parts are not built: the modes stay at -1 for "none chosen" and
  // the slider is null.
  OptionLayer layer;
  EXPECT_EQ(layer.selectedGameMode(), -1);
  EXPECT_EQ(layer.selectedTableMode(), -1);
  EXPECT_EQ(layer.childCount(), 0u);
  EXPECT_EQ(layer.betSlider(), nullptr);
}

TEST_F(OptionLayerTest, OpensOnTheFavouriteTableModeAndTheLanguageSet) {
  for (const int language : {0, 1}) {
    SCOPED_TRACE(language);
    GameSettings::SelectedLanguage = language;
    GameSettings::FavoriteTableMode = 2;
    addPanel();
    show();
    EXPECT_EQ(panel->selectedTableMode(), 2);
    // Table modes by index are 0 for four seats, 1 for two seats and 2 for 40 cards.
    EXPECT_EQ(states(panel->tableModeToggles()), (std::vector<std::size_t>{0, 0, 1}));
    for (int tier = 0; tier < 3; ++tier) {
      // Both language sets exist at the same places and just one is shown; with both visible they
      // would overlap.
      EXPECT_EQ(panel->levelTogglesVi()[tier]->isVisible(), language == 0);
      EXPECT_EQ(panel->levelTogglesEn()[tier]->isVisible(), language == 1);
    }
    const char* newbieOn =
        language == 0 ? "mainmenu/newbie_btn_active_vi.png" : "mainmenu/newbie_btn_active_en.png";
    EXPECT_TRUE(isShowing(newbieOn));
    EXPECT_TRUE(isShowing("options/gm_6_active.png"));
    // Takes this panel away so that the next language is checked with a single panel in the scene.
    panel->removeFromParent();
  }
}

TEST_F(OptionLayerTest, WalletChoosesTheTier) {
  struct Case {
    const char* what;
    BigInt wallet;
    int tier;
  };
  // The limits belong to the higher tier: 9999999 gives tier 0 and 10000000 gives tier 1. The last
  // row goes from tier 2 straight down to 0, so showing must also be able to lower the choice.
  const Case cases[] = {
      {"one chip below ten million", BigInt(9999999), 0},
      {"ten million", BigInt(10000000), 1},
      {"one chip below a hundred million", BigInt(99999999), 1},
      {"a hundred million", BigInt(100000000), 2},
      {"a negative wallet", BigInt(-500), 0},
  };
  // One panel serves all rows, which shows that the tier is settled anew on each showing and not
  // just when the panel is built.
  addPanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameSettings::TotalHumanChip = c.wallet;
    show();
    std::vector<std::size_t> expected(3, 0);
    expected[c.tier] = 1;
    EXPECT_EQ(states(panel->levelTogglesVi()), expected);
    EXPECT_FALSE(panel->betSlider()->isDisabled());
    EXPECT_EQ(panel->betSlider()->betElements(), BetSlider::getBetElements(2, c.tier));
  }
}

// The panel is built with its owner, with nothing pressed: it chooses the wallet's tier
// and the slider's suggestion without a click.
TEST_F(OptionLayerTest, TheBuildChoosesTheTierSilently) {
  const struct {
    int wallet;
    int tier;
    int bet;  // the suggestion the slider commits
  } cases[] = {{100000, 0, 2000}, {20000000, 1, 500000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wallet);
    GameSettings::TotalHumanChip = c.wallet;
    // Cleared before the panel is added, as the previous case ended with a clicking tap.
    platform::AudioEngine::shared().clearCalls();
    addPanel();
    EXPECT_EQ(clicks(), 0);
    std::vector<std::size_t> expected(3, 0);
    expected[c.tier] = 1;
    EXPECT_EQ(states(panel->levelTogglesVi()), expected);
    // Building alone already replaces the bet of 1000 set by the constructor.
    EXPECT_EQ(GameSettings::SelectedBetLimit, BigInt(c.bet));
    panel->gameLevelSelectCallback(c.tier);
    EXPECT_GT(clicks(), 0) << "a tap on a tier still clicks";
  }
}

TEST_F(OptionLayerTest, OpeningClicksForTheTierAndTheSlidersSelections) {
  addPanel();
  platform::AudioEngine::shared().clearCalls();
  show();
  // The slider selects 500 and then suggests 2K; the tier's own click comes last.
  EXPECT_EQ(clicks(), 3);
  GameSettings::EnableEffects = false;
  show();
  // The count was not cleared, so 3 again means that the second showing played nothing.
  EXPECT_EQ(clicks(), 3);
}

TEST_F(OptionLayerTest, TierAboveTheWalletGreysTheSliderButKeepsItsBet) {
  GameSettings::TotalHumanChip = 5000000;
  addPanel();
  show();
  // A "disable" picture marks a toggle that is not chosen; it can still be tapped, even for a tier
  // the wallet does not reach.
  ASSERT_TRUE(platform::testing::tapPicture("mainmenu/highroller_btn_disable_vi.png"));
  EXPECT_TRUE(panel->betSlider()->isDisabled());
  EXPECT_EQ(states(panel->levelTogglesVi()), (std::vector<std::size_t>{0, 1, 0}));
  // 25K, 50K, 100K and 250K are within 5M / 20; 20 bets of 250K fit, so 100K.
  EXPECT_EQ(GameSettings::SelectedBetLimit, BigInt(100000));

  // A greyed slider does not block the start: ten bets of 100000 make 1000000, well within the
  // wallet of 5000000.
  panel->startButtonCallback();
  EXPECT_TRUE(platform::MessageBox::shown().empty());
  stepFrames(1, 0.001);
  EXPECT_TRUE(tableIsRunning());
}

TEST_F(OptionLayerTest, LowerTierAfterAGreyedOneChoosesAsAFirstChoiceDoes) {
  GameSettings::TotalHumanChip = 5000000;
  addPanel();
  show();
  // Taken before the detour through the highest tier, which commits a bet of its own; coming back
  // has to undo that and give 25000 again.
  const BigInt firstChoice = GameSettings::SelectedBetLimit;
  const int firstIndex = panel->betSlider()->selectedIndex();
  ASSERT_EQ(firstChoice, BigInt(25000));

  ASSERT_TRUE(platform::testing::tapPicture("mainmenu/supperhighroller_btn_disable_vi.png"));
  EXPECT_TRUE(panel->betSlider()->isDisabled());
  ASSERT_TRUE(platform::testing::tapPicture("mainmenu/newbie_btn_disable_vi.png"));
  EXPECT_FALSE(panel->betSlider()->isDisabled());
  EXPECT_EQ(GameSettings::SelectedBetLimit, firstChoice);
  EXPECT_EQ(panel->betSlider()->selectedIndex(), firstIndex);
  EXPECT_TRUE(panel->betSlider()->knobSprite()->isVisible());
}

TEST_F(OptionLayerTest, TappingTheChosenToggleKeepsItChosenAndClicks) {
  addPanel();
  show();
  int before = clicks();
  ASSERT_TRUE(platform::testing::tapPicture("mainmenu/newbie_btn_active_vi.png"));
  // The tap must not switch the toggle off, or the group would be left with no tier chosen.
  EXPECT_EQ(states(panel->levelTogglesVi()), (std::vector<std::size_t>{1, 0, 0}));
  // Not an exact count, because a tier tap also makes the slider choose, and that clicks too. A
  // table mode has no such follow-up, hence exactly one below.
  EXPECT_GT(clicks(), before);

  before = clicks();
  ASSERT_TRUE(platform::testing::tapPicture("options/gm_4_active.png"));
  EXPECT_EQ(states(panel->tableModeToggles()), (std::vector<std::size_t>{1, 0, 0}));
  EXPECT_EQ(panel->selectedTableMode(), 0);
  EXPECT_EQ(clicks(), before + 1);
}

TEST_F(OptionLayerTest, TableModesActAsARadioGroupAndAreStoredOnlyAtStart) {
  addPanel();
  show();
  ASSERT_TRUE(platform::testing::tapPicture("options/gm_6_disable.png"));
  EXPECT_EQ(states(panel->tableModeToggles()), (std::vector<std::size_t>{0, 0, 1}));
  ASSERT_TRUE(platform::testing::tapPicture("options/gm_2_disable.png"));
  EXPECT_EQ(states(panel->tableModeToggles()), (std::vector<std::size_t>{0, 1, 0}));
  EXPECT_EQ(panel->selectedTableMode(), 1);
  // The choice lives in the panel until start; the stored favourite is still the 0 set by the
  // constructor.
  EXPECT_EQ(GameSettings::FavoriteTableMode, 0);

  // Hiding and showing keeps the choice.
  panel->setVisible(false);
  // Showing must not load the favourite again, or the choice would fall back from 1 to 0.
  show();
  EXPECT_EQ(panel->selectedTableMode(), 1);
}

TEST_F(OptionLayerTest, StartStoresTheModesSavesAndReplacesTheMenuByANewTable) {
  // Differs from the 2 expected after the start, so the check proves that the start wrote the
  // mode.
  GameSettings::FavoriteGameMode = 0;
  addPanel();
  show();
  ASSERT_TRUE(platform::testing::tapPicture("options/gm_6_disable.png"));
  // Leaves just the writes made by the start in the log.
  store().clearWriteLog();
  const int before = clicks();
  ASSERT_TRUE(platform::testing::tapPicture("options/btn_start_active_vi.png"));

  EXPECT_EQ(GameSettings::FavoriteGameMode, 2);
  EXPECT_EQ(GameSettings::FavoriteTableMode, 2);
  EXPECT_FALSE(store().writeLog().empty());
  EXPECT_EQ(store().getInt("game_key_favorite_mode", -1), 2);
  EXPECT_EQ(clicks(), before + 1);
  stepFrames(1, 0.001);
  ASSERT_TRUE(tableIsRunning());
  EXPECT_EQ(Director::shared().runningScene()->tag(), Node::kNoTag);
  // The old scene is still held right after the switch and is let go within the next 0.05 s.
  EXPECT_NE(Director::shared().outgoingScene(), nullptr);
  stepFrames(1, 0.05);
  EXPECT_EQ(Director::shared().outgoingScene(), nullptr);
}

TEST_F(OptionLayerTest, StartNeedsTenBetsInTheWallet) {
  struct Case {
    const char* what;
    int language;
    int wallet;
    bool starts;
    const char* message;
    const char* title;
  };
  // With a bet of 2000 the limit is 10 x 2000 = 20000, and a wallet of exactly that is enough.
  const Case cases[] = {
      {"one chip less, Vietnamese", 0, 19999, false, "Bạn không đủ tiền để chơi ở mức cược này!",
       "TÀI KHOẢN KHÔNG ĐỦ TIỀN"},
      {"one chip less, English", 1, 19999, false,
       "You do not have enough money to play at this limit.", "INSUFFICIENT BALANCE!"},
      // Last: the table then replaces the test scene.
      {"exactly ten bets", 0, 20000, true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameSettings::SelectedLanguage = c.language;
    GameSettings::FavoriteGameMode = 1;
    addPanel();
    show();
    // Set after showing, because showing commits the slider's own suggestion and would overwrite
    // the bet.
    GameSettings::TotalHumanChip = c.wallet;
    GameSettings::SelectedBetLimit = 2000;
    platform::MessageBox::clear();
    store().clearWriteLog();
    const int before = clicks();
    panel->startButtonCallback();
    stepFrames(1, 0.001);
    EXPECT_EQ(tableIsRunning(), c.starts);
    if (c.starts) continue;
    ASSERT_EQ(platform::MessageBox::shown().size(), 1u);
    EXPECT_EQ(platform::MessageBox::shown()[0].message, c.message);
    EXPECT_EQ(platform::MessageBox::shown()[0].title, c.title);
    // A refusal leaves no trace apart from the message: no click, no write, the favourite still 1
    // and the panel still open.
    EXPECT_EQ(clicks(), before);
    EXPECT_TRUE(store().writeLog().empty());
    EXPECT_EQ(GameSettings::FavoriteGameMode, 1);
    EXPECT_TRUE(panel->isVisible());
    panel->removeFromParent();
  }
}

TEST_F(OptionLayerTest, ShowingFadesTheDimLayerInAndHidingOut) {
  addPanel();
  panel->setVisible(true);
  EXPECT_EQ(panel->dimLayer()->opacity(), 0);
  stepFrames(1, 0.125);
  // Half of the 0.25 s fade gives half of 200; the tolerance of 1 allows for rounding.
  EXPECT_NEAR(panel->dimLayer()->opacity(), 100, 1);
  stepFrames(1, 0.125);
  EXPECT_EQ(panel->dimLayer()->opacity(), 200);

  panel->setVisible(false);
  // The panel counts as hidden at once, while its dim layer still has the fade-out ahead of it.
  EXPECT_FALSE(panel->isVisible());
  stepFrames(1, 0.25);
  EXPECT_EQ(panel->dimLayer()->opacity(), 0);
}

TEST_F(OptionLayerTest, CloseCallsTheOwnerThenClicks) {
  addPanel();
  show();
  platform::AudioEngine::shared().clearCalls();
  ASSERT_TRUE(platform::testing::tapPicture("options/btn_close_active.png"));
  // Zero clicks at the time of the call and one afterwards fix the order: owner first, then sound.
  EXPECT_EQ(journal, std::vector<std::string>{"close after 0 clicks"});
  EXPECT_EQ(clicks(), 1);
}

TEST_F(OptionLayerTest, HiddenPanelTakesNoTaps) {
  addPanel();
  show();
  // Hidden without stepping a frame, so taps have to be refused from this moment and not just once
  // the dim layer has faded.
  panel->setVisible(false);
  platform::AudioEngine::shared().clearCalls();
  tapAt({640, 439});   // the slider's 2K label
  tapAt({1060, 654});  // the close button
  EXPECT_EQ(clicks(), 0);
  EXPECT_TRUE(journal.empty());
}

TEST_F(OptionLayerTest, LanguageChangeSwapsThePicturesAndClearsTheShownTiers) {
  addPanel();
  show();
  GameSettings::SelectedLanguage = 1;
  panel->LanguageChange();
  EXPECT_EQ(panel->titleSprite()->pictureName(), "options/option_title_en.png");
  EXPECT_EQ(panel->selectTableSprite()->pictureName(), "mainmenu/select_table_text_en.png");
  EXPECT_EQ(panel->startButton()->normalImage()->pictureName(), "options/btn_start_active_en.png");
  EXPECT_EQ(panel->startButton()->selectedImage()->pictureName(),
            "options/btn_start_disable_en.png");
  // The tier was chosen on the Vietnamese set; the English set now appears with nothing chosen
  // until the panel is shown again.
  EXPECT_EQ(states(panel->levelTogglesEn()), (std::vector<std::size_t>{0, 0, 0}));
  EXPECT_FALSE(panel->levelTogglesVi()[0]->isVisible());
  EXPECT_TRUE(panel->levelTogglesEn()[0]->isVisible());

  // The next showing settles the tier again.
  show();
  EXPECT_EQ(states(panel->levelTogglesEn()), (std::vector<std::size_t>{1, 0, 0}));
}

}  // namespace
