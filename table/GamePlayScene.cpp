/*
 * Runs the table's lifecycle, its per-frame loop and the way out to the main menu. init sets up
 * the first hand, starts the worker thread and binds the game state's events; onEnter then
 * restores a saved hand if asked and begins the staged loading. From there update drives
 * everything by tablePhase: phase 1 deals cards on a timer, and phase 4 waits for the worker's
 * move through moveReady, applies it and requests the next. Every way of leaving stops the worker
 * through GameEnd, and leaveRequested keeps a move that is already published from being applied.
 */
#include "table/GamePlayScene.h"

#include <cstddef>

#include "foundation/GameScenes.h"
#include "foundation/GameSettings.h"
#include "foundation/MonetizeHelper.h"
#include "platform/ActionInstant.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/Director.h"
#include "platform/InputDispatcher.h"
#include "platform/RandomEngine.h"
#include "platform/SceneRegistry.h"
#include "widgets/WidgetKit.h"

namespace {

// Much shorter than the flight of a card, so up to about ten cards (0.5 / 0.05) are in the air at
// once.
constexpr float kDealInterval = 0.05f;
constexpr float kDealFlightSeconds = 0.5f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kSideMenuSlideSeconds = 0.25f;
constexpr float kLoadingFadeSeconds = 0.25f;
constexpr float kLeaveFadeSeconds = 0.25f;

}  // namespace

platform::RefPtr<GamePlayScene> GamePlayScene::createScene() {
  return platform::Node::createInitialized<GamePlayScene>();
}

// Destroying a std::thread that is still joinable terminates the program, so the worker must be
// joined before the members go.
GamePlayScene::~GamePlayScene() {
  // A scene dropped without ever leaving the stage still has its worker.
  GameEnd();
}

bool GamePlayScene::init() {
  if (!platform::Scene::init()) return false;
  scheduleUpdate();
  InitNewGame();
  // Started after InitNewGame, which sets up gameState and clears the request flags the worker
  // reads.
  thinkThread = std::thread([this] { thinkMove(); });

  gameState.gameNewTurnEvent = [this] { onGameNewTurn(); };
  gameState.winEvent = [this](int seat) { onWinEvent(seat); };
  gameState.firstWinEvent = [this](int seat) { onFirstWinEvent(seat); };
  gameState.secondWinEvent = [this](int seat) { onSecondWinEvent(seat); };
  gameState.thirdWinEvent = [this](int seat) { onThirdWinEvent(seat); };
  gameState.lastWinEvent = [this](int seat) { onLastWinEvent(seat); };
  gameState.playerDeathEvent = [this](int seat) { onPlayerDeathEvent(seat); };
  gameState.handFinishedEvent = [this] { onHandFinished(); };
  gameState.bombScoreEvent = [this](BombScore score) { onBombScoreEvent(score); };
  gameState.luckyWinEvent = [this](int seat, std::vector<int> cards) {
    onLuckyWinEvent(seat, std::move(cards));
  };

  keyListener = platform::KeyListener::create();
  keyListener->onKeyReleased = [this](platform::KeyCode key) { onKeyReleased(key); };
  platform::InputDispatcher::shared().addKeyListener(*this, keyListener);
  return true;
}

void GamePlayScene::onEnter() {
  platform::Scene::onEnter();
  const platform::Director& director = platform::Director::shared();
  visibleSize = director.visibleSize();
  const platform::Vec2 origin = director.visibleOrigin();
  tableCentre = {origin.x + 0.5f * visibleSize.width, origin.y + 0.5f * visibleSize.height};

  // Runs before the loading layer is added, because the stages it starts build the table from
  // whichever hand gameState holds by then.
  if (tag() == kResumeTag) {
    // Without a saved hand to restore, the table deals a new one instead of resuming.
    if (loadSaveGameData())
      gameState.setLoadSaveConfig();
    else
      setTag(kNoTag);
  }
  loadingLayer = platform::makeRef<LoadingLayer>();
  loadingLayer->setCascadeOpacityEnabled(true);
  loadingLayer->setCascadeColorEnabled(true);
  addChild(loadingLayer, kLoadingLayerZ);
  loadingLayer->runAction(
      platform::Sequence::create({platform::FadeIn::create(kLoadingFadeSeconds),
                                  platform::CallBack::create([this] { loadResource(); })}));
}

void GamePlayScene::onExit() {
  GameEnd();
  platform::Scene::onExit();
}

void GamePlayScene::update(float dt) {
  // A countdown may overshoot by part of a frame: 0.01 s left and a 0.016 s frame give -0.006,
  // which the next frame sets to 0. The two countdowns below have no such reset and rest at or
  // just under zero.
  if (GameSettings::BonusChestRemainTime > 0)
    GameSettings::BonusChestRemainTime -= dt;
  else
    GameSettings::BonusChestRemainTime = 0;
  if (GameSettings::RewardedAdsDelayTime > 0) GameSettings::RewardedAdsDelayTime -= dt;
  if (interstitialCountdown > 0) interstitialCountdown -= dt;

  platform::Scene::update(dt);

  // RewardedChip is zeroed in the same step, so a reward is taken once. Before the reveal the
  // count becomes 0, the value of a doubled hand; once a hand is under way it becomes 1, so that
  // hand is not doubled.
  if (GameSettings::RewardedChip > BigInt(0)) {
    GameSettings::DoubleChipCount = beforeHandStart ? 0 : 1;
    GameSettings::RewardedChip = BigInt(0);
    GameSettings::SaveGame();
  }

  if (blade && !sidePanelShown()) handTouchToTableCards(blade->touchState);

  if (tablePhase == 1) {
    dealTick(dt);
    return;
  }
  // Seat 0 is the human, whose moves come from input, so only seats 1 and up wait for the worker
  // here.
  if (tablePhase != 4 || leaveRequested || gameState.isGameEnd() ||
      gameState.getCurrentPlayerTurn() <= 0)
    return;

  if (moveReady.load()) {
    applyComputerMove();
    return;
  }
  // With a think time of 2 s the fallback is tried once more than 4 s have passed, and then on
  // each frame until a move is ready, but not while the worker is still searching.
  thinkWaitTime += dt;
  if (thinkWaitTime > 2 * gameState.thinkTime.load() && !thinking.load()) tryFallbackMove();
}

void GamePlayScene::applyComputerMove() {
  // Lives until the function returns, including the early return at the hand's end, so records
  // queued by the move are written together with any money it announced.
  const MoneyStep step(*this);
  thinkWaitTime = 0;
  moveReady = false;
  // The seat and a copy of the move are taken first: realGameMove passes the turn on, and the
  // worker may overwrite thinkResult after the next request.
  const int seat = gameState.getCurrentPlayerTurn();
  const std::vector<int> move = thinkResult;
  DoInterfaceMoveCard(seat, move);
  gameState.realGameMove(move);
  if (static_cast<std::size_t>(seat) < seatPanels.size() && seatPanels[seat]) {
    seatPanels[seat]->DoInterfaceMoveCard(gameState.players[seat]);
    if (move.empty()) seatPanels[seat]->DoInterfacePass();
  }
  if (gameState.isGameEnd()) return;
  // The turn is read again after the move; a search is requested only for a computer seat, since
  // the human answers through the buttons.
  const int next = gameState.getCurrentPlayerTurn();
  DoInterfacePlayerOnTurn(next);
  if (next != 0) startMove(gameState);
}

void GamePlayScene::handTouchToTableCards(const TouchState& touch) {
  // By index: a touch may end the round (a refused cut passes for the human), and the
  // clean-up then clears tableCards inside this loop.
  for (std::size_t i = 0; i < tableCards.size(); ++i) {
    const int card = tableCards[i];
    if (card >= 0 && static_cast<std::size_t>(card) < cardViews.size() && cardViews[card])
      cardViews[card]->UpdateTouch(touch);
  }
}

void GamePlayScene::dealTick(float dt) {
  // The timer restarts from zero without carrying the excess, so at most one card leaves per
  // frame. With 0.02 s frames the sums are 0.02, 0.04 and 0.06, and a card goes on every third
  // frame.
  if (dealTimer + dt < kDealInterval) {
    dealTimer += dt;
    return;
  }
  dealTimer = 0;
  const int seat = gameState.getNextDealCardPlayer();
  if (seat == -1) return;

  WidgetKit::playEffect("Sounds/deal_card.wav");
  if (dealPileCount <= 0 || static_cast<std::size_t>(dealPileCount) > cardViews.size()) return;
  dealPileCount -= 1;
  CutSprite* view = cardViews[dealPileCount].get();
  platform::RandomEngine& random = platform::RandomEngine::shared();

  if (seat != 0) {
    // Run on the scene and queued before the checks on the view and panel, so the seat's card is
    // counted even when there is nothing to animate.
    runAction(platform::Sequence::create(
        {platform::Delay::create(0.25),
         platform::CallBack::create([this, seat] { dealcardtoPlayerCallback(seat); })}));
    if (!view || static_cast<std::size_t>(seat) >= seatPanels.size() || !seatPanels[seat]) return;
    const int turns = random.uniformInt(3, 4);
    const double spin = random.uniformReal();
    view->runAction(platform::Spawn::create(
        {platform::MoveTo::create(kDealFlightSeconds, seatPanels[seat]->position()),
         platform::FadeTo::create(kDealFlightSeconds, 0),
         platform::RotateBy::create(kDealFlightSeconds, turns * (90 + 90 * spin))}));
    return;
  }

  runAction(platform::Sequence::create(
      {platform::Delay::create(0.5),
       platform::CallBack::create([this] { dealcardtoPlayerCallback(0); })}));
  if (!view || humanFanLayout.empty()) return;
  const PositonAndAngle slot = humanFanLayout.back();
  // Removed before the z-order is computed: with 13 slots the first card gets 100 - 12 = 88 and
  // the last 100, so each later card lies over the earlier ones, from left to right.
  humanFanLayout.pop_back();
  // Whole half turns plus the slot's angle: 3 half turns and 0.1 rad rotate the card by 540 + 5.73
  // degrees.
  const int halfTurns = random.uniformInt(2, 4);
  view->setLocalZOrder(100 - static_cast<int>(humanFanLayout.size()));
  view->runAction(platform::Spawn::create(
      {platform::MoveTo::create(kDealFlightSeconds, slot.position),
       platform::ScaleTo::create(kDealFlightSeconds, 1.0),
       platform::RotateBy::create(kDealFlightSeconds,
                                  halfTurns * 180.0 + slot.angle * kRadiansToDegrees)}));
}

void GamePlayScene::onKeyReleased(platform::KeyCode key) {
  if (key != platform::KeyCode::Back) return;
  // A second press while the menu is open leaves at once, or only repeats the toast when the
  // toggle already shows leaving.
  if (sideMenuOpen) {
    if (leaveToggle && leaveToggle->selectedIndex() == 1)
      requestLeaveToast();
    else
      registationLeaveTableCallback();
    return;
  }
  sideMenuOpen = true;
  // The slide and the fade that follow take half a second: the hand stops now.
  holdPlayForLeaving();
  auto leave = platform::CallBack::create([this] { registationLeaveTableCallback(); });
  if (menuMoveButton) {
    menuMoveButton->runAction(platform::Sequence::create(
        {platform::RotateTo::create(kSideMenuSlideSeconds, 180), leave}));
  } else {
    runAction(platform::Sequence::create({platform::Delay::create(kSideMenuSlideSeconds), leave}));
  }
  for (const auto& item : sideMenuItems) {
    if (item) item->runAction(platform::MoveBy::create(kSideMenuSlideSeconds, {sideMenuShift, 0}));
  }
}

void GamePlayScene::registationLeaveTableCallback() {
  if (leaveToggle) leaveToggle->setSelectedIndex(1);
  backButtonCallback();
  requestLeaveToast();
}

void GamePlayScene::requestLeaveToast() {
  MonetizeHelper::sharedMonetizeHelper()->ShowAndroidToast(GameSettings::SelectedLanguage == 1 ? 1
                                                                                               : 0);
}

void GamePlayScene::backButtonCallback() { moveBack(false); }

void GamePlayScene::holdPlayForLeaving() {
  // Set before the worker is joined, so a move published just before it stops is still ignored by
  // update.
  leaveRequested = true;
  GameEnd();
}

void GamePlayScene::moveBack(bool broke) {
  if (tableLeft) return;
  // The menu is created before any state changes, so a failure here leaves tableLeft unset.
  platform::RefPtr<platform::Scene> menu = platform::SceneRegistry::create(GameScenes::kMainMenu);
  if (!menu) return;  // the table stays; a later press tries again
  tableLeft = true;
  holdPlayForLeaving();
  if (broke) menu->setTag(GameScenes::kBrokeTag);
  platform::Director::shared().replaceScene(menu, kLeaveFadeSeconds);
  MonetizeHelper::sharedMonetizeHelper()->HideBannerAds();
  if (GameSettings::DoubleChipCount > 0) {
    GameSettings::DoubleChipCount = 0;
    GameSettings::SaveGame();
  }
}
