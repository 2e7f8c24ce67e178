#pragma once
// The game table: one scene that owns the live hand (`gameState`), the computer players'
// search and the worker thread that runs it, the 52 card views, the four seat panels and
// every table widget. Created by the options panel or the unfinished-hand popup and run by
// the director; everything but the worker's search runs on the main thread.
//
// The class is built by area; each block of member functions below belongs to one area
// and its source table/GamePlayScene<Area>.cpp.

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/PositonAndAngle.h"
#include "game/BombScore.h"
#include "game/GameState.h"
#include "game/MonteCarloTreeSearch.h"
#include "menus/LoadingLayer.h"
#include "platform/KeyListener.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/MenuItemToggle.h"
#include "platform/Rect.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/Size.h"
#include "platform/Sprite.h"
#include "platform/Vec2.h"
#include "widgets/BasicBlade.h"
#include "widgets/CardBlastAnimation.h"
#include "widgets/CutSprite.h"
#include "widgets/FlyCoinAnimation.h"
#include "widgets/GameJackpot.h"
#include "widgets/GamePlayOneHandLayer.h"
#include "widgets/GamePlayPlayer.h"
#include "widgets/GamePlaySettingsLayer.h"
#include "widgets/Grenade.h"
#include "widgets/GunShoot.h"
#include "widgets/HowToPlayLayer.h"
#include "widgets/RocketAnimation.h"
#include "widgets/SpinChip.h"

class GamePlayScene : public platform::Scene {
 public:
  // The scene tag that makes the table resume the saved hand.
  static constexpr int kResumeTag = 1004;
  static constexpr int kLoadingLayerZ = 5000;

  // ---- Creation, lifecycle and frame loop (GamePlayScene.cpp)
  // The new scene, initialised (frame update scheduled, first hand set up, worker started,
  // events and back key bound); null when initialisation fails.
  static platform::RefPtr<GamePlayScene> createScene();
  ~GamePlayScene() override;
  bool init() override;
  void update(float dt) override;
  // Leaves the table for a new main menu (tagged MainMenuScene::kBrokeTag when broke).
  void moveBack(bool broke);
  void backButtonCallback();
  void registationLeaveTableCallback();
  // The released key's handler; only the back key acts.
  void onKeyReleased(platform::KeyCode key);
  // Stops the worker and joins it (after a search in progress has ended). Idempotent.
  void GameEnd();
  std::string_view typeName() const override { return "GamePlayScene"; }

  // ---- Computer-player worker (GamePlaySceneWorker.cpp)
  // Requests a move for the seat to move; the worker always searches on `gameState`.
  void startMove(GameState& state);
  // The worker thread's loop.
  void thinkMove();
  // Fallback of the frame loop: once no move has come within twice the think time and the
  // worker is idle, withdraws an untaken request and publishes the first legal move.
  // Never blocks on the worker's lock.
  void tryFallbackMove();
  // Think time of GameSettings::SelectedGameLevel into levelThinkTime and the live state,
  // and no request, flag or search carried into the new hand. Called by InitNewGame.
  void resetThinkForNewHand();
  void setNormalGameSpeed();
  void scrollGameFast();

  // ---- Staged set-up (GamePlaySceneSetup.cpp)
  void loadResource();

  // ---- Dealing and the hand cycle (GamePlaySceneHandCycle.cpp)
  void InitNewGame();
  void dealcardtoPlayerCallback(int seat);
  void handBeginCallback();
  void DoInterfacePlayerOnTurn(int seat);
  void DoInterfaceMoveCard(int seat, std::vector<int> cards);
  void onGameNewTurn();

  // ---- Human input (GamePlaySceneHumanInput.cpp)

  // ---- Placements, bombs and the end of a hand (GamePlaySceneHandEnd.cpp)
  void onWinEvent(int seat);
  void onFirstWinEvent(int seat);
  void onSecondWinEvent(int seat);
  void onThirdWinEvent(int seat);
  void onLastWinEvent(int seat);
  void onPlayerDeathEvent(int seat);
  void onHandFinished();
  void onBombScoreEvent(BombScore score);
  void onLuckyWinEvent(int seat, std::vector<int> cards);
  void doNewGameReset();

  // ---- Chip transfers (GamePlaySceneChips.cpp)

  // ---- Save and resume (GamePlaySceneSave.cpp)
  bool loadSaveGameData();

  // ---- Buttons, panels and language (GamePlaySceneButtons.cpp)

  // ---- Effects and throwables (GamePlaySceneEffects.cpp)

  // ---- Double chip (GamePlaySceneDoubleChip.cpp)

  // ---- Data members. Widget pointers are children of the scene as well.
  MonteCarloTreeSearch search;  // used only by the worker
  GameState gameState;          // the one live hand state

  // Worker hand-off: thinkRequested only under thinkMutex; thinkResult is written by the
  // holder of the request and read by the main thread after it saw moveReady.
  std::mutex thinkMutex;
  std::condition_variable thinkCondition;
  std::thread thinkThread;
  std::atomic<bool> moveReady{false};
  std::atomic<bool> thinking{false};
  std::atomic<bool> running{true};
  bool thinkRequested = false;
  std::vector<int> thinkResult;  // empty = pass

  // 1 dealing, 2 revealing the human's hand, 4 playing, 5 hand finished; 0 until the
  // staged set-up ends.
  int tablePhase = 0;
  platform::RefPtr<BasicBlade> blade;
  std::vector<int> tableCards;                               // the latest play on the table
  std::vector<int> previousTableCards;                       // the play before it
  std::vector<platform::RefPtr<GamePlayPlayer>> seatPanels;  // index = seat
  std::vector<platform::RefPtr<CutSprite>> cardViews;        // index = card id
  float dealTimer = 0;
  int dealPileCount = 0;                        // card views still in the deal pile
  std::vector<PositonAndAngle> humanFanLayout;  // stored reversed: the last slot is the leftmost
  platform::Vec2 fanCentre, fanLeft, fanRight, fanTop;
  platform::Vec2 tableCentre;
  platform::Size cardSize, visibleSize, innerTableSize;
  int humanDealtCount = 0;
  std::vector<int> humanCards;     // on-screen order
  std::vector<int> selectedCards;  // ascending
  std::vector<int> cutCards;       // the selection frozen by a cut
  platform::RefPtr<platform::MenuItem> passButton, playButton, sortButton;
  platform::Rect fanHitRect;
  bool cutPending = false;
  platform::RefPtr<platform::Sprite> passLabel, passHint;
  std::array<platform::RefPtr<SpinChip>, 4> resultChips;
  bool tableEffectDone = false;
  bool placementEffectPending = false;
  platform::RefPtr<platform::Sprite> resultWinSprite, resultWinEcho, jackpotSprite;
  platform::RefPtr<GameJackpot> jackpot;
  int gameMode = 1;
  int deckMode = 0;             // 1: the 40-card deck
  float levelThinkTime = 2.0f;  // seconds
  float cardMoveTime = 0.2f;    // seconds a play flies to the table
  int sortMode = 0;             // copy of GameSettings::SortMode
  std::vector<int> bombHintCards;
  platform::RefPtr<platform::Menu> buttonMenu;  // play, pass and double-chip buttons
  platform::RefPtr<platform::MenuItem> menuMoveButton;
  std::vector<platform::RefPtr<platform::Node>> sideMenuItems;
  bool sideMenuOpen = false;
  float sideMenuShift = 0;
  platform::RefPtr<platform::MenuItemToggle> leaveToggle;  // index 1 = leaving
  bool leaving = false;                                    // leaving because the human is broke
  bool beforeHandStart = false;  // from the end-of-hand reset to the reveal of the 13th card
  int jackpotDivisor = 4;        // 4 at four seats, 8 at two
  platform::RefPtr<GamePlaySettingsLayer> settingsLayer;
  platform::RefPtr<GamePlayOneHandLayer> oneHandLayer;
  platform::RefPtr<HowToPlayLayer> howToPlayLayer;
  platform::RefPtr<LoadingLayer> loadingLayer;  // at kLoadingLayerZ
  std::array<platform::Vec2, 32> buttonPositions{};
  int buttonSide = 0;
  float interstitialCountdown = 180.0f;  // seconds
  platform::RefPtr<platform::MenuItem> doubleChipButton;
  platform::RefPtr<platform::Sprite> doubleChipBadge;
  std::vector<platform::RefPtr<FlyCoinAnimation>> flyCoinPool;
  std::vector<platform::RefPtr<CardBlastAnimation>> blastPool;
  std::vector<platform::RefPtr<Grenade>> grenadePool;
  std::vector<platform::RefPtr<GunShoot>> gunPool;
  std::vector<platform::RefPtr<RocketAnimation>> rocketPool;
  float thinkWaitTime = 0;  // seconds waited for the current computer move

  // Creation, lifecycle and frame loop.
  std::shared_ptr<platform::KeyListener> keyListener;
  bool tableLeft = false;  // moveBack has replaced the scene; later calls do nothing

 protected:
  void onEnter() override;
  void onExit() override;

 private:
  // One step of the deal animation (tablePhase 1).
  void dealTick(float dt);
  // Applies a published computer move (the frame loop, tablePhase 4).
  void applyComputerMove();
  // Asks the host for the leaving toast in the selected language.
  void requestLeaveToast();
};
