#pragma once
// The main menu's popup for a saved, unfinished hand: continue it at the table, give it up
// (the owner's give-up handler settles the stored amount shown on the button) or close.
// Built when it enters the stage; created once and owned by the main menu, which shows it
// with RunInAction and hides it with RunOutAction. Main thread only.

#include <functional>

#include "foundation/BigInt.h"
#include "platform/LabelTTF.h"
#include "platform/MenuItemSprite.h"
#include "platform/Node.h"
#include "platform/Sprite.h"

class UnfinishedScene : public platform::Node {
 public:
  UnfinishedScene() = default;

  // Skipped while unbound. The give-up button fires giveUpCallback, then closeCallback.
  std::function<void()> closeCallback;
  std::function<void()> giveUpCallback;

  // The signed chip result of giving up the saved hand, as the table stored it: 0 when
  // absent or malformed. Giving up never pays: a positive amount, which only a damaged
  // store could hold, reads as 0.
  static BigInt storedGiveUpMoney();

  // Shows the popup; its parts scale in from 0 over 0.25 s and its buttons act again.
  void RunInAction();
  // Fades the popup's own opacity out over 0.15 s (its children stay opaque), then hides
  // it. Meanwhile its buttons still take taps, so that none falls through to the main
  // menu below, but do nothing: a hand must not be given up twice, or resumed after it
  // was given up.
  void RunOutAction();
  void runoutCallback();

  // The buttons' handlers, idle while the popup is closing. Continue: a new table scene
  // tagged to resume the saved hand replaces the main menu.
  void continueBtnCallback();
  void giveupBtnCallback();
  void closeButtonCallback();
  // Reloads the language pictures and the give-up label.
  void LanguageChange();

  // Built parts; null until the popup has entered the stage.
  platform::Vec2 centerPos() const { return centerPos_; }
  platform::Sprite* backgroundSprite() const { return backgroundSprite_.get(); }
  platform::MenuItemSprite* continueButton() const { return continueButton_.get(); }
  platform::MenuItemSprite* giveUpButton() const { return giveUpButton_.get(); }
  platform::MenuItemSprite* closeButton() const { return closeButton_.get(); }
  platform::LabelTTF* giveUpLabel() const { return giveUpLabel_.get(); }

  std::string_view typeName() const override { return "UnfinishedScene"; }

 protected:
  void build() override;

 private:
  // Reads the give-up amount into GameSettings::GiveUpMoney, writes the label and shrinks
  // it to fit the button.
  void updateGiveUpLabel();

  platform::Vec2 centerPos_;
  platform::RefPtr<platform::Sprite> backgroundSprite_;
  platform::RefPtr<platform::MenuItemSprite> continueButton_;
  platform::RefPtr<platform::MenuItemSprite> giveUpButton_;
  platform::RefPtr<platform::MenuItemSprite> closeButton_;
  platform::RefPtr<platform::LabelTTF> giveUpLabel_;
  bool isClosing_ = false;  // from RunOutAction until the next RunInAction
};
