/*
 * Shows a row of dots one by one and then clears them, in a cycle of four steps or about 2 s. The
 * frame update gathers time and nextDot_ says which dot comes next.
 */
#include "widgets/PlayerThinkingAnimation.h"

#include "widgets/WidgetKit.h"

void PlayerThinkingAnimation::build() {
  for (std::size_t i = 0; i < dots_.size(); ++i) {
    dots_[i] = WidgetKit::frameSprite("game_state_thinking_dot.png");
    const float width = dots_[i]->contentSize().width;
    // With dots 20 wide, style -1 places them at 0, -15 and -30.
    dots_[i]->setPosition(static_cast<float>(style_) * 0.75f * width * static_cast<float>(i), 0);
    dots_[i]->setVisible(false);
    addChild(dots_[i], 0);
  }
  scheduleUpdate();
}

void PlayerThinkingAnimation::hideDots() {
  for (const auto& dot : dots_) {
    // Reset and End may come before build, when the dots are still null.
    if (dot) dot->setVisible(false);
  }
}

void PlayerThinkingAnimation::Reset() {
  hideDots();
  nextDot_ = 0;
  ended_ = false;
  elapsed_ = 0;
}

void PlayerThinkingAnimation::End() {
  hideDots();
  ended_ = true;
}

void PlayerThinkingAnimation::update(float dt) {
  if (ended_) return;
  elapsed_ += dt;
  if (elapsed_ < kStepSeconds) return;
  // The remainder is dropped: every step waits a whole 0.5 s.
  elapsed_ = 0;
  // Tested before the array is indexed, so the index stays within 0..2.
  if (nextDot_ == static_cast<int>(dots_.size())) {
    hideDots();
    nextDot_ = 0;
  } else {
    dots_[nextDot_]->setVisible(true);
    ++nextDot_;
  }
}
