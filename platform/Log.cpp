/*
 * Keeps one process-wide record behind a mutex: write echoes a line when its level is high enough,
 * then stores it and drops the oldest beyond the limit. Readers take the same lock and hand back
 * copies or counts, so results stay valid while other threads log.
 */
#include "platform/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace platform {
namespace {

struct LogState {
  std::mutex mutex;
  std::deque<LogEntry> kept;
  LogLevel echoLevel = LogLevel::Warning;
};

LogState& state() {
  // Built on first use, so logging also works from constructors of other static objects.
  static LogState instance;
  return instance;
}

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

}  // namespace

void Log::write(LogLevel level, std::string_view message) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (level >= s.echoLevel) {
    // The explicit length is needed because a string_view may lack a terminating null.
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()),
                 message.data());
  }
  s.kept.push_back({level, std::string(message)});
  if (s.kept.size() > kMaxKept) s.kept.pop_front();
}

void Log::setEchoLevel(LogLevel level) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.echoLevel = level;
}

std::vector<LogEntry> Log::entries() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  return {s.kept.begin(), s.kept.end()};
}

std::size_t Log::count(std::string_view text) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  std::size_t n = 0;
  for (const LogEntry& entry : s.kept) {
    // An empty text matches every kept line.
    if (entry.message.find(text) != std::string::npos) ++n;
  }
  return n;
}

std::string Log::printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    // Unsigned, as a negative char would index before kHex; byte 0x1b gives digits 1 and b.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      shown += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7f) {
      shown += c;
    } else {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xf];
    }
  }
  return shown;
}

void Log::clear() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.kept.clear();
}

}  // namespace platform
