// The staged set-up of the table: eleven building stages and a finishing stage, one per
// call of loadResource, with the loading overlay's bar moved between them.

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "foundation/GameHelper.h"
#include "foundation/GameSettings.h"
#include "menus/FirstTimeScene.h"
#include "menus/LoadingLayer.h"
#include "menus/PlayerScene.h"
#include "platform/ActionInstant.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/Director.h"
#include "platform/Ease.h"
#include "platform/FrameAnimation.h"
#include "platform/LabelTTF.h"
#include "platform/MenuItemSprite.h"
#include "platform/SpriteFrame.h"
#include "table/GamePlayScene.h"
#include "widgets/DotsMoveLayer.h"
#include "widgets/WidgetKit.h"

using platform::RefPtr;
using platform::Size;
using platform::Vec2;

namespace {

// Progress shown after each building stage and the pause before the next one.
struct StageTiming {
  // Percent on the overlay's bar; the finishing stage brings it to 100.
  float progress;
  // Seconds until loadResource calls itself again.
  float nextDelay;
};
// Indexed by loadStage, so the rows must stay in the order of the switch in loadResource. The
// pauses add up to 0.775 seconds, on top of the work of the stages.
constexpr StageTiming kStageTimings[GamePlayScene::kLoadStageCount] = {
    {5.75f, 0.05f}, {10.75f, 0.05f}, {37.5f, 0.15f}, {45.5f, 0.1f},
    {55.5f, 0.05f}, {62.5f, 0.075f}, {82.5f, 0.1f},  {88.5f, 0.05f},
    {92.5f, 0.05f}, {96.5f, 0.05f},  {98.5f, 0.05f},
};

constexpr int kBackgroundDots = 10;
// These levels must keep rising in this order: the blade above the cards, the menus above the
// blade, the panels above the menus and the x2 badge on top. Cards start at 1, and a beaten play
// restored from a save lies from 150 upwards.
constexpr int kBladeZ = 1001;
constexpr int kMenuZ = 2000;
constexpr int kSidePanelZ = 2008;
constexpr int kProfilePanelZ = 2023;
constexpr int kBadgeZ = 2048;
constexpr int kCardCount = 52;
constexpr std::uint8_t kSortButtonOpacity = 156;
constexpr std::uint8_t kGameModeLabelOpacity = 128;
constexpr int kBadgeFrameCount = 11;
constexpr double kBadgeFrameSeconds = 0.125;
constexpr float kOverlayHoldSeconds = 0.25f;
constexpr float kOverlayFadeSeconds = 0.25f;

// The size of a reference picture; zero when it is missing (logged).
Size frameSize(std::string_view frameName) {
  return WidgetKit::frameSprite(frameName)->contentSize();
}

Size fileSize(std::string_view pictureFile) {
  return WidgetKit::pictureSprite(pictureFile)->contentSize();
}

std::string languageFile(const char* name) { return GameSettings::GetLanguageFilepath(name); }

RefPtr<platform::MenuItemSprite> fileButton(std::string_view normal, std::string_view pressed,
                                            std::string_view disabled,
                                            platform::MenuItem::Callback callback) {
  return platform::MenuItemSprite::createWithFiles(normal, pressed, disabled, std::move(callback));
}

// Null for a mode outside 0 to 2; buildGameModeLabel then uses a blank sprite.
const char* gameModeFrame(int gameMode, bool english) {
  switch (gameMode) {
    case 0:
      return english ? "gm_tt_table_en.png" : "gm_tt_table_vi.png";
    case 1:
      return english ? "gm_nat_table_en.png" : "gm_nat_table_vi.png";
    case 2:
      return english ? "gm_pv_table_en.png" : "gm_pv_table_vi.png";
    default:
      return nullptr;
  }
}

}  // namespace

// Runs one stage and schedules its own next call, so frames can be drawn between stages and the
// bar is seen to move. The order matters: the top row is placed beside the label of stage 5, and
// the first-run panel of stage 9 disables menus built in stages 2 and 6.
void GamePlayScene::loadResource() {
  if (loadStage > kLoadStageCount) return;  // the finishing stage has run
  if (loadStage == kLoadStageCount) {
    // Raised past the count before finishing, so that a further call stops at the guard above and
    // the game is not started twice.
    ++loadStage;
    finishLoading();
    return;
  }
  switch (loadStage) {
    case 0:
      buildBackground();
      break;
    case 1:
      buildTablePicture();
      break;
    case 2:
      buildSeatsCardsAndButtons();
      break;
    case 3:
      buildResultPictures();
      break;
    case 4:
      buildJackpot();
      break;
    case 5:
      buildGameModeLabel();
      break;
    case 6:
      buildTopRow();
      break;
    case 7:
      buildSettingsPanels();
      break;
    case 8:
      buildHowToPlayPanel();
      break;
    case 9:
      buildProfilePanels();
      break;
    default:
      buildThrowables();
      break;
  }
  // Read before loadStage is raised, so the timing belongs to the stage just built.
  const StageTiming& timing = kStageTimings[loadStage];
  if (loadingLayer) loadingLayer->UpdateLoadingState(timing.progress);
  ++loadStage;
  runAction(platform::Sequence::create({platform::Delay::create(timing.nextDelay),
                                        platform::CallBack::create([this] { loadResource(); })}));
}

// The overlay is hidden, not removed. onTouchCallback tests its visibility, so card touches begin
// to count here.
void GamePlayScene::loadResourceDoneCallback() {
  if (loadingLayer) loadingLayer->setVisible(false);
}

// The format must take exactly one int, the picture number from 0. A picture that cannot be loaded
// is skipped: 11 asked for with one missing gives 10 frames, and none at all gives an empty list,
// which the caller has to handle.
platform::SpriteFrames GamePlayScene::getAnimation(const char* format, int count) {
  platform::SpriteFrames frames;
  for (int i = 0; i < count; ++i) {
    std::snprintf(scratchText, sizeof scratchText, format, i);
    RefPtr<platform::Sprite> sprite = platform::Sprite::create(scratchText);
    if (!sprite) continue;
    // A frame over the whole picture file, as the file's sprite shows it.
    frames.push_back(platform::SpriteFrame::create(scratchText, sprite->contentSize()));
  }
  return frames;
}

// ---- Stage 0: background and drifting dots.
void GamePlayScene::buildBackground() {
  const Vec2 centre = tableCentre;
  RefPtr<platform::Sprite> background = WidgetKit::frameSprite("gamebkgr_0.png");
  background->setPosition(centre);
  const Size size = background->contentSize();
  // The larger of the two ratios makes the picture cover the view, with the excess hanging over
  // the edges. A 1024 x 768 picture in a 1280 x 720 view gets max(1.25, 0.94) = 1.25 and becomes
  // 1280 x 960. A missing picture has size zero and must not be divided by.
  if (size.width > 0 && size.height > 0)
    background->setScale(
        std::max(visibleSize.width / size.width, visibleSize.height / size.height));
  addChild(background, 0);
  addChild(platform::makeRef<DotsMoveLayer>(kBackgroundDots), 0);
}

// ---- Stage 1: the table picture.
void GamePlayScene::buildTablePicture() {
  RefPtr<platform::Sprite> table = WidgetKit::frameSprite(
      WidgetKit::numberedName("table_%d.png", GameSettings::SelectedTableIndex));
  table->setPosition(tableCentre);
  addChild(table, 0);
}

// ---- Stage 2: blade, seats, cards, fan geometry and the human's buttons.
void GamePlayScene::buildSeatsCardsAndButtons() {
  const platform::Director& director = platform::Director::shared();
  const Vec2 origin = director.visibleOrigin();
  const Size V = visibleSize;
  const Vec2 C = tableCentre;

  blade = platform::makeRef<BasicBlade>(
      WidgetKit::numberedName("blade_tile_%d.png", GameSettings::SelectedBladeIndex).c_str());
  addChild(blade, kBladeZ);
  // Touches on the human's cards arrive through the blade, not through the card sprites.
  blade->touchBeganCallback = [this](const platform::Touch& touch) { onTouchCallback(touch); };

  const std::vector<Player> players = gameState.getAllPlayers();
  seatPanels.clear();
  // Four panels are built however many players the game has, so a seat number can index seatPanels
  // directly. A seat without a player gets a default record.
  for (int seat = 0; seat < 4; ++seat) {
    Player record;
    if (static_cast<std::size_t>(seat) < players.size()) record = players[seat];
    record.seatIndex = seat;
    const BigInt chips = seat == 0 ? GameSettings::TotalHumanChip : BigInt(0);
    auto panel = platform::makeRef<GamePlayPlayer>(record, chips, GameSettings::PlayerNames[seat],
                                                   seat == 3 ? 1 : -1);
    // The other seats start from zero chips and draw a random amount; the human's panel shows the
    // real total.
    if (seat != 0) panel->RandomChip();
    seatPanels.push_back(panel);
  }

  const Size A = frameSize("avatar_0_0.png");
  const Size P = frameSize("player_info_bkgr.png");
  const Size K = frameSize("card_back_0.png");
  const Size T = fileSize("tables/inner_table_size.png");
  cardSize = K;
  // Distance of the side seats from the table centre: set by the table picture, but held back so
  // that a panel keeps a quarter of its width clear of the view's edge. With a view 1280 wide, a
  // table 700 and a panel 160, the values are 715 and 520, so 520 is used.
  const float d = std::min(0.85f * T.width + 0.75f * P.width, 0.5f * V.width - 0.75f * P.width);

  // Seat 0 sits at the lower left, 1 at the right, 2 at the top and 3 at the left.
  const Vec2 seatPositions[4] = {
      {origin.x + 0.55f * P.width, origin.y + 1.1f * P.height},
      {C.x + d, C.y},
      {C.x, origin.y + V.height - 0.8f * A.height},
      {C.x - d, C.y},
  };
  // In the two-player modes the side panels are hidden but kept, so seat 2 is still found at index
  // 2.
  const bool twoSeats = gameMode == 2 || gameMode == 4 || gameMode == 6;
  for (int seat = 0; seat < 4; ++seat) {
    GamePlayPlayer& panel = *seatPanels[seat];
    panel.setPosition(seatPositions[seat]);
    panel.seatTapCallback = [this](int tapped) { playerTapEvent(tapped); };
    addChild(seatPanels[seat], 1);
    if (twoSeats && (seat == 1 || seat == 3)) panel.setVisible(false);
  }
  const Vec2 S0 = seatPositions[0];

  cardViews.clear();
  // A card's number is its index in cardViews, and startGameFromSaveData indexes the list without
  // a check, so all 52 must be here in this order.
  for (int card = 0; card < kCardCount; ++card) {
    char face[32];
    std::snprintf(face, sizeof face, "card_%d_%d.png", GameSettings::SelectedDeck, card);
    auto view = platform::makeRef<CutSprite>(
        face, WidgetKit::numberedName("card_back_%d.png", GameSettings::SelectedCardback));
    addChild(view, 1);
    view->setVisible(false);
    view->setCardState(FaceDown);
    view->setCascadeOpacityEnabled(true);
    view->cutCallback = [this](CutSprite* cut, int phase) { return onCutCardCallback(cut, phase); };
    view->flippedCallback = [this](CutSprite* flipped) { onCardFlippedCallback(flipped); };
    cardViews.push_back(view);
  }

  // The fan is an arc of a huge circle centred five view heights below the origin. Its left end
  // leaves half a card beside the human's panel and its right end mirrors the left. In a 1280 x
  // 720 view with ends at (218, 100) and (1062, 100) the radius is about 3724, so the top lies at
  // 124, a rise of just 24.
  fanLeft = {S0.x + 0.5f * P.width + 0.5f * K.width, 1.25f * S0.y};
  fanRight = {V.width - fanLeft.x, 1.25f * S0.y};
  fanCentre = {C.x, -5 * V.height};
  const float radius = fanCentre.distance(fanLeft);
  fanTop = {C.x, -5 * V.height + radius};

  ResetDeckForDealing();

  // Thirteen slots, a full hand of the 52 cards among four.
  humanFanLayout = GameHelper::getFanPosAnglePPO(fanLeft, fanRight, fanCentre, 13, 0.75f * K.width);
  std::reverse(humanFanLayout.begin(), humanFanLayout.end());

  // Must follow the fan geometry, since the buttons take their height from fanLeft and fanRight.
  buildHumanButtons(S0);

  // One card's size, standing upright at the top of the fan. touchedHumanCard turns each touch
  // into this place.
  fanHitRect =
      platform::Rect(fanCentre.x - 0.5f * K.width, fanTop.y - 0.5f * K.height, K.width, K.height);
  passLabel = WidgetKit::frameSprite(
      GameSettings::SelectedLanguage == 1 ? "game_state_pass_en.png" : "game_state_pass_vi.png");
  addChild(passLabel, 0);
  passLabel->setVisible(false);
  passLabel->setPosition(C.x, fanHitRect.maxY() + 0.5f * passLabel->contentSize().height);

  innerTableSize = T;
}

// Builds the buttons hidden or disabled; doHumanOnturnInterface brings out play and pass. Their
// places here are the homes from which the one-hand layouts are derived, so they are set before
// fillButtonPositions runs.
void GamePlayScene::buildHumanButtons(Vec2 humanSeat) {
  const Size V = visibleSize;
  const Vec2 C = tableCentre;
  const float P = frameSize("player_info_bkgr.png").width;

  auto play =
      fileButton(languageFile("buttons/btn_play_active"), languageFile("buttons/btn_play_dissable"),
                 languageFile("buttons/btn_play_dissable"),
                 [this](platform::MenuItem*) { playCardButonCallback(); });
  // Play and pass mirror each other, 1.39 panel widths from the right and left edges and halfway
  // up from the fan's end to the table centre. With a panel of 160 in a view of 1280 they stand at
  // x = 1057.6 and 222.4.
  play->setPosition(V.width - 1.39f * P, (fanRight.y + C.y) / 2);
  play->setVisible(false);
  play->setEnabled(false);
  playButton = play;

  auto pass =
      fileButton(languageFile("buttons/btn_pass_active"), languageFile("buttons/btn_pass_dissable"),
                 {}, [this](platform::MenuItem*) { passButtonCallback(); });
  pass->setPosition(1.39f * P, (fanLeft.y + C.y) / 2);
  pass->setVisible(false);
  pass->setEnabled(false);
  passButton = pass;

  passHint = WidgetKit::pictureSprite("buttons/pass_btn_hint.png");
  const Size hint = passHint->contentSize();
  const Size passSize = pass->contentSize();
  // In the button's own coordinates, centred just above its top edge. As a child the hint slides
  // along with the button.
  passHint->setPosition(0.5f * passSize.width, passSize.height + 0.5f * hint.height);
  pass->addChild(passHint, 0);
  // Down and up by the same quarter of its height, so the endless loop does not drift. It is
  // paused straight away and waits for doUpdatePassButton.
  const float bob = 0.25f * hint.height;
  passHint->runAction(platform::RepeatForever::create(platform::Sequence::create(
      {platform::Ease::backIn(platform::MoveBy::create(0.5, {0, -bob})),
       platform::Ease::backOut(platform::MoveBy::create(0.5, {0, bob}))})));
  passHint->pauseActions();
  passHint->setVisible(false);

  // The two faces have no callback of their own; the toggle reports the tap.
  auto sort = platform::MenuItemToggle::create(
      {fileButton("buttons/btn_sort_active.png", "buttons/btn_sort_normal.png", {}, {}),
       fileButton("buttons/btn_sort_disable.png", "buttons/btn_sort_active.png", {}, {})},
      [this](platform::MenuItem*) { sortBttonCallback(); });
  // The face shown must agree with sortMode, set below from the same setting, or the first tap
  // would show the wrong state.
  sort->setSelectedIndex(GameSettings::SortMode == 1 ? 1 : 0);
  sort->setPosition(V.width - sort->contentSize().width, humanSeat.y);
  sort->setOpacity(kSortButtonOpacity);
  sort->setEnabled(false);
  sortButton = sort;

  auto doubleChip = fileButton(languageFile("doublechip/double_chip_btn_active"),
                               languageFile("doublechip/double_chip_btn_disable"),
                               languageFile("doublechip/double_chip_btn_disable"),
                               [this](platform::MenuItem*) { adsBtnCallback(); });
  const Size doubleSize = doubleChip->contentSize();
  doubleChip->setPosition(V.width - 0.5f * doubleSize.width, 0.5f * doubleSize.height);
  doubleChip->setVisible(false);
  doubleChip->setEnabled(false);
  doubleChipButton = doubleChip;

  sortMode = GameSettings::SortMode;
  buttonMenu = platform::Menu::create({play, pass, doubleChip, sort});
  // At the origin, so that the items' positions are also positions in the scene, as the fan and
  // the slides use them.
  buttonMenu->setPosition(0, 0);
  addChild(buttonMenu, kMenuZ);
  // Stays off until finishLoading or startGameFromSaveData enables it, which holds back table
  // touches as well.
  buttonMenu->setEnabled(false);

  passButtonHome = pass->position();
  playButtonHome = play->position();
  // The three stored layouts must be filled before updatePlayPassButton copies one of them into
  // the live entries.
  fillButtonPositions(passButtonHome, playButtonHome, V.width, play->contentSize().width);
  buttonSide = 0;
  updatePlayPassButton();
}

// p is the pass button's home, q the play button's and w the play button's width. Entries 0 to 7
// are left to updatePlayPassButton.
void GamePlayScene::fillButtonPositions(Vec2 p, Vec2 q, float visibleWidth, float w) {
  // Half a view width carries a button from its home past the nearer edge: in the 1280 view from
  // 1057.6 to 1697.6, or from 222.4 to -417.6.
  const float away = 0.5f * visibleWidth;
  // In one-hand mode both buttons share one home, moved apart by this step to either side. For a
  // width of 160 the centres lie 200 apart, which leaves a gap of 40 between buttons of equal
  // width.
  const float step = 0.625f * w;
  // Per group: play on turn and parked for side 0, the same for side 1, then the pass button.
  const Vec2 normal[8] = {q, {q.x + away, q.y}, p, {p.x - away, p.y},
                          p, {p.x - away, p.y}, q, {q.x + away, q.y}};
  // Both buttons of a one-hand layout park at the same point; they overlap there, but out of view.
  const Vec2 parkedLeft{p.x - away, p.y};
  const Vec2 oneHandLeft[8] = {{p.x + step, p.y}, parkedLeft, {p.x - step, p.y}, parkedLeft,
                               {p.x - step, p.y}, parkedLeft, {p.x + step, p.y}, parkedLeft};
  const Vec2 parkedRight{q.x + away, q.y};
  const Vec2 oneHandRight[8] = {{q.x + step, q.y}, parkedRight, {q.x - step, q.y}, parkedRight,
                                {q.x - step, q.y}, parkedRight, {q.x + step, q.y}, parkedRight};
  for (int i = 0; i < 8; ++i) {
    buttonPositions[8 + i] = normal[i];
    buttonPositions[16 + i] = oneHandLeft[i];
    buttonPositions[24 + i] = oneHandRight[i];
  }
}

// ---- Stage 3: result chips and the first-place pictures.
void GamePlayScene::buildResultPictures() {
  // Taken by reference, since the new chip has to land in the array itself.
  for (auto& chip : resultChips) {
    chip = platform::makeRef<SpinChip>();
    addChild(chip, 2);
    chip->chipUpDownCallback = [this](int seat, BigInt amount) {
      onChipUpDownEvent(seat, std::move(amount));
    };
    chip->flyCoinCallback = [this](int seat, int otherSeat, BigInt amount) {
      onFlyCoinAnimEventCallback(seat, otherSeat, std::move(amount));
    };
  }
  resultWinSprite = WidgetKit::pictureSprite(languageFile("gamestate/result_win"));
  addChild(resultWinSprite, 1);
  resultWinSprite->setVisible(false);
  // A second copy of the same picture, one level below the first.
  resultWinEcho = WidgetKit::pictureSprite(languageFile("gamestate/result_win"));
  addChild(resultWinEcho, 0);
  resultWinEcho->setVisible(false);
}

// ---- Stage 4: jackpot, its instant-win picture and the x2 badge.
void GamePlayScene::buildJackpot() {
  jackpot = platform::makeRef<GameJackpot>();
  addChild(jackpot, 1);
  const Size size = jackpot->contentSize();
  jackpot->setPosition(visibleSize.width - 0.5f * size.width,
                       visibleSize.height - 0.5f * size.height);

  jackpotSprite = WidgetKit::frameSprite("jackpot.png");
  addChild(jackpotSprite, 1);
  jackpotSprite->setVisible(false);

  // Frames may be missing, so the badge falls back to a blank sprite. The second test covers a
  // failed creation from the first frame; the lines below use the badge without asking again.
  const platform::SpriteFrames frames =
      getAnimation("doublechip/chip_x2_anim_%d.png", kBadgeFrameCount);
  doubleChipBadge = frames.empty() ? platform::Sprite::create()
                                   : platform::Sprite::createWithSpriteFrame(frames.front().get());
  if (!doubleChipBadge) doubleChipBadge = platform::Sprite::create();
  const float badgeHeight = doubleChipBadge->contentSize().height;
  // Centred under the jackpot, with its top edge touching the jackpot's lower edge.
  doubleChipBadge->setPosition(jackpot->positionX(),
                               jackpot->positionY() - 0.5f * size.height - 0.5f * badgeHeight);
  addChild(doubleChipBadge, kBadgeZ);
  // An animation needs at least one frame. With all 11 a round takes 1.375 seconds.
  if (!frames.empty())
    doubleChipBadge->runAction(platform::RepeatForever::create(
        platform::FrameAnimation::create(frames, kBadgeFrameSeconds)));
  doubleChipBadge->pauseActions();
  doubleChipBadge->setVisible(false);
}

// ---- Stage 5: the game-mode label with the bet.
void GamePlayScene::buildGameModeLabel() {
  const int mode = GameSettings::FavoriteGameMode;
  const char* frame = gameModeFrame(mode, GameSettings::SelectedLanguage == 1);
  gameModeLabel = frame ? WidgetKit::frameSprite(frame) : platform::Sprite::create();
  const Size size = gameModeLabel->contentSize();
  const float w = size.width;
  const float h = size.height;
  gameModeLabel->setPosition(0.5f * w + 0.15f * h, visibleSize.height - 0.65f * h);
  addChild(gameModeLabel, 0);
  // Lets the half opacity of the label, 128 of 255, also apply to the icon and the bet text, which
  // are its children.
  gameModeLabel->setCascadeOpacityEnabled(true);
  gameModeLabel->setOpacity(kGameModeLabelOpacity);

  RefPtr<platform::Sprite> icon = WidgetKit::frameSprite("bet_limit_icon.png");
  icon->setPosition(0.75f * icon->contentSize().width, 0.25f * h);
  gameModeLabel->addChild(icon, 0);

  const BigInt& bet = GameSettings::SelectedBetLimit;
  // Longer numbers get smaller type: a bet of 1,000,000 is set in 22, one of 5,000,000 in 18 for
  // mode 0 and in 16 for the other modes.
  const float designSize = bet <= BigInt(1000000) ? 22.0f : (mode == 0 ? 18.0f : 16.0f);
  RefPtr<platform::LabelTTF> betText =
      platform::LabelTTF::create(bet.toDotFormat(false), "fonts/times.ttf",
                                 designSize * platform::Director::shared().contentScaleFactor());
  gameModeLabel->addChild(betText, 0);
  const float textWidth = betText->contentSize().width;
  // Shrinks but does not enlarge. On a label 300 wide the limit is 195, so a text of 260 is scaled
  // by 0.75. It is then centred between the icon and the label's right edge.
  if (textWidth > 0.65f * w) betText->setScale(0.65f * w / textWidth);
  betText->setPosition((icon->positionX() + w) / 2, icon->positionY());
}

// ---- Stage 6: the top row of side buttons.
void GamePlayScene::buildTopRow() {
  // Needs the label from the stage before: the whole row is measured from its place and width.
  const platform::Node& label = *gameModeLabel;
  const float labelX = label.positionX();
  const float labelY = label.positionY();
  const float labelWidth = label.contentSize().width;

  auto arrow = platform::MenuItemSprite::createWithFrames(
      "btn_move_right_active.png", "btn_move_right_disable.png", {},
      [this](platform::MenuItem*) { menumoveButtonCallback(); });
  arrow->setPosition(labelX + 0.5f * labelWidth + 0.65f * arrow->contentSize().width, labelY);
  menuMoveButton = arrow;

  // Each item left of the label sits 0.65 of its own width beyond its right-hand neighbour.
  auto placeLeftOf = [labelY](platform::Node& item, float neighbourX, float neighbourWidth) {
    item.setPosition(neighbourX - 0.5f * neighbourWidth - 0.65f * item.contentSize().width, labelY);
  };
  auto howToPlay =
      fileButton("buttons/btn_howtoplay_active.png", "buttons/btn_howtoplay_disable.png", {},
                 [this](platform::MenuItem*) { howtoplayButtonCallback(); });
  // The chain runs leftwards from the label, and each call needs the finished position of the item
  // before it: how-to-play, one-hand, settings, leave.
  placeLeftOf(*howToPlay, labelX, labelWidth);
  auto oneHand = fileButton("onehand/btn_onehand_active.png", "onehand/btn_onehand_disable.png", {},
                            [this](platform::MenuItem*) { onehandButtonCallback(); });
  placeLeftOf(*oneHand, howToPlay->positionX(), howToPlay->contentSize().width);
  auto settings =
      fileButton("mainmenu/btn_settings_active.png", "mainmenu/btn_settings_disable.png", {},
                 [this](platform::MenuItem*) { settingsButtonCallback(); });
  placeLeftOf(*settings, oneHand->positionX(), oneHand->contentSize().width);
  leaveToggle = platform::MenuItemToggle::create(
      {fileButton("buttons/btn_move_back_green.png", "mainmenu/btn_back_disable.png", {}, {}),
       fileButton("mainmenu/btn_back_active.png", "mainmenu/btn_back_disable.png", {}, {})},
      [this](platform::MenuItem*) { backButtonCallback(); });
  placeLeftOf(*leaveToggle, settings->positionX(), settings->contentSize().width);

  sideMenu = platform::Menu::create({leaveToggle, settings, oneHand, howToPlay, arrow});
  sideMenu->setPosition(0, 0);
  addChild(sideMenu, kMenuZ);
  // The distance that brings the leftmost item to 0.65 of its width from the view's left edge.
  // With the leave button at -300 and 80 wide it is 52 + 300 = 352, and -300 + 352 = 52.
  sideMenuShift = 0.65f * leaveToggle->contentSize().width - leaveToggle->positionX();
  // The label is no menu item but stands in the row, so it is listed here with the five buttons.
  sideMenuItems = {arrow, gameModeLabel, howToPlay, settings, oneHand, leaveToggle};
}

// ---- Stage 7: settings and one-hand panels.
void GamePlayScene::buildSettingsPanels() {
  // Built hidden. While this panel is visible, onTouchCallback ignores touches on the table.
  settingsLayer = platform::makeRef<GamePlaySettingsLayer>();
  settingsLayer->setPosition(tableCentre);
  addChild(settingsLayer, kSidePanelZ);
  settingsLayer->closeCallback = [this] { onSettingsCloseCallback(); };
  settingsLayer->languageChangeEvent = [this] { onLanguageChageCallback(); };
  // Moves play and pass to their new sides at once, through updatePlayPassButton.
  settingsLayer->playButtonSideEvent = [this] { playButtonOnLRChangeCallback(); };
  settingsLayer->setVisible(false);

  oneHandLayer = platform::makeRef<GamePlayOneHandLayer>();
  oneHandLayer->setPosition(tableCentre);
  addChild(oneHandLayer, kSidePanelZ);
  oneHandLayer->closeCallback = [this] { onOneHandLayerCloseCallback(); };
  oneHandLayer->setVisible(false);
  // Places the buttons in the new layout and also saves the settings.
  oneHandLayer->oneHandChangeEvent = [this] { playpassButtonOneHandControlCallback(); };
}

// ---- Stage 8: the how-to-play panel.
void GamePlayScene::buildHowToPlayPanel() {
  howToPlayLayer = platform::makeRef<HowToPlayLayer>();
  howToPlayLayer->setPosition(0, 0);
  addChild(howToPlayLayer, kSidePanelZ);
  howToPlayLayer->closeCallback = [this] { onHowToPlayCloseCallback(); };
  howToPlayLayer->setVisible(false);
}

// ---- Stage 9: profile and first-run panels, bomb and combination effects.
void GamePlayScene::buildProfilePanels() {
  auto profile = platform::makeRef<PlayerScene>();
  addChild(profile, kProfilePanelZ);
  profilePanel = profile.get();
  // The panel's callbacks name a seat, and the scene carries out the avatar change or the throw
  // and shots aimed at it.
  profilePanel->avatarChangeCallback = [this](int seat, int avatar) {
    onPlayerAvatarChange(seat, avatar);
  };
  profilePanel->grenadeCallback = [this](int seat) { onGrenadeFormHumanToPlayer(seat); };
  profilePanel->gunShootCallback = [this](int seat) { onGunShootToPlayer(seat); };
  profilePanel->rocketCallback = [this](int seat) { onRocketToPlayerEventCallback(seat); };
  profilePanel->setVisible(false);

  if (GameSettings::FirstTimeCount == 1) {
    // The count is raised and saved before the panel opens, so it does not come up again even if
    // the game is closed while it is showing.
    GameSettings::FirstTimeCount = 2;
    GameSettings::SaveGame();
    auto firstRun = platform::makeRef<FirstTimeScene>();
    addChild(firstRun, kProfilePanelZ);
    firstRunPanel = firstRun.get();
    firstRunPanel->SetWhoPlayer(0);
    firstRunPanel->avatarChangeCallback = [this](int seat, int avatar) {
      onPlayerAvatarChange(seat, avatar);
    };
    firstRunPanel->closeCallback = [this] { onFirstTimeCloseBtnCallback(); };
    // Both menus rest while the panel is open; for a new hand finishLoading sees it and leaves
    // buttonMenu off.
    sideMenu->setEnabled(false);
    buttonMenu->setEnabled(false);
  }
  initBombEffect();
}

// ---- Stage 10: eggs and tomatoes.
void GamePlayScene::buildThrowables() {
  // -1 stands for no throw under way.
  activeThrow = -1;
  throwSprites.clear();
  smashSprites.clear();
  // Each whole picture is followed by its smashed one, so the two lists run in step: index 0 is
  // the egg in both, index 1 the tomato.
  for (const char* frame : {"egg.png", "egg_smash.png", "tomato.png", "tomato_smash.png"}) {
    RefPtr<platform::Sprite> sprite = WidgetKit::frameSprite(frame);
    addChild(sprite, kMenuZ);
    sprite->setVisible(false);
    (std::string_view(frame).find("smash") == std::string_view::npos ? throwSprites : smashSprites)
        .push_back(sprite);
  }
}

// ---- Finishing stage.
void GamePlayScene::finishLoading() {
  // The overlay goes after half a second, a quarter held and a quarter fading. The code below does
  // not wait for it, so the hand starts underneath while card touches are still ignored.
  if (loadingLayer) {
    loadingLayer->UpdateLoadingState(100);
    loadingLayer->runAction(platform::Sequence::create(
        {platform::Delay::create(kOverlayHoldSeconds),
         platform::FadeOut::create(kOverlayFadeSeconds),
         platform::CallBack::create([this] { loadResourceDoneCallback(); })}));
  }
  // What an earlier table left unsettled is applied before the resumed hand can announce
  // money of its own (its instant win), which its own show then moves into the wallet.
  if (GameSettings::MissingMoney != BigInt(0)) {
    if (!seatPanels.empty()) seatPanels[0]->UpdateChip(GameSettings::MissingMoney, 1.0f);
    // Cleared and saved right after it is applied, so the next table does not apply the same sum
    // again.
    GameSettings::MissingMoney = BigInt(0);
    GameSettings::SaveGame();
  }
  // The tag set on the scene chooses between resuming the saved hand and starting a new one in
  // phase 1.
  if (tag() == kResumeTag) {
    startGameFromSaveData();
  } else {
    tablePhase = 1;
    // The first-run panel keeps both menus disabled until it closes.
    const bool firstRunShown = firstRunPanel && firstRunPanel->isVisible();
    if (buttonMenu && !firstRunShown) buttonMenu->setEnabled(true);
  }
}
