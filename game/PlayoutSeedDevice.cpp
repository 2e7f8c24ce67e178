#include "game/PlayoutSeedDevice.h"

#include <chrono>
#include <exception>

PlayoutSeedDevice::PlayoutSeedDevice(const std::string& token) {
  // The steady clock is read directly: this runs while the program loads, before the
  // platform's replaceable clock sources may exist.
  fallbackState =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  try {
    device = std::make_unique<std::random_device>(token);
  } catch (const std::exception&) {
    device.reset();
  }
}

PlayoutSeedDevice::~PlayoutSeedDevice() = default;

unsigned int PlayoutSeedDevice::operator()() {
  if (device) {
    try {
      return static_cast<unsigned int>((*device)());
    } catch (const std::exception&) {
      device.reset();
    }
  }
  return fallbackValue();
}

unsigned int PlayoutSeedDevice::fallbackValue() {
  // splitmix64: consecutive states give well-mixed, distinct outputs.
  std::uint64_t z = (fallbackState += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<unsigned int>((z ^ (z >> 31)) >> 32);
}
