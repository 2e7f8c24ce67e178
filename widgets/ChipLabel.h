#pragma once
// Shows a chip amount as "$" and its chip form on an owner's text label, and counts every
// change from the old amount to the new one in whole-percent steps, one change at a time;
// changes that arrive during a count wait and start newest first. A count that ends below
// zero tells the owner one second later. Owned by a seat panel, the jackpot or the main
// menu, which makes the label and places this node; main thread only.

#include <cstddef>
#include <functional>
#include <vector>

#include "foundation/BigInt.h"
#include "platform/LabelTTF.h"
#include "platform/Node.h"
#include "platform/Size.h"

class ChipLabel : public platform::Node {
 public:
  // Takes the label, fits its text into the label's present content size and shows total.
  ChipLabel(platform::RefPtr<platform::LabelTTF> label, BigInt total);

  // Called with this label one second after a count ended below zero; skipped when unbound.
  std::function<void(platform::Ref*)> chipRunOutCallback;

  // Counts the shown amount by delta over seconds (a duration of 0 or less ends on the next
  // frame), or queues the change while a count runs. A delta of 0 does nothing.
  void UpdateChip(BigInt delta, float seconds);
  // Shows total at once; a running count overwrites it on its next frame.
  void UpdateTotalChip(BigInt total);
  // The text box: width given, height the label's unscaled content height.
  void SetMaxTextLeght(float width);
  void SetMaxTextSize(platform::Size size);
  // Sets the text from the shown amount and scales the label into the box.
  void UpdateLable();
  void chipRunOutDelayCallback();

  const BigInt& shownTotal() const { return total; }
  bool isCounting() const { return counting; }
  std::size_t pendingCount() const { return pendingDeltas.size(); }
  platform::LabelTTF* textLabel() const { return label.get(); }

  void update(float dt) override;

 protected:
  void build() override;
  void onEnter() override;

 private:
  void startCount(const BigInt& change, float seconds);
  void finishCount();

  platform::RefPtr<platform::LabelTTF> label;
  BigInt delta;       // the change being counted; 0 while idle
  BigInt startTotal;  // the shown amount when the count began; 0 while idle
  std::vector<BigInt> pendingDeltas;
  std::vector<float> pendingSeconds;
  bool counting = false;
  BigInt total;
  float elapsed = 0;
  float duration = 0;
  float maxWidth = 0;
  float maxHeight = 0;
};
