/*
 * Runs a table scene through its staged set-up and checks what it leaves behind: positions,
 * drawing order, pictures, visibility and bound callbacks. Settings that shape the table are put
 * in GameSettings before runScene, then runSetUp drives the stages and the test reads the scene's
 * members. Expected positions are recomputed here from the picture sizes and the view size, so a
 * change to the layout has to be made in these formulas too. Other tests follow the loading bar,
 * the settling of an open amount into the wallet, the first-visit panel and a resumed hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/GameHelper.h"
#include "foundation/GameSettings.h"
#include "menus/FirstTimeScene.h"
#include "menus/LoadingLayer.h"
#include "menus/PlayerScene.h"
#include "platform/LabelTTF.h"
#include "platform/MenuItemSprite.h"
#include "tests/support/GameStateFixtures.h"
#include "tests/table/TableSceneTest.h"

using platform::Vec2;

namespace {

// The manifest's reference pictures: seat panel P, avatar A, card back K, inner table T.
constexpr float kPw = 220, kPh = 100, kAh = 100, kKw = 100, kKh = 140, kTw = 900;
// The view size that the layout formulas work from; its centre is (640, 384).
constexpr float kVw = 1280, kVh = 768;

class GamePlaySceneSetupThreaded : public TableSceneTest {};

// The scene and the test may round their float arithmetic differently, so positions are compared
// within a thousandth. The x and y labels tell which coordinate failed.
void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

template <typename T>
int zOf(const platform::RefPtr<T>& node) {
  return node->localZOrder();
}

TEST_F(GamePlaySceneSetupThreaded, BuildsOneStagePerCallWhileTheBarAdvances) {
  runScene();
  // The bar's value after every stage, and when it was reached.
  std::vector<float> progress;
  std::vector<double> reachedAt;
  double now = 0;
  // The pauses checked below are two to six of these steps long, so they can be told apart by the
  // frame in which the bar moves.
  const double dt = 0.025;
  // Ends once the counter has passed the last stage. The limit of 200 steps, five seconds of scene
  // time, keeps a stalled set-up from looping for ever.
  for (int i = 0; i < 200 && scene->loadStage <= GamePlayScene::kLoadStageCount; ++i) {
    stepFrames(1, dt);
    now += dt;
    const float shown = scene->loadingLayer->progressBar()->percent();
    // The first value is taken when the bar leaves 0, later ones whenever the bar differs from the
    // last value recorded.
    if (progress.empty() ? shown > 0 : shown != progress.back()) {
      progress.push_back(shown);
      reachedAt.push_back(now);
    }
  }
  const std::vector<float> expected = {5.75f, 10.75f, 37.5f, 45.5f, 55.5f, 62.5f,
                                       82.5f, 88.5f,  92.5f, 96.5f, 98.5f, 100.0f};
  EXPECT_EQ(progress, expected);
  // Has to be fatal: the loop over the pauses reads one entry further than its own index, up to
  // reachedAt[11].
  ASSERT_EQ(reachedAt.size(), expected.size());
  // Pauses between stages: the heaviest stage (2) is followed by the longest.
  const std::vector<double> pauses = {0.05, 0.05, 0.15, 0.1,  0.05, 0.075,
                                      0.1,  0.05, 0.05, 0.05, 0.05};
  // Changes are seen only at whole frames, hence the tolerance of one dt. For i = 2 the bar went
  // to 37.5, and 45.5 has to follow about 0.15 s later.
  for (std::size_t i = 0; i < pauses.size(); ++i)
    EXPECT_NEAR(reachedAt[i + 1] - reachedAt[i], pauses[i], dt + 1e-9) << "after stage " << i;
  // One beyond the count marks the finished set-up; loadResource then finds no stage left to
  // build.
  EXPECT_EQ(scene->loadStage, GamePlayScene::kLoadStageCount + 1);

  // Further calls build nothing again.
  const std::size_t children = scene->childCount();
  scene->loadResource();
  EXPECT_EQ(scene->childCount(), children);
}

TEST_F(GamePlaySceneSetupThreaded, FinishingStageFadesTheOverlayAndStartsTheDeal) {
  runScene();
  runSetUp();
  EXPECT_EQ(scene->tablePhase, 1);
  EXPECT_TRUE(scene->buttonMenu->isEnabled());
  EXPECT_TRUE(scene->loadingLayer->isVisible());
  // Half a second for the fade, plus two frames for the hiding that comes after it. Up to then the
  // overlay is still visible although the deal phase has begun.
  stepSeconds(0.5 + 2 * kFrame);
  EXPECT_EQ(scene->loadingLayer->opacity(), 0);
  EXPECT_FALSE(scene->loadingLayer->isVisible());
  EXPECT_EQ(scene->loadingLayer->localZOrder(), GamePlayScene::kLoadingLayerZ);
}

TEST_F(GamePlaySceneSetupThreaded, PlacesSeatsFanAndButtonsFromTheReferencePictures) {
  runScene();
  runSetUp();
  const Vec2 C{kVw / 2, kVh / 2};
  // The side seats go beside the inner table unless that would push them off the view. Here 0.85 *
  // 900 + 0.75 * 220 = 930 and 640 - 165 = 475, so the view limit wins and the seats stand at x =
  // 1115 and x = 165.
  const float d = std::min(0.85f * kTw + 0.75f * kPw, 0.5f * kVw - 0.75f * kPw);
  ASSERT_EQ(scene->seatPanels.size(), 4u);
  // In seat order: the human at the bottom left (121, 110), then right, top (640, 688) and left.
  const Vec2 seats[4] = {
      {0.55f * kPw, 1.1f * kPh}, {C.x + d, C.y}, {C.x, kVh - 0.8f * kAh}, {C.x - d, C.y}};
  for (int seat = 0; seat < 4; ++seat) {
    SCOPED_TRACE(seat);
    const GamePlayPlayer& panel = *scene->seatPanels[seat];
    expectNear(panel.position(), seats[seat]);
    EXPECT_EQ(panel.localZOrder(), 1);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.playerRecord().seatIndex, seat);
    EXPECT_TRUE(panel.seatTapCallback);
    EXPECT_EQ(panel.name(), GameSettings::PlayerNames[seat]);
  }
  EXPECT_EQ(scene->seatPanels[0]->getChips(), GameSettings::TotalHumanChip);
  for (int seat = 1; seat < 4; ++seat) EXPECT_GT(scene->seatPanels[seat]->getChips(), BigInt(0));

  EXPECT_EQ(scene->cardSize, (platform::Size{kKw, kKh}));
  EXPECT_EQ(scene->innerTableSize, (platform::Size{kTw, 420}));
  const Vec2 S0 = seats[0];
  // The fan begins where the human's panel ends, half a card further in: 121 + 110 + 50 = 281, at
  // height 137.5. The right end mirrors it at 1280 - 281 = 999.
  const Vec2 fanLeft{S0.x + 0.5f * kPw + 0.5f * kKw, 1.25f * S0.y};
  expectNear(scene->fanLeft, fanLeft);
  expectNear(scene->fanRight, {kVw - fanLeft.x, 1.25f * S0.y});
  expectNear(scene->fanCentre, {C.x, -5 * kVh});
  // The circle's centre lies five view heights below the screen, so the arc is almost flat. The
  // radius is about 3993.7, which puts the top of the arc at y = 153.7, only some 16 above its
  // ends.
  const float radius = Vec2(C.x, -5 * kVh).distance(fanLeft);
  expectNear(scene->fanTop, {C.x, -5 * kVh + radius});
  // The hit area is one card in size and centred on the top of the arc.
  expectNear(scene->fanHitRect.origin, {C.x - 0.5f * kKw, scene->fanTop.y - 0.5f * kKh});
  EXPECT_EQ(scene->fanHitRect.size, (platform::Size{kKw, kKh}));

  // The deal takes the fan's slots from the back of the list: the last one is the leftmost.
  std::vector<PositonAndAngle> fan =
      GameHelper::getFanPosAnglePPO(scene->fanLeft, scene->fanRight, scene->fanCentre, 13, 75);
  // Checked before back() and front(), which are undefined on an empty list.
  ASSERT_EQ(scene->humanFanLayout.size(), 13u);
  expectNear(scene->humanFanLayout.back().position, fan.front().position);
  expectNear(scene->humanFanLayout.front().position, fan.back().position);

  auto* play = scene->playButton.get();
  auto* pass = scene->passButton.get();
  // Both buttons stand halfway between the fan's ends and the view's centre, at y = 260.75, and
  // mirror each other at x = 974.2 and x = 305.8.
  expectNear(scene->playButtonHome, {kVw - 1.39f * kPw, (scene->fanRight.y + C.y) / 2});
  expectNear(scene->passButtonHome, {1.39f * kPw, (scene->fanLeft.y + C.y) / 2});
  EXPECT_FALSE(play->isVisible());
  EXPECT_FALSE(play->isEnabled());
  EXPECT_FALSE(pass->isVisible());
  EXPECT_FALSE(pass->isEnabled());
  EXPECT_EQ(play->pictureName(), "buttons/btn_play_dissable_vi.png");  // shown while disabled
  EXPECT_EQ(pass->pictureName(), "buttons/btn_pass_active_vi.png");
  EXPECT_EQ(scene->passHint->parent(), pass);
  EXPECT_FALSE(scene->passHint->isVisible());
  EXPECT_EQ(scene->passHint->numberOfRunningActions(), 1u);

  auto* sort = dynamic_cast<platform::MenuItemToggle*>(scene->sortButton.get());
  // A null result means that the sort button is not a toggle; stopping here keeps the next lines
  // from dereferencing it.
  ASSERT_NE(sort, nullptr);
  EXPECT_EQ(sort->selectedIndex(), 0u);
  EXPECT_EQ(sort->opacity(), 156);
  EXPECT_FALSE(sort->isEnabled());
  expectNear(sort->position(), {kVw - sort->contentSize().width, S0.y});
  const auto& doubleChip = *scene->doubleChipButton;
  expectNear(doubleChip.position(), {kVw - 70, 35});  // half of the 140 x 70 picture
  EXPECT_FALSE(doubleChip.isVisible());
  EXPECT_FALSE(doubleChip.isEnabled());
  EXPECT_EQ(scene->buttonMenu->localZOrder(), 2000);
  EXPECT_EQ(scene->buttonMenu->childCount(), 4u);

  // Half the label's own height above the hit area, so its lower edge touches the top of that
  // area.
  expectNear(scene->passLabel->position(),
             {C.x, scene->fanHitRect.maxY() + 0.5f * scene->passLabel->contentSize().height});
  EXPECT_EQ(scene->passLabel->pictureName(), "game_state_pass_vi.png");
  EXPECT_FALSE(scene->passLabel->isVisible());
  EXPECT_EQ(scene->blade->localZOrder(), 1001);
  EXPECT_TRUE(scene->blade->touchBeganCallback);
}

TEST_F(GamePlaySceneSetupThreaded, FillsTheThreeButtonLayouts) {
  runScene();
  runSetUp();
  const Vec2 p = scene->passButtonHome;
  const Vec2 q = scene->playButtonHome;
  const float w = scene->playButton->contentSize().width;
  // Half a view width carries a button's centre out of sight: 974.2 + 640 = 1614.2 on the right,
  // 305.8 - 640 = -334.2 on the left.
  const float away = 0.5f * kVw;
  // In one-hand mode both buttons share one side, each this far from the home position. Their
  // centres are then 1.25 widths apart, which leaves a gap of a quarter width.
  const float step = 0.625f * w;
  struct Entry {
    int index;
    Vec2 expected;
  };
  // Three blocks of eight, one for each layout, starting at 8, 16 and 24. Even indices are places
  // at or beside a button's home, and the odd index after each is the matching place half a view
  // away. The left layout leaves to the left and the right layout to the right.
  const Entry entries[] = {
      // Normal layout.
      {8, q},
      {9, {q.x + away, q.y}},
      {10, p},
      {11, {p.x - away, p.y}},
      {12, p},
      {13, {p.x - away, p.y}},
      {14, q},
      {15, {q.x + away, q.y}},
      // One hand, buttons on the left.
      {16, {p.x + step, p.y}},
      {17, {p.x - away, p.y}},
      {18, {p.x - step, p.y}},
      {19, {p.x - away, p.y}},
      {20, {p.x - step, p.y}},
      {21, {p.x - away, p.y}},
      {22, {p.x + step, p.y}},
      {23, {p.x - away, p.y}},
      // One hand, buttons on the right.
      {24, {q.x + step, q.y}},
      {25, {q.x + away, q.y}},
      {26, {q.x - step, q.y}},
      {27, {q.x + away, q.y}},
      {28, {q.x - step, q.y}},
      {29, {q.x + away, q.y}},
      {30, {q.x + step, q.y}},
      {31, {q.x + away, q.y}},
  };
  for (const Entry& entry : entries) {
    SCOPED_TRACE(entry.index);
    expectNear(scene->buttonPositions[entry.index], entry.expected);
  }
  EXPECT_EQ(scene->buttonSide, 0);
}

TEST_F(GamePlaySceneSetupThreaded, StacksTheFiftyTwoCardViewsFaceDownInTheDealPile) {
  // Set before the scene runs because the picture names are built from them: card 0 then shows
  // card_3_0.png on its face and card_back_5.png behind.
  GameSettings::SelectedDeck = 3;
  GameSettings::SelectedCardback = 5;
  runScene();
  runSetUp();
  ASSERT_EQ(scene->cardViews.size(), 52u);
  EXPECT_EQ(scene->dealPileCount, 52);
  const Vec2 base{kVw / 2, kVh / 2};
  for (int card = 0; card < 52; ++card) {
    SCOPED_TRACE(card);
    const CutSprite& view = *scene->cardViews[card];
    EXPECT_EQ(view.getFaceSprite()->pictureName(), "card_3_" + std::to_string(card) + ".png");
    EXPECT_EQ(view.getBackSprite()->pictureName(), "card_back_5.png");
    EXPECT_EQ(view.getCardState(), FaceDown);
    EXPECT_TRUE(view.isVisible());
    EXPECT_TRUE(view.isCascadeOpacityEnabled());
    EXPECT_FLOAT_EQ(view.scale(), 0.5f);
    EXPECT_EQ(view.localZOrder(), card);
    EXPECT_TRUE(view.cutCallback);
    EXPECT_TRUE(view.flippedCallback);
    // Each card lies a little further up and right than the one below, which gives the pile some
    // thickness. Card 51 is shifted by 0.0255 of a card: 2.55 across and 3.57 up.
    const float shift = card * 0.5f * 0.001f;
    expectNear(view.position(), base + Vec2(shift * kKw, shift * kKh));
  }
}

TEST_F(GamePlaySceneSetupThreaded, TwoSeatTablesHideTheSideSeats) {
  GameSettings::FavoriteTableMode = 1;
  runScene();
  runSetUp();
  EXPECT_EQ(scene->gameMode, 2);
  // All four panels exist at a two-seat table as well, so a seat number stays a valid index. Seats
  // 1 and 3 are only hidden, and the opponent sits opposite at seat 2.
  ASSERT_EQ(scene->seatPanels.size(), 4u);
  EXPECT_TRUE(scene->seatPanels[0]->isVisible());
  EXPECT_FALSE(scene->seatPanels[1]->isVisible());
  EXPECT_TRUE(scene->seatPanels[2]->isVisible());
  EXPECT_FALSE(scene->seatPanels[3]->isVisible());
}

TEST_F(GamePlaySceneSetupThreaded, SmartSortModeStartsTheSortToggleInItsSecondState) {
  GameSettings::SortMode = 1;
  runScene();
  runSetUp();
  EXPECT_EQ(scene->sortMode, 1);
  auto* sort = dynamic_cast<platform::MenuItemToggle*>(scene->sortButton.get());
  ASSERT_NE(sort, nullptr);
  EXPECT_EQ(sort->selectedIndex(), 1u);
  // The second state shows its disabled picture, because the sort button is not yet enabled when
  // the set-up ends.
  EXPECT_EQ(sort->selectedItem()->pictureName(), "buttons/btn_sort_disable.png");
}

TEST_F(GamePlaySceneSetupThreaded, JackpotAndTheAnimatedDoubleChipBadge) {
  runScene();
  runSetUp();
  const GameJackpot& jackpot = *scene->jackpot;
  const platform::Size size = jackpot.contentSize();
  // Half its own size away from the top and right borders, so the jackpot sits flush in the
  // corner.
  expectNear(jackpot.position(), {kVw - 0.5f * size.width, kVh - 0.5f * size.height});
  EXPECT_TRUE(jackpot.isVisible());
  EXPECT_EQ(scene->jackpotSprite->pictureName(), "jackpot.png");
  EXPECT_FALSE(scene->jackpotSprite->isVisible());

  // The number in the pattern counts from 0, so eleven frames end with picture 10.
  const platform::SpriteFrames frames = scene->getAnimation("doublechip/chip_x2_anim_%d.png", 11);
  ASSERT_EQ(frames.size(), 11u);
  EXPECT_EQ(frames[10]->name(), "doublechip/chip_x2_anim_10.png");
  const platform::Sprite& badge = *scene->doubleChipBadge;
  EXPECT_EQ(badge.pictureName(), "doublechip/chip_x2_anim_0.png");
  // Centred under the jackpot with the two edges touching: half of each height lies between their
  // centres.
  expectNear(badge.position(), {jackpot.positionX(), jackpot.positionY() - 0.5f * size.height -
                                                         0.5f * badge.contentSize().height});
  EXPECT_EQ(badge.localZOrder(), 2048);
  EXPECT_FALSE(badge.isVisible());
  // A paused action still counts as running: pausing stops its time but does not remove it.
  EXPECT_EQ(badge.numberOfRunningActions(), 1u);
  // Paused: the badge keeps its first frame until the double chip wakes it.
  stepSeconds(0.5);
  EXPECT_EQ(badge.pictureName(), "doublechip/chip_x2_anim_0.png");

  for (const auto& chip : scene->resultChips) {
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->localZOrder(), 2);
    EXPECT_TRUE(chip->chipUpDownCallback);
    EXPECT_TRUE(chip->flyCoinCallback);
  }
  EXPECT_EQ(scene->resultWinSprite->pictureName(), "gamestate/result_win_vi.png");
  EXPECT_EQ(scene->resultWinSprite->localZOrder(), 1);
  EXPECT_EQ(scene->resultWinEcho->localZOrder(), 0);
  EXPECT_FALSE(scene->resultWinSprite->isVisible());
  EXPECT_FALSE(scene->resultWinEcho->isVisible());
}

// The bet text of the game-mode label: its font size and its fit into 0.65 of the label.
struct BetTextCase {
  // Also the index into the label pictures in the test body, so it has to stay within 0 to 2.
  int gameMode;
  // Kept as text because the largest bet does not fit into 32 bits; BigInt parses it.
  const char* bet;
  // The size chosen for the text before any shrinking; the fit is made through the scale and
  // leaves this value alone.
  float fontSize;
};

class GamePlaySceneBetTextThreaded : public TableSceneTest,
                                     public ::testing::WithParamInterface<BetTextCase> {};

TEST_P(GamePlaySceneBetTextThreaded, SizesAndFitsTheBetText) {
  const BetTextCase& c = GetParam();
  GameSettings::FavoriteGameMode = c.gameMode;
  // Has to agree with the _en endings of the picture names expected below.
  GameSettings::SelectedLanguage = 1;
  GameSettings::SelectedBetLimit = BigInt(c.bet);
  runScene();
  runSetUp();
  const platform::Sprite& label = *scene->gameModeLabel;
  const char* frames[] = {"gm_tt_table_en.png", "gm_nat_table_en.png", "gm_pv_table_en.png"};
  EXPECT_EQ(label.pictureName(), frames[c.gameMode]);
  const float w = label.contentSize().width;
  const float h = label.contentSize().height;
  // Leaves a margin of 0.15 label heights at the left and at the top: the centre is half a width
  // plus that margin from the left border, and 0.65 heights below the upper one.
  expectNear(label.position(), {0.5f * w + 0.15f * h, kVh - 0.65f * h});
  EXPECT_EQ(label.opacity(), 128);
  EXPECT_TRUE(label.isCascadeOpacityEnabled());
  // Fatal because the children are read by index: the bet icon first, then the text.
  ASSERT_EQ(label.childCount(), 2u);
  const platform::Node& icon = *label.children()[0];
  EXPECT_EQ(icon.pictureName(), "bet_limit_icon.png");
  expectNear(icon.position(), {0.75f * icon.contentSize().width, 0.25f * h});
  const auto* text = dynamic_cast<const platform::LabelTTF*>(label.children()[1].get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->string(), BigInt(c.bet).toDotFormat(false));
  EXPECT_FLOAT_EQ(text->fontSize(), c.fontSize);
  const float width = text->contentSize().width;
  // Text that is too wide is scaled to exactly 0.65 of the label's width. Text that fits keeps its
  // scale of 1 and is not enlarged.
  if (width > 0.65f * w)
    EXPECT_NEAR(width * text->scale(), 0.65f * w, 1e-3);
  else
    EXPECT_FLOAT_EQ(text->scale(), 1.0f);
  // Centred in the space between the middle of the icon and the label's right edge.
  expectNear(text->position(), {(icon.positionX() + w) / 2, icon.positionY()});
}

// In mode 0 the larger size still holds at exactly one million: 1000000 gets 22 points and 1000001
// gets 18. The cases of modes 1 and 2 expect 16.
INSTANTIATE_TEST_SUITE_P(
    Bets, GamePlaySceneBetTextThreaded,
    ::testing::Values(BetTextCase{0, "1000000", 22}, BetTextCase{0, "1000001", 18},
                      BetTextCase{1, "2000000", 16}, BetTextCase{2, "2000000", 16},
                      // 21 characters at 18 points are wider than 0.65 of the label.
                      BetTextCase{0, "100000000000000000", 18},
                      BetTextCase{2, "100000000000000000", 16}),
    [](const ::testing::TestParamInfo<BetTextCase>& info) {
      // Mode and bet together make the name unique, as in Mode1Bet2000000 and Mode2Bet2000000; the
      // bet alone would give the same name twice.
      return "Mode" + std::to_string(info.param.gameMode) + "Bet" + info.param.bet;
    });

TEST_F(GamePlaySceneSetupThreaded, LaysTheTopRowOutFromTheGameModeLabel) {
  runScene();
  runSetUp();
  const platform::Sprite& label = *scene->gameModeLabel;
  const float y = label.positionY();
  const auto& items = scene->sideMenuItems;
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].get(), scene->menuMoveButton.get());
  EXPECT_EQ(items[1].get(), scene->gameModeLabel.get());
  EXPECT_EQ(items[5].get(), scene->leaveToggle.get());
  // The list order is not the order on screen: settings comes before one-hand here, but stands to
  // the left of it in the row.
  const platform::Node& arrow = *items[0];
  const platform::Node& howToPlay = *items[2];
  const platform::Node& settings = *items[3];
  const platform::Node& oneHand = *items[4];
  const platform::Node& back = *items[5];
  EXPECT_EQ(arrow.pictureName(), "btn_move_right_active.png");
  EXPECT_EQ(howToPlay.pictureName(), "buttons/btn_howtoplay_active.png");
  EXPECT_EQ(oneHand.pictureName(), "onehand/btn_onehand_active.png");
  EXPECT_EQ(settings.pictureName(), "mainmenu/btn_settings_active.png");
  EXPECT_EQ(scene->leaveToggle->selectedIndex(), 0u);
  EXPECT_EQ(scene->leaveToggle->selectedItem()->pictureName(), "buttons/btn_move_back_green.png");

  // The centre of an item placed left of its neighbour. Half the item's width plus a gap of 0.15
  // widths separates it from the neighbour's left edge, hence 0.65.
  auto leftOf = [](const platform::Node& neighbour, const platform::Node& item) {
    return neighbour.positionX() - 0.5f * neighbour.contentSize().width -
           0.65f * item.contentSize().width;
  };
  expectNear(arrow.position(), {label.positionX() + 0.5f * label.contentSize().width +
                                    0.65f * arrow.contentSize().width,
                                y});
  // Each position builds on the one before, so a wrong width early in the chain shifts the items
  // after it as well.
  expectNear(howToPlay.position(), {leftOf(label, howToPlay), y});
  expectNear(oneHand.position(), {leftOf(howToPlay, oneHand), y});
  expectNear(settings.position(), {leftOf(oneHand, settings), y});
  expectNear(back.position(), {leftOf(settings, back), y});
  // The distance that brings the outermost button into view: added to its x, it puts the centre at
  // 0.65 of its width, which leaves 0.15 widths free at the border.
  EXPECT_NEAR(scene->sideMenuShift, 0.65f * back.contentSize().width - back.positionX(), 1e-3);
  EXPECT_LT(back.positionX(), 0);  // outside until the arrow slides the row in
  EXPECT_EQ(scene->sideMenu->localZOrder(), 2000);
  EXPECT_EQ(scene->sideMenu->childCount(), 5u);
  EXPECT_TRUE(scene->sideMenu->isEnabled());
}

TEST_F(GamePlaySceneSetupThreaded, CreatesTheSidePanelsHiddenAndTheThrowables) {
  runScene();
  runSetUp();
  const Vec2 C{kVw / 2, kVh / 2};
  ASSERT_TRUE(scene->settingsLayer);
  expectNear(scene->settingsLayer->position(), C);
  EXPECT_EQ(scene->settingsLayer->localZOrder(), 2008);
  EXPECT_FALSE(scene->settingsLayer->isVisible());
  // The panel is already built while hidden, so the work is done during loading.
  EXPECT_TRUE(scene->settingsLayer->isBuilt());
  EXPECT_TRUE(scene->settingsLayer->closeCallback);
  EXPECT_TRUE(scene->settingsLayer->languageChangeEvent);
  EXPECT_TRUE(scene->settingsLayer->playButtonSideEvent);
  ASSERT_TRUE(scene->oneHandLayer);
  expectNear(scene->oneHandLayer->position(), C);
  EXPECT_FALSE(scene->oneHandLayer->isVisible());
  EXPECT_TRUE(scene->oneHandLayer->closeCallback);
  EXPECT_TRUE(scene->oneHandLayer->oneHandChangeEvent);
  ASSERT_TRUE(scene->howToPlayLayer);
  // Unlike the two panels above, which sit at the view's centre, this one is placed at the origin.
  expectNear(scene->howToPlayLayer->position(), {0, 0});
  EXPECT_EQ(scene->howToPlayLayer->localZOrder(), 2008);
  EXPECT_FALSE(scene->howToPlayLayer->isVisible());
  EXPECT_TRUE(scene->howToPlayLayer->closeCallback);

  // -1 is no valid index into the two lists below. The lists run in parallel: the throwable at
  // index 0 or 1 has its smashed picture at the same index.
  EXPECT_EQ(scene->activeThrow, -1);
  ASSERT_EQ(scene->throwSprites.size(), 2u);
  ASSERT_EQ(scene->smashSprites.size(), 2u);
  EXPECT_EQ(scene->throwSprites[0]->pictureName(), "egg.png");
  EXPECT_EQ(scene->throwSprites[1]->pictureName(), "tomato.png");
  EXPECT_EQ(scene->smashSprites[0]->pictureName(), "egg_smash.png");
  EXPECT_EQ(scene->smashSprites[1]->pictureName(), "tomato_smash.png");
  for (const auto* list : {&scene->throwSprites, &scene->smashSprites}) {
    for (const auto& sprite : *list) {
      EXPECT_EQ(sprite->localZOrder(), 2000);
      EXPECT_FALSE(sprite->isVisible());
    }
  }
}

TEST_F(GamePlaySceneSetupThreaded, AnUnsettledAmountReachesTheWalletOnce) {
  GameSettings::TotalHumanChip = BigInt(100000);
  // The amount is signed and is added to the wallet: 100000 - 2500 = 97500. It is then set to 0,
  // so another table set-up has nothing left to book.
  GameSettings::MissingMoney = BigInt(-2500);
  runScene();
  runSetUp();
  EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(97500));
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
  stepFrames(2);
  // Replaces the values in memory with the stored ones. Both have to be in the store, since a
  // wallet kept without the zeroed amount would be charged again at the next start.
  GameSettings::LoadGame();
  EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(97500));
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
}

TEST_F(GamePlaySceneSetupThreaded, TheProfilePanelWaitsHiddenWithItsPurchasesBound) {
  // With a count of 2 the first visit is over: the profile panel is made, the first-run panel is
  // not, and the count stays as it is.
  GameSettings::FirstTimeCount = 2;
  runScene();
  runSetUp();
  ASSERT_NE(scene->profilePanel, nullptr);
  EXPECT_EQ(scene->profilePanel->parent(), scene.get());
  EXPECT_EQ(scene->profilePanel->localZOrder(), 2023);
  EXPECT_FALSE(scene->profilePanel->isVisible());
  EXPECT_TRUE(scene->profilePanel->avatarChangeCallback);
  EXPECT_TRUE(scene->profilePanel->grenadeCallback);
  EXPECT_TRUE(scene->profilePanel->gunShootCallback);
  EXPECT_TRUE(scene->profilePanel->rocketCallback);
  EXPECT_FALSE(scene->profilePanel->closeCallback);  // the panel hides itself
  EXPECT_EQ(scene->firstRunPanel, nullptr);
  EXPECT_EQ(GameSettings::FirstTimeCount, 2);
}

TEST_F(GamePlaySceneSetupThreaded, TheFirstVisitShowsTheFirstRunPanelWithBothMenusDisabled) {
  // A count of 1 is the first visit. The set-up raises it to 2, and after one more frame the store
  // holds the new value too, so the panel does not come back.
  GameSettings::FirstTimeCount = 1;
  runScene();
  runSetUp();
  EXPECT_EQ(GameSettings::FirstTimeCount, 2);
  stepFrames(1);
  EXPECT_EQ(store().getInt("game_key_first_time_count", -1), 2);
  ASSERT_NE(scene->firstRunPanel, nullptr);
  EXPECT_TRUE(scene->firstRunPanel->isVisible());
  EXPECT_EQ(scene->firstRunPanel->localZOrder(), 2023);
  EXPECT_TRUE(scene->firstRunPanel->closeCallback);
  EXPECT_TRUE(scene->firstRunPanel->avatarChangeCallback);
  // The deal starts behind the panel, but neither menu takes a touch until it closes.
  EXPECT_EQ(scene->tablePhase, 1);
  EXPECT_FALSE(scene->sideMenu->isEnabled());
  EXPECT_FALSE(scene->buttonMenu->isEnabled());
  // Called directly in place of a tap on the panel's close button; this callback is what gives
  // both menus back.
  scene->firstRunPanel->closeCallback();
  EXPECT_TRUE(scene->sideMenu->isEnabled());
  EXPECT_TRUE(scene->buttonMenu->isEnabled());
}

TEST_F(GamePlaySceneSetupThreaded, AResumedTableRebuildsTheSavedHandInsteadOfDealing) {
  // A hand saved at its start, with the human to move.
  runScene();
  runSetUp();
  scene->gameState = gamefixtures::dealHand(3, kDealSeed);
  // Puts the turn with the human, so no computer move can change the hand while the resumed table
  // is compared.
  scene->gameState.currentPlayerTurn = 0;
  scene->saveGameStateCallback();
  stepFrames(1);
  // Ends the first table after its save has been written. The record has to survive this, since
  // the next table resumes from it.
  scene->GameEnd();

  GameSettings::TotalHumanChip = BigInt(100000);
  // An open amount is settled on the resume path as well: 100000 + 4000 = 104000.
  GameSettings::MissingMoney = BigInt(4000);
  runScene(GamePlayScene::kResumeTag);
  EXPECT_EQ(scene->tag(), GamePlayScene::kResumeTag);
  runSetUp();
  EXPECT_EQ(scene->tablePhase, 4);  // never dealt: phase 1 is skipped
  EXPECT_EQ(scene->dealPileCount, 52);
  EXPECT_EQ(scene->humanCards, scene->gameState.getPlayerCards(0));
  EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(104000));
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
  // Gives a deal that had started by mistake time to take cards; the pile must still count 52.
  stepSeconds(0.5);
  EXPECT_EQ(scene->dealPileCount, 52);
}

}  // namespace
