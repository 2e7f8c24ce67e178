/*
 * Feeds touches and keys straight into the shared InputDispatcher and checks which listeners hear
 * them and in what order. Listeners are bound to nodes of a running scene, and the draw order of
 * those nodes, topmost first, decides who is asked. A listener that returns true from onBegan
 * claims the touch and hears its later phases; if it also swallows, lower ones are not asked. Most
 * tests compare the fixture's journal of "<name>:<phase>" entries with the expected list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Director.h"
#include "platform/InputDispatcher.h"
#include "platform/Scene.h"
#include "tests/support/PlatformTest.h"

namespace platform {
namespace {

class InputDispatcherTest : public testing::PlatformTest {
 protected:
  // The scene member has its initialiser run before this body, so it exists by the time it is made
  // the running scene.
  InputDispatcherTest() { Director::shared().runWithScene(scene); }

  // A node at z under parent whose listener writes "<name>:<phase>" into the journal.
  Node* listening(Node& parent, std::string name, int z, bool claims, bool swallows) {
    auto node = Node::create();
    auto listener = TouchListener::create();
    listener->setSwallowTouches(swallows);
    // The name is captured by value because the parameter is gone when the touch arrives.
    listener->onBegan = [this, name, claims](const Touch&) {
      journal.push_back(name + ":began");
      return claims;
    };
    listener->onMoved = [this, name](const Touch&) { journal.push_back(name + ":moved"); };
    listener->onEnded = [this, name](const Touch&) { journal.push_back(name + ":ended"); };
    listener->onCancelled = [this, name](const Touch&) { journal.push_back(name + ":cancelled"); };
    dispatcher.addTouchListener(*node, listener);
    // The parent holds the node after addChild, so the returned pointer is good only as long as
    // the node stays in the tree.
    Node* raw = node.get();
    parent.addChild(node, z);
    return raw;
  }

  RefPtr<Scene> scene = Scene::create();
  InputDispatcher& dispatcher = InputDispatcher::shared();
  std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(InputDispatcherTest, TheTopmostClaimerHearsTheTouchAndSwallowingHidesItFromLowerOnes) {
  struct Case {
    const char* name;
    bool middleSwallows;
    Journal expected;
  };
  const Case cases[] = {
      {"swallowing", true, {"top:began", "middle:began", "middle:moved", "middle:ended"}},
      {"not swallowing: the lower listener claims as well",
       false,
       {"top:began", "middle:began", "bottom:began", "middle:moved", "bottom:moved", "middle:ended",
        "bottom:ended"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes the listeners of the previous case away with their nodes; otherwise they would write
    // into this case's journal too.
    scene->removeAllChildren();
    journal.clear();
    // The nodes are added in the order bottom, top, middle, so the expected list comes out right
    // only if z decides and not the order of adding.
    listening(*scene, "bottom", 0, true, true);
    listening(*scene, "top", 2, false, true);  // asked first, claims nothing
    listening(*scene, "middle", 1, true, c.middleSwallows);
    dispatcher.touchBegan(3, {10, 10});
    dispatcher.touchMoved(3, {20, 10});
    dispatcher.touchEnded(3, {30, 10});
    EXPECT_EQ(journal, c.expected);
    EXPECT_EQ(dispatcher.activeTouchCount(), 0u);
  }
}

TEST_F(InputDispatcherTest, PriorityFollowsTheDrawOrderOfTheSceneGraph) {
  // Drawn bottom to top: under (z -1 child of parent), parent, sibling (same z, added
  // later), over (z 1 child of parent)... and last the node of z 5.
  Node* parent = listening(*scene, "parent", 0, false, false);
  listening(*parent, "under", -1, false, false);
  listening(*parent, "over", 1, false, false);
  listening(*scene, "sibling", 0, false, false);
  listening(*scene, "high", 5, false, false);
  // No listener claims, so the touch is offered to all five and the journal shows the complete
  // order.
  dispatcher.touchBegan(0, {});
  EXPECT_EQ(journal,
            (Journal{"high:began", "sibling:began", "over:began", "parent:began", "under:began"}));
}

TEST_F(InputDispatcherTest, PausedAndStoppedNodesAreSkippedButHiddenOnesAreAsked) {
  Node* paused = listening(*scene, "paused", 3, true, true);
  Node* hidden = listening(*scene, "hidden", 2, false, false);
  listening(*scene, "plain", 1, false, false);
  // This node is never added to the scene. Its listener would claim and swallow the touch, so
  // being asked would show in the journal.
  auto offStage = Node::create();
  listening(*offStage, "offstage", 0, true, true);
  paused->pause();
  hidden->setVisible(false);
  dispatcher.tap({5, 5});
  EXPECT_EQ(journal, (Journal{"hidden:began", "plain:began"}));

  journal.clear();
  paused->resume();
  dispatcher.tap({5, 5});
  // Once resumed, the top listener claims and swallows, so the two below it are no longer asked.
  EXPECT_EQ(journal, (Journal{"paused:began", "paused:ended"}));
}

TEST_F(InputDispatcherTest, NothingIsDeliveredDuringASceneChange) {
  listening(*scene, "old", 0, true, true);
  auto key = KeyListener::create();
  int keys = 0;
  key->onKeyReleased = [&keys](KeyCode) { ++keys; };
  dispatcher.addKeyListener(*scene, key);

  Director::shared().replaceScene(Scene::create(), 0.5f);
  // Input is tried twice: here, when the change is only requested, and again after the tick that
  // starts the fade.
  dispatcher.tap({1, 1});
  dispatcher.backKey();
  stepFrames(1);  // the fade has started
  ASSERT_TRUE(Director::shared().isSceneChangePending());
  dispatcher.tap({1, 1});
  dispatcher.backKey();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(keys, 0);
}

TEST_F(InputDispatcherTest, TheTouchKeepsItsStartAndPreviousLocations) {
  std::vector<Touch> seen;
  auto node = Node::create();
  auto listener = TouchListener::create();
  listener->onBegan = [&seen](const Touch& t) {
    // Keeps a copy per phase, so the locations can be compared after the drag is over.
    seen.push_back(t);
    return true;
  };
  listener->onMoved = [&seen](const Touch& t) { seen.push_back(t); };
  listener->onEnded = [&seen](const Touch& t) { seen.push_back(t); };
  dispatcher.addTouchListener(*node, listener);
  scene->addChild(node);

  // Finger 7 moves in 3 steps of (10, 20), which gives one began, three moved and one ended: 5
  // entries. seen[2] is the second move, from (10, 20) to (20, 40).
  dispatcher.drag({0, 0}, {30, 60}, 3, 7);
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].location(), Vec2(0, 0));
  EXPECT_EQ(seen[2].previousLocation(), Vec2(10, 20));
  EXPECT_EQ(seen[2].location(), Vec2(20, 40));
  EXPECT_EQ(seen[2].delta(), Vec2(10, 20));
  EXPECT_EQ(seen[4].location(), Vec2(30, 60));
  for (const Touch& t : seen) {
    EXPECT_EQ(t.id(), 7);
    EXPECT_EQ(t.startLocation(), Vec2(0, 0));
  }
}

TEST_F(InputDispatcherTest, ABeganForAFingerStillDownCancelsItFirst) {
  listening(*scene, "n", 0, true, true);
  dispatcher.touchBegan(1, {});
  // The listener holding the finger is told of the cancel before it is offered the new touch, so
  // its began and closing calls stay paired.
  dispatcher.touchBegan(1, {});
  dispatcher.touchEnded(1, {});
  dispatcher.touchMoved(1, {});  // unknown now: ignored
  EXPECT_EQ(journal, (Journal{"n:began", "n:cancelled", "n:began", "n:ended"}));
}

TEST_F(InputDispatcherTest, HandlersMayRemoveListenersAndDestroyNodes) {
  Node* lower = listening(*scene, "lower", 0, true, true);
  auto top = Node::create();
  auto listener = TouchListener::create();
  listener->onBegan = [&](const Touch&) {
    journal.push_back("top:began");
    scene->removeChild(lower);  // destroyed here: its listener must not be called
    return false;
  };
  dispatcher.addTouchListener(*top, listener);
  scene->addChild(top, 1);

  // Lies below both others, so it is reached only if the search goes on correctly past the node
  // destroyed in the middle of it.
  Node* claimer = listening(*scene, "claimer", -1, true, true);
  dispatcher.touchBegan(0, {});
  EXPECT_EQ(journal, (Journal{"top:began", "claimer:began"}));
  scene->removeChild(claimer);  // cleaned up while it holds the touch
  dispatcher.touchEnded(0, {});
  // The removed claimer hears neither a cancel nor the end, so the journal keeps its two entries.
  EXPECT_EQ(journal.size(), 2u);
  // Of the three listeners only top's is left; the other two went with their nodes.
  EXPECT_EQ(dispatcher.touchListenerCount(), 1u);
}

TEST_F(InputDispatcherTest, KeysReachEveryRunningListenerTopmostFirst) {
  std::vector<std::string> heard;
  const auto keyNode = [&](std::string name, int z) {
    auto node = Node::create();
    auto listener = KeyListener::create();
    listener->onKeyReleased = [&heard, name](KeyCode key) {
      heard.push_back(name + (key == KeyCode::Back ? ":back" : ":other"));
    };
    dispatcher.addKeyListener(*node, listener);
    Node* raw = node.get();
    scene->addChild(node, z);
    return raw;
  };
  keyNode("low", 0);
  Node* paused = keyNode("paused", 1);
  keyNode("high", 2);
  paused->pause();
  dispatcher.backKey();
  dispatcher.keyReleased(KeyCode::Menu);
  // Keys are not claimed or swallowed: both running listeners hear both keys, and only the paused
  // node is left out.
  EXPECT_EQ(heard, (std::vector<std::string>{"high:back", "low:back", "high:other", "low:other"}));
}

}  // namespace
}  // namespace platform
