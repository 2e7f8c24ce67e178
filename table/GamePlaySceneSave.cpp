#include <string>
#include <utility>
#include <vector>

#include "foundation/BetValues.h"
#include "foundation/GameHelper.h"
#include "foundation/GameSettings.h"
#include "foundation/GameUtils.h"
#include "foundation/SavedHandKeys.h"
#include "platform/ActionProperty.h"
#include "platform/Ease.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/UserDefault.h"
#include "rules/CardHelper.h"
#include "table/GamePlayScene.h"

namespace {

using namespace SavedHandKeys;

constexpr double kButtonSeconds = 0.25;
constexpr float kPreviousPlayScale = 0.6f;
constexpr int kPreviousPlayZ = 150;

// The settings a saved hand was played with, kept beside it in the last values of key 5.
struct TableSettings {
  BigInt bet;
  int gameMode;
  int tableMode;
  int level;

  static TableSettings current() {
    return {GameSettings::SelectedBetLimit, GameSettings::FavoriteGameMode,
            GameSettings::FavoriteTableMode, GameSettings::SelectedGameLevel};
  }
  void apply() const {
    GameSettings::SelectedBetLimit = bet;
    GameSettings::FavoriteGameMode = gameMode;
    GameSettings::FavoriteTableMode = tableMode;
    GameSettings::SelectedGameLevel = level;
  }
  // Each setting indexes a table of its own (jackpots by level, bets by game mode), and a
  // table is only ever played at a bet the slider offers, so a save outside them is damaged.
  bool isValid() const {
    const auto inRange = [](int value) { return value >= 0 && value <= 2; };
    return inRange(gameMode) && inRange(tableMode) && inRange(level) &&
           BetValues::isOffered(gameMode, bet);
  }
};

}  // namespace

void GamePlayScene::saveGameState() { queueRecordWrite(RecordWrite::Save); }

void GamePlayScene::clearGameState() { queueRecordWrite(RecordWrite::Clear); }

void GamePlayScene::queueRecordWrite(RecordWrite write) {
  queuedRecordWrites.push_back(write);
  platform::RefPtr<GamePlayScene> self(this);
  platform::MainThread::post([self] { self->writeQueuedRecord(); });
}

void GamePlayScene::writeQueuedRecord() {
  for (const RecordWrite write : std::exchange(queuedRecordWrites, {})) {
    if (write == RecordWrite::Save)
      saveGameStateCallback();
    else
      clearGameStateCallback();
  }
}

void GamePlayScene::recordFollowsMoney() { moneyAwaitsRecord = true; }

GamePlayScene::MoneyStep::~MoneyStep() {
  if (!table.moneyAwaitsRecord) return;
  table.moneyAwaitsRecord = false;
  table.writeQueuedRecord();
}

void GamePlayScene::saveGameStateCallback() {
  // Once the human's result is announced (a frozen seat), the cleared hand is not offered
  // again: a resume would announce it a second time.
  if (gameState.isGameEnd() || humanHandResultAnnounced) return;
  GameUtils& codec = *GameUtils::sharedGameUtils;
  std::vector<int> values = gameState.getGameStateValues();
  values.push_back(GameSettings::FavoriteGameMode);
  values.push_back(GameSettings::FavoriteTableMode);
  values.push_back(GameSettings::SelectedGameLevel);
  const BigInt giveUp = BigInt(gameState.getGiveUpPoint(0)) * GameSettings::SelectedBetLimit;

  // The flag is false while the record is written, so a record cut short is never offered.
  platform::UserDefault& store = platform::UserDefault::shared();
  store.setBool(kHaveSaveKey, false);
  store.setString(kTurnsKey, gameState.getTurnHistoriesStr());
  store.setString(kBombsKey, gameState.getBombHistoriesStr());
  store.setString(kPlayersKey, gameState.getPlayersStructStr());
  store.setString(kBetKey, GameSettings::SelectedBetLimit.toString());
  store.setString(kValuesKey, codec.VectorIntToString(values));
  store.setBool(kHaveSaveKey, true);
  store.setString(kGiveUpKey, giveUp.toString());
}

void GamePlayScene::clearGameStateCallback() { SavedHandKeys::clearSavedHand(); }

bool GamePlayScene::hasSavedHand() { return SavedHandKeys::hasSavedHand(); }

bool GamePlayScene::loadSaveGameData() {
  const platform::UserDefault& store = platform::UserDefault::shared();
  if (!hasSavedHand()) return false;

  const std::string turns = store.getString(kTurnsKey);
  const std::string bombs = store.getString(kBombsKey);
  const std::string players = store.getString(kPlayersKey);
  std::vector<int> values =
      GameUtils::sharedGameUtils->StringToVectorInt(store.getString(kValuesKey));

  // Copied before apply() can overwrite the settings, so that the failure path can put them back.
  const TableSettings before = TableSettings::current();
  TableSettings saved = before;
  saved.bet = BigInt(store.getString(kBetKey, "1000"));
  // The last value is the level, so it comes off first. A list that runs out early leaves the
  // remaining settings at their current values; what is left over after three is the game's own
  // list, as restoreSavedHand expects it.
  int* const fromBack[] = {&saved.level, &saved.tableMode, &saved.gameMode};
  for (int* setting : fromBack) {
    if (values.empty()) break;
    *setting = values.back();
    values.pop_back();
  }

  // The game code, deck, jackpot share and think time follow from the saved settings, so
  // the hand they were played with is set up again before the saved one replaces it.
  if (saved.isValid()) {
    saved.apply();
    InitNewGame();
    if (gameState.restoreSavedHand(turns, bombs, players, values)) return true;
  }
  platform::Log::warning("saved hand is damaged; a new hand is dealt and the save cleared");
  // The saved settings may already be in force here, so the old ones must return before
  // InitNewGame builds on them.
  before.apply();
  InitNewGame();
  clearGameStateCallback();
  return false;
}

void GamePlayScene::startGameFromSaveData() {
  const MoneyStep step(*this);
  if (GameSettings::DoubleChipCount == 0) ActiveDoubleChip();
  for (const auto& view : cardViews) {
    view->setCardState(FaceUp);
    view->setVisible(false);
  }

  const CardHelper& rules = *CardHelper::sharedCardHelper();
  const std::vector<int> table = gameState.getCurrentTableCards();
  const std::vector<int> beaten = gameState.getPreviousBombCards();
  if (!table.empty() && rules.IsBomb(table)) {
    const std::vector<PositonAndAngle> slots = GameHelper::getLinePosAngle(
        {tableCentre.x, tableCentre.y + 0.3f * cardSize.height}, 0.45f * cardSize.width,
        innerTableSize.width - 0.6f * cardSize.width, static_cast<int>(beaten.size()));
    for (std::size_t i = 0; i < beaten.size() && i < slots.size(); ++i) {
      CutSprite& view = *cardViews[beaten[i]];
      if (view.IsDoClipped()) continue;
      view.setVisible(true);
      view.stopAllActions();
      view.setPosition(slots[i].position);
      view.runAction(platform::ScaleTo::create(cardMoveTime, kPreviousPlayScale));
      view.TintToDisable(cardMoveTime);
      view.setLocalZOrder(kPreviousPlayZ + static_cast<int>(i));
    }
  }

  const std::vector<Player> seats = gameState.getAllPlayers();
  for (std::size_t seat = 0; seat < seatPanels.size() && seat < seats.size(); ++seat) {
    if (seatPanels[seat]->isVisible()) seatPanels[seat]->UpdatePlayer(seats[seat]);
  }
  if (!table.empty()) DoInterfaceMoveCard(0, table);
  updateHumanCardsInterface(true);
  previousTableCards = beaten;
  tableCards = table;
  for (const int card : humanCards) {
    CutSprite& view = *cardViews[card];
    view.setVisible(true);
    view.setCardState(FaceUp);
    view.setScale(1);
  }
  if (buttonMenu) buttonMenu->setEnabled(true);

  if (resumedHandWinsAtOnce()) {
    tablePhase = 2;  // as after a live deal: the hand ends before play starts
    return;
  }
  tablePhase = 4;
  if (sortButton) {
    sortButton->setEnabled(true);
    sortButton->setVisible(true);
    sortButton->setScale(0);
    sortButton->runAction(platform::Ease::backInOut(platform::ScaleTo::create(kButtonSeconds, 1)));
  }
  gameState.startSaveGameStateEvent();
  doHumanOnturnInterface();
  const int seat = gameState.getCurrentPlayerTurn();
  if (seat != 0) {
    doHumanFinishTurnInterface();
    DoInterfacePlayerOnTurn(seat);
    moveReady = false;
    startMove(gameState);
  }
}

bool GamePlayScene::resumedHandWinsAtOnce() {
  if (!gameState.turnHistories.empty()) return false;
  // A hand saved at the end of its deal has not been checked yet. The deal's rule follows
  // from its previous winner, which the restore has cleared; the hand still tells it: one
  // dealt without a previous winner keeps its mandatory card until the opening move, and
  // one dealt after a winner is started by that winner.
  if (gameState.getMandatoryCard() == -1)
    gameState.previousWinner = gameState.getCurrentPlayerTurn();
  const int seat = gameState.checkLuckyWin();
  gameState.previousWinner = -1;
  return seat != -1;
}
