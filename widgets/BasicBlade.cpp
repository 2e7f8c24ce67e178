/*
 * Turns touch events into a trail, swooshes and particles. The touch handlers record each accepted
 * event in touchState and feed the moves of the one traced finger to the base class through Push;
 * a path change is answered by OnPathMemberChanged, which rebuilds the vertex buffer that
 * drawBlade hands to the renderer. Two id lists, fingersDown and endedStrokes, decide which later
 * events still count once endStrokes has run. build must come first, since it makes the picture,
 * the buffer and the listener that the rest depends on.
 */
#include "widgets/BasicBlade.h"

#include <algorithm>
#include <cstddef>

#include "foundation/GameHelper.h"
#include "foundation/GameSettings.h"
#include "platform/ActionInstant.h"
#include "platform/ActionTiming.h"
#include "platform/AudioEngine.h"
#include "platform/Director.h"
#include "platform/GraphicsRecorder.h"
#include "platform/InputDispatcher.h"
#include "platform/RandomEngine.h"
#include "platform/Renderer.h"
#include "platform/SpriteFrameCache.h"

using platform::Vec2;

namespace {

constexpr float kWidthPerWindowWidth = 0.0035f;
constexpr float kSwooshStrokePerWindowWidth = 0.0825f;
constexpr double kSwooshLockSeconds = 0.5;
constexpr float kDisposeWidthDivisor = 1.1f;
constexpr int kParticleZ = 1;

// True once in n calls on average; n must be at least 1, and oneIn(1) is true every time.
bool oneIn(int n) { return platform::RandomEngine::shared().uniformInt(0, n - 1) == 0; }

}  // namespace

BasicBlade::BasicBlade(const char* bladeFrameName) : bladeFrameName(bladeFrameName) {
  for (std::size_t i = 0; i < swooshSounds.size(); ++i) {
    swooshSounds[i] = "Sounds/swoosh" + std::to_string(i + 1) + ".wav";
  }
  // The per-frame update drives the base state machine, so a lifted finger's trail can shrink
  // without further touches.
  scheduleUpdate();
}

float BasicBlade::getDefaultBladeWidth() {
  return platform::Director::shared().winSize().width * kWidthPerWindowWidth;
}

Vec2 BasicBlade::RotateByAngle(Vec2 p, Vec2 centre, float angle) {
  return GameHelper::RotateByAngle(p, centre, angle);
}

float BasicBlade::fAngle(Vec2 v) { return GameHelper::fAngle(v); }

// Lays the segment flat along the x axis from prev, steps halfWidth up and down at its far end,
// then turns both points about prev into the real direction. For prev (0, 0), cur (0, 10) and
// halfWidth 2, the point (10, 2) turned by a quarter circle gives left = (-2, 10), and right
// becomes (2, 10).
void BasicBlade::f1(Vec2 prev, Vec2 cur, float halfWidth, Vec2& left, Vec2& right) {
  const float length = (cur - prev).length();
  const float direction = fAngle(cur - prev);
  left = RotateByAngle(Vec2(prev.x + length, prev.y + halfWidth), prev, direction);
  right = RotateByAngle(Vec2(prev.x + length, prev.y - halfWidth), prev, direction);
}

Vec2 BasicBlade::textureCoordFromAlphaPoint(Vec2 a) const {
  const platform::SpriteFrame* frame = bladeSprite ? bladeSprite->spriteFrame() : nullptr;
  if (!frame) return {};
  // A rotated frame lies on its side in the texture, so the two axes change places before the
  // blend between its corners.
  if (frame->isRotated()) a = Vec2(a.y, a.x);
  const Vec2 bottomLeft = frame->texCoordBottomLeft();
  const Vec2 topRight = frame->texCoordTopRight();
  return {bottomLeft.x * (1 - a.x) + topRight.x * a.x, bottomLeft.y * (1 - a.y) + topRight.y * a.y};
}

void BasicBlade::build() {
  if (platform::SpriteFrameCache::shared().hasSpriteFrame(bladeFrameName)) {
    bladeSprite = platform::Sprite::createWithSpriteFrameName(bladeFrameName);
  }
  // Has to follow the creation of the picture: it takes the tail's texture coordinate from the
  // picture's frame.
  InitializeWithMaximumPoint(kMaximumPoint);
  drawCommand.func = [this] { drawBlade(); };
  winSize = platform::Director::shared().winSize();

  touchListener = platform::TouchListener::create();
  touchListener->setSwallowTouches(true);
  touchListener->onBegan = [this](const platform::Touch& touch) { return onTouchBegan(touch); };
  touchListener->onMoved = [this](const platform::Touch& touch) { onTouchMoved(touch); };
  touchListener->onEnded = [this](const platform::Touch& touch) { onTouchEnded(touch); };
  platform::InputDispatcher::shared().addTouchListener(*this, touchListener);
}

void BasicBlade::InitializeWithMaximumPoint(int maximumPoint) {
  Blade::InitializeWithMaximumPoint(maximumPoint);
  bladeWidth = getDefaultBladeWidth();
  // A path of n points needs 2n - 2 vertices, so a limit of 10 gives 25 vertices where a full path
  // uses 18. The spare ones let the path run briefly over its limit without a reallocation.
  vertices.assign(static_cast<std::size_t>(2 * maximumPoint + 5), Vertex{});
  // The tail vertex gets the middle of the picture here once; OnPathMemberChanged moves its
  // position but leaves this coordinate alone.
  const Vec2 centre = textureCoordFromAlphaPoint(Vec2(0.5f, 0.5f));
  vertices[0].u = centre.x;
  vertices[0].v = centre.y;
}

void BasicBlade::DisposeStateUpdate() {
  Blade::DisposeStateUpdate();
  // The strip uses the square of this width, so each disposing frame thins the trail by a factor
  // of 1.21, on top of the point the base drops.
  bladeWidth /= kDisposeWidthDivisor;
}

void BasicBlade::SetNew() {
  Blade::SetNew();
  // Undoes the thinning of the disposing frames; without it the next stroke would start as narrow
  // as the last one ended.
  bladeWidth = getDefaultBladeWidth();
}

// Strip layout for n points: vertex 0 is the tail, vertices 2k - 1 and 2k are the left and right
// side at path[k] for k = 1 to n - 2, and vertex 2n - 3 is the tip at the finger. With n = 5 that
// is 0, then the pairs 1-2, 3-4 and 5-6, then 7: eight vertices, the count drawBlade passes on.
void BasicBlade::OnPathMemberChanged() {
  const int n = static_cast<int>(path.size());
  if (n < 3 || vertices.empty()) return;
  // Only a limit raised after the buffer was made can outgrow it.
  const auto needed = static_cast<std::size_t>(2 * n - 2);
  // The 25 vertices made for a limit of 10 serve up to 13 points. With 14 points needed is 26, and
  // the buffer grows to 33, again twice the point count plus 5.
  if (vertices.size() < needed) {
    const Vertex tail = vertices[0];  // keeps its texture coordinate
    vertices.resize(needed + 7, tail);
  }

  const auto place = [this](int index, Vec2 position, Vec2 alpha) {
    Vertex& vertex = vertices[static_cast<std::size_t>(index)];
    vertex.x = position.x;
    vertex.y = position.y;
    const Vec2 uv = textureCoordFromAlphaPoint(alpha);
    vertex.u = uv.x;
    vertex.v = uv.y;
  };
  vertices[0].x = path[0].x;
  vertices[0].y = path[0].y;
  const float w = bladeWidth;
  // The half width rises linearly from 0 at k = 1. With w = 3.5 and n = 5 it is 0, then 12.25 / 3
  // = 4.08, then 8.17, so the first pair falls together on path[1] and the trail starts as a thin
  // line.
  for (int k = 1; k <= n - 2; ++k) {
    // The width enters squared: the trail is far thicker at the finger than w alone.
    const float half = static_cast<float>(k - 1) * w * w / static_cast<float>(n - 2);
    Vec2 left;
    Vec2 right;
    f1(path[static_cast<std::size_t>(k - 1)], path[static_cast<std::size_t>(k)], half, left, right);
    const float along = static_cast<float>(k) / static_cast<float>(2 * n);
    place(2 * k - 1, left, Vec2(along, 1));
    place(2 * k, right, Vec2(along, 0));
  }
  // Replaces the coordinates the loop gave the first pair, which would slide with the path length
  // (0.1 for n = 5, 0.05 for n = 10), by a fixed quarter of the picture.
  const Vec2 tailLeft = textureCoordFromAlphaPoint(Vec2(0.25f, 1));
  const Vec2 tailRight = textureCoordFromAlphaPoint(Vec2(0.25f, 0));
  vertices[1].u = tailLeft.x;
  vertices[1].v = tailLeft.y;
  vertices[2].u = tailRight.x;
  vertices[2].v = tailRight.y;
  place(2 * n - 3, path[static_cast<std::size_t>(n - 1)], Vec2(1, 0.5f));
  // Must come after any growth of the buffer, so that added vertices carry the present colour too.
  recolor();
}

void BasicBlade::recolor() {
  if (!bladeSprite || vertices.empty()) return;
  const platform::Color3B color = bladeSprite->displayedColor();
  const std::uint8_t opacity = bladeSprite->displayedOpacity();
  for (Vertex& vertex : vertices) {
    vertex.r = color.r;
    vertex.g = color.g;
    vertex.b = color.b;
    vertex.a = opacity;
  }
}

void BasicBlade::setColor(platform::Color3B color) {
  Blade::setColor(color);
  recolor();
}

void BasicBlade::setOpacity(std::uint8_t opacity) {
  Blade::setOpacity(opacity);
  recolor();
}

void BasicBlade::draw(platform::Renderer& renderer, const platform::AffineTransform& transform) {
  // Only queues the command with this frame's transform; the drawing happens when the renderer
  // runs it, and drawBlade then takes the matrix back from the command.
  drawCommand.init(0, transform);
  renderer.addCommand(drawCommand);
}

void BasicBlade::drawBlade() {
  // Below three points OnPathMemberChanged leaves the buffer untouched, so it still holds an older
  // strip that must not be drawn.
  if (path.size() < 3 || vertices.empty() || !bladeSprite) return;
  platform::Renderer& renderer = platform::Renderer::shared();
  platform::GraphicsRecorder& gl = renderer.graphics();
  gl.useProgram(kProgram, drawCommand.modelView());
  gl.bindTexture(bladeSprite->pictureName());
  // The attribute pointers below point straight into the vector, so it must not be resized before
  // drawArrays has run.
  const auto* base = reinterpret_cast<const std::uint8_t*>(vertices.data());
  constexpr int stride = sizeof(Vertex);
  gl.vertexAttribPointer(platform::VertexAttribute::Position, 2, platform::ComponentType::Float,
                         false, stride, base);
  gl.vertexAttribPointer(platform::VertexAttribute::TexCoord, 2, platform::ComponentType::Float,
                         false, stride, base + offsetof(Vertex, u));
  // The colour bytes are normalised: 255 reaches the shader as 1.0.
  gl.vertexAttribPointer(platform::VertexAttribute::Color, 4, platform::ComponentType::UnsignedByte,
                         true, stride, base + offsetof(Vertex, r));
  gl.drawArrays(platform::Primitive::TriangleStrip, 0, static_cast<int>(2 * path.size() - 2));
  renderer.addDrawnBatches(1);
}

bool BasicBlade::onTouchBegan(const platform::Touch& touch) {
  // Touch ids can come back. Removing the id here lets a finger that touches again be seen, even
  // if its previous stroke was cut short by endStrokes.
  std::erase(endedStrokes, touch.id());
  if (std::find(fingersDown.begin(), fingersDown.end(), touch.id()) == fingersDown.end())
    fingersDown.push_back(touch.id());
  touchState = TouchState{touch, TouchState::kBegan};
  // Only a touch-began picks the traced finger. When that finger lifts while another is down, the
  // other does not take over the trail; the next finger to touch does.
  if (touchId == -1) {
    touchId = touch.id();
    prevPoint = currPoint = touch.location();
  }
  swooshPlaying = false;
  // Makes any pending unlock from PlaySwoshSound stale, as the flag has just been cleared by hand.
  ++swooshLock;
  if (touchBeganCallback) touchBeganCallback(touch);
  return true;
}

void BasicBlade::onTouchMoved(const platform::Touch& touch) {
  if (std::find(endedStrokes.begin(), endedStrokes.end(), touch.id()) != endedStrokes.end())
    return;
  touchState = TouchState{touch, TouchState::kMoved};
  if (touchId != -1 && touch.id() == touchId) {
    prevPoint = currPoint;
    currPoint = touch.location();
    Push(currPoint);
    // Compares the distance covered between two move events, not the whole stroke: in a window
    // 1000 points wide, a single step must exceed 82.5 points.
    if (prevPoint.distance(currPoint) > kSwooshStrokePerWindowWidth * winSize.width) {
      PlaySwoshSound();
    }
  }
  // Runs for every finger whose stroke is still live, not just the traced one.
  emitParticles(touch.location());
}

void BasicBlade::onTouchEnded(const platform::Touch& touch) {
  // The end of a stroke that endStrokes already closed is consumed here and changes nothing else;
  // the id leaves the list so it cannot mute a later touch.
  if (std::erase(endedStrokes, touch.id()) != 0) return;
  std::erase(fingersDown, touch.id());
  touchState = TouchState{touch, TouchState::kEnded};
  if (touchId != -1 && touch.id() == touchId) {
    touchId = -1;
    prevPoint = currPoint = Vec2();
    SetToDisposeState();
  }
}

void BasicBlade::endStrokes() {
  touchState.phase = TouchState::kEnded;
  // The ids move from one list to the other, so an id is never in both. Copying must precede the
  // clear, or the moves of fingers still down would be taken for live strokes.
  endedStrokes.insert(endedStrokes.end(), fingersDown.begin(), fingersDown.end());
  fingersDown.clear();
  if (touchId != -1) {
    touchId = -1;
    prevPoint = currPoint = Vec2();
    SetToDisposeState();
  }
}

void BasicBlade::PlaySwoshSound() {
  if (swooshPlaying) return;
  const int i = platform::RandomEngine::shared().uniformInt(0, 8);
  if (GameSettings::EnableEffects) {
    platform::AudioEngine::shared().playEffect(swooshSounds[static_cast<std::size_t>(i)], false,
                                               1.0f, 0.0f, 1.0f);
  }
  // The lock is taken even when effects are switched off, so the timing does not depend on the
  // setting.
  swooshPlaying = true;
  // Each lock carries its own number. Say a swoosh takes 5, a touch-began raises the counter to 6
  // and clears the flag, and a second swoosh takes 7: when the first delay runs out, 5 differs
  // from 7 and the second lock keeps its full half second.
  runAction(platform::Sequence::create({platform::Delay::create(kSwooshLockSeconds),
                                        platform::CallBack::create([this, lock = ++swooshLock] {
                                          if (lock == swooshLock) SwoshSoundDelayCallback();
                                        })}));
}

void BasicBlade::SwoshSoundDelayCallback() { swooshPlaying = false; }

// Each move event draws lots anew, so the number of particles follows the number of events rather
// than the distance. Blades 10 and 11 draw twice independently: one event may launch both kinds,
// one or none.
void BasicBlade::emitParticles(Vec2 at) {
  platform::RandomEngine& random = platform::RandomEngine::shared();
  const float w = winSize.width;
  switch (GameSettings::SelectedBladeIndex) {
    case 6:
      if (oneIn(6)) launch(*getRainbowParticleNotInUse(), at, 1, 0.1f * w, 0.2f * w, true);
      break;
    case 7:
      if (oneIn(4)) {
        ParticleObject& flower = *getColorFlowerParticleNotInUse();
        launch(flower, at, random.uniformFloat(0.5f, 0.75f), 0.01f * w, 0.02f * w, true);
      }
      break;
    case 8:
      if (oneIn(4)) launch(*getHoaDaoParticleNotInUse(), at, 1, 0.01f * w, 0.02f * w, true);
      break;
    case 9:
      if (oneIn(4)) launch(*getHoaMaiParticleNotInUse(), at, 1, 0.01f * w, 0.02f * w, true);
      break;
    case 10:
      if (oneIn(6)) launch(*getChipSparkleParticleNotInUse(), at, 1, 0.1f * w, 0.2f * w, true);
      if (oneIn(6)) {
        ParticleObject& chip = *getChipParticleNotInUse();
        launch(chip, at, random.uniformFloat(0.5f, 0.85f), 0.01f * w, 0.02f * w, false);
      }
      break;
    case 11:
      if (oneIn(6)) {
        ParticleObject& grass = *getGrassParticleNotInUse();
        // Set before launch, because launch starts the animation.
        grass.BubbleIn(true);
        launch(grass, at, 1, 0.01f * w, 0.02f * w, true);
      }
      if (oneIn(6)) {
        ParticleObject& coin = *getcoinParticleNotInUse();
        launch(coin, at, random.uniformFloat(0.65f, 0.85f), 0.05f * w, 0.15f * w, false);
      }
      break;
    default:  // blades 0 to 5 leave no particles
      break;
  }
}

void BasicBlade::launch(ParticleObject& particle, Vec2 at, float scale, float from, float to,
                        bool spin) {
  particle.setPosition(at);
  particle.EnableRotation(spin);
  particle.EnableScaleOut(true);
  particle.EnableFadeOut(true);
  particle.SetStartingScaleValue(scale);
  // The range is cut to whole points: a width of 1136 turns 0.01 and 0.02 of it into 11 and 22.
  particle.RandomPositionData(static_cast<int>(from), static_cast<int>(to));
  particle.SetVectorRotation();
  // Started last, once position, scale, range and rotation are all set.
  particle.StarAnimation();
}

// Scans for the first idle particle and makes a new one only when all are busy, so the pool has no
// cap and grows to the most ever in flight together. The callers use the result without a null
// check. A particle must be started before the next request, or the same one may be returned
// again.
ParticleObject* BasicBlade::particleNotInUse(Pool& pool, const char* framePattern,
                                             int variantCount) {
  for (const platform::RefPtr<ParticleObject>& particle : pool) {
    if (!particle->IsInUse()) return particle.get();
  }
  // Drawn once, from 0.5 to 1.5, and kept by this particle through all its reuses.
  const int hundredths = platform::RandomEngine::shared().uniformInt(50, 150);
  auto particle = platform::makeRef<ParticleObject>(framePattern, variantCount,
                                                    static_cast<float>(hundredths) / 100.0f);
  addChild(particle, kParticleZ);
  pool.push_back(particle);
  return particle.get();
}

ParticleObject* BasicBlade::getRainbowParticleNotInUse() {
  return particleNotInUse(rainbowParticles, "bladeparticle_star_%d.png", 6);
}
ParticleObject* BasicBlade::getHoaMaiParticleNotInUse() {
  return particleNotInUse(hoaMaiParticles, "bladeparticle_mai_%d.png", 5);
}
ParticleObject* BasicBlade::getHoaDaoParticleNotInUse() {
  return particleNotInUse(hoaDaoParticles, "bladeparticle_hoadao_%d.png", 17);
}
ParticleObject* BasicBlade::getColorFlowerParticleNotInUse() {
  return particleNotInUse(colorFlowerParticles, "bladeparticle_flower_color_%d.png", 2);
}
ParticleObject* BasicBlade::getChipParticleNotInUse() {
  return particleNotInUse(chipParticles, "bladeparticle_chip_%d.png", 6);
}
ParticleObject* BasicBlade::getChipSparkleParticleNotInUse() {
  return particleNotInUse(chipSparkleParticles, "bladeparticle_chip_sparkle_%d.png", 11);
}
ParticleObject* BasicBlade::getGrassParticleNotInUse() {
  return particleNotInUse(grassParticles, "bladeparticle_grass_%d.png", 5);
}
ParticleObject* BasicBlade::getcoinParticleNotInUse() {
  return particleNotInUse(coinParticles, "bladeparticle_goldcoin_%d.png", 5);
}
