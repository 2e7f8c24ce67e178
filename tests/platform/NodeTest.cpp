/*
 * Checks the node tree: child order, coordinate conversion, inherited opacity and colour, enter
 * and exit calls, ownership, and the schedules tied to a node. Tests that need running nodes hand
 * a scene to the shared Director and attach nodes below it; the others work on detached trees.
 * Frames pass when a test calls stepFrames, so tick counts can be compared exactly. Lifetimes are
 * followed through Node::liveCount and through a journal that the RecordingNode objects write to.
 */
#include "platform/Node.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Director.h"
#include "platform/Layer.h"
#include "platform/Scene.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/RecordingNode.h"

namespace platform {
namespace {

using testing::RecordingNode;
using NodeTest = testing::PlatformTest;

// Converted points come out of float arithmetic, so they are compared within 0.001 instead of
// exactly.
void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// The list must be in order straight after addChild and setLocalZOrder, with no frame in between.
// Here a and c share z 1, so a, added first, stays below c.
TEST_F(NodeTest, ChildrenAreOrderedByZThenByOrderOfAddition) {
  auto parent = Node::create();
  auto a = Node::create();
  auto b = Node::create();
  auto c = Node::create();
  auto d = Node::create();
  parent->addChild(a, 1, 10);
  parent->addChild(b, 0, 11);
  parent->addChild(c, 1, 12);
  parent->addChild(d, -1, std::string("d"));
  ASSERT_EQ(parent->childCount(), 4u);
  EXPECT_EQ(parent->children()[0], d);
  EXPECT_EQ(parent->children()[1], b);
  EXPECT_EQ(parent->children()[2], a);
  EXPECT_EQ(parent->children()[3], c);
  EXPECT_EQ(parent->childByTag(12), c.get());
  EXPECT_EQ(parent->childByName("d"), d.get());
  EXPECT_EQ(parent->childByTag(99), nullptr);

  b->setLocalZOrder(5);  // moves to the top
  EXPECT_EQ(parent->children()[3], b);
  a->setLocalZOrder(5);  // equal z: the node reordered last goes above
  EXPECT_EQ(parent->children()[2], b);
  EXPECT_EQ(parent->children()[3], a);
}

// Children with negative z are visited before their parent and the rest after it, and the same
// rule applies again inside each subtree. So "top-back" at -5 still comes after "middle" at 0: its
// z counts only among the children of "top".
TEST_F(NodeTest, DrawOrderPutsNegativeZBelowTheParent) {
  auto root = Node::create();
  root->setName("root");
  auto named = [](const char* name) {
    auto node = Node::create();
    node->setName(name);
    return node;
  };
  auto top = named("top");
  root->addChild(top, 2);
  root->addChild(named("below"), -1);
  root->addChild(named("middle"), 0);
  top->addChild(named("top-back"), -5);
  top->addChild(named("top-front"), 1);
  std::vector<std::string> order;
  root->visitInDrawOrder([&order](Node& node) { order.push_back(node.name()); });
  EXPECT_EQ(order,
            (std::vector<std::string>{"below", "root", "middle", "top-back", "top", "top-front"}));
}

// The child is 40 by 20 and anchored in its middle, so the anchor lies 20 right of and 10 above
// its corner. Adding the parent's position puts the anchor at (100 + 10, 50 + 10), and the corner
// at (90, 50).
TEST_F(NodeTest, TransformPlacesTheAnchorAtThePosition) {
  auto parent = Node::create();
  parent->setPosition(100, 50);
  auto child = Node::create();
  child->setContentSize({40, 20});
  child->setAnchorPoint({0.5f, 0.5f});
  child->setPosition(10, 10);
  parent->addChild(child);

  expectNear(child->convertToWorldSpaceAR({0, 0}), {110, 60});  // the anchor
  expectNear(child->convertToWorldSpace({0, 0}), {90, 50});     // lower-left corner
  // The box is in the parent's space, so the parent's own (100, 50) does not appear: 10 - 20 = -10
  // and 10 - 10 = 0.
  const Rect box = child->boundingBox();
  EXPECT_EQ(box, Rect(-10, 0, 40, 20));

  child->setRotation(90);  // clockwise: the right edge points down
  expectNear(child->convertToWorldSpaceAR({20, 0}), {110, 40});
  child->setRotation(0);
  // Scaling works about the anchor: the offset (10, 10) becomes (20, 30) and lands on (130, 90).
  // The box grows to 80 by 60, and its corner moves to 10 - 40 = -30 and 10 - 30 = -20.
  child->setScale(2, 3);
  expectNear(child->convertToWorldSpaceAR({10, 10}), {130, 90});
  expectNear(child->convertToNodeSpaceAR({130, 90}), {10, 10});
  EXPECT_EQ(child->boundingBox(), Rect(-30, -20, 80, 60));
}

TEST_F(NodeTest, LayersAndScenesPlaceTheirCornerAndCoverTheDesign) {
  auto scene = Scene::create();
  auto layer = Layer::create();
  EXPECT_EQ(scene->contentSize(), Size(1280, 768));
  EXPECT_EQ(layer->contentSize(), Size(1280, 768));
  layer->setPosition(5, 7);
  scene->addChild(layer);
  expectNear(layer->convertToWorldSpace({0, 0}), {5, 7});
  // The centre stays at (645, 391), and at half size the corner lies 320 and 192 from it, which
  // gives (325, 199).
  layer->setScale(0.5f);  // scales about its centre
  expectNear(layer->convertToWorldSpace({640, 384}), {645, 391});
  expectNear(layer->convertToWorldSpace({0, 0}), {325, 199});
}

// One row of the opacity table: the flags of the two ancestors and the value that the child should
// then display.
struct CascadeCase {
  const char* name;
  bool parentCascades;
  bool grandparentCascades;
  std::uint8_t expectedChild;
};

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereTheParentCascades) {
  // Integer division drops the fraction at each step. With one cascade 200 * 128 / 255 is 100;
  // with both, the parent first shows 128 * 100 / 255 = 50, and the child then 200 * 50 / 255 =
  // 39.
  const CascadeCase cases[] = {
      {"no cascade", false, false, 200},
      {"parent cascades", true, false, 200 * 128 / 255},
      // The parent shows its own value (the grandparent cascades into it), times the child.
      {"both cascade", true, true, 200 * (128 * 100 / 255) / 255},
      {"only grandparent", false, true, 200},
  };
  for (const CascadeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto grandparent = Node::create();
    auto parent = Node::create();
    auto child = Node::create();
    grandparent->addChild(parent);
    parent->addChild(child);
    grandparent->setOpacity(100);
    parent->setOpacity(128);
    child->setOpacity(200);
    // The flags change after the opacities are set, so the displayed value has to follow a change
    // of flag too.
    grandparent->setCascadeOpacityEnabled(c.grandparentCascades);
    parent->setCascadeOpacityEnabled(c.parentCascades);
    EXPECT_EQ(child->displayedOpacity(), c.expectedChild);
    EXPECT_EQ(child->opacity(), 200);
  }
  auto parent = Node::create();
  auto child = Node::create();
  parent->addChild(child);
  parent->setColor({255, 128, 0});
  EXPECT_EQ(child->displayedColor(), Color3B::white());
  parent->setCascadeColorEnabled(true);
  EXPECT_EQ(child->displayedColor(), (Color3B{255, 128, 0}));
}

TEST_F(NodeTest, LifecycleFollowsTheRunningScene) {
  auto journalPtr = RecordingNode::newJournal();
  // A reference into the journal that the nodes share, so clearing it here empties the one they
  // write to.
  RecordingNode::Journal& journal = *journalPtr;
  auto scene = Scene::create();
  auto panel = RecordingNode::create("panel", journalPtr);
  scene->addChild(panel);
  EXPECT_TRUE(journal.empty());  // the scene is not running yet
  Director::shared().runWithScene(scene);
  EXPECT_EQ(journal, (RecordingNode::Journal{"build:panel", "enter:panel"}));
  EXPECT_TRUE(panel->isRunning());

  auto late = RecordingNode::create("late", journalPtr);
  panel->addChild(late);  // entering happens inside addChild
  EXPECT_EQ(journal.back(), "enter:late");

  journal.clear();
  // The local handle keeps the panel alive once the scene lets go. "late" remains its child, so it
  // exits and later enters along with it, parent first.
  panel->removeFromParent(false);  // kept by this test
  EXPECT_EQ(journal, (RecordingNode::Journal{"exit:panel", "exit:late"}));
  EXPECT_FALSE(panel->isRunning());
  EXPECT_FALSE(late->isRunning());

  journal.clear();
  scene->addChild(panel);  // a second enter does not build again
  EXPECT_EQ(journal, (RecordingNode::Journal{"enter:panel", "enter:late"}));
}

TEST_F(NodeTest, CreateInitializedGivesNullWhenInitFails) {
  struct Picky : Node {
    explicit Picky(bool ok) : ok_(ok) {}
    bool init() override { return ok_; }
    bool ok_;
  };
  const std::size_t before = Node::liveCount();
  // The successful node is held just by the temporary result and dies with this statement, so the
  // final count covers both outcomes.
  EXPECT_TRUE(Node::createInitialized<Picky>(true));
  EXPECT_FALSE(Node::createInitialized<Picky>(false));
  EXPECT_EQ(Node::liveCount(), before);  // the half-made node is gone
}

TEST_F(NodeTest, NodesLiveWhileReferencedAndTheCounterSeesLeaks) {
  const std::size_t before = Node::liveCount();
  auto journalPtr = RecordingNode::newJournal();
  RecordingNode::Journal& journal = *journalPtr;
  {
    auto parent = Node::create();
    RefPtr<RecordingNode> kept = RecordingNode::create("kept", journalPtr);
    parent->addChild(kept);
    parent->addChild(RecordingNode::create("owned", journalPtr));
    EXPECT_EQ(Node::liveCount(), before + 3);
    parent->removeAllChildren();
    EXPECT_EQ(journal, (RecordingNode::Journal{"destroy:owned"}));
    EXPECT_EQ(kept->parent(), nullptr);
    // At the end of the block the handle "kept" goes first, being declared last. The parent still
    // owns the node at that point, so the node dies with the parent.
    parent->addChild(kept);
  }
  EXPECT_EQ(journal.back(), "destroy:kept");
  EXPECT_EQ(Node::liveCount(), before);
}

TEST_F(NodeTest, RemovalWithCleanupDropsUpdatesAndSchedulesOfTheSubtree) {
  auto scene = Scene::create();
  Director::shared().runWithScene(scene);
  auto parent = Node::create();
  auto child = Node::create();
  parent->addChild(child);
  scene->addChild(parent);
  int ticks = 0;
  child->schedule([&](float) { ++ticks; }, "count");
  parent->scheduleUpdate();
  // The parent's per-frame update is not part of this count; it is in updateCount, checked at the
  // end.
  EXPECT_EQ(Director::shared().scheduler().scheduleCount(), 1u);

  parent->removeFromParent(false);  // no clean-up: the entries stay but do not run
  stepFrames(2);
  EXPECT_EQ(ticks, 0);
  scene->addChild(parent);
  stepFrames(2);
  EXPECT_EQ(ticks, 2);

  // The counted schedule belongs to the child, so a count of zero shows that the clean-up went
  // below the removed node.
  parent->removeFromParent(true);
  EXPECT_EQ(Director::shared().scheduler().scheduleCount(), 0u);
  EXPECT_EQ(Director::shared().scheduler().updateCount(), 0u);
}

TEST_F(NodeTest, PauseFreezesOnlyThisNodeAndResumeContinues) {
  auto scene = Scene::create();
  Director::shared().runWithScene(scene);
  auto parent = Node::create();
  auto child = Node::create();
  scene->addChild(parent);
  parent->addChild(child);
  int parentTicks = 0;
  int childTicks = 0;
  float onceAfter = 0;
  parent->schedule([&](float) { ++parentTicks; }, "p");
  child->schedule([&](float) { ++childTicks; }, "c");
  // A frame lasts 1/60 s, so 0.06 s is 3.6 frames and the call comes on the fourth frame that the
  // parent runs. It receives the time that really passed, 4/60 s, not the requested delay.
  parent->scheduleOnce([&](float passed) { onceAfter = passed; }, 0.06f, "once");

  stepFrames(2);  // 2/60 of the 0.06 s delay
  parent->pause();
  stepFrames(5);
  EXPECT_EQ(parentTicks, 2);
  EXPECT_EQ(childTicks, 7);  // pause is not inherited
  EXPECT_EQ(onceAfter, 0);
  parent->resume();
  stepFrames(1);
  EXPECT_EQ(onceAfter, 0);  // 3/60 < 0.06 s: time did not pass while paused
  stepFrames(1);
  EXPECT_NEAR(onceAfter, 4.0 / 60, 1e-6);
  EXPECT_FALSE(parent->isScheduled("once"));
  EXPECT_EQ(parentTicks, 4);
}

}  // namespace
}  // namespace platform
