#pragma once
// Three dots beside a seat that appear one by one while the seat thinks about its move: one,
// two, three dots and then none, a step every 0.5 s. Runs from construction until the first
// End(); Reset() starts it again from no dots. Owned by a seat panel; main thread only.

#include <array>
#include <string_view>

#include "platform/Node.h"
#include "platform/Sprite.h"

class PlayerThinkingAnimation : public platform::Node {
 public:
  static constexpr float kStepSeconds = 0.5f;

  // style +1 puts the dots right of the node's origin, -1 left of it.
  explicit PlayerThinkingAnimation(int style) : style_(style) {}

  // Hides every dot and starts again: the first dot shows 0.5 s later.
  void Reset();
  // Hides every dot and stops.
  void End();

  void update(float dt) override;

  const std::array<platform::RefPtr<platform::Sprite>, 3>& dots() const { return dots_; }
  bool isEnded() const { return ended_; }

  std::string_view typeName() const override { return "PlayerThinkingAnimation"; }

 protected:
  void build() override;

 private:
  void hideDots();

  std::array<platform::RefPtr<platform::Sprite>, 3> dots_;
  bool ended_ = false;
  int nextDot_ = 0;  // 0..3; 3: all shown, the next step hides them
  int style_;
  float elapsed_ = 0;  // seconds since the last step
};
