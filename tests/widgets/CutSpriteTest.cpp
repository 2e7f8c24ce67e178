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
  CutSpriteTest() {
    auto& cache = platform::SpriteFrameCache::shared();
    cache.addSpriteFramesWithFile("cards/card_0.plist");
    cache.addSpriteFramesWithFile("cardbacks/card_back.plist");
    cache.addSpriteFramesWithFile("gamestate/gamestate.plist");
    platform::Director::shared().runWithScene(scene);
    GameSettings::EnableEffects = true;
  }

  RefPtr<CutSprite> addCard(Vec2 at = {400, 300}) {
    RefPtr<CutSprite> card = platform::makeRef<CutSprite>("card_0_12.png", "card_back_0.png");
    card->setPosition(at);
    scene->addChild(card, 1);
    return card;
  }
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
  EXPECT_LT(at(card->getFaceSprite()), at(card->getBackSprite()));

  EXPECT_EQ(card->getCardRect(), platform::Rect(-50, -70, 100, 140));
  EXPECT_EQ(card->getCorners(), (CutSprite::Points{{-50, -70}, {50, -70}, {50, 70}, {-50, 70}}));
  ASSERT_EQ(card->getGoldSparks().size(), 7u);
  for (const auto& spark : card->getGoldSparks()) {
    EXPECT_FALSE(spark->isVisible());
    EXPECT_EQ(spark->localZOrder(), 1);
  }
  EXPECT_EQ(card->getCardState(), FaceUp);
}

TEST_F(CutSpriteTest, StatesShowTheRightPictureAndDecideWhetherTheBladeMayCut) {
  struct Case {
    CardState state;
    bool face, back, cuttable;
  };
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

  stepFrames(87);
  EXPECT_EQ(platform::AudioEngine::shared().effectCount("Sounds/card_flip.wav"), 0u);
  stepFrames(5);  // about 2.5 s: the fold passes 3 pi / 8
  EXPECT_EQ(platform::AudioEngine::shared().effectCount("Sounds/card_flip.wav"), 1u);
  EXPECT_EQ(card->getCardState(), Flipping);
  EXPECT_TRUE(flipped.empty());

  stepFrames(16);  // the second half takes 0.25 s
  EXPECT_EQ(card->getCardState(), FaceUp);
  EXPECT_EQ(flipped, std::vector<CutSprite*>{card.get()});
  EXPECT_FLOAT_EQ(card->positionX(), 300);
  EXPECT_TRUE(card->getFaceSprite()->isVisible());
  EXPECT_FALSE(card->getFlipBackClip()->isVisible());
  EXPECT_FALSE(card->getFlipFaceClip()->isVisible());

  stepFrames(60);
  EXPECT_EQ(flipped.size(), 1u);
  EXPECT_EQ(platform::AudioEngine::shared().effectCount("Sounds/card_flip.wav"), 1u);
}

TEST_F(CutSpriteTest, AFlipIsSilentWithEffectsOffAndStillEnds) {
  GameSettings::EnableEffects = false;
  RefPtr<CutSprite> card = addCard();
  card->setCardState(Flipping);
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
    stepFrames(70);
    EXPECT_EQ(card->getFaceSprite()->color(), c.end);
    card->ResetTint();
    EXPECT_EQ(card->getFaceSprite()->color(), Color3B::white());
  }
}

TEST_F(CutSpriteTest, SelectFocusReturnsToTheColourTheFaceHadNotToWhite) {
  RefPtr<CutSprite> card = addCard();
  card->TintToDisable(0);
  stepFrames(2);
  card->TintToSelectForcus(0.3f);
  stepFrames(12);  // 0.2 s: at the light blue
  EXPECT_EQ(card->getFaceSprite()->color(), (Color3B{230, 242, 255}));
  stepFrames(10);
  EXPECT_EQ(card->getFaceSprite()->color(), (Color3B{186, 186, 186}));
}

TEST_F(CutSpriteTest, ShakeMovesTheCardAboutItsRestAndPutsItBack) {
  RefPtr<CutSprite> card = addCard({400, 300});
  card->shake();
  stepFrames(10);
  EXPECT_NE(card->position(), Vec2(400, 300));
  EXPECT_LE(card->position().distance(Vec2(400, 300)), 3 * 3 * std::sqrt(2.0f));
  stepFrames(55);
  EXPECT_EQ(card->position(), Vec2(400, 300));
  EXPECT_FALSE(card->isScheduled("Shake"));
}

TEST_F(CutSpriteTest, StopShakeEndsOnTheNextFrameAtTheRestPosition) {
  RefPtr<CutSprite> card = addCard({400, 300});
  card->shake();
  stepFrames(5);
  card->stopshake();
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
  stepFrames(32);
  EXPECT_NE(a->isScheduled("Shake"), b->isScheduled("Shake"));
  CutSprite* ended = a->isScheduled("Shake") ? b.get() : a.get();
  EXPECT_EQ(ended->position(), ended == a.get() ? Vec2(400, 300) : Vec2(600, 300));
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
  EXPECT_EQ(sparks[3]->tag(), 1);
  stepFrames(15);
  int shown = 0;
  for (const auto& spark : sparks) shown += spark->isVisible() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  stepFrames(70);  // its second ends: free and hidden again
  EXPECT_EQ(sparks[3]->tag(), 0);
  card->disableGoldCard();
  stepFrames(120);
  for (const auto& spark : sparks) EXPECT_FALSE(spark->isVisible());
}

TEST_F(CutSpriteTest, UpdateTouchStartsAStrokeAtTheTouchStartOnTheFirstMove) {
  RefPtr<CutSprite> card = addCard({400, 300});
  card->UpdateTouch(touch({300, 310}, {300, 310}, TouchState::kBegan));
  EXPECT_FALSE(card->isTracking());

  card->UpdateTouch(touch({300, 310}, {340, 312}, TouchState::kMoved));
  EXPECT_TRUE(card->isTracking());
  EXPECT_EQ(card->getLastPoint(), Vec2(-100, 10));
  EXPECT_EQ(card->getCurrentPoint(), Vec2(-100, 10));

  card->UpdateTouch(touch({300, 310}, {340, 312}, TouchState::kMoved));
  EXPECT_EQ(card->getLastPoint(), Vec2(-100, 10));
  EXPECT_EQ(card->getCurrentPoint(), Vec2(-60, 12));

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
  const Case cases[] = {
      {{0, -70}, 0},  {{50, 0}, 1},  {{0, 70}, 2},   {{-50, 0}, 3},   {{0, -100}, 0},
      {{50, -70}, 0}, {{50, 70}, 1}, {{-50, 70}, 2}, {{-50, -70}, 0}, {{10, 10}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_EQ(card->getRectSegmentThisPointBelongTo(c.p), c.edge);
  }
}

}  // namespace
