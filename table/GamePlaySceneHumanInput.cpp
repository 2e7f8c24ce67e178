// The human's hand at the table: touching cards into a selection completed by the game
// state's suggestion, the play, pass and sort buttons, the blade cut of the cards on the
// table, the pass and bomb hints and the placement of the play and pass buttons.

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "foundation/GameHelper.h"
#include "foundation/GameSettings.h"
#include "menus/LoadingLayer.h"
#include "platform/ActionInstant.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/AudioEngine.h"
#include "platform/Ease.h"
#include "rules/CardHelper.h"
#include "table/GamePlayScene.h"
#include "widgets/WidgetKit.h"

using platform::RefPtr;
using platform::Vec2;

namespace {

constexpr float kLiftSeconds = 0.15f;
constexpr float kLiftCardHeights = 0.2f;
constexpr float kButtonSlideSeconds = 0.5f;
constexpr float kPopSeconds = 0.25f;
constexpr double kCutPlayDelay = 1.75;
constexpr double kSortGatherSeconds = 0.05;
constexpr double kNextHumanTurnDelay = 1.0;
// Cards 48 to 51 are the 2s, so a play whose lowest card is 48 or higher holds nothing but 2s.
constexpr int kLowestTwo = 48;

std::vector<int> ascending(std::vector<int> cards) {
  std::sort(cards.begin(), cards.end());
  return cards;
}

bool contains(const std::vector<int>& cards, int card) {
  return std::find(cards.begin(), cards.end(), card) != cards.end();
}

RefPtr<platform::Action> slideTo(Vec2 point) {
  return platform::Ease::backInOut(platform::MoveTo::create(kButtonSlideSeconds, point));
}

}  // namespace

// Seat 0 is the human, and phase 4 is the one startGameFromSaveData sets once play can go on.
// Callbacks that run after a delay ask again, since the turn may have moved on while they waited.
bool GamePlayScene::isHumanTurn() const {
  return tablePhase == 4 && !leaveRequested && !gameState.isGameEnd() &&
         gameState.getCurrentPlayerTurn() == 0;
}

bool GamePlayScene::selectionPlayable() const {
  if (selectedCards.empty()) return false;
  // Sorted into a copy, because in sort mode 1 selectedCards follows the order on screen and not
  // the card numbers.
  const std::vector<int> move = ascending(selectedCards);
  const CardHelper* rules = CardHelper::sharedCardHelper();
  // The live table, not the cards still shown: a round's play stays on screen up to a
  // second after the round ended, while the winner already leads onto an empty table.
  return rules->GetCardSetsType(move) != CardSetsType::Invalid &&
         rules->IsValidBeatCard(gameState.getCurrentTableCards(), move);
}

// ---- Touch and selection.

int GamePlayScene::touchedHumanCard(Vec2 touch) const {
  // Searched from the end of the hand, so where two neighbours overlap the later card takes the
  // touch.
  for (std::size_t i = humanCards.size(); i-- > 0;) {
    const CutSprite* view = cardView(humanCards[i]);
    if (!view) continue;
    // The touch is turned about fanCentre instead of turning a hit area for each card: by the
    // angle that would stand this card upright, so the one fanHitRect at the top of the fan serves
    // the whole hand. For a card at 80 degrees the touch turns by +10, for one at 100 by -10.
    const float angle = GameHelper::fAngle(view->position() - fanCentre);
    const Vec2 upright =
        GameHelper::RotateByAngle(touch, fanCentre, -(angle - std::numbers::pi_v<float> / 2));
    if (fanHitRect.containsPoint(upright)) return humanCards[i];
  }
  return -1;
}

// Called by the blade's touchBeganCallback. A disabled buttonMenu blocks table touches as well as
// buttons. The seat panels are told before the phase test, so they still get touches in phase 5
// while the cards do not.
void GamePlayScene::onTouchCallback(const platform::Touch& touch) {
  if (!buttonMenu || !buttonMenu->isEnabled()) return;
  if (loadingLayer && loadingLayer->isVisible()) return;
  if (settingsLayer && settingsLayer->isVisible()) return;
  if (howToPlayLayer && howToPlayLayer->isVisible()) return;
  for (const auto& panel : seatPanels)
    if (panel) panel->onSharedTouchBegan(touch);
  if (tablePhase == 5) return;

  const int card = touchedHumanCard(touch.location());
  // A touch beside the hand leaves card at -1, and the null test has to stop that case too.
  const CutSprite* view = cardView(card);
  if (!view || view->getCardState() != FaceUp) return;

  if (contains(selectedCards, card)) {
    selectedCards.erase(std::find(selectedCards.begin(), selectedCards.end(), card));
    doInterfaceHumanUnselectCard(card);
  } else {
    // The selection changes before the view call, because doInterfaceHumanSelectCard ends by
    // judging the play button on selectedCards.
    selectedCards.push_back(card);
    doInterfaceHumanSelectCard(card);
    // Both lists are sorted because set_difference and binary_search below work on ascending
    // ranges. An empty suggestion leaves the human's own choice as it is.
    const std::vector<int> suggestion =
        ascending(gameState.SmartSelectCardForHumanPlayer(selectedCards, sortMode));
    if (!suggestion.empty()) {
      const std::vector<int> before = ascending(selectedCards);
      std::vector<int> added;
      std::set_difference(suggestion.begin(), suggestion.end(), before.begin(), before.end(),
                          std::back_inserter(added));
      // With 8 and 20 selected, the suggestion {8, 9, 10} adds 9 and 10 and takes over the
      // selection, and the loop below lowers 20. The suggestion {8} adds nothing, so there the
      // loop's erase is what removes 20 from the selection.
      if (!added.empty()) {
        selectedCards = suggestion;
        for (int lifted : added) doInterfaceHumanSelectCard(lifted);
      }
      for (int old : before) {
        if (std::binary_search(suggestion.begin(), suggestion.end(), old)) continue;
        std::erase(selectedCards, old);
        doInterfaceHumanUnselectCard(old);
      }
    }
  }
  orderSelectionOnScreen();
}

// Keeps selectedCards in the left-over order of the hand: by number in the plain mode, where the
// sort button lays the hand out ascending, and by place in humanCards in mode 1.
void GamePlayScene::orderSelectionOnScreen() {
  if (sortMode != 1) {
    std::sort(selectedCards.begin(), selectedCards.end());
    return;
  }
  auto place = [this](int card) {
    return std::find(humanCards.begin(), humanCards.end(), card) - humanCards.begin();
  };
  std::sort(selectedCards.begin(), selectedCards.end(),
            [&place](int a, int b) { return place(a) < place(b); });
}

// The lift is a relative step of 0.2 card heights from where the card stands, 40 units for a card
// 200 high, and the unselect takes the same step back. So calls for one card must come in pairs,
// one select and one unselect.
void GamePlayScene::doInterfaceHumanSelectCard(int card) {
  if (CutSprite* view = cardView(card)) {
    const Vec2 lifted = GameHelper::getDiffLenghtVec(fanCentre, view->position(),
                                                     kLiftCardHeights * cardSize.height);
    // A shake started by refuseOpeningWithoutMandatoryCard would otherwise go on while the card is
    // being lifted.
    view->stopshake();
    view->runAction(platform::MoveTo::create(kLiftSeconds, lifted));
    view->TintToSelectForcus(kLiftSeconds);
    view->runAction(platform::Sequence::create(
        {platform::ScaleTo::create(0.1, 1.05), platform::ScaleTo::create(0.05, 1.0)}));
    WidgetKit::playEffect("Sounds/card_click.wav");
  }
  doUpdatePlayCardButton();
}

void GamePlayScene::doInterfaceHumanUnselectCard(int card) {
  if (CutSprite* view = cardView(card)) {
    const Vec2 lowered = GameHelper::getDiffLenghtVec(fanCentre, view->position(),
                                                      -kLiftCardHeights * cardSize.height);
    view->runAction(platform::MoveTo::create(kLiftSeconds, lowered));
  }
  doUpdatePlayCardButton();
}

void GamePlayScene::doInterfaceHumanCancelAllSelectCard() {
  // Emptied first, so that the play button is judged on the empty selection.
  const std::vector<int> lifted = std::move(selectedCards);
  selectedCards.clear();
  for (int card : lifted) doInterfaceHumanUnselectCard(card);
  doUpdatePlayCardButton();
}

// The argument must not be selectedCards itself, since cancelling empties that list before it is
// copied from here. The new selection is complete before the first lift, so the button is judged
// on the whole move each time.
void GamePlayScene::replaceSelection(const std::vector<int>& cards) {
  doInterfaceHumanCancelAllSelectCard();
  selectedCards = cards;
  orderSelectionOnScreen();
  for (int card : cards) doInterfaceHumanSelectCard(card);
}

// ---- Buttons.

void GamePlayScene::doUpdatePlayCardButton() {
  // Looks at the cards and the table but not at whose turn it is; playCardButonCallback makes that
  // test. The button starts out disabled, so the early return leaves it so.
  if (!playButton) return;
  playButton->setEnabled(false);
  if (!selectionPlayable()) return;
  // The pop plays at every evaluation that ends valid.
  playButton->runAction(
      platform::Sequence::create({platform::Ease::backIn(platform::ScaleTo::create(0.15, 1.2)),
                                  platform::Ease::backOut(platform::ScaleTo::create(0.15, 1.0))}));
  playButton->setEnabled(true);
}

void GamePlayScene::playCardButonCallback() {
  WidgetKit::playButtonClick();
  if (!isHumanTurn()) return;
  if (selectedCards.empty()) {
    shakeScene(0.25f, 0.5f);
    for (int card : humanCards)
      if (CutSprite* view = cardView(card)) view->fadeToRed(true);
    return;
  }
  if (!selectionPlayable()) {
    WidgetKit::playEffect("Sounds/wrong_card.wav");
    shakeScene(0.5f, 0.5f);
    for (int card : selectedCards)
      if (CutSprite* view = cardView(card)) view->fadeToRed(true);
    doUpdatePlayCardButton();
    return;
  }
  // Tested last, on a selection already known to beat the table: the opening move has the extra
  // duty of holding the mandatory card, and its refusal points that card out.
  if (!gameState.checkFirtTurnMove(ascending(selectedCards))) {
    refuseOpeningWithoutMandatoryCard();
    return;
  }
  doHumamBeatCurrentTableCards();
}

void GamePlayScene::refuseOpeningWithoutMandatoryCard() {
  WidgetKit::playEffect("Sounds/wrong_card.wav");
  // Lowers the refused cards first, so that the mandatory card alone stands out by its shake and
  // red tint.
  doInterfaceHumanCancelAllSelectCard();
  if (CutSprite* mandatory = cardView(gameState.getMandatoryCard())) {
    mandatory->shake();
    mandatory->fadeToRed(true);
  }
  doUpdatePlayCardButton();
}

void GamePlayScene::doHumamBeatCurrentTableCards() {
  if (!isHumanTurn()) return;
  // Declared before the other locals so that it is destroyed after them: on leaving the method,
  // whichever way, its destructor writes the queued records at once if money is waiting for them.
  const MoneyStep step(*this);
  // A cut is played with the cards that were selected when it happened, whatever was tapped during
  // the delay. They are copied here because endPendingCut empties cutCards.
  if (!cutCards.empty()) selectedCards = cutCards;
  endPendingCut();
  const std::vector<int> move = ascending(selectedCards);
  DoInterfaceMoveCard(0, move);
  gameState.realGameMove(move);

  // Asked after the move was made, so an empty hand means the last cards have just gone and there
  // is nothing left to sort.
  if (gameState.getPlayerCards(0).empty() && sortButton) {
    sortButton->setEnabled(false);
    sortButton->setVisible(true);
    sortButton->setScale(1);
    sortButton->runAction(platform::Ease::backInOut(platform::ScaleTo::create(kPopSeconds, 0)));
  }
  const bool handOver = gameState.isGameEnd();
  if (!handOver) {
    const int seat = gameState.getCurrentPlayerTurn();
    if (seat != 0) {
      DoInterfacePlayerOnTurn(seat);
      startMove(gameState);
    } else {
      runAction(platform::Sequence::create(
          {platform::Delay::create(kNextHumanTurnDelay),
           platform::CallBack::create([this] {
             // A second play within the delay may have passed the turn on already.
             if (isHumanTurn()) DoInterfacePlayerOnTurn(0);
           })}));
    }
  }
  // The played cards leave the selection before the hand is laid out again.
  selectedCards.clear();
  updateHumanCardsInterface(true);
  doHumanFinishTurnInterface();
  if (!handOver) saveGameState();
}

// Also called by a refused cut when the first legal move is a pass. The button is switched off
// before the tests, so a second tap cannot follow the first.
void GamePlayScene::passButtonCallback() {
  WidgetKit::playEffect("Sounds/btn_pass.wav");
  if (passButton) {
    passButton->stopAllActions();
    passButton->setEnabled(false);
  }
  // A lead cannot be passed.
  if (!isHumanTurn() || gameState.IsNewTurnLoop()) return;
  const MoneyStep step(*this);
  endPendingCut();
  doHumanPassTurnInterface();
  // An empty move is a pass, here as in the lists from getAllLegalMoves.
  gameState.realGameMove({});
  if (!gameState.isGameEnd()) {
    const int seat = gameState.getCurrentPlayerTurn();
    DoInterfacePlayerOnTurn(seat);
    if (seat != 0) startMove(gameState);
  }
  saveGameState();
}

void GamePlayScene::sortBttonCallback() {
  WidgetKit::playEffect("Sounds/sort_card.wav");
  const Vec2 centre = fanHitRect.center();
  for (int card : humanCards)
    if (CutSprite* view = cardView(card))
      view->runAction(
          platform::Ease::backInOut(platform::MoveTo::create(kSortGatherSeconds, centre)));
  // The wait equals the gathering move, so the order changes while the cards lie together at the
  // centre of fanHitRect and they then spread out in the new order.
  runAction(platform::Sequence::create(
      {platform::Delay::create(kSortGatherSeconds), platform::CallBack::create([this] {
         doInterfaceHumanCancelAllSelectCard();
         const std::vector<int> hand = ascending(humanCards);
         // Mode 1 goes back to 0 and the rest go to 1. The mode is kept in GameSettings too, from
         // which buildHumanButtons sets the toggle and sortMode for the next table.
         sortMode = sortMode == 1 ? 0 : 1;
         humanCards = sortMode == 1 ? CardHelper::sharedCardHelper()->SmartSortCards(hand) : hand;
         updateHumanCardsInterface(false);
         GameSettings::SortMode = sortMode;
       })}));
}

// ---- The blade cut of the cards on the table.

bool GamePlayScene::onCutCardCallback(CutSprite*, int phase) {
  // The opening move of a table must hold the mandatory card, by the cut as by the button.
  const bool beats =
      isHumanTurn() && selectionPlayable() && gameState.checkFirtTurnMove(ascending(selectedCards));
  // Phase 0 answers whether the selection may be cut. If not, and it is the human's turn, the
  // first legal move is offered instead: an empty one passes, another one is selected. Phase 1
  // then schedules the play, after testing the selection afresh.
  if (phase == 0) {
    if (beats) return true;
    shakeScene(0.25f, 0.5f);
    platform::AudioEngine::shared().playEffect("Sounds/metalhit.wav");
    if (!isHumanTurn()) return false;
    const std::vector<std::vector<int>> moves = gameState.getAllLegalMoves();
    if (moves.empty()) return false;
    if (moves.front().empty())
      passButtonCallback();
    else
      replaceSelection(moves.front());
    return false;
  }
  if (phase != 1 || !beats) return false;
  // One play may cut several cards, and each reports here; the first starts the timer and the
  // others must not start a second one.
  if (cutPending) return true;
  cutCards = selectedCards;
  cutPending = true;
  if (passButton) passButton->setEnabled(false);
  if (playButton) playButton->setEnabled(false);
  runAction(platform::Sequence::create(
      {platform::Delay::create(kCutPlayDelay),
       platform::CallBack::create([this] { humanCutCardDelayCallback(); })}));
  return true;
}

void GamePlayScene::humanCutCardDelayCallback() {
  // A play or a pass made during the wait has already ended the cut.
  if (!cutPending) return;
  cutPending = false;
  doHumamBeatCurrentTableCards();
  // Needed when the play above returned early because the turn had gone: cards left here would
  // replace the selection of the next play.
  cutCards.clear();
}

void GamePlayScene::endPendingCut() {
  cutPending = false;
  cutCards.clear();
}

// ---- The human's turn looks and hints.

void GamePlayScene::doHumanOnturnInterface() {
  // Positions come in pairs, on turn and parked: play uses 2k and 2k+1, pass 4+2k and 5+2k. For
  // side 1 these are 2, 3, 6 and 7. The play button is judged at the end, after stopAllActions,
  // which would otherwise cut its pop short.
  if (gameState.isGameEnd()) return;
  if (GamePlayPlayer* human = seatPanel(0)) human->OnActiveTurn(false);
  WidgetKit::playEffect("Sounds/human_onturn.wav");
  const int k = buttonSide;
  if (playButton) {
    playButton->setVisible(true);
    playButton->stopAllActions();
    playButton->setEnabled(true);
    playButton->runAction(slideTo(buttonPositions[2 * k]));
  }
  if (passButton) {
    if (gameState.IsNewTurnLoop()) {
      passButton->setVisible(false);
      passButton->setEnabled(false);
    } else {
      passButton->setVisible(true);
      passButton->setEnabled(true);
      passButton->stopAllActions();
      passButton->setOpacity(255);
      passButton->runAction(slideTo(buttonPositions[4 + 2 * k]));
      doUpdatePassButton();
    }
  }
  doUpdatePlayCardButton();
  doHintBombInterface();
}

void GamePlayScene::doUpdatePassButton() {
  if (!passHint || !isHumanTurn()) return;
  const std::vector<std::vector<int>> moves = gameState.getAllLegalMoves();
  // The hint shows when passing is the sole legal move. Its endless bobbing was started once in
  // buildHumanButtons, so it is paused and resumed rather than created again.
  if (moves.size() == 1 && moves.front().empty()) {
    passHint->setVisible(true);
    passHint->resumeActions();
  } else {
    passHint->pauseActions();
    passHint->setVisible(false);
  }
}

void GamePlayScene::doHintBombInterface() {
  // The live table, as for the selection: on a lead the ended round's 2 or bomb may still
  // be shown, and every bomb of the hand is then a legal lead, not an answer to it.
  const std::vector<int> table = gameState.getCurrentTableCards();
  if (table.empty()) return;
  const CardHelper* rules = CardHelper::sharedCardHelper();
  // Goes on for a bomb or for nothing but 2s: a single 49 passes the test, while a 47 ends it
  // here.
  if (!rules->IsBomb(table) && rules->getMinCardOf(table) < kLowestTwo) return;
  // Later bombs overwrite earlier ones, so the last in the list is gilded. The cards are
  // remembered for switchOffBombHint.
  for (const std::vector<int>& move : gameState.getAllLegalMoves())
    if (rules->IsBomb(move)) bombHintCards = move;
  for (int card : bombHintCards)
    if (CutSprite* view = cardView(card)) view->enableGoldCard();
}

void GamePlayScene::switchOffBombHint() {
  for (int card : bombHintCards)
    if (CutSprite* view = cardView(card)) view->disableGoldCard();
  bombHintCards.clear();
}

void GamePlayScene::doHumanFinishTurnInterface() {
  if (GamePlayPlayer* human = seatPanel(0)) human->doHumanInterfaceFinishTurn();
  const int k = buttonSide;
  if (playButton) {
    playButton->stopAllActions();
    playButton->runAction(slideTo(buttonPositions[2 * k + 1]));
    playButton->setEnabled(false);
  }
  // On a lead the pass button is hidden already and needs no slide.
  if (passButton && passButton->isVisible()) {
    passButton->stopAllActions();
    passButton->setEnabled(false);
    passButton->runAction(slideTo(buttonPositions[5 + 2 * k]));
  }
  switchOffBombHint();
}

void GamePlayScene::doHumanPassTurnInterface() {
  if (passLabel) {
    passLabel->setVisible(true);
    passLabel->setScale(0);
    passLabel->runAction(platform::Ease::backInOut(platform::ScaleTo::create(kPopSeconds, 1)));
  }
  if (GamePlayPlayer* human = seatPanel(0)) {
    human->DoInterfacePass();
    human->doHumanInterfaceFinishTurn();
  }
  const int k = buttonSide;
  if (passButton) {
    passButton->stopAllActions();
    passButton->setEnabled(false);
    passButton->runAction(slideTo(buttonPositions[5 + 2 * k]));
  }
  if (playButton) {
    playButton->stopAllActions();
    playButton->setEnabled(false);
    playButton->runAction(slideTo(buttonPositions[2 * k + 1]));
  }
  switchOffBombHint();
}

// ---- Button placement.

void GamePlayScene::updatePlayPassButton() {
  // Entries 0 to 7 are the live set that the slides read; 8, 16 and 24 begin the normal,
  // left-handed and right-handed sets from fillButtonPositions. One-hand mode on the right copies
  // 24 to 31 down. The buttons then jump to their new places without a slide, on turn or parked as
  // the turn stands.
  const std::size_t layout =
      !GameSettings::OneHandEnabled ? 8 : (GameSettings::PlayPassButtonRight ? 24 : 16);
  std::copy_n(buttonPositions.begin() + layout, 8, buttonPositions.begin());
  buttonSide = GameSettings::PlayButtonOnRight ? 0 : 1;
  const int k = buttonSide;
  const bool turn = isHumanTurn();
  if (playButton) playButton->setPosition(buttonPositions[turn ? 2 * k : 2 * k + 1]);
  if (passButton) passButton->setPosition(buttonPositions[turn ? 4 + 2 * k : 5 + 2 * k]);
}

void GamePlayScene::playpassButtonOneHandControlCallback() {
  updatePlayPassButton();
  GameSettings::SaveGame();
}

void GamePlayScene::playButtonOnLRChangeCallback() { updatePlayPassButton(); }
