#include <utility>

#include "foundation/GameSettings.h"
#include "table/GamePlayScene.h"
#include "widgets/WidgetKit.h"

// The human's money is the wallet plus GameSettings::MissingMoney. A result enters that sum
// once, when it is announced (added to MissingMoney and saved); the human's seat panel only
// moves amounts from MissingMoney into the wallet. So a table left, stopped or replayed in
// any order of chip and coin events keeps the human's total right, and the next scene that
// finds MissingMoney not 0 completes the wallet with it.

namespace {

constexpr float kChipCountSeconds = 1.0f;
constexpr int kFlyCoinZ = 2048;

}  // namespace

void GamePlayScene::addHumanUnsettled(const BigInt& amount) {
  GameSettings::MissingMoney += amount;
  GameSettings::SaveGame();
}

void GamePlayScene::announceHumanHandResult() {
  if (humanHandResultAnnounced) {
    GameSettings::SaveGame();
    return;
  }
  humanHandResultAnnounced = true;
  BigInt result = GameSettings::SelectedBetLimit *
                  BigInt(gameState.getPlayerEndGamePoint(0) + gameState.getPlayerDeathCardPoint(0));
  // The bonus of a doubled hand is the human's as soon as the result is: announced with it,
  // a table left or stopped before the coins fly keeps it. Nothing is paid to the human after
  // this result, so the doubling is used up in the same save: a table left or stopped before
  // the reset between hands does not double another hand with it.
  if (GameSettings::DoubleChipCount == 0) {
    handResultDoubled = true;
    result += handResultBonus();
    GameSettings::DoubleChipCount = -1;
  }
  addHumanUnsettled(result);
}

bool GamePlayScene::paysHumanTwice() const {
  return GameSettings::DoubleChipCount == 0 || handResultDoubled;
}

void GamePlayScene::settleHumanUnsettled() {
  humanHandResultAnnounced = false;
  handResultDoubled = false;
  if (GameSettings::MissingMoney == 0) return;
  if (GamePlayPlayer* human = seatPanel(0)) {
    human->UpdateChip(GameSettings::MissingMoney, kChipCountSeconds);
    return;
  }
  GameSettings::TotalHumanChip += GameSettings::MissingMoney;
  GameSettings::MissingMoney = 0;
  GameSettings::SaveGame();
}

void GamePlayScene::onFlyCoinAnimEventCallback(int seat, int otherSeat, BigInt amount) {
  GamePlayPlayer* payer = seatPanel(seat);
  if (!payer) return;
  payer->UpdateChip(amount, kChipCountSeconds);
  WidgetKit::playEffect("Sounds/chip_update.wav");
  GamePlayPlayer* receiver = seatPanel(otherSeat);
  if (!receiver) return;

  const platform::Vec2 chipPoint = receiver->getChipPosition(receiver->position());
  FlyCoinAnimation* flight = getFlyCoinNotInUse();
  flight->SetAnimationPos(payer->position(), chipPoint);
  flight->TargetPlayer(seat, otherSeat, amount);
  flight->StartAnimation();

  // A doubled hand pays the human a second time, from the x2 badge.
  if (otherSeat == 0 && seat >= 0 && static_cast<std::size_t>(seat) < resultChipDoubled.size() &&
      std::exchange(resultChipDoubled[seat], false))
    startDoubleChipFlight(amount);
}

void GamePlayScene::startDoubleChipFlight(const BigInt& amount) {
  GamePlayPlayer* human = seatPanel(0);
  if (!human) return;
  const platform::Vec2 chipPoint = human->getChipPosition(human->position());
  FlyCoinAnimation* bonus = getFlyCoinNotInUse();
  bonus->SetAnimationPos(doubleChipBadge ? doubleChipBadge->position() : chipPoint, chipPoint);
  bonus->TargetPlayer(-1, 0, amount);
  bonus->StartAnimation();
}

void GamePlayScene::onChipUpDownEvent(int seat, BigInt amount) {
  if (GamePlayPlayer* panel = seatPanel(seat))
    panel->UpdateChip(std::move(amount), kChipCountSeconds);
  GameSettings::SaveGame();
}

void GamePlayScene::onFlyCoinHitTargetEventCallback(int seat, BigInt amount) {
  if (GamePlayPlayer* panel = seatPanel(seat))
    panel->UpdateChip(std::move(amount), kChipCountSeconds);
  WidgetKit::playEffect("Sounds/chip_update.wav");
}

void GamePlayScene::onFlyCoinHitEventCallback(int seat) {
  if (GamePlayPlayer* panel = seatPanel(seat)) panel->CoinHitAnimation();
}

FlyCoinAnimation* GamePlayScene::getFlyCoinNotInUse() {
  for (const auto& flight : flyCoinPool)
    if (!flight->IsInUse()) return flight.get();
  return createNewFlyCoin();
}

FlyCoinAnimation* GamePlayScene::createNewFlyCoin() {
  auto flight = platform::makeRef<FlyCoinAnimation>();
  flight->coinHitCallback = [this](int seat) { onFlyCoinHitEventCallback(seat); };
  flight->amountArrivedCallback = [this](int seat, BigInt amount) {
    onFlyCoinHitTargetEventCallback(seat, std::move(amount));
  };
  addChild(flight, kFlyCoinZ);
  flyCoinPool.push_back(flight);
  return flight.get();
}
