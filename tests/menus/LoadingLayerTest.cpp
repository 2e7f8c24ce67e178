/*
 * Checks the loading overlay: the children it builds, where it puts them for different visible
 * areas, and how its bar and opacity change. The overlay builds its look when it enters a running
 * scene, so tests that need another visible area set it before adding the overlay. Positions all
 * derive from the visible centre and the logo height, apart from the backdrop, which stays at
 * zero.
 */
#include "menus/LoadingLayer.h"

#include <gtest/gtest.h>

#include "platform/ActionInstant.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/Director.h"
#include "platform/LayerColor.h"
#include "tests/support/ActionTestScene.h"

namespace {

using platform::Director;
using platform::Node;
using platform::RefPtr;
using platform::Size;
using platform::Vec2;

// Pictures: logo 500 x 200, bar background 600 x 40, bar 580 x 30.
class LoadingLayerTest : public platform::testing::ActionTestScene {
 protected:
  // The scene holds the overlay once the local reference is gone, so the returned pointer is valid
  // only while the overlay stays a child. Opacity cascading must be on for a fade of the overlay
  // to reach its children.
  LoadingLayer* addOverlay() {
    RefPtr<LoadingLayer> overlay = platform::makeRef<LoadingLayer>();
    overlay->setCascadeOpacityEnabled(true);
    overlay->setCascadeColorEnabled(true);
    scene->addChild(overlay, 5000);
    return overlay.get();
  }
  static void setVisible(Vec2 origin, Size size) {
    Director::shared().view()->setVisibleRect(origin, size);
  }
};

TEST_F(LoadingLayerTest, BuildsTheLookInOrderOnEntering) {
  // An overlay outside any scene has neither children nor a bar, so progressBar() is null until it
  // enters.
  RefPtr<LoadingLayer> detached = platform::makeRef<LoadingLayer>();
  EXPECT_EQ(detached->childCount(), 0u);
  EXPECT_EQ(detached->progressBar(), nullptr);

  LoadingLayer* overlay = addOverlay();
  const auto& children = overlay->children();
  ASSERT_EQ(children.size(), 4u);
  EXPECT_EQ(children[0]->typeName(), "LayerColor");
  EXPECT_EQ(children[0]->color(), (platform::Color3B{65, 64, 66}));
  EXPECT_EQ(children[0]->opacity(), 255);
  EXPECT_EQ(children[0]->contentSize(), (Size{1280, 768}));
  EXPECT_EQ(children[1]->pictureName(), "loading/loading_logo.png");
  EXPECT_EQ(children[2]->pictureName(), "loading/loading_bar_bkgr.png");
  EXPECT_EQ(children[3].get(), overlay->progressBar());
  EXPECT_EQ(overlay->progressBar()->pictureName(), "loading/loading_bar.png");
  EXPECT_EQ(overlay->progressBar()->percent(), 0);
  for (const auto& child : children) EXPECT_EQ(child->localZOrder(), 0);

  // The centre of 1280 x 768 is (640, 384); the bar lies 200 lower, at 384 - 200 = 184.
  EXPECT_EQ(children[1]->position(), (Vec2{640, 384}));
  EXPECT_EQ(children[2]->position(), (Vec2{640, 184}));
  EXPECT_EQ(children[3]->position(), (Vec2{640, 184}));
}

TEST_F(LoadingLayerTest, LiftsLogoAndBarOnAShortScreenOnly) {
  struct Case {
    const char* what;
    float visibleHeight;
    float logoY;
    float barY;
  };
  // The bar background lies one logo height (200) below the visible centre.
  const Case cases[] = {
      {"bar background at 10: lifted", 420, 210 + 100, 10 + 100},
      {"bar background at 10.5: left alone", 421, 210.5f, 10.5f},
      {"bar background below 0: lifted", 300, 150 + 100, -50 + 100},
  };
  // At height 420 the centre is 210 and the bar falls at 10, so logo and bar both rise by 100,
  // half the logo height. At 421 the bar falls at 10.5 and nothing moves, which puts the limit at
  // 10 inclusive or just above.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setVisible({0, 0}, {1280, c.visibleHeight});
    LoadingLayer* overlay = addOverlay();
    const auto& children = overlay->children();
    EXPECT_FLOAT_EQ(children[1]->positionY(), c.logoY);
    EXPECT_FLOAT_EQ(children[2]->positionY(), c.barY);
    EXPECT_FLOAT_EQ(children[3]->positionY(), c.barY);
    // Removed so that the next case builds a fresh overlay for its own height.
    overlay->removeFromParent();
  }
}

TEST_F(LoadingLayerTest, PlacesTheBackdropAtZeroAndTheLogoOnTheVisibleCentre) {
  // The centre is 20 + 1000 / 2 = 520 and 30 + 600 / 2 = 330, and the bar is at 330 - 200 = 130.
  setVisible({20, 30}, {1000, 600});
  LoadingLayer* overlay = addOverlay();
  const auto& children = overlay->children();
  EXPECT_EQ(children[0]->position(), (Vec2{0, 0}));
  EXPECT_EQ(children[0]->contentSize(), (Size{1000, 600}));
  EXPECT_EQ(children[1]->position(), (Vec2{520, 330}));
  EXPECT_EQ(children[2]->position(), (Vec2{520, 130}));
}

TEST_F(LoadingLayerTest, MovesTheBarAndFadesAllChildrenTogether) {
  LoadingLayer* overlay = addOverlay();
  overlay->UpdateLoadingState(56.75f);
  EXPECT_FLOAT_EQ(overlay->progressBar()->percent(), 56.75f);

  overlay->runAction(platform::FadeOut::create(0.25));
  step(0.125);
  for (const auto& child : overlay->children()) {
    // Halfway through the fade 255 becomes 127.5, so the tolerance of 1 accepts either rounding.
    EXPECT_NEAR(child->displayedOpacity(), 128, 1) << child->typeName();
  }
  step(0.125);
  for (const auto& child : overlay->children()) {
    EXPECT_EQ(child->displayedOpacity(), 0) << child->typeName();
  }
}

}  // namespace
