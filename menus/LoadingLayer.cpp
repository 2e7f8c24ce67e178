/*
 * Draws the loading look and moves its bar. The static builder works on any parent node, so a
 * scene can carry the look directly, while the layer's own build() applies it to itself and keeps
 * the bar for later percent updates.
 */
#include "menus/LoadingLayer.h"

#include <cassert>

#include "platform/Director.h"
#include "platform/LayerColor.h"
#include "widgets/WidgetKit.h"

using platform::Director;
using platform::LoadingBar;
using platform::Size;
using platform::Vec2;

namespace {

constexpr platform::Color4B kBackdropColour{65, 64, 66, 255};
// A bar background at or below this height would touch the bottom of a short screen.
constexpr float kLowestBarY = 10;
constexpr float kShortScreenLift = 100;

}  // namespace

LoadingBar* LoadingLayer::buildLoadingLook(platform::Node& parent) {
  const Director& director = Director::shared();
  const Size visible = director.visibleSize();
  const Vec2 origin = director.visibleOrigin();
  const Vec2 centre{origin.x + visible.width / 2, origin.y + visible.height / 2};

  // The backdrop starts at (0, 0), not at the visible origin.
  auto backdrop = platform::LayerColor::create(kBackdropColour, visible);
  backdrop->setPosition(0, 0);
  parent.addChild(backdrop, 0);

  auto logo = WidgetKit::pictureSprite("loading/loading_logo.png");
  logo->setPosition(centre);
  parent.addChild(logo, 0);

  auto barBackground = WidgetKit::pictureSprite("loading/loading_bar_bkgr.png");
  barBackground->setPosition(centre);
  // The bar's background goes one full logo height below the logo. On an area 600 high with origin
  // 0 and a logo 300 high, that gives 300 - 300 = 0, so both are lifted by 100, to 400 and 100.
  barBackground->setPositionY(logo->positionY() - logo->contentSize().height);
  if (barBackground->positionY() <= kLowestBarY) {
    logo->setPositionY(logo->positionY() + kShortScreenLift);
    barBackground->setPositionY(barBackground->positionY() + kShortScreenLift);
  }
  parent.addChild(barBackground, 0);

  auto bar = LoadingBar::create("loading/loading_bar.png", 0);
  // Copied after the lift above, so the bar stays on its background on short screens too.
  bar->setPosition(barBackground->position());
  parent.addChild(bar, 0);
  return bar.get();
}

void LoadingLayer::build() { progressBar_ = buildLoadingLook(*this); }

void LoadingLayer::UpdateLoadingState(float percent) {
  // A call made too early stops a build with asserts; with asserts off it is ignored.
  assert(progressBar_ && "the overlay must be on the stage before its bar moves");
  if (progressBar_) progressBar_->setPercent(percent);
}
