#pragma once
// The rules of the game for the table: one tall picture that scrolls vertically under a
// title, over a dark veil, with a close button. Built when it enters the stage; both
// pictures exist once per language and OnLanguageChange reloads them, the scroll area
// keeping the size it was built with. Owned by the table scene; main thread only.

#include <functional>
#include <string_view>

#include "platform/ImageView.h"
#include "platform/Node.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"

class HowToPlayLayer : public platform::Node {
 public:
  HowToPlayLayer() = default;

  // The close button; it makes no sound of its own. Skipped while unbound.
  std::function<void()> closeCallback;

  // Reloads the title and the rules picture of GameSettings::SelectedLanguage.
  void OnLanguageChange();

  // The built parts; null until the panel has entered the stage.
  platform::Sprite* titleSprite() const { return titleSprite_.get(); }
  platform::ImageView* rulesImage() const { return rulesImage_.get(); }
  platform::ScrollView* scrollView() const { return scrollView_.get(); }

  std::string_view typeName() const override { return "HowToPlayLayer"; }

 protected:
  void build() override;

 private:
  platform::RefPtr<platform::Sprite> titleSprite_;
  platform::RefPtr<platform::ImageView> rulesImage_;
  platform::RefPtr<platform::ScrollView> scrollView_;
};
