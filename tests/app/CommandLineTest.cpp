/*
 * Runs a table of argument lists through a small parser with one flag and one option, then
 * compares the outcome, both output streams and the stored values with the row. Each row builds
 * its own parser and targets, so nothing carries over to the next.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

// The parts of a command line the programs' own runs do not show: flags, values holding
// "=", and the record of what was given.
TEST(CommandLineTest, FlagsValuesAndWhatWasGiven) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    CommandLine::Outcome outcome;
    std::string error;  // the one refusal line, "" when none
    bool quiet;
    // Also decides what given("--file") must return: a non-empty name means the option was given.
    // A row passing an empty file value would need a separate field.
    std::string file;
  } cases[] = {
      {"a flag", {"--quiet"}, CommandLine::Outcome::Run, "", true, ""},
      {"a flag with a value",
       {"--quiet=yes"},
       CommandLine::Outcome::Refused,
       "demo: --quiet=yes: takes no value\n",
       false,
       ""},
      {"a value holding an equals sign",
       {"--file=a=b.txt"},
       CommandLine::Outcome::Run,
       "",
       false,
       "a=b.txt"},
      {"a value that looks like an option",
       {"--file", "--quiet"},
       CommandLine::Outcome::Run,
       "",
       false,
       "--quiet"},
      {"the last of two values",
       {"--file", "a", "--file=b"},
       CommandLine::Outcome::Run,
       "",
       false,
       "b"},
      {"help ends the reading", {"--help", "--bogus"}, CommandLine::Outcome::Help, "", false, ""},
      {"a refusal before help",
       {"--bogus", "--help"},
       CommandLine::Outcome::Refused,
       "demo: --bogus: unknown option (see --help)\n",
       false,
       ""},
  };
  for (const auto& c : cases) {
    bool quiet = false;
    std::string file;
    CommandLine line("demo", "[options]", "A demonstration.");
    line.flag("--quiet", "prints less", [&quiet] { quiet = true; });
    line.option("--file", "FILE", "where to write", "none", textValue(file, "a file name"));
    // Holds pointers, not copies: the strings behind them must neither move nor be destroyed
    // before parse has run. The row itself is const, so its arguments are copied to get writable
    // characters.
    std::vector<char*> argv{const_cast<char*>("demo")};
    std::vector<std::string> arguments = c.arguments;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const CommandLine::Outcome outcome = line.parse(static_cast<int>(argv.size()), argv.data());
    const std::string usage = ::testing::internal::GetCapturedStdout();
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcome, c.outcome) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(quiet, c.quiet) << c.name;
    EXPECT_EQ(file, c.file) << c.name;
    // Checks both directions: help has to begin standard output with the usage line, while a run
    // or a refusal must not.
    EXPECT_EQ(usage.starts_with("usage: demo [options]\n"), c.outcome == CommandLine::Outcome::Help)
        << c.name;
    EXPECT_EQ(line.given("--file"), !c.file.empty()) << c.name;
  }
}

}  // namespace
}  // namespace app
