/*
 * Builds a HowToPlayLayer in the fixture's running scene and checks its layout, scrolling,
 * language switch and close button. Adding the panel to the scene is what builds it, so any
 * picture size that should shape the first layout has to be registered before addPanel. Drags then
 * go through the shared input dispatcher, and the close callback counts into the fixture, where a
 * test can read it.
 */
#include "widgets/HowToPlayLayer.h"

#include <gtest/gtest.h>

#include "foundation/GameSettings.h"
#include "platform/AssetManifest.h"
#include "platform/AudioEngine.h"
#include "platform/InputDispatcher.h"
#include "platform/LayerColor.h"
#include "tests/widgets/PanelTestScene.h"

namespace {

using platform::RefPtr;
using platform::Size;
using platform::Vec2;
using widgets_testing::PanelTestScene;

class HowToPlayLayerTest : public PanelTestScene {
 protected:
  // The scene's reference keeps the panel alive once the local one is gone, so the returned
  // pointer holds only while the panel stays in the scene.
  HowToPlayLayer* addPanel() {
    RefPtr<HowToPlayLayer> layer = platform::makeRef<HowToPlayLayer>();
    layer->closeCallback = [this] { ++closes; };
    scene->addChild(layer, 2008);
    return layer.get();
  }
  int closes = 0;
};

TEST_F(HowToPlayLayerTest, TitleTopLeftRulesCentredAtTheBottomCloseTopRight) {
  HowToPlayLayer* panel = addPanel();
  // View 1280 x 768; title 100 x 100, rules 900 x 600, close 60 x 60.
  const auto* veil = dynamic_cast<platform::LayerColor*>(panel->children().front().get());
  // Stops the test here if the first child is not a colour layer, since the cast then gives null.
  ASSERT_NE(veil, nullptr);
  EXPECT_EQ(veil->color(), platform::Color3B::black());
  EXPECT_EQ(veil->opacity(), 220);
  EXPECT_EQ(veil->contentSize(), Size(1280, 768));

  EXPECT_EQ(panel->titleSprite()->pictureName(), "gamerules/game_rules_icon_vi.png");
  EXPECT_EQ(panel->titleSprite()->position(), Vec2(50, 718));
  platform::ScrollView* scroll = panel->scrollView();
  // The area's top edge is level with the title's centre at y 718, and it is centred across the
  // view: (1280 - 900) / 2 = 190.
  EXPECT_EQ(scroll->contentSize(), Size(900, 768 - 50));
  EXPECT_EQ(scroll->position(), Vec2(190, 0));
  EXPECT_EQ(scroll->direction(), platform::ScrollView::Direction::Vertical);
  EXPECT_TRUE(scroll->isBounceEnabled());
  EXPECT_EQ(scroll->scrollBarWidth(), 1);
  EXPECT_EQ(scroll->scrollBarPositionFromCorner(), Vec2(6, 6));
  EXPECT_EQ(panel->rulesImage()->pictureName(), "gamerules/game_rules_vi.png");
  EXPECT_EQ(panel->rulesImage()->parent(), scroll->innerContainer());
  // Half the button's 60 plus a margin of 6 puts its centre 36 in from both edges.
  EXPECT_EQ(platform::testing::centreOfPicture("options/btn_close_active.png"),
            std::optional<Vec2>(Vec2(1280 - 36, 768 - 36)));
}

TEST_F(HowToPlayLayerTest, ATallRulesPictureScrollsAndBouncesAtBothEnds) {
  platform::AssetManifest::shared().addPicture("gamerules/game_rules_vi.png", {900, 2000});
  HowToPlayLayer* panel = addPanel();
  platform::ScrollView* scroll = panel->scrollView();
  const float top = 718 - 2000;  // the container's y while the picture's top shows
  ASSERT_EQ(scroll->innerContainerPosition().y, top);
  EXPECT_EQ(panel->rulesImage()->position(), Vec2(450, 1000));

  platform::InputDispatcher& input = platform::InputDispatcher::shared();
  input.drag({640, 100}, {640, 600});
  // The container follows the finger one to one: -1282 + 500 = -782.
  EXPECT_FLOAT_EQ(scroll->innerContainerPosition().y, top + 500);

  // Pulled past the bottom end it springs back to it.
  input.drag({640, 100}, {640, 700});
  // From -782 the first pull of 600 only reaches -182, still inside the picture; this second one
  // crosses 0.
  input.drag({640, 100}, {640, 700});
  EXPECT_GT(scroll->innerContainerPosition().y, 0);
  EXPECT_TRUE(scroll->isBouncingBack());
  stepFrames(30);
  EXPECT_EQ(scroll->innerContainerPosition().y, 0);

  // And past the top end as well.
  for (int i = 0; i < 3; ++i) input.drag({640, 700}, {640, 100});
  // From 0 two drags reach -1200, so it takes the third to pass the top end at -1282.
  EXPECT_LT(scroll->innerContainerPosition().y, top);
  stepFrames(30);
  EXPECT_EQ(scroll->innerContainerPosition().y, top);
}

TEST_F(HowToPlayLayerTest, ALanguageChangeShowsTheOtherPicturesInTheSameScrollArea) {
  platform::AssetManifest::shared().addPicture("gamerules/game_rules_en.png", {800, 1500});
  HowToPlayLayer* panel = addPanel();
  GameSettings::SelectedLanguage = 1;
  panel->OnLanguageChange();
  EXPECT_EQ(panel->titleSprite()->pictureName(), "gamerules/game_rules_icon_en.png");
  EXPECT_EQ(panel->rulesImage()->pictureName(), "gamerules/game_rules_en.png");
  // The area keeps the width of the first picture, 900, although the English one is 800 wide.
  EXPECT_EQ(panel->scrollView()->contentSize(), Size(900, 718));
  EXPECT_EQ(panel->titleSprite()->position(), Vec2(50, 718));
}

TEST_F(HowToPlayLayerTest, CloseReportsWithoutASound) {
  addPanel();
  ASSERT_TRUE(platform::testing::tapPicture("options/btn_close_active.png"));
  EXPECT_EQ(closes, 1);
  // The fixture switches effects on, so the silence comes from the panel and not from the setting.
  EXPECT_TRUE(platform::AudioEngine::shared().calls().empty());
}

}  // namespace
