#pragma once
// One seat's result of a scoring event at the table: a chip that pops up, spins and opens a
// strip with the signed amount, then either hands a loss over to the table (which flies
// coins from the payer) or, when ended early, flies to the seat's chip counter and reports
// the amount. Every amount is settled once: a show that has begun to close has handed its
// transfer to the coins of the paying chip, so ending it then reports nothing. The table
// owns one per seat and reuses it for every hand; main thread only.

#include <array>
#include <functional>
#include <string_view>

#include "foundation/BigInt.h"
#include "platform/ClippingNode.h"
#include "platform/DrawNode.h"
#include "platform/LabelTTF.h"
#include "platform/Node.h"
#include "platform/Sprite.h"

class SpinChip : public platform::Node {
 public:
  static constexpr int kIdle = -1;
  static constexpr int kOpening = 0;
  static constexpr int kClosing = 1;

  SpinChip() = default;

  // Unbound members are skipped.
  // A show ended by EndIfRunning has flown to the target: (seat, amount).
  std::function<void(int, BigInt)> chipUpDownCallback;
  // A loss starts to close: (seat, otherSeat, negative amount); once per show.
  std::function<void(int, int, BigInt)> flyCoinCallback;

  // Prepares a show of amount for seat, which deals with otherSeat; target is where an
  // early end flies to, in this node's space.
  void InitChip(BigInt amount, int seat, platform::Vec2 target, int otherSeat);
  // Starts the show: a 0.15 s pop, the strip opens over openSeconds, stays holdSeconds +
  // openSeconds, then closes over openSeconds while the chip turns twice and fades; the
  // show ends 2 x openSeconds after it began to close. Restarting supersedes a running show.
  void ChipExpand(float openSeconds, float holdSeconds);
  // Ends a running show by flying the chip to the target; nothing when not running.
  void EndIfRunning();

  void update(float dt) override;

  const BigInt& amount() const { return amount_; }
  int phase() const { return phase_; }
  // Between ChipExpand and the end of the show.
  bool isShowRunning() const { return running_; }
  platform::Sprite* chipSprite() const { return chipSprite_.get(); }
  platform::Sprite* flyingChip() const { return flyingChip_.get(); }
  platform::Sprite* stripBackground() const { return stripBackground_.get(); }
  platform::LabelTTF* amountLabel() const { return amountLabel_.get(); }
  platform::ClippingNode* clip() const { return clip_.get(); }
  platform::DrawNode* stencil() const { return stencil_.get(); }

  std::string_view typeName() const override { return "SpinChip"; }

 protected:
  void build() override;

 private:
  // The black chip and the minus strip for a loss, the yellow ones otherwise.
  static const char* chipFrame(const BigInt& amount);
  static const char* stripFrame(const BigInt& amount);
  void showAmountText();
  // Shows the strip visibleWidth wide, to the right of the chip's centre.
  void showStrip(float visibleWidth);
  void startClosing();

  BigInt amount_;
  platform::RefPtr<platform::Sprite> chipSprite_;
  platform::RefPtr<platform::Sprite> flyingChip_;
  platform::RefPtr<platform::Sprite> stripBackground_;
  platform::RefPtr<platform::LabelTTF> amountLabel_;
  std::array<platform::Vec2, 4> stencilCorners_{};
  float elapsed_ = 0;  // seconds into the opening or closing
  platform::RefPtr<platform::ClippingNode> clip_;
  platform::RefPtr<platform::DrawNode> stencil_;
  platform::Size stripSize_;
  platform::Size openSize_;  // the fully open strip
  platform::Vec2 target_;
  int phase_ = kIdle;
  int seat_ = -1;
  int otherSeat_ = -1;
  float openSeconds_ = 0.5f;
  bool running_ = false;
  bool closing_ = false;  // the running show has begun to close: its transfer is handed over
};
