#pragma once
// The panel of one seat at the game table: avatar, name, chips, a fan of card backs for the
// cards the seat still holds, and the seat's state (turn, pass badge, thinking dots, frozen
// look, smoke after a hit, and the white flag and cash machine of a computer seat that can
// no longer pay the bet). Chip changes of the human's seat go to the wallet and are saved.
// The table scene creates one per seat and drives it; main thread only.

#include <functional>
#include <string>
#include <vector>

#include "foundation/BigInt.h"
#include "foundation/Player.h"
#include "platform/LabelTTF.h"
#include "platform/Layer.h"
#include "platform/Rect.h"
#include "platform/Sprite.h"
#include "platform/Touch.h"
#include "widgets/ChipLabel.h"
#include "widgets/PaymentMachineAnimation.h"
#include "widgets/PlayerThinkingAnimation.h"

class GamePlayPlayer : public platform::Layer {
 public:
  static constexpr int kMaxCards = 13;
  static constexpr int kNameLabelTag = 1003;

  // side: +1 or -1, the side of the panel that the dots, the badge and the flag use. The
  // name becomes the node's name. For seat 0 chips is the wallet at this moment.
  GamePlayPlayer(Player player, BigInt chips, std::string name, int side);

  // Fired with the seat index in the middle of a tap's bounce; skipped when unbound.
  std::function<void(int)> seatTapCallback;

  // A fresh random stack for a computer seat; the chips label is not refreshed.
  void RandomChip();

  // ---- Turn display.
  void OnActiveTurn(bool think);
  void doHumanInterfaceFinishTurn();
  void ResetNewTurnInterface();
  void DoInterfacePass();
  void DoInterfaceMoveCard(Player record);
  // Copies the record and redraws the card backs of a computer seat (a resumed hand).
  void UpdatePlayer(Player record);

  // ---- Card backs.
  // Shows n card backs fanned out (n above 13 shows 13).
  void UpdateRemainCard(int n);
  void getDealCard();
  void doCollapsedCards(float seconds);
  float getCardScaleFactor() const { return cardScale; }
  void NewGameReset();

  // ---- Chips.
  // A computer seat's chips change by delta; the human's delta moves from
  // GameSettings::MissingMoney into GameSettings::TotalHumanChip and is saved. The label
  // counts by delta over seconds either way.
  void UpdateChip(BigInt delta, float seconds);
  // Where chips and coins fly to, given the panel's position p.
  platform::Vec2 getChipPosition(platform::Vec2 p) const;
  void checkSurrender();
  void CoinHitAnimation();

  // ---- Effects and looks.
  void FullFreeze();
  void setDustEffect();
  void UpdatePlayerInfo();
  void OnLanguageChangeCallback();

  // ---- Input and the payment machine's reports.
  void onSharedTouchBegan(const platform::Touch& touch);
  void printCashReciptCallback();
  void paymentMachineAnimDoneCallback();

  // ---- State for the table and for tests.
  const Player& playerRecord() const { return player; }
  const BigInt& getChips() const { return chips; }
  int getDealtCount() const { return dealtCount; }
  bool isNewRound() const { return newRound; }
  platform::Size getPanelSize() const { return panelSize; }
  platform::Rect getTapRect() const { return tapRect; }
  ChipLabel* getChipLabel() const { return chipLabel.get(); }
  platform::LabelTTF* getNameLabel() const { return nameLabel.get(); }
  platform::Sprite* getAvatarSprite() const { return avatarSprite.get(); }
  platform::Sprite* getBackground() const { return background.get(); }
  platform::Sprite* getShadowSprite() const { return shadowSprite.get(); }
  platform::Sprite* getActiveSprite() const { return activeSprite.get(); }
  platform::Sprite* getPassBadge() const { return passBadge.get(); }
  platform::Sprite* getFreezeBackground() const { return freezeBackground.get(); }
  platform::Sprite* getFrozenBlock() const { return frozenBlock.get(); }
  platform::Sprite* getDustSprite() const { return dustSprite.get(); }
  platform::Sprite* getWhiteFlag() const { return whiteFlag.get(); }
  const std::vector<platform::RefPtr<platform::Sprite>>& getCardBacks() const { return cardBacks; }
  PlayerThinkingAnimation* getThinkingDots() const { return thinkingDots.get(); }
  PaymentMachineAnimation* getPaymentMachine() const { return paymentMachine.get(); }
  platform::Vec2 getCollapsePoint() const { return collapsePoint; }

 protected:
  void build() override;

 private:
  bool isHuman() const { return player.seatIndex == 0; }
  void showTurnLook(bool active);
  void showPassBadge(platform::RefPtr<platform::Action> animation);
  void tintAvatarAndCards(float seconds, platform::Color3B colour);
  float fittedNameScale(bool checkHeight) const;

  Player player;
  BigInt chips;
  float cardScale = 1.0f;
  platform::RefPtr<platform::Sprite> shadowSprite;
  platform::RefPtr<platform::Sprite> activeSprite;
  platform::RefPtr<platform::Sprite> passBadge;
  platform::RefPtr<ChipLabel> chipLabel;
  std::vector<platform::RefPtr<platform::Sprite>> cardBacks;
  std::vector<platform::RefPtr<platform::Node>> pulseNodes;
  int dealtCount = 0;
  platform::RefPtr<PlayerThinkingAnimation> thinkingDots;
  int side;
  bool newRound = false;
  platform::Vec2 fanCentre;
  platform::Vec2 fanLeft;
  platform::Vec2 fanRight;
  platform::Vec2 collapsePoint;
  platform::RefPtr<platform::Sprite> frozenBlock;
  platform::RefPtr<platform::Sprite> freezeBackground;
  platform::RefPtr<platform::Sprite> avatarSprite;
  platform::RefPtr<platform::LabelTTF> nameLabel;
  platform::Rect tapRect;
  platform::Size panelSize;
  platform::RefPtr<PaymentMachineAnimation> paymentMachine;
  platform::RefPtr<platform::Sprite> whiteFlag;
  platform::RefPtr<platform::Sprite> dustSprite;
  platform::RefPtr<platform::Sprite> background;
};
