// Composites on one clock, call-backs that control actions while they are stepped,
// additive moves, pause, order, clean-up and clones.
#include "platform/ActionTiming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ActionInstant.h"
#include "platform/ActionManager.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/Ease.h"
#include "platform/FrameAnimation.h"
#include "platform/MainThread.h"
#include "platform/Sprite.h"
#include "tests/support/ActionTestScene.h"

namespace platform {
namespace {

using Words = std::vector<std::string>;
using ActionTimingTest = testing::ActionTestScene;

// The children last 0 + 0.1 + 0 + 0.1 + 0 + 1 = 1.2 s, and one tick may run past several of them.
// An instant fires as soon as the clock reaches its place, and the time left over passes on to the
// next child.
TEST_F(ActionTimingTest, ALargeTickFinishesEveryPassedChildAndFiresInstantsInOrder) {
  RefPtr<Node> node = addNode();
  node->runAction(
      Sequence::create({note("a"), Delay::create(0.1), note("b"), MoveBy::create(0.1, {10, 0}),
                        note("c"), MoveBy::create(1, {100, 0}), note("d")}));
  step(0.35);  // passes 0.1 and 0.2, then 0.15 into the last move
  EXPECT_EQ(journal, (Words{"a", "b", "c"}));
  EXPECT_NEAR(node->position().x, 10 + 15, 1e-4);  // the first move ended with its final update
  // 0.35 + 0.849 = 1.199 s, one millisecond short of the end, so "d" must still be held back.
  step(0.849);
  EXPECT_EQ(journal, (Words{"a", "b", "c"}));
  step(0.001);  // 1.2 s in all
  EXPECT_EQ(journal, (Words{"a", "b", "c", "d"}));
  // Compared without a tolerance: the final update of each move has to land on its full distance,
  // 10 + 100.
  EXPECT_EQ(node->position().x, 110);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, ASequenceOnOneClockDoesNotDriftOverManyChildren) {
  // Forty children of 1/40 s, stepped at 1/60 s: one second in all, 60 ticks.
  ActionList children;
  // Each delay lasts one and a half ticks. A sequence that lost the leftover at the end of each
  // child would need two ticks per child, 80 in all instead of 60.
  for (int i = 0; i < 40; ++i) children.push_back(Delay::create(1.0 / 40));
  children.push_back(note("end"));
  RefPtr<Node> node = addNode();
  node->runAction(Sequence::create(children));
  // 59 ticks make about 0.983 s, so the end may not be reached yet. The 60th tick must reach it
  // although neither 1/60 nor 1/40 is exact in binary.
  for (int i = 0; i < 59; ++i) step(1.0 / 60);
  EXPECT_TRUE(journal.empty());
  step(1.0 / 60);
  EXPECT_EQ(journal, Words{"end"});
}

TEST_F(ActionTimingTest, SpawnRunsTogetherForTheLongestChild) {
  RefPtr<Node> node = addNode();
  // The spawn lasts as long as its one-second fade, so "after" has to wait for the fade and not
  // for the shorter move. The instant inside the spawn fires in the first tick.
  node->runAction(Sequence::create(
      {Spawn::create({MoveBy::create(0.5, {50, 0}), FadeOut::create(1), note("spawned")}),
       note("after")}));
  step(0.5);
  EXPECT_EQ(journal, Words{"spawned"});
  EXPECT_EQ(node->position().x, 50);
  // Half of 255 is 127.5, which is rounded up to 128.
  EXPECT_EQ(node->opacity(), 128);
  step(0.5);
  EXPECT_EQ(journal, (Words{"spawned", "after"}));
  EXPECT_EQ(node->opacity(), 0);
}

// One row repeats the same child and steps it `ticks` times by `tick` seconds. `firesExpected` is
// the number of call-backs noted by then, and `doneExpected` tells whether the node has no running
// action left.
struct RepeatCase {
  const char* name;
  int times;  // -1: forever
  double tick;
  int ticks;
  int firesExpected;
  bool doneExpected;
  // GoogleTest finds this function through the argument's type and prints the row's name in
  // messages instead of its raw bytes.
  friend void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }
};

// The child: a call-back, then 0.1 s. Each restart fires the call-back at once.
const RepeatCase kRepeatCases[] = {
    {"ThreeTimesInOneLargeTick", 3, 1.0, 1, 3, true},
    {"ThreeTimesNotDoneBeforeTheLastDelayEnds", 3, 0.25, 1, 3, false},
    {"ThreeTimesDoneAtExactlyItsDuration", 3, 0.3, 1, 3, true},
    {"ForeverRestartsWithTheLeftoverTime", -1, 0.35, 1, 4, false},
    {"ForeverOverManyTicksFiresAtEveryTenthUpToOneSecond", -1, 1.0 / 60, 60, 11, false},
    {"ZeroTimesDoesNothing", 0, 1.0, 1, 0, true},
};

class RepeatCaseTest : public ActionTimingTest, public ::testing::WithParamInterface<RepeatCase> {};

// Passes start at 0, 0.1, 0.2 s and so on. A tick of 0.35 s therefore fires four times (0, 0.1,
// 0.2, 0.3), and sixty ticks of 1/60 s fire eleven times, as the pass starting at 1.0 s counts
// too. Three passes end at 0.3 s, so 0.25 s gives all three call-backs but no completion.
TEST_P(RepeatCaseTest, FiresAndCompletion) {
  const RepeatCase& row = GetParam();
  RefPtr<Node> node = addNode();
  RefPtr<Action> child = Sequence::create({note("fire"), Delay::create(0.1)});
  // Both branches are converted to RefPtr<Action> because the conditional operator needs a common
  // type.
  node->runAction(row.times < 0 ? RefPtr<Action>(RepeatForever::create(child))
                                : RefPtr<Action>(Repeat::create(child, row.times)));
  for (int i = 0; i < row.ticks; ++i) step(row.tick);
  EXPECT_EQ(int(journal.size()), row.firesExpected);
  EXPECT_EQ(node->numberOfRunningActions() == 0, row.doneExpected);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits without spaces.
INSTANTIATE_TEST_SUITE_P(Repeats, RepeatCaseTest, ::testing::ValuesIn(kRepeatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionTimingTest, RepeatedMovesAddUpExactlyWithinOneTick) {
  RefPtr<Node> node = addNode();
  node->runAction(Repeat::create(MoveBy::create(0.1, {10, 5}), 3));
  // The tick is longer than the three passes together (0.3 s). Each pass must start where the one
  // before ended and apply its whole distance: 3 x (10, 5) = (30, 15).
  step(1);
  EXPECT_EQ(node->position(), Vec2(30, 15));
}

// A child without duration uses up no time, so a loop that went on until the tick's time was spent
// would not end. One pass per tick is the limit that prevents this.
TEST_F(ActionTimingTest, AnInstantOnlyChildRepeatedForeverFiresOncePerTick) {
  RefPtr<Node> node = addNode();
  node->runAction(RepeatForever::create(note("tick")));
  step(0.1);
  step(0.1);
  EXPECT_EQ(journal.size(), 2u);
}

// ---- Call-backs that control actions while the actions are stepped.

TEST_F(ActionTimingTest, StoppingAllActionsFromACallBackDropsThePendingOnes) {
  RefPtr<Node> node = addNode();
  node->runAction(Sequence::create({call([&] { node->stopAllActions(); }), note("dropped")}));
  // Run second, so the call-back above fires before this action is reached. Neither its note nor
  // half of its move (x = 5) may take effect.
  node->runAction(Sequence::create({note("later action"), MoveBy::create(1, {10, 0})}));
  step(0.5);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(node->position().x, 0);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, StoppingItsOwnActionEndsTheSequenceThere) {
  RefPtr<Node> node = addNode();
  // The call-back captures this variable by reference because the pointer is known once runAction
  // has returned. That works as long as the instants fire in a step and not inside runAction.
  Action* self = nullptr;
  self = node->runAction(
      Sequence::create({note("first"), call([&] { node->stopAction(self); }), note("dropped")}));
  RefPtr<Action> other = MoveBy::create(1, {10, 0});
  node->runAction(other);
  step(0.5);
  EXPECT_EQ(journal, Words{"first"});
  EXPECT_EQ(node->position().x, 5);  // the other action goes on
  // The stopped sequence no longer counts, which leaves the move.
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionTimingTest, PausingFromACallBackHoldsTheRestUntilResumed) {
  RefPtr<Node> node = addNode();
  node->runAction(Sequence::create(
      {note("a"), call([&] { node->pauseActions(); }), note("b"), Delay::create(0.5), note("c")}));
  node->runAction(MoveBy::create(1, {10, 0}));  // run after: held in the same tick
  step(0.25);
  EXPECT_EQ(journal, Words{"a"});
  EXPECT_EQ(node->position().x, 0);
  // With this step 1.25 s have passed on hold. None of it may be caught up later: after the resume
  // the move stands at 2.5, which is 0.25 s of its one second.
  step(1);
  EXPECT_EQ(journal, Words{"a"});

  node->resumeActions();
  step(0.25);  // b fires, the delay takes the whole tick
  EXPECT_EQ(journal, (Words{"a", "b"}));
  EXPECT_NEAR(node->position().x, 2.5, 1e-4);
  // Completes the delay of 0.5 s, counted from the resume.
  step(0.25);
  EXPECT_EQ(journal, (Words{"a", "b", "c"}));
}

TEST_F(ActionTimingTest, AnActionRunFromACallBackAdvancesFromTheNextTick) {
  RefPtr<Node> node = addNode();
  RefPtr<Node> later = addNode();  // after node in tree order
  // The call-back adds one action to the node being stepped and one to a node that this tick has
  // yet to reach. Both must wait, so that the start of an action does not depend on the node's
  // place in the tree.
  node->runAction(call([&] {
    node->runAction(MoveBy::create(1, {10, 0}));
    later->runAction(MoveBy::create(1, {10, 0}));
  }));
  step(0.5);
  EXPECT_EQ(node->position().x, 0);
  EXPECT_EQ(later->position().x, 0);
  // The first tick that counts for the new moves: 0.5 s of one second gives 5, where counting the
  // earlier tick would give 10.
  step(0.5);
  EXPECT_EQ(node->position().x, 5);
  EXPECT_EQ(later->position().x, 5);
}

TEST_F(ActionTimingTest, AnActionRunByAPostedFunctionAdvancesFromTheNextTick) {
  RefPtr<Node> node = addNode();
  // The function captures the RefPtr by value, so it holds its own reference to the node until it
  // has run.
  MainThread::post([node] { node->runAction(MoveBy::create(1, {10, 0})); });
  step(0.5);  // the posted function runs first in this tick
  // The action is registered during this tick, yet the position shows that it was given none of
  // the tick's time.
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  EXPECT_EQ(node->position().x, 0);
  step(0.5);
  EXPECT_EQ(node->position().x, 5);
}

TEST_F(ActionTimingTest, ACallBackStopsOrPausesTheActionsOfANodeLaterInTheTree) {
  RefPtr<Node> first = addNode();
  RefPtr<Node> stopped = addNode();
  RefPtr<Node> paused = addNode();
  stopped->runAction(Sequence::create({note("stopped fired"), MoveBy::create(1, {10, 0})}));
  paused->runAction(Sequence::create({note("paused fired"), MoveBy::create(1, {10, 0})}));
  // Run last but on the first node of the tree, so it fires before the other two nodes are
  // stepped, and their opening notes must not appear.
  first->runAction(call([&] {
    stopped->stopAllActions();
    paused->pauseActions();
  }));
  step(0.5);
  EXPECT_TRUE(journal.empty());
  paused->resumeActions();
  // The paused sequence had not begun, so it now fires its note and then moves for the whole tick:
  // 0.5 s gives 5.
  step(0.5);
  EXPECT_EQ(journal, Words{"paused fired"});
  EXPECT_EQ(stopped->position().x, 0);
  EXPECT_EQ(paused->position().x, 5);
}

TEST_F(ActionTimingTest, ARepeatPausedByItsLastStepRunsOncePerResume) {
  // An opening sequence that ends by pausing its own node: it plays once per resume and
  // starts from its beginning each time.
  SpriteFrames frames;
  for (int i = 0; i < 2; ++i)
    frames.push_back(SpriteFrame::create("chest" + std::to_string(i), {8, 8}));
  RefPtr<Sprite> chest = Sprite::createWithSpriteFrame(frames[0].get());
  scene->addChild(chest);
  chest->runAction(RepeatForever::create(Sequence::create({note("open"), ScaleTo::create(0.2, 1.5),
                                                           FrameAnimation::create(frames, 0.1),
                                                           call([&] { chest->pauseActions(); })})));
  // Paused before the first tick, so nothing plays until the first round resumes it.
  chest->pauseActions();

  for (int round = 1; round <= 2; ++round) {
    // Set back each round, because the scale is left at 1.5 by the round before. The check for 1.5
    // below then proves that the sequence really played again from its beginning.
    chest->setScale(1);
    chest->resumeActions();
    step(1);  // far longer than one pass
    // One note per round: the pause in the last step must also keep the repeat from spending the
    // rest of this tick on another pass.
    EXPECT_EQ(int(journal.size()), round);
    // An endless repeat does not complete, so it still counts as running while the node is paused.
    EXPECT_TRUE(chest->numberOfRunningActions() == 1 && ActionManager::shared().isPaused(*chest));
    EXPECT_EQ(chest->scale(), 1.5f);
    EXPECT_EQ(chest->spriteFrame()->name(), "chest1");  // keeps the last frame while paused
    step(1);
    EXPECT_EQ(int(journal.size()), round);
  }
}

// ---- Additive moves.

TEST_F(ActionTimingTest, ConcurrentMovesAndADirectPositionChangeAddUp) {
  RefPtr<Node> node = addNode();
  node->setPosition(100, 100);
  node->runAction(MoveBy::create(1, {40, 0}));
  // The target is turned into an offset when the move starts. The node therefore does not end at x
  // = 100, because the other actions add their own distances.
  node->runAction(MoveTo::create(1, {100, 160}));  // a move by (0, 60) from the start
  node->runAction(BezierTo::create(1, {100, 100}, {120, 100}, {120, 100}));  // by (20, 0)
  step(0.5);
  EXPECT_NEAR(node->position().x, 100 + 20 + 10, 1e-3);  // the curve is halfway along x
  EXPECT_NEAR(node->position().y, 130, 1e-3);
  // Moves the node by hand between two ticks. The change survives because each action adds its own
  // progress instead of writing start plus progress; the end is (100 + 40 + 20 - 7, 100 + 60 + 3)
  // = (153, 163).
  node->setPosition(node->position() + Vec2(-7, 3));
  step(0.5);
  EXPECT_NEAR(node->position().x, 100 + 40 + 20 - 7, 1e-3);
  EXPECT_NEAR(node->position().y, 163, 1e-3);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, AJumpComposesWithAConcurrentMove) {
  RefPtr<Node> node = addNode();
  node->runAction(JumpTo::create(1, {100, 0}, 50, 1));
  node->runAction(MoveBy::create(1, {0, -20}));
  // Halfway through a single jump the node is at the top, 50, from which the other move has taken
  // 10.
  step(0.5);
  EXPECT_NEAR(node->position().x, 50, 1e-3);
  EXPECT_NEAR(node->position().y, 50 - 10, 1e-3);
  // The jump's height is back at 0 by the end, so y shows just the move's -20.
  step(0.5);
  EXPECT_NEAR(node->position().x, 100, 1e-3);
  EXPECT_NEAR(node->position().y, -20, 1e-3);
}

TEST_F(ActionTimingTest, ForOtherPropertiesTheActionRunLaterWins) {
  RefPtr<Node> node = addNode();
  node->runAction(ScaleTo::create(1, 3));
  node->runAction(ScaleTo::create(1, 0));
  step(0.5);
  // From scale 1 the first action alone would give 2 at half time and the second 0.5. The values
  // are not added up: the action stepped last overwrites the other.
  EXPECT_EQ(node->scale(), 0.5f);
}

// ---- Opacity and the cascade.

TEST_F(ActionTimingTest, AFadeReachesChildrenOnlyWhenTheParentCascades) {
  RefPtr<Node> popup = addNode();
  RefPtr<Node> part = addNode(popup.get());
  popup->runAction(FadeOut::create(0.15));
  step(0.15);
  EXPECT_EQ(popup->displayedOpacity(), 0);
  // Without the cascade the child keeps its own full opacity although the parent is fully faded.
  EXPECT_EQ(part->displayedOpacity(), 255);

  RefPtr<Node> overlay = addNode();
  RefPtr<Node> bar = addNode(overlay.get());
  overlay->setCascadeOpacityEnabled(true);
  overlay->runAction(FadeOut::create(0.2));
  step(0.05);
  // A quarter of the fade has passed: 255 x 0.75 = 191.25, shown as 191.
  EXPECT_EQ(bar->displayedOpacity(), 191);
  step(0.15);
  EXPECT_EQ(bar->displayedOpacity(), 0);
}

// ---- Pause, running state, order, clean-up, clones.

TEST_F(ActionTimingTest, ANodePauseFreezesItsActionsAndResumeContinues) {
  RefPtr<Node> node = addNode();
  node->runAction(Sequence::create({Delay::create(0.5), note("done")}));
  step(0.25);
  node->pause();
  step(5);
  EXPECT_TRUE(journal.empty());
  node->resume();
  // 0.25 + 0.2 = 0.45 s of running time. The five seconds stepped during the pause do not count,
  // so the delay still lacks the 0.05 s of the last step.
  step(0.2);
  EXPECT_TRUE(journal.empty());
  step(0.05);
  EXPECT_EQ(journal, Words{"done"});
}

TEST_F(ActionTimingTest, ActionsOfANodeOffStageWaitUntilItEnters) {
  RefPtr<Node> node = Node::create();
  node->runAction(Sequence::create({Delay::create(0.5), note("done")}));
  step(1);
  EXPECT_TRUE(journal.empty());
  scene->addChild(node);
  // The full half second is needed from the moment of entering; the second stepped before that has
  // not shortened the delay.
  step(0.5);
  EXPECT_EQ(journal, Words{"done"});
}

TEST_F(ActionTimingTest, NodesStepInTreeOrderAndActionsInTheOrderRun) {
  RefPtr<Node> parent = addNode();
  RefPtr<Node> child = addNode(parent.get());
  RefPtr<Node> sibling = addNode();
  // Run in an order that differs from the tree's, to tell the two rules apart: nodes follow the
  // tree, while the two actions of one child keep the order in which they were run.
  sibling->runAction(note("sibling"));
  child->runAction(note("child 1"));
  parent->runAction(note("parent"));
  child->runAction(note("child 2"));
  // Instants need no time, so a tick of zero length is enough to fire them.
  step(0);
  EXPECT_EQ(journal, (Words{"parent", "child 1", "child 2", "sibling"}));
}

TEST_F(ActionTimingTest, DuringAFadeTheOutgoingSceneStepsFirstUntilItIsReleased) {
  const std::size_t before = Node::liveCount();
  addNode()->runAction(RepeatForever::create(Sequence::create({note("old"), Delay::create(0.5)})));
  RefPtr<Scene> next = Scene::create();
  Director::shared().replaceScene(next, 1);
  step(0);  // the fade starts: the new scene enters
  RefPtr<Node> incoming = Node::create();
  next->addChild(incoming);
  incoming->runAction(RepeatForever::create(Sequence::create({Delay::create(0.5), note("new")})));
  // Drops the "old" noted at the start of the old scene's loop. From here both loops reach their
  // next note after 0.5 s.
  journal.clear();

  step(0.5);
  EXPECT_EQ(journal, (Words{"old", "new"}));
  step(0.5);  // the fade ends after the actions of this tick: the old scene is released
  EXPECT_EQ(journal, (Words{"old", "new", "old", "new"}));
  // Gives up the fixture's own reference, which would otherwise keep the old scene alive and spoil
  // the count.
  scene.reset();
  EXPECT_EQ(Node::liveCount(),
            before + 1);  // the new scene and its node; the fixture's scene is gone
  journal.clear();
  step(0.5);
  EXPECT_EQ(journal, Words{"new"});
}

TEST_F(ActionTimingTest, RemovalWithCleanUpDropsActionsAndLeaksNothing) {
  const std::size_t before = Node::liveCount();
  {
    RefPtr<Node> node = addNode();
    // The call-back holds the node: dropping the action must release it.
    node->runAction(RepeatForever::create(Sequence::create(
        {Delay::create(0.1), CallBack::create([node] { node->setRotation(1); })})));
    // Two passes of 0.1 s are complete and a third is under way, so the action is dropped in the
    // middle of its work.
    step(0.25);
    node->removeFromParent(true);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
  }
  step(0.1);
  // Node, action and call-back refer to each other in a circle. If the clean-up left the action in
  // place, the node would stay alive and the count would be one higher.
  EXPECT_EQ(Node::liveCount(), before);
  EXPECT_EQ(ActionManager::shared().totalRunningCount(), 0u);
}

TEST_F(ActionTimingTest, RemoveSelfInASequenceEndsItAndReleasesTheNode) {
  const std::size_t before = Node::liveCount();
  // The test keeps no reference of its own, so the removal can release the node while its own
  // sequence is being stepped. The note behind it must then stay silent.
  addNode()->runAction(Sequence::create({Delay::create(0.1), RemoveSelf::create(), note("gone")}));
  EXPECT_EQ(Node::liveCount(), before + 1);
  step(0.1);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(Node::liveCount(), before);
}

TEST_F(ActionTimingTest, ACloneRunsOnItsOwnAndTheOriginalStaysReusable) {
  RefPtr<Node> checked = addNode();
  RefPtr<Node> unchecked = addNode();
  RefPtr<Action> fade = Sequence::create({FadeOut::create(0.25), note("faded")});
  Action* first = checked->runAction(fade);
  Action* second = unchecked->runAction(fade);  // already running: a clone runs
  EXPECT_EQ(first, fade.get());
  EXPECT_NE(second, fade.get());
  step(0.25);
  EXPECT_EQ(checked->opacity(), 0);
  EXPECT_EQ(unchecked->opacity(), 0);
  // The clone's call-back writes to the same journal, hence two entries.
  EXPECT_EQ(journal, (Words{"faded", "faded"}));

  // Completed, the original can run again from its new start.
  checked->setOpacity(200);
  // The start value is taken anew on each run: half of the fade from 200 gives 100, where the
  // first run's start of 255 would give 128.
  EXPECT_EQ(checked->runAction(fade), fade.get());
  step(0.125);
  EXPECT_EQ(checked->opacity(), 100);
}

TEST_F(ActionTimingTest, ClonesOfEveryKindBehaveLikeTheOriginal) {
  const RefPtr<Action> originals[] = {
      Repeat::create(MoveBy::create(0.1, {1, 0}), 2),
      Ease::backInOut(MoveTo::create(0.2, {2, 0})),
      Spawn::create({RotateTo::create(0.2, 90), TintTo::create(0.2, {0, 0, 0})}),
      Sequence::create({JumpTo::create(0.1, {5, 5}, 3, 2), FadeTo::create(0.1, 9)}),
  };
  for (const RefPtr<Action>& original : originals) {
    RefPtr<Node> a = addNode();
    RefPtr<Node> b = addNode();
    a->runAction(original);
    b->runAction(original->clone());
    // Each of the originals lasts 0.2 s, and 7 x 0.03 = 0.21 s runs just past that. Comparing
    // after each step also catches a clone that differs on the way but ends at the same values.
    for (int i = 0; i < 7; ++i) {
      step(0.03);
      EXPECT_EQ(a->position(), b->position());
      EXPECT_EQ(a->rotation(), b->rotation());
      EXPECT_EQ(a->opacity(), b->opacity());
      EXPECT_EQ(a->color(), b->color());
    }
    EXPECT_EQ(b->numberOfRunningActions(), 0u);
  }
}

}  // namespace
}  // namespace platform
