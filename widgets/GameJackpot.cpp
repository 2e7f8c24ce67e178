/*
 * Reads and changes the jackpot directly in GameSettings through one accessor, so the node holds
 * no copy of the total, and build shows that total on a dimmed yellow label that later changes
 * count up or down.
 */
#include "widgets/GameJackpot.h"

#include <utility>

#include "foundation/GameSettings.h"
#include "platform/Director.h"
#include "platform/LabelTTF.h"

using namespace platform;

namespace {

constexpr float kFontSize = 22.0f;
constexpr std::uint8_t kBackgroundOpacity = 128;
constexpr std::uint8_t kAmountOpacity = 64;
constexpr Color3B kYellow{255, 255, 0};

// The level is looked up on every call, so a change of SelectedGameLevel redirects later reads and
// payments to another entry, while a label already built keeps its old text.
BigInt& jackpot() { return GameSettings::TotalGameJackpots[GameSettings::SelectedGameLevel]; }

}  // namespace

BigInt GameJackpot::getTotalChip() const { return jackpot(); }

void GameJackpot::UpdateChip(BigInt delta, float seconds) {
  ChangeChip(delta);
  CountChip(std::move(delta), seconds);
}

void GameJackpot::ChangeChip(const BigInt& delta) {
  jackpot() += delta;
  GameSettings::SaveGame();
}

void GameJackpot::CountChip(BigInt delta, float seconds) {
  // Before build there is no label and the count is dropped; nothing is lost, because build starts
  // from the stored total.
  if (chipLabel) chipLabel->UpdateChip(std::move(delta), seconds);
}

void GameJackpot::build() {
  background = Sprite::createWithSpriteFrameName("jackpot_background.png");
  background->setPosition(0, 0);
  background->setOpacity(kBackgroundOpacity);
  addChild(background, 0);
  const Size b = background->contentSize();
  setContentSize({b.width + 0.2f * b.height, 1.2f * b.height});

  const float fontSize = kFontSize * Director::shared().contentScaleFactor();
  // Appended, not "literal" + string: GCC 12 at -O3 warns of a false overlap.
  RefPtr<LabelTTF> label = LabelTTF::create(std::string("$").append(jackpot().toDotFormat(false)),
                                            "fonts/times.ttf", fontSize);
  label->setColor(kYellow);
  label->setAnchorPoint({1.0f, 0.0f});
  label->setOpacity(kAmountOpacity);
  const float width = label->contentSize().width;
  // Only shrinks: on a background 200 wide, a text 240 wide gets 160 / 240 = 0.67.
  if (width > 0.8f * b.width) label->setScale(0.8f * b.width / width);

  chipLabel = makeRef<ChipLabel>(label, jackpot());
  addChild(chipLabel, 0);
  chipLabel->setPosition(0.4f * b.width, -0.475f * b.height);
  chipLabel->SetMaxTextLeght(0.85f * b.width);
  scheduleUpdate();  // nothing of its own per frame; kept for the engine's update order
}
