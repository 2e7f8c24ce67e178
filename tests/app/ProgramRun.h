#pragma once
// Runs one of the built programs in a child process and collects its exit status and
// what it wrote, for the tests of the programs' command lines. One call at a time.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quorvan::testing {

struct ProgramCall {
  std::string program;  // a program of the build, by name ("selfplay")
  std::vector<std::string> arguments;
  // Set in the child's environment on top of the test's own.
  std::vector<std::pair<std::string, std::string>> environment;
  // Empty: the standard output is collected; otherwise it goes to this file ("/dev/full").
  std::string outputFile;
  // Called with the standard output collected so far; the first true sends SIGINT.
  std::function<bool(const std::string& output)> interruptWhen;
};

struct ProgramRun {
  int status = -1;  // the exit status, or 128 + the signal that ended the program
  std::string output;
  std::string errors;

  std::vector<std::string> errorLines() const;
  // The lines of the standard error stream that the program itself wrote ("name: ..."),
  // apart from the platform log's "[level] ..." lines.
  std::vector<std::string> programLines(const std::string& program) const;
  std::string firstOutputLine() const;
};

ProgramRun runProgram(const ProgramCall& call);

// The lines of a text, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

}  // namespace quorvan::testing
