// The programs as a user meets them: their arguments, what a refusal prints, and the exit
// status after a failure to write the output or the store.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/app/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace quorvan::testing {
namespace {

using platform::testing::TempFolder;

struct ArgumentCase {
  const char* name;
  const char* program;
  std::vector<std::string> arguments;
  int status;
  // Status 2: the one line the program writes on the standard error stream. Otherwise:
  // the start of the first line of the standard output.
  std::string line;
};

class ProgramsTest : public ::testing::Test {
 protected:
  // Runs with a fresh data folder unless the call names one.
  ProgramRun run(ProgramCall call) {
    bool named = false;
    for (const auto& entry : call.environment) named = named || entry.first == "QUORVAN_DATA_DIR";
    if (!named) call.environment.emplace_back("QUORVAN_DATA_DIR", data.path().string());
    return runProgram(call);
  }

  TempFolder data;
};

TEST_F(ProgramsTest, ArgumentsAreReadOrRefusedWithOneLineNamingThem) {
  const ArgumentCase cases[] = {
      {"quorvan help", "quorvan", {"--help"}, 0, "usage: quorvan"},
      {"quorvan short help", "quorvan", {"-h"}, 0, "usage: quorvan"},
      {"quorvan frames", "quorvan", {"--frames", "2"}, 0, "frame 0: LoadingFirstLayer"},
      {"quorvan name=value",
       "quorvan",
       {"--frames=2", "--frame-height=1080"},
       0,
       "frame 0: LoadingFirstLayer"},
      {"quorvan not a number",
       "quorvan",
       {"--frames", "7x"},
       2,
       "quorvan: --frames 7x: expected 0..10000000"},
      {"quorvan negative",
       "quorvan",
       {"--frames=-1"},
       2,
       "quorvan: --frames -1: expected 0..10000000"},
      {"quorvan empty value",
       "quorvan",
       {"--frames="},
       2,
       "quorvan: --frames \"\": expected 0..10000000"},
      {"quorvan missing value",
       "quorvan",
       {"--frames"},
       2,
       "quorvan: --frames: missing value, expected 0..10000000"},
      {"quorvan seconds out of range",
       "quorvan",
       {"--seconds", "1e9"},
       2,
       "quorvan: --seconds 1e9: expected 0..166666"},
      {"quorvan zero height",
       "quorvan",
       {"--frame-height", "0"},
       2,
       "quorvan: --frame-height 0: expected 1..100000"},
      {"quorvan unknown option",
       "quorvan",
       {"--colour", "red"},
       2,
       "quorvan: --colour: unknown option (see --help)"},
      {"quorvan stray argument",
       "quorvan",
       {"120"},
       2,
       "quorvan: 120: unknown argument (see --help)"},
      {"raw bytes are shown escaped",
       "quorvan",
       {"--frames", "\x1b[2J"},
       2,
       "quorvan: --frames \\x1b[2J: expected 0..10000000"},
      {"chips_demo help", "chips_demo", {"--help"}, 0, "usage: chips_demo"},
      {"chips_demo short help", "chips_demo", {"-h"}, 0, "usage: chips_demo"},
      {"chips_demo amounts", "chips_demo", {"-5", "12"}, 0, "\"-5\""},
      {"chips_demo examples", "chips_demo", {}, 0, "\"0\""},
      {"chips_demo trailing letter",
       "chips_demo",
       {"7", "12x"},
       2,
       "chips_demo: 12x: expected a decimal amount: an optional - and digits"},
      {"chips_demo plus sign",
       "chips_demo",
       {"+5"},
       2,
       "chips_demo: +5: expected a decimal amount: an optional - and digits"},
      {"chips_demo lone minus",
       "chips_demo",
       {"-"},
       2,
       "chips_demo: -: expected a decimal amount: an optional - and digits"},
      {"chips_demo option",
       "chips_demo",
       {"--dots"},
       2,
       "chips_demo: --dots: unknown option (see --help)"},
  };
  for (const ArgumentCase& c : cases) {
    const ProgramRun result = run({c.program, c.arguments, {}, {}, {}});
    EXPECT_EQ(result.status, c.status) << c.name << "\n" << result.errors;
    if (c.status == 2) {
      EXPECT_EQ(result.programLines(c.program), std::vector<std::string>{c.line}) << c.name;
      EXPECT_EQ(result.errorLines().size(), 1u) << c.name << "\n" << result.errors;
      EXPECT_EQ(result.output, "") << c.name;
    } else {
      EXPECT_TRUE(result.firstOutputLine().starts_with(c.line))
          << c.name << ": " << result.firstOutputLine();
      EXPECT_EQ(result.programLines(c.program), std::vector<std::string>{}) << c.name;
    }
  }
}

// The usage with its line breaks and indents as single spaces.
std::string usageText(const ProgramRun& result) {
  std::string text;
  for (const char c : result.output) {
    const bool blank = c == ' ' || c == '\n';
    if (!blank) {
      text += c;
    } else if (!text.empty() && text.back() != ' ') {
      text += ' ';
    }
  }
  return text;
}

TEST_F(ProgramsTest, HelpGivesEveryOptionItsDefaultAndRange) {
  const struct {
    const char* program;
    std::vector<std::string> entries;
  } cases[] = {
      {"quorvan",
       {"--frames N frames to run (default 120; 0..10000000)", "--seconds S",
        "(default 2; 0..166666)", "--frame-height PIXELS", "(default 768; 1..100000)",
        "-h, --help"}},
      {"chips_demo", {"AMOUNT a chip amount", "(a decimal amount: an optional - and digits)"}},
  };
  for (const auto& c : cases) {
    const std::string usage = usageText(run({c.program, {"--help"}, {}, {}, {}}));
    for (const std::string& entry : c.entries) {
      EXPECT_NE(usage.find(entry), std::string::npos) << entry << "\n" << usage;
    }
  }
}

TEST_F(ProgramsTest, AFailedWriteEndsWithOneLineAndAFailureStatus) {
  // A file where the data folder should be: the store cannot be written.
  const std::string notAFolder = (data / "not-a-folder").string();
  std::ofstream(notAFolder) << "x";
  const struct {
    const char* name;
    ProgramCall call;
    std::string line;
  } cases[] = {
      {"chips_demo to a full disk",
       {"chips_demo", {"5"}, {}, "/dev/full", {}},
       "chips_demo: cannot write the output: No space left on device"},
      {"quorvan to a full disk",
       {"quorvan", {"--frames", "0"}, {}, "/dev/full", {}},
       "quorvan: cannot write the output: No space left on device"},
      {"quorvan with a data folder that is a file",
       {"quorvan", {"--seconds", "5"}, {{"QUORVAN_DATA_DIR", notAFolder}}, {}, {}},
       "quorvan: cannot write the user-default store " + notAFolder + "/UserDefault.store"},
  };
  for (const auto& c : cases) {
    const ProgramRun result = run(c.call);
    EXPECT_EQ(result.status, 1) << c.name << "\n" << result.errors;
    EXPECT_EQ(result.programLines(c.call.program), std::vector<std::string>{c.line}) << c.name;
  }
}

}  // namespace
}  // namespace quorvan::testing
