#pragma once
// The cash machine shown over a computer seat that surrenders: a clock turns for a few
// loops, then a cash receipt slides out of the screen; the machine tells its seat when the
// receipt starts to print and when it is done, then hides. Built with its clock paused; the
// clock resumes where it stopped at the next show. Owned by a seat panel; main thread only.

#include <functional>
#include <string_view>

#include "platform/Node.h"
#include "platform/Sprite.h"

class PaymentMachineAnimation : public platform::Node {
 public:
  PaymentMachineAnimation() = default;

  // Unbound members are skipped.
  std::function<void()> reciptPrintCallback;  // the receipt starts to slide
  std::function<void()> machineDoneCallback;  // 1.0 s after the slide, before the machine hides

  // Shows the machine (fading in over 0.5 s) and turns the clock; the receipt prints once
  // more than loops clock loops have ended, sliding for receiptSeconds.
  void StartAnimation(int loops, float receiptSeconds);
  // Shows the screen picture of GameSettings::SelectedLanguage.
  void LanguageChange();

  // The end of every clock loop, and the end of the receipt's show (1.0 s after its slide).
  void clockAnimDoneCallback();
  void cashreciptDoneCallback();

  platform::Sprite* receiptSprite() const { return receiptSprite_.get(); }
  platform::Sprite* screenSprite() const { return screenSprite_.get(); }
  platform::Sprite* clockSprite() const { return clockSprite_.get(); }
  int loopCount() const { return loopCount_; }

  std::string_view typeName() const override { return "PaymentMachineAnimation"; }

 protected:
  void build() override;

 private:
  static constexpr int kPrinting = -100;  // so the loops during the slide start no print

  platform::RefPtr<platform::Sprite> receiptSprite_;
  platform::RefPtr<platform::Sprite> screenSprite_;
  int loops_ = 3;
  int loopCount_ = 0;
  float receiptSeconds_ = 0.5f;
  platform::RefPtr<platform::Sprite> clockSprite_;
};
