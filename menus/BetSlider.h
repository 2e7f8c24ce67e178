#pragma once
// The bet chooser of the options panel: five bet values of one stake tier on a bar, a chip
// knob, a highlight behind the chosen value and a yellow fill that grows with the choice.
// It greys what the wallet cannot carry, suggests a value, follows the finger and commits
// the chosen bet to GameSettings::SelectedBetLimit. Built when it enters the stage; owned by
// the options panel; main thread only.

#include <array>
#include <memory>
#include <vector>

#include "foundation/BigInt.h"
#include "platform/ClippingNode.h"
#include "platform/DrawNode.h"
#include "platform/LabelTTF.h"
#include "platform/Layer.h"
#include "platform/Rect.h"
#include "platform/Sprite.h"
#include "platform/Touch.h"
#include "platform/TouchListener.h"

class BetSlider : public platform::Layer {
 public:
  static constexpr int kValueCount = 5;

  BetSlider() = default;

  // The five ascending bet values of a game mode (0..2) and stake tier; the empty list for
  // a mode out of range. Tiers above 1 all give the top tier.
  static std::vector<BigInt> getBetElements(int mode, int tier);

  // Loads the values, selects the first, commits it when the wallet holds more than ten of
  // it, then greys and suggests (UpdateMaxBetLimit). A list of other than five values is
  // only copied.
  void SetBetElment(std::vector<BigInt> values);
  // Moves the selection to a value and commits it when the wallet holds more than ten of
  // it; nothing while disabled, without five values, for an index out of 0..4 or for the
  // selected value.
  void SelectElement(int index);
  // Returns a label to white, unless disabled.
  void UnSelectElement(int index);
  // Greys the values above wallet / the table limit of GameSettings::FavoriteGameMode and
  // selects the suggestion when the wallet holds more than ten committed bets.
  void UpdateMaxBetLimit();
  // Greys every label, hides the highlight, knob and fill, and ignores touches and
  // selections until SetNormalState.
  void SetDisableState();
  void SetNormalState();
  // While off, a selection makes no click (the owner's choice at its build, which nobody
  // pressed). On for a new slider.
  void setClicksEnabled(bool enabled) { clicksEnabled_ = enabled; }

  // State for the owner and tests; the nodes are null until built.
  const std::vector<BigInt>& betElements() const { return betElements_; }
  const std::vector<platform::LabelTTF*>& valueLabels() const { return valueLabels_; }
  const std::vector<platform::Rect>& elementRects() const { return elementRects_; }
  const std::array<float, kValueCount>& fillRatios() const { return fillRatios_; }
  const std::array<platform::Vec2, 4>& fillPolygon() const { return fillPolygon_; }
  platform::DrawNode* fillStencil() const { return fillStencil_.get(); }
  platform::Sprite* fillSprite() const { return fillSprite_.get(); }
  platform::Sprite* highlightSprite() const { return highlightSprite_.get(); }
  platform::Sprite* knobSprite() const { return knobSprite_.get(); }
  int selectedIndex() const { return selectedIndex_; }
  int affordableCount() const { return affordableCount_; }
  bool isDisabled() const { return isDisabled_; }
  bool isTouching() const { return isTouching_; }

  std::string_view typeName() const override { return "BetSlider"; }

 protected:
  void build() override;

 private:
  bool onTouchBegan(const platform::Touch& touch);
  void onTouchMoved(const platform::Touch& touch);
  void onTouchEnded(const platform::Touch& touch);
  // The fill shows the bar from its left end up to x, in the fill's own coordinates.
  void showFillUpTo(float x);
  void showFillRatio(float ratio);
  float fillWidth() const;

  std::vector<platform::LabelTTF*> valueLabels_;
  std::vector<BigInt> betElements_;
  std::vector<platform::Rect> elementRects_;
  std::array<float, kValueCount> fillRatios_{0.1f, 0.3f, 0.5f, 0.7f, 1.0f};
  std::array<platform::Vec2, 4> fillPolygon_{};
  platform::RefPtr<platform::DrawNode> fillStencil_;
  platform::RefPtr<platform::Sprite> fillSprite_;
  bool isTouching_ = false;
  platform::RefPtr<platform::Sprite> highlightSprite_;
  platform::RefPtr<platform::Sprite> knobSprite_;
  int selectedIndex_ = -1;
  int affordableCount_ = 0;
  bool isDisabled_ = false;
  bool clicksEnabled_ = true;
  std::shared_ptr<platform::TouchListener> listener_;
};
