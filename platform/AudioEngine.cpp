/*
 * Models a sound engine as a few state flags, an id counter and a log of calls. Operations other
 * than stopEffect() update the flags, and each one appends an AudioCall stamped with the current
 * tick. The play calls build theirs directly because they carry extra settings; the others go
 * through record().
 */
#include "platform/AudioEngine.h"

#include <algorithm>
#include <utility>

#include "platform/TickCounter.h"

namespace platform {

void AudioEngine::record(AudioOp op, std::string path, unsigned id) {
  AudioCall call{TickCounter::current(), op, std::move(path)};
  call.id = id;
  calls_.push_back(std::move(call));
}

unsigned AudioEngine::playEffect(std::string path, bool loop, float pitch, float pan, float gain) {
  ended_ = false;
  const unsigned id = nextId_++;
  // The counter wraps to 0 after the largest unsigned value; skipping it keeps 0 from being an id.
  if (nextId_ == 0) nextId_ = 1;
  AudioCall call{TickCounter::current(), AudioOp::PlayEffect, std::move(path)};
  call.loop = loop;
  call.pitch = pitch;
  call.pan = pan;
  call.gain = gain;
  call.id = id;
  calls_.push_back(std::move(call));
  return id;
}

void AudioEngine::stopEffect(unsigned id) { record(AudioOp::StopEffect, {}, id); }

void AudioEngine::pauseAllEffects() {
  effectsPaused_ = true;
  record(AudioOp::PauseAllEffects);
}

void AudioEngine::resumeAllEffects() {
  effectsPaused_ = false;
  record(AudioOp::ResumeAllEffects);
}

void AudioEngine::playBackgroundMusic(std::string path, bool loop) {
  ended_ = false;
  musicPlaying_ = true;
  musicPaused_ = false;
  AudioCall call{TickCounter::current(), AudioOp::PlayMusic, std::move(path)};
  call.loop = loop;
  calls_.push_back(std::move(call));
}

void AudioEngine::pauseBackgroundMusic() {
  // Without music there is nothing to pause, but the call is still logged.
  if (musicPlaying_) musicPaused_ = true;
  record(AudioOp::PauseMusic);
}

void AudioEngine::resumeBackgroundMusic() {
  musicPaused_ = false;
  record(AudioOp::ResumeMusic);
}

void AudioEngine::stopBackgroundMusic() {
  musicPlaying_ = false;
  musicPaused_ = false;
  record(AudioOp::StopMusic);
}

// The log and the id counter survive, so a later effect continues the numbering.
void AudioEngine::end() {
  musicPlaying_ = false;
  musicPaused_ = false;
  effectsPaused_ = false;
  ended_ = true;
  record(AudioOp::End);
}

std::size_t AudioEngine::effectCount(std::string_view path) const {
  return static_cast<std::size_t>(std::count_if(
      calls_.begin(), calls_.end(),
      [&](const AudioCall& c) { return c.op == AudioOp::PlayEffect && c.path == path; }));
}

// Assigning a fresh engine also empties the log and restarts ids at 1.
void AudioEngine::reset() { *this = AudioEngine(); }

AudioEngine& AudioEngine::shared() {
  static AudioEngine instance;
  return instance;
}

}  // namespace platform
