#pragma once
// The game table's full-screen touch layer. It claims and swallows every touch, keeps the
// latest touch with its phase for the card views (touchState), reports every touch-began
// to its owner, draws the first finger's trail as one textured triangle strip that tapers
// to its tail, plays a swoosh on fast strokes and, for some blades, throws off pooled
// particles. Created and owned by the table scene; main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/CustomCommand.h"
#include "platform/Ref.h"
#include "platform/Size.h"
#include "platform/Sprite.h"
#include "platform/Touch.h"
#include "platform/TouchListener.h"
#include "widgets/Blade.h"
#include "widgets/ParticleObject.h"
#include "widgets/TouchState.h"

class BasicBlade : public Blade {
 public:
  // One vertex of the trail strip, interleaved as the draw call reads it.
  struct Vertex {
    float x, y;               // position
    std::uint8_t r, g, b, a;  // colour
    float u, v;               // texture coordinate
  };
  static_assert(sizeof(Vertex) == 20);

  static constexpr int kMaximumPoint = 10;
  static constexpr const char* kProgram = "position_texture_color";

  // bladeFrameName: the sprite frame of the blade picture (copied).
  explicit BasicBlade(const char* bladeFrameName);

  // Fired from every touch-began, after touchState took the touch.
  std::function<void(const platform::Touch&)> touchBeganCallback;
  // The latest touch event of any finger; read by the table every frame.
  TouchState touchState;

  // The window width in points × 0.0035.
  static float getDefaultBladeWidth();
  // p turned counter-clockwise about centre by angle radians.
  static platform::Vec2 RotateByAngle(platform::Vec2 p, platform::Vec2 centre, float angle);
  // Direction of v in radians (0 for the zero vector; -pi on the negative x axis).
  static float fAngle(platform::Vec2 v);
  // The points halfWidth to the left and to the right of cur, across the segment prev -> cur.
  static void f1(platform::Vec2 prev, platform::Vec2 cur, float halfWidth, platform::Vec2& left,
                 platform::Vec2& right);
  // A point of the unit square mapped onto the blade picture's texture; (0, 0) without one.
  platform::Vec2 textureCoordFromAlphaPoint(platform::Vec2 a) const;

  // Ends the strokes of every finger now down as if each had lifted: touchState becomes an
  // ended touch and the trail shrinks away, and the rest of those strokes (their moves and
  // ends) is not seen. A finger that touches again begins a new stroke as usual.
  void endStrokes();

  // A random swoosh, at most one per half second (a touch-began lifts the lock).
  void PlaySwoshSound();
  void SwoshSoundDelayCallback();
  // The body of the trail's render command: one triangle strip of the path.
  void drawBlade();

  // A free particle of the kind, or a new one added to the layer and its pool.
  ParticleObject* getRainbowParticleNotInUse();
  ParticleObject* getHoaMaiParticleNotInUse();
  ParticleObject* getHoaDaoParticleNotInUse();
  ParticleObject* getColorFlowerParticleNotInUse();
  ParticleObject* getChipParticleNotInUse();
  ParticleObject* getChipSparkleParticleNotInUse();
  ParticleObject* getGrassParticleNotInUse();
  ParticleObject* getcoinParticleNotInUse();

  void InitializeWithMaximumPoint(int maximumPoint) override;
  void DisposeStateUpdate() override;
  // Rebuilds the strip from the path (nothing with fewer than 3 points).
  void OnPathMemberChanged() override;
  void SetNew() override;

  void draw(platform::Renderer& renderer, const platform::AffineTransform& transform) override;
  void setColor(platform::Color3B color) override;
  void setOpacity(std::uint8_t opacity) override;

  float getBladeWidth() const { return bladeWidth; }
  platform::Sprite* getBladeSprite() const { return bladeSprite.get(); }
  const std::vector<Vertex>& getVertices() const { return vertices; }
  bool isSwooshPlaying() const { return swooshPlaying; }
  std::string_view typeName() const override { return "BasicBlade"; }

 protected:
  // Builds the picture, the vertex buffer, the render command and the touch listener.
  void build() override;

 private:
  using Pool = std::vector<platform::RefPtr<ParticleObject>>;

  bool onTouchBegan(const platform::Touch& touch);
  void onTouchMoved(const platform::Touch& touch);
  void onTouchEnded(const platform::Touch& touch);
  void recolor();
  void emitParticles(platform::Vec2 at);
  // Places the particle at `at` and flies it from scale a distance of from..to per axis,
  // fading and shrinking, spinning when asked.
  void launch(ParticleObject& particle, platform::Vec2 at, float scale, float from, float to,
              bool spin);
  ParticleObject* particleNotInUse(Pool& pool, const char* framePattern, int variantCount);

  float bladeWidth = 0;                            // points
  platform::RefPtr<platform::Sprite> bladeSprite;  // never shown; null when the frame is missing
  std::string bladeFrameName;
  std::vector<Vertex> vertices;  // 2 × limit + 5, allocated once
  platform::CustomCommand drawCommand;
  platform::Size winSize;
  bool swooshPlaying = false;
  int swooshLock = 0;  // counts locks: a lock lifted early must not end a later one
  std::array<std::string, 9> swooshSounds;
  std::shared_ptr<platform::TouchListener> touchListener;
  std::vector<int> fingersDown;   // touches claimed and not lifted, oldest first
  std::vector<int> endedStrokes;  // touches still down whose strokes endStrokes ended
  Pool rainbowParticles;
  Pool hoaMaiParticles;
  Pool hoaDaoParticles;
  Pool colorFlowerParticles;
  Pool chipParticles;
  Pool chipSparkleParticles;
  Pool grassParticles;
  Pool coinParticles;
};
