#pragma once
// The platform's log: every layer writes its diagnostics here with a level. Lines at or
// above the echo level also go to the standard error stream. The most recent lines are
// kept in memory so that tests can assert on them. Safe to call from any thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

class Log {
 public:
  static void write(LogLevel level, std::string_view message);
  static void debug(std::string_view message) { write(LogLevel::Debug, message); }
  static void info(std::string_view message) { write(LogLevel::Info, message); }
  static void warning(std::string_view message) { write(LogLevel::Warning, message); }
  static void error(std::string_view message) { write(LogLevel::Error, message); }

  // Lines below this level are kept but not echoed; the default is Warning.
  static void setEchoLevel(LogLevel level);

  // The kept lines, oldest first (at most the last kMaxKept lines).
  static std::vector<LogEntry> entries();
  // Number of kept lines that contain the text.
  static std::size_t count(std::string_view text);
  static void clear();

  // Outside text (a path, a line of a file, an argument) as a log or error line may show
  // it: bytes other than printable ASCII become \xNN and a backslash \\, so the line says
  // what the text holds and cannot drive the terminal.
  static std::string printable(std::string_view text);

  static constexpr std::size_t kMaxKept = 10000;
};

}  // namespace platform
