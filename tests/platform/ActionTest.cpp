// Single actions and eases: start values, mid-states, exact end states, instants.
#include "platform/Action.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/ActionInstant.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/Ease.h"
#include "platform/FrameAnimation.h"
#include "platform/Sprite.h"
#include "tests/support/ActionTestScene.h"

namespace platform {
namespace {

using ActionTest = testing::ActionTestScene;

// What a node looks like, for comparing states.
struct Look {
  Vec2 position;
  float rotation;
  float scaleX, scaleY;
  int opacity;
  Color3B color;
};

Look lookOf(const Node& node) {
  return {node.position(), node.rotation(), node.scaleX(),
          node.scaleY(),   node.opacity(),  node.color()};
}

// The tolerance covers position, rotation and scale; with 0 they must match exactly. Opacity and
// colour are whole numbers and are compared exactly in both cases, so the rows also fix how halves
// are rounded.
void expectLook(const Node& node, const Look& expected, float tolerance) {
  const Look look = lookOf(node);
  EXPECT_NEAR(look.position.x, expected.position.x, tolerance);
  EXPECT_NEAR(look.position.y, expected.position.y, tolerance);
  EXPECT_NEAR(look.rotation, expected.rotation, tolerance);
  EXPECT_NEAR(look.scaleX, expected.scaleX, tolerance);
  EXPECT_NEAR(look.scaleY, expected.scaleY, tolerance);
  EXPECT_EQ(look.opacity, expected.opacity);
  EXPECT_EQ(look.color, expected.color);
}

// Every row starts from this look and runs a 1 s action; mid is the look after 0.5 s
// (two ticks of 0.25 s), end the exact look after 1 s.
constexpr Look kStart{{10, 20}, 350, 1, 1, 100, {100, 100, 100}};

struct ActionCase {
  const char* name;
  // A factory, not a finished action: the table is filled during static initialisation, and each
  // test makes its own action when it runs.
  std::function<RefPtr<Action>()> make;
  Look mid;
  Look end;
  // Lets GoogleTest print the row's name in a failure in place of the raw bytes of the struct.
  friend void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }
};

// Starts from kStart and changes just the fields named by the row, so the comparison also catches
// an action that touches a property it should leave alone.
Look with(std::function<void(Look&)> change) {
  Look look = kStart;
  change(look);
  return look;
}

const ActionCase kActionCases[] = {
    {"MoveByAddsTheVector",
     [] {
       return MoveBy::create(1, {40, -20});
     },
     with([](Look& l) {
       l.position = {30, 10};
     }),
     with([](Look& l) {
       l.position = {50, 0};
     })},
    {"MoveToEndsOnThePoint",
     [] {
       return MoveTo::create(1, {110.3f, 0.7f});
     },
     with([](Look& l) {
       l.position = {60.15f, 10.35f};
     }),
     with([](Look& l) {
       // The end is compared with tolerance 0. Adding the full difference to the start could miss
       // 110.3 by a rounding error, so the last tick has to land on the target itself.
       l.position = {110.3f, 0.7f};
     })},
    // Control points (10, 120) and (110, 120), end (110, 20): B(0.5) = (60, 95).
    {"BezierStartsAtTheStartPosition",
     [] {
       return BezierTo::create(1, {10, 120}, {110, 120}, {110, 20});
     },
     with([](Look& l) {
       // The cubic at one half is (P0 + 3 P1 + 3 P2 + P3) / 8 with P0 the start (10, 20): x = (10
       // + 30 + 330 + 110) / 8 = 60 and y = (20 + 360 + 360 + 20) / 8 = 95.
       l.position = {60, 95};
     }),
     with([](Look& l) {
       l.position = {110, 20};
     })},
    // One hop of height 30: at the half it is at the top of the hop.
    {"JumpToHopsOnce",
     [] {
       return JumpTo::create(1, {50, 40}, 30, 1);
     },
     with([](Look& l) {
       // The straight path from (10, 20) to (50, 40) is at (30, 30) halfway, and the top of the
       // hop adds 30 to y.
       l.position = {30, 60};
     }),
     with([](Look& l) {
       l.position = {50, 40};
     })},
    // Two hops: at the half the first hop has landed.
    {"JumpToHopsTwice",
     [] {
       return JumpTo::create(1, {50, 40}, 30, 2);
     },
     with([](Look& l) {
       l.position = {30, 30};
     }),
     with([](Look& l) {
       l.position = {50, 40};
     })},
    {"RotateByTurnsFromTheStartRotation", [] { return RotateBy::create(1, -100); },
     with([](Look& l) { l.rotation = 300; }), with([](Look& l) { l.rotation = 250; })},
    // From 350 to 10 the short way is forwards through 360, ending on 10 itself.
    {"RotateToTurnsTheShortWayAndEndsOnTheTarget", [] { return RotateTo::create(1, 10); },
     with([](Look& l) { l.rotation = 360; }), with([](Look& l) { l.rotation = 10; })},
    {"RotateToTurnsBackwardsWhenShorter", [] { return RotateTo::create(1, 250); },
     with([](Look& l) { l.rotation = 300; }), with([](Look& l) { l.rotation = 250; })},
    {"ScaleToUniform", [] { return ScaleTo::create(1, 0); },
     with([](Look& l) { l.scaleX = l.scaleY = 0.5f; }),
     with([](Look& l) { l.scaleX = l.scaleY = 0; })},
    {"ScaleToPerAxis", [] { return ScaleTo::create(1, 2, 0.5); },
     with([](Look& l) { l.scaleX = 1.5f, l.scaleY = 0.75f; }),
     with([](Look& l) { l.scaleX = 2, l.scaleY = 0.5f; })},
    {"FadeInFromTheOpacityAtStart", [] { return FadeIn::create(1); },
     with([](Look& l) { l.opacity = 178; }), with([](Look& l) { l.opacity = 255; })},
    {"FadeOut", [] { return FadeOut::create(1); }, with([](Look& l) { l.opacity = 50; }),
     with([](Look& l) { l.opacity = 0; })},
    {"FadeTo", [] { return FadeTo::create(1, 201); }, with([](Look& l) { l.opacity = 151; }),
     with([](Look& l) { l.opacity = 201; })},
    {"TintTo",
     [] {
       return TintTo::create(1, {255, 0, 101});
     },
     with([](Look& l) {
       // Halves round up: red 100 to 255 is 177.5 at the middle and becomes 178, blue 100 to 101
       // is 100.5 and becomes 101. The fade rows follow the same rule, with 177.5 giving 178 and
       // 150.5 giving 151.
       l.color = {178, 50, 101};
     }),
     with([](Look& l) {
       l.color = {255, 0, 101};
     })},
    {"DelayChangesNothing", [] { return Delay::create(1); }, kStart, kStart},
    // An eased action ends exactly where the plain one does; back-out overshoots first.
    {"BackOutOvershootsThenEndsOnTheTarget", [] { return Ease::backOut(ScaleTo::create(1, 2)); },
     with([](Look& l) { l.scaleX = l.scaleY = 2.0876975f; }),
     with([](Look& l) { l.scaleX = l.scaleY = 2; })},
    {"EaseInOfRateTwoOnAMove",
     [] {
       return Ease::in(MoveBy::create(1, {40, 0}), 2);
     },
     with([](Look& l) {
       // 0.5 to the power 2 is 0.25, so a quarter of the 40 is done: 10 + 10 = 20.
       l.position = {20, 20};
     }),
     with([](Look& l) {
       l.position = {50, 20};
     })},
};

class ActionCaseTest : public ActionTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActionCaseTest, MidAndEndStates) {
  const ActionCase& row = GetParam();
  RefPtr<Node> node = addNode();
  node->setPosition(kStart.position);
  node->setRotation(kStart.rotation);
  node->setOpacity(std::uint8_t(kStart.opacity));
  node->setColor(kStart.color);
  // Run after the start look is set, because the action takes its start values at this call.
  node->runAction(row.make());

  step(0.25);
  step(0.25);
  expectLook(*node, row.mid, 1e-3f);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);

  // The time is now 0.9995 s, so the action has to count as unfinished. The last 0.0005 s
  // completes it, and it must leave the node's list in that same tick.
  step(0.4995);  // within the tolerance of the end, but not within it
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  step(0.0005);
  expectLook(*node, row.end, 0);  // exactly
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// The row names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Actions, ActionCaseTest, ::testing::ValuesIn(kActionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionTest, StartValuesAreCapturedWhenTheActionIsRun) {
  RefPtr<Node> node = addNode();
  node->setOpacity(0);
  node->runAction(FadeTo::create(1, 200));
  node->setOpacity(100);  // after the start: the fade still runs from 0
  // From 0 to 200 the half is 100. Had the fade started from the later value of 100, it would be
  // at 150 here. The check at 0.75 s, with 150, shows that the fade is really moving and not just
  // leaving the 100 in place.
  step(0.5);
  EXPECT_EQ(node->opacity(), 100);
  step(0.25);
  EXPECT_EQ(node->opacity(), 150);
}

TEST_F(ActionTest, AnActionAdvancesFromTheNextTick) {
  RefPtr<Node> node = addNode();
  node->runAction(MoveBy::create(1, {100, 0}));
  // runAction alone moves nothing. The first tick then counts in full: 0.1 of 100 is 10.
  EXPECT_EQ(node->position().x, 0);
  step(0.1);
  EXPECT_NEAR(node->position().x, 10, 1e-4);
}

TEST_F(ActionTest, ThirtyTicksOfASixtiethCompleteHalfASecond) {
  RefPtr<Node> node = addNode();
  node->runAction(MoveBy::create(0.5, {30, 0}));
  // 29 ticks are about 0.483 s. Thirty sixtieths added in floating point may not sum to exactly
  // 0.5, yet the action must finish on the thirtieth tick and not need another.
  for (int i = 0; i < 29; ++i) step(1.0 / 60.0);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  step(1.0 / 60.0);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  EXPECT_EQ(node->position().x, 30);
}

TEST_F(ActionTest, InstantActionsFireOnTheNextTick) {
  RefPtr<Node> node = addNode();
  // The test's own reference keeps this node alive after RemoveSelf takes it off the scene, so its
  // parent can still be read.
  RefPtr<Node> doomed = addNode();
  node->runAction(Hide::create());
  node->runAction(note("called"));
  doomed->runAction(RemoveSelf::create());
  EXPECT_TRUE(node->isVisible());
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(doomed->parent(), scene.get());

  // A tick of zero length is enough, since instants have no duration to wait for.
  step(0);
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(journal, std::vector<std::string>{"called"});
  EXPECT_EQ(doomed->parent(), nullptr);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);

  node->runAction(Show::create());
  step(0);
  EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, CallBackHoldsCopiesOfItsArguments) {
  RefPtr<Node> node = addNode();
  int seat = 1;
  std::string word = "first";
  std::vector<std::string> seen;
  auto record = [&seen](int s, const std::string& w) { seen.push_back(std::to_string(s) + w); };
  node->runAction(CallBack::create(record, seat, word));
  // Both variables change between the run and the tick. Arguments held by reference would give
  // "2changed".
  seat = 2;
  word = "changed";
  step(0);
  EXPECT_EQ(seen, std::vector<std::string>{"1first"});
}

TEST_F(ActionTest, FrameAnimationShowsEachFrameForItsDelayAndKeepsTheLast) {
  SpriteFrames frames;
  for (int i = 0; i < 4; ++i)
    frames.push_back(SpriteFrame::create("f" + std::to_string(i), {8, 8}));
  RefPtr<Sprite> sprite = Sprite::createWithSpriteFrame(frames[0].get());
  scene->addChild(sprite);
  sprite->runAction(FrameAnimation::create(frames, 0.1));

  // (time after the run, frame shown); frame k shows during [0.1 k, 0.1 (k + 1)).
  const std::pair<double, const char*> expected[] = {{0.05, "f0"}, {0.1, "f1"},  {0.199, "f1"},
                                                     {0.2, "f2"},  {0.35, "f3"}, {0.4, "f3"},
                                                     {1.0, "f3"}};
  double now = 0;
  for (const auto& [time, frame] : expected) {
    // The table holds times since the run while step takes a difference, so the last time is
    // subtracted. At 0.1 and 0.2 the new frame must show already: a boundary belongs to the later
    // frame.
    step(time - now);
    now = time;
    ASSERT_NE(sprite->spriteFrame(), nullptr);
    EXPECT_EQ(sprite->spriteFrame()->name(), frame) << "at " << time;
  }
  // Four frames of 0.1 s end at 0.4 s. By 1.0 s the action is gone, and f3 stays on the sprite
  // because nothing restores the first frame.
  EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, FrameAnimationRepeatedForeverLoops) {
  SpriteFrames frames;
  for (int i = 0; i < 3; ++i)
    frames.push_back(SpriteFrame::create("g" + std::to_string(i), {8, 8}));
  RefPtr<Sprite> sprite = Sprite::createWithSpriteFrame(frames[0].get());
  scene->addChild(sprite);
  // One pass is 3 x 0.1 = 0.3 s. At 0.35 s the loop is 0.05 s into the second pass and shows g0;
  // at 0.45 s it is 0.15 s in and shows g1. Time left over from a pass must carry into the next
  // one.
  sprite->runAction(RepeatForever::create(FrameAnimation::create(frames, 0.1)));
  step(0.35);  // the second pass, its second frame
  EXPECT_EQ(sprite->spriteFrame()->name(), "g0");
  step(0.1);
  EXPECT_EQ(sprite->spriteFrame()->name(), "g1");
}

// ---- Eases as time maps.

struct EaseCase {
  const char* name;
  EaseCurve curve;
  // The exponent in the In rows: t = 0.5 with rate 3 gives 0.125. Rows for the other curves pass
  // 1.
  double rate;
  double t;
  double expected;
  friend void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }
};

// The overshoot constant of the usual back eases. Back-out at 0.5 gives 1 + 0.25 x (1.70158 -
// 1.35079) = 1.0876975, which is also why the scale from 1 to 2 in the action table stands at
// 2.0876975 halfway.
constexpr double kS = 1.70158;
// The in-out form uses a larger constant, about 2.595, because each half of the curve gets half
// the time and height. At t = 0.25 it gives about -0.0997.
constexpr double kS2 = 1.70158 * 1.525;

// The expected values are worked out from the curve formulas. Back-in is zero where (kS + 1) t =
// kS, at about t = 0.63. In bounce-out 7.5625 is 2.75 squared, so the first arc reaches 1 at t = 1
// / 2.75; the next arc, centred on 1.5 / 2.75, also gives 1 there. The rows named "Top" sit at the
// centres of the later arcs, where just the constant term is left.
const EaseCase kEaseCases[] = {
    {"InRate2Half", EaseCurve::In, 2, 0.5, 0.25},
    {"InRate3", EaseCurve::In, 3, 0.5, 0.125},
    {"BackInDipsBelowZero", EaseCurve::BackIn, 1, 0.5, 0.25 * ((kS + 1) * 0.5 - kS)},
    {"BackInCrossesZeroAtTheOvershoot", EaseCurve::BackIn, 1, kS / (kS + 1), 0},
    {"BackOutOvershoots", EaseCurve::BackOut, 1, 0.5, 1 + 0.25 * (-(kS + 1) * 0.5 + kS)},
    {"BackInOutQuarter", EaseCurve::BackInOut, 1, 0.25, 0.5 * 0.25 * ((kS2 + 1) * 0.5 - kS2)},
    {"BackInOutHalfIsHalf", EaseCurve::BackInOut, 1, 0.5, 0.5},
    {"BackInOutThreeQuarters", EaseCurve::BackInOut, 1, 0.75,
     0.5 * (0.25 * ((kS2 + 1) * -0.5 + kS2) + 2)},
    {"BounceOutFirstArc", EaseCurve::BounceOut, 1, 0.2, 7.5625 * 0.04},
    {"BounceOutFirstLanding", EaseCurve::BounceOut, 1, 1 / 2.75,
     0.75 + 7.5625 * std::pow(0.5 / 2.75, 2)},
    {"BounceOutSecondBounceTop", EaseCurve::BounceOut, 1, 1.5 / 2.75, 0.75},
    {"BounceOutThirdBounceTop", EaseCurve::BounceOut, 1, 2.25 / 2.75, 0.9375},
    {"BounceOutLastBounceTop", EaseCurve::BounceOut, 1, 2.625 / 2.75, 0.984375},
};

class EaseCaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCaseTest, Value) {
  const EaseCase& row = GetParam();
  EXPECT_NEAR(easeTime(row.curve, row.t, row.rate), row.expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Eases, EaseCaseTest, ::testing::ValuesIn(kEaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EaseEnds, EveryCurveMapsZeroToZeroAndOneToExactlyOne) {
  for (EaseCurve curve : {EaseCurve::In, EaseCurve::BackIn, EaseCurve::BackOut,
                          EaseCurve::BackInOut, EaseCurve::BounceOut}) {
    // Compared without tolerance: an eased action takes its exact end from the curve returning
    // 1.0, and the formulas alone could be off by a rounding error.
    EXPECT_EQ(easeTime(curve, 0, 2), 0.0);
    EXPECT_EQ(easeTime(curve, 1, 2), 1.0);
    EXPECT_EQ(easeTime(curve, 1.5, 2), 1.0);  // time beyond the end stays at the end
  }
}

TEST(EaseEnds, BounceOutIsContinuousAtItsJoins) {
  for (double join : {1 / 2.75, 2 / 2.75, 2.5 / 2.75}) {
    // One sample lies just before the join and one on it, so two neighbouring arcs are compared.
    // The curve's slope is at most 5.5, so 1e-9 of time changes the value by far less than 1e-6,
    // and a real jump would show.
    EXPECT_NEAR(easeTime(EaseCurve::BounceOut, join - 1e-9), easeTime(EaseCurve::BounceOut, join),
                1e-6);
  }
}

TEST_F(ActionTest, BackInOutScaleFromZeroEndsAtOne) {
  // The popups' opening: each part scales from 0 to 1 over 0.25 s with a back-in-out ease.
  RefPtr<Node> part = addNode();
  part->setScale(0);
  part->runAction(Ease::backInOut(ScaleTo::create(0.25, 1)));
  // 0.03 / 0.25 = 0.12 of the time, where the curve is at about -0.05. Code that reads a part's
  // scale during the opening must expect values below 0.
  step(0.03);
  EXPECT_LT(part->scale(), 0);  // pulls back first
  // 0.22 / 0.25 = 0.88, the mirror point of 0.12, so the scale is about 1.05. The last 0.03 s
  // brings it to exactly 1.
  step(0.19);
  EXPECT_GT(part->scale(), 1);  // overshoots
  step(0.03);
  EXPECT_EQ(part->scale(), 1);
  EXPECT_EQ(part->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace platform
