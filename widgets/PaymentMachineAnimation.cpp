/*
 * Runs a timed show in which a turning clock counts down to a receipt sliding out of a screen. The
 * end of each clock loop raises loopCount_, and passing the requested number starts the slide.
 * During the slide the same counter holds a large negative value, which blocks a second print
 * while the clock goes on turning. The end of the show tells the owner, then puts clock, counter
 * and receipt back for the next start.
 */
#include "widgets/PaymentMachineAnimation.h"

#include "foundation/GameSettings.h"
#include "platform/ActionInstant.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "widgets/EffectKit.h"
#include "widgets/WidgetKit.h"

using platform::RefPtr;

namespace {

constexpr int kClockFrames = 17;
constexpr double kClockFrameSeconds = 0.1;
constexpr double kFadeInSeconds = 0.5;
constexpr double kReceiptShownSeconds = 1.0;

std::string screenFrame() { return GameSettings::GetLanguageFilepath("payment_machine_screen"); }

}  // namespace

void PaymentMachineAnimation::build() {
  // The machine's own fade reaches its pictures.
  setCascadeOpacityEnabled(true);

  RefPtr<platform::Sprite> background = WidgetKit::frameSprite("payment_machine_background.png");
  background->setPosition(0, 0);
  addChild(background, 0);

  screenSprite_ = WidgetKit::frameSprite(screenFrame());
  // Raised by a part of its own height: a screen 200 high sits at y = 55.
  screenSprite_->setPosition(0, 0.275f * screenSprite_->contentSize().height);
  addChild(screenSprite_, 1);

  receiptSprite_ = WidgetKit::frameSprite("payment_machine_cash_recipt.png");
  // The receipt waits at the screen's position, drawn behind it because of its lower order.
  receiptSprite_->setPosition(screenSprite_->position());
  addChild(receiptSprite_, 0);

  // The clock turns for ever, held paused while the machine rests.
  clockSprite_ = EffectKit::loopingSprite("clock_%d.png", kClockFrames, kClockFrameSeconds, {},
                                          [this] { clockAnimDoneCallback(); });
  clockSprite_->setVisible(true);
  clockSprite_->setScale(0.35f);
  // The offset uses a factor of 0.35, not the final scale of 0.25: a content height of 200 adds
  // 0.175 * 70 = 12.25 to the screen's y.
  clockSprite_->setPosition(
      0, screenSprite_->positionY() + 0.175f * (0.35f * clockSprite_->contentSize().height));
  clockSprite_->setScale(0.25f);
  addChild(clockSprite_, 2);

  setContentSize(background->contentSize());
}

// Leaves loopCount_ alone; cashreciptDoneCallback has set it back to 0 after the last show.
void PaymentMachineAnimation::StartAnimation(int loops, float receiptSeconds) {
  loops_ = loops;
  receiptSeconds_ = receiptSeconds;
  setVisible(true);
  // Null if the machine is started before it is built.
  if (clockSprite_) clockSprite_->resume();
  // The fade needs to begin from fully transparent.
  setOpacity(0);
  runAction(platform::FadeIn::create(kFadeInSeconds));
}

void PaymentMachineAnimation::LanguageChange() {
  if (screenSprite_) screenSprite_->setSpriteFrame(screenFrame());
}

void PaymentMachineAnimation::clockAnimDoneCallback() {
  ++loopCount_;
  // With loops = 3 the first three ends return here and the fourth prints. A full clock loop takes
  // 17 * 0.1 = 1.7 s.
  if (loopCount_ <= loops_) return;
  if (reciptPrintCallback) reciptPrintCallback();
  // Counting restarts from -100, so with loops = 3 the next print would need 104 more loop ends,
  // about 177 s. The slide and the pause after it must take less than that.
  loopCount_ = kPrinting;
  // Slides up by 0.925 of the screen's height: 185 for a screen 200 high.
  receiptSprite_->runAction(platform::Sequence::create(
      {platform::MoveTo::create(
           receiptSeconds_,
           {0, receiptSprite_->positionY() + 0.925f * screenSprite_->contentSize().height}),
       platform::Delay::create(kReceiptShownSeconds),
       platform::CallBack::create([this] { cashreciptDoneCallback(); })}));
}

void PaymentMachineAnimation::cashreciptDoneCallback() {
  // The handler runs before the reset below, so a show started from inside it would be paused and
  // hidden again.
  if (machineDoneCallback) machineDoneCallback();
  // Stops the loop ends from counting while the machine is hidden.
  clockSprite_->pause();
  loopCount_ = 0;
  receiptSprite_->setPosition(screenSprite_->position());
  setVisible(false);
}
