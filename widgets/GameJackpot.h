#pragma once
// The jackpot of the current level on the game table. It owns the jackpot's value: every
// change is written to GameSettings::TotalGameJackpots and saved at once, then counted on
// its label. Created once by the table scene, which feeds and pays it during settlement;
// main thread only.

#include "foundation/BigInt.h"
#include "platform/Node.h"
#include "platform/Sprite.h"
#include "widgets/ChipLabel.h"

class GameJackpot : public platform::Node {
 public:
  GameJackpot() = default;

  // The jackpot of the selected level.
  BigInt getTotalChip() const;
  // Adds delta (negative pays out), saves the settings, then counts the label by delta over
  // seconds. Never checked against 0.
  void UpdateChip(BigInt delta, float seconds);
  // The two halves of UpdateChip, for a change settled now and shown later: ChangeChip adds
  // delta and saves, leaving the label; CountChip counts the label and changes nothing else.
  void ChangeChip(const BigInt& delta);
  void CountChip(BigInt delta, float seconds);

  ChipLabel* amountLabel() const { return chipLabel.get(); }
  platform::Sprite* backgroundSprite() const { return background.get(); }

 protected:
  void build() override;

 private:
  platform::RefPtr<platform::Sprite> background;
  platform::RefPtr<ChipLabel> chipLabel;
};
