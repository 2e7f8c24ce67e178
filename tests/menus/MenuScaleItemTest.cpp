/*
 * Checks a menu item that bounces its picture when pressed and again when activated, running its
 * callback only after the second bounce. Each test puts one item into a menu through addItem, then
 * drives it by touches or by direct calls while stepping the clock, and reads the picture's scale.
 * The callback writes to a journal, so its timing and number of runs can be compared with the
 * clock. The item itself keeps scale 1; only its picture moves.
 */
#include "menus/MenuScaleItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/InputDispatcher.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "platform/SpriteFrame.h"
#include "platform/SpriteFrameCache.h"
#include "tests/menus/OptionsTestScene.h"

namespace {

using platform::InputDispatcher;
using platform::Menu;
using platform::MenuItem;
using platform::RefPtr;
using platform::Vec2;

constexpr const char* kPlay = "mainmenu/button-play.png";  // 300 x 120

class MenuScaleItemTest : public menus_testing::OptionsTestScene {
 protected:
  // The Play button's set-up: an item in a menu, centred at (640, 300).
  MenuScaleItem* addItem(const std::string& picture, float factor) {
    RefPtr<MenuScaleItem> item = MenuScaleItem::create(picture, [this](MenuItem* sender) {
      // Compares the sender with the latest item made by addItem. item_ is assigned after the
      // factory returns, which is early enough because the callback runs on activation.
      journal.push_back(sender == item_ ? "callback" : "callback from a stranger");
    });
    item->setScaleFactor(factor);
    item->setPosition(640, 300);
    item_ = item.get();
    RefPtr<Menu> menu = Menu::create({item});
    // With the menu at the origin, the item's position is also its place in the scene, so touches
    // can aim at (640, 300) directly.
    menu->setPosition(0, 0);
    scene->addChild(menu, 10);
    // The local reference ends here; the menu in the scene keeps the item alive for the returned
    // pointer.
    return item.get();
  }
  float pictureScale() const { return item_->normalImage()->scale(); }

  const MenuScaleItem* item_ = nullptr;
  std::vector<std::string> journal;
};

TEST_F(MenuScaleItemTest, FactoryMakesAnEnabledItemOfThePictureSize) {
  MenuScaleItem* item = addItem(kPlay, 0.25f);
  ASSERT_NE(item->normalImage(), nullptr);
  EXPECT_TRUE(item->isEnabled());
  EXPECT_TRUE(item->hasCallback());
  EXPECT_EQ(item->contentSize(), (platform::Size{300, 120}));
  EXPECT_EQ(item->normalImage()->parent(), item);
  // The picture sits in the middle of the item, at half of 300 x 120.
  EXPECT_EQ(item->normalImage()->position(), (Vec2{150, 60}));
  EXPECT_EQ(item->normalImage()->pictureName(), kPlay);
  EXPECT_EQ(platform::testing::centreOfPicture(kPlay), std::optional<Vec2>(Vec2{640, 300}));
}

// The bare constructor gives no picture, no callback and a disabled item; it is the factory that
// enables it.
TEST_F(MenuScaleItemTest, ConstructedItemIsDisabledWithTheDefaultFactor) {
  MenuScaleItem item;
  EXPECT_FALSE(item.isEnabled());
  EXPECT_FALSE(item.hasCallback());
  EXPECT_EQ(item.normalImage(), nullptr);
  EXPECT_FLOAT_EQ(item.scaleFactor(), 1.0f);
}

TEST_F(MenuScaleItemTest, TakesASpriteFrameWhenTheNameIsNoFile) {
  // Registers a frame under a name that exists only in the cache, so the picture and its 50 x 20
  // size must come from there.
  platform::SpriteFrameCache::shared().addSpriteFrame(
      platform::SpriteFrame::create("code_made_frame.png", {50, 20}));
  MenuScaleItem* item = addItem("code_made_frame.png", 1.0f);
  ASSERT_NE(item->normalImage(), nullptr);
  EXPECT_EQ(item->contentSize(), (platform::Size{50, 20}));
}

// The scale of the picture at points of the bounces, a tick landing exactly on each
// corner of the sequences.
TEST_F(MenuScaleItemTest, BouncesFollowTheFactor) {
  // The factor scales the distance from 1, not the scale itself. The press peak is 1 + 0.2 x
  // factor, the squash 1 - 0.25 x factor and the swell 1 + 0.075 x factor. With 0.25 that gives
  // 1.05, 0.9375 and 1.01875.
  struct Case {
    const char* what;
    float factor;
    float pressPeak;
    float squash;
    float swell;
  };
  const Case cases[] = {
      {"default factor", 1.0f, 1.2f, 0.75f, 1.075f},
      {"Play button", 0.25f, 1.05f, 0.9375f, 1.01875f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuScaleItem* item = addItem(kPlay, c.factor);
    item->selected();
    stepFrames(1, 0.1);
    EXPECT_NEAR(pictureScale(), c.pressPeak, 1e-5);
    stepFrames(1, 0.1);
    EXPECT_NEAR(pictureScale(), 1.0f, 1e-5);
    EXPECT_TRUE(item->isSelected());

    item->unselected();
    item->activate();
    // The activation bounce takes 0.1 + 0.075 + 0.05 + 0.025 = 0.25 s in all. The journal stays
    // empty through the swell, and the short extra tick after the end gives the callback time to
    // run.
    stepFrames(1, 0.1);
    EXPECT_NEAR(pictureScale(), c.squash, 1e-5);
    stepFrames(1, 0.075);
    EXPECT_NEAR(pictureScale(), 1.0f, 1e-5);
    stepFrames(1, 0.05);
    EXPECT_NEAR(pictureScale(), c.swell, 1e-5);
    EXPECT_TRUE(journal.empty());
    stepFrames(1, 0.025);
    EXPECT_NEAR(pictureScale(), 1.0f, 1e-5);
    stepFrames(1, 0.01);
    EXPECT_EQ(journal, std::vector<std::string>{"callback"});
    // The item itself never scales, so its touch area stays.
    EXPECT_FLOAT_EQ(item->scale(), 1.0f);
    journal.clear();
    // Takes the whole menu out of the scene, so the next case's item does not share its place with
    // this one.
    item->parent()->removeFromParent();
  }
}

TEST_F(MenuScaleItemTest, TapRunsTheCallbackWhenTheActivationBounceEnds) {
  MenuScaleItem* item = addItem(kPlay, 0.25f);
  ASSERT_TRUE(platform::testing::tapPicture(kPlay));
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(item->isSelected());
  // 0.24 s is just short of the 0.25 s bounce and 0.26 s just past it, which brackets the moment
  // of the callback. The later 0.5 s shows it does not run twice.
  advance(0.24);
  EXPECT_TRUE(journal.empty());
  advance(0.02);
  EXPECT_EQ(journal, std::vector<std::string>{"callback"});
  advance(0.5);
  EXPECT_EQ(journal.size(), 1u);
  // Released within the press bounce: the bounce's end does not mark it selected again.
  EXPECT_FALSE(item->isSelected());
  EXPECT_NEAR(pictureScale(), 1.0f, 1e-5);
}

TEST_F(MenuScaleItemTest, ItemDisabledDuringTheBounceRunsNoCallback) {
  MenuScaleItem* item = addItem(kPlay, 0.25f);
  ASSERT_TRUE(platform::testing::tapPicture(kPlay));
  advance(0.1);
  // Disabling comes 0.1 s into the bounce. The picture still finishes its way back to scale 1, but
  // the enabled state is looked at again before the callback would run.
  item->setEnabled(false);
  advance(0.3);
  EXPECT_TRUE(journal.empty());
  EXPECT_NEAR(pictureScale(), 1.0f, 1e-5);
}

TEST_F(MenuScaleItemTest, PressDuringAPressBounceRestartsFromTheCurrentScale) {
  addItem(kPlay, 1.0f);
  InputDispatcher& input = InputDispatcher::shared();
  input.touchBegan(0, {640, 300});
  stepFrames(1, 0.05);
  EXPECT_NEAR(pictureScale(), 1.1f, 1e-5);
  // Off the item and back on: a new press while the first bounce is half-way up.
  input.touchMoved(0, {10, 10});
  input.touchMoved(0, {640, 300});
  stepFrames(1, 0.05);
  // The new press climbs from 1.1 to 1.2 in a fresh 0.1 s, so it is at 1.15 half-way. Had the
  // first bounce gone on, the scale would be 1.2 here; starting again from 1 would give 1.1.
  EXPECT_NEAR(pictureScale(), 1.15f, 1e-5);
  stepFrames(1, 0.05);
  EXPECT_NEAR(pictureScale(), 1.2f, 1e-5);
  input.touchEnded(0, {640, 300});
  advance(0.5);
  EXPECT_EQ(journal, std::vector<std::string>{"callback"});
}

TEST_F(MenuScaleItemTest, ReleaseDuringThePressBounceRunsBothBouncesTogether) {
  addItem(kPlay, 1.0f);
  InputDispatcher& input = InputDispatcher::shared();
  input.touchBegan(0, {640, 300});
  stepFrames(1, 0.05);
  input.touchEnded(0, {640, 300});
  // Both sequences set the scale each tick; the activation, started later, wins the tick.
  stepFrames(1, 0.1);
  // The press bounce alone would be at 1.1 by now, on its way down from 1.2, so 0.75 can only come
  // from the activation's squash.
  EXPECT_NEAR(pictureScale(), 0.75f, 1e-5);
  advance(0.2);
  EXPECT_EQ(journal, std::vector<std::string>{"callback"});
  EXPECT_NEAR(pictureScale(), 1.0f, 1e-5);
}

TEST_F(MenuScaleItemTest, SettingTheSamePictureChangesNothingAndANewOneReplacesIt) {
  MenuScaleItem* item = addItem(kPlay, 1.0f);
  // This reference keeps the old picture alive after the item lets go of it, so its parent and
  // actions can still be read.
  RefPtr<platform::Node> first = item->normalImage();
  item->selected();
  item->setNormalImage(first);
  EXPECT_EQ(item->normalImage(), first.get());
  // The running press bounce survives, which shows that setting the same picture again does not
  // remove and re-add it.
  EXPECT_EQ(first->numberOfRunningActions(), 1u);
  EXPECT_EQ(item->childCount(), 1u);

  RefPtr<platform::Sprite> second = platform::Sprite::create("mainmenu/dolar_icon.png");
  item->setNormalImage(second);
  EXPECT_EQ(item->normalImage(), second.get());
  EXPECT_EQ(first->parent(), nullptr);
  // A replaced picture must not keep bouncing. The item also takes on the new size, 48 x 48, and
  // centres the new picture at (24, 24).
  EXPECT_EQ(first->numberOfRunningActions(), 0u);
  EXPECT_EQ(item->childCount(), 1u);
  EXPECT_EQ(item->contentSize(), (platform::Size{48, 48}));
  EXPECT_EQ(second->position(), (Vec2{24, 24}));
}

// Without a picture there is nothing to animate, so activate() runs the callback directly; the
// journal is filled without a single frame being stepped.
TEST_F(MenuScaleItemTest, UnknownPictureRunsTheBaseStepsAtOnce) {
  MenuScaleItem* item = addItem("mainmenu/no_such_button.png", 1.0f);
  EXPECT_EQ(platform::Log::count("missing asset"), 1u);
  platform::Log::clear();
  EXPECT_EQ(item->normalImage(), nullptr);
  EXPECT_EQ(item->contentSize(), (platform::Size{0, 0}));
  EXPECT_TRUE(item->isEnabled());
  item->selected();
  EXPECT_TRUE(item->isSelected());
  item->unselected();
  item->activate();
  EXPECT_EQ(journal, std::vector<std::string>{"callback"});
}

}  // namespace
