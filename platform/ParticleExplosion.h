#pragma once
// A burst of particles from one picture: every particle leaves the emitter's origin
// within the first 0.1 s, flies outwards in a random direction at a random speed and
// dies after its random life. Once all have died the system is finished and, with
// auto-removal on, removes itself from its parent. Draws from the shared random engine.
// Main thread only.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Node.h"

namespace platform {

class ParticleExplosion : public Node {
 public:
  static constexpr float kEmitSeconds = 0.1f;
  static constexpr float kLifeSeconds = 5.0f;  // each particle lives this +- kLifeVariance
  static constexpr float kLifeVariance = 2.0f;
  static constexpr float kSpeed = 70.0f;  // points per second, +- kSpeedVariance
  static constexpr float kSpeedVariance = 40.0f;

  struct Particle {
    Vec2 position;  // in the system's space
    Vec2 velocity;
    float lifeLeft;
  };

  static RefPtr<ParticleExplosion> createWithTotalParticles(std::size_t count);
  explicit ParticleExplosion(std::size_t count);

  // The picture file of the particles; an unknown one is logged and kept by name.
  void setTexture(std::string_view picture);
  bool isAutoRemoveOnFinish() const { return autoRemove_; }
  void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }

  std::size_t totalParticles() const { return total_; }
  std::size_t emittedCount() const { return emitted_; }
  const std::vector<Particle>& particles() const { return particles_; }
  // Emitting or with particles still alive.
  bool isActive() const { return emitted_ < total_ || !particles_.empty(); }

  void update(float dt) override;
  std::string_view typeName() const override { return "ParticleExplosion"; }
  std::string pictureName() const override { return texture_; }

 protected:
  void onEnter() override { scheduleUpdate(); }

 private:
  void emitOne();

  std::size_t total_;
  std::size_t emitted_ = 0;
  float elapsed_ = 0;
  std::vector<Particle> particles_;
  std::string texture_;
  bool autoRemove_ = false;
};

}  // namespace platform
