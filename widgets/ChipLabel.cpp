/*
 * Runs the shown amount towards its target from the per-frame update. UpdateChip starts a count or
 * queues it, update derives each intermediate amount from the fixed start, and finishCount sets
 * the exact end and feeds the next queued change back through UpdateChip.
 */
#include "widgets/ChipLabel.h"

#include <string>
#include <utility>

#include "platform/ActionInstant.h"
#include "platform/ActionTiming.h"

using namespace platform;

namespace {
constexpr double kRunOutDelaySeconds = 1.0;
}  // namespace

ChipLabel::ChipLabel(RefPtr<LabelTTF> label, BigInt total)
    : label(std::move(label)), total(std::move(total)) {
  // The parameter of the same name has been moved from, so the member is read. The box must be
  // taken before UpdateLable replaces the text that gives it its size.
  const Size box = this->label->contentSize();
  maxWidth = box.width;
  maxHeight = box.height;
  UpdateLable();
}

void ChipLabel::build() { addChild(label, 0); }

void ChipLabel::onEnter() { scheduleUpdate(); }

void ChipLabel::UpdateChip(BigInt change, float seconds) {
  // A zero change must not start a count: update returns early on a zero delta, so counting would
  // stay true and the queue would never move.
  if (change == BigInt(0)) return;
  if (counting) {
    pendingDeltas.push_back(std::move(change));
    pendingSeconds.push_back(seconds);
    return;
  }
  startCount(change, seconds);
}

void ChipLabel::startCount(const BigInt& change, float seconds) {
  counting = true;
  delta = change;
  startTotal = total;
  elapsed = 0;
  duration = seconds;
}

void ChipLabel::UpdateTotalChip(BigInt value) {
  total = std::move(value);
  UpdateLable();
}

void ChipLabel::SetMaxTextLeght(float width) {
  maxWidth = width;
  maxHeight = label->contentSize().height;
  UpdateLable();
}

void ChipLabel::SetMaxTextSize(Size size) {
  maxWidth = size.width;
  maxHeight = size.height;
  UpdateLable();
}

void ChipLabel::UpdateLable() {
  // Appended, not "literal" + string: GCC 12 at -O3 warns of a false overlap.
  label->setString(std::string("$").append(total.toChipFormat()));
  // Back to full size first, so a shorter text can grow again after a long one was shrunk.
  label->setScale(1.0f);
  const Size text = label->contentSize();
  // The height limit is applied last and wins over the width limit.
  if (text.width > maxWidth) label->setScale(maxWidth / text.width);
  if (text.height > maxHeight) label->setScale(maxHeight / text.height);
}

void ChipLabel::chipRunOutDelayCallback() {
  if (chipRunOutCallback) chipRunOutCallback(this);
}

void ChipLabel::update(float dt) {
  if (delta == BigInt(0)) return;
  elapsed += dt;
  // Tested before the division below, which therefore never sees a duration of 0.
  if (elapsed >= duration) {
    finishCount();
    return;
  }
  const int percent = static_cast<int>(elapsed / duration * 100.0f);
  // Multiplies before dividing to keep small changes alive: 50 at 25 percent gives 1250 / 100 =
  // 12, while 50 / 100 would already be 0.
  total = startTotal + delta * percent / BigInt(100);
  UpdateLable();
}

void ChipLabel::finishCount() {
  total = startTotal + delta;
  startTotal = 0;
  delta = 0;
  // Cleared before the queue is read, otherwise UpdateChip would only queue the next change again.
  counting = false;
  UpdateLable();
  if (total < BigInt(0)) {
    // An action of this node, so it ends with the node.
    runAction(Sequence::create({Delay::create(kRunOutDelaySeconds),
                                CallBack::create([this] { chipRunOutDelayCallback(); })}));
  }
  if (!pendingDeltas.empty()) {
    BigInt next = std::move(pendingDeltas.back());
    const float seconds = pendingSeconds.back();
    pendingDeltas.pop_back();
    pendingSeconds.pop_back();
    UpdateChip(std::move(next), seconds);
  }
}
