/*
 * Builds the seat's nodes once, then changes them through short actions and visibility switches
 * while keeping the player record and chips beside them. Methods that touch the nodes use them
 * without a null check, so build must have run first. Card counts end in UpdateRemainCard, which
 * lays out the backs from the fan points stored by build. UpdateChip can lead to checkSurrender,
 * which starts the payment machine; its done callback returns to UpdateChip with the new stack.
 * Seat 0 is the human, whose money is kept in GameSettings and who neither passes nor surrenders
 * here.
 */
#include "widgets/GamePlayPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "foundation/GameHelper.h"
#include "foundation/GameSettings.h"
#include "platform/ActionInstant.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/AudioEngine.h"
#include "platform/Director.h"
#include "platform/Ease.h"
#include "platform/RandomEngine.h"
#include "widgets/EffectKit.h"
#include "widgets/WidgetKit.h"

using namespace platform;

namespace {

constexpr Color3B kFrozenTint{128, 255, 255};
constexpr Color3B kChipsColour{0, 174, 239};
constexpr float kRadiansToDegrees = 57.29578f;
constexpr int kSurrenderLoops = 2;
constexpr float kReceiptSeconds = 5.0f;
constexpr float kBadgeSeconds = 0.25f;
constexpr float kResetFadeSeconds = 0.25f;

std::string avatarFile(int seat) {
  return WidgetKit::numberedName("players/avatar_%d.png", GameSettings::PlayerAvatars[seat]);
}

// Language 1 selects the English badge; every other value falls back to the Vietnamese one.
const char* passBadgeFrame() {
  return GameSettings::SelectedLanguage == 1 ? "game_state_pass_en.png" : "game_state_pass_vi.png";
}

}  // namespace

GamePlayPlayer::GamePlayPlayer(Player player, BigInt chips, std::string name, int side)
    : player(std::move(player)), chips(std::move(chips)), side(side) {
  setName(std::move(name));
}

void GamePlayPlayer::build() {
  const float fontScale = Director::shared().contentScaleFactor();

  avatarSprite = WidgetKit::pictureSprite(avatarFile(player.seatIndex));
  avatarSprite->setAnchorPoint({0.5f, 0.2f});
  avatarSprite->setPosition(0, 0);
  addChild(avatarSprite, 0);
  const float A = avatarSprite->contentSize().height;

  dustSprite = WidgetKit::pictureSprite("players/avatar_smoke.png");
  dustSprite->setPosition(0, 0.3f * dustSprite->contentSize().height);
  dustSprite->setVisible(false);
  addChild(dustSprite, 0);

  background = WidgetKit::frameSprite("player_info_bkgr.png");
  background->setAnchorPoint({0.5f, 1.0f});
  background->setPosition(0, 0);
  addChild(background, 1);
  // Nodes put in pulseNodes are the ones CoinHitAnimation bounces; the others stay still when
  // coins land.
  pulseNodes.push_back(background);
  panelSize = background->contentSize();
  const float W = panelSize.width;
  const float H = panelSize.height;

  shadowSprite = WidgetKit::frameSprite("player_info_bkgr_shadow.png");
  shadowSprite->setPosition(0, -0.5f * H);
  addChild(shadowSprite, 0);

  activeSprite = WidgetKit::frameSprite("player_info_bkgr_active.png");
  activeSprite->setPosition(0, -0.5f * H);
  activeSprite->setVisible(false);
  addChild(activeSprite, 0);

  RefPtr<Sprite> nameChipLine = WidgetKit::frameSprite("name_chip_line.png");
  nameChipLine->setPosition(0, -0.5f * H);
  addChild(nameChipLine, 1);
  pulseNodes.push_back(nameChipLine);

  nameLabel = LabelTTF::create(name(), "fonts/times.ttf", 25 * fontScale);
  nameLabel->setColor(Color3B::white());
  nameLabel->setAnchorPoint({0.5f, 0.5f});
  nameLabel->setPosition(0, -0.25f * H);
  nameLabel->setScale(fittedNameScale(true));
  addChild(nameLabel, 1, kNameLabelTag);
  pulseNodes.push_back(nameLabel);

  // Appended, not "literal" + string: GCC 12 at -O3 warns of a false overlap.
  RefPtr<LabelTTF> chipsText = LabelTTF::create(std::string("$").append(chips.toChipFormat()),
                                                "fonts/times.ttf", 20 * fontScale);
  chipsText->setColor(kChipsColour);
  const Size chipsSize = chipsText->contentSize();
  // Shrinks a long amount to three quarters of the panel and never enlarges: with W = 200, a text
  // 300 wide gets 150 / 300 = 0.5.
  chipsText->setScale(chipsSize.width > 0.75f * W ? 0.75f * W / chipsSize.width : 1.0f);
  chipLabel = makeRef<ChipLabel>(chipsText, chips);
  chipLabel->setAnchorPoint({0.5f, 0.5f});
  chipLabel->setPosition(0, -0.75f * H);
  chipLabel->SetMaxTextSize({0.75f * W, chipsSize.height});
  addChild(chipLabel, 1);
  pulseNodes.push_back(chipLabel);

  const std::string cardBackFrame = WidgetKit::numberedName("card_back_%d.png", GameSettings::SelectedCardback);
  for (int i = 0; i < kMaxCards; ++i) {
    RefPtr<Sprite> back = WidgetKit::frameSprite(cardBackFrame);
    // Makes a back three quarters of the panel's height, whatever the picture's size: with H = 100
    // and a picture 150 high the scale is 0.5. The fan spacing and y0 below depend on this value.
    cardScale = 0.75f * H / back->contentSize().height;
    back->setScale(cardScale);
    back->setVisible(false);
    addChild(back, 0);
    // All kMaxCards backs are made here and later only shown or hidden, so the calls to front()
    // can rely on a non-empty list.
    cardBacks.push_back(back);
  }
  const Size cardBackSize = cardBacks.front()->contentSize();

  thinkingDots = makeRef<PlayerThinkingAnimation>(side);
  thinkingDots->setPosition(side == 1 ? 0.35f * W : -0.35f * W, 0.5f * A);
  addChild(thinkingDots, 0);
  thinkingDots->End();

  passBadge = WidgetKit::frameSprite(passBadgeFrame());
  passBadge->setVisible(false);
  // The badge shares the dots' position, and its anchor near the inner edge makes it extend
  // outwards: to the right for side 1, to the left otherwise.
  passBadge->setAnchorPoint(side == 1 ? Vec2{0.1f, 0.5f} : Vec2{0.9f, 0.5f});
  passBadge->setPosition(thinkingDots->position());
  addChild(passBadge, 0);

  freezeBackground = WidgetKit::frameSprite("player_info_bkgr_freeze.png");
  freezeBackground->setPosition(0, -0.5f * H);
  freezeBackground->setVisible(false);
  addChild(freezeBackground, 1);

  frozenBlock = WidgetKit::frameSprite("player_frozen_block.png");
  frozenBlock->setOpacity(176);
  frozenBlock->setPosition(0, 0.85f * 0.5f * A);
  frozenBlock->setVisible(false);
  addChild(frozenBlock, 0);

  paymentMachine = makeRef<PaymentMachineAnimation>();
  paymentMachine->setPosition(0, 0);
  addChild(paymentMachine, 10);
  paymentMachine->setVisible(false);
  // The machine reports back through these two callbacks; the second one ends a surrender, so
  // without it the flag would stay up and block further checks.
  paymentMachine->reciptPrintCallback = [this] { printCashReciptCallback(); };
  paymentMachine->machineDoneCallback = [this] { paymentMachineAnimDoneCallback(); };

  // Waves for ever, but starts paused and hidden.
  whiteFlag = EffectKit::loopingSprite("white_flag_%d.png", 10, 0.1, nullptr, nullptr);
  const float flagX = 0.75f * whiteFlag->contentSize().width;
  // The flag's side follows the seat, not the side member: seat 1 has it on the left, other seats
  // on the right.
  whiteFlag->setPosition(player.seatIndex == 1 ? -flagX : flagX, 0);
  addChild(whiteFlag, 10);

  const float y0 = -0.15f * cardBackSize.height * cardScale;
  fanLeft = {-0.25f * W, y0};
  fanRight = {0.25f * W, y0};
  fanCentre = {0, -0.5f * W};
  const float radius = std::hypot(fanLeft.x - fanCentre.x, fanLeft.y - fanCentre.y);
  // The top of the circle through both fan ends, where the backs gather. With W = 200 and H = 100,
  // y0 is -11.25, the centre is (0, -100), the radius is about 101.9 and the point is about (0,
  // 1.9).
  collapsePoint = {0, -0.5f * W + radius};

  background->runAction(TintTo::create(1.0, kFrozenTint));
  setContentSize({W, H + A});
  // In the panel's own coordinates: the info panel hangs from y = 0 down to -H, and the area
  // reaches as far again upwards over the avatar.
  tapRect = Rect(-0.5f * W, -H, W, 2 * H);
}

// Width is tested first and settles the scale alone; height counts only for a name that is narrow
// enough. With W = 200, a name 250 wide gets 160 / 250 = 0.64.
float GamePlayPlayer::fittedNameScale(bool checkHeight) const {
  const Size size = nameLabel->contentSize();
  const float W = panelSize.width;
  const float H = panelSize.height;
  if (size.width > 0.8f * W) return 0.8f * W / size.width;
  if (checkHeight && size.height > 0.35f * H) return 0.35f * H / size.height;
  return 1.0f;
}

void GamePlayPlayer::RandomChip() {
  const int mode = GameSettings::FavoriteGameMode;
  RandomEngine& random = RandomEngine::shared();
  const int bets = random.uniformInt(GameSettings::MinRDBLs[mode], GameSettings::MaxRDBLs[mode]);
  // The stack starts as a whole number of bet limits, drawn from the range of the selected game
  // mode.
  chips = GameSettings::SelectedBetLimit * bets;
  // Loose change on top of the bets: 4 digits per limb of the stack, plus one.
  const std::size_t digits = 4 * chips.limbs.size() + 1;
  std::string change;
  for (std::size_t i = 0; i < digits; ++i) {
    change.push_back(static_cast<char>('0' + random.uniformInt(0, 9)));
  }
  chips += BigInt(change);
}

void GamePlayPlayer::showTurnLook(bool active) {
  shadowSprite->setVisible(!active);
  activeSprite->setVisible(active);
}

void GamePlayPlayer::OnActiveTurn(bool think) {
  // Ends the new-round state, so a pass after this turn begins is a lasting one.
  newRound = false;
  showTurnLook(true);
  if (think) thinkingDots->Reset();
}

void GamePlayPlayer::doHumanInterfaceFinishTurn() { showTurnLook(false); }

// Lifts a lasting pass at the start of a round. newRound then stays set until the seat's next
// OnActiveTurn.
void GamePlayPlayer::ResetNewTurnInterface() {
  newRound = true;
  if (player.playerState == PlayerState::Passed) {
    player.playerState = PlayerState::Playing;
    passBadge->setVisible(false);
  }
}

void GamePlayPlayer::showPassBadge(RefPtr<Action> animation) {
  // A pop or a fade still running would undo the new look.
  passBadge->stopAllActions();
  passBadge->setVisible(true);
  // NewGameReset may have faded the badge to opacity 0 without hiding it, so the opacity is
  // restored along with visibility.
  passBadge->setOpacity(255);
  passBadge->setScale(0);
  passBadge->runAction(std::move(animation));
}

void GamePlayPlayer::DoInterfacePass() {
  if (isHuman()) return;
  // While newRound is set the badge only flashes, for 3 * 0.25 = 0.75 seconds, and playerState is
  // left alone. Otherwise the seat becomes Passed and the badge stays until ResetNewTurnInterface.
  if (newRound) {
    showPassBadge(Sequence::create({ScaleTo::create(kBadgeSeconds, 1), Delay::create(kBadgeSeconds),
                                    ScaleTo::create(kBadgeSeconds, 0)}));
    return;
  }
  player.playerState = PlayerState::Passed;
  showPassBadge(ScaleTo::create(kBadgeSeconds, 1));
}

void GamePlayPlayer::DoInterfaceMoveCard(Player record) {
  player = std::move(record);
  showTurnLook(false);
  // Counted from player, because record has been moved from.
  UpdateRemainCard(static_cast<int>(player.cards.size()));
  thinkingDots->End();
}

void GamePlayPlayer::UpdatePlayer(Player record) {
  player = std::move(record);
  // The human's cards lie face up in its hand, never as backs at its seat.
  UpdateRemainCard(isHuman() ? 0 : static_cast<int>(player.cards.size()));
}

// Redraws from scratch: all backs are hidden first, so a smaller count leaves no leftovers and
// zero or a negative count shows none. Position and rotation are set anew for each back shown,
// which also undoes an earlier collapse that has finished.
void GamePlayPlayer::UpdateRemainCard(int n) {
  for (const RefPtr<Sprite>& back : cardBacks) back->setVisible(false);
  n = std::min(n, kMaxCards);
  if (n <= 0) return;
  const float width = cardScale * 0.5f * cardBacks.front()->contentSize().width;
  const std::vector<PositonAndAngle> places =
      GameHelper::getFanPosAnglePPO(fanLeft, fanRight, fanCentre, n, width);
  // The second bound guards the index in case the helper returns fewer places than asked for.
  for (int i = 0; i < n && i < static_cast<int>(places.size()); ++i) {
    cardBacks[i]->setVisible(true);
    cardBacks[i]->setPosition(places[i].position);
    // The helper's angles are in radians and the node wants degrees: 0.1 becomes about 5.73.
    cardBacks[i]->setRotation(places[i].angle * kRadiansToDegrees);
  }
}

// The fan is laid out again for each dealt card, so the third card moves the first two as well.
// NewGameReset must zero dealtCount before the next deal.
void GamePlayPlayer::getDealCard() {
  dealtCount += 1;
  UpdateRemainCard(dealtCount);
}

void GamePlayPlayer::doCollapsedCards(float seconds) {
  for (const RefPtr<Sprite>& back : cardBacks) {
    // Two separate actions, so each back slides and straightens at the same time; hidden backs
    // move too.
    back->runAction(MoveTo::create(seconds, collapsePoint));
    back->runAction(RotateTo::create(seconds, 0));
  }
}

void GamePlayPlayer::tintAvatarAndCards(float seconds, Color3B colour) {
  avatarSprite->runAction(TintTo::create(seconds, colour));
  for (const RefPtr<Sprite>& back : cardBacks) back->runAction(TintTo::create(seconds, colour));
}

void GamePlayPlayer::NewGameReset() {
  dealtCount = 0;
  // The fades lower the opacity but leave the nodes visible, so whatever shows them again must
  // also set their opacity, as FullFreeze and showPassBadge do.
  if (frozenBlock->isVisible()) frozenBlock->runAction(FadeOut::create(kResetFadeSeconds));
  if (freezeBackground->isVisible()) {
    freezeBackground->runAction(FadeOut::create(kResetFadeSeconds));
    tintAvatarAndCards(kResetFadeSeconds, Color3B::white());
  }
  if (passBadge->isVisible()) passBadge->runAction(FadeOut::create(kResetFadeSeconds));
  showTurnLook(false);
}

void GamePlayPlayer::UpdateChip(BigInt delta, float seconds) {
  if (isHuman()) {
    // The amount moves from the unsettled result into the wallet: their sum stays.
    GameSettings::TotalHumanChip += delta;
    GameSettings::MissingMoney -= delta;
    GameSettings::SaveGame();
  } else {
    // The label gets the total from before the change, because UpdateChip below then counts it by
    // delta. Adding delta to chips first would count it twice on the label.
    chipLabel->UpdateTotalChip(chips);
    chips += delta;
  }
  chipLabel->UpdateChip(std::move(delta), seconds);
  // A visible flag means a surrender is already running, so the machine is not started a second
  // time.
  if (!whiteFlag->isVisible()) checkSurrender();
}

// Keeps x and drops to the chips line at -0.75 H: for p = (300, 200) and H = 100 the result is
// (300, 125).
Vec2 GamePlayPlayer::getChipPosition(Vec2 p) const { return {p.x, p.y + chipLabel->positionY()}; }

void GamePlayPlayer::checkSurrender() {
  // A stack equal to the bet limit can still pay, so only a smaller one surrenders.
  if (chips >= GameSettings::SelectedBetLimit || isHuman()) return;
  paymentMachine->StartAnimation(kSurrenderLoops, kReceiptSeconds);
  EffectKit::wake(*whiteFlag);
  WidgetKit::playEffect("Sounds/atm_ding.wav");
  // The new stack is in chips at once, but the label keeps the old amount until the machine is
  // done.
  RandomChip();
}

void GamePlayPlayer::printCashReciptCallback() {
  WidgetKit::playEffect("Sounds/atm-withdrawal.wav");
}

void GamePlayPlayer::paymentMachineAnimDoneCallback() {
  BigInt fresh = chips;
  // Emptying the stack first lets UpdateChip count the label from 0 up to the fresh amount and
  // leaves chips where it was: 0 + 5000 = 5000.
  chips = 0;
  UpdateChip(std::move(fresh), 1.0f);
  // Parked only after UpdateChip, whose surrender check is skipped while the flag is visible.
  EffectKit::park(*whiteFlag);
  WidgetKit::playEffect("Sounds/chip_update.wav");
}

void GamePlayPlayer::CoinHitAnimation() {
  RandomEngine& random = RandomEngine::shared();
  auto draw = [&random] { return static_cast<float>(random.uniformReal()); };
  for (const RefPtr<Node>& node : pulseNodes) {
    // The name returns to its width-fitted scale, even when it showed at 1 before.
    const float rest =
        node == nameLabel ? 0.8f * panelSize.width / nameLabel->contentSize().width : 1.0f;
    // Peak and timings are drawn per node, so the parts bounce out of step: from a rest of 1 the
    // peak lies between 1.05 and 1.15, and each half takes 0.05 to 0.15 seconds.
    const float peak = rest + 0.05f + 0.1f * draw();
    const float upSeconds = 0.05f + 0.1f * draw();
    const float downSeconds = 0.05f + 0.1f * draw();
    node->runAction(
        Sequence::create({ScaleTo::create(upSeconds, peak), ScaleTo::create(downSeconds, rest)}));
  }
}

void GamePlayPlayer::FullFreeze() {
  AudioEngine::shared().playEffect("Sounds/freeze.wav");
  tintAvatarAndCards(1.0f, kFrozenTint);
  freezeBackground->setVisible(true);
  freezeBackground->setOpacity(0);
  freezeBackground->runAction(FadeIn::create(1.0));
  // A fade-out from NewGameReset may still be running and would pull against the new fade.
  frozenBlock->stopAllActions();
  frozenBlock->setVisible(true);
  frozenBlock->setOpacity(0);
  frozenBlock->runAction(FadeTo::create(1.0, 128));
}

void GamePlayPlayer::setDustEffect() {
  // A second hit restarts the smoke rather than being hidden by the first one's end.
  dustSprite->stopAllActions();
  dustSprite->setVisible(true);
  dustSprite->setOpacity(0);
  dustSprite->runAction(Sequence::create(
      {FadeIn::create(0.5), Delay::create(3.0), FadeOut::create(2.0), Hide::create()}));
}

void GamePlayPlayer::UpdatePlayerInfo() {
  avatarSprite->setTexture(avatarFile(player.seatIndex));
  nameLabel->setString(GameSettings::PlayerNames[player.seatIndex]);
  // Measured after setString, since the scale depends on the new text; only the width is fitted
  // here, unlike in build.
  nameLabel->setScale(fittedNameScale(false));
}

void GamePlayPlayer::OnLanguageChangeCallback() { passBadge->setSpriteFrame(passBadgeFrame()); }

void GamePlayPlayer::onSharedTouchBegan(const Touch& touch) {
  if (!isVisible() || !tapRect.containsPoint(convertToNodeSpace(touch.location()))) return;
  // The callback comes after the 0.25 second swell, and seatTapCallback is tested at that moment,
  // not at the touch. The click sound below does not wait for it.
  runAction(Sequence::create({Ease::backIn(ScaleTo::create(0.25, 1.025)), CallBack::create([this] {
                                if (seatTapCallback) seatTapCallback(player.seatIndex);
                              }),
                              Ease::backOut(ScaleTo::create(0.25, 1))}));
  WidgetKit::playButtonClick();
}
