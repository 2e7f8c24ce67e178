// The hand cycle of the table: a new hand in the live state, the deal pile and the deal,
// the reveal of the human's cards, the start of play, each seat's turn, plays laid on the
// table and the end of a round.

#include <algorithm>
#include <cstddef>

#include "foundation/GameHelper.h"
#include "foundation/GameSettings.h"
#include "foundation/MonetizeHelper.h"
#include "platform/ActionInstant.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/Director.h"
#include "platform/Ease.h"
#include "rules/CardHelper.h"
#include "table/GamePlayScene.h"
#include "widgets/WidgetKit.h"

using platform::RefPtr;
using platform::Vec2;

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
// Also the number of seat 0 deal callbacks that must arrive before the reveal starts.
constexpr int kHandSize = 13;
constexpr float kRevealStepSeconds = 0.025f;
constexpr float kFlippedCardSeconds = 0.25f;
constexpr float kHandBeginDelaySeconds = 0.25f;
constexpr float kFanSeconds = 0.15f;
constexpr float kPopSeconds = 0.25f;
constexpr float kFadeSeconds = 0.25f;
constexpr float kRoundCleanUpDelaySeconds = 1.0f;
constexpr float kInterstitialSeconds = 180.0f;
// Draw order runs in bands: a 13-card fan takes 104 to 116, the previous play counts up from 150,
// and the latest play counts down from 200. A change to one base must leave room for a whole play
// in each band.
constexpr int kHumanFanZ = 104;
constexpr int kPreviousPlayZ = 150;
constexpr int kLatestPlayZ = 200;
constexpr float kPreviousPlayScale = 0.6f;
constexpr float kLatestPlayScale = 0.8f;

// The scoring code of the chosen game mode at four or two seats; 0 for an unknown mode.
int gameCodeOf(int favoriteGameMode, bool twoSeats) {
  // Four-seat codes are odd and the two-seat code is one higher. The codes don't follow the order
  // of the modes: mode 1 gives 5 or 6, mode 2 gives 3 or 4.
  switch (favoriteGameMode) {
    case 0:
      return twoSeats ? 2 : 1;
    case 1:
      return twoSeats ? 6 : 5;
    case 2:
      return twoSeats ? 4 : 3;
    default:
      return 0;
  }
}

// Serves for hiding too: popIn(0) shrinks a node away without touching its visible flag, so code
// that shows it again starts from scale 0.
RefPtr<platform::Action> popIn(float to) {
  return platform::Ease::backInOut(platform::ScaleTo::create(kPopSeconds, to));
}

}  // namespace

// A card's number is its index in cardViews. A number outside the range gives null, which callers
// skip.
CutSprite* GamePlayScene::cardView(int card) const {
  if (card < 0 || static_cast<std::size_t>(card) >= cardViews.size()) return nullptr;
  return cardViews[card].get();
}

// Changes only the opacity, which is why the end of the deal sets every view back to 255.
void GamePlayScene::fadeOutCard(int card) {
  if (CutSprite* view = cardView(card)) view->runAction(platform::FadeOut::create(kFadeSeconds));
}

// ---- A new hand.

void GamePlayScene::InitNewGame() {
  resetThinkForNewHand();
  // Table modes 1 and 2 both seat two players; mode 2 also switches deckMode to 1 below.
  const bool twoSeats =
      GameSettings::FavoriteTableMode == 1 || GameSettings::FavoriteTableMode == 2;
  jackpotDivisor = twoSeats ? 8 : 4;
  // An unknown mode keeps the gameMode already set, and NewGame is then called with that one.
  if (const int code = gameCodeOf(GameSettings::FavoriteGameMode, twoSeats); code != 0)
    gameMode = code;
  deckMode = GameSettings::FavoriteTableMode == 2 ? 1 : 0;
  gameState.NewGame(gameMode, deckMode, GameSettings::Total100Hand < 100,
                    GameSettings::FirstJackpotForHuman);
  // Must follow NewGame, since it reads the hand just dealt. This order serves the reveal only;
  // updateHumanCardsInterface(true) replaces it once the last card has turned.
  humanCards = gameState.sortPlayerCardsForFlip(0);
  // Without this reset the count would go on from 13 and the equality test in
  // dealcardtoPlayerCallback would not match for the new hand.
  humanDealtCount = 0;
}

std::vector<PositonAndAngle> GamePlayScene::humanFanSlots(int count) const {
  return GameHelper::getFanPosAnglePPO(fanLeft, fanRight, fanCentre, count, 0.75f * cardSize.width);
}

void GamePlayScene::ResetDeckForDealing() {
  for (const auto& panel : seatPanels) panel->UpdateRemainCard(0);
  dealPileCount = static_cast<int>(cardViews.size());
  const platform::Director& director = platform::Director::shared();
  const Vec2 base = director.visibleOrigin() +
                    Vec2(0.5f * director.visibleSize().width, 0.5f * director.visibleSize().height);
  const platform::Size backSize = WidgetKit::frameSprite("card_back_0.png")->contentSize();
  // Each card lies 0.0005 of the back's size further right and up than the one below it, so the
  // pile shows a slight thickness: card 40 is offset by 0.02 of the width and height.
  for (std::size_t i = 0; i < cardViews.size(); ++i) {
    CutSprite& view = *cardViews[i];
    const float step = static_cast<float>(i) * 0.5f * 0.001f;
    view.ResetTint();
    view.stopAllActions();
    view.setVisible(true);
    view.setRotation(0);
    view.setCardState(FaceDown);
    view.setLocalZOrder(static_cast<int>(i));
    view.setScale(0.5f);
    view.setPosition(base + Vec2(step * backSize.width, step * backSize.height));
  }
}

// ---- The deal and the reveal.

void GamePlayScene::dealcardtoPlayerCallback(int seat) {
  // Other seats keep their own count in their panel. A negative seat becomes a huge unsigned value
  // in the cast and fails the range test.
  if (seat != 0) {
    if (static_cast<std::size_t>(seat) < seatPanels.size()) seatPanels[seat]->getDealCard();
    return;
  }
  // The first twelve calls stop here; only the thirteenth lays out the hand, and a further one
  // would do nothing.
  if (++humanDealtCount != kHandSize) return;

  tablePhase = 2;
  humanFanLayout = humanFanSlots(kHandSize);
  // Hides the rest of the pile along with the hands of the other seats. Their cards appear again
  // when DoInterfaceMoveCard shows them as they are played.
  for (const auto& view : cardViews) {
    view->stopAllActions();
    view->setScale(1.0f);
    view->setVisible(false);
    view->setRotation(0);
    view->setOpacity(255);
  }
  for (std::size_t i = 0; i < humanCards.size() && i < humanFanLayout.size(); ++i) {
    CutSprite* view = cardView(humanCards[i]);
    if (!view) continue;
    view->setLocalZOrder(kHumanFanZ + static_cast<int>(i));
    view->setCardState(FaceDown);
    view->setVisible(true);
    view->setPosition(humanFanLayout[i].position);
    view->setRotation(humanFanLayout[i].angle * kRadiansToDegrees);
    // Each card has its own delay, so they turn from first to last: card 0 at once, card 12 after
    // 12 * 0.025 = 0.3 seconds. The index is captured by value because the callback outlives this
    // loop.
    const int index = static_cast<int>(i);
    runAction(platform::Sequence::create(
        {platform::Delay::create(index * kRevealStepSeconds),
         platform::CallBack::create([this, index] { humancardtoFrontCallback(index); })}));
  }
  if (leaving)
    moveBack(false);
  else
    saveGameState();
}

void GamePlayScene::humancardtoFrontCallback(int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= humanCards.size()) return;
  CutSprite* view = cardView(humanCards[i]);
  if (!view) return;
  // Cards before the last switch straight to their face. Only the last one goes through the
  // Flipping state, so a 13-card hand has a single animated turn.
  if (static_cast<std::size_t>(i) + 1 < humanCards.size()) {
    view->setCardState(FaceUp);
    return;
  }
  view->setCardState(Flipping);
  // The double-chip offer of the last hand ends when this one is revealed.
  if (doubleChipButton && doubleChipButton->isVisible()) {
    // Disabled first, so the button can't be pressed while it shrinks; the scale is set to 1 so
    // that it shrinks from full size.
    doubleChipButton->setEnabled(false);
    doubleChipButton->setVisible(true);
    doubleChipButton->setScale(1.0f);
    doubleChipButton->runAction(popIn(0));
  }
}

void GamePlayScene::onCardFlippedCallback(CutSprite* card) {
  beforeHandStart = false;
  // The hand goes on only after this move: 0.25 seconds for the card to reach the fan's right end,
  // then another 0.25 in onSortCardsDelayCallback before handBeginCallback. The 0.15 second fan
  // fits into that second wait.
  if (card) {
    card->runAction(platform::Sequence::create(
        {platform::MoveTo::create(kFlippedCardSeconds, fanRight),
         platform::CallBack::create([this] { onSortCardsDelayCallback(); })}));
  }
  MonetizeHelper::sharedMonetizeHelper()->HideBannerAds();
  // Zero means this hand is to be doubled, the same test announceHumanHandResult makes before it
  // sets the count to -1.
  if (GameSettings::DoubleChipCount == 0) ActiveDoubleChip();
}

void GamePlayScene::onSortCardsDelayCallback() {
  updateHumanCardsInterface(true);
  selectedCards.clear();
  runAction(
      platform::Sequence::create({platform::Delay::create(kHandBeginDelaySeconds),
                                  platform::CallBack::create([this] { handBeginCallback(); })}));
}

void GamePlayScene::updateHumanCardsInterface(bool reload) {
  // Without reload the current order of humanCards stays and only the positions are worked out
  // again.
  if (reload) {
    humanCards = gameState.getPlayerCards(0);
    if (sortMode == 1) humanCards = CardHelper::sharedCardHelper()->SmartSortCards(humanCards);
  }
  humanFanLayout = humanFanSlots(static_cast<int>(humanCards.size()));
  for (std::size_t j = 0; j < humanCards.size() && j < humanFanLayout.size(); ++j) {
    CutSprite* view = cardView(humanCards[j]);
    if (!view) continue;
    // Has to come before the two new actions, or it would cancel them as well; it ends any earlier
    // move that would pull the card elsewhere.
    view->stopAllActions();
    view->setLocalZOrder(kHumanFanZ + static_cast<int>(j));
    view->runAction(platform::MoveTo::create(kFanSeconds, humanFanLayout[j].position));
    view->runAction(
        platform::RotateTo::create(kFanSeconds, humanFanLayout[j].angle * kRadiansToDegrees));
  }
}

// ---- Play.

void GamePlayScene::handBeginCallback() {
  const MoneyStep step(*this);
  const int luckySeat = gameState.checkLuckyWin();
  // -1 means no seat wins on the deal itself. For any other value the phase, the turn and the sort
  // button are left alone here.
  if (luckySeat == -1) {
    tablePhase = 4;
    const int seat = gameState.getCurrentPlayerTurn();
    DoInterfacePlayerOnTurn(seat);
    // Only a computer seat is started here; for seat 0 the call above shows the human's controls
    // and saves the state.
    if (seat != 0) startMove(gameState);
    if (sortButton) {
      sortButton->setEnabled(true);
      sortButton->setVisible(true);
      sortButton->setScale(0);
      sortButton->runAction(popIn(1));
    }
  }
  MonetizeHelper::sharedMonetizeHelper()->LoadInterstitialAds();
  // A countdown still running carries over from hand to hand; it is restarted only once it has run
  // out.
  if (interstitialCountdown <= 0) interstitialCountdown = kInterstitialSeconds;
}

void GamePlayScene::DoInterfacePlayerOnTurn(int seat) {
  if (seat != 0) {
    if (seat > 0 && static_cast<std::size_t>(seat) < seatPanels.size())
      seatPanels[seat]->OnActiveTurn(true);
    return;
  }
  doHumanOnturnInterface();
  saveGameState();
}

void GamePlayScene::DoInterfaceMoveCard(int seat, std::vector<int> cards) {
  if (cards.empty()) return;
  // The ended round is cleared before the next round's first play lands, never after it.
  if (roundCleanUpPending) onGameNewTurnDelayCallback();
  WidgetKit::playEffect("Sounds/card_throw.wav");
  // Stays false while the play is in flight, which makes onGameNewTurn postpone the clean-up.
  tableEffectDone = false;
  doUpdateTableCardsEffect(cards);

  // A computer's cards start at its panel, at the panel's card scale, and fade in. The human's
  // start from where they lie in the fan.
  const bool computer = seat != 0 && static_cast<std::size_t>(seat) < seatPanels.size();
  const Vec2 start = computer ? seatPanels[seat]->position() : Vec2{};
  const float startScale = computer ? seatPanels[seat]->getCardScaleFactor() : 1.0f;

  // At most two plays stay on the table. When a third arrives, the first fades out, the second
  // shrinks into the upper row and the third takes the lower one. The lists must shift in this
  // order, or the wrong play would fade.
  for (int card : previousTableCards) fadeOutCard(card);
  previousTableCards.clear();

  const float cw = cardSize.width;
  const float ch = cardSize.height;
  const Vec2 centre = tableCentre;
  if (!tableCards.empty()) {
    previousTableCards = tableCards;
    const std::vector<PositonAndAngle> slots = GameHelper::getLinePosAngle(
        {centre.x, centre.y + 0.3f * ch}, 0.45f * cw, innerTableSize.width - 0.6f * cw,
        static_cast<int>(previousTableCards.size()));
    for (std::size_t i = 0; i < previousTableCards.size() && i < slots.size(); ++i) {
      CutSprite* view = cardView(previousTableCards[i]);
      if (!view || view->IsDoClipped()) continue;  // a cut card stays where the blade left it
      view->stopAllActions();
      view->runAction(platform::MoveTo::create(cardMoveTime, slots[i].position));
      view->runAction(platform::ScaleTo::create(cardMoveTime, kPreviousPlayScale));
      view->TintToDisable(cardMoveTime);
      view->setLocalZOrder(kPreviousPlayZ + static_cast<int>(i));
    }
  }
  tableCards = cards;

  const int n = static_cast<int>(cards.size());
  const std::vector<PositonAndAngle> slots = GameHelper::getLinePosAngle(
      {centre.x, centre.y - 0.12f * ch}, 0.6f * cw, innerTableSize.width - 0.8f * cw, n);
  for (int i = 0; i < n && i < static_cast<int>(slots.size()); ++i) {
    CutSprite* view = cardView(cards[i]);
    if (!view) continue;
    // A running move (the lift of a selected card, say) must not fight the flight.
    view->stopAllActions();
    if (computer) {
      view->setPosition(start);
      view->setOpacity(0);
      view->runAction(platform::FadeIn::create(cardMoveTime));
    }
    view->setVisible(true);
    view->setCardState(FaceUp);
    view->setScale(startScale);
    view->runAction(platform::JumpTo::create(cardMoveTime, slots[i].position, 0.5 * ch, 1));
    view->runAction(platform::RotateBy::create(cardMoveTime, slots[i].angle * kRadiansToDegrees));
    view->runAction(platform::ScaleTo::create(cardMoveTime, kLatestPlayScale));
    // The last card ends on top at 200: three cards get 198, 199 and 200.
    view->setLocalZOrder(kLatestPlayZ - (n - 1 - i));
  }
}

void GamePlayScene::doUpdateTableCardsEffect(std::vector<int> cards) {
  // The wait equals the flight time, so the effect comes as the cards land. The cards are captured
  // by value since the caller's list may be gone by then.
  runAction(platform::Sequence::create(
      {platform::Delay::create(cardMoveTime),
       platform::CallBack::create([this, cards] { updateTableCardEffectCallback(cards); })}));
}

// ---- The end of a round.

void GamePlayScene::onGameNewTurn() {
  if (tableEffectDone) {
    onGameNewTurnDelayCallback();
  } else {
    // Whichever comes first does the clean-up: this delay or the next play in DoInterfaceMoveCard.
    // The flag is tested again when the delay ends, so a round already cleared doesn't take the
    // new play with it.
    roundCleanUpPending = true;
    runAction(platform::Sequence::create(
        {platform::Delay::create(kRoundCleanUpDelaySeconds), platform::CallBack::create([this] {
           if (roundCleanUpPending) onGameNewTurnDelayCallback();
         })}));
  }

  // The event fires before the next seat is chosen: the current seat closed the round and
  // answers the round's winner.
  const int winner = gameState.getLastActivePlayerTurn();
  if (winner < 0) return;
  seatAttack(gameState.getCurrentPlayerTurn(), winner);
}

void GamePlayScene::onGameNewTurnDelayCallback() {
  roundCleanUpPending = false;
  doHumanOnNewTurnInterface();
  doCleanTable();
  for (const auto& panel : seatPanels) panel->ResetNewTurnInterface();
}

void GamePlayScene::doHumanOnNewTurnInterface() {
  if (passLabel) passLabel->runAction(popIn(0));
}

void GamePlayScene::doCleanTable() {
  for (int card : previousTableCards) fadeOutCard(card);
  for (int card : tableCards) fadeOutCard(card);
  // With both lists empty the next play finds nothing to move to the upper row, so faded cards are
  // not animated again.
  previousTableCards.clear();
  tableCards.clear();
}
