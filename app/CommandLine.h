#pragma once
// The command line of the programs: named options ("--name value" or "--name=value"; a
// flag takes no value), positional arguments, and -h/--help. A refused argument gives one
// line on the standard error stream naming the argument, its value and what is accepted;
// the usage lists every option with its default and its range. Used once, at start-up.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace app {

// How an option reads its value: what it accepts (for the error line and the usage) and
// the reader, which stores the value and returns true when it is accepted.
struct ValueReader {
  std::string accepts;
  std::function<bool(std::string_view)> read;
};

// A whole decimal integer in low..high.
template <typename Integer>
ValueReader integerIn(Integer& target, Integer low, Integer high) {
  return {std::to_string(low) + ".." + std::to_string(high),
          [&target, low, high](std::string_view text) {
            Integer value{};
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, value);
            if (ec != std::errc() || ptr != end || value < low || value > high) return false;
            target = value;
            return true;
          }};
}

// A decimal number in low..high (no infinities or NaN).
inline ValueReader numberIn(double& target, double low, double high, std::string accepts) {
  return {std::move(accepts), [&target, low, high](std::string_view text) {
            double value = 0;
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, value);
            if (ec != std::errc() || ptr != end || !(value >= low && value <= high)) return false;
            target = value;
            return true;
          }};
}

// Any text that is not empty.
inline ValueReader textValue(std::string& target, std::string accepts) {
  return {std::move(accepts), [&target](std::string_view text) {
            if (text.empty()) return false;
            target = std::string(text);
            return true;
          }};
}

class CommandLine {
 public:
  enum class Outcome { Run, Help, Refused };

  // program: the name that starts every line; synopsis: what follows "usage: program";
  // summary: what the program does, printed under the usage line.
  CommandLine(std::string program, std::string synopsis, std::string summary)
      : program_(std::move(program)),
        synopsis_(std::move(synopsis)),
        summary_(std::move(summary)) {}

  // An option with a value. defaultText is shown in the usage ("" for none).
  void option(std::string name, std::string placeholder, std::string help, std::string defaultText,
              ValueReader reader) {
    options_.push_back({std::move(name),
                        std::move(placeholder),
                        std::move(help),
                        std::move(defaultText),
                        std::move(reader),
                        {}});
  }
  // An option without a value.
  void flag(std::string name, std::string help, std::function<void()> set) {
    options_.push_back({std::move(name), {}, std::move(help), {}, {}, std::move(set)});
  }
  // Positional arguments (anything that is not "--name" or "-h"); refused when not set.
  void positional(std::string placeholder, std::string help, ValueReader reader) {
    positional_ = {std::move(placeholder), {}, std::move(help), {}, std::move(reader), {}};
  }

  // Reads the arguments in order. Help prints the usage on the standard output; Refused
  // prints one line on the standard error stream.
  Outcome parse(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
      const std::string_view argument = argv[i];
      if (argument == "--help" || argument == "-h") {
        printUsage(stdout);
        return Outcome::Help;
      }
      if (!argument.starts_with("--")) {
        if (!positional_.reader.read) {
          return refuse(shown(argument), "unknown argument (see --help)");
        }
        if (!positional_.reader.read(argument)) {
          return refuse(shown(argument), "expected " + positional_.reader.accepts);
        }
        continue;
      }
      const std::size_t equals = argument.find('=');
      const std::string_view name = argument.substr(0, equals);
      const Option* option = find(name);
      if (option == nullptr) return refuse(shown(name), "unknown option (see --help)");
      given_.emplace_back(name);
      if (option->set) {
        if (equals != std::string_view::npos) return refuse(shown(argument), "takes no value");
        option->set();
        continue;
      }
      std::string_view value;
      if (equals != std::string_view::npos) {
        value = argument.substr(equals + 1);
      } else if (i + 1 < argc) {
        value = argv[++i];
      } else {
        return refuse(shown(name), "missing value, expected " + option->reader.accepts);
      }
      if (!option->reader.read(value)) {
        return refuse(shown(name) + " " + shown(value), "expected " + option->reader.accepts);
      }
    }
    return Outcome::Run;
  }

  // Whether the last parse met the option.
  bool given(std::string_view name) const {
    for (const std::string& option : given_) {
      if (option == name) return true;
    }
    return false;
  }

  // The exit status of an outcome that does not run: 0 after the usage, 2 after a refusal.
  static int exitStatus(Outcome outcome) { return outcome == Outcome::Help ? 0 : 2; }

  // One line "program: what" on the standard error stream.
  void report(std::string_view what) const {
    std::fprintf(stderr, "%s: %.*s\n", program_.c_str(), static_cast<int>(what.size()),
                 what.data());
  }

  // Flushes the standard output; false, with one line saying why, when it could not be
  // written (a full disk, a closed pipe), so that the program does not report success.
  bool flushOutput() const {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    const int error = errno;
    report(std::string("cannot write the output: ") + std::strerror(error));
    return false;
  }

  void printUsage(std::FILE* out) const {
    std::fprintf(out, "usage: %s %s\n%s\n", program_.c_str(), synopsis_.c_str(), summary_.c_str());
    if (positional_.reader.read) printEntry(out, positional_);
    for (const Option& option : options_) printEntry(out, option);
    printEntry(out, {"-h, --help", {}, "prints this text", {}, {}, {}});
  }

  // A value as an error line shows it: bytes that are not printable escaped, "" for none.
  static std::string shown(std::string_view value) {
    return value.empty() ? std::string("\"\"") : platform::Log::printable(value);
  }

 private:
  struct Option {
    std::string name;
    std::string placeholder;
    std::string help;
    std::string defaultText;
    ValueReader reader;
    std::function<void()> set;  // flags only
  };

  static constexpr std::size_t kHelpColumn = 26;
  static constexpr std::size_t kLineWidth = 88;

  const Option* find(std::string_view name) const {
    for (const Option& option : options_) {
      if (option.name == name) return &option;
    }
    return nullptr;
  }

  // argument as shown(): escaped.
  Outcome refuse(const std::string& argument, std::string_view why) const {
    report(argument + ": " + std::string(why));
    return Outcome::Refused;
  }

  static void printEntry(std::FILE* out, const Option& option) {
    std::string head = "  " + option.name;
    if (!option.placeholder.empty()) head += " " + option.placeholder;
    std::string text = option.help;
    if (!option.defaultText.empty() || !option.reader.accepts.empty()) {
      text += " (";
      if (!option.defaultText.empty()) text += "default " + option.defaultText;
      if (!option.defaultText.empty() && !option.reader.accepts.empty()) text += "; ";
      if (!option.reader.accepts.empty()) text += option.reader.accepts;
      text += ")";
    }
    // The help wraps at word ends, each line indented to the help column.
    std::string line = head.size() + 1 < kHelpColumn
                           ? head + std::string(kHelpColumn - head.size(), ' ')
                           : head + "\n" + std::string(kHelpColumn, ' ');
    std::size_t lineStart = line.rfind('\n') == std::string::npos ? 0 : line.rfind('\n') + 1;
    bool first = true;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      const std::string word = text.substr(start, end - start);
      if (!first && line.size() - lineStart + 1 + word.size() > kLineWidth) {
        line += "\n" + std::string(kHelpColumn, ' ');
        lineStart = line.size() - kHelpColumn;
        first = true;
      }
      if (!first) line += ' ';
      line += word;
      first = false;
      start = end + 1;
    }
    std::fprintf(out, "%s\n", line.c_str());
  }

  std::string program_;
  std::string synopsis_;
  std::string summary_;
  std::vector<Option> options_;
  Option positional_;
  std::vector<std::string> given_;
};

}  // namespace app
