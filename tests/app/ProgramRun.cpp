/*
 * Starts a program with its output streams on pipes, reads both pipes until each ends, then
 * collects the exit status. Both are polled together because a child blocked on one full pipe
 * would never finish while the parent waited on the other. Pipe and fork failures throw; setup
 * failures in the child appear as exit statuses.
 */
#include "tests/app/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace quorvan::testing {
namespace {

// Reads what is there; false at the end of the stream.
bool drain(int fd, std::string& into) {
  char chunk[4096];
  const ssize_t got = ::read(fd, chunk, sizeof chunk);
  if (got > 0) into.append(chunk, static_cast<std::size_t>(got));
  // An interrupted read counts as still open, so the next poll round tries again.
  return got > 0 || (got < 0 && errno == EINTR);
}

}  // namespace

// Empty lines in the middle are kept, but a final line end adds none: "a\n\nb\n" gives "a", "" and
// "b".
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> ProgramRun::errorLines() const { return linesOf(errors); }

std::vector<std::string> ProgramRun::programLines(const std::string& program) const {
  std::vector<std::string> lines;
  for (std::string& line : linesOf(errors)) {
    if (line.starts_with(program + ": ")) lines.push_back(std::move(line));
  }
  return lines;
}

std::string ProgramRun::firstOutputLine() const {
  const std::vector<std::string> lines = linesOf(output);
  return lines.empty() ? std::string() : lines.front();
}

ProgramRun runProgram(const ProgramCall& call) {
  const std::string path = std::string(QUORVAN_PROGRAM_DIR) + "/" + call.program;
  int out[2];
  int err[2];
  // Close-on-exec drops the original pipe ends when the program starts; the copies dup2 makes on 1
  // and 2 stay open.
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  // Everything the child needs is made before the fork.
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const std::string_view name = text.substr(0, text.find('='));
    bool replaced = false;
    // An inherited entry whose name is overridden is left out, so the child does not see two
    // values for it.
    for (const auto& added : call.environment) replaced = replaced || added.first == name;
    if (!replaced) environment.emplace_back(text);
  }
  for (const auto& [name, value] : call.environment) environment.push_back(name + "=" + value);
  // Points into the strings of environment, which must not grow from here on.
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> arguments = call.arguments;
  std::string program = path;
  std::vector<char*> argv{program.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    int stdoutFd = out[1];
    if (!call.outputFile.empty()) stdoutFd = ::open(call.outputFile.c_str(), O_WRONLY);
    // Status 125 means the redirection failed, 126 that the program could not be executed. _exit
    // skips the exit handlers and stdio buffers inherited from the test.
    if (stdoutFd < 0 || ::dup2(stdoutFd, 1) < 0 || ::dup2(err[1], 2) < 0) ::_exit(125);
    ::execve(path.c_str(), argv.data(), envp.data());
    ::_exit(126);
  }
  ::close(out[1]);
  ::close(err[1]);

  ProgramRun run;
  bool outOpen = true;
  bool errOpen = true;
  bool interrupted = false;
  while (outOpen || errOpen) {
    // poll ignores a negative descriptor, so a finished stream no longer wakes the loop.
    pollfd fds[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (outOpen && (fds[0].revents & (POLLIN | POLLHUP))) outOpen = drain(out[0], run.output);
    if (errOpen && (fds[1].revents & (POLLIN | POLLHUP))) errOpen = drain(err[0], run.errors);
    // Tested on the whole output so far, since a read may end mid-line. Reading goes on after the
    // signal to collect the last output.
    if (!interrupted && call.interruptWhen && call.interruptWhen(run.output)) {
      ::kill(child, SIGINT);
      interrupted = true;
    }
  }
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A program ended by SIGINT, signal 2, gives 130.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace quorvan::testing
