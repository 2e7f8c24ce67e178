/*
 * Shows a signed amount on a chip that pops up and opens a clipped strip beside it. InitChip
 * stores the values, and ChipExpand runs a timed sequence on chipSprite_ that moves phase_ from
 * idle to opening and later to closing; update reads phase_ and redraws the strip's width. The
 * amount leaves by one of two ways: startClosing reports a loss through flyCoinCallback, or
 * EndIfRunning, called before closing, sends flyingChip_ to the target and reports through
 * chipUpDownCallback.
 */
#include "widgets/SpinChip.h"

#include <algorithm>

#include "platform/ActionInstant.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/Director.h"
#include "platform/Ease.h"
#include "widgets/WidgetKit.h"

using platform::CallBack;
using platform::Delay;
using platform::RotateBy;
using platform::Sequence;
using platform::Vec2;

namespace {

constexpr double kPopSeconds = 0.15;
constexpr double kLandingSeconds = 0.15;
constexpr platform::Color4F kStencilGreen{0, 1, 0, 1};

}  // namespace

// Zero counts as a gain here and in stripFrame: only an amount below 0 gets the loss pictures.
const char* SpinChip::chipFrame(const BigInt& amount) {
  return amount < 0 ? "chip_black.png" : "chip_yellow.png";
}

const char* SpinChip::stripFrame(const BigInt& amount) {
  return amount < 0 ? "chip_sub_background.png" : "chip_plus_background.png";
}

void SpinChip::build() {
  scheduleUpdate();
  chipSprite_ = WidgetKit::frameSprite(chipFrame(amount_));
  flyingChip_ = WidgetKit::frameSprite(chipFrame(amount_));
  stripBackground_ = WidgetKit::frameSprite(stripFrame(amount_));
  stripBackground_->setAnchorPoint({0, 0.5f});

  amountLabel_ = platform::LabelTTF::create("", "fonts/times.ttf",
                                            18 * platform::Director::shared().contentScaleFactor());
  amountLabel_->setColor(platform::Color3B::white());
  amountLabel_->setAnchorPoint({0, 0.5f});
  // Must be set before showAmountText, which aligns the label in it and in turn sets openSize_ for
  // the clip below.
  stripSize_ = stripBackground_->contentSize();
  showAmountText();

  addChild(flyingChip_, 1);
  addChild(chipSprite_, 1);
  flyingChip_->setVisible(false);

  stencil_ = platform::DrawNode::create();
  clip_ = platform::ClippingNode::create(stencil_);
  clip_->setContentSize(openSize_);
  clip_->addChild(stripBackground_, 0);
  clip_->addChild(amountLabel_, 0);
  addChild(clip_, 0);

  chipSprite_->setVisible(false);
  clip_->setVisible(false);
  setContentSize(chipSprite_->contentSize());
}

// Aligns the label to the strip's right end, a quarter chip in, and sizes the open strip to fit.
// With a strip 200 wide, a chip of 40 and a label of 60, the label starts at 130 and the open
// width is 90: the strip shows from 110, so half a chip's width, the part behind the chip, stays
// free left of the text.
void SpinChip::showAmountText() {
  amountLabel_->setString(amount_.toDotFormat(true));
  const float chipWidth = chipSprite_->contentSize().width;
  const float labelWidth = amountLabel_->contentSize().width;
  amountLabel_->setPositionX(stripSize_.width - labelWidth - 0.25f * chipWidth);
  openSize_ = {labelWidth + 0.75f * chipWidth, stripSize_.height};
}

void SpinChip::InitChip(BigInt amount, int seat, Vec2 target, int otherSeat) {
  amount_ = std::move(amount);
  seat_ = seat;
  target_ = target;
  otherSeat_ = otherSeat;
  if (!chipSprite_) return;  // built with these values when it enters the stage
  chipSprite_->setSpriteFrame(chipFrame(amount_));
  stripBackground_->setSpriteFrame(stripFrame(amount_));
  // A chip in flight keeps its picture until it lands.
  if (!flyingChip_->isVisible()) flyingChip_->setSpriteFrame(chipFrame(amount_));
  showAmountText();
  setContentSize({openSize_.width, chipSprite_->contentSize().height});
}

void SpinChip::ChipExpand(float openSeconds, float holdSeconds) {
  if (!chipSprite_) return;
  // A show still running is superseded: its timed steps must not act on this one.
  chipSprite_->stopAllActions();
  running_ = true;
  closing_ = false;
  // Idle during the pop, so update leaves the strip at width 0 until the callback below sets
  // kOpening.
  phase_ = kIdle;
  elapsed_ = 0;
  openSeconds_ = openSeconds;
  showStrip(0);
  chipSprite_->setVisible(true);
  clip_->setVisible(true);
  chipSprite_->setPosition(0, 0);
  chipSprite_->setRotation(0);
  chipSprite_->setOpacity(255);
  chipSprite_->setScale(0);

  // The delay counts from the start of the opening, not its end. With openSeconds 0.5 and
  // holdSeconds 2, the strip opens from 0.15 to 0.65 s, closing starts at 2.65 s and running_
  // clears at 3.65 s.
  chipSprite_->runAction(Sequence::create(
      {platform::Ease::backInOut(platform::ScaleTo::create(kPopSeconds, 1)),
       CallBack::create([this] {
         phase_ = kOpening;
         elapsed_ = 0;
         chipSprite_->runAction(RotateBy::create(openSeconds_, -360));
       }),
       Delay::create(holdSeconds + openSeconds_), CallBack::create([this] { startClosing(); })}));
}

// The strip closes during the first turn; the fade waits for it and fills the second. closing_ is
// set before flyCoinCallback runs, so an EndIfRunning from inside that callback cannot report the
// loss again.
void SpinChip::startClosing() {
  phase_ = kClosing;
  elapsed_ = 0;
  closing_ = true;
  chipSprite_->runAction(
      Sequence::create({RotateBy::create(openSeconds_, 360), RotateBy::create(openSeconds_, 360)}));
  chipSprite_->runAction(
      Sequence::create({Delay::create(openSeconds_), platform::FadeOut::create(openSeconds_),
                        CallBack::create([this] { running_ = false; })}));
  if (amount_ < 0 && flyCoinCallback) flyCoinCallback(seat_, otherSeat_, amount_);
}

void SpinChip::EndIfRunning() {
  if (!running_) return;
  running_ = false;
  phase_ = kIdle;
  // Also drops the pending startClosing step, which would otherwise hand over a loss that the
  // flight below reports.
  chipSprite_->stopAllActions();
  chipSprite_->setVisible(false);
  clip_->setVisible(false);
  // A closing show has already handed its transfer over; flying it now would settle it twice.
  if (closing_) return;

  flyingChip_->setSpriteFrame(chipFrame(amount_));
  flyingChip_->setVisible(true);
  flyingChip_->setOpacity(255);
  flyingChip_->setScale(1);
  flyingChip_->setPosition(chipSprite_->position());
  flyingChip_->setRotation(chipSprite_->rotation());
  const double flight = 2.0 * openSeconds_;
  flyingChip_->runAction(
      Sequence::create({platform::MoveTo::create(flight, target_),
                        CallBack::create([] { WidgetKit::playEffect("Sounds/chip_hit.wav"); }),
                        platform::ScaleTo::create(kLandingSeconds, 4)}));
  // Runs beside the move above: the fade starts on arrival, together with the growth to 4 times
  // the size. seat and amount are captured by value because InitChip may load the next show while
  // this chip is still in the air.
  flyingChip_->runAction(
      Sequence::create({Delay::create(flight), platform::FadeOut::create(kLandingSeconds),
                        CallBack::create([this, seat = seat_, amount = amount_] {
                          WidgetKit::playEffect("Sounds/chip_update.wav");
                          if (chipUpDownCallback) chipUpDownCallback(seat, amount);
                          flyingChip_->setVisible(false);
                        })}));
}

void SpinChip::update(float dt) {
  if (phase_ != kOpening && phase_ != kClosing) return;
  // Tested before dt is added, so the frame that passes the end is still drawn, clamped, and the
  // next one goes idle. An openSeconds_ of 0 also stops here, before the division.
  if (elapsed_ >= openSeconds_) {
    phase_ = kIdle;
    elapsed_ = openSeconds_;
    return;
  }
  elapsed_ += dt;
  const float share =
      phase_ == kOpening ? elapsed_ / openSeconds_ : (openSeconds_ - elapsed_) / openSeconds_;
  // The last frame of a phase passes its end; held at the end, a closed strip leaves no
  // sliver showing beside the chip.
  showStrip(std::clamp(share, 0.0f, 1.0f) * openSize_.width);
}

// Slides the strip out from behind the chip by moving the clip and cutting off what lies left of
// the chip's centre. With a strip 200 wide and 50 visible, the clip sits at -150 and the stencil
// covers 150 to 200, which is 0 to 50 in the chip's space.
void SpinChip::showStrip(float visibleWidth) {
  const float s = stripSize_.width;
  const float h = stripSize_.height;
  clip_->setPositionX(visibleWidth - s);
  clip_->setContentSize({visibleWidth, h});
  stencilCorners_ = {Vec2{s - visibleWidth, -h / 2}, Vec2{s, -h / 2}, Vec2{s, h / 2},
                     Vec2{s - visibleWidth, h / 2}};
  stencil_->clear();
  stencil_->drawPolygon(stencilCorners_, kStencilGreen, 0, kStencilGreen);
}
