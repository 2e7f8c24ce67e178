/*
 * Lays a dark veil over the screen and puts a title, a scrolling picture and a close button on it.
 * The sizes of the loaded pictures decide the layout, so each picture is created before the parts
 * that are measured from it. A language change loads new pictures into the same nodes and leaves
 * the layout alone.
 */
#include "widgets/HowToPlayLayer.h"

#include "foundation/GameSettings.h"
#include "platform/Director.h"
#include "platform/LayerColor.h"
#include "platform/Menu.h"
#include "widgets/WidgetKit.h"

using platform::RefPtr;
using platform::Size;

namespace {

// The path is worked out on each call, so GameSettings must hold the new language before
// OnLanguageChange runs.
std::string titlePicture() {
  return GameSettings::GetLanguageFilepath("gamerules/game_rules_icon");
}
std::string rulesPicture() { return GameSettings::GetLanguageFilepath("gamerules/game_rules"); }

}  // namespace

void HowToPlayLayer::build() {
  const Size v = platform::Director::shared().visibleSize();

  RefPtr<platform::LayerColor> veil = platform::LayerColor::create({0, 0, 0, 220}, v);
  veil->setPosition(0, 0);
  addChild(veil, 0);

  titleSprite_ = WidgetKit::pictureSprite(titlePicture());
  const Size title = titleSprite_->contentSize();
  // Its top-left corner on the screen's.
  titleSprite_->setPosition(0.5f * title.width, v.height - 0.5f * title.height);
  addChild(titleSprite_, 0);

  rulesImage_ = platform::ImageView::create(rulesPicture());
  const Size rules = rulesImage_->contentSize();

  scrollView_ = platform::ScrollView::create();
  scrollView_->setDirection(platform::ScrollView::Direction::Vertical);
  scrollView_->setTouchEnabled(true);
  scrollView_->setBounceEnabled(true);
  scrollView_->setBackgroundImageScale9Enabled(true);
  // The view reaches from the bottom edge to the middle of the title: a screen 720 high with a
  // title of 100 gives 670.
  scrollView_->setContentSize({rules.width, v.height - 0.5f * title.height});
  scrollView_->setScrollBarWidth(1);
  scrollView_->setScrollBarPositionFromCorner({6, 6});
  // Centres the view: a picture 1000 wide on a screen of 1280 starts at x = 140.
  scrollView_->setPosition((v.width - rules.width) / 2, 0);
  // The container takes the picture's full size; what exceeds the view's height is what scrolls.
  scrollView_->setInnerContainerSize(rules);
  rulesImage_->setPosition(0.5f * rules.width, 0.5f * rules.height);
  scrollView_->innerContainer()->addChild(rulesImage_);
  addChild(scrollView_);

  // The handler looks at closeCallback on each tap, so the owner may bind it after the panel is
  // built.
  RefPtr<platform::MenuItemSprite> close = WidgetKit::pictureButton(
      "options/btn_close_active.png", "options/btn_close_disable.png", [this](platform::MenuItem*) {
        if (closeCallback) closeCallback();
      });
  // A centre 0.6 of the size from the edges leaves a gap of 0.1: a button 100 wide stays 10 clear.
  close->setPosition(v.width - 0.6f * close->contentSize().width,
                     v.height - 0.6f * close->contentSize().height);
  RefPtr<platform::Menu> menu = platform::Menu::create({close});
  // With the menu at the origin, the button's position can be given in the panel's coordinates.
  menu->setPosition(0, 0);
  addChild(menu, 10);
}

void HowToPlayLayer::OnLanguageChange() {
  // Before build there is nothing to reload, and build itself reads the language then selected.
  // The one test covers both pictures, as build sets them together.
  if (!titleSprite_) return;
  titleSprite_->setTexture(titlePicture());
  rulesImage_->loadTexture(rulesPicture());
}
