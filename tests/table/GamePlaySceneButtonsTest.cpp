/*
 * Calls a card table's button handlers and feeds it touch strokes, then checks the panels, menus,
 * pictures, sounds and cards that result. One fixture builds a table whose deal is stopped and
 * presses its buttons directly. The other lays a prepared hand and drags a finger over the card on
 * the table, one move a frame. The side panel rows serve both: alone for opening and closing, and
 * paired with the stroke cases to show that a panel shields the cards. Each stroke test ends with
 * a stroke that does reach the card, which proves that the same path would have counted without
 * the panel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/GameSettings.h"
#include "menus/FirstTimeScene.h"
#include "menus/PlayerScene.h"
#include "platform/AudioEngine.h"
#include "platform/HostBridge.h"
#include "platform/MenuItemSprite.h"
#include "platform/InputDispatcher.h"
#include "tests/table/TablePlayFixture.h"
#include "tests/table/TableSceneTest.h"

namespace {

// A built table held still (the deal stopped), in Vietnamese.
class TableButtonsThreaded : public TableSceneTest {
 protected:
  // The language is chosen before the scene is built, so the first pictures are the "_vi" ones
  // that the later language change has to replace. The phase is cleared only after runSetUp, once
  // there is a table to hold still.
  void SetUp() override {
    GameSettings::SelectedLanguage = 0;
    runScene();
    runSetUp();
    scene->tablePhase = 0;
    GameSettings::EnableEffects = true;
  }

  // Gives an empty name for a null item, for one that is not a MenuItemSprite and for one without
  // a normal image, so a comparison with a picture name fails instead of crashing.
  static std::string shownPicture(platform::Node* item) {
    auto* sprite = dynamic_cast<platform::MenuItemSprite*>(item);
    return sprite && sprite->normalImage() ? sprite->normalImage()->pictureName() : "";
  }
};

// Each side panel: its button opens it and disables both table menus; its close handler
// hides it and enables both again, even a buttonMenu that was disabled before.
struct SidePanel {
  // Becomes part of the generated test names, so it must be unique among the rows and hold only
  // characters that GoogleTest accepts in a name.
  const char* name;
  // The actions take the scene as an argument because the rows are static and outlive every table;
  // a row must not keep a pointer to one.
  std::function<void(GamePlayScene&)> open;
  std::function<void(GamePlayScene&)> close;
  // Lends a plain pointer; the scene's smart pointer keeps the ownership.
  std::function<platform::Node*(GamePlayScene&)> panel;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SidePanel. Without it a failure would print the raw bytes of the parameter.
void PrintTo(const SidePanel& panel, std::ostream* out) { *out << panel.name; }

// A row added here runs in the plain open and close test and, combined with each stroke case, in
// the stroke tests.
const SidePanel kSidePanels[] = {
    {"Settings", [](GamePlayScene& s) { s.settingsButtonCallback(); },
     [](GamePlayScene& s) { s.onSettingsCloseCallback(); },
     [](GamePlayScene& s) -> platform::Node* { return s.settingsLayer.get(); }},
    {"OneHand", [](GamePlayScene& s) { s.onehandButtonCallback(); },
     [](GamePlayScene& s) { s.onOneHandLayerCloseCallback(); },
     [](GamePlayScene& s) -> platform::Node* { return s.oneHandLayer.get(); }},
    {"HowToPlay", [](GamePlayScene& s) { s.howtoplayButtonCallback(); },
     [](GamePlayScene& s) { s.onHowToPlayCloseCallback(); },
     [](GamePlayScene& s) -> platform::Node* { return s.howToPlayLayer.get(); }},
};

class SidePanelThreaded : public TableButtonsThreaded,
                          public ::testing::WithParamInterface<SidePanel> {};

TEST_P(SidePanelThreaded, OpensOverDisabledMenusAndClosesEnablingBoth) {
  const SidePanel& p = GetParam();
  // The panel is built hidden with the table and is only shown or hidden afterwards, so this
  // pointer stays good through both calls.
  platform::Node* panel = p.panel(*scene);
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(panel->isVisible());
  // Starting from a disabled menu tells enabling apart from restoring: a close handler that put
  // back the earlier state would leave it disabled and fail the last check.
  scene->buttonMenu->setEnabled(false);
  // Drops the sounds made while the table was built, so the count of 1 below belongs to this one
  // press.
  platform::AudioEngine::shared().clearCalls();

  p.open(*scene);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FALSE(scene->sideMenu->isEnabled());
  EXPECT_FALSE(scene->buttonMenu->isEnabled());
  EXPECT_EQ(platform::AudioEngine::shared().effectCount("Sounds/button_click.wav"), 1u);

  p.close(*scene);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(scene->sideMenu->isEnabled());
  EXPECT_TRUE(scene->buttonMenu->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Panels, SidePanelThreaded, ::testing::ValuesIn(kSidePanels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableButtonsThreaded, TheSettingsPanelsCloseButtonReachesTheTable) {
  scene->settingsButtonCallback();
  // Goes through the panel's own button instead of the scene's close handler, so it also covers
  // the connection between the two.
  scene->settingsLayer->closeButtonCallback();
  EXPECT_FALSE(scene->settingsLayer->isVisible());
  EXPECT_TRUE(scene->buttonMenu->isEnabled());
}

TEST_F(TableButtonsThreaded, TwoArrowPressesBringTheRowBackAndTurnTheArrowOnward) {
  std::vector<platform::Vec2> start;
  for (const auto& item : scene->sideMenuItems) start.push_back(item->position());
  // The shift is signed, and the test adds it as it is. At zero the open and closed rows would
  // coincide and the position checks would prove nothing, hence the assertion.
  const float shift = scene->sideMenuShift;
  ASSERT_NE(shift, 0.0f);

  scene->menumoveButtonCallback();
  stepFrames(16, kFrame);
  EXPECT_TRUE(scene->sideMenuOpen);
  EXPECT_FLOAT_EQ(scene->menuMoveButton->rotation(), 180.0f);
  for (std::size_t i = 0; i < start.size(); ++i)
    EXPECT_NEAR(scene->sideMenuItems[i]->positionX(), start[i].x + shift, 1e-3) << i;

  scene->menumoveButtonCallback();
  stepFrames(16, kFrame);
  EXPECT_FALSE(scene->sideMenuOpen);
  // The second press adds another half turn to the 180 degrees of the first, so the arrow ends at
  // 360 and does not swing back to 0.
  EXPECT_FLOAT_EQ(scene->menuMoveButton->rotation(), 360.0f);
  for (std::size_t i = 0; i < start.size(); ++i)
    EXPECT_NEAR(scene->sideMenuItems[i]->positionX(), start[i].x, 1e-3) << i;
}

TEST_F(TableButtonsThreaded, ASeatTapOpensItsProfileAndLeavesTheMenusAlone) {
  ASSERT_NE(scene->profilePanel, nullptr);
  // Calling an empty std::function would throw, so the callback is checked before it is used.
  ASSERT_TRUE(scene->seatPanels[2]->seatTapCallback);
  scene->seatPanels[2]->seatTapCallback(2);
  EXPECT_TRUE(scene->profilePanel->isVisible());
  EXPECT_EQ(scene->profilePanel->getWhoPlayer(), 2);
  // Unlike the side panels, the profile leaves the side menu usable while it is shown.
  EXPECT_TRUE(scene->sideMenu->isEnabled());
}

TEST_F(TableButtonsThreaded, AChosenAvatarReachesTheSeatPanel) {
  // The setting and the argument carry the same 7, so the expected picture does not depend on
  // which of them the scene reads.
  GameSettings::PlayerAvatars[1] = 7;
  scene->onPlayerAvatarChange(1, 7);
  EXPECT_EQ(scene->seatPanels[1]->getAvatarSprite()->pictureName(), "players/avatar_7.png");
}

TEST_F(TableButtonsThreaded, TheLanguageChangeReSkinsTheTableButNotTheBanners) {
  const std::string bannerBefore = scene->comboBanners[0]->pictureName();
  // Starts at the settings panel, so the change has to travel from there to the table by itself.
  scene->settingsLayer->languageChangeCallback(1);
  ASSERT_EQ(GameSettings::SelectedLanguage, 1);

  EXPECT_EQ(shownPicture(scene->passButton.get()), "buttons/btn_pass_active_en.png");
  EXPECT_EQ(shownPicture(scene->playButton.get()), "buttons/btn_play_active_en.png");
  EXPECT_EQ(shownPicture(scene->doubleChipButton.get()),
            "doublechip/double_chip_btn_active_en.png");
  EXPECT_EQ(scene->passLabel->pictureName(), "game_state_pass_en.png");
  EXPECT_EQ(scene->resultWinSprite->pictureName(), "gamestate/result_win_en.png");
  EXPECT_EQ(scene->resultWinEcho->pictureName(), "gamestate/result_win_en.png");
  // Only the ending is compared, because the rest of the name depends on the game mode, which this
  // test does not set.
  EXPECT_TRUE(scene->gameModeLabel->pictureName().ends_with("_en.png"))
      << scene->gameModeLabel->pictureName();
  EXPECT_TRUE(scene->howToPlayLayer->titleSprite()->pictureName().find("_en") != std::string::npos);
  EXPECT_EQ(scene->comboBanners[0]->pictureName(), bannerBefore);
  for (const auto& panel : scene->seatPanels)
    EXPECT_TRUE(panel->getPassBadge()->pictureName().ends_with("_en.png"))
        << panel->getPassBadge()->pictureName();
  // The loop below would pass without checking anything if the list were empty.
  ASSERT_FALSE(scene->oneHandLayer->itemsEn().empty());
  for (platform::Node* item : scene->oneHandLayer->itemsEn()) EXPECT_TRUE(item->isVisible());
  for (platform::Node* item : scene->oneHandLayer->itemsVi()) EXPECT_FALSE(item->isVisible());
}

// The double-chip button looks pressed the same way before and after a language change:
// its pressed picture is the disabled one, in the language shown.
TEST_F(TableButtonsThreaded, TheDoubleChipButtonKeepsItsPressedLookAcrossALanguageChange) {
  auto* button = dynamic_cast<platform::MenuItemSprite*>(scene->doubleChipButton.get());
  ASSERT_NE(button, nullptr);
  // Looks the image up afresh at each call, since the language change may put another image in the
  // button.
  const auto pressed = [button] {
    return button->selectedImage() ? button->selectedImage()->pictureName() : "<none>";
  };
  EXPECT_EQ(pressed(), "doublechip/double_chip_btn_disable_vi.png");
  scene->settingsLayer->languageChangeCallback(1);
  EXPECT_EQ(pressed(), "doublechip/double_chip_btn_disable_en.png");
}

TEST_F(TableButtonsThreaded, TheFirstRunPanelHoldsTheMenusUntilItCloses) {
  // The fixture's table is ended before a second one is built, and the count is set before that
  // build because the new table decides during its set-up whether to show the panel.
  scene->GameEnd();
  GameSettings::FirstTimeCount = 1;
  runScene();
  runSetUp();
  ASSERT_NE(scene->firstRunPanel, nullptr);
  EXPECT_TRUE(scene->firstRunPanel->isVisible());
  EXPECT_FALSE(scene->sideMenu->isEnabled());

  scene->firstRunPanel->closeButtonCallback();
  EXPECT_FALSE(scene->firstRunPanel->isVisible());
  EXPECT_TRUE(scene->sideMenu->isEnabled());
  EXPECT_TRUE(scene->buttonMenu->isEnabled());
}

// The double chip: the offer button, the x2 badge and DoubleChipCount.
TEST_F(TableButtonsThreaded, TheOfferButtonAsksForTheVideoAndGoesAway) {
  // All three flags start as true, so finding them false afterwards shows that the press itself
  // changed them.
  GameSettings::IsRewardedVideoAdLoaded = true;
  scene->doubleChipButton->setVisible(true);
  scene->doubleChipButton->setEnabled(true);
  platform::HostBridge::shared().clearCalls();

  scene->adsBtnCallback();
  EXPECT_FALSE(GameSettings::IsRewardedVideoAdLoaded);
  EXPECT_FALSE(scene->doubleChipButton->isVisible());
  EXPECT_FALSE(scene->doubleChipButton->isEnabled());
  EXPECT_EQ(platform::HostBridge::shared().callCount("ShowRewardedVideoAd"), 1u);
}

TEST_F(TableButtonsThreaded, TheBadgeShowsADoubledHandAndFadesWhenItEnds) {
  platform::Sprite& badge = *scene->doubleChipBadge;
  GameSettings::DoubleChipCount = 0;
  scene->ActiveDoubleChip();
  EXPECT_TRUE(badge.isVisible());
  // Kept as a copy, so it still names the first frame when the badge has moved on to another.
  const std::string firstFrame = badge.pictureName();
  stepFrames(10, kFrame);
  EXPECT_NE(badge.pictureName(), firstFrame) << "the x2 animation runs";

  scene->DisableDoubleChip();
  EXPECT_EQ(GameSettings::DoubleChipCount, -1);
  stepFrames(1, kFrame);
  // The fallback is 0 and the expected value -1, so a key that was never written cannot pass.
  EXPECT_EQ(store().getInt("game_key_double_chip", 0), -1);
  stepFrames(76, kFrame);  // the 1.25 s fade-out
  EXPECT_FALSE(badge.isVisible());
  const std::string parkedFrame = badge.pictureName();
  // Waits the same 10 frames that were enough to change the picture while the badge was running.
  stepFrames(10, kFrame);
  EXPECT_EQ(badge.pictureName(), parkedFrame) << "the hidden badge's animation is paused";
}

// A visible badge is the condition for ending a doubling: with it hidden the call returns without
// touching the count, which stays 1 and does not become -1.
TEST_F(TableButtonsThreaded, EndingADoublingWithTheBadgeHiddenChangesNothing) {
  GameSettings::DoubleChipCount = 1;
  scene->DisableDoubleChip();
  EXPECT_EQ(GameSettings::DoubleChipCount, 1);
  EXPECT_FALSE(scene->doubleChipBadge->isVisible());
}

// Strokes of the blade across the card lying on the table while a side panel is shown.
// The human holds hand and is to move against the 8 of spades (card 20) with selection.
struct StrokeCase {
  const char* name;
  std::vector<int> hand;
  // A subset of the hand. Each case leaves one more card in it, 0 or 4, so playing the selection
  // would not empty the hand.
  std::vector<int> selection;
  bool beats;  // the selection beats the table: a cut plays it; else a cut is refused
};

const StrokeCase kStrokeCases[] = {
    {"SelectionThatBeats", {0, 44}, {44}, true},
    {"SelectionThatDoesNotBeat", {0, 4}, {0}, false},  // refused, it passes for the human
};

void PrintTo(const StrokeCase& c, std::ostream* out) { *out << c.name; }

class TableStrokeThreaded : public TablePlayFixture {
 protected:
  // Serves both as the card's number and as its index in cardViews. None of the hands dealt below
  // may contain it.
  static constexpr int kTableCard = 20;
  // One touch id for the whole stroke, so that the began, moved and ended events belong together.
  static constexpr int kFinger = 3;

  // Seat 3 is recorded as having laid the table card, which makes seat 0, the human, next to move.
  // The card's face and the selection are set after playHand, on the hand it has laid out, and the
  // sound count is taken last as the baseline for later checks.
  void playAgainstTheTable(const StrokeCase& c) {
    hand = c;
    gamefixtures::HandSetup setup;
    setup.hands = {hand.hand, {5, 10, 15, 21, 25}, {6, 11, 16, 22, 26}, {7, 12, 17, 23, 27}};
    setup.table = {kTableCard};
    setup.turns = {Turn{{kTableCard}, 3}};
    playHand(setup);
    scene->cardViews[kTableCard]->setCardState(FaceUp);  // as laid by seat 3
    scene->selectedCards = hand.selection;
    metalHits = sounds("Sounds/metalhit.wav");
  }

  static platform::InputDispatcher& input() { return platform::InputDispatcher::shared(); }
  static std::size_t sounds(const char* path) {
    return platform::AudioEngine::shared().effectCount(path);
  }

  // Points every 20 units of x on the line from (x, 0.8 x the visible height) through the
  // card's centre to beyond its right edge, x being left of the how-to-play panel's scroll
  // area; the line starts clear of every seat panel.
  std::vector<platform::Vec2> acrossTheCard() const {
    const float fromX = 0.5f * scene->howToPlayLayer->scrollView()->positionX();
    const CutSprite& card = *scene->cardViews[kTableCard];
    const platform::Vec2 start(fromX, 0.8f * scene->visibleSize.height);
    const platform::Vec2 centre = card.position();
    const float right = centre.x + card.getCardRect().size.width;
    std::vector<platform::Vec2> points;
    // Each point is the start plus a fraction of the way to the centre. With the start at x 100
    // and the centre at 500, x 300 gives 200 / 400, the halfway point; past 500 the fraction
    // exceeds 1 and the line runs on beyond the card. The centre must lie to the right of the
    // start, or the division breaks down.
    for (float x = fromX; x < right + 20; x += 20)
      points.push_back(start + (centre - start) * ((x - start.x) / (centre.x - start.x)));
    return points;
  }
  // One move a frame, as a finger gives them.
  void moveThrough(const std::vector<platform::Vec2>& points) {
    for (platform::Vec2 p : points) {
      input().touchMoved(kFinger, p);
      stepFrames(1, kFrame);
    }
  }
  // Needs at least one point. The first is the touch down, the others are moves, and the finger
  // lifts where the last move left it.
  void stroke(const std::vector<platform::Vec2>& points) {
    input().touchBegan(kFinger, points.front());
    stepFrames(1, kFrame);
    moveThrough({points.begin() + 1, points.end()});
    input().touchEnded(kFinger, points.back());
    stepFrames(1, kFrame);
  }

  bool humanPassed() const {
    const std::vector<Turn>& turns = scene->gameState.turnHistories;
    // A pass is a turn without cards. The turn recorded by the set-up is seat 3's and holds a
    // card, so it never counts here.
    return std::any_of(turns.begin(), turns.end(),
                       [](const Turn& turn) { return turn.seatIndex == 0 && turn.cards.empty(); });
  }

  // Nothing happened to the hand: the card is whole, no cut waits, nothing was refused,
  // and the human still holds the hand and the selection and is to move.
  void expectNothingHappened() {
    // Gives a delayed cut, refusal or change of turn time to show before the state is compared.
    stepSeconds(2.0);
    EXPECT_FALSE(scene->cardViews[kTableCard]->IsDoClipped());
    EXPECT_FALSE(scene->cutPending);
    EXPECT_EQ(sounds("Sounds/metalhit.wav"), metalHits);
    EXPECT_EQ(scene->gameState.getCurrentPlayerTurn(), 0);
    EXPECT_FALSE(humanPassed());
    EXPECT_EQ(scene->gameState.getPlayerCards(0), hand.hand);
    EXPECT_EQ(scene->selectedCards, hand.selection);
  }
  // With the panel closed the same stroke reaches the card: it cuts or is refused.
  void expectAStrokeNowReachesTheCard() {
    scene->GameEnd();  // the next seat's search is not wanted here
    stroke(acrossTheCard());
    EXPECT_FALSE(scene->profilePanel->isVisible());
    if (hand.beats) {
      // The cut has been accepted but not yet carried out at this moment, so the pending flag is
      // what tells it from a refusal.
      EXPECT_TRUE(scene->cutPending);
    } else {
      // Exactly one more hit than the baseline: earlier strokes in the same test must not have
      // added any.
      EXPECT_EQ(sounds("Sounds/metalhit.wav"), metalHits + 1);
      EXPECT_TRUE(humanPassed());
    }
  }

  StrokeCase hand;
  // Number of refusal sounds already counted when the hand was laid; later checks compare with it
  // instead of clearing the engine.
  std::size_t metalHits = 0;
};

class PanelStrokeThreaded
    : public TableStrokeThreaded,
      public ::testing::WithParamInterface<std::tuple<SidePanel, StrokeCase>> {
 protected:
  // Lays the hand in the constructor, which works because the base fixture is fully constructed by
  // then and GoogleTest has already set the parameter.
  PanelStrokeThreaded() : panel(std::get<0>(GetParam())) {
    playAgainstTheTable(std::get<1>(GetParam()));
  }

  // Refers into the test parameter, which outlives the fixture.
  const SidePanel& panel;
};

TEST_P(PanelStrokeThreaded, AStrokeAcrossATableCardUnderThePanelDoesNothing) {
  panel.open(*scene);
  stroke(acrossTheCard());
  // Without this, a stroke that never arrived would look the same as one the panel held back.
  ASSERT_FALSE(scene->blade->getPath().empty()) << "the blade saw the stroke";
  expectNothingHappened();
  panel.close(*scene);
  expectAStrokeNowReachesTheCard();
}

TEST_P(PanelStrokeThreaded, AStrokeBegunUnderThePanelEndsWhenItCloses) {
  panel.open(*scene);
  const std::vector<platform::Vec2> points = acrossTheCard();
  input().touchBegan(kFinger, points.front());
  stepFrames(1, kFrame);
  moveThrough({points[1]});
  panel.close(*scene);
  // These moves cross the card with the panel already closed. They must still do nothing, because
  // the touch began while it was open; only a new touch counts.
  moveThrough({points.begin() + 2, points.end()});
  input().touchEnded(kFinger, points.back());
  expectNothingHappened();
  expectAStrokeNowReachesTheCard();
}

TEST_P(PanelStrokeThreaded, AStrokeBegunOnTheTableEndsWhenThePanelOpens) {
  const std::vector<platform::Vec2> points = acrossTheCard();
  input().touchBegan(kFinger, points.front());
  stepFrames(1, kFrame);
  moveThrough({points[1]});
  // Shows that the card was following the finger, so the loss of tracking after the opening is the
  // panel's doing.
  ASSERT_TRUE(scene->cardViews[kTableCard]->isTracking());
  panel.open(*scene);
  EXPECT_FALSE(scene->cardViews[kTableCard]->isTracking());
  // Splits the stroke without repeating a point: index 1 on the open table, 2 to half - 1 under
  // the panel, the rest after it closes. With 20 points that is 2 to 9 and 10 to 19. At least 4
  // points are needed for the middle range to be valid.
  const std::size_t half = points.size() / 2;
  moveThrough({points.begin() + 2, points.begin() + half});
  panel.close(*scene);
  moveThrough({points.begin() + half, points.end()});
  input().touchEnded(kFinger, points.back());
  expectNothingHappened();
  expectAStrokeNowReachesTheCard();
}

// Three panels with two stroke cases give six combinations for each test of the suite.
INSTANTIATE_TEST_SUITE_P(PanelsAndSelections, PanelStrokeThreaded,
                         ::testing::Combine(::testing::ValuesIn(kSidePanels),
                                            ::testing::ValuesIn(kStrokeCases)),
                         [](const auto& info) {
                           // Joins both names, as in "SettingsSelectionThatBeats", which keeps
                           // every combination's name distinct.
                           return std::string(std::get<0>(info.param).name) +
                                  std::get<1>(info.param).name;
                         });

// The first-run panel holds the table's menus too, and no stroke reaches the cards under
// it either.
TEST_F(TableStrokeThreaded, NoStrokeReachesATableCardUnderTheFirstRunPanel) {
  scene->GameEnd();
  GameSettings::FirstTimeCount = 1;
  openTable();
  ASSERT_NE(scene->firstRunPanel, nullptr);
  ASSERT_TRUE(scene->firstRunPanel->isVisible());
  // The hand is laid after openTable, since it has to lie on the new table. The case that beats
  // the table is used, so a stroke that got through would cut the card.
  playAgainstTheTable(kStrokeCases[0]);
  stroke(acrossTheCard());
  expectNothingHappened();
  scene->firstRunPanel->closeButtonCallback();
  expectAStrokeNowReachesTheCard();
}

}  // namespace
