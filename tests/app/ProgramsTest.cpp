// The programs as a user meets them: their arguments, what a refusal prints, and the exit
// status after a failure to write the output or the store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/UserDefault.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace quorvan::testing {
namespace {

using platform::testing::TempFolder;

// Runs the built programs through runProgram and holds their exit status, standard output and
// error lines against what a user should see. Tests build a ProgramCall, the fixture's run() gives
// it a data folder, and the returned ProgramRun is checked as text. Argument and help tests work
// from tables, while the later ones parse the hands that selfplay prints and compare them with a
// second run, a replay, a tally or the record file. Status 0 means success, 1 a failed write, 2
// refused arguments and 130 an interrupted run. Searching runs get a small fixed iteration count
// wherever their output has to be repeatable.
struct ArgumentCase {
  const char* name;
  const char* program;
  std::vector<std::string> arguments;
  // Also selects the comparison: with 2 the whole line must match, otherwise the output need only
  // begin with it.
  int status;
  // Status 2: the one line the program writes on the standard error stream. Otherwise:
  // the start of the first line of the standard output.
  std::string line;
};

class ProgramsTest : public ::testing::Test {
 protected:
  // Runs with a fresh data folder unless the call names one.
  ProgramRun run(ProgramCall call) {
    // A call that names its own folder, as the unwritable store case does, must keep it, so the
    // default is added only when the variable is absent.
    bool named = false;
    for (const auto& entry : call.environment) named = named || entry.first == "QUORVAN_DATA_DIR";
    if (!named) call.environment.emplace_back("QUORVAN_DATA_DIR", data.path().string());
    return runProgram(call);
  }

  // GoogleTest builds a new fixture for each test, so tests do not share this folder, but several
  // runs within one test do, and a file left by one is there for the next.
  TempFolder data;
};

// Covers both spellings of an option, "--name value" and "--name=value", and refusals that depend
// on two options together, such as a 40-card deck with a four-seat game code.
TEST_F(ProgramsTest, ArgumentsAreReadOrRefusedWithOneLineNamingThem) {
  // Refused numbers sit at or past an edge: 4294967296 is one more than a 32-bit unsigned seed can
  // hold. In the raw bytes case the argument holds a real escape byte, while the expected text
  // spells it as the four characters \x1b, so a terminal would not act on it. With game code 2
  // only seats 0 and 2 are seated, so search,first,search,first leaves search alone at the table
  // and a strength run has nothing to compare.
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
      {"selfplay help", "selfplay", {"--help"}, 0, "usage: selfplay"},
      {"selfplay short help", "selfplay", {"-h"}, 0, "usage: selfplay"},
      {"selfplay name=value",
       "selfplay",
       {"--mode=2", "--deck=40", "--iterations=3"},
       0,
       "hand 1 (game code 2, "},
      {"selfplay game code", "selfplay", {"--mode", "7"}, 2, "selfplay: --mode 7: expected 1..6"},
      {"selfplay deck", "selfplay", {"--deck", "44"}, 2, "selfplay: --deck 44: expected 40 or 52"},
      {"selfplay negative budget",
       "selfplay",
       {"--budget=-1"},
       2,
       "selfplay: --budget -1: expected 0..600"},
      {"selfplay budget not a number",
       "selfplay",
       {"--budget", "nan"},
       2,
       "selfplay: --budget nan: expected 0..600"},
      {"selfplay no hands",
       "selfplay",
       {"--hands", "0"},
       2,
       "selfplay: --hands 0: expected 1..1000000"},
      {"selfplay seed past 32 bits",
       "selfplay",
       {"--seed", "4294967296"},
       2,
       "selfplay: --seed 4294967296: expected 0..4294967295"},
      {"selfplay no iterations",
       "selfplay",
       {"--iterations", "0"},
       2,
       "selfplay: --iterations 0: expected 1..10000000"},
      {"selfplay two policies",
       "selfplay",
       {"--seats", "search,first"},
       2,
       "selfplay: --seats search,first: expected four of search and first, joined by commas"},
      {"selfplay unknown policy",
       "selfplay",
       {"--seats", "search,first,first,best"},
       2,
       "selfplay: --seats search,first,first,best: expected four of search and first, joined "
       "by commas"},
      {"selfplay deal seed no run prints",
       "selfplay",
       {"--deal", "7"},
       2,
       "selfplay: --deal 7: expected a deal seed that selfplay printed"},
      {"selfplay empty record name",
       "selfplay",
       {"--record="},
       2,
       "selfplay: --record \"\": expected a file name"},
      {"selfplay 40 cards at four seats",
       "selfplay",
       {"--deck", "40"},
       2,
       "selfplay: --deck 40: the 40-card deck needs a two-seat game code (--mode 2, 4 or 6)"},
      {"selfplay strength with one policy",
       "selfplay",
       {"--strength", "2", "--seats", "search,search,search,search"},
       2,
       "selfplay: --strength 2: the seats of game code 3 must hold both policies (see --seats)"},
      {"selfplay strength with one policy at the seated seats",
       "selfplay",
       {"--strength", "2", "--mode", "2", "--seats", "search,first,search,first"},
       2,
       "selfplay: --strength 2: the seats of game code 2 must hold both policies (see --seats)"},
      {"selfplay deal of another game code",
       "selfplay",
       {"--deal", "5100273664", "--mode", "1"},
       2,
       "selfplay: --mode 1: the deal seed 5100273664 is of game code 3"},
      {"selfplay deal in a strength run",
       "selfplay",
       {"--deal", "5100273664", "--strength", "1"},
       2,
       "selfplay: --deal 5100273664: replays one hand, not a --strength run"},
      {"selfplay unknown option",
       "selfplay",
       {"--players", "4"},
       2,
       "selfplay: --players: unknown option (see --help)"},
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
    // The environment is left empty here, so run() fills in the test's own data folder.
    const ProgramRun result = run({c.program, c.arguments, {}, {}, {}});
    // The captured error text is added to a failure message, since a wrong status alone would not
    // tell why the program stopped.
    EXPECT_EQ(result.status, c.status) << c.name << "\n" << result.errors;
    if (c.status == 2) {
      // The text is compared here and the lines are counted again through errorLines below, so a
      // second line reported by either of them fails the case.
      EXPECT_EQ(result.programLines(c.program), std::vector<std::string>{c.line}) << c.name;
      EXPECT_EQ(result.errorLines().size(), 1u) << c.name << "\n" << result.errors;
      // A refusal must come before any result is printed, or a script reading the output would
      // take part of a run for a whole one.
      EXPECT_EQ(result.output, "") << c.name;
    } else {
      // Only the start is compared because the rest can depend on the deal: "hand 1 (game code 2,
      // " stops before the starting seat and the deal seed.
      EXPECT_TRUE(result.firstOutputLine().starts_with(c.line))
          << c.name << ": " << result.firstOutputLine();
      EXPECT_EQ(result.programLines(c.program), std::vector<std::string>{}) << c.name;
    }
  }
}

// The usage with its line breaks and indents as single spaces.
std::string usageText(const ProgramRun& result) {
  // Makes the search independent of how the usage is wrapped: "--frames N", a line break, six
  // spaces and "frames to run" become "--frames N frames to run".
  std::string text;
  for (const char c : result.output) {
    // Only spaces and line breaks are folded; a tab would be kept and would split an entry.
    const bool blank = c == ' ' || c == '\n';
    if (!blank) {
      text += c;
    } else if (!text.empty() && text.back() != ' ') {
      // Reached only for the first blank of a run, and not before the first word, so the text
      // never starts with a space; one may remain at its end.
      text += ' ';
    }
  }
  return text;
}

// Each default and range is written out here again, so changing one in a program means changing it
// in this table too.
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
      {"selfplay",
       {"--mode CODE", "(default 3; 1..6)", "--deck CARDS", "(default 52; 40 or 52)",
        "--budget SECONDS", "(default 2; 0..600)", "--iterations N",
        "(default none: the budget; 1..10000000)", "--hands N", "(default 1; 1..1000000)",
        "--seed N", "(default 1; 0..4294967295)", "--seats P0,P1,P2,P3",
        "(default search,first,search,first;", "--strength DEALS", "--deal SEED", "--record FILE"}},
  };
  // Entries are looked up one by one, which proves that they are present but not their order.
  // Where an option and its range are separate entries, nothing ties them together; the --frames
  // entry does, by holding name, text and range in one string.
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
  // The unnamed stream is destroyed at the end of this statement, which closes the file and puts
  // it on disk before any program runs.
  std::ofstream(notAFolder) << "x";
  // On Linux, writes to /dev/full fail with "No space left on device". A program with little to
  // print, such as chips_demo with one amount, may hold it all in a buffer, so the error can
  // appear as late as the final flush, and the program has to check that flush before choosing its
  // exit status.
  const struct {
    const char* name;
    ProgramCall call;
    std::string line;
  } cases[] = {
      {"chips_demo to a full disk",
       {"chips_demo", {"5"}, {}, "/dev/full", {}},
       "chips_demo: cannot write the output: No space left on device"},
      {"selfplay to a full disk",
       {"selfplay", {"--iterations", "3"}, {}, "/dev/full", {}},
       "selfplay: cannot write the output: No space left on device"},
      {"selfplay recording into a missing folder",
       {"selfplay",
        {"--iterations", "3", "--record", (data / "no/such.jsonl").string()},
        {},
        {},
        {}},
       "selfplay: cannot write the record " + (data / "no/such.jsonl").string() +
           ": No such file or directory"},
      {"quorvan to a full disk",
       {"quorvan", {"--frames", "0"}, {}, "/dev/full", {}},
       "quorvan: cannot write the output: No space left on device"},
      {"quorvan with a data folder that is a file",
       {"quorvan", {"--seconds", "5"}, {{"QUORVAN_DATA_DIR", notAFolder}}, {}, {}},
       "quorvan: cannot write the user-default store " + notAFolder + "/UserDefault.store"},
  };
  for (const auto& c : cases) {
    // The last case names its own QUORVAN_DATA_DIR, which run() leaves alone; the others get the
    // test's folder.
    const ProgramRun result = run(c.call);
    // Status 1 keeps a failed write apart from refused arguments, which end with 2.
    EXPECT_EQ(result.status, 1) << c.name << "\n" << result.errors;
    EXPECT_EQ(result.programLines(c.call.program), std::vector<std::string>{c.line}) << c.name;
  }
}

std::string readFile(const std::filesystem::path& path) {
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an
  // empty string, so callers must first make sure that it exists.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// While another process holds the data folder's store, quorvan reads it, says that it is
// in use, saves nothing over it and ends with a failure status.
TEST_F(ProgramsTest, ASecondRunOnOneDataFolderIsToldAndSavesNothing) {
  // The same path that quorvan will use, since run() points QUORVAN_DATA_DIR at this folder.
  const std::filesystem::path file = data / "UserDefault.store";
  // Lives until the end of the test, so this process still has the store while quorvan runs;
  // ending its scope earlier would remove the conflict under test.
  platform::UserDefault holder(file);
  holder.setString("game_human_total_chip", "123456");
  // The value must be on disk before the snapshot below, or a later write by the holder could be
  // mistaken for one by quorvan.
  ASSERT_TRUE(holder.flush());
  const std::string before = readFile(file);

  const ProgramRun result = run({"quorvan", {"--seconds", "2"}, {}, {}, {}});
  EXPECT_EQ(result.status, 1) << result.errors;
  // This line has the same wording as for a store that cannot be written at all; the reason is
  // looked for separately below.
  EXPECT_EQ(
      result.programLines("quorvan"),
      std::vector<std::string>{"quorvan: cannot write the user-default store " + file.string()});
  // The process named must be this test's own, because the holder lives here and not in a child.
  EXPECT_NE(result.errors.find("in use by process " + std::to_string(::getpid())),
            std::string::npos)
      << result.errors;
  // Compares the bytes and not just the one value, so rewriting the store with equal contents in
  // another form would also fail.
  EXPECT_EQ(readFile(file), before);
}

// The lines of hand number's block: its heading, deal, moves, events and result.
std::vector<std::string> handBlock(const std::string& output, int number) {
  // The " (" after the number keeps hand 1 from matching the heading of hand 10.
  const std::string heading = "hand " + std::to_string(number) + " (";
  std::vector<std::string> block;
  for (const std::string& line : linesOf(output)) {
    if (line.starts_with(heading)) {
      block.push_back(line);
    } else if (!block.empty() && line.starts_with("  ")) {
      // Lines of a block are indented by two spaces. Indented lines before the wanted heading
      // belong to other hands and are passed over, because the block is still empty then.
      block.push_back(line);
    } else if (!block.empty()) {
      // The first line without an indent ends the block. If the heading never appears, the result
      // is empty, which callers check before they use front() or back().
      break;
    }
  }
  return block;
}

// The deal seed at the end of a heading "hand 3 (game code 3, seat 1 starts, deal seed N)".
std::string dealSeedOf(const std::string& heading) {
  const std::string marker = "deal seed ";
  const std::size_t at = heading.find(marker);
  // Checked before the marker's length is added, since npos plus a length would wrap round to a
  // small, valid-looking position.
  if (at == std::string::npos) return {};
  const std::size_t start = at + marker.size();
  // The seed ends at a closing bracket or a colon: "deal seed 5100273664):" gives "5100273664".
  // With neither present the length becomes huge and substr stops at the end of the text.
  return heading.substr(start, heading.find_first_of("):", start) - start);
}

TEST_F(ProgramsTest, AFixedIterationCountPlaysTheSameHandsOnEveryRun) {
  // A fixed iteration count replaces the default time budget, under which the number of iterations
  // would vary with the machine's speed and could change the moves.
  const std::vector<std::string> arguments = {"--mode",       "1",  "--hands", "3",
                                              "--iterations", "20", "--seed",  "7"};
  const ProgramRun first = run({"selfplay", arguments, {}, {}, {}});
  const ProgramRun second = run({"selfplay", arguments, {}, {}, {}});
  ASSERT_EQ(first.status, 0) << first.errors;
  // Shows that all the hands were reached, so that two equally short outputs cannot pass as equal.
  EXPECT_EQ(handBlock(first.output, 3).empty(), false);
  EXPECT_EQ(first.output, second.output);
}

TEST_F(ProgramsTest, ADealSeedReplaysItsHandAlone) {
  // Later hands start from the deck order and the winner the earlier hands left, which
  // the seed must restore.
  const struct {
    // The cases vary the game code, deck, number of hands and policies, and each replays its last
    // hand, the one with the most earlier hands behind it.
    const char* name;
    std::vector<std::string> run;
    int hand;
  } cases[] = {
      {"four seats, third hand", {"--mode", "3", "--hands", "3", "--seed", "11"}, 3},
      {"placement, second hand", {"--mode", "1", "--hands", "2", "--seed", "5"}, 2},
      {"two seats with the 40-card deck",
       {"--mode", "4", "--deck", "40", "--hands", "4", "--seed", "3"},
       4},
      {"first legal moves only",
       {"--hands", "3", "--seats", "first,first,first,first", "--seed", "2"},
       3},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.run;
    // The whole run and the replay need the same count, or the searching seats could choose other
    // moves from the same cards.
    arguments.insert(arguments.end(), {"--iterations", "20"});
    const ProgramRun whole = run({"selfplay", arguments, {}, {}, {}});
    ASSERT_EQ(whole.status, 0) << c.name << "\n" << whole.errors;
    const std::vector<std::string> original = handBlock(whole.output, c.hand);
    // The next line takes front(), which is undefined on an empty vector.
    ASSERT_FALSE(original.empty()) << c.name;
    const std::string seed = dealSeedOf(original.front());
    // The game code, deck and first seed are left out on purpose: the deal seed alone has to bring
    // them back, as in the two-seat case, whose --mode 4 and --deck 40 are not repeated.
    std::vector<std::string> replayArguments = {"--deal", seed, "--iterations", "20"};
    // The policies are the one setting carried over from the original run. The bound i + 1 keeps
    // the read of the option's value inside the vector.
    for (std::size_t i = 0; i + 1 < c.run.size(); ++i) {
      if (c.run[i] == "--seats")
        replayArguments.insert(replayArguments.end(), {"--seats", c.run[i + 1]});
    }
    const ProgramRun replay = run({"selfplay", replayArguments, {}, {}, {}});
    ASSERT_EQ(replay.status, 0) << c.name << "\n" << replay.errors;
    // The replay prints a single hand but under its original number, so the third hand is again
    // looked up as hand 3, and the heading takes part in the comparison.
    EXPECT_EQ(handBlock(replay.output, c.hand), original) << c.name;
  }
}

// Playing each deal once per rotation gives both policies the same cards and seats, so that the
// win count reflects the play and not the deal.
TEST_F(ProgramsTest, StrengthRotatesThePoliciesThroughEverySeat) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    // Each rotation moves every policy one seat on and the last one to the front: "first first
    // search first" becomes "first first first search", then "search first first first". Rotations
    // stop when the first arrangement would return, hence two for alternating seats.
    std::vector<std::string> rotations;  // the policies of the seated seats, in order
    // The search seats divided by the seated seats, which is what search would win if both
    // policies were equally strong: 1 of 4 is 0.250.
    std::string searchShare;
  } cases[] = {
      {"one search seat of four",
       {"--seats", "first,first,search,first"},
       {"first first search first", "first first first search", "search first first first",
        "first search first first"},
       "even share 0.250, 1 of 4 seats"},
      {"three search seats of four",
       {"--seats", "search,search,first,search"},
       {"search search first search", "search search search first", "first search search search",
        "search first search search"},
       "even share 0.750, 3 of 4 seats"},
      {"alternating seats: two rotations, the others repeat them",
       {},
       {"search first search first", "first search first search"},
       "even share 0.500, 2 of 4 seats"},
      {"two seats",
       {"--mode", "2"},
       {"search first", "first search"},
       "even share 0.500, 1 of 2 seats"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--strength", "2", "--iterations", "10"});
    const ProgramRun result = run({"selfplay", arguments, {}, {}, {}});
    ASSERT_EQ(result.status, 0) << c.name << "\n" << result.errors;
    std::vector<std::string> expected;
    // --strength 2 asks for two deals, and every rotation of a deal comes before the next deal.
    // With four rotations that makes eight lines.
    for (const int deal : {1, 2}) {
      for (std::size_t r = 0; r < c.rotations.size(); ++r) {
        expected.push_back("deal " + std::to_string(deal) + ", rotation " + std::to_string(r) +
                           ": " + c.rotations[r]);
      }
    }
    // "deal 1, rotation 0 (deal seed N): first first search first  winner: seat 2; ..."
    std::vector<std::string> played;
    int searchWins = 0;
    for (const std::string& line : linesOf(result.output)) {
      // Only the played hands start with "deal "; the summary lines are searched separately below.
      if (!line.starts_with("deal ")) continue;
      const std::size_t open = line.find(" (");
      // Skips the three characters of the marker, to the first policy name.
      const std::size_t policies = line.find("): ") + 3;
      const std::size_t winner = line.find("  winner: seat ");
      // Must hold before the positions are subtracted below, where npos would give a wrong length.
      ASSERT_NE(winner, std::string::npos) << line;
      // Drops the deal seed, which the table cannot know: "deal 1, rotation 0 (deal seed N): first
      // search" becomes "deal 1, rotation 0: first search".
      played.push_back(line.substr(0, open) + ": " + line.substr(policies, winner - policies));
      // The marker "  winner: seat " is 15 characters long, so this is the seat's digit; one digit
      // is enough for seats 0 to 3.
      const int seat = line[winner + 15] - '0';
      // The seated seats' policies, in seat order, name the winner's.
      std::istringstream names(line.substr(policies, winner - policies));
      std::vector<std::string> policy{std::istream_iterator<std::string>(names), {}};
      // A two-seat game seats 0 and 2 but prints just two policies, so seat 2 is at index 1. With
      // four seats the seat number is the index.
      const int index = policy.size() == 2 ? seat / 2 : seat;
      searchWins += policy[index] == "search";
    }
    EXPECT_EQ(played, expected) << c.name;
    const std::string hands = std::to_string(expected.size());
    // The program's own tally must equal the wins counted from its lines, out of deals times
    // rotations, such as 8 for two deals and four rotations.
    EXPECT_NE(result.output.find("policy search won " + std::to_string(searchWins) + " of " +
                                 hands + " hands"),
              std::string::npos)
        << c.name << "\n"
        << result.output;
    EXPECT_NE(result.output.find(c.searchShare), std::string::npos) << c.name;
  }
}

TEST_F(ProgramsTest, StrengthSaysThatItIgnoresTheHandCount) {
  const ProgramRun result =
      run({"selfplay", {"--strength", "1", "--hands", "5", "--iterations", "5"}, {}, {}, {}});
  // An ignored option earns a note on the standard error stream but is no refusal, so the status
  // stays 0.
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.programLines("selfplay"),
            std::vector<std::string>{
                "selfplay: --hands is ignored with --strength, which plays each deal once a "
                "rotation"});
}

TEST_F(ProgramsTest, TheRecordHoldsEveryHandAsPrinted) {
  const std::string file = (data / "hands.jsonl").string();
  const ProgramRun result =
      run({"selfplay", {"--hands", "3", "--iterations", "10", "--record", file}, {}, {}, {}});
  ASSERT_EQ(result.status, 0) << result.errors;
  std::ifstream in(file);
  // The brackets around the first iterator keep this from being parsed as the declaration of a
  // function.
  const std::string recorded((std::istreambuf_iterator<char>(in)), {});
  const std::vector<std::string> records = linesOf(recorded);
  // One line for each hand; the indexing below relies on this count.
  ASSERT_EQ(records.size(), 3u);
  for (int hand = 1; hand <= 3; ++hand) {
    const std::string& record = records[hand - 1];
    const std::vector<std::string> block = handBlock(result.output, hand);
    ASSERT_FALSE(block.empty());
    // Hands are numbered from 1 in the record too. The deal seed is recorded as a quoted string,
    // and game code 3 is the default, as no --mode is given.
    EXPECT_TRUE(record.starts_with("{\"hand\":" + std::to_string(hand) + ",\"dealSeed\":\"" +
                                   dealSeedOf(block.front()) + "\",\"gameCode\":3,"))
        << record;
    // The printed moves, "  seat 2 plays 7s 7d (searched, ...)", against the recorded ones.
    std::vector<std::string> printed;
    for (const std::string& line : block) {
      const std::size_t plays = line.find(" plays ");
      // Other lines of the block, such as the deal, events and the result, lack one of these two
      // marks.
      if (!line.starts_with("  seat ") || plays == std::string::npos) continue;
      // "  seat " and " plays " are both 7 characters long, so "  seat 2 plays 7s 7d (searched"
      // gives "2" and then "7s 7d", up to the bracket.
      printed.push_back(line.substr(7, plays - 7) + " " +
                        line.substr(plays + 7, line.find(" (", plays) - plays - 7));
    }
    const std::size_t movesStart = record.find("\"moves\":[");
    const std::size_t movesEnd = record.find("],\"events\":[");
    ASSERT_NE(movesEnd, std::string::npos);
    // The search is limited to the moves array, so that seats named in the events or the result
    // are not counted as moves.
    const std::string moves = record.substr(movesStart, movesEnd - movesStart);
    // {"seat":2,"policy":"search","cards":["7s","7d"],...} as "2 7s 7d".
    std::vector<std::string> fromRecord;
    for (std::size_t at = moves.find("{\"seat\":"); at != std::string::npos;
         at = moves.find("{\"seat\":", at + 1)) {
      // Skips the 9 characters of the key and its opening bracket, to the first card or, for an
      // empty list, to the closing bracket.
      const std::size_t cardsStart = moves.find("\"cards\":[", at) + 9;
      std::string cards;
      for (const char c : moves.substr(cardsStart, moves.find(']', cardsStart) - cardsStart)) {
        // Turns "7s","7d" into 7s 7d: commas become spaces and quotes are dropped.
        if (c == ',') cards += ' ';
        if (c != '"' && c != ',') cards += c;
      }
      // The seat's digit follows the 8 characters of the search text. An empty card list is a
      // pass, which the printed line spells out as a word.
      fromRecord.push_back(moves.substr(at + 8, 1) + " " + (cards.empty() ? "pass" : cards));
    }
    EXPECT_EQ(fromRecord, printed) << "hand " << hand;
    // "  winner: seat 2; points: seat 0 -11 seat 1 -4 seat 2 +20 seat 3 -5"
    const std::string& last = block.back();
    // The first "seat " in the result line belongs to the winner; those of the points come after
    // it.
    const std::string winner = last.substr(last.find("seat ") + 5, 1);
    EXPECT_NE(record.find("\"result\":{\"winner\":" + winner + ","), std::string::npos) << record;
    // The two brackets close the result and the record itself, so a line cut short would fail
    // here.
    EXPECT_TRUE(record.ends_with("}}")) << record;
  }
}

TEST_F(ProgramsTest, AnInterruptedRunPrintsTheSummaryOfTheHandsPlayed) {
  // A million hands cannot be finished before the interrupt, so the run can end in time only by
  // obeying it.
  ProgramCall call{"selfplay", {"--hands", "1000000", "--iterations", "5"}, {}, {}, {}};
  // The second hand's heading reaches the pipe only if the first hand's block was flushed.
  call.interruptWhen = [](const std::string& output) {
    return output.find("\nhand 2 (") != std::string::npos;
  };
  const ProgramRun result = run(call);
  // By shell convention, 128 plus the number of the interrupt signal, 2.
  EXPECT_EQ(result.status, 130) << result.errors;
  std::size_t finished = 0;
  // Counted from the output, because further hands may finish between the moment the condition
  // holds and the moment the program stops.
  for (const std::string& line : linesOf(result.output)) finished += line.starts_with("  winner: ");
  EXPECT_GE(finished, 1u);
  // The summary must count just the hands whose result was printed; one cut off in the middle is
  // left out. The size test in the message avoids an unsigned underflow when the output is shorter
  // than 2000 characters.
  EXPECT_NE(result.output.find("\nsummary: " + std::to_string(finished) + " hands (interrupted)"),
            std::string::npos)
      << result.output.substr(result.output.size() > 2000 ? result.output.size() - 2000 : 0);
}

TEST_F(ProgramsTest, AnInterruptEndsASearchInProgress) {
  // Ten minutes a move: the run ends soon after the interrupt only if the search does.
  // Seat 1 starts this deal, seats 1 and 2 play at once, and seat 3 then searches.
  ProgramCall call{"selfplay",
                   {"--seed", "1", "--budget", "600", "--seats", "first,first,first,search"},
                   {},
                   {},
                   {}};
  call.interruptWhen = [](const std::string& output) {
    // Once seat 2 has played, the turn passes to the only searching seat, so the interrupt arrives
    // during its search or just before it.
    return output.find("\n  seat 2 plays ") != std::string::npos;
  };
  const ProgramRun result = run(call);
  EXPECT_EQ(result.status, 130) << result.errors;
  // The only hand was cut off, so the count is 0, yet the summary must still be printed.
  EXPECT_NE(result.output.find("  interrupted: the hand is not counted\n\nsummary: 0 hands "
                               "(interrupted)"),
            std::string::npos)
      << result.output;
}

}  // namespace
}  // namespace quorvan::testing
