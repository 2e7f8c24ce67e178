#pragma once
// The simple audio engine: sound effects and one background music track. Headless it
// plays nothing; it keeps the playing state and records every call with the number of the
// tick it came in, for tests. One shared instance, main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AudioOp {
  PlayEffect,
  StopEffect,
  PauseAllEffects,
  ResumeAllEffects,
  PlayMusic,
  PauseMusic,
  ResumeMusic,
  StopMusic,
  End
};

struct AudioCall {
  std::uint64_t tick;
  AudioOp op;
  std::string path;  // effect or music file, empty for the other operations
  bool loop = false;
  float pitch = 1.0f;
  float pan = 0.0f;
  float gain = 1.0f;
  unsigned id = 0;  // effect id for PlayEffect and StopEffect
};

class AudioEngine {
 public:
  // Returns the new effect's id (never 0).
  unsigned playEffect(std::string path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                      float gain = 1.0f);
  void stopEffect(unsigned id);
  void pauseAllEffects();
  void resumeAllEffects();

  void playBackgroundMusic(std::string path, bool loop = true);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void stopBackgroundMusic();

  // Shuts the engine down; a later play starts it again.
  void end();

  bool isMusicPlaying() const { return musicPlaying_ && !musicPaused_; }
  bool areEffectsPaused() const { return effectsPaused_; }
  bool isEnded() const { return ended_; }

  const std::vector<AudioCall>& calls() const { return calls_; }
  std::size_t effectCount(std::string_view path) const;
  void clearCalls() { calls_.clear(); }
  // Back to the state of a fresh engine (tests).
  void reset();

  static AudioEngine& shared();

 private:
  void record(AudioOp op, std::string path = {}, unsigned id = 0);

  std::vector<AudioCall> calls_;
  unsigned nextId_ = 1;
  bool musicPlaying_ = false;
  bool musicPaused_ = false;
  bool effectsPaused_ = false;
  bool ended_ = false;
};

}  // namespace platform
