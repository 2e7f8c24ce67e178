/*
 * Taps and drags on a Menu through the InputDispatcher and checks which item reacts and in what
 * order its hooks run. The fixture places the menu under a holder node in the running scene, and
 * items are 100 x 50 rectangles around a given centre. A touch on a usable item presses it; a
 * release on it first unselects, then activates, and the base activation runs the callback. A
 * touch the menu refuses goes on to listeners below. The later tests cover items with pictures,
 * toggles and an item that delays its activation behind an animation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ActionInstant.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/AssetManifest.h"
#include "platform/Director.h"
#include "platform/InputDispatcher.h"
#include "platform/Menu.h"
#include "platform/MenuItemSprite.h"
#include "platform/MenuItemToggle.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "tests/support/PlatformTest.h"

namespace platform {
namespace {

// An item that journals the hooks the menu drives and still runs the base steps.
class JournalItem : public MenuItem {
 public:
  // The base is built before journal_ is bound, so the callback only captures this here; it reads
  // journal_ and the name later, when it is called.
  JournalItem(std::string name, std::vector<std::string>& journal)
      : MenuItem([this](MenuItem*) { journal_.push_back(this->name() + ":callback"); }),
        journal_(journal) {
    setName(std::move(name));
    setContentSize({100, 50});
  }
  void selected() override {
    journal_.push_back(name() + ":press");
    MenuItem::selected();
  }
  void unselected() override {
    journal_.push_back(name() + ":unselect");
    MenuItem::unselected();
  }
  // Writes its entry before the base step, because the base step runs the callback: "activate"
  // therefore comes before "callback" in the journal.
  void activate() override {
    journal_.push_back(name() + ":activate");
    MenuItem::activate();
  }

 private:
  std::vector<std::string>& journal_;
};

using Journal = std::vector<std::string>;

// An item that bounces its picture before the base activation runs, as a custom item
// built on the base hooks does.
class BouncingItem : public MenuItem {
 public:
  // The picture has an initialiser of its own that runs before this body, so it can be sized and
  // added here.
  explicit BouncingItem(Callback callback) : MenuItem(std::move(callback)) {
    picture->setContentSize({100, 50});
    setContentSize({100, 50});
    addChild(picture);
  }
  // Returns at once and leaves the base activation to the end of the bounce, 0.2 s later. The
  // qualified call in the last step reaches the base directly; a plain activate() would start the
  // bounce again.
  void activate() override {
    picture->runAction(Sequence::create({ScaleTo::create(0.1, 0.75), ScaleTo::create(0.1, 1),
                                         CallBack::create([this] { MenuItem::activate(); })}));
  }
  RefPtr<Node> picture = Node::create();
};

// Builds the tree scene, holder, menu. The holder stands between the two so that a test can hide,
// scale or empty an ancestor of the menu without touching the scene.
class MenuTest : public testing::PlatformTest {
 protected:
  MenuTest() {
    Director::shared().runWithScene(scene);
    scene->addChild(holder, 1);
    holder->addChild(menu);
  }

  // An item centred at the point (its rectangle is 100 x 50 around it).
  JournalItem* item(std::string name, Vec2 centre, int z = 0) {
    auto it = makeRef<JournalItem>(std::move(name), journal);
    it->setPosition(centre);
    // The menu holds the item from addItem on; the raw pointer is good only while the item stays
    // in it.
    JournalItem* raw = it.get();
    menu->addItem(it, z);
    return raw;
  }

  // A listener under the menu that claims everything it is offered.
  void listenBelow() {
    auto node = Node::create();
    auto listener = TouchListener::create();
    listener->onBegan = [this](const Touch&) {
      journal.push_back("below:began");
      return true;
    };
    InputDispatcher::shared().addTouchListener(*node, listener);
    // z 0 lies below the holder's z 1, so this listener is asked only after the menu has refused
    // the touch.
    scene->addChild(node, 0);
  }

  InputDispatcher& input = InputDispatcher::shared();
  RefPtr<Scene> scene = Scene::create();
  RefPtr<Node> holder = Node::create();
  RefPtr<Menu> menu = Menu::create();
  Journal journal;
};

TEST_F(MenuTest, ATapOnAnItemActivatesItAndHiddenOrDisabledMenusAndItemsRefuseTheTouch) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because none of the lambdas captures anything: what they
    // change is passed in.
    void (*prepare)(Menu&, MenuItem&, Node& holder);
    bool activates;
  };
  const Case cases[] = {
      {"plain tap", [](Menu&, MenuItem&, Node&) {}, true},
      {"menu disabled", [](Menu& m, MenuItem&, Node&) { m.setEnabled(false); }, false},
      {"menu hidden", [](Menu& m, MenuItem&, Node&) { m.setVisible(false); }, false},
      {"ancestor hidden", [](Menu&, MenuItem&, Node& h) { h.setVisible(false); }, false},
      {"item disabled", [](Menu&, MenuItem& i, Node&) { i.setEnabled(false); }, false},
      {"item hidden", [](Menu&, MenuItem& i, Node&) { i.setVisible(false); }, false},
      {"item at scale 0", [](Menu&, MenuItem& i, Node&) { i.setScale(0); }, false},
      {"ancestor at scale 0", [](Menu&, MenuItem&, Node& h) { h.setScale(0); }, false},
      {"menu paused", [](Menu& m, MenuItem&, Node&) { m.pause(); }, false},
  };
  listenBelow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes whatever the previous case changed on the menu and the holder. The item needs no such
    // reset, as each case gets a new one.
    menu->removeAllChildren();
    menu->setEnabled(true);
    menu->setVisible(true);
    menu->resume();
    holder->setVisible(true);
    holder->setScale(1);
    journal.clear();
    JournalItem* play = item("play", {200, 100});
    c.prepare(*menu, *play, *holder);
    // The item covers x 150 to 250 and y 75 to 125, so (240, 120) hits it.
    input.tap({240, 120});  // inside the item, near its corner
    if (c.activates) {
      EXPECT_EQ(journal,
                (Journal{"play:press", "play:unselect", "play:activate", "play:callback"}));
    } else {
      EXPECT_EQ(journal, (Journal{"below:began"}));  // offered on, not swallowed
    }
  }
}

TEST_F(MenuTest, TheSelectionFollowsTheFingerAndOnlyAReleaseOnAnItemActivatesIt) {
  item("a", {100, 100});
  item("b", {300, 100});
  input.touchBegan(0, {100, 100});
  EXPECT_EQ(menu->selectedItem()->name(), "a");
  input.touchMoved(0, {300, 100});
  input.touchMoved(0, {310, 100});  // still on b: no new press
  input.touchEnded(0, {300, 100});
  // Moving from a to b unselects a before b is pressed, so two items are never selected together;
  // only b, under the finger at the release, is activated.
  EXPECT_EQ(journal, (Journal{"a:press", "a:unselect", "b:press", "b:unselect", "b:activate",
                              "b:callback"}));

  journal.clear();
  input.touchBegan(0, {100, 100});
  input.touchMoved(0, {600, 600});  // off every item
  input.touchEnded(0, {600, 600});
  EXPECT_EQ(journal, (Journal{"a:press", "a:unselect"}));

  journal.clear();
  input.touchBegan(0, {100, 100});
  // The finger is still on a, so this shows that a cancel only unselects, where a release here
  // would activate.
  input.touchCancelled(0, {100, 100});
  EXPECT_EQ(journal, (Journal{"a:press", "a:unselect"}));
  EXPECT_EQ(menu->selectedItem(), nullptr);
}

TEST_F(MenuTest, TheTopmostItemIsHitFirstAndASecondFingerIsRefused) {
  item("under", {100, 100}, 0);
  item("over", {120, 100}, 1);
  item("later", {140, 100}, 0);  // added later than under, but z 0 lies below over
  // x = 130 lies in all three rectangles (50 to 150, 70 to 170 and 90 to 190), so the draw order
  // alone decides.
  input.touchBegan(0, {130, 100});
  input.touchBegan(1, {100, 100});  // refused while the first finger is down
  input.touchEnded(1, {100, 100});
  input.touchEnded(0, {130, 100});
  EXPECT_EQ(journal, (Journal{"over:press", "over:unselect", "over:activate", "over:callback"}));
}

TEST_F(MenuTest, AnItemLosingItsMenuDuringItsCallbackIsSafe) {
  JournalItem* a = item("a", {100, 100});
  a->setCallback([this](MenuItem*) {
    journal.push_back("leaving");
    holder->removeAllChildren();  // the menu goes away with its items
  });
  // Drops the fixture's own reference. Otherwise the menu and its items would stay alive through
  // it when the callback empties the holder, and the test would not cover losing them during a
  // tap.
  menu.reset();
  input.tap({100, 100});
  EXPECT_EQ(journal, (Journal{"a:press", "a:unselect", "a:activate", "leaving"}));
  EXPECT_EQ(holder->childCount(), 0u);
}

TEST_F(MenuTest, PictureItemsShowThePressedAndDisabledPicturesAndCanReplaceThem) {
  AssetManifest::shared().addPicture("btn_on.png", {80, 40});
  AssetManifest::shared().addPicture("btn_off.png", {80, 40});
  AssetManifest::shared().addPicture("btn_grey.png", {80, 40});
  AssetManifest::shared().addPicture("btn_big.png", {120, 60});
  auto button = MenuItemSprite::createWithFiles("btn_on.png", "btn_off.png", "btn_grey.png");
  EXPECT_EQ(button->contentSize(), Size(80, 40));
  EXPECT_TRUE(button->isCascadeOpacityEnabled());
  EXPECT_TRUE(button->isCascadeColorEnabled());
  EXPECT_EQ(button->pictureName(), "btn_on.png");
  button->selected();
  EXPECT_EQ(button->pictureName(), "btn_off.png");
  button->unselected();
  button->setEnabled(false);
  EXPECT_EQ(button->pictureName(), "btn_grey.png");
  button->setEnabled(true);

  button->setNormalImage(Sprite::create("btn_big.png"));
  // The item takes its size from the new normal picture, so the area that can be touched grows
  // with it.
  EXPECT_EQ(button->contentSize(), Size(120, 60));
  EXPECT_EQ(button->pictureName(), "btn_big.png");
  // The normal, pressed and disabled pictures are all children; replacing one leaves the count at
  // three.
  EXPECT_EQ(button->childCount(), 3u);  // the old normal picture is gone

  button->setOpacity(100);
  // The opacity set on the item reaches the picture because cascading is on, as checked above.
  EXPECT_EQ(button->normalImage()->displayedOpacity(), 100);

  auto plain = MenuItemSprite::createWithFiles("btn_on.png", "btn_off.png");
  plain->setEnabled(false);  // no disabled picture: the normal one stays
  EXPECT_EQ(plain->pictureName(), "btn_on.png");
}

TEST_F(MenuTest, ATapAdvancesTheToggleBeforeItsCallbackRuns) {
  AssetManifest::shared().addPicture("off.png", {60, 30});
  AssetManifest::shared().addPicture("on.png", {70, 35});
  std::vector<std::size_t> seen;
  auto toggle = MenuItemToggle::create({MenuItemSprite::createWithFiles("off.png", "off.png"),
                                        MenuItemSprite::createWithFiles("on.png", "on.png")});
  toggle->setCallback([&seen](MenuItem* sender) {
    // The sender is the toggle itself and not the sub-item showing, so the cast holds and the
    // index read is the one after the advance.
    seen.push_back(static_cast<MenuItemToggle*>(sender)->selectedIndex());
  });
  toggle->setPosition(200, 200);
  menu->addItem(toggle);
  // The toggle takes the size of its current sub-item, so it changes with a tap: 60 x 30 here, 70
  // x 35 after the first one.
  EXPECT_EQ(toggle->contentSize(), Size(60, 30));

  input.tap({200, 200});
  EXPECT_EQ(toggle->selectedIndex(), 1u);
  EXPECT_EQ(toggle->contentSize(), Size(70, 35));
  EXPECT_EQ(toggle->childCount(), 1u);  // only the current sub-item is shown
  EXPECT_EQ(toggle->selectedItem()->pictureName(), "on.png");
  input.tap({200, 200});
  // The first tap moves from 0 to 1, the second goes past the last of the two sub-items and back
  // to 0.
  EXPECT_EQ(seen, (std::vector<std::size_t>{1, 0}));  // wraps round

  toggle->setSelectedIndex(1);  // no callback
  toggle->setSelectedIndex(5);  // out of range: ignored
  EXPECT_EQ(toggle->selectedIndex(), 1u);
  EXPECT_EQ(seen.size(), 2u);

  toggle->setEnabled(false);
  // Called directly, past the menu's own check, to show that a disabled toggle itself neither
  // advances nor calls back.
  toggle->activate();
  EXPECT_EQ(toggle->selectedIndex(), 1u);
  EXPECT_FALSE(toggle->subItems()[0]->isEnabled());
  EXPECT_EQ(seen.size(), 2u);

  MenuItemToggle::create({})->activate();  // no sub-items: nothing to advance
}

TEST_F(MenuTest, ACustomItemCanRunTheBaseActivationAfterItsOwnAnimation) {
  int calls = 0;
  auto bouncing = makeRef<BouncingItem>([&calls](MenuItem*) { ++calls; });
  bouncing->setPosition(200, 200);
  menu->addItem(bouncing);
  input.tap({200, 200});
  // The tap has only started the bounce; the callback waits for the base activation at its end.
  EXPECT_EQ(calls, 0);
  // 6 x 0.05 = 0.3 s, enough for both scalings of 0.1 s and the call after them.
  stepFrames(6, 0.05);  // the bounce has ended after 0.2 s
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(bouncing->picture->scale(), 1.0f);

  input.tap({200, 200});
  // The bounce still runs to its end, but the base activation it then calls checks the enabled
  // state at that moment and skips the callback.
  bouncing->setEnabled(false);  // disabled before the bounce ends: no callback
  stepFrames(6, 0.05);
  EXPECT_EQ(calls, 1);
}

TEST_F(MenuTest, AMenuRemovedAndAddedAgainStillTakesTouches) {
  item("a", {100, 100});
  // The fixture's reference keeps the menu and its item alive while it is out of the tree.
  holder->removeChild(menu.get());  // cleaned up: its listener is dropped
  holder->addChild(menu);
  // Works only if the menu registers a listener again when it comes back, since the first one was
  // dropped with the removal.
  input.tap({100, 100});
  EXPECT_EQ(journal.back(), "a:callback");
}

}  // namespace
}  // namespace platform
