/*
 * Starts the main menu either at once or in stages behind a loading overlay, then drives it with
 * stepped frames, taps on pictures and direct callbacks. The results are read from the scene's
 * nodes, the global GameSettings, the stored values, and the logs of sound effects and host calls.
 * One rule links the panel tests: opening a panel disables the menu node, closing it enables the
 * node again, and the chest obeys the same switch. Settings and stored values live outside the
 * scene, so tests set them before the step that depends on them. Loops that start a new menu for
 * each case reset the director before the next one.
 */
#include "menus/MainMenuScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/GameSettings.h"
#include "menus/BladeScene.h"
#include "menus/BonusChest.h"
#include "menus/DeckScene.h"
#include "menus/LoadingLayer.h"
#include "menus/MenuScaleItem.h"
#include "menus/MoreChipScene.h"
#include "menus/OptionLayer.h"
#include "menus/RateScene.h"
#include "menus/ShareScene.h"
#include "menus/SidePopup.h"
#include "menus/TableScene.h"
#include "menus/UnfinishedScene.h"
#include "platform/ClippingNode.h"
#include "platform/Director.h"
#include "platform/HostBridge.h"
#include "platform/InputDispatcher.h"
#include "platform/LabelTTF.h"
#include "platform/UserDefault.h"
#include "tests/menus/MainMenuFixture.h"
#include "tests/support/SceneProbe.h"
#include "widgets/ChipLabel.h"
#include "widgets/GamePlaySettingsLayer.h"

namespace {

using platform::Director;
using platform::MenuItem;
using platform::Node;
using platform::Vec2;

using MainMenuSceneTest = menus_testing::MainMenuFixture;

// A scale item is asked for its normal image's picture, any other node for its own. A scale item
// without a normal image gives an empty string instead of a null dereference.
std::string pictureOf(const Node& item) {
  if (const auto* scaled = dynamic_cast<const MenuScaleItem*>(&item)) {
    return scaled->normalImage() ? scaled->normalImage()->pictureName() : std::string();
  }
  return item.pictureName();
}

// Returns the first child showing the picture, or null if there is none, so callers assert before
// using it. The cast is unchecked and relies on the menu holding nothing but menu items. The
// pointer is borrowed from the menu and must not outlive it.
const MenuItem* itemShowing(const platform::Menu* menu, const std::string& picture) {
  for (const auto& child : menu->children()) {
    if (pictureOf(*child) == picture) return static_cast<const MenuItem*>(child.get());
  }
  return nullptr;
}

TEST_F(MainMenuSceneTest, ImmediateBuildLaysOutTheScreenFromThePictureSizes) {
  MainMenuScene* menu = startImmediateMenu();
  ASSERT_TRUE(menu->isBuildFinished());
  EXPECT_EQ(menu->loadingOverlay(), nullptr);
  EXPECT_TRUE(menu->menu()->isEnabled());
  // The two ways of building differ here: the staged build ends with this flag true.
  EXPECT_FALSE(menu->isWatchAdsAllowed());
  EXPECT_EQ(menu->menu()->localZOrder(), 2000);

  // View 1280 x 768; top-row buttons 80 x 80 (row step 100), watch ads and more games
  // 100 x 100, title 700 x 200, Play 300 x 120.
  struct Case {
    const char* picture;
    Vec2 expected;
  };
  // The top row's y is 768 - 40 - 20 = 708, and its right end is 1280 - 40 - 20 = 1220. Steps of
  // 100 to the left then give 1120, 1020, 920, 820 and 720. The bottom row's y of 50 is half a
  // 100-high picture. Play's 269 is half the title's centre y of 538.
  const Case cases[] = {
      {"mainmenu/btn_back_active.png", {60, 708}},
      {"mainmenu/btn_settings_active.png", {1220, 708}},
      {"mainmenu/btn_table_shop_active.png", {1120, 708}},
      {"mainmenu/btn_blade_shop_active.png", {1020, 708}},
      {"mainmenu/btn_email_active.png", {920, 708}},
      {"mainmenu/btn_rate_active.png", {820, 708}},
      {"sharescene/btn_share_active.png", {720, 708}},
      {"mainmenu/btn_moregame_active_vi.png", {1220, 50}},
      {"mainmenu/btn_watch_ads_active.png", {1120, 50}},
      {"mainmenu/button-play.png", {640, 269}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    const MenuItem* item = itemShowing(menu->menu(), c.picture);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->position(), c.expected);
  }
  // The watch-ads button has its place in the row and counts among the ten children, yet it is
  // neither shown nor usable after this build.
  EXPECT_FALSE(menu->watchAdsButton()->isVisible());
  EXPECT_FALSE(menu->watchAdsButton()->isEnabled());
  // The menu holds its ten buttons in a fixed order.
  ASSERT_EQ(menu->menu()->childCount(), 10u);
  // Child order is separate from screen order: the email button is the last child but stands in
  // the middle of the top row. Code that picks a child by index depends on this order.
  EXPECT_EQ(menu->menu()->children()[0]->pictureName(), "mainmenu/btn_back_active.png");
  EXPECT_EQ(menu->menu()->children()[9]->pictureName(), "mainmenu/btn_email_active.png");

  // The title's centre comes out at 708 - 40 - 130 = 538.
  const auto title = platform::testing::centreOfPicture("mainmenu/mainscene-title.png");
  ASSERT_TRUE(title.has_value());
  // Row y minus half the rate button minus 0.65 of the title height.
  EXPECT_FLOAT_EQ(title->y, 708 - 40 - 0.65f * 200);
  EXPECT_TRUE(platform::testing::centreOfPicture("gamebkgr_0.png").has_value());

  ASSERT_NE(menu->settingsPanel(), nullptr);
  EXPECT_FALSE(menu->settingsPanel()->isVisible());
  // Half of 1280 x 768, so the panel is centred even while hidden.
  EXPECT_EQ(menu->settingsPanel()->position(), (Vec2{640, 384}));
}

TEST_F(MainMenuSceneTest, StagedBuildMovesTheBarStageByStageAndEndsWithTheMenuOn) {
  // A menu without a tag takes the staged way: it starts with an overlay, and the menu node does
  // not exist until a stage has made it.
  MainMenuScene* menu = startMenu(Node::kNoTag);
  LoadingLayer* overlay = menu->loadingOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->localZOrder(), 5000);
  EXPECT_TRUE(overlay->isCascadeOpacityEnabled());
  EXPECT_EQ(menu->nextLoadStep(), 0);
  EXPECT_EQ(menu->menu(), nullptr);

  // The overlay fades in over 0.25 s before stage 0; then the stages follow their delays.
  stepFrames(1, 0.25);
  // The first frame uses up the fade exactly; this tiny one lets the step queued behind it run.
  // Stage 0 is then done, so the next step is 1.
  stepFrames(1, 0.001);
  EXPECT_EQ(menu->nextLoadStep(), 1);
  EXPECT_FLOAT_EQ(overlay->progressBar()->percent(), 5.75f);

  // Both arrays are read at stage - 1, so entry 0 belongs to stage 1. The bar grows by uneven
  // shares: 5.75 + 30 = 35.75, then + 21 = 56.75, and a last 6.25 takes 93.75 to 100.
  const float percents[] = {35.75f, 56.75f, 66.75f, 73.75f, 78.75f, 83.75f, 93.75f, 100};
  const double delays[] = {0.05, 0.15, 0.05, 0.05, 0.1, 0.05, 0.15, 0.05};
  for (int stage = 1; stage <= 8; ++stage) {
    SCOPED_TRACE(stage);
    // Stops 2 ms short of the delay to show that the stage has not run early, then crosses it. For
    // stage 2, 0.148 s leaves the next step at 2; the remaining 0.002 s makes it 3 and the bar
    // 56.75.
    stepFrames(1, delays[stage - 1] - 0.002);
    EXPECT_EQ(menu->nextLoadStep(), stage);
    stepFrames(1, 0.002);
    EXPECT_EQ(menu->nextLoadStep(), stage + 1);
    EXPECT_FLOAT_EQ(overlay->progressBar()->percent(), percents[stage - 1]);
    ASSERT_NE(menu->menu(), nullptr);
    EXPECT_FALSE(menu->menu()->isEnabled()) << "no button works before the build ended";
  }
  // A full bar does not mean a finished build: the buttons stay off until the overlay has gone.
  EXPECT_FALSE(menu->isBuildFinished());
  // 0.5 s wait and 0.25 s fade of the overlay, then the end of the build.
  stepFrames(1, 0.5);
  stepFrames(1, 0.25);
  stepFrames(1, 0.001);
  EXPECT_TRUE(menu->isBuildFinished());
  // The overlay pointer taken before the build is still read here, so the overlay has to outlive
  // its own fade-out.
  EXPECT_EQ(overlay->displayedOpacity(), 0);
  EXPECT_TRUE(menu->menu()->isEnabled());
  EXPECT_TRUE(menu->isWatchAdsAllowed());
  EXPECT_EQ(menu->nextLoadStep(), 9);
  stepFrames(10, 0.1);
  EXPECT_EQ(menu->nextLoadStep(), 9) << "no stage after the last";

  // The staged build uses half the title's height where the immediate one uses 0.65 of it: 708 -
  // 40 - 100 = 568, which is 30 higher than 538.
  const auto title = platform::testing::centreOfPicture("mainmenu/mainscene-title.png");
  ASSERT_TRUE(title.has_value());
  EXPECT_FLOAT_EQ(title->y, 708 - 40 - 0.5f * 200);
}

TEST_F(MainMenuSceneTest, OnlyTheStartUpTagBuildsAtOnce) {
  struct Case {
    const char* what;
    int tag;
    bool immediate;
  };
  // The broke tag is a real tag but still leads to the staged build, so a check for "has a tag"
  // would not be enough.
  const Case cases[] = {
      {"from start-up", MainMenuScene::kImmediateBuildTag, true},
      {"from the table, broke", MainMenuScene::kBrokeTag, false},
      {"from the table", Node::kNoTag, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainMenuScene* menu = startMenu(c.tag);
    // No frame is stepped before this check, so a finished build must have been completed by the
    // start itself.
    EXPECT_EQ(menu->isBuildFinished(), c.immediate);
    EXPECT_EQ(menu->loadingOverlay() != nullptr, !c.immediate);
    Director::shared().reset();
  }
}

TEST_F(MainMenuSceneTest, ChipBackgroundNeverShrinksBelowTheWidthOfAHundredThousand) {
  // Font 40: 22 points a character, 48 high; the dollar icon is 48 wide. The chip label
  // first fits "$" and the amount into the width of the amount alone.
  struct Case {
    const char* what;
    int balance;
    float backgroundWidth;
  };
  // For 99999 the floor is the full text "$100.000", 8 characters: 176 + 48 = 224. For 100000 the
  // label is squeezed to the width of "100.000", 7 characters: 154 + 48 = 202. The larger balance
  // therefore gets the narrower background.
  const Case cases[] = {
      {"one chip below: as wide as \"$100.000\"", 99999, 8 * 22 + 48},
      {"a hundred thousand: the label's scaled width", 100000, 7 * 22 + 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the menu starts, because the width is checked straight after the build with no
    // update in between.
    GameSettings::TotalHumanChip = c.balance;
    MainMenuScene* menu = startImmediateMenu();
    platform::ClippingNode* background = menu->chipBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_FLOAT_EQ(background->contentSize().width, c.backgroundWidth);
    EXPECT_EQ(background->localZOrder(), 1);
    // Placed on the icon: back x + 1.5 back widths, on the row.
    EXPECT_EQ(background->position(), (Vec2{60 + 120, 708}));
    // The label starts half an icon to the right of the background's position: 48 / 2 = 24.
    EXPECT_EQ(menu->chipDisplay()->position(), (Vec2{180 + 24, 708}));
    // Appended, not "literal" + string: GCC 12 at -O3 warns of a false overlap.
    EXPECT_EQ(menu->chipDisplay()->textLabel()->string(),
              std::string("$").append(GameSettings::TotalHumanChip.toChipFormat()));
    // The stencil shows the rightmost part of the picture, right of the node's origin.
    EXPECT_TRUE(background->clipAllows(background->convertToWorldSpace({1, 0})));
    EXPECT_FALSE(background->clipAllows(background->convertToWorldSpace({-1, 0})));
    Director::shared().reset();
  }
}

TEST_F(MainMenuSceneTest, SettingsOpenByThemselvesOnlyOnTheFirstStartUpMenu) {
  // With no hands counted, the start-up menu opens its settings unasked; the value has to be in
  // place before the build.
  GameSettings::Total100Hand = 0;
  MainMenuScene* first = startImmediateMenu();
  EXPECT_TRUE(first->settingsPanel()->isVisible());
  EXPECT_FALSE(first->menu()->isEnabled());
  // The settings button's click alone: nothing else clicks while the menu builds.
  EXPECT_EQ(effectCount(kClick), 1u);
  first->settingsPanel()->closeButtonCallback();
  EXPECT_FALSE(first->settingsPanel()->isVisible());
  EXPECT_TRUE(first->menu()->isEnabled());
  Director::shared().reset();

  // The hand count is not set again here. Coming from the table, the finished menu leaves the
  // settings closed and its buttons on.
  MainMenuScene* fromTable = startStagedMenu();
  EXPECT_FALSE(fromTable->settingsPanel()->isVisible());
  EXPECT_TRUE(fromTable->menu()->isEnabled());
}

TEST_F(MainMenuSceneTest, BackKeySavesAndEndsAlsoDuringTheStagedBuild) {
  startMenu(Node::kNoTag);
  // One frame of 0.3 s gets past the overlay's 0.25 s fade but far from the end, since the stage
  // delays add 0.65 s and the overlay's wait and fade another 0.75 s.
  stepFrames(1, 0.3);
  GameSettings::TotalHumanChip = 4242;
  platform::InputDispatcher::shared().backKey();
  // Checked before the next frame, so the save has to happen inside the key handler. The balance
  // is stored as decimal text. The director's end is looked for one frame later.
  EXPECT_EQ(store().getString("game_human_total_chip"), "4242");
  stepFrames(1);
  EXPECT_TRUE(Director::shared().hasEnded());
}

TEST_F(MainMenuSceneTest, BackButtonClicksSavesAndEnds) {
  startImmediateMenu();
  GameSettings::TotalHumanChip = 777;
  // Counted just before the tap, so sounds from building the menu cannot affect the result.
  const std::size_t clicks = effectCount(kClick);
  ASSERT_TRUE(platform::testing::tapPicture("mainmenu/btn_back_active.png"));
  EXPECT_EQ(effectCount(kClick), clicks + 1);
  EXPECT_EQ(store().getString("game_human_total_chip"), "777");
  stepFrames(1);
  EXPECT_TRUE(Director::shared().hasEnded());
}

TEST_F(MainMenuSceneTest, LanguageSwitchRenewsTheMoreGamesPictures) {
  MainMenuScene* menu = startImmediateMenu();
  menu->settingsBtnCallback();
  menu->settingsPanel()->languageChangeCallback(1);
  EXPECT_EQ(GameSettings::SelectedLanguage, 1);
  auto* moreGames = menu->moreGamesButton();
  // Both images have to change: with the normal one alone, a pressed button would still show the
  // Vietnamese picture.
  EXPECT_EQ(moreGames->normalImage()->pictureName(), "mainmenu/btn_moregame_active_en.png");
  EXPECT_EQ(moreGames->selectedImage()->pictureName(), "mainmenu/btn_moregame_disable_en.png");
}

TEST_F(MainMenuSceneTest, ButtonsReachTheHost) {
  MainMenuScene* menu = startImmediateMenu();
  GameSettings::EnableEffects = false;
  // Clears sounds made while the menu was built, so the zero at the end speaks for the two
  // callbacks alone.
  platform::AudioEngine::shared().clearCalls();
  menu->moreGameBtnCallback();
  // Index 3 shares at once through the host; the tests below use 0 and 1, which open the share
  // popup and disable the menu instead.
  GameSettings::ShareIndex = 3;
  menu->shareBtnCallback();
  EXPECT_TRUE(menu->menu()->isEnabled()) << "sharing at once leaves the buttons usable";
  const auto calls = platform::HostBridge::shared().calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "OpenDeveloperApps");
  EXPECT_EQ(calls[1].name, "ShareAppOnFacebook");
  EXPECT_EQ(effectCount(kClick), 0u) << "effects are off";
}

TEST_F(MainMenuSceneTest, PlayOpensTheOptionsPanelWithoutASavedHand) {
  MainMenuScene* menu = startImmediateMenu();
  // A level other than 0 makes the reset visible: Play without a saved hand puts it back to 0.
  GameSettings::SelectedGameLevel = 2;
  ASSERT_TRUE(platform::testing::tapPicture("mainmenu/button-play.png"));
  stepFrames(20);  // the Play button's bounce runs before its callback
  OptionLayer* options = menu->optionsPanel();
  EXPECT_TRUE(options->isVisible());
  EXPECT_FALSE(menu->menu()->isEnabled());
  EXPECT_EQ(GameSettings::SelectedGameLevel, 0);
  EXPECT_FALSE(menu->unfinishedPopup()->isVisible());

  options->closeButtonCallback();
  EXPECT_FALSE(options->isVisible());
  EXPECT_TRUE(menu->menu()->isEnabled());
}

TEST_F(MainMenuSceneTest, APanelOpenedDuringPlaysBounceKeepsTheOptionsPanelClosed) {
  MainMenuScene* menu = startImmediateMenu();
  ASSERT_TRUE(platform::testing::tapPicture("mainmenu/button-play.png"));
  // The bounce leaves a gap between the tap and Play's callback. The settings open inside that
  // gap, so the callback has to notice that the menu is already disabled or two panels would be
  // open at once.
  menu->settingsBtnCallback();
  stepFrames(20);  // the Play button's bounce ends and its callback runs
  EXPECT_TRUE(menu->settingsPanel()->isVisible());
  EXPECT_FALSE(menu->optionsPanel()->isVisible());
  EXPECT_FALSE(menu->menu()->isEnabled());
}

TEST_F(MainMenuSceneTest, PlayOffersTheSavedHandAndGivingUpSettlesItBeforeClosing) {
  GameSettings::TotalHumanChip = 50000;
  store().setBool("game_key_have_save_data", true);
  // The amount is signed text that is added to the wallet on giving up: 50000 + (-20000) = 30000.
  store().setString("game_key_give_up_money", "-20000");
  MainMenuScene* menu = startImmediateMenu();
  GameSettings::SelectedGameLevel = 1;
  menu->playButtonCallback();
  UnfinishedScene* popup = menu->unfinishedPopup();
  EXPECT_TRUE(popup->isVisible());
  EXPECT_FALSE(menu->optionsPanel()->isVisible());
  EXPECT_FALSE(menu->menu()->isEnabled());
  EXPECT_EQ(GameSettings::SelectedGameLevel, 1) << "the saved hand keeps its level";

  popup->giveupBtnCallback();
  EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(30000));
  // The default passed is true, so false proves that the flag was written and is not just absent.
  EXPECT_FALSE(store().getBool("game_key_have_save_data", true));
  // The menu is usable as soon as the hand is given up, before the popup's fade-out has been
  // stepped.
  EXPECT_TRUE(menu->menu()->isEnabled());
  stepFrames(12);  // the popup's 0.15 s fade-out
  EXPECT_FALSE(popup->isVisible());

  menu->playButtonCallback();
  EXPECT_TRUE(menu->optionsPanel()->isVisible()) << "no saved hand any more";
}

TEST_F(MainMenuSceneTest, ClosingTheUnfinishedHandPopupKeepsTheSave) {
  store().setBool("game_key_have_save_data", true);
  MainMenuScene* menu = startImmediateMenu();
  menu->playButtonCallback();
  menu->unfinishedPopup()->closeButtonCallback();
  EXPECT_TRUE(menu->menu()->isEnabled());
  stepFrames(12);
  EXPECT_FALSE(menu->unfinishedPopup()->isVisible());
  // Here the default is false, so true can come only from the stored flag: closing the popup is
  // not giving up.
  EXPECT_TRUE(store().getBool("game_key_have_save_data", false));
}

TEST_F(MainMenuSceneTest, ShopButtonsOpenTheirShopsAndTheCloseHandlersTurnTheMenuBackOn) {
  MainMenuScene* menu = startImmediateMenu();
  struct Case {
    const char* button;
    ShopPanel* shop;
    // Whether the button plays the click sound when tapped; of the three, the one for the deck
    // shop does not.
    bool clicks;
  };
  const Case cases[] = {
      {"mainmenu/btn_blade_shop_active.png", menu->bladeShop(), true},
      {"mainmenu/btn_table_shop_active.png", menu->tableShop(), true},
      {"mainmenu/btn_email_active.png", menu->deckShop(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_NE(c.shop, nullptr);
    EXPECT_FALSE(c.shop->isVisible());
    EXPECT_EQ(c.shop->localZOrder(), 4000);
    const std::size_t clicks = effectCount(kClick);
    ASSERT_TRUE(platform::testing::tapPicture(c.button));
    // No frame is stepped after the tap: these buttons act at once, unlike Play, which finishes
    // its bounce first.
    EXPECT_TRUE(c.shop->isVisible());
    EXPECT_FALSE(menu->menu()->isEnabled());
    EXPECT_EQ(effectCount(kClick), clicks + (c.clicks ? 1 : 0));
    // This point is the centre of the settings button, which would open its panel if the menu were
    // still enabled.
    platform::InputDispatcher::shared().tap({1220, 708});
    EXPECT_FALSE(menu->settingsPanel()->isVisible())
        << "no other button works while a shop is open";
    c.shop->closeButtonCallback();
    EXPECT_FALSE(c.shop->isVisible());
    EXPECT_TRUE(menu->menu()->isEnabled());
  }
}

TEST_F(MainMenuSceneTest, ChestSitsOnTheBottomRowAndPaysItsOpeningOnce) {
  GameSettings::TotalHumanChip = 1000;
  // No time left to wait puts the chest in its ready state; any remaining time would fail the
  // state check below.
  GameSettings::BonusChestRemainTime = 0;
  MainMenuScene* menu = startImmediateMenu();
  BonusChest* chest = nullptr;
  for (const auto& child : menu->children()) {
    if (auto* found = dynamic_cast<BonusChest*>(child.get())) chest = found;
  }
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->localZOrder(), 3000);
  // The chest light is 300 x 300; the watch-ads picture 100 high.
  EXPECT_EQ(chest->position(), (Vec2{150, 50}));

  ASSERT_EQ(chest->chestState(), BonusChest::kStateReady);
  chest->chestOpenCallback();
  stepFrames(600);
  // The opening pays 100000 on top of the 1000 already there.
  EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(101000));
  // The wait starts anew. This is a lower bound because the frames stepped since the opening may
  // have used up part of it.
  EXPECT_GT(GameSettings::BonusChestRemainTime, 1790);
  EXPECT_EQ(menu->chipDisplay()->shownTotal(), BigInt(101000));
}

TEST_F(MainMenuSceneTest, LanguageSwitchReachesEveryOwnedPanel) {
  MainMenuScene* menu = startImmediateMenu();
  menu->settingsBtnCallback();
  menu->settingsPanel()->languageChangeCallback(1);
  // Just the settings panel is open at this point; the shops, options and popup are hidden and
  // must still change their pictures, or they would open later in the old language.
  EXPECT_EQ(menu->bladeShop()->titleSprite()->pictureName(), "bladesscene/bladescene_title_en.png");
  EXPECT_EQ(menu->tableShop()->titleSprite()->pictureName(),
            "tables scene/tablesscene_title_en.png");
  EXPECT_EQ(menu->deckShop()->titleSprite()->pictureName(), "deckscene/deckscene_title_en.png");
  EXPECT_EQ(menu->optionsPanel()->titleSprite()->pictureName(), "options/option_title_en.png");
  EXPECT_EQ(menu->unfinishedPopup()->backgroundSprite()->pictureName(),
            "savegame/ms_btn_savegame_background_en.png");
}

TEST_F(MainMenuSceneTest, PopupButtonsOpenTheirPopupsAndTheLaterButtonsCloseThem) {
  MainMenuScene* menu = startImmediateMenu();
  GameSettings::ShareIndex = 1;
  struct Case {
    const char* button;
    SidePopup* popup;
  };
  const Case cases[] = {
      {"mainmenu/btn_rate_active.png", menu->ratePopup()},
      {"sharescene/btn_share_active.png", menu->sharePopup()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_NE(c.popup, nullptr);
    // The popups lie above the chest at 3000 and below the shops at 4000.
    EXPECT_EQ(c.popup->localZOrder(), 3023);
    EXPECT_FALSE(c.popup->isVisible());
    const std::size_t clicks = effectCount(kClick);
    ASSERT_TRUE(platform::testing::tapPicture(c.button));
    EXPECT_EQ(effectCount(kClick), clicks + 1);
    EXPECT_TRUE(c.popup->isVisible());
    EXPECT_FALSE(menu->menu()->isEnabled());
    c.popup->laterBtnCallback();
    // The buttons come back at once, while the popup needs some frames more to fade before it
    // counts as hidden.
    EXPECT_TRUE(menu->menu()->isEnabled());
    stepFrames(12);
    EXPECT_FALSE(c.popup->isVisible());
  }
  // Neither opening the share popup nor putting it off may share anything.
  EXPECT_EQ(platform::HostBridge::shared().callCount("ShareAppOnFacebook"), 0u);
}

// The chest is one of the screen's buttons: no panel, popup or loading overlay has it
// open beneath it, and it opens again once the panel is closed.
TEST_F(MainMenuSceneTest, TheChestOpensOnlyWhileTheOtherButtonsWork) {
  constexpr char kReady[] = "chest/chest-done.png";
  GameSettings::ShareIndex = 0;
  struct Case {
    const char* what;
    // The actions take the menu as an argument because each row runs on a menu of its own, which
    // does not exist when the table is written.
    std::function<void(MainMenuScene&)> open, close;
  };
  const Case cases[] = {
      {"options panel", [](MainMenuScene& m) { m.playButtonCallback(); },
       [](MainMenuScene& m) { m.optionsPanel()->closeButtonCallback(); }},
      {"settings panel", [](MainMenuScene& m) { m.settingsBtnCallback(); },
       [](MainMenuScene& m) { m.settingsPanel()->closeButtonCallback(); }},
      {"blade shop", [](MainMenuScene& m) { m.bladeShopBtnCallback(); },
       [](MainMenuScene& m) { m.bladeShop()->closeButtonCallback(); }},
      {"table shop", [](MainMenuScene& m) { m.tableShopBtnCallback(); },
       [](MainMenuScene& m) { m.tableShop()->closeButtonCallback(); }},
      {"deck shop", [](MainMenuScene& m) { m.emailBtnCallback(); },
       [](MainMenuScene& m) { m.deckShop()->closeButtonCallback(); }},
      {"rate popup", [](MainMenuScene& m) { m.rateBtnCallback(); },
       [](MainMenuScene& m) { m.ratePopup()->laterBtnCallback(); }},
      {"share popup", [](MainMenuScene& m) { m.shareBtnCallback(); },
       [](MainMenuScene& m) { m.sharePopup()->laterBtnCallback(); }},
      {"unfinished-hand popup", [](MainMenuScene& m) { m.showUnfinishedScene(); },
       [](MainMenuScene& m) { m.unfinishedPopup()->closeButtonCallback(); }},
      {"more-chips popup",
       [](MainMenuScene& m) {
         // The callback is given a wallet below zero. This row comes last, so no other row starts
         // with that balance.
         GameSettings::TotalHumanChip = -1;
         m.outOfChipCallback();
       },
       [](MainMenuScene& m) { m.moreChipPopup()->laterBtnCallback(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed for each row, since the row before has opened the chest and so started its waiting
    // time.
    GameSettings::BonusChestRemainTime = 0;
    MainMenuScene& menu = *startImmediateMenu();
    BonusChest* chest = menu.chest();
    ASSERT_NE(chest, nullptr);
    c.open(menu);
    ASSERT_FALSE(menu.menu()->isEnabled());
    // The tap itself succeeds because the ready picture is on screen; the chest has to refuse it.
    // The ready button staying visible is the sign that nothing was opened.
    ASSERT_TRUE(platform::testing::tapPicture(kReady));
    EXPECT_TRUE(chest->readyButton()->isVisible()) << "opened beneath the panel";

    c.close(menu);
    stepFrames(12);  // a popup's fade-out
    ASSERT_TRUE(menu.menu()->isEnabled());
    EXPECT_TRUE(platform::testing::tapPicture(kReady));
    EXPECT_FALSE(chest->readyButton()->isVisible()) << "the chest opens again";
    Director::shared().reset();
  }

  SCOPED_TRACE("loading overlay");
  GameSettings::BonusChestRemainTime = 0;
  MainMenuScene* staged = startMenu(Node::kNoTag);
  // Stops at the first frame on which the chest exists, while the build is still running. The
  // limit of 240 frames keeps a chest that never comes from hanging the test.
  for (int i = 0; i < 240 && !staged->chest(); ++i) stepFrames(1, kFrame);
  ASSERT_NE(staged->chest(), nullptr);
  ASSERT_FALSE(staged->isBuildFinished());
  ASSERT_TRUE(platform::testing::tapPicture(kReady));
  EXPECT_TRUE(staged->chest()->readyButton()->isVisible()) << "opened beneath the overlay";
  // Once the build is over the same tap has to work, so a refusal under the overlay must not leave
  // the chest blocked.
  stepUntilBuilt(staged);
  EXPECT_TRUE(platform::testing::tapPicture(kReady));
  EXPECT_FALSE(staged->chest()->readyButton()->isVisible());
}

}  // namespace
