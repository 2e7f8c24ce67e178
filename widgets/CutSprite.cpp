/*
 * Draws a card that can turn over like a page and be sliced in two by a finger's stroke. While the
 * card flips, update moves a fold across it and advanceFlip redraws two clipped pictures until the
 * face is up. UpdateTouch turns touch states into steps in card space, BladeMove gathers them into
 * cutPath, and DoClipping splits the card and sends two masked halves flying. Both features share
 * lineRect, splitCard and the side lookup, which relies on cardRect being centred on the node's
 * origin.
 */
#include "widgets/CutSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <span>
#include <utility>

#include "foundation/GameHelper.h"
#include "foundation/GameSettings.h"
#include "platform/ActionInstant.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/AudioEngine.h"
#include "platform/DrawNode.h"
#include "platform/RandomEngine.h"
#include "widgets/WidgetKit.h"

using platform::Rect;
using platform::RefPtr;
using platform::Vec2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr platform::Color4F kStencilFill{0, 1, 0, 1};
constexpr int kGoldSparkCount = 7;
constexpr float kSparkInterval = 0.25f;
constexpr double kShakeDuration = 1.0;
constexpr double kShakeFrequency = 2.0;
constexpr float kShakeAmplitude = 3.0f;

double cross(Vec2 a, Vec2 b) { return double(a.x) * b.y - double(a.y) * b.x; }

// Where segments p-p2 and q-q2 meet, end points included; none when they are parallel.
bool segmentsMeet(Vec2 p, Vec2 p2, Vec2 q, Vec2 q2, Vec2& at) {
  const Vec2 d1 = p2 - p;
  const Vec2 d2 = q2 - q;
  // Solves p + t * d1 = q + u * d2; the segments meet where t and u both lie in 0..1. A zero
  // denominator also covers a zero-length step, so a resting finger meets nothing.
  const double denom = cross(d1, d2);
  if (denom == 0) return false;
  const double t = cross(q - p, d2) / denom;
  const double u = cross(q - p, d1) / denom;
  constexpr double kSlack = 1e-6;  // float end points that lie on an edge still meet it
  if (t < -kSlack || t > 1 + kSlack || u < -kSlack || u > 1 + kSlack) return false;
  at = {static_cast<float>(p.x + t * d1.x), static_cast<float>(p.y + t * d1.y)};
  return true;
}

// The polygon of corners in front of a path, the path, and corners after it.
CutSprite::Points wrapPath(std::initializer_list<Vec2> front, const CutSprite::Points& path,
                           std::initializer_list<Vec2> back) {
  CutSprite::Points polygon(front);
  polygon.insert(polygon.end(), path.begin(), path.end());
  polygon.insert(polygon.end(), back);
  return polygon;
}

// Counter-clockwise from the bottom left. Side k runs from corner k to the next, so 0 is the
// bottom, 1 the right, 2 the top and 3 the left; splitCard's cases depend on this order.
std::array<Vec2, 4> cornersOf(const Rect& r) {
  return {Vec2(r.minX(), r.minY()), Vec2(r.maxX(), r.minY()), Vec2(r.maxX(), r.maxY()),
          Vec2(r.minX(), r.maxY())};
}

}  // namespace

double CutSprite::shakeElapsed = 0;

CutSprite::CutSprite(std::string faceFrameName, std::string backFrameName)
    : faceFrameName(std::move(faceFrameName)), backFrameName(std::move(backFrameName)) {
  scheduleUpdate();
}

void CutSprite::build() {
  faceSprite = platform::Sprite::createWithSpriteFrameName(faceFrameName);
  if (faceSprite) {
    const platform::Size size = faceSprite->contentSize();
    cardRect = Rect(-size.width / 2, -size.height / 2, size.width, size.height);
    addChild(faceSprite, 0);
  }
  backSprite = platform::Sprite::createWithSpriteFrameName(backFrameName);
  if (backSprite) addChild(backSprite, 0);
  const auto c = cornersOf(cardRect);
  corners.assign(c.begin(), c.end());
  char name[64];
  for (int i = 0; i < kGoldSparkCount; ++i) {
    std::snprintf(name, sizeof name, "gold_partile_%d.png", i);
    RefPtr<platform::Sprite> spark = platform::Sprite::createWithSpriteFrameName(name);
    // An empty sprite replaces a frame that isn't found, so a random index stays valid. Tag 0
    // means free, 1 means flying.
    if (!spark) spark = platform::Sprite::create();
    spark->setVisible(false);
    spark->setTag(0);
    addChild(spark, 1);
    goldSparks.push_back(spark);
  }
}

// ---- States.

void CutSprite::setCardState(CardState state) {
  cardState = state;
  switch (state) {
    case FaceDown:
      cuttable = false;
      if (faceSprite) faceSprite->setVisible(false);
      if (backSprite) backSprite->setVisible(true);
      // A flip cut short must not leave its curl drawn over the back.
      if (flipBackClip) flipBackClip->setVisible(false);
      if (flipFaceClip) flipFaceClip->setVisible(false);
      break;
    case Flipping:
      cuttable = false;
      if (faceSprite) faceSprite->setVisible(false);
      if (backSprite) backSprite->setVisible(false);
      // update moves only the fold's x, so this sets its height for the whole turn: the card's
      // bottom edge. Before build there are no corners yet.
      foldPoint = corners.empty() ? Vec2() : corners[1];
      flipSoundPending = true;
      flipElapsed = 0;
      foldAngle = kPi / 4;
      flipDuration = 5.0f;
      break;
    case FaceUp:
      cuttable = true;
      if (faceSprite) faceSprite->setVisible(true);
      if (backSprite) backSprite->setVisible(false);
      if (flipBackClip) flipBackClip->setVisible(false);
      if (flipFaceClip) flipFaceClip->setVisible(false);
      break;
  }
}

// ---- Tints.

void CutSprite::tintFace(RefPtr<platform::Action> action) {
  if (faceSprite) faceSprite->runAction(std::move(action));
}

void CutSprite::TintToDisable(float seconds) {
  tintFace(platform::TintTo::create(seconds, {186, 186, 186}));
}

void CutSprite::TintToFreeze(float seconds) {
  tintFace(platform::TintTo::create(seconds, {128, 255, 255}));
}

void CutSprite::TintToDeathCardFocus() {
  tintFace(platform::TintTo::create(0.25, {255, 236, 236}));
}

void CutSprite::TintToSelectForcus(float seconds) {
  if (!faceSprite) return;
  tintFace(platform::Sequence::create({
      platform::TintTo::create(seconds * 2 / 3, {230, 242, 255}),
      platform::TintTo::create(seconds / 3, faceSprite->color()),
  }));
}

void CutSprite::fadeToRed(bool back) {
  tintFace(platform::Sequence::create({
      platform::TintTo::create(0.5, {255, 128, 128}),
      back ? platform::TintTo::create(0.5, platform::Color3B::white()) : nullptr,
  }));
}

void CutSprite::ResetTint() {
  if (faceSprite) faceSprite->setColor(platform::Color3B::white());
}

// ---- Gold hint.

void CutSprite::enableGoldCard() {
  tintFace(platform::Spawn::create({
      platform::TintTo::create(0.25, {255, 255, 215}),
      platform::Sequence::create(
          {platform::ScaleTo::create(0.25, 1.1), platform::ScaleTo::create(0.15, 1.0)}),
  }));
  goldOn = true;
  sparkTimer = 0;
  // Stopping the actions also drops a pending particleEndCallback, which could otherwise hide a
  // speck that has just been sent off again.
  for (const auto& spark : goldSparks) {
    spark->stopAllActions();
    spark->setTag(0);
    spark->setVisible(false);
  }
}

void CutSprite::disableGoldCard() {
  tintFace(platform::TintTo::create(0.25, platform::Color3B::white()));
  goldOn = false;
}

void CutSprite::particleEndCallback(int index) {
  platform::Sprite* spark = goldSparks[static_cast<std::size_t>(index)].get();
  spark->setTag(0);
  spark->setVisible(false);
}

// Tries to send off one speck each quarter second. The timer restarts from 0, so time over the
// interval is dropped, not made up.
void CutSprite::updateGoldSparks(float dt) {
  sparkTimer += dt;
  if (sparkTimer < kSparkInterval) return;
  sparkTimer = 0;
  platform::RandomEngine& random = platform::RandomEngine::shared();
  const int index = random.uniformInt(0, kGoldSparkCount - 1);
  platform::Sprite* spark = goldSparks[static_cast<std::size_t>(index)].get();
  if (spark->tag() != 0) return;  // still flying: this turn gives no speck
  spark->setVisible(true);
  spark->setScale(1);
  spark->setTag(1);
  const Vec2 facePosition = faceSprite ? faceSprite->position() : Vec2();
  const platform::Size size = faceSprite ? faceSprite->contentSize() : platform::Size();
  const float x = facePosition.x - size.width / 2 + float(random.uniformReal()) * size.width;
  const float y = facePosition.y - size.height / 2 + float(random.uniformReal()) * size.height;
  spark->setPosition(x, y);
  const double turn = random.uniformReal(-180.0, 180.0);
  spark->runAction(platform::Spawn::create({
      platform::Sequence::create({
          platform::ScaleTo::create(1.0, 0),
          platform::CallBack::create([this, index] { particleEndCallback(index); }),
      }),
      platform::RotateBy::create(1.0, turn),
  }));
}

// ---- Shake.

void CutSprite::shake() {
  shakeStopRequested = false;
  unschedule("Shake");
  shakeStart = position();
  schedule([this](float dt) { shakeStep(dt); }, "Shake");
}

// Only asks: the next shakeStep puts the card back and ends the timer. With no shake running the
// flag has no effect, since shake clears it.
void CutSprite::stopshake() { shakeStopRequested = true; }

void CutSprite::shakeStep(float dt) {
  if (shakeStopRequested) {
    shakeElapsed = 0;
    unschedule("Shake");
    setPosition(shakeStart);
    return;
  }
  shakeElapsed += dt;
  // Offset from shakeStart, not from the present position, so the steps don't add up to a drift.
  setPosition(shakeStart + WidgetKit::noiseShakeOffset(shakeElapsed / kShakeDuration,
                                                       kShakeFrequency, kShakeAmplitude));
  if (shakeElapsed >= kShakeDuration) {
    shakeElapsed = 0;
    unschedule("Shake");
    setPosition(shakeStart);
  }
}

// ---- Blade feed.

Vec2 CutSprite::touchInCardSpace(Vec2 world) const { return convertToNodeSpace(world); }

// Feeds the stroke as steps between successive touch positions. tracking makes an ended state
// count once, even when the same state is passed in again.
void CutSprite::UpdateTouch(TouchState state) {
  if (clipped || !cuttable || cardState != FaceUp) return;
  if (state.phase == TouchState::kMoved) {
    if (!tracking) {
      tracking = true;
      // Drops a path left by a stroke that ended inside the card. This first move only notes where
      // the touch began; the next one makes the first step from there.
      CancelClipping();
      lastPoint = currentPoint = touchInCardSpace(state.touch.startLocation());
      return;
    }
    lastPoint = currentPoint;
    currentPoint = touchInCardSpace(state.touch.location());
    BladeMove(lastPoint, currentPoint);
  } else if (state.phase == TouchState::kEnded && tracking) {
    lastPoint = currentPoint;
    currentPoint = touchInCardSpace(state.touch.location());
    BladeMove(lastPoint, currentPoint);
    tracking = false;
  }
}

// ---- Geometry.

CutSprite::Points CutSprite::lineRect(Vec2 a, Vec2 b, const Rect& r) {
  const auto c = cornersOf(r);
  Points met;
  for (std::size_t k = 0; k < 4; ++k) {
    Vec2 at;
    if (segmentsMeet(a, b, c[k], c[(k + 1) % 4], at)) met.push_back(at);
  }
  return met;
}

// Draws a line from the card's centre to p and returns the first side it meets. On a 100 × 140
// card (50, 20) gives 1, the right side. A corner gets the lower number of its two sides; a point
// well inside gives -1.
int CutSprite::getRectSegmentThisPointBelongTo(Vec2 p) const {
  const auto c = cornersOf(cardRect);
  for (int k = 0; k < 4; ++k) {
    Vec2 at;
    if (segmentsMeet(Vec2(), p, c[static_cast<std::size_t>(k)],
                     c[static_cast<std::size_t>((k + 1) % 4)], at))
      return k;
  }
  return -1;
}

// ---- Flip.

void CutSprite::update(float dt) {
  if (cardState == Flipping) {
    flipElapsed += dt;
    const float t = flipElapsed / flipDuration;
    const float backWidth = backSprite ? backSprite->contentSize().width : cardRect.size.width;
    foldPoint.x = corners[1].x - t * backWidth;
    // foldAngle, still from the frame before, grows from 45 to 90 degrees with t and so passes
    // 67.5 at t = 0.5, about 2.5 s into the turn. The new duration and elapsed time keep t as it
    // is, and the other half takes about 0.25 s.
    if (foldAngle >= 3 * kPi / 8 && flipSoundPending) {
      if (GameSettings::EnableEffects)
        platform::AudioEngine::shared().playEffect("Sounds/card_flip.wav");
      flipSoundPending = false;
      // The same progress at a tenth of the pace: the second half of the turn snaps over.
      flipDuration = 0.5f;
      flipElapsed = t * 0.5f;
    }
    advanceFlip();
  }
  if (goldOn) updateGoldSparks(dt);
}

// Draws one frame of the page turn: the back without its turned corner, and the turned part as
// mirrored face. A fold that can't be split leaves the clips as last drawn.
void CutSprite::advanceFlip() {
  const platform::Size backSize = backSprite ? backSprite->contentSize() : cardRect.size;
  const float w = backSize.width;
  const float h = backSize.height;
  const float t = w > 0 ? std::fabs(foldPoint.x - corners[1].x) / w : 1.0f;
  if (t >= 1) {
    setCardState(FaceUp);
    // The page turns over its left edge, so the face comes to rest one width to the left; moving
    // the node there keeps the picture in place when the plain face takes over.
    setPositionX(positionX() - w);
    if (flippedCallback) flippedCallback(this);
    return;
  }
  foldAngle = kPi / 4 + t * kPi / 4;
  const Vec2 along = corners[1] - foldPoint;
  if (along.lengthSquared() == 0) return;  // the fold has not left its corner yet
  // w + h is longer than the diagonal, so the fold line reaches past the card at any angle.
  const Vec2 reach = along.normalized() * (w + h);
  const Vec2 fold = GameHelper::RotateByAngle(reach, Vec2(), foldAngle);
  const Points meets = lineRect(foldPoint, foldPoint + fold, cardRect);
  if (meets.size() != 2) return;
  Points unturned;
  Points turned;
  if (!ClipCurrentRectToPolygon(meets, unturned, turned)) return;

  prepareClip(flipBackClip, backFrameName, cardRect.size);
  flipBackClip->setPosition(0, 0);
  flipBackClip->setRotation(0);
  flipBackClip->stencil()->drawSolidPolygon(unturned, kStencilFill);

  for (Vec2& p : turned) p.x = -p.x;
  prepareClip(flipFaceClip, faceFrameName, cardRect.size);
  flipFaceClip->stencil()->drawSolidPolygon(turned, kStencilFill);
  // Mirrored and turned about the fold's foot, the face shows as the page turned over.
  const platform::Size cardSize = cardRect.size;
  // The anchor is the fold's foot mirrored in x, as a share of the card's size: with both widths
  // 100 and t = 0.25 the foot is at 25, its mirror at -25 and the anchor at -0.25.
  if (cardSize.width > 0 && cardSize.height > 0)
    flipFaceClip->setAnchorPoint(
        Vec2((t - 0.5f) * w / cardSize.width, -0.5f * h / cardSize.height));
  flipFaceClip->setPosition(foldPoint);
  // Mirroring across a line at foldAngle equals a left-right flip plus this clockwise turn: 90
  // degrees for a fold at 45, 45 at 67.5 and 0 for the upright fold at the end.
  flipFaceClip->setRotation((kPi - 2 * foldAngle) * 180.0f / kPi);
}

bool CutSprite::ClipCurrentRectToPolygon(const Points& fold, Points& unturned,
                                         Points& turned) const {
  int s = getRectSegmentThisPointBelongTo(fold[0]);
  int e = getRectSegmentThisPointBelongTo(fold[1]);
  if (s > e) std::swap(s, e);
  // The fold only ever runs from the bottom to the right or top, or from the top to the left.
  const bool folds = (s == 0 && (e == 1 || e == 2)) || (s == 2 && e == 3);
  if (!folds || !splitCard(fold, s, e, unturned, turned)) return false;
  if (s == 2) std::swap(unturned, turned);  // the turned part is the one holding C1
  return true;
}

// Cuts the card along path, which must run from side s to side e with s < e. Each part is the path
// closed by the corners on one side of it: for a cut straight up the middle, a is C3, C0 and the
// path, the left half, and b is C1, the path and C2. Equal sides or a -1 return false.
bool CutSprite::splitCard(const Points& path, int s, int e, Points& a, Points& b) const {
  const Vec2 c0 = corners[0], c1 = corners[1], c2 = corners[2], c3 = corners[3];
  auto around = [&path](std::initializer_list<Vec2> front, std::initializer_list<Vec2> back) {
    return wrapPath(front, path, back);
  };
  if (s == 0 && e == 1) {
    a = around({c3, c0}, {c2}), b = around({c1}, {});
  } else if (s == 0 && e == 2) {
    a = around({c3, c0}, {}), b = around({c1}, {c2});
  } else if (s == 0 && e == 3) {
    a = around({c0}, {}), b = around({c2, c1}, {c3});
  } else if (s == 1 && e == 2) {
    a = around({c0, c1}, {c3}), b = around({c2}, {});
  } else if (s == 1 && e == 3) {
    a = around({c1}, {c0}), b = around({c2}, {c3});
  } else if (s == 2 && e == 3) {
    a = around({c1, c2}, {c0}), b = around({c3}, {});
  } else {
    return false;
  }
  return true;
}

// Builds the clip on first use and only clears its stencil after that, so frameName and size count
// on the first call alone. The picture's name is how CreateClippingMask finds it again.
void CutSprite::prepareClip(RefPtr<platform::ClippingNode>& clip, const std::string& frameName,
                            platform::Size size) {
  if (!clip) {
    clip = platform::ClippingNode::create(platform::DrawNode::create());
    clip->setContentSize(size);
    RefPtr<platform::Sprite> picture = platform::Sprite::createWithSpriteFrameName(frameName);
    if (!picture) picture = platform::Sprite::create();
    picture->setName("clippingSprite");
    picture->setPosition(0, 0);
    clip->addChild(picture, 0);
    addChild(clip, 0);
  } else {
    clip->stencil()->clear();
  }
  clip->setVisible(true);
}

// ---- Cutting.

void CutSprite::BladeMove(Vec2 a, Vec2 b) {
  if (clipped || !cuttable || cardState != FaceUp) return;
  if (!cutting) {
    const Points met = lineRect(a, b, cardRect);
    if (met.size() == 2) {
      // One step across the whole card: entry nearer a, exit nearer b.
      const bool firstIsEntry = met[0].distance(a) <= met[1].distance(a);
      cutting = true;
      cutPath.push_back(firstIsEntry ? met[0] : met[1]);
      cutPath.push_back(firstIsEntry ? met[1] : met[0]);
      DoClipping();
    } else if (met.size() == 1 && !cardRect.containsPoint(a)) {
      cutting = true;
      cutPath.push_back(met[0]);
      cutPath.push_back(b);
    }
    if (cutting && cutCallback && !cutCallback(this, 0)) CancelClipping();
    return;
  }
  const Points met = lineRect(a, b, cardRect);
  if (met.size() == 1) {
    cutPath.push_back(met[0]);
    DoClipping();
  } else {
    cutPath.push_back(b);
  }
}

void CutSprite::CancelClipping() {
  cutPath.clear();
  cutting = false;
}

// Clears the cut flags and path only; the face picture and cuttable come back through
// setCardState(FaceUp).
void CutSprite::ResetClipped() {
  clipped = false;
  tracking = false;
  CancelClipping();
}

void CutSprite::DoClipping() {
  constexpr std::size_t kMaxPathPoints = 100;
  // Keeps the first point, every second one after it and the last two, so both ends stay on their
  // sides: 101 points become 52. A very long path takes several passes.
  while (cutPath.size() > kMaxPathPoints) {
    Points thinned{cutPath.front()};
    for (std::size_t i = 1; i + 2 < cutPath.size(); i += 2) thinned.push_back(cutPath[i]);
    thinned.push_back(cutPath[cutPath.size() - 2]);
    thinned.push_back(cutPath.back());
    cutPath = std::move(thinned);
  }
  if (cutPath.empty()) return CancelClipping();
  // Copies taken before the path may be reversed: the flights follow the stroke as the finger drew
  // it, while splitCard gets its sides in rising order.
  const Vec2 first = cutPath.front();
  const Vec2 last = cutPath.back();
  int s = getRectSegmentThisPointBelongTo(first);
  int e = getRectSegmentThisPointBelongTo(last);
  float dir = 1;
  if (e < s) {
    std::reverse(cutPath.begin(), cutPath.end());
    std::swap(s, e);
    dir = -1;
  }
  Points a;
  Points b;
  if (!splitCard(cutPath, s, e, a, b)) return CancelClipping();
  // The last moment at which the owner can refuse; nothing visible has changed yet.
  if (cutCallback && !cutCallback(this, 1)) return CancelClipping();

  // A quick stroke (few points) throws the halves far; one of 100 points leaves them.
  const float f = (100.0f - static_cast<float>(cutPath.size())) / 100.0f;
  platform::RandomEngine& random = platform::RandomEngine::shared();
  const float u1 = static_cast<float>(random.uniformReal());
  const float u2 = static_cast<float>(random.uniformReal());
  // The angle is -45 to -30 degrees for half A and 30 to 45 for half B, so they go different ways;
  // dir swaps the signs when the path was reversed.
  const Vec2 flightA = f * GameHelper::RotateByAngle(last, first, dir * (u1 * kPi / 12 - kPi / 4));
  const Vec2 flightB = f * GameHelper::RotateByAngle(last, first, dir * (u2 * kPi / 12 + kPi / 6));
  if (faceSprite) faceSprite->setVisible(false);
  cuttable = false;
  clipped = true;
  platform::AudioEngine::shared().playEffect("Sounds/papercut.wav");
  const int countA = static_cast<int>(a.size());
  const int countB = static_cast<int>(b.size());
  const float u3 = static_cast<float>(random.uniformReal());
  CreateClippingMask(a, countA, cutHalfA, compute2DPolygonCentroid(b.data(), countB),
                     dir * (u3 * kPi / 2 + kPi / 2) * f, flightA);
  const float u4 = static_cast<float>(random.uniformReal());
  CreateClippingMask(b, countB, cutHalfB, compute2DPolygonCentroid(a.data(), countA),
                     f * dir * (u4 * kPi / 2 - kPi), flightB);
}

void CutSprite::CreateClippingMask(const Points& polygon, int count,
                                   RefPtr<platform::ClippingNode>& half, Vec2 pivot, float turn,
                                   Vec2 flight) {
  const std::size_t n = std::min(static_cast<std::size_t>(count), polygonBuffer.size());
  std::copy_n(polygon.begin(), n, polygonBuffer.begin());
  // Without a size of its own the half turns about the card centre.
  prepareClip(half, faceFrameName, platform::Size());
  // Inverted, the stencil hides its polygon, so the half given polygon a shows part b of the face
  // and the other way round.
  half->setInverted(true);
  half->stencil()->drawSolidPolygon(std::span<const Vec2>(polygonBuffer.data(), n), kStencilFill);
  const platform::Size face = cardRect.size;
  if (face.width > 0 && face.height > 0)
    half->setAnchorPoint(Vec2(pivot.x / face.width, pivot.y / face.height));
  half->setPosition(0, 0);
  half->setRotation(0);
  // The halves are reused from cut to cut, so the last flight must be stopped and its fade undone
  // before the new one starts.
  half->stopAllActions();
  platform::Node* picture = half->childByName("clippingSprite");
  picture->stopAllActions();
  picture->setOpacity(255);

  const double degrees = -turn * 180.0 / std::numbers::pi;  // node turns are clockwise
  // Two seconds of slow drift, then one second at five times the speed while the picture fades;
  // the whole way is seven times flight.
  half->runAction(platform::Spawn::create({
      platform::Sequence::create(
          {platform::MoveBy::create(2, flight * 2), platform::MoveBy::create(1, flight * 5)}),
      platform::Sequence::create(
          {platform::RotateBy::create(2, degrees), platform::RotateBy::create(1, 2 * degrees)}),
  }));
  picture->runAction(
      platform::Sequence::create({platform::Delay::create(2), platform::FadeOut::create(1)}));
}

// Area-weighted centre by the shoelace formula. The sign of area cancels in the division, so
// either winding works. The square (0, 0), (2, 0), (2, 2), (0, 2) has steps 0, 4, 4, 0: area 4, cx
// 24, and 24 / (6 * 4) = 1.
Vec2 CutSprite::compute2DPolygonCentroid(const Vec2* polygon, int count) {
  if (count <= 0) return {};
  double area = 0, cx = 0, cy = 0, sumX = 0, sumY = 0;
  for (int i = 0; i < count; ++i) {
    const Vec2 p = polygon[i];
    const Vec2 q = polygon[(i + 1) % count];
    const double step = cross(p, q);
    area += step;
    cx += (double(p.x) + q.x) * step;
    cy += (double(p.y) + q.y) * step;
    sumX += p.x;
    sumY += p.y;
  }
  area /= 2;
  // Points on one line enclose no area; their mean is returned instead, which avoids a division by
  // zero.
  if (std::fabs(area) < 1e-9) return Vec2(float(sumX / count), float(sumY / count));
  return Vec2(float(cx / (6 * area)), float(cy / (6 * area)));
}
