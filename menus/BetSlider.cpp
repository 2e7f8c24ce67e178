/*
 * Shows one tier's bets as a row of labels over a bar and turns taps and drags into the chosen
 * bet, GameSettings::SelectedBetLimit. build() makes the labels, touch areas and clipped fill;
 * SetBetElment() then supplies the values and hands over to UpdateMaxBetLimit(), which works out
 * how many of them the wallet affords and greys the rest. Taps, drags and that suggestion all go
 * through SelectElement(), which moves the knob and fill and commits the bet. Touches reach only
 * the first affordableCount_ values, so that count must be refreshed after the wallet or the
 * values change.
 */
#include "menus/BetSlider.h"

#include <algorithm>
#include <string>

#include "foundation/BetValues.h"
#include "foundation/GameSettings.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/Director.h"
#include "platform/Ease.h"
#include "platform/InputDispatcher.h"
#include "platform/NodeVisibility.h"
#include "widgets/WidgetKit.h"

using platform::Color3B;
using platform::RefPtr;
using platform::Size;
using platform::Vec2;

namespace {

constexpr Color3B kSelectedTint{255, 0, 128};
constexpr Color3B kGrey{75, 75, 75};
constexpr double kTintSeconds = 0.25;

// Scales up with a pull back, then settles back to 1 with an overshoot.
RefPtr<platform::Action> pop() {
  return platform::Sequence::create(
      {platform::Ease::backIn(platform::ScaleTo::create(0.25, 1.1)),
       platform::Ease::backOut(platform::ScaleTo::create(0.25, 1.0))});
}

// More than ten bets of value fit in the wallet: the bet a table may be started with.
bool walletCarries(const BigInt& value) { return GameSettings::TotalHumanChip > value * 10; }

}  // namespace

std::vector<BigInt> BetSlider::getBetElements(int mode, int tier) {
  return BetValues::ofTier(mode, tier);
}

void BetSlider::build() {
  listener_ = platform::TouchListener::create();
  // onTouchBegan() claims touches that miss the slider too, so swallowing them would keep them
  // from other listeners.
  listener_->setSwallowTouches(false);
  listener_->onBegan = [this](const platform::Touch& t) { return onTouchBegan(t); };
  listener_->onMoved = [this](const platform::Touch& t) { onTouchMoved(t); };
  listener_->onEnded = [this](const platform::Touch& t) { onTouchEnded(t); };
  // A cancelled touch ends like a lifted one, otherwise isTouching_ would stay set and the knob
  // would rest between two values.
  listener_->onCancelled = [this](const platform::Touch& t) { onTouchEnded(t); };
  platform::InputDispatcher::shared().addTouchListener(*this, listener_);

  RefPtr<platform::Sprite> background = WidgetKit::pictureSprite("options/slider_background.png");
  background->setPosition(0, 0);
  addChild(background, 0);
  const Size bar = background->contentSize();
  const float step = 0.1f * bar.width;

  highlightSprite_ = WidgetKit::pictureSprite("options/slider_button_active.png");
  addChild(highlightSprite_, 0);
  knobSprite_ = WidgetKit::pictureSprite("options/slider_chip.png");
  knobSprite_->setPosition(0, 0);
  // Order 2 keeps the knob above the fill and the labels, which are both at 1.
  addChild(knobSprite_, 2);

  const Size highlight = highlightSprite_->contentSize();
  const Size knob = knobSprite_->contentSize();
  const float rowY = 0.75f * bar.height + 0.5f * highlight.height;
  const float fontSize = 35 * platform::Director::shared().contentScaleFactor();
  for (int i = 0; i < kValueCount; ++i) {
    RefPtr<platform::LabelTTF> label = platform::LabelTTF::create("0", "fonts/times.ttf", fontSize);
    // x = 0 is the middle of the bar. On a bar 500 wide step is 50, so label 0 stands at -200 and
    // label 1 at -100.
    label->setPosition(static_cast<float>(2 * i - 4) * step, rowY);
    addChild(label, 1);
    valueLabels_.push_back(label.get());
  }
  highlightSprite_->setPositionY(rowY);

  for (int i = 0; i < kValueCount; ++i) {
    // Each area is two steps wide and centred on its label: with the same bar, area 0 runs from
    // -250 to -150 around -200. Neighbours meet without a gap.
    elementRects_.emplace_back(-bar.width / 2 + 2 * step * static_cast<float>(i),
                               -0.5f * knob.height, 2 * step, 2 * highlight.height);
  }

  fillStencil_ = platform::DrawNode::create(2);
  fillSprite_ = WidgetKit::pictureSprite("options/slider_yellow.png");
  fillSprite_->setAnchorPoint({0, 0.5f});
  fillSprite_->setPosition(0, 0);
  const float h = fillSprite_->contentSize().height;
  // Corners 1 and 2 form the right edge, the only part showFillUpTo() moves. Both start at x = 0,
  // so the stencil has no width and the bar starts unfilled.
  fillPolygon_ = {Vec2{0, -h / 2}, Vec2{0, -h / 2}, Vec2{0, h / 2}, Vec2{0, h / 2}};
  showFillUpTo(0);
  RefPtr<platform::ClippingNode> clip = platform::ClippingNode::create(fillStencil_);
  clip->addChild(fillSprite_);
  // Puts the fill's x = 0 at its left end, so a fill x is a slider x plus half of fillWidth().
  // onTouchMoved() relies on this conversion.
  clip->setPosition(-0.5f * fillWidth(), 0);
  addChild(clip, 1);

  setContentSize({bar.width, knob.height + highlight.height});
}

float BetSlider::fillWidth() const { return fillSprite_ ? fillSprite_->contentSize().width : 0; }

void BetSlider::showFillUpTo(float x) {
  fillPolygon_[1].x = x;
  fillPolygon_[2].x = x;
  if (!fillStencil_) return;
  // Without clearing, earlier and wider polygons would remain and the fill could never shrink.
  fillStencil_->clear();
  fillStencil_->drawSolidPolygon(fillPolygon_, platform::Color4F{0, 1, 0, 1});
}

void BetSlider::showFillRatio(float ratio) { showFillUpTo(ratio * fillWidth()); }

void BetSlider::SetBetElment(std::vector<BigInt> values) {
  betElements_ = std::move(values);
  // A list of another length is stored but not shown, and SelectElement() refuses every index
  // while it is held.
  if (betElements_.size() != kValueCount) return;
  for (int i = 0; i < kValueCount && i < static_cast<int>(valueLabels_.size()); ++i) {
    valueLabels_[i]->setString(betElements_[i].toSortChipFormat());
  }
  SelectElement(0);
  // Also when value 0 was selected already and SelectElement did nothing.
  if (walletCarries(betElements_[0])) GameSettings::SelectedBetLimit = betElements_[0];
  UpdateMaxBetLimit();
}

void BetSlider::SelectElement(int index) {
  // Refusing the current index matters during a drag, which calls this on every move over a value:
  // the pop and the click must not restart each time.
  if (isDisabled_ || betElements_.size() != kValueCount || index < 0 || index >= kValueCount ||
      index == selectedIndex_ || valueLabels_.size() != kValueCount) {
    return;
  }
  if (selectedIndex_ != -1) UnSelectElement(selectedIndex_);
  selectedIndex_ = index;
  // A bet the wallet cannot carry ten times over moves the knob but is not committed.
  if (walletCarries(betElements_[index])) GameSettings::SelectedBetLimit = betElements_[index];

  platform::LabelTTF* label = valueLabels_[index];
  label->runAction(platform::TintTo::create(kTintSeconds, kSelectedTint));
  highlightSprite_->setPositionX(label->positionX());
  knobSprite_->setPositionX(label->positionX());
  for (platform::Node* node :
       {static_cast<platform::Node*>(highlightSprite_.get()),
        static_cast<platform::Node*>(knobSprite_.get()), static_cast<platform::Node*>(label)}) {
    node->runAction(pop());
  }
  showFillRatio(fillRatios_[index]);
  if (clicksEnabled_) WidgetKit::playButtonClick();
}

void BetSlider::UnSelectElement(int index) {
  if (isDisabled_ || index < 0 || index >= static_cast<int>(valueLabels_.size())) return;
  valueLabels_[index]->runAction(platform::TintTo::create(kTintSeconds, Color3B::white()));
}

void BetSlider::UpdateMaxBetLimit() {
  for (platform::LabelTTF* label : valueLabels_) {
    // A tint still running would overwrite the colours set below.
    label->stopAllActions();
    label->setColor(Color3B::white());
    // A pop cut short would leave the label swollen.
    label->setScale(1);
  }
  const BigInt maxBet = GameSettings::TotalHumanChip /
                        BigInt(GameSettings::TableBetLimits[GameSettings::FavoriteGameMode]);

  affordableCount_ = 0;
  // Searches from the top and stops at the first value within maxBet, so the values must ascend.
  // If the third value is 50, the fourth 100 and maxBet 60, the count is 3 and indexes 0 to 2 can
  // be touched.
  for (int n = std::min<int>(kValueCount, static_cast<int>(betElements_.size())); n > 0; --n) {
    if (betElements_[n - 1] <= maxBet) {
      affordableCount_ = n;
      break;
    }
  }
  for (int i = affordableCount_; i < static_cast<int>(valueLabels_.size()); ++i) {
    valueLabels_[i]->setColor(kGrey);
  }
  if (affordableCount_ == 0) return;

  // With 1000 chips and 50 as the highest affordable value, 1000 / 50 = 20 is below 25, so the
  // next lower value is suggested; with 40 the result is exactly 25 and 40 stays.
  int suggestion = affordableCount_ - 1;
  // Fewer than 25 whole bets of the highest affordable value: one step lower.
  if (affordableCount_ >= 3 &&
      GameSettings::TotalHumanChip / betElements_[affordableCount_ - 1] < BigInt(25)) {
    suggestion = affordableCount_ - 2;
  }
  // The test is on the bet already committed, not on the suggestion, and it is strict: with 1000
  // chips a bet of 100 fails and the knob stays where it is.
  if (walletCarries(GameSettings::SelectedBetLimit)) SelectElement(suggestion);
}

// Keeps selectedIndex_, so the selection is still known when the slider is enabled again. The null
// checks allow a call before build().
void BetSlider::SetDisableState() {
  isDisabled_ = true;
  for (platform::LabelTTF* label : valueLabels_) label->setColor(kGrey);
  for (platform::Node* node : {static_cast<platform::Node*>(highlightSprite_.get()),
                               static_cast<platform::Node*>(knobSprite_.get()),
                               static_cast<platform::Node*>(fillSprite_.get())}) {
    if (node) node->setVisible(false);
  }
}

// Leaves the labels grey; UpdateMaxBetLimit() whitens the affordable ones.
void BetSlider::SetNormalState() {
  isDisabled_ = false;
  for (platform::Node* node : {static_cast<platform::Node*>(highlightSprite_.get()),
                               static_cast<platform::Node*>(knobSprite_.get()),
                               static_cast<platform::Node*>(fillSprite_.get())}) {
    if (node) node->setVisible(true);
  }
}

bool BetSlider::onTouchBegan(const platform::Touch& touch) {
  // The dispatcher does not look at visibility: a hidden slider (its panel closed) must not
  // change the bet under a tap meant for the main menu.
  if (!platform::isShownInTree(*this)) return false;
  if (isDisabled_) return true;
  const Vec2 p = convertToNodeSpace(touch.location());
  for (int i = 0; i < affordableCount_; ++i) {
    if (elementRects_[i].containsPoint(p)) {
      SelectElement(i);
      // Set only when the touch begins on an affordable value, so a drag has to start there.
      isTouching_ = true;
    }
  }
  return true;
}

void BetSlider::onTouchMoved(const platform::Touch& touch) {
  if (isDisabled_ || !isTouching_) return;
  const Vec2 p = convertToNodeSpace(touch.location());
  const float width = fillWidth();
  for (int i = 0; i < affordableCount_; ++i) {
    if (elementRects_[i].containsPoint(p)) {
      SelectElement(i);
    } else {
      // Runs for each affordable value not under the finger, with the same result each time, so
      // the knob follows the finger between values. The limits are the first and last ratios of
      // the whole row, not of the affordable part. If they were 0.1 and 0.9 on a fill 400 wide, a
      // finger at -300 would give -100, clamped to 40, and the knob would stop at -160.
      const float fx =
          std::clamp(p.x + width / 2, fillRatios_.front() * width, fillRatios_.back() * width);
      knobSprite_->setPositionX(fx - width / 2);
      showFillUpTo(fx);
    }
  }
}

void BetSlider::onTouchEnded(const platform::Touch&) {
  // A drag may end between values or past the affordable ones, so the knob and fill return to the
  // last selected value.
  if (!isDisabled_ && isTouching_ && selectedIndex_ >= 0 && selectedIndex_ < kValueCount) {
    knobSprite_->setPositionX(valueLabels_[selectedIndex_]->positionX());
    showFillRatio(fillRatios_[selectedIndex_]);
  }
  // Cleared also while disabled, so a later touch that begins off the values never drags.
  isTouching_ = false;
}
