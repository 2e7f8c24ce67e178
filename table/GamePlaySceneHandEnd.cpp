// The outcome of a hand at the table: placement pictures, frozen seats, bomb scores, the
// result chips of the hand and its penalty cards, the reset between hands, the next deal
// and the instant win.

#include <algorithm>
#include <functional>
#include <utility>

#include "foundation/GameHelper.h"
#include "foundation/GameSettings.h"
#include "foundation/MonetizeHelper.h"
#include "platform/ActionInstant.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/AudioEngine.h"
#include "platform/Ease.h"
#include "platform/RandomEngine.h"
#include "table/GamePlayScene.h"
#include "widgets/WidgetKit.h"

using platform::RefPtr;
using platform::Vec2;

namespace {

// Waits of this file, in seconds. After a finished hand they add up: results at 2, penalty cards
// at 2 + 8 = 10, and the reset at 10 + 8 = 18 if penalty cards were shown or at 10 + 1 = 11 if
// not.
constexpr double kPlacementStepDelay = 1.0;
constexpr double kResultsDelay = 2.0;
constexpr double kDeathCardsDelay = 8.0;
constexpr double kResetAfterDeathCards = 8.0;
constexpr double kResetWithoutDeathCards = 1.0;
constexpr float kChipOpenSeconds = 0.5f;
constexpr float kChipHoldSeconds = 2.5f;
constexpr float kJackpotCountSeconds = 8.0f;
constexpr float kPopSeconds = 0.25f;
constexpr float kCollapseSeconds = 0.25f;
constexpr float kGatherHoldSeconds = 2.5f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kJackpotWinSeconds = 3.5f;
constexpr double kInstantWinResetDelay = 8.0;
constexpr double kInterstitialAfterDoubleChip = 45.0;
constexpr int kHandsHelped = 100;

// Turns points into money at the selected bet limit and keeps the sign: at a limit of 100, -13
// points become -1300. Gains and losses can therefore go through the same call.
BigInt atBet(int points) { return GameSettings::SelectedBetLimit * BigInt(points); }

void after(platform::Node& node, double seconds, std::function<void()> step) {
  node.runAction(platform::Sequence::create(
      {platform::Delay::create(seconds), platform::CallBack::create(std::move(step))}));
}

RefPtr<platform::Action> popTo(float scale) {
  return platform::Ease::backInOut(platform::ScaleTo::create(kPopSeconds, scale));
}

bool seated(const Player& player) { return player.playerState != PlayerState::NotSeated; }

}  // namespace

// ---- Placements and frozen seats.

void GamePlayScene::onWinEvent(int) {}

// The pending flag is raised at once, not in the delayed step, so it already holds during the
// second of waiting. The other placements follow the same pattern.
void GamePlayScene::onFirstWinEvent(int seat) {
  placementEffectPending = true;
  after(*this, kPlacementStepDelay, [this, seat] { firstWinEventDelayCallback(seat); });
}

void GamePlayScene::onSecondWinEvent(int seat) {
  placementEffectPending = true;
  after(*this, kPlacementStepDelay, [this, seat] { secondWinEventDelayCallback(seat); });
}

void GamePlayScene::onThirdWinEvent(int seat) {
  placementEffectPending = true;
  after(*this, kPlacementStepDelay, [this, seat] { onThirdWinEventDelayCallback(seat); });
}

void GamePlayScene::onLastWinEvent(int seat) {
  placementEffectPending = true;
  after(*this, kPlacementStepDelay, [this, seat] { onLastWinEventDelayCallback(seat); });
}

// Speeding up the game comes before the check for panel and picture, so the human's win does this
// even when there is nothing to draw. The picture's width is read after the texture is set,
// because the texture depends on the language.
void GamePlayScene::firstWinEventDelayCallback(int seat) {
  if (seat == 0) scrollGameFast();
  GamePlayPlayer* panel = seatPanel(seat);
  if (!panel || !resultWinSprite) return;
  resultWinSprite->setTexture(GameSettings::GetLanguageFilepath("gamestate/result_win"));
  const float pictureWidth = resultWinSprite->contentSize().width;
  // The picture sits beside the winner's panel: to the right for seats 0 and 3, to the left for
  // the others. For seat 0 with a panel 100 wide and a picture 200 wide, it moves 50 + 50 = 100 to
  // the right.
  Vec2 point = panel->position();
  if (seat == 0)
    point.x += 0.5f * panel->getPanelSize().width + 0.25f * pictureWidth;
  else if (seat == 3)
    point.x += 0.5f * pictureWidth;
  else
    point.x -= 0.5f * pictureWidth;

  // An earlier animation, such as the fade-out started by doNewGameReset, must not go on changing
  // the picture while it appears again.
  resultWinSprite->stopAllActions();
  resultWinSprite->setVisible(true);
  resultWinSprite->setOpacity(0);
  resultWinSprite->setPosition(point);
  // The picture starts as wide as the screen and goes to its normal size while fading in: a screen
  // of 1000 and a picture of 250 give a starting scale of 4. The check avoids a division by zero.
  if (pictureWidth > 0) resultWinSprite->setScale(visibleSize.width / pictureWidth);
  resultWinSprite->runAction(platform::ScaleTo::create(kPopSeconds, 1));
  resultWinSprite->runAction(platform::Sequence::create(
      {platform::FadeIn::create(kPopSeconds),
       platform::CallBack::create([this] { onFirstWinSpriteDelayCallback(); })}));
}

// Runs when the picture has landed. The echo is a second sprite at the same spot that doubles in
// size and fades within 0.1 seconds; the winner's sound hangs on its sequence and follows after
// another 0.25. Without an echo sprite that sound is not played, but the shake and the hit sound
// still are.
void GamePlayScene::onFirstWinSpriteDelayCallback() {
  if (resultWinEcho && resultWinSprite) {
    resultWinEcho->stopAllActions();
    resultWinEcho->setOpacity(255);
    resultWinEcho->setScale(1);
    resultWinEcho->setPosition(resultWinSprite->position());
    resultWinEcho->setVisible(true);
    resultWinEcho->runAction(platform::Sequence::create(
        {platform::Spawn::create(
             {platform::FadeOut::create(0.1), platform::ScaleTo::create(0.1, 2)}),
         platform::Delay::create(0.25),
         platform::CallBack::create([this] { playSoundFirstWinDelayCallback(); })}));
  }
  shakeScene(2.0f, 0.5f);
  WidgetKit::playEffect("Sounds/medal_hit.wav");
}

void GamePlayScene::playSoundFirstWinDelayCallback() {
  WidgetKit::playEffect("Sounds/first_win.wav");
}

void GamePlayScene::secondWinEventDelayCallback(int seat) { humanOutOfHand(seat); }

void GamePlayScene::onThirdWinEventDelayCallback(int seat) { humanOutOfHand(seat); }

void GamePlayScene::onLastWinEventDelayCallback(int seat) { humanOutOfHand(seat); }

// Shared end of the second, third and last placement: a computer seat gets no reaction here, while
// the human's own placement speeds up the rest of the hand.
void GamePlayScene::humanOutOfHand(int seat) {
  if (seat != 0) return;
  scrollGameFast();
  WidgetKit::playEffect("Sounds/second_win_clap.wav");
}

// Any seat has its panel frozen, but only the human's freeze goes further: the hand is over for
// the human, so the result is announced here without waiting for onHandFinished. The game state is
// cleared before the announcement and the record is brought in line with the money last.
void GamePlayScene::onPlayerDeathEvent(int seat) {
  if (GamePlayPlayer* panel = seatPanel(seat)) panel->FullFreeze();
  if (seat != 0) return;
  scrollGameFast();
  for (int card : humanCards)
    if (CutSprite* view = cardView(card)) view->TintToFreeze(1.0f);
  clearGameState();
  announceHumanHandResult();
  recordFollowsMoney();
}

// ---- Result chips and bombs.

Vec2 GamePlayScene::resultChipPoint(int seat, platform::Size chip) const {
  // The chip's place depends on its own size, so the caller must have sized it first. Seats 0 to 3
  // stand for bottom, right, top and left of the inner table. For seat 0 with the centre at (500,
  // 300), an inner height of 400 and a chip of 80 by 80, the result is (460, 60).
  const GamePlayPlayer* panel = seatPanel(seat);
  const float s = 1.5f * (panel ? panel->getCardScaleFactor() : 1.0f);
  const float cx = tableCentre.x, cy = tableCentre.y;
  const float iw = innerTableSize.width, ih = innerTableSize.height;
  const float cw = cardSize.width, ch = cardSize.height;
  switch (seat) {
    case 0:
      return {cx - chip.width / 2, cy - ih / 2 - chip.height / 2};
    case 1:
      return {cx + iw / 2 - s * ch / 4 - chip.width / 2, cy - chip.height / 2};
    case 2:
      return {cx - chip.width / 2, cy + ih / 2 + chip.height / 2};
    default:
      return {cx - iw / 2 + s * cw / 4 - chip.width / 2, cy - chip.height / 2};
  }
}

void GamePlayScene::endRunningResultChips() {
  for (std::size_t seat = 0; seat < resultChips.size(); ++seat) {
    SpinChip* chip = resultChips[seat].get();
    if (!chip) continue;
    // Its bonus was announced with the result; a closing chip has sent it already.
    if (chip->isShowRunning() && std::exchange(resultChipDoubled[seat], false))
      startDoubleChipFlight(chip->amount());
    chip->EndIfRunning();
  }
}

bool GamePlayScene::resultChipRunning(int seat) const {
  // The sign is tested before the cast, since a negative seat would turn into a huge unsigned
  // index.
  if (seat < 0 || static_cast<std::size_t>(seat) >= resultChips.size()) return false;
  return resultChips[seat] && resultChips[seat]->isShowRunning();
}

void GamePlayScene::doPlayerGetScoreInterface(int seat, int points, int otherSeat) {
  if (seat < 0 || static_cast<std::size_t>(seat) >= resultChips.size()) return;
  SpinChip* chip = resultChips[seat].get();
  GamePlayPlayer* panel = seatPanel(seat);
  if (!chip || !panel) return;
  // A chip still showing an earlier result would be superseded without settling it; the
  // results still running are settled first, all together, so that no pair of chips is
  // split between an early end and a closing.
  if (chip->isShowRunning()) endRunningResultChips();
  // Marks only a losing chip whose loss goes to the human while the human is paid twice: -5 points
  // to seat 0 set the flag, +5 points or a loss to seat 2 clear it. It is written for each new
  // result, so no flag of an earlier one remains.
  resultChipDoubled[seat] = points < 0 && otherSeat == 0 && paysHumanTwice();
  const BigInt amount = atBet(points);
  // The order matters: the first InitChip gives the size, the size gives the position, and only
  // from that position can the panel's chip point be converted into the chip's own coordinates.
  // The second InitChip then hands over that target.
  chip->InitChip(amount, seat, {}, otherSeat);  // sizes the chip for this amount
  chip->setPosition(resultChipPoint(seat, chip->contentSize()));
  const Vec2 target = chip->convertToNodeSpace(panel->getChipPosition(panel->position()));
  chip->InitChip(amount, seat, target, otherSeat);
  chip->ChipExpand(kChipOpenSeconds, kChipHoldSeconds);
}

void GamePlayScene::onBombScoreEvent(BombScore score) {
  if (score.points <= 0) return;
  // The running chips are ended once, before the pair starts: ended between the two
  // chips, they would take the bomber's new chip along, which its coins then pay again.
  if (resultChipRunning(score.bomberSeat) || resultChipRunning(score.bombedSeat))
    endRunningResultChips();
  // The bomber's chip names no other seat, hence -1; the bombed seat's chip carries the negative
  // amount and names the bomber as receiver.
  doPlayerGetScoreInterface(score.bomberSeat, score.points, -1);
  doPlayerGetScoreInterface(score.bombedSeat, -score.points, score.bomberSeat);
  // Only a bomb that involves the human changes the human's open amount. At a limit of 100, a bomb
  // of 5 points adds 500, or 1000 when the human is paid twice; being bombed costs 500 and is
  // never doubled.
  if (score.bomberSeat == 0)
    addHumanUnsettled(atBet(score.points) * BigInt(paysHumanTwice() ? 2 : 1));
  else if (score.bombedSeat == 0)
    addHumanUnsettled(atBet(-score.points));
  if (jackpot)
    jackpot->UpdateChip(atBet(score.points) / BigInt(jackpotDivisor), kJackpotCountSeconds);
  GameSettings::SaveGame();
  // The record saved after the move holds the round closed, so a resume never scores the
  // bomb again.
  saveGameState();
  recordFollowsMoney();

  // The bombed seat answers the bomber.
  seatAttack(score.bombedSeat, score.bomberSeat);
}

// ---- The end of a hand.

void GamePlayScene::onHandFinished() {
  // Counts finished hands up to 100 and then stays there.
  if (GameSettings::Total100Hand < kHandsHelped) GameSettings::Total100Hand += 1;
  // Result and jackpot share are fixed now, before the delay, and the game state is cleared after
  // them. The step two seconds later mostly shows what has been booked here.
  announceHumanHandResult();
  feedJackpotWithHand();
  clearGameState();
  recordFollowsMoney();
  after(*this, kResultsDelay, [this] { onHandFinishedDelayCallback(); });
  MonetizeHelper* monetize = MonetizeHelper::sharedMonetizeHelper();
  monetize->ShowBannerAds();
  if (GameSettings::RewardedAdsDelayTime <= 0) monetize->LoadRewardedVideoAd();
}

void GamePlayScene::onHandFinishedDelayCallback() {
  tablePhase = 5;
  if (sortButton) {
    // An enabled button is made visible and then shrinks away to nothing; a disabled one is simply
    // hidden.
    sortButton->setVisible(sortButton->isEnabled());
    sortButton->setScale(1);
    sortButton->runAction(popTo(0));
  }
  // No offer while a doubling is pending or these results are still paying one out.
  if (doubleChipButton && GameSettings::RewardedAdsDelayTime <= 0 &&
      GameSettings::IsRewardedVideoAdLoaded && GameSettings::DoubleChipCount < 0 &&
      !handResultDoubled) {
    doubleChipButton->setEnabled(true);
    doubleChipButton->setVisible(true);
    doubleChipButton->setScale(0);
    doubleChipButton->runAction(popTo(1));
  }
  // Bomb chips may still be open, and the same chip objects are reused for the hand's results.
  // Ending them together here leaves doShowGamePoint with free chips.
  endRunningResultChips();
  doInterfaceHumanCancelAllSelectCard();
  doCleanTable();
  doShowGamePoint();
  doShowPlayerRemainCardInterface();
  after(*this, kDeathCardsDelay, [this] { showDeathCardDelayCallback(); });
  // The share was added to the pot in feedJackpotWithHand; this only plays the counting. Taking
  // the share out leaves zero, so it cannot be counted a second time.
  if (jackpot) jackpot->CountChip(std::exchange(handJackpotShare, BigInt(0)), kJackpotCountSeconds);
  GameSettings::SaveGame();
}

void GamePlayScene::feedJackpotWithHand() {
  // One hand feeds the jackpot once, however often this is called; doNewGameReset lifts the lock.
  // With 30 points in total, a limit of 100 and a divisor of 10, the share would be 300.
  if (handJackpotFed) return;
  handJackpotFed = true;
  handJackpotShare = atBet(gameState.getTotalGamePoint()) / BigInt(jackpotDivisor);
  if (jackpot) jackpot->ChangeChip(handJackpotShare);
}

BigInt GamePlayScene::handResultBonus() const {
  // The chips of doShowGamePoint and showDeathCard: a seat's loss goes to the seat named.
  BigInt bonus;
  // Losses are negative, so subtracting them makes the bonus positive. If seat 1 loses 5 points
  // and 3 penalty points to the human at a limit of 100, the bonus is 500 + 300 = 800. Losses to
  // other seats do not count.
  for (const Player& player : gameState.getAllPlayers()) {
    if (!seated(player)) continue;
    if (player.endGamePoint < 0 && player.endGamePointTo == 0) bonus -= atBet(player.endGamePoint);
    if (player.deathCardPoint < 0 && player.deathCardPointTo == 0)
      bonus -= atBet(player.deathCardPoint);
  }
  return bonus;
}

void GamePlayScene::doShowGamePoint() {
  for (const Player& player : gameState.getAllPlayers()) {
    if (!seated(player) || player.endGamePoint == 0) continue;
    doPlayerGetScoreInterface(player.seatIndex, player.endGamePoint, player.endGamePointTo);
  }
}

// Remaining cards are first drawn together, then laid open at the table edge once that movement
// has ended. The second step is scheduled even if no seat has cards left; it then finds nothing to
// do.
void GamePlayScene::doShowPlayerRemainCardInterface() {
  for (const Player& player : gameState.getAllPlayers()) {
    if (!seated(player) || player.cards.empty()) continue;
    if (player.seatIndex == 0) {
      doCollapedHumanCardInterface(kCollapseSeconds);
    } else if (GamePlayPlayer* panel = seatPanel(player.seatIndex)) {
      panel->doCollapsedCards(kCollapseSeconds);
    }
  }
  after(*this, kCollapseSeconds, [this] { doShowPlayerRemainCardInterfaceCallback(); });
}

void GamePlayScene::doCollapedHumanCardInterface(float seconds) {
  for (int card : humanCards) {
    CutSprite* view = cardView(card);
    if (!view) continue;
    view->runAction(platform::MoveTo::create(seconds, fanTop));
    // Turning the cards upright matters for the next step, which rotates by a relative angle and
    // would otherwise add it to the old tilt of the fan.
    view->runAction(platform::RotateTo::create(seconds, 0));
  }
}

// Puts a card view back to a plain face-up state. Running actions are stopped first, or they would
// overwrite the values set below.
void GamePlayScene::resetInterfaceCard(int card) {
  CutSprite* view = cardView(card);
  if (!view) return;
  view->stopAllActions();
  view->setVisible(true);
  view->setCardState(FaceUp);
  view->setScale(1);
  view->setRotation(0);
  view->setOpacity(255);
  view->setPosition(0, 0);
}

void GamePlayScene::doShowPlayerRemainCardInterfaceCallback() {
  // All seats use the card scale of seat 1, so the open cards are equally large around the table.
  const GamePlayPlayer* reference = seatPanel(1);
  const float s = 1.5f * (reference ? reference->getCardScaleFactor() : 1.0f);
  const float cx = tableCentre.x, cy = tableCentre.y;
  const float iw = innerTableSize.width, ih = innerTableSize.height;
  const float cw = cardSize.width, ch = cardSize.height;

  for (const Player& player : gameState.getAllPlayers()) {
    if (!seated(player) || player.cards.empty()) continue;
    const int seat = player.seatIndex;
    GamePlayPlayer* panel = seatPanel(seat);
    if (!panel) continue;
    Vec2 gather;
    switch (seat) {
      case 0:
        gather = {cx, cy - ih / 2 + s * ch / 2};
        break;
      case 1:
        gather = {cx + iw / 2 - s * ch / 4, cy + s * ch / 2};
        break;
      case 2:
        gather = {cx, cy + ih / 2 - 0.75f * s * ch};
        break;
      default:
        gather = {cx - iw / 2 + s * cw / 4, cy + s * ch / 2};
        break;
    }
    const bool human = seat == 0;
    const std::vector<int>& cards = human ? humanCards : player.cards;
    // The fan is one scaled card wide, centred on the gathering point, and its third point lies
    // 0.15 of a card height lower. The result has a position and an angle for each card.
    const std::vector<PositonAndAngle> fan = GameHelper::getFanPosAnglePPO(
        gather - Vec2(s * cw / 2, 0), gather + Vec2(s * cw / 2, 0),
        gather - Vec2(0, 0.15f * s * ch), static_cast<int>(cards.size()), 0.5f * s * cw);
    // The cards themselves are about to be shown, so the panel's count goes to zero.
    if (!human) panel->UpdateRemainCard(0);
    // Both lengths limit the loop, so a fan with fewer places than cards is not read past its end.
    for (std::size_t i = 0; i < cards.size() && i < fan.size(); ++i) {
      CutSprite* view = cardView(cards[i]);
      if (!view) continue;
      // A computer's cards start from its panel, face up and stacked in order from 200 upwards.
      // The human's cards are already on view and move from where they are.
      if (!human) {
        resetInterfaceCard(cards[i]);
        view->setPosition(panel->position());
        view->setScale(s);
        view->setLocalZOrder(200 + static_cast<int>(i));
      }
      view->TintToDisable(kCollapseSeconds);
      // Movement and turning run side by side with equal times: 0.25 to gather, 2.5 to hold, 0.25
      // to spread, 3 seconds in all. This ends well before the penalty cards are due. The fan's
      // angle is in radians: 0.1 becomes about 5.7 degrees.
      view->runAction(platform::Sequence::create(
          {platform::MoveTo::create(kCollapseSeconds, gather),
           platform::Delay::create(kGatherHoldSeconds),
           platform::MoveTo::create(kCollapseSeconds, fan[i].position)}));
      view->runAction(platform::Sequence::create(
          {platform::ScaleTo::create(kCollapseSeconds, s),
           platform::Delay::create(kGatherHoldSeconds),
           platform::RotateBy::create(kCollapseSeconds, fan[i].angle * kRadiansToDegrees)}));
    }
  }
}

void GamePlayScene::showDeathCardDelayCallback() {
  // The penalty amounts were announced with the hand's result; their chips settle them.
  GameSettings::SaveGame();
  // Whether penalty cards were shown decides the wait: their chips need time, whereas without them
  // the table is reset after one second.
  const bool shown = showDeathCard();
  after(*this, shown ? kResetAfterDeathCards : kResetWithoutDeathCards,
        [this] { doNewGameReset(); });
}

bool GamePlayScene::showDeathCard() {
  bool shown = false;
  for (const Player& player : gameState.getAllPlayers()) {
    if (!seated(player) || player.deathCardPoint == 0) continue;
    shown = true;
    for (int card : gameState.getDeathCards(player.seatIndex)) {
      if (CutSprite* view = cardView(card)) {
        // The cards were dimmed when laid open, so that tint is removed before the highlight is
        // applied.
        view->ResetTint();
        view->TintToDeathCardFocus();
      }
    }
    doPlayerGetScoreInterface(player.seatIndex, player.deathCardPoint, player.deathCardPointTo);
  }
  return shown;
}

// ---- Between hands.

void GamePlayScene::doNewGameReset() {
  beforeHandStart = true;
  handJackpotFed = false;
  // Open amounts must be settled before the wallet is tested below, otherwise the human could be
  // judged broke or solvent on an outdated sum.
  settleHumanUnsettled();
  // A negative count means no doubling. Otherwise it drops by one for each reset: 1 becomes 0 and
  // doubling stays on for the coming hand; 0 means that hand has just ended, so it becomes -1 and
  // doubling is switched off.
  if (GameSettings::DoubleChipCount < 0) {
    DisableDoubleChip();
  } else {
    const bool doubledHandOver = GameSettings::DoubleChipCount == 0;
    GameSettings::DoubleChipCount -= 1;
    if (doubledHandOver) DisableDoubleChip();
  }
  GameSettings::SaveGame();
  // While a doubling is still active, a due interstitial is not shown; the countdown is set to 45
  // instead.
  if (interstitialCountdown <= 0) {
    if (GameSettings::DoubleChipCount < 0)
      MonetizeHelper::sharedMonetizeHelper()->ShowInterstitialAds();
    else
      interstitialCountdown = kInterstitialAfterDoubleChip;
  }
  // An empty wallet is tested before a wish to leave, so a broke player takes the broke exit in
  // either case. Both exits return before anything is prepared for the next deal.
  if (GameSettings::TotalHumanChip <= 0) {
    leaveBroke();
    return;
  }
  if (leaving) {
    moveBack(false);
    return;
  }

  if (jackpotSprite) jackpotSprite->runAction(platform::FadeOut::create(0.25));
  ResetDeckForDealing();
  // Must follow the deck reset: it takes each card's current position as the place where the card
  // will land.
  gatherCardsToPile();
  for (const auto& panel : seatPanels)
    if (panel) panel->NewGameReset();
  if (resultWinSprite && resultWinSprite->isVisible()) {
    resultWinSprite->runAction(platform::FadeOut::create(0.25));
    if (resultWinEcho) resultWinEcho->setVisible(false);
  }
  doCleanTable();
  for (const auto& view : cardViews) {
    if (!view) continue;
    view->ResetTint();
    view->ResetClipped();
  }
  // The fight sound comes after 2.25 seconds and the new hand at 3.25. The cards need at most
  // about 2.55 seconds to fly in, so they have landed by then.
  runAction(platform::Sequence::create(
      {platform::Delay::create(0.25), platform::Delay::create(2.0),
       platform::CallBack::create([this] { fightSoundDelayCallback(); }),
       platform::Delay::create(1.0),
       platform::CallBack::create([this] { resetNewHandDelayCallback(); })}));
}

void GamePlayScene::gatherCardsToPile() {
  platform::RandomEngine& random = platform::RandomEngine::shared();
  const float w = visibleSize.width, h = visibleSize.height, ch = cardSize.height;
  for (const auto& view : cardViews) {
    if (!view) continue;
    const Vec2 pile = view->position();
    const float u = static_cast<float>(random.uniformReal());
    const float v = static_cast<float>(random.uniformReal());
    const float wr = static_cast<float>(random.uniformReal());
    const float r = static_cast<float>(random.uniformReal());
    const float q = static_cast<float>(random.uniformReal());
    // The start lies in an area three screens wide and high around the visible one. If x falls
    // within the screen, as with a width of 1000 and u = 0.5 giving 500, y is pushed above or
    // below it by at least half a card. Otherwise x is already outside, and y may be anything from
    // -h to 2h.
    Vec2 start{3 * w * u - w, 0};
    if (start.x >= 0 && start.x <= w) {
      const bool above = random.uniformInt(0, 1) == 1;
      start.y = above ? h + ch / 2 + (h - ch / 2) * v : -h + (h - ch / 2) * v;
    } else {
      start.y = 3 * h * wr - h;
    }
    // The last stretch takes 0.15 to 0.55 seconds, so the cards drop onto the pile one after
    // another instead of all at once.
    const float last = 0.15f + 0.4f * r;
    const Vec2 middle = GameHelper::getDiffLenghtVecRatio(start, pile, 0.35f + 0.3f * q);
    const int turns = random.uniformInt(2, 5);
    view->setPosition(start);
    view->setOpacity(0);
    view->runAction(platform::Sequence::create(
        {platform::MoveTo::create(2.0, middle), platform::MoveTo::create(last, pile)}));
    view->runAction(platform::FadeIn::create(last + 2.0));
    // Whole turns over the full flight time bring the card back to the angle it started with.
    view->runAction(platform::RotateBy::create(last + 2.0, 360.0 * turns));
  }
}

void GamePlayScene::leaveBroke() {
  // Also reached from resetNewHandDelayCallback. The wallet is set to exactly zero and saved, so
  // no negative amount is kept.
  leaving = true;
  GameSettings::TotalHumanChip = 0;
  GameSettings::SaveGame();
  MonetizeHelper* monetize = MonetizeHelper::sharedMonetizeHelper();
  if (!GameSettings::IsRewardedVideoAdLoaded) monetize->LoadRewardedVideoAd();
  moveBack(true);
}

void GamePlayScene::fightSoundDelayCallback() { WidgetKit::playEffect("Sounds/fight_begin.wav"); }

void GamePlayScene::resetNewHandDelayCallback() {
  InitNewGame();
  setNormalGameSpeed();
  tablePhase = 1;
  // The fan for a full hand of 13 cards is prepared in reverse order, so index 0 holds the last
  // slot.
  humanFanLayout = humanFanSlots(13);
  std::reverse(humanFanLayout.begin(), humanFanLayout.end());
  // Checked again because leaving may have been requested during the seconds since doNewGameReset;
  // the wallet then decides between the two exits.
  if (!leaving) return;
  if (GameSettings::TotalHumanChip <= 0)
    leaveBroke();
  else
    moveBack(false);
}

// ---- Instant win.

void GamePlayScene::onLuckyWinEvent(int seat, std::vector<int> cards) {
  // Copied before the game is told of the win, because the cards outside the winning set are
  // worked out from it further down.
  const std::vector<int> hand = gameState.getPlayerCards(seat);
  gameState.LuckyWinGame();
  clearGameState();
  if (GameSettings::DoubleChipCount >= 0) {
    // The doubled hand is still to be played.
    GameSettings::DoubleChipCount += 1;
  }
  // The win is settled now, in one save: the pot leaves the jackpot and enters the human's
  // money, so that leaving the table or a kill before the show loses nothing;
  // luckywinDelayCallback only shows it. A computer seat's chips live and end with the
  // table and are counted with the show.
  instantWinTotal = jackpot ? jackpot->getTotalChip() : BigInt(0);
  if (seat == 0) {
    GameSettings::MissingMoney += instantWinTotal;
    GameSettings::FirstJackpotForHuman = true;
  }
  if (jackpot) jackpot->ChangeChip(-instantWinTotal);
  GameSettings::SaveGame();
  recordFollowsMoney();

  // Sorting is required by the binary search. The other cards are laid first and the winning ones
  // last: a hand of 3, 7, 9, 12 with 7 and 12 winning is laid as 3, 9, 7, 12. The count of others,
  // here 2, then tells which cards to dim.
  std::sort(cards.begin(), cards.end());
  std::vector<int> laid;
  for (int card : hand)
    if (!std::binary_search(cards.begin(), cards.end(), card)) laid.push_back(card);
  const std::size_t others = laid.size();
  laid.insert(laid.end(), cards.begin(), cards.end());
  DoInterfaceMoveCard(seat, laid);

  GamePlayPlayer* panel = seatPanel(seat);
  if (seat != 0) {
    if (panel) {
      panel->OnActiveTurn(false);
      panel->UpdateRemainCard(0);
    }
  } else {
    // The human's cards now lie on the table, so they must no longer count as held or selected.
    humanCards.clear();
    selectedCards.clear();
  }
  for (std::size_t i = 0; i < others; ++i)
    if (CutSprite* view = cardView(laid[i])) view->TintToDisable(0.25f);

  if (jackpotSprite && panel) {
    jackpotSprite->setSpriteFrame("jackpot.png");
    const platform::Size picture = jackpotSprite->contentSize();
    const platform::Size panelSize = panel->getPanelSize();
    Vec2 point = panel->position();
    if (seat == 0) {
      point.x += 0.5f * panelSize.width + 0.675f * picture.width;
    } else if (seat == 3) {
      point += Vec2(0.25f * panelSize.width + 0.5f * picture.width, 0.5f * picture.height);
    } else {
      point += Vec2(-(0.25f * panelSize.width + 0.5f * picture.width), 0.5f * picture.height);
    }
    jackpotSprite->stopAllActions();
    jackpotSprite->setVisible(true);
    jackpotSprite->setScale(0);
    jackpotSprite->setOpacity(255);
    jackpotSprite->setPosition(point);
    jackpotSprite->runAction(platform::Ease::bounceOut(platform::ScaleTo::create(0.5, 1)));
  }

  // The win is shown after 1 second and the table reset at 9. The cards begin to fade at 8 and are
  // gone at 8.5, just before that reset.
  runAction(platform::Sequence::create(
      {platform::Delay::create(1.0),
       platform::CallBack::create([this, seat] { luckywinDelayCallback(seat); }),
       platform::Delay::create(kInstantWinResetDelay),
       platform::CallBack::create([this] { doNewGameReset(); })}));
  for (const auto& view : cardViews)
    if (view)
      view->runAction(platform::Sequence::create(
          {platform::Delay::create(kInstantWinResetDelay), platform::FadeOut::create(0.5)}));
}

void GamePlayScene::luckywinDelayCallback(int seat) {
  platform::AudioEngine::shared().playEffect("Sounds/jackpot_win.wav");
  // Taking the total out leaves zero for the next instant win. Without a jackpot it was zero from
  // the start. The pot itself was emptied in onLuckyWinEvent, so the jackpot only counts down on
  // screen here.
  const BigInt total = std::exchange(instantWinTotal, BigInt(0));
  if (jackpot) jackpot->CountChip(-total, kJackpotWinSeconds);
  // The human's panel moves the win from MissingMoney into the wallet as it counts.
  if (GamePlayPlayer* panel = seatPanel(seat)) panel->UpdateChip(total, kJackpotWinSeconds);
  WidgetKit::playEffect("Sounds/chip_update.wav");
  GameSettings::SaveGame();
}
