#pragma once

// The seed source of the search's playout generator (`GameState::rd`): the system random
// device opened on a token, or, when that device cannot be opened or read, a seed mixed
// from the steady clock and a counter. Never throws, so a machine without the device
// still starts. Used once at load to seed `GameState::g`; one thread at a time.

#include <cstdint>
#include <memory>
#include <random>
#include <string>

class PlayoutSeedDevice {
 public:
  explicit PlayoutSeedDevice(const std::string& token);
  ~PlayoutSeedDevice();
  PlayoutSeedDevice(const PlayoutSeedDevice&) = delete;
  PlayoutSeedDevice& operator=(const PlayoutSeedDevice&) = delete;

  // One 32-bit seed value.
  unsigned int operator()();
  // Whether the values come from the system device rather than the clock fallback.
  bool isSystemDevice() const { return device != nullptr; }

 private:
  unsigned int fallbackValue();

  std::unique_ptr<std::random_device> device;  // null once opening or reading failed
  std::uint64_t fallbackState;                 // splitmix64 state of the fallback
};
