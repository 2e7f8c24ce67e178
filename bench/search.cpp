// The computer players' tree search on six fixed positions restored from save texts:
//   P1 the first lead of a table in code 1 (13 cards each, mandatory card);
//   P2 four seats, code 3, mid-hand, following a pair;
//   P3 a 13-card lead in code 5 (a later hand, no mandatory card);
//   P4 two seats, code 4, five cards each, leading a new round;
//   P5 code 1 with one seat already placed, leading a new round;
//   P6 following a single with 13 cards.
// Each benchmark run is one search of a fixed number of iterations (1000, and 20000 as in
// a search of a few seconds) from a fresh root with empty memo tables, by the reference
// engine (the MTCTNode tree) and by the fast engine (FastSearch), side by side. Counters:
// iterations per second, nodes, estimated and measured heap bytes per node, peak resident
// memory, and the milliseconds from the last iteration to the chosen move (handing the
// counters to the root, the winning-line analysis, the final choice, freeing the tree).
// At the end a table gives both engines' figures per position and their ratio, the
// iterations per second taken from each benchmark's fastest run in thread CPU time. Before the
// runs the program prints each position's signature for both engines: a hash of the
// root's per-child statistics, of GameHistories, of the memo record count and of the
// chosen move after kSignatureIterations iterations from a fixed seed. A change that only
// makes the search faster keeps every signature, and the two engines' signatures match
// (the program exits with 1 when they do not). With --six_seconds it also runs each
// position as the driver searches it at the 6 s budget by the fast engine, each in a process
// of its own: its peak resident memory against the baseline of a process that has not
// searched, the tree's and the memo tables' size against the cap, the bytes per node, the
// latencies of the move outside its budget and the time to free the kept tree.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/FastSearch.h"
#include "game/GameHistories.h"
#include "game/GameState.h"
#include "game/MonteCarloTreeSearch.h"
#include "rules/CardHelper.h"
#include "tests/support/SearchPositions.h"

namespace {

constexpr int kShortIterations = 1000;
constexpr int kLongIterations = 20000;
constexpr int kSignatureIterations = 2000;
constexpr std::uint32_t kSignatureSeed = 20261226;

using searchpositions::kPositions;
using searchpositions::restore;
using searchpositions::SavedPosition;

using Engine = MonteCarloTreeSearch::Engine;

// One search as the driver runs it: empty line store and memo tables, a fresh root, the
// iterations, then the move choice. Returns the chosen move; tree holds the root after.
struct SearchRun {
  std::size_t nodes = 0;
  std::size_t treeBytes = 0;
  double finishMillis = 0.0;  // from the last iteration to the chosen move, tree freed
  CardSet move;
  std::size_t memoRecords = 0;
};

SearchRun search(MonteCarloTreeSearch& tree, const GameState& live, Engine engine, int iterations,
                 std::uint64_t* heapBeforeFree = nullptr) {
  SearchRun run;
  GameHistories::sharedGameHistories()->clear();
  CardHelper::sharedCardHelper()->resetHistories();
  tree.setRoot(nullptr);
  tree.setRoot(std::make_unique<MTCTNode>(live));
  std::chrono::steady_clock::time_point end;
  if (engine == Engine::Fast) {
    FastSearch fast(*tree.getRoot(), tree.getTreeByteCap());
    fast.runIterations(iterations);
    end = std::chrono::steady_clock::now();
    run.nodes = fast.getNodeCount();
    run.treeBytes = fast.getTreeBytes();
    if (heapBeforeFree != nullptr) *heapBeforeFree = mallinfo2().uordblks;
    tree.getRoot()->attachChildren(fast.rootChildStatistics());
  } else {
    tree.runIterations(iterations);
    end = std::chrono::steady_clock::now();
    run.nodes = tree.getNodeCount();
    run.treeBytes = tree.getTreeBytes();
    if (heapBeforeFree != nullptr) *heapBeforeFree = mallinfo2().uordblks;
  }
  bool fromRealWin = true;
  const CardSet pattern = live.bestWinBackPropagation(
      GameHistories::sharedGameHistories()->getBestWinHistories(), fromRealWin);
  run.memoRecords = CardHelper::sharedCardHelper()->historiesRecordCount();
  run.move = tree.getRoot()->getBestMove(pattern, fromRealWin);
  run.finishMillis =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - end).count();
  return run;
}

class Fnv1a {
 public:
  void add(std::int64_t value) {
    for (int i = 0; i < 8; ++i) {
      hash = (hash ^ static_cast<std::uint8_t>(value >> (8 * i))) * 0x100000001B3ull;
    }
  }
  void add(const std::vector<int>& cards) {
    add(static_cast<std::int64_t>(cards.size()));
    for (const int card : cards) add(card);
  }
  std::uint64_t value() const { return hash; }

 private:
  std::uint64_t hash = 0xCBF29CE484222325ull;
};

// The root's per-child statistics and GameHistories, as the signatures before the fast
// engine hashed them.
std::uint64_t signature(const MTCTNode& root) {
  Fnv1a hash;
  hash.add(static_cast<std::int64_t>(root.getChildCount()));
  for (std::size_t i = 0; i < root.getChildCount(); ++i) {
    const MTCTNode::Statistics s = root.getChild(i)->getStatistics();
    hash.add(root.getLegalMoves()[i]);
    for (const int counter :
         {s.realPlayed, s.winCount, s.rewardPoint, s.maxPointOfWin, s.minPointOfLoss}) {
      hash.add(counter);
    }
  }
  const GameHistories& histories = *GameHistories::sharedGameHistories();
  hash.add(histories.getBestLength());
  for (const std::vector<Turn>& line : histories.getBestWinHistories()) {
    hash.add(static_cast<std::int64_t>(line.size()));
    for (const Turn& turn : line) {
      hash.add(turn.seatIndex);
      hash.add(turn.cards);
    }
  }
  return hash.value();
}

// Both engines' signatures of every position; false when they differ anywhere.
bool printSignatures() {
  bool same = true;
  for (const SavedPosition& position : kPositions) {
    const GameState live = restore(position);
    std::uint64_t signatures[2] = {};
    std::uint64_t choices[2] = {};
    for (const Engine engine : {Engine::Reference, Engine::Fast}) {
      const int e = engine == Engine::Fast ? 1 : 0;
      GameState::g.seed(kSignatureSeed);
      MonteCarloTreeSearch tree;
      // The counters are read before the move choice, which may remove root entries.
      GameHistories::sharedGameHistories()->clear();
      CardHelper::sharedCardHelper()->resetHistories();
      tree.setRoot(std::make_unique<MTCTNode>(live));
      std::size_t nodes = 0;
      if (engine == Engine::Fast) {
        FastSearch fast(*tree.getRoot(), tree.getTreeByteCap());
        fast.runIterations(kSignatureIterations);
        nodes = fast.getNodeCount();
        tree.getRoot()->attachChildren(fast.rootChildStatistics());
      } else {
        tree.runIterations(kSignatureIterations);
        nodes = tree.getNodeCount();
      }
      const MTCTNode& root = *tree.getRoot();
      signatures[e] = signature(root);
      int visits = 0;
      for (std::size_t i = 0; i < root.getChildCount(); ++i)
        visits += root.getChild(i)->getRealPlayed();
      bool fromRealWin = true;
      const CardSet pattern = live.bestWinBackPropagation(
          GameHistories::sharedGameHistories()->getBestWinHistories(), fromRealWin);
      Fnv1a choice;
      choice.add(static_cast<std::int64_t>(CardHelper::sharedCardHelper()->historiesRecordCount()));
      choice.add(tree.getRoot()->getBestMove(pattern, fromRealWin));
      choices[e] = choice.value();
      std::printf(
          "signature %s %-9s: %016llx move+memo %016llx (%zu root moves, %d visits, %zu kept "
          "lines of %d, %zu nodes)\n",
          position.name, e == 1 ? "fast" : "reference",
          static_cast<unsigned long long>(signatures[e]),
          static_cast<unsigned long long>(choices[e]), root.getLegalMoves().size(), visits,
          GameHistories::sharedGameHistories()->getBestWinHistories().size(),
          GameHistories::sharedGameHistories()->getBestLength(), nodes);
    }
    if (signatures[0] != signatures[1] || choices[0] != choices[1]) {
      std::printf("signature %s: THE ENGINES DIFFER\n", position.name);
      same = false;
    }
  }
  std::fflush(stdout);
  return same;
}

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double peakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

struct Figures {
  double iterationsPerSecond = 0.0;
  double nodes = 0.0;
  double bytesPerNode = 0.0;
  double finishMillis = 0.0;
};

// Figures by position, iteration count and engine, for the closing table.
std::map<std::string, std::map<int, std::map<int, Figures>>> figures;

struct Case {
  const SavedPosition* position;
  Engine engine;
  int iterations;
};

void BM_Search(benchmark::State& state, Case c) {
  const GameState live = restore(*c.position);
  GameState::g.seed(kSignatureSeed);
  MonteCarloTreeSearch tree;
  SearchRun run;
  // The fastest run in thread CPU time: the machine may be shared with other work.
  double bestSeconds = 0.0;
  for (auto _ : state) {
    const double begin = threadSeconds();
    run = search(tree, live, c.engine, c.iterations);
    const double seconds = threadSeconds() - begin;
    if (bestSeconds == 0.0 || seconds < bestSeconds) bestSeconds = seconds;
  }
  state.SetItemsProcessed(state.iterations() * c.iterations);

  // The heap the tree holds at the end of its search, measured by freeing it.
  std::uint64_t heapBefore = 0;
  GameState::g.seed(kSignatureSeed);
  run = search(tree, live, c.engine, c.iterations, &heapBefore);
  tree.setRoot(nullptr);
  const std::size_t heapAfter = mallinfo2().uordblks;
  const double nodes = static_cast<double>(run.nodes);
  state.counters["nodes"] = nodes;
  state.counters["estBytesPerNode"] = static_cast<double>(run.treeBytes) / nodes;
  state.counters["heapBytesPerNode"] = static_cast<double>(heapBefore - heapAfter) / nodes;
  state.counters["peakMiB"] = peakResidentMiB();
  state.counters["finishMs"] = run.finishMillis;

  Figures& f = figures[c.position->name][c.iterations][c.engine == Engine::Fast ? 1 : 0];
  f.iterationsPerSecond = c.iterations / bestSeconds;
  f.nodes = nodes;
  f.bytesPerNode = static_cast<double>(heapBefore - heapAfter) / nodes;
  f.finishMillis = run.finishMillis;
}

void printRatios() {
  std::printf("\n%-4s %6s | %12s %12s %7s | %8s %8s | %9s %9s | %8s %8s\n", "pos", "iters",
              "ref it/s", "fast it/s", "ratio", "ref n", "fast n", "ref B/n", "fast B/n", "ref fin",
              "fast fin");
  for (const auto& [name, byCount] : figures) {
    for (const auto& [count, byEngine] : byCount) {
      if (byEngine.size() != 2) continue;
      const Figures& r = byEngine.at(0);
      const Figures& f = byEngine.at(1);
      std::printf("%-4s %6d | %12.0f %12.0f %7.1f | %8.0f %8.0f | %9.0f %9.0f | %6.2fms %6.2fms\n",
                  name.c_str(), count, r.iterationsPerSecond, f.iterationsPerSecond,
                  f.iterationsPerSecond / r.iterationsPerSecond, r.nodes, f.nodes, r.bytesPerNode,
                  f.bytesPerNode, r.finishMillis, f.finishMillis);
    }
  }
  std::printf("peak resident memory of the run: %.1f MiB\n", peakResidentMiB());
}

}  // namespace

// The kilobytes of a line of /proc/self/status ("VmHWM:" the peak resident memory, "VmRSS:"
// the current one); 0 when it cannot be read.
double statusMiB(const char* field) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0.0;
  char line[256];
  double kib = 0.0;
  const std::size_t length = std::strlen(field);
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, field, length) == 0) kib = std::atof(line + length);
  }
  std::fclose(status);
  return kib / 1024.0;
}

// One position searched as the driver searches it at the highest level's budget of 6 s,
// by the fast engine, in a process of its own so that its peak resident memory is its own:
// the process's peak before the search (the baseline: the program, the position, the card
// rules), the peak after it, the tree's and the memo tables' bytes against the cap, the
// bytes per node, and the milliseconds from the call to the first iteration and from the end
// of the budget to the move. A second search at the fast-play budget of 0.3 s follows on
// the same search object, whose start then includes setting aside the full first tree, and
// last the time to free the search object with the tree it keeps.
int searchOnePosition(const std::string& name) {
  const SavedPosition* position = nullptr;
  for (const SavedPosition& p : kPositions) {
    if (name == p.name) position = &p;
  }
  if (position == nullptr) return 2;
  GameState live = restore(*position);
  live.thinkTime = 6.0f;
  GameState again = live;
  again.thinkTime = 0.3f;
  CardHelper::sharedCardHelper()->resetHistories();
  GameState::g.seed(kSignatureSeed);
  auto tree = std::make_unique<MonteCarloTreeSearch>();
  const double baseline = statusMiB("VmHWM:");
  tree->findBestMoveFor(&live);
  const double peak = statusMiB("VmHWM:");
  const MonteCarloTreeSearch::MoveReport first = tree->getLastMoveReport();
  const double memoMiB = static_cast<double>(CardHelper::sharedCardHelper()->historiesBytes()) / (1 << 20);
  tree->findBestMoveFor(&again);
  const MonteCarloTreeSearch::MoveReport second = tree->getLastMoveReport();
  const double cap = static_cast<double>(tree->getTreeByteCap()) / (1 << 20);
  // The kept tree is freed with the search, as when the table scene is destroyed.
  const auto freeBegin = std::chrono::steady_clock::now();
  tree.reset();
  const double freeMillis =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - freeBegin)
          .count();
  const double treeMiB = static_cast<double>(first.treeBytes) / (1 << 20);
  const double nodes = static_cast<double>(first.nodes);
  std::printf(
      "%-4s | %9d %9zu | %7.1f %6.1f %6.0f | %6.0f %6.0f | %7.1f %7.1f %6.1f | %6.2f %6.2f | %6.2f "
      "%6.2f | %6.2f%s\n",
      position->name, first.iterations, first.nodes, treeMiB, memoMiB, cap,
      nodes > 0 ? static_cast<double>(first.treeBytes) / nodes : 0.0,
      nodes > 0 ? (treeMiB + memoMiB) * (1 << 20) / nodes : 0.0, baseline, peak, peak - baseline,
      first.startMillis, first.finishMillis, second.startMillis, second.finishMillis, freeMillis,
      first.searched ? "" : " (settled by rule)");
  std::fflush(stdout);
  return 0;
}

// With --six_seconds: every position through searchOnePosition, each in a new process.
bool printSixSecondSearches(const char* program) {
  std::printf(
      "\n6 s searches, fast engine (MiB; bytes per node of the tree, and of tree and memo "
      "tables; latencies and freeing the kept tree in ms)\n%-4s | %9s %9s | %7s %6s %6s | %6s "
      "%6s | %7s %7s %6s | %6s %6s | %6s %6s | %6s\n",
      "pos", "iters", "nodes", "tree", "memo", "cap", "B/n", "all/n", "base", "peak", "added",
      "start", "finish", "start2", "fin2", "free");
  std::fflush(stdout);
  bool ran = true;
  for (const SavedPosition& position : kPositions) {
    const std::string argument = std::string("--search_position=") + position.name;
    char* const args[] = {const_cast<char*>(program), const_cast<char*>(argument.c_str()),
                          nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, args, environ) != 0) return false;
    int status = 0;
    waitpid(child, &status, 0);
    ran = ran && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return ran;
}

int main(int argc, char** argv) {
  const std::string positionFlag = "--search_position=";
  if (argc == 2 && std::string(argv[1]).rfind(positionFlag, 0) == 0) {
    return searchOnePosition(std::string(argv[1]).substr(positionFlag.size()));
  }
  bool sixSeconds = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--six_seconds") {
      sixSeconds = true;
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      break;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const bool same = printSignatures();
  for (const SavedPosition& position : kPositions) {
    for (const int iterations : {kShortIterations, kLongIterations}) {
      for (const Engine engine : {Engine::Reference, Engine::Fast}) {
        const std::string name = std::string("BM_Search/") + position.name + "/" +
                                 std::to_string(iterations) + "/" +
                                 (engine == Engine::Fast ? "fast" : "reference");
        benchmark::RegisterBenchmark(name.c_str(), BM_Search, Case{&position, engine, iterations})
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printRatios();
  const bool ran = !sixSeconds || printSixSecondSearches(argv[0]);
  return same && ran ? 0 : 1;
}
