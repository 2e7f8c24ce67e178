/*
 * Drives the shared Director by hand, one step at a time, and compares what ran with what was
 * expected. A tick runs posted functions, the action service, node updates and schedules, and then
 * makes the scene change; work added on the way waits for the next tick. The callbacks write to
 * lists and counters local to the test, which must therefore outlive the last step that runs them.
 * The director itself outlives the tests, so services on a test's stack are taken out before it
 * returns. Leak checks compare Node::liveCount() with its value before the first scene.
 */
#include "platform/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/UserDefault.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/RecordingNode.h"
#include "tests/support/TempFolder.h"

namespace platform {
namespace {

using testing::RecordingNode;
using DirectorTest = testing::PlatformTest;

// Stands in for the action service of the tick's second step.
class RecordingActions : public NodeService {
 public:
  explicit RecordingActions(std::vector<std::string>& order) : order_(order) {}
  void tick(double) override { order_.push_back("actions"); }
  // Counts without reading the node, which may already be on its way to destruction when this is
  // called.
  void forgetNode(Node&) override { ++forgotten; }
  int forgotten = 0;

 private:
  std::vector<std::string>& order_;
};

// Logs "update:" and its label on each update, which starts only after scheduleUpdate(). The list
// is held by reference, so no tick may update the node once the test's list is gone.
class OrderNode : public Node {
 public:
  OrderNode(std::string label, std::vector<std::string>& order)
      : label_(std::move(label)), order_(order) {}
  void update(float) override { order_.push_back("update:" + label_); }

 private:
  std::string label_;
  std::vector<std::string>& order_;
};

TEST_F(DirectorTest, OneTickRunsItsStepsInOrder) {
  Director& director = Director::shared();
  std::vector<std::string> order;
  RecordingActions actions(order);
  director.setActionService(&actions);
  auto scene = Scene::create();
  director.runWithScene(scene);
  auto second = makeRef<OrderNode>("b", order);
  auto first = makeRef<OrderNode>("a", order);
  scene->addChild(second);
  scene->addChild(first);
  first->scheduleUpdate();  // registration order, not tree order
  second->scheduleUpdate();
  first->schedule([&](float) { order.push_back("schedule:a"); }, "k");
  MainThread::post([&] { order.push_back("posted"); });
  auto next = Scene::create();
  director.replaceScene(next);
  // Scheduled before next is the running scene: the schedule stays silent in the first tick and
  // fires in the second.
  next->schedule([&](float) { order.push_back("schedule:next"); }, "k");

  director.step(1.0 / 60);
  EXPECT_EQ(order,
            (std::vector<std::string>{"posted", "actions", "update:a", "update:b", "schedule:a"}));
  EXPECT_EQ(director.runningScene(), next.get());  // step 5: the scene change
  order.clear();
  director.step(1.0 / 60);
  // The old scene left with the change, so a and b no longer update and schedule:a is silent too.
  EXPECT_EQ(order, (std::vector<std::string>{"actions", "schedule:next"}));
  // The service lives on this stack while the director goes on, so its pointer has to be cleared
  // first.
  director.setActionService(nullptr);
}

TEST_F(DirectorTest, NodeServicesHearOfCleanedUpAndDestroyedNodes) {
  Director& director = Director::shared();
  std::vector<std::string> unused;
  RecordingActions actions(unused);
  RecordingActions listeners(unused);
  director.setActionService(&actions);
  director.addNodeService(&listeners);
  auto parent = Node::create();
  parent->addChild(Node::create());
  parent->addChild(Node::create());
  parent->removeAllChildren(false);  // no clean-up, and the children die: destroyed
  EXPECT_EQ(actions.forgotten, 2);
  auto kept = Node::create();
  kept->addChild(Node::create());
  parent->addChild(kept);
  // The test still holds kept, so the two new calls, for kept and its child, come from the
  // clean-up and not from destruction: 2 + 2 = 4.
  parent->removeChild(kept.get(), true);  // clean-up of the subtree
  EXPECT_EQ(actions.forgotten, 4);
  EXPECT_EQ(listeners.forgotten, 4);
  director.removeNodeService(&listeners);
  director.setActionService(nullptr);
}

TEST_F(DirectorTest, WorkStartedDuringATickWaitsForTheNextTick) {
  Director& director = Director::shared();
  auto scene = Scene::create();
  director.runWithScene(scene);
  std::vector<std::string> order;
  auto node = makeRef<OrderNode>("late", order);
  scene->addChild(node);
  scene->schedule(
      [&](float) {
        order.push_back("tick");
        // Updates run before schedules, so this tick's update step is already over when the node
        // registers.
        node->scheduleUpdate();
        scene->schedule([&](float) { order.push_back("added"); }, "added");
        MainThread::post([&] { order.push_back("posted"); });
      },
      "starter");
  director.step(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"tick"}));
  // Without this the starter would log "tick" again in the second step.
  scene->unschedule("starter");
  order.clear();
  director.step(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"posted", "update:late", "added"}));
}

TEST_F(DirectorTest, KeyedSchedulesRepeatUntilRemovedAndIgnoreARunningKey) {
  auto scene = Scene::create();
  Director::shared().runWithScene(scene);
  int shakes = 0;
  int others = 0;
  scene->schedule(
      [&](float) {
        if (++shakes == 3) scene->unschedule("Shake");  // removes itself from inside
      },
      "Shake");
  scene->schedule([&](float) { ++others; }, "Shake");  // the key runs: nothing starts
  // Shake runs in ticks 1 to 3 and removes itself. The other three ticks show that the ignored
  // second schedule was not queued to take over the freed key.
  stepFrames(6);
  EXPECT_EQ(shakes, 3);
  EXPECT_EQ(others, 0);
  scene->schedule([&](float) { ++others; }, "Shake");  // free again
  stepFrames(2);
  EXPECT_EQ(others, 2);
}

TEST_F(DirectorTest, ThirtyTicksOfASixtiethCompleteAHalfSecond) {
  // 1/60 summed 30 times falls a hair short of 0.5 in binary: the tolerance absorbs it.
  auto scene = Scene::create();
  Director::shared().runWithScene(scene);
  int fired = 0;
  scene->scheduleOnce([&](float) { ++fired; }, 0.5f, "half");
  // 29 ticks reach 29/60, about 0.483, still short of 0.5; the 30th completes it.
  stepFrames(29);
  EXPECT_EQ(fired, 0);
  stepFrames(1);
  EXPECT_EQ(fired, 1);

  Director::shared().replaceScene(Scene::create(), 0.5f);
  // The change is taken up at the end of a tick, so this one adds nothing to the fade's time. The
  // fade then needs 30 ticks of its own, 31 in all.
  stepFrames(1);  // the fade starts
  stepFrames(29);
  EXPECT_TRUE(Director::shared().isSceneChangePending());
  stepFrames(1);
  EXPECT_FALSE(Director::shared().isSceneChangePending());
}

TEST_F(DirectorTest, AFadeEntersTheNewSceneAtOnceAndReleasesTheOldAtTheEnd) {
  Director& director = Director::shared();
  const std::size_t before = Node::liveCount();
  auto journalPtr = RecordingNode::newJournal();
  RecordingNode::Journal& journal = *journalPtr;
  {
    // The inner scope drops the test's own references. From then on the director keeps the scenes
    // alive, and letting one go shows up as a "destroy" entry.
    auto oldScene = Scene::create();
    auto oldNode = RecordingNode::create("old", journalPtr);
    oldNode->scheduleUpdate();
    oldScene->addChild(oldNode);
    director.runWithScene(oldScene);
    auto newScene = Scene::create();
    auto newNode = RecordingNode::create("new", journalPtr);
    newNode->scheduleUpdate();
    newScene->addChild(newNode);
    director.replaceScene(newScene, 0.1f);
  }
  journal.clear();
  EXPECT_FALSE(director.acceptsInput());  // requested: input stops at once
  director.step(1.0 / 60);
  // The old scene updates first, and the new one is built and entered at the end of the tick.
  // Hence there is no "update:new" yet.
  EXPECT_EQ(journal, (RecordingNode::Journal{"update:old", "build:new", "enter:new"}));
  EXPECT_NE(director.outgoingScene(), nullptr);

  journal.clear();
  director.step(0.05);
  EXPECT_EQ(journal, (RecordingNode::Journal{"update:old", "update:new"}));
  EXPECT_EQ(director.fadeOpacity(), 255);     // half way: all black
  director.replaceScene(Scene::create(), 0);  // ignored while the fade runs
  EXPECT_EQ(Log::count("already under way"), 1u);

  journal.clear();
  // Brings the fade to 0.05 + 0.05 = 0.1 s. Both scenes still update in this last tick before the
  // old one exits and is destroyed.
  director.step(0.05);
  EXPECT_EQ(journal,
            (RecordingNode::Journal{"update:old", "update:new", "exit:old", "destroy:old"}));
  EXPECT_EQ(director.outgoingScene(), nullptr);
  EXPECT_TRUE(director.acceptsInput());
  director.step(0.05);  // the ignored replacement never comes
  // The one child is the "new" node; the ignored replacement was an empty scene and would give 0.
  EXPECT_EQ(director.runningScene()->childCount(), 1u);

  director.reset();
  EXPECT_EQ(journal.back(), "destroy:new");
  EXPECT_EQ(Node::liveCount(), before);
}

TEST_F(DirectorTest, AStoppedLoopRunsNothingAndPostedFunctionsWait) {
  Director& director = Director::shared();
  auto scene = Scene::create();
  director.runWithScene(scene);
  int updates = 0;
  scene->schedule([&](float) { ++updates; }, "u");
  bool posted = false;
  director.stopAnimation();
  MainThread::post([&] { posted = true; });
  // A step of a stopped loop returns false and is not counted as a tick. The posted function is
  // kept, not dropped, and runs after the restart.
  EXPECT_FALSE(director.step(1.0 / 60));
  EXPECT_FALSE(posted);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(director.tickCount(), 0u);
  director.startAnimation();
  EXPECT_TRUE(director.step(1.0 / 60));
  EXPECT_TRUE(posted);
  EXPECT_EQ(updates, 1);
}

TEST_F(DirectorTest, EndingStopsSteppingAndReleasesTheScenes) {
  Director& director = Director::shared();
  const std::size_t before = Node::liveCount();
  director.runWithScene(Scene::create());
  // With a delay of 0 this fires in the next tick, so end() is called from inside a running
  // schedule. The callback captures the director and not the scene, as a counted reference to the
  // scene would keep it alive.
  director.runningScene()->scheduleOnce([&director](float) { director.end(); }, 0, "quit");
  // The tick in which the end comes still counts as run; the step after it returns false.
  EXPECT_TRUE(director.step(1.0 / 60));
  EXPECT_TRUE(director.hasEnded());
  EXPECT_EQ(director.runningScene(), nullptr);
  EXPECT_EQ(Node::liveCount(), before);
  EXPECT_FALSE(director.step(1.0 / 60));
}

TEST_F(DirectorTest, TheSetsOfOneTickReachTheFileInOneWrite) {
  testing::TempFolder folder;
  auto file = folder / "UserDefault.store";
  UserDefault::install(std::make_unique<UserDefault>(file));
  // Fetched after install(), so that the reference is to the store on the temporary file.
  UserDefault& store = UserDefault::shared();
  Director& director = Director::shared();
  auto scene = Scene::create();
  director.runWithScene(scene);
  scene->scheduleOnce(
      [&store](float) {
        for (int i = 0; i < 32; ++i) store.setInt("key_" + std::to_string(i), i);
      },
      0, "save");
  director.step(1.0 / 60);
  // The count is read only after the wait, so a write still under way cannot be missed.
  ASSERT_TRUE(store.waitUntilWritten());
  EXPECT_EQ(store.fileWriteCount(), 1u);
  // A second store reads the file afresh. The default of -1 would show a missing key.
  EXPECT_EQ(UserDefault(file).getInt("key_31", -1), 31);
  director.step(1.0 / 60);
  ASSERT_TRUE(store.waitUntilWritten());
  EXPECT_EQ(store.fileWriteCount(), 1u);  // nothing new

  store.setInt("between_ticks", 1);  // set outside a tick, then the loop stops
  director.stopAnimation();
  // Stopping the loop writes the pending value itself; there is no later tick to do it, and no
  // wait is needed before the count is read.
  EXPECT_EQ(store.fileWriteCount(), 2u);
}

TEST_F(DirectorTest, AWholeSceneIsCreatedSteppedReplacedAndDestroyedWithoutLeaks) {
  Director& director = Director::shared();
  const std::size_t before = Node::liveCount();
  for (int round = 0; round < 3; ++round) {
    auto scene = Scene::create();
    for (int i = 0; i < 10; ++i) {
      auto node = Node::create();
      // Gives every node a live schedule, so the last check can prove that schedules go away with
      // their nodes.
      node->schedule([](float) {}, "spin");
      node->addChild(Sprite::create());
      scene->addChild(node, i);
    }
    if (director.runningScene()) {
      director.replaceScene(scene, 0.25f);
    } else {
      director.runWithScene(scene);
    }
    // A fade of 0.25 s takes 15 ticks plus the one that starts it. 20 ticks therefore finish it,
    // and the old scene is gone before the next round.
    stepFrames(20);
  }
  EXPECT_EQ(Node::liveCount(), before + 21);  // the last scene and its 20 nodes
  director.reset();
  EXPECT_EQ(Node::liveCount(), before);
  EXPECT_EQ(director.scheduler().scheduleCount(), 0u);
}

using DirectorThreaded = testing::PlatformTest;

TEST_F(DirectorThreaded, FunctionsPostedFromAnotherThreadRunOnTheNextTickInOrder) {
  Director& director = Director::shared();
  director.runWithScene(Scene::create());
  // Needs no lock: the other threads only post functions that refer to it, and those run inside
  // step() on this thread.
  std::vector<int> ran;  // main thread only
  std::thread host([&ran] {
    for (int i = 0; i < 100; ++i) MainThread::post([&ran, i] { ran.push_back(i); });
  });
  // Joining first makes sure that all 100 posts are queued before the step.
  host.join();
  EXPECT_TRUE(ran.empty());
  director.step(1.0 / 60);
  ASSERT_EQ(ran.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);

  // While the loop is stopped, posts from the host wait for the restart.
  director.stopAnimation();
  std::thread late([&ran] { MainThread::post([&ran] { ran.push_back(-1); }); });
  late.join();
  director.step(1.0 / 60);
  EXPECT_EQ(ran.size(), 100u);
  director.startAnimation();
  director.step(1.0 / 60);
  EXPECT_EQ(ran.back(), -1);
}

}  // namespace
}  // namespace platform
