/*
 * Advances a one-time burst on each scheduled update: live particles age and move, dead ones are
 * erased, and then those now due are emitted. A new particle therefore first moves in the next
 * update. emitted_ never falls when particles die, so the burst ends once it reaches total_ and
 * the list is empty.
 */
#include "platform/ParticleExplosion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/FileUtils.h"
#include "platform/RandomEngine.h"

namespace platform {

RefPtr<ParticleExplosion> ParticleExplosion::createWithTotalParticles(std::size_t count) {
  return makeRef<ParticleExplosion>(count);
}

ParticleExplosion::ParticleExplosion(std::size_t count) : total_(count) {
  particles_.reserve(count);
}

void ParticleExplosion::setTexture(std::string_view picture) {
  FileUtils::shared().fullPathForPicture(picture);  // logs a missing picture
  texture_ = std::string(picture);
}

void ParticleExplosion::emitOne() {
  RandomEngine& random = RandomEngine::shared();
  // Each particle draws angle, speed and life in this order, which scripted random values must
  // follow.
  const double angle = random.uniformReal(0, 2 * std::numbers::pi);
  const float speed = random.uniformFloat(kSpeed - kSpeedVariance, kSpeed + kSpeedVariance);
  const float life =
      random.uniformFloat(kLifeSeconds - kLifeVariance, kLifeSeconds + kLifeVariance);
  particles_.push_back(
      {{},
       {speed * static_cast<float>(std::cos(angle)), speed * static_cast<float>(std::sin(angle))},
       life});
  ++emitted_;
}

void ParticleExplosion::update(float dt) {
  for (Particle& p : particles_) {
    p.lifeLeft -= dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.lifeLeft <= 0; });
  elapsed_ += dt;
  // Emitted at an even rate over kEmitSeconds; a long frame emits the backlog at once.
  const float share = std::min(1.0f, elapsed_ / kEmitSeconds);
  // Rounded up: 10 particles at a share of 0.25 make 3 due.
  const auto due = static_cast<std::size_t>(std::ceil(share * static_cast<float>(total_)));
  while (emitted_ < std::min(due, total_)) emitOne();
  if (!isActive() && autoRemove_) {
    unscheduleUpdate();
    // Kept last because removal may destroy this object.
    removeFromParent(true);
  }
}

}  // namespace platform
