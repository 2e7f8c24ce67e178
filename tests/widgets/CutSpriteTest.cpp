/*
 * Checks a playing card that can be turned over, tinted, shaken and cut in two by a blade stroke.
 * Cards are placed on a running scene, and frames are stepped to carry the animations forward.
 * Touch states pass through UpdateTouch, which turns them into segments in card space, while the
 * cutting tests mostly call BladeMove with such segments directly. A segment that enters through
 * an edge starts a stroke, and leaving through a different edge completes it. The cut callback can
 * refuse either step. Once cut, a card ignores the blade until it is reset.
 */
#include "widgets/CutSprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/GameSettings.h"
#include "platform/AudioEngine.h"
#include "platform/Director.h"
#include "platform/RandomEngine.h"
#include "platform/Scene.h"
#include "platform/SpriteFrameCache.h"
#include "tests/support/PlatformTest.h"

namespace {

using platform::Color3B;
using platform::RefPtr;
using platform::Vec2;

// Face and back pictures are 100 x 140, so the card spans (-50, -70) to (50, 70).
class CutSpriteTest : public platform::testing::PlatformTest {
 protected:
  // The sheets are loaded before any card exists, because a card finds its pictures by frame name.
  CutSpriteTest() {
    auto& cache = platform::SpriteFrameCache::shared();
    cache.addSpriteFramesWithFile("cards/card_0.plist");
    cache.addSpriteFramesWithFile("cardbacks/card_back.plist");
    cache.addSpriteFramesWithFile("gamestate/gamestate.plist");
    // The scene is declared further down, but its initializer has run before this body, so it
    // exists here.
    platform::Director::shared().runWithScene(scene);
    // Some tests switch this static flag off and leave it off; setting it here gives each test the
    // same start.
    GameSettings::EnableEffects = true;
  }

  // At the default place a scene point minus (400, 300) is the point in card space.
  RefPtr<CutSprite> addCard(Vec2 at = {400, 300}) {
    RefPtr<CutSprite> card = platform::makeRef<CutSprite>("card_0_12.png", "card_back_0.png");
    card->setPosition(at);
    scene->addChild(card, 1);
    return card;
  }
  // The finger is created at the start and then moved, so the touch keeps its start location apart
  // from its present one. UpdateTouch needs both.
  static TouchState touch(Vec2 start, Vec2 now, int phase) {
    platform::Touch finger(0, start);
    finger.moveTo(now);
    return {finger, phase};
  }

  RefPtr<platform::Scene> scene = platform::Scene::create();
};

TEST_F(CutSpriteTest, ABuiltCardShowsItsBackAboveItsFaceUntilGivenAState) {
  RefPtr<CutSprite> card = addCard();
  ASSERT_NE(card->getFaceSprite(), nullptr);
  ASSERT_NE(card->getBackSprite(), nullptr);
  EXPECT_TRUE(card->getFaceSprite()->isVisible());
  EXPECT_TRUE(card->getBackSprite()->isVisible());
  std::vector<platform::Node*> order;
  card->visitInDrawOrder([&](platform::Node& node) { order.push_back(&node); });
  const auto at = [&](platform::Node* n) { return std::find(order.begin(), order.end(), n); };
  // The draw order has to be checked because both pictures are visible at this point; the back
  // hides the face just by being drawn later.
  EXPECT_LT(at(card->getFaceSprite()), at(card->getBackSprite()));

  EXPECT_EQ(card->getCardRect(), platform::Rect(-50, -70, 100, 140));
  // The corners run counter-clockwise from the bottom left, so edge 0 is the bottom, 1 the right,
  // 2 the top and 3 the left. The edge numbers used in cutting follow the same order.
  EXPECT_EQ(card->getCorners(), (CutSprite::Points{{-50, -70}, {50, -70}, {50, 70}, {-50, 70}}));
  ASSERT_EQ(card->getGoldSparks().size(), 7u);
  for (const auto& spark : card->getGoldSparks()) {
    EXPECT_FALSE(spark->isVisible());
    EXPECT_EQ(spark->localZOrder(), 1);
  }
  // The state already reads face up while the back still covers the face: the pictures change when
  // setCardState is called.
  EXPECT_EQ(card->getCardState(), FaceUp);
}

TEST_F(CutSpriteTest, StatesShowTheRightPictureAndDecideWhetherTheBladeMayCut) {
  struct Case {
    CardState state;
    bool face, back, cuttable;
  };
  // During a flip both plain pictures are hidden, since the clipped copies of face and back take
  // their place.
  const Case cases[] = {
      {FaceDown, false, true, false},
      {Flipping, false, false, false},
      {FaceUp, true, false, true},
  };
  RefPtr<CutSprite> card = addCard();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    card->setCardState(c.state);
    EXPECT_EQ(card->getCardState(), c.state);
    EXPECT_EQ(card->getFaceSprite()->isVisible(), c.face);
    EXPECT_EQ(card->getBackSprite()->isVisible(), c.back);
    EXPECT_EQ(card->isCuttable(), c.cuttable);
  }
}

TEST_F(CutSpriteTest, AFlipCurlsSlowlyThenSnapsOverWithOneSoundAndEndsOneWidthLeft) {
  RefPtr<CutSprite> card = addCard({400, 300});
  std::vector<CutSprite*> flipped;
  card->flippedCallback = [&](CutSprite* c) { flipped.push_back(c); };
  card->setCardState(FaceDown);
  card->setCardState(Flipping);

  // After one second t is 0.2, so the fold has moved from the right edge at 50 to 30, and its
  // angle has grown from pi / 4 to 1.2 times that.
  stepFrames(60);  // t = 0.2: the back is curling, the turned corner shows the face
  ASSERT_NE(card->getFlipBackClip(), nullptr);
  ASSERT_NE(card->getFlipFaceClip(), nullptr);
  EXPECT_TRUE(card->getFlipBackClip()->isVisible());
  EXPECT_NEAR(card->getFoldPoint().x, 50 - 0.2f * 100, 0.5f);
  EXPECT_NEAR(card->getFoldAngle(), M_PI / 4 * 1.2, 0.01);
  // The back stays where the page has not turned (bottom left) and is gone at the corner
  // that turned over (just left of the bottom-right corner).
  EXPECT_TRUE(card->getFlipBackClip()->clipAllows(Vec2(400 - 45, 300 - 65)));
  EXPECT_FALSE(card->getFlipBackClip()->clipAllows(Vec2(400 + 48, 300 - 68)));
  EXPECT_EQ(platform::AudioEngine::shared().effectCount("Sounds/card_flip.wav"), 0u);

  // 147 frames are 2.45 s, so t = 0.49 and the angle pi / 4 * 1.49 is still just under 3 pi / 8.
  // The sound belongs to the moment the angle passes that value, at t = 0.5.
  stepFrames(87);
  EXPECT_EQ(platform::AudioEngine::shared().effectCount("Sounds/card_flip.wav"), 0u);
  stepFrames(5);  // about 2.5 s: the fold passes 3 pi / 8
  EXPECT_EQ(platform::AudioEngine::shared().effectCount("Sounds/card_flip.wav"), 1u);
  EXPECT_EQ(card->getCardState(), Flipping);
  EXPECT_TRUE(flipped.empty());

  stepFrames(16);  // the second half takes 0.25 s
  EXPECT_EQ(card->getCardState(), FaceUp);
  EXPECT_EQ(flipped, std::vector<CutSprite*>{card.get()});
  // The page turns over its left edge, so the card ends one width of 100 further left.
  EXPECT_FLOAT_EQ(card->positionX(), 300);
  EXPECT_TRUE(card->getFaceSprite()->isVisible());
  EXPECT_FALSE(card->getFlipBackClip()->isVisible());
  EXPECT_FALSE(card->getFlipFaceClip()->isVisible());

  // A further second shows that neither the callback nor the sound is repeated once the flip has
  // ended.
  stepFrames(60);
  EXPECT_EQ(flipped.size(), 1u);
  EXPECT_EQ(platform::AudioEngine::shared().effectCount("Sounds/card_flip.wav"), 1u);
}

TEST_F(CutSpriteTest, AFlipIsSilentWithEffectsOffAndStillEnds) {
  GameSettings::EnableEffects = false;
  RefPtr<CutSprite> card = addCard();
  card->setCardState(Flipping);
  // 200 frames are about 3.3 s, enough for the 2.5 s curl and the 0.25 s snap.
  stepFrames(200);
  EXPECT_EQ(card->getCardState(), FaceUp);
  EXPECT_EQ(platform::AudioEngine::shared().effectCount("Sounds/card_flip.wav"), 0u);
}

TEST_F(CutSpriteTest, TintsEndOnTheirColours) {
  struct Case {
    const char* name;
    void (*tint)(CutSprite&);
    Color3B end;
  };
  const Case cases[] = {
      {"disable", [](CutSprite& c) { c.TintToDisable(0.2f); }, {186, 186, 186}},
      {"freeze", [](CutSprite& c) { c.TintToFreeze(0.2f); }, {128, 255, 255}},
      {"death focus", [](CutSprite& c) { c.TintToDeathCardFocus(); }, {255, 236, 236}},
      {"red and stay", [](CutSprite& c) { c.fadeToRed(false); }, {255, 128, 128}},
      {"red and back", [](CutSprite& c) { c.fadeToRed(true); }, {255, 255, 255}},
      {"gold", [](CutSprite& c) { c.enableGoldCard(); }, {255, 255, 215}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RefPtr<CutSprite> card = addCard();
    c.tint(*card);
    // More than a second, so the 0.2 s tints and those that choose their own length have ended.
    stepFrames(70);
    EXPECT_EQ(card->getFaceSprite()->color(), c.end);
    card->ResetTint();
    EXPECT_EQ(card->getFaceSprite()->color(), Color3B::white());
  }
}

TEST_F(CutSpriteTest, SelectFocusReturnsToTheColourTheFaceHadNotToWhite) {
  RefPtr<CutSprite> card = addCard();
  // Gives the face a colour other than white first; otherwise a focus that returned to white would
  // pass unnoticed.
  card->TintToDisable(0);
  stepFrames(2);
  card->TintToSelectForcus(0.3f);
  stepFrames(12);  // 0.2 s: at the light blue
  EXPECT_EQ(card->getFaceSprite()->color(), (Color3B{230, 242, 255}));
  // 22 frames are about 0.37 s, past the 0.3 s the focus lasts.
  stepFrames(10);
  EXPECT_EQ(card->getFaceSprite()->color(), (Color3B{186, 186, 186}));
}

TEST_F(CutSpriteTest, ShakeMovesTheCardAboutItsRestAndPutsItBack) {
  RefPtr<CutSprite> card = addCard({400, 300});
  card->shake();
  stepFrames(10);
  EXPECT_NE(card->position(), Vec2(400, 300));
  // The displacement is at most 9 on each axis, which makes the diagonal 9 * sqrt(2), about 12.7.
  EXPECT_LE(card->position().distance(Vec2(400, 300)), 3 * 3 * std::sqrt(2.0f));
  stepFrames(55);
  // Exact equality: the stored rest position is set again at the end, so no rounding from the
  // shaking is left behind.
  EXPECT_EQ(card->position(), Vec2(400, 300));
  EXPECT_FALSE(card->isScheduled("Shake"));
}

TEST_F(CutSpriteTest, StopShakeEndsOnTheNextFrameAtTheRestPosition) {
  RefPtr<CutSprite> card = addCard({400, 300});
  card->shake();
  stepFrames(5);
  card->stopshake();
  // The stop takes effect in the card's next shake update, so a frame has to pass before the
  // position is checked.
  stepFrames(1);
  EXPECT_EQ(card->position(), Vec2(400, 300));
  EXPECT_FALSE(card->isScheduled("Shake"));
}

// Every shaking card advances the one shared clock: together they reach the second at
// half time, one of them ends there and resets the clock, the other shakes on alone.
TEST_F(CutSpriteTest, TwoShakingCardsShareOneClockAndEndAtDifferentMoments) {
  RefPtr<CutSprite> a = addCard({400, 300});
  RefPtr<CutSprite> b = addCard({600, 300});
  a->shake();
  b->shake();
  // Two cards add 2/60 s per frame, so the clock reaches one second at frame 30. Two more frames
  // give room for rounding.
  stepFrames(32);
  EXPECT_NE(a->isScheduled("Shake"), b->isScheduled("Shake"));
  // Which card ends first depends on the order of the updates, so the test finds out instead of
  // assuming it.
  CutSprite* ended = a->isScheduled("Shake") ? b.get() : a.get();
  EXPECT_EQ(ended->position(), ended == a.get() ? Vec2(400, 300) : Vec2(600, 300));
  // The remaining card now drives the clock alone and needs about 60 frames from the reset at
  // frame 30; the total of 92 covers that.
  stepFrames(60);
  EXPECT_FALSE(a->isScheduled("Shake"));
  EXPECT_FALSE(b->isScheduled("Shake"));
  EXPECT_EQ(a->position(), Vec2(400, 300));
  EXPECT_EQ(b->position(), Vec2(600, 300));
}

TEST_F(CutSpriteTest, ShakingAShakingCardKeepsItsDisplacementAsTheNewRest) {
  RefPtr<CutSprite> card = addCard({400, 300});
  card->shake();
  stepFrames(10);
  const Vec2 displaced = card->position();
  // The rest position is taken when shake is called, so the offset of the first shake becomes part
  // of it.
  card->shake();
  stepFrames(70);
  EXPECT_EQ(card->position(), displaced);
}

TEST_F(CutSpriteTest, AGoldSpeckThatIsStillFlyingSkipsItsTurn) {
  RefPtr<CutSprite> card = addCard();
  card->enableGoldCard();
  // Speck 3 at the centre of the face, then speck 3 again a quarter second later.
  platform::RandomEngine::shared().script({3, 0.5, 0.5, 0.0, 3});
  stepFrames(15);
  const auto& sparks = card->getGoldSparks();
  EXPECT_TRUE(sparks[3]->isVisible());
  // Tag 1 marks a speck in flight. A turn that picks such a speck does nothing, so its flight is
  // not restarted.
  EXPECT_EQ(sparks[3]->tag(), 1);
  stepFrames(15);
  int shown = 0;
  for (const auto& spark : sparks) shown += spark->isVisible() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  stepFrames(70);  // its second ends: free and hidden again
  EXPECT_EQ(sparks[3]->tag(), 0);
  card->disableGoldCard();
  // Two seconds outlast the one-second flight of any speck launched before the card was disabled.
  stepFrames(120);
  for (const auto& spark : sparks) EXPECT_FALSE(spark->isVisible());
}

TEST_F(CutSpriteTest, UpdateTouchStartsAStrokeAtTheTouchStartOnTheFirstMove) {
  RefPtr<CutSprite> card = addCard({400, 300});
  card->UpdateTouch(touch({300, 310}, {300, 310}, TouchState::kBegan));
  EXPECT_FALSE(card->isTracking());

  // The first move only opens the stroke: both points become the touch's start, (300, 310) - (400,
  // 300) = (-100, 10). The location it moved to is not used yet.
  card->UpdateTouch(touch({300, 310}, {340, 312}, TouchState::kMoved));
  EXPECT_TRUE(card->isTracking());
  EXPECT_EQ(card->getLastPoint(), Vec2(-100, 10));
  EXPECT_EQ(card->getCurrentPoint(), Vec2(-100, 10));

  // The same location again now gives a real segment, from the start to (340, 312) - (400, 300) =
  // (-60, 12).
  card->UpdateTouch(touch({300, 310}, {340, 312}, TouchState::kMoved));
  EXPECT_EQ(card->getLastPoint(), Vec2(-100, 10));
  EXPECT_EQ(card->getCurrentPoint(), Vec2(-60, 12));

  // The end still moves the points forward before tracking stops, so the last piece of a stroke
  // can complete a cut.
  card->UpdateTouch(touch({300, 310}, {380, 320}, TouchState::kEnded));
  EXPECT_FALSE(card->isTracking());
  EXPECT_EQ(card->getLastPoint(), Vec2(-60, 12));
  EXPECT_EQ(card->getCurrentPoint(), Vec2(-20, 20));
}

TEST_F(CutSpriteTest, UpdateTouchIsIgnoredUnlessTheCardIsFaceUp) {
  for (CardState state : {FaceDown, Flipping}) {
    RefPtr<CutSprite> card = addCard();
    card->setCardState(state);
    card->UpdateTouch(touch({300, 310}, {340, 312}, TouchState::kMoved));
    EXPECT_FALSE(card->isTracking());
  }
}

TEST_F(CutSpriteTest, LineRectReportsEdgesInTheOrderBottomRightTopLeft) {
  const platform::Rect r(-50, -70, 100, 140);
  struct Case {
    const char* name;
    Vec2 a, b;
    CutSprite::Points met;
  };
  // The points follow the order of the edges and not the stroke: going left to right, the right
  // edge is still reported first. An end lying on an edge counts as meeting it. A line along the
  // bottom does not meet the bottom edge itself but the right and left ones at their corners.
  const Case cases[] = {
      {"across left to right", {-80, 0}, {80, 0}, {{50, 0}, {-50, 0}}},
      {"bottom to top", {0, -100}, {0, 100}, {{0, -70}, {0, 70}}},
      {"enters through the left", {-80, 10}, {0, 10}, {{-50, 10}}},
      {"inside", {-10, 0}, {10, 0}, {}},
      {"outside", {-80, 100}, {80, 100}, {}},
      {"ends on the top edge", {0, 0}, {0, 70}, {{0, 70}}},
      {"along the bottom edge", {-80, -70}, {80, -70}, {{50, -70}, {-50, -70}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CutSprite::lineRect(c.a, c.b, r), c.met);
  }
}

TEST_F(CutSpriteTest, APointBelongsToTheFirstEdgeItsRayFromTheCentreMeets) {
  RefPtr<CutSprite> card = addCard();
  struct Case {
    Vec2 p;
    int edge;
  };
  // A corner lies on two edges, and the lower number wins: (50, -70) belongs to the bottom, 0, and
  // (-50, -70) as well, not to the left, 3. The line from the centre to (10, 10) ends before it
  // reaches an edge, which gives -1.
  const Case cases[] = {
      {{0, -70}, 0},  {{50, 0}, 1},  {{0, 70}, 2},   {{-50, 0}, 3},   {{0, -100}, 0},
      {{50, -70}, 0}, {{50, 70}, 1}, {{-50, 70}, 2}, {{-50, -70}, 0}, {{10, 10}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_EQ(card->getRectSegmentThisPointBelongTo(c.p), c.edge);
  }
}

// ---- Cutting. Points are in card space: the card spans (-50, -70) to (50, 70).

class CardCuttingTest : public CutSpriteTest {
 protected:
  CardCuttingTest() {
    card = addCard({400, 300});
    // Phase 0 asks whether a stroke may start and phase 1 whether it may complete. Returning false
    // refuses the step, and the log keeps the order of the questions.
    card->cutCallback = [this](CutSprite*, int phase) {
      asked.push_back(phase);
      return phase == 0 ? allowStart : allowComplete;
    };
  }
  // A stroke of `inside` steps that enter through the left edge, stay inside the card,
  // then leave through the right edge: 2 + inside - 1 + 1 recorded points.
  void strokeAcross(int inside) {
    card->BladeMove({-80, 0}, {-40, 0});
    // A step without length still records a point, so the number of points can be set exactly.
    for (int i = 1; i < inside; ++i) card->BladeMove({-40, 0}, {-40, 0});
    card->BladeMove({-40, 0}, {80, 0});
  }
  static double turnOf(platform::Node* node) { return node->rotation(); }

  RefPtr<CutSprite> card;
  std::vector<int> asked;
  bool allowStart = true;
  bool allowComplete = true;
};

TEST_F(CardCuttingTest, OneStepAcrossTheCardCutsItAskingCompletionBeforeStart) {
  GameSettings::EnableEffects = false;  // the paper cut plays all the same
  card->BladeMove({-80, 10}, {80, -10});
  // Both crossings fall into one segment here, and the exit is handled before the entry. A stroke
  // over several steps asks 0 first and then 1.
  EXPECT_EQ(asked, (std::vector<int>{1, 0}));
  EXPECT_TRUE(card->IsDoClipped());
  EXPECT_FALSE(card->isCuttable());
  EXPECT_FALSE(card->getFaceSprite()->isVisible());
  // Entered through the left edge (3), left through the right (1): kept reversed.
  ASSERT_EQ(card->getCutPath().size(), 2u);
  // The line falls 20 over a length of 160, so at x = 50 it is at 10 - 130 / 8 = -6.25 and at x =
  // -50 at 10 - 30 / 8 = 6.25.
  EXPECT_EQ(card->getCutPath().front(), Vec2(50, -6.25f));
  EXPECT_EQ(card->getCutPath().back(), Vec2(-50, 6.25f));
  EXPECT_EQ(platform::AudioEngine::shared().effectCount("Sounds/papercut.wav"), 1u);

  // Each half hides its own polygon, so it shows the part of the face beyond the cut.
  platform::ClippingNode* a = card->getCutHalfA();
  platform::ClippingNode* b = card->getCutHalfB();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(a->isInverted());
  EXPECT_NE(a->childByName("clippingSprite"), nullptr);
  // Both probes are 40 from the centre, well clear of the cut, which stays within 6.25 of it.
  const Vec2 above{400, 300 + 40};
  const Vec2 below{400, 300 - 40};
  EXPECT_NE(a->clipAllows(above), a->clipAllows(below));
  EXPECT_NE(b->clipAllows(above), b->clipAllows(below));
  // Each half shows exactly one of the two probes, and this line makes sure it is not the same one
  // for both.
  EXPECT_NE(a->clipAllows(above), b->clipAllows(above));
}

TEST_F(CardCuttingTest, StrokesThatDoNotJoinTwoEdgesCutNothing) {
  struct Case {
    const char* name;
    std::vector<std::pair<Vec2, Vec2>> steps;
    std::vector<int> asked;
  };
  // A stroke has to come in over an edge, so one that begins inside asks nothing. Leaving through
  // the edge it came in by drops it before completion is asked, hence the single 0.
  const Case cases[] = {
      {"starts inside and leaves", {{{0, 0}, {20, 0}}, {{20, 0}, {80, 0}}}, {}},
      {"enters and leaves through the left edge",
       {{{-80, 0}, {-30, 0}}, {{-30, 0}, {-80, 20}}},
       {0}},
      {"passes beside the card", {{{-80, 90}, {80, 90}}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RefPtr<CutSprite> other = addCard();
    std::vector<int> phases;
    other->cutCallback = [&](CutSprite*, int phase) {
      phases.push_back(phase);
      return true;
    };
    for (const auto& [from, to] : c.steps) other->BladeMove(from, to);
    EXPECT_EQ(phases, c.asked);
    EXPECT_FALSE(other->IsDoClipped());
    EXPECT_FALSE(other->isCutting());
    EXPECT_TRUE(other->getCutPath().empty());
    EXPECT_TRUE(other->getFaceSprite()->isVisible());
  }
}

TEST_F(CardCuttingTest, ARefusedStartOrCompletionDropsTheStroke) {
  allowStart = false;
  // The refusal clears the entry point at once, so later steps inside the card have no stroke to
  // continue.
  card->BladeMove({-80, 0}, {-40, 0});
  EXPECT_EQ(asked, std::vector<int>{0});
  EXPECT_FALSE(card->isCutting());
  EXPECT_TRUE(card->getCutPath().empty());

  allowStart = true;
  allowComplete = false;
  asked.clear();
  // Here the start is granted and the refusal comes at the far edge. The recorded path is dropped
  // and the face stays whole.
  strokeAcross(3);
  EXPECT_EQ(asked, (std::vector<int>{0, 1}));
  EXPECT_FALSE(card->IsDoClipped());
  EXPECT_FALSE(card->isCutting());
  EXPECT_TRUE(card->getFaceSprite()->isVisible());
  EXPECT_EQ(platform::AudioEngine::shared().effectCount("Sounds/papercut.wav"), 0u);
}

TEST_F(CardCuttingTest, TheBladeFeedCutsAStrokeDrawnOverSeveralFrames) {
  card->UpdateTouch(touch({320, 300}, {320, 300}, TouchState::kBegan));
  card->UpdateTouch(touch({320, 300}, {330, 302}, TouchState::kMoved));  // starts tracking
  // In card space this segment runs from (-80, 0) to (-20, 4), so it crosses the left edge at x =
  // -50.
  card->UpdateTouch(touch({320, 300}, {380, 304}, TouchState::kMoved));  // enters: left edge
  EXPECT_TRUE(card->isCutting());
  card->UpdateTouch(touch({320, 300}, {380, 304}, TouchState::kMoved));  // held still
  card->UpdateTouch(touch({320, 300}, {420, 310}, TouchState::kMoved));
  EXPECT_FALSE(card->IsDoClipped());
  card->UpdateTouch(touch({320, 300}, {480, 320}, TouchState::kEnded));  // leaves: right edge
  EXPECT_TRUE(card->IsDoClipped());
  EXPECT_EQ(asked, (std::vector<int>{0, 1}));
  const CutSprite::Points& path = card->getCutPath();
  // The entry point, (-20, 4) twice because the finger was held still, (20, 10) and the exit
  // point.
  ASSERT_EQ(path.size(), 5u);
  EXPECT_FLOAT_EQ(path.front().x, 50);  // reversed to run from the right edge to the left
  EXPECT_FLOAT_EQ(path.back().x, -50);
}

TEST_F(CardCuttingTest, LongStrokesAreThinnedKeepingTheirEntryAndExit) {
  strokeAcross(99);  // 101 points: the first, every other one between, the last two
  ASSERT_TRUE(card->IsDoClipped());
  const CutSprite::Points& path = card->getCutPath();
  // 1 + 49 + 2: the entry, half of the 98 points in between, and the last two. Both ends must
  // stay, because the halves are cut along a line that joins two edges.
  EXPECT_EQ(path.size(), 52u);
  EXPECT_EQ(path.front(), Vec2(50, 0));  // exit and entry, reversed to run right to left
  EXPECT_EQ(path.back(), Vec2(-50, 0));
}

TEST_F(CardCuttingTest, AStrokeOfAHundredPointsLeavesTheHalvesInPlaceToFade) {
  strokeAcross(98);
  // A hundred points are kept as they are; thinning begins above that.
  ASSERT_EQ(card->getCutPath().size(), 100u);
  stepFrames(190);
  for (platform::ClippingNode* half : {card->getCutHalfA(), card->getCutHalfB()}) {
    // A cut this long does not throw the halves apart. Positions are relative to the card, so (0,
    // 0) means they have not moved.
    EXPECT_EQ(half->position(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(half->rotation(), 0);
    // The picture inside each half is what fades, so the opacity is read from that child and not
    // from the clipping node.
    EXPECT_EQ(half->childByName("clippingSprite")->opacity(), 0);
  }
}

TEST_F(CardCuttingTest, QuickHalvesFlyApartTurnAndFadeWithin3Seconds) {
  // Fixed draws make the flight repeatable, so the distance checked below does not depend on
  // chance.
  platform::RandomEngine::shared().script({0.5, 0.5, 0.5, 0.5});
  card->BladeMove({-80, 0}, {80, 0});
  // About 3.17 s, a little over the 3 s within which all movement and fading has to end.
  stepFrames(190);
  platform::ClippingNode* a = card->getCutHalfA();
  platform::ClippingNode* b = card->getCutHalfB();
  EXPECT_GT(a->position().distance(b->position()), 100);
  EXPECT_NE(a->rotation(), 0);
  EXPECT_NE(b->rotation(), 0);
  EXPECT_EQ(a->childByName("clippingSprite")->opacity(), 0);
  EXPECT_EQ(b->numberOfRunningActions(), 0u);
}

// Entering through the right and leaving through the bottom is the bottom-to-right stroke
// reversed: the halves turn the other way.
TEST_F(CardCuttingTest, AReversedStrokeMirrorsTheTurnOfTheHalves) {
  RefPtr<CutSprite> reversed = addCard({700, 300});
  // Four numbers for each card, all equal, so the two cuts differ in nothing but the direction of
  // the stroke.
  platform::RandomEngine::shared().script({0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
  // The line meets the bottom edge at (30, -70) and the right edge at (50, -50), and the other
  // card is cut along the same line.
  card->BladeMove({0, -100}, {100, 0});      // bottom, then right
  reversed->BladeMove({100, 0}, {0, -100});  // right, then bottom
  stepFrames(60);
  // A negative product means the two turns have opposite signs.
  EXPECT_LT(card->getCutHalfA()->rotation() * reversed->getCutHalfA()->rotation(), 0);
  EXPECT_LT(card->getCutHalfB()->rotation() * reversed->getCutHalfB()->rotation(), 0);
}

TEST_F(CardCuttingTest, ACardThatIsNotFaceUpOrAlreadyCutIgnoresTheBlade) {
  for (CardState state : {FaceDown, Flipping}) {
    RefPtr<CutSprite> other = addCard();
    other->setCardState(state);
    other->BladeMove({-80, 0}, {80, 0});
    EXPECT_FALSE(other->IsDoClipped());
  }
  card->BladeMove({-80, 0}, {80, 0});
  asked.clear();
  // This stroke would join the bottom and top edges, so a card that was still open to cutting
  // would ask both questions.
  card->BladeMove({0, -100}, {0, 100});
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(platform::AudioEngine::shared().effectCount("Sounds/papercut.wav"), 1u);
}

// A reused card starts afresh: the stroke that cut it in the last hand must not go on
// and cut it again with the first touch that reaches it.
TEST_F(CardCuttingTest, AReusedCardIsCutAgainOnlyByANewStrokeAndReusesItsHalves) {
  card->UpdateTouch(touch({320, 300}, {330, 300}, TouchState::kMoved));
  card->UpdateTouch(touch({320, 300}, {480, 300}, TouchState::kMoved));
  ASSERT_TRUE(card->IsDoClipped());
  platform::ClippingNode* a = card->getCutHalfA();
  platform::ClippingNode* b = card->getCutHalfB();

  // Resetting also ends the tracking of the old stroke. The next touch therefore opens a new one
  // at its start instead of adding a segment from the previous point.
  card->ResetClipped();
  card->setCardState(FaceUp);
  EXPECT_TRUE(card->getFaceSprite()->isVisible());
  card->UpdateTouch(touch({320, 300}, {480, 300}, TouchState::kMoved));
  // The same finger movement cut the card before, but now it merely opens the stroke.
  EXPECT_FALSE(card->IsDoClipped());
  EXPECT_TRUE(card->isTracking());

  card->UpdateTouch(touch({400, 200}, {400, 250}, TouchState::kMoved));
  // Leads from inside the card to (0, 100), out through the top edge, which completes the cut.
  card->UpdateTouch(touch({400, 200}, {400, 400}, TouchState::kMoved));
  EXPECT_TRUE(card->IsDoClipped());
  EXPECT_EQ(card->getCutHalfA(), a);
  EXPECT_EQ(card->getCutHalfB(), b);
  // The halves are kept between cuts, so the old polygon has to be cleared from the stencil.
  // Otherwise there would be two here, and the first cut would still hide its part.
  EXPECT_EQ(card->getCutHalfA()->stencil()->polygons().size(), 1u);
}

TEST_F(CardCuttingTest, CentroidOfAPolygonAndOfOneWithoutArea) {
  const Vec2 square[] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
  EXPECT_EQ(CutSprite::compute2DPolygonCentroid(square, 4), Vec2(2, 1));
  // Points on one line enclose no area, and the usual centroid formula divides by the area. The
  // expected result is the mean of the points, (0 + 2 + 4) / 3 = 2.
  const Vec2 line[] = {{0, 0}, {2, 0}, {4, 0}};
  EXPECT_EQ(CutSprite::compute2DPolygonCentroid(line, 3), Vec2(2, 0));
}

}  // namespace
