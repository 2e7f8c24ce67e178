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

#include "foundation/BigInt.h"
#include "foundation/GameScenes.h"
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
#include "platform/SpriteFrame.h"
#include "platform/Touch.h"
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

class FirstTimeScene;
class PlayerScene;

class GamePlayScene : public platform::Scene {
 public:
  // The scene tag that makes the table resume the saved hand.
  static constexpr int kResumeTag = GameScenes::kResumeTag;
  static constexpr int kLoadingLayerZ = 5000;

  // ---- Creation, lifecycle and frame loop (GamePlayScene.cpp)
  // The new scene, initialised (frame update scheduled, first hand set up, worker started,
  // events and back key bound); null when initialisation fails.
  static platform::RefPtr<GamePlayScene> createScene();
  ~GamePlayScene() override;
  bool init() override;
  void update(float dt) override;
  // Leaves the table for a new main menu from the scene registry (tagged
  // GameScenes::kBrokeTag when broke); the table stays when none can be made.
  void moveBack(bool broke);
  void backButtonCallback();
  void registationLeaveTableCallback();
  // The released key's handler; only the back key acts.
  void onKeyReleased(platform::KeyCode key);
  // Stops the worker and joins it: a search in progress ends at its next check, its move
  // unpublished. Idempotent.
  void GameEnd();
  // Freezes the hand for leaving: no move is played from here on and the worker stops.
  void holdPlayForLeaving();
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
  static constexpr int kLoadStageCount = 11;  // building stages before the finishing one
  // Runs the stage named by loadStage; after a building stage it moves the overlay's bar and
  // schedules the next call. Calls after the finishing stage do nothing.
  void loadResource();
  // Hides the loading overlay at the end of its fade-out.
  void loadResourceDoneCallback();
  // The frames of the picture files format (printf, with 0 .. count - 1) names; a missing
  // picture is left out.
  platform::SpriteFrames getAnimation(const char* format, int count);
  // The stages of loadResource, in order, and the parts of stage 2.
  void buildBackground();
  void buildTablePicture();
  void buildSeatsCardsAndButtons();
  void buildHumanButtons(platform::Vec2 humanSeat);
  // Entries 8..31 of buttonPositions from the pass button p and the play button q of width w.
  void fillButtonPositions(platform::Vec2 p, platform::Vec2 q, float visibleWidth, float w);
  void buildResultPictures();
  void buildJackpot();
  void buildGameModeLabel();
  void buildTopRow();
  void buildSettingsPanels();
  void buildHowToPlayPanel();
  void buildProfilePanels();
  void buildThrowables();
  void finishLoading();

  // ---- Dealing and the hand cycle (GamePlaySceneHandCycle.cpp)
  // A new hand in gameState from the settings: think time, game code, deck and jackpot share.
  void InitNewGame();
  // Stacks every card view face down into the deal pile at the visible centre.
  void ResetDeckForDealing();
  // A dealt card reached seat; the human's 13th starts the reveal.
  void dealcardtoPlayerCallback(int seat);
  // Reveals humanCards[i]: face up, or the page-curl flip for the last one.
  void humancardtoFrontCallback(int i);
  // Bound to every card view's flippedCallback: the human's last card has turned.
  void onCardFlippedCallback(CutSprite* card);
  void onSortCardsDelayCallback();
  // Starts play unless a seat wins at once.
  void handBeginCallback();
  // Fans humanCards out (reloaded from the hand in the sort order when reload is set).
  void updateHumanCardsInterface(bool reload);
  // The fan slots of count cards, slot 0 the leftmost.
  std::vector<PositonAndAngle> humanFanSlots(int count) const;
  void DoInterfacePlayerOnTurn(int seat);
  // Lays seat's play (ascending card ids) on the table; a pass lays nothing.
  void DoInterfaceMoveCard(int seat, std::vector<int> cards);
  // The table-card effect of cards once they have landed.
  void doUpdateTableCardsEffect(std::vector<int> cards);
  // Handler of gameNewTurnEvent: the round's clean-up and the closing seat's answer.
  void onGameNewTurn();
  void onGameNewTurnDelayCallback();
  // The human's pass label shrinks away.
  void doHumanOnNewTurnInterface();
  // Fades both plays off the table and forgets them.
  void doCleanTable();
  // The view of a card id; null for an id without one.
  CutSprite* cardView(int card) const;
  void fadeOutCard(int card);

  // ---- Human input (GamePlaySceneHumanInput.cpp)
  // Bound to the blade's touchBeganCallback: the seat panels get the touch, and a touched
  // card of the fan is toggled in the selection, which the game state's suggestion
  // completes.
  void onTouchCallback(const platform::Touch& touch);
  // The topmost card of the fan under a touch point; -1 for none.
  int touchedHumanCard(platform::Vec2 touch) const;
  void doInterfaceHumanSelectCard(int card);
  void doInterfaceHumanUnselectCard(int card);
  void doInterfaceHumanCancelAllSelectCard();
  // The play button is enabled exactly while the selection may be played on the live table.
  void doUpdatePlayCardButton();
  void doUpdatePassButton();
  // While the live table holds a bomb or only 2s, gilds the last bomb among the legal moves.
  void doHintBombInterface();
  void playCardButonCallback();
  void passButtonCallback();
  void sortBttonCallback();
  // Bound to every card view's cutCallback: phase 0 asks whether a cut may start, phase 1
  // whether it may complete (the play follows 1.75 s later).
  bool onCutCardCallback(CutSprite* card, int phase);
  void humanCutCardDelayCallback();
  // The human's play or pass ends a cut waiting for its delayed play: it is not made again.
  void endPendingCut();
  // Commits the selection (or the cut's frozen selection) as the human's play.
  void doHumamBeatCurrentTableCards();
  void doHumanOnturnInterface();
  void doHumanFinishTurnInterface();
  void doHumanPassTurnInterface();
  void updatePlayPassButton();
  void playpassButtonOneHandControlCallback();
  void playButtonOnLRChangeCallback();
  // Playing, the hand not over, the table not being left and the human to move.
  bool isHumanTurn() const;
  // A valid combination that beats the live table (empty when the human leads).
  bool selectionPlayable() const;
  void orderSelectionOnScreen();
  void replaceSelection(const std::vector<int>& cards);
  void refuseOpeningWithoutMandatoryCard();
  void switchOffBombHint();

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
  void firstWinEventDelayCallback(int seat);
  void onFirstWinSpriteDelayCallback();
  void playSoundFirstWinDelayCallback();
  void secondWinEventDelayCallback(int seat);
  void onThirdWinEventDelayCallback(int seat);
  void onLastWinEventDelayCallback(int seat);
  // Second, third or last place: the human out of the hand speeds the table up and claps.
  void humanOutOfHand(int seat);
  // Opens seat's result chip with points at the bet, paid to or by otherSeat. A loss paid to
  // the human in a doubled hand carries the x2 bonus announced with it.
  void doPlayerGetScoreInterface(int seat, int points, int otherSeat);
  // Where seat's result chip of the given size lies.
  platform::Vec2 resultChipPoint(int seat, platform::Size chip) const;
  // Ends every running result chip at once, which settles it by its early end; a chip that
  // carries the x2 bonus sends it from the badge as its closing would have.
  void endRunningResultChips();
  // Seat's result chip is showing a result.
  bool resultChipRunning(int seat) const;
  // The hand's share of the jackpot enters it with the hand's result, in the same save, so
  // leaving or a kill before the results loses none of it; the results count it on show.
  void feedJackpotWithHand();
  void onHandFinishedDelayCallback();
  // The x2 bonus of the hand's result: what the result chips of the hand pay the human.
  BigInt handResultBonus() const;
  void doShowGamePoint();
  void doShowPlayerRemainCardInterface();
  void doShowPlayerRemainCardInterfaceCallback();
  void doCollapedHumanCardInterface(float seconds);
  void resetInterfaceCard(int card);
  void showDeathCardDelayCallback();
  // Shows every seat's penalty cards and chips; false when no seat has penalty points.
  bool showDeathCard();
  // The cards fly in from off screen into the deal pile.
  void gatherCardsToPile();
  // The human is broke: the wallet is set to 0 and the table returns to the main menu.
  void leaveBroke();
  void fightSoundDelayCallback();
  void resetNewHandDelayCallback();
  // The show of the instant win settled by onLuckyWinEvent: the jackpot and the winner count.
  void luckywinDelayCallback(int seat);

  // ---- Chip transfers (GamePlaySceneChips.cpp)
  // A result chip with a loss closed: seat pays amount (negative) at once and coins carry
  // it to otherSeat; a doubled hand sends the human a second flight from the x2 badge.
  void onFlyCoinAnimEventCallback(int seat, int otherSeat, BigInt amount);
  // A running result chip was ended early: its own seat is settled with its signed amount.
  void onChipUpDownEvent(int seat, BigInt amount);
  // The first coin of a flight landed: seat receives the positive amount.
  void onFlyCoinHitTargetEventCallback(int seat, BigInt amount);
  void onFlyCoinHitEventCallback(int seat);
  FlyCoinAnimation* getFlyCoinNotInUse();
  FlyCoinAnimation* createNewFlyCoin();
  // The coins of an x2 bonus already announced, from the badge to the human's counter; the
  // first one moves -amount (amount is the paying chip's loss) into the wallet.
  void startDoubleChipFlight(const BigInt& amount);
  // Adds an amount of the human's result to GameSettings::MissingMoney and saves; the
  // human's seat panel later moves it into the wallet.
  void addHumanUnsettled(const BigInt& amount);
  // Adds the human's result and penalty points of the hand, at the bet, once per hand
  // (the freeze of the human's seat and the hand end both announce it), with the x2 bonus
  // of a doubled hand, whose doubling it uses up.
  void announceHumanHandResult();
  // A transfer to the human is paid twice: the hand is doubled (DoubleChipCount 0) or it is
  // one of the chips of a doubled hand's result.
  bool paysHumanTwice() const;
  // Between hands: whatever of the human's results has not reached the wallet is applied
  // now, so MissingMoney starts the next hand at 0 without losing an amount.
  void settleHumanUnsettled();

  // ---- Save and resume (GamePlaySceneSave.cpp)
  // Post the save or the clear of the unfinished hand to the start of the next tick, where
  // they run in posting order, so the last one posted in a step decides the keys; a step
  // that announced money writes them as it ends instead (MoneyStep).
  void saveGameState();
  void clearGameState();
  enum class RecordWrite { Save, Clear };
  void queueRecordWrite(RecordWrite write);
  // The queued writes, in order; nothing when none is queued.
  void writeQueuedRecord();
  // Called by the handlers that move the human's money or the jackpot (a bomb, the hand's
  // result, an instant win): the record that goes with the money is written with it.
  void recordFollowsMoney();
  // Held for the length of every step that may announce money (a move, the instant-win
  // check, a resumed hand). When it ends after money was announced, the record writes the
  // step queued are written at once: the money and the record then always reach the store
  // in the same flush, and a restart never finds a result paid and still to be played.
  class MoneyStep {
   public:
    explicit MoneyStep(GamePlayScene& owner) : table(owner) {}
    ~MoneyStep();
    MoneyStep(const MoneyStep&) = delete;
    MoneyStep& operator=(const MoneyStep&) = delete;

   private:
    GamePlayScene& table;
  };
  // The writes of the saved hand, its completion flag last but one; nothing once the hand
  // is over (a finished hand is cleared, never saved).
  void saveGameStateCallback();
  static void clearGameStateCallback();
  // Whether the store holds a completed unfinished hand.
  static bool hasSavedHand();
  // Restores the saved hand, and the bet, modes and level it was played with, through the
  // checked restore. False when no hand is saved or the save is damaged or inconsistent:
  // the settings are left as they were, a new hand is set up and the save is cleared.
  bool loadSaveGameData();
  // Rebuilds the table from the restored hand (the last step of the staged set-up).
  void startGameFromSaveData();
  // The instant-win check that a hand saved before its opening move still owes, with the
  // rule its deal used; true when a seat won (the hand is then over).
  bool resumedHandWinsAtOnce();

  // ---- Buttons, panels and language (GamePlaySceneButtons.cpp)
  void settingsButtonCallback();
  void onehandButtonCallback();
  void howtoplayButtonCallback();
  // Slides the top row of buttons in or out.
  void menumoveButtonCallback();
  void onSettingsCloseCallback();
  void onOneHandLayerCloseCallback();
  void onHowToPlayCloseCallback();
  void onFirstTimeCloseBtnCallback();
  // The settings, one-hand, how-to-play or first-run panel is shown over the table; no
  // stroke of the blade then reaches the table's cards.
  bool sidePanelShown() const;
  // A tap on a seat panel opens the profile panel for that seat; the menus stay enabled.
  void playerTapEvent(int seat);
  void onPlayerAvatarChange(int seat, int avatar);
  // Re-skins the table for GameSettings::SelectedLanguage.
  void onLanguageChageCallback();

  // ---- Effects and throwables (GamePlaySceneEffects.cpp)
  enum class Weapon { Rocket, Gun, Grenade };
  // The bomb background, the four combination banners and the burst particles.
  void initBombEffect();
  // The burst at the screen centre with banner 0 three pairs, 1 four pairs, 2 four of a
  // kind, any other value the instant win.
  void effectsCards(int banner);
  // Sound, voice, shake, blasts, an attack and a banner for a combination that has reached
  // the table; sets tableEffectDone.
  void updateTableCardEffectCallback(std::vector<int> cards);
  // Damped noise shake of the whole scene; replaces a running one.
  void shakeScene(float strength, float duration);
  // An egg (0) or a tomato (1); dropped while another one flies.
  void playerThrowObject(platform::Vec2 from, platform::Vec2 to, int kind);
  void throwObjectCallback();
  void smashObjectCallback();
  platform::Vec2 getRocketLaunchPos(int seat);
  // A pooled weapon from the attacker's seat to the target's panel, raised by aimRaise x
  // the panel's height, started after 0.5 s; the attacker pays its price.
  void fireWeaponAtSeat(Weapon weapon, int attacker, int target, float aimRaise);
  // A seat answers another: a computer seat may buy a weapon (one chance in two), else
  // an egg or a tomato flies. Used after a round, a bomb and a strong combination.
  void seatAttack(int attacker, int target);
  // The human's purchases from the profile panel, against a computer seat.
  void onRocketToPlayerEventCallback(int seat);
  void onGunShootToPlayer(int seat);
  void onGrenadeFormHumanToPlayer(int seat);
  void onRocketHitPlayerEventCallback(int seat);
  void onGrenadeHitPlayerEventCallback(int seat);
  // A free pooled object; a new one (added to the scene) when every one is busy.
  CardBlastAnimation* getBlastAnimNotInUse();
  RocketAnimation* getRocketAnimNotInUse();
  GunShoot* getGunShotNotInUse();
  Grenade* getGreNadeNotInUse();
  platform::RefPtr<CardBlastAnimation> createNewBlastAnim();
  platform::RefPtr<RocketAnimation> createNewRocketAnim();
  platform::RefPtr<GunShoot> createNewGunShootAnim();
  platform::RefPtr<Grenade> createNewGrenadeAnim();

  // ---- Double chip (GamePlaySceneDoubleChip.cpp)
  // The double-chip button: asks the host for the rewarded video.
  void adsBtnCallback();
  // Shows the x2 badge of a doubled hand.
  void ActiveDoubleChip();
  // Ends the doubling and fades the badge out; nothing while the badge is hidden.
  void DisableDoubleChip();
  void disableDBChipCallback();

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
  std::vector<int> selectedCards;  // on-screen order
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
  // Leaving was asked for (the back key, the leave toggle, the broke return): from then on
  // no move is searched, published or applied, so the hand stays as the user left it.
  bool leaveRequested = false;

  // Buttons, panels and language; effects and throwables (created by the staged set-up).
  platform::RefPtr<platform::Menu> sideMenu;  // back, settings, one-hand, how-to-play, arrow
  platform::RefPtr<platform::Sprite> gameModeLabel;
  PlayerScene* profilePanel = nullptr;      // child of the scene
  FirstTimeScene* firstRunPanel = nullptr;  // child of the scene; first visit only
  platform::RefPtr<platform::Sprite> bombBackground;
  std::vector<platform::RefPtr<platform::Sprite>> comboBanners;  // by effectsCards' banner
  platform::Sprite* currentComboBanner = nullptr;                // the banner of the last burst
  std::vector<platform::RefPtr<platform::Sprite>> bombParticles;
  std::vector<platform::RefPtr<platform::Sprite>> throwSprites;  // 0 egg, 1 tomato
  std::vector<platform::RefPtr<platform::Sprite>> smashSprites;  // 0 egg, 1 tomato
  int activeThrow = -1;  // the egg or tomato in flight; -1 none
  // Seconds counted by the running scene shake; a shake that replaces a running one carries
  // on from the time already counted. 0 between shakes.
  double shakeElapsed = 0;

  // Staged set-up.
  int loadStage = 0;  // the stage the next loadResource call runs
  platform::Vec2 passButtonHome, playButtonHome;
  char scratchText[256] = {};  // formatted picture and sound names

  // Chip transfers. A doubled hand's bonus is part of the result it doubles: it enters
  // MissingMoney when that result is announced, and the chips and coins only show it.
  bool humanHandResultAnnounced = false;    // the hand's result is in MissingMoney
  bool handResultDoubled = false;           // the hand's result was announced with its bonus
  std::array<bool, 4> resultChipDoubled{};  // by seat: the running show pays the human twice

  // Placements, bombs and the end of a hand.
  BigInt instantWinTotal;       // the instant win settled at its event, still to be shown
  bool handJackpotFed = false;  // the hand's share is in the jackpot
  BigInt handJackpotShare;      // fed at the hand's end, still to be counted by the results

  // Dealing and the hand cycle.
  // A round ended and its delayed clean-up has not run yet; the next play runs it first.
  bool roundCleanUpPending = false;

  // Save and resume.
  std::vector<RecordWrite> queuedRecordWrites;  // posted, not yet written
  bool moneyAwaitsRecord = false;               // money was announced; the step's record follows it

 protected:
  void onEnter() override;
  void onExit() override;

 private:
  // One step of the deal animation (tablePhase 1).
  void dealTick(float dt);
  // Applies a published computer move (the frame loop, tablePhase 4).
  void applyComputerMove();
  // A copy of the touch to every card view of the latest play, so that they can be cut.
  void handTouchToTableCards(const TouchState& touch);
  // Asks the host for the leaving toast in the selected language.
  void requestLeaveToast();

  // Buttons, panels and language.
  // Shows a side panel over disabled table menus, or hides it and enables both menus. The
  // strokes of the fingers down end either way, so none carries across the change.
  void showSidePanel(platform::Node* panel, bool shown);

  // Effects and throwables.
  GamePlayPlayer* seatPanel(int seat) const;  // null outside the seats
  void shakeStep(float dt, float strength, float duration);
  // The crowd or the voice that answers a combination (crowd -1: none).
  void playCombinationVoice(const std::vector<int>& cards, int crowd, bool strong);
};
