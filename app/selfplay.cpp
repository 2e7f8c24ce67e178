// Deals and plays whole hands with computer players at every seat, each seat following a
// policy: the tree search (as the table's worker runs it, with its accuracy check) or the
// first legal move. Prints every deal with its deal seed, every move and event, the points
// of each hand and a summary; the strength mode plays a set of seeded deals once for each
// rotation of the policies through the seats and compares the two policies. A deal seed
// replays its hand alone; --record writes every hand as one JSON object a line.
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/DealSeed.h"
#include "app/HandRecord.h"
#include "game/GameState.h"
#include "game/MonteCarloTreeSearch.h"
#include "rules/CardHelper.h"

namespace {

using app::cardsText;
using app::DealSeed;
using app::EventEntry;
using app::HandRecord;
using app::isSeated;
using app::isTwoSeat;
using app::kPolicyCount;
using app::MoveEntry;
using app::parsePolicy;
using app::Policy;
using app::policyName;
using app::seatedSeats;

struct Options {
  int gameMode = 3;
  int deckCards = 52;
  double budget = 2.0;
  int iterations = 0;  // above 0: that many search iterations a searched move
  int hands = 1;
  std::uint32_t seed = 1;
  // Default: search at seats 0 and 2 and the first legal move at 1 and 3 (at two seats,
  // where only 0 and 2 play, search at seat 0 against the first legal move at seat 2).
  std::array<Policy, 4> policies = {Policy::Search, Policy::FirstLegal, Policy::Search,
                                    Policy::FirstLegal};
  int strengthDeals = 0;  // above 0: strength mode over that many deals
  std::optional<DealSeed> deal;
  std::string recordFile;
};

// Figures of the moves and hands played.
struct Tally {
  std::array<int, 4> wins{};
  std::array<long, 4> points{};
  std::array<int, 4> handsSeated{};
  std::array<int, kPolicyCount> policyWins{};  // hands won by a seat of the policy
  std::array<long, kPolicyCount> policyPoints{};
  std::array<long, kPolicyCount> policySeatHands{};  // seats of the policy, summed over hands
  long seatHands = 0;
  int hands = 0;
  int luckyWins = 0;
  long searchedMoves = 0;
  long settledMoves = 0;  // search-policy moves settled by rule
  long iterations = 0;
  int minIterations = -1;
  int maxIterations = 0;
  long driverCorrections = 0;
  long workerCorrections = 0;

  void count(int gameMode, const HandRecord& hand) {
    ++hands;
    luckyWins += hand.instantWin;
    for (int seat = 0; seat < 4; ++seat) {
      if (!isSeated(gameMode, seat)) continue;
      const auto policy = static_cast<std::size_t>(hand.policies[seat]);
      ++handsSeated[seat];
      ++policySeatHands[policy];
      ++seatHands;
      points[seat] += hand.points[seat];
      policyPoints[policy] += hand.points[seat];
      if (hand.winner == seat) {
        ++wins[seat];
        ++policyWins[policy];
      }
    }
    for (const MoveEntry& move : hand.moves) {
      if (move.policy != Policy::Search) continue;
      driverCorrections += move.corrected;
      workerCorrections += move.refused;
      if (!move.searched) {
        ++settledMoves;
        continue;
      }
      ++searchedMoves;
      iterations += move.iterations;
      if (minIterations < 0 || move.iterations < minIterations) minIterations = move.iterations;
      maxIterations = std::max(maxIterations, move.iterations);
    }
  }
};

// Set by SIGINT: the run stops before the next move and prints what it has.
constexpr int kInterruptedStatus = 130;  // 128 + SIGINT, as a shell reports it
volatile std::sig_atomic_t interrupted = 0;
// The state of the hand being played. The search re-reads its budget at every check, so
// a budget of 0 ends a long search at once instead of after its seconds.
std::atomic<GameState*> playing{nullptr};
static_assert(std::atomic<GameState*>::is_always_lock_free &&
                  std::atomic<float>::is_always_lock_free,
              "the signal handler may only touch lock-free atomics");

extern "C" void onInterrupt(int) {
  interrupted = 1;
  if (GameState* state = playing.load()) state->thinkTime = 0.0f;
}

// Plays one dealt hand on state to its end; false, with the hand unfinished, when the run
// was interrupted. Prints its deal, moves and events as they happen when verbose.
bool playHand(GameState& state, MonteCarloTreeSearch& search, HandRecord& record, bool verbose) {
  struct Playing {
    explicit Playing(GameState& state) { playing = &state; }
    ~Playing() { playing = nullptr; }
  } marked(state);
  const auto addEvent = [&record, verbose](EventEntry event) {
    event.after = record.moves.size();
    if (verbose) std::printf("    event: %s\n", eventText(event).c_str());
    record.events.push_back(std::move(event));
  };
  const auto seatEvent = [&addEvent](const char* type) {
    return [&addEvent, type](int seat) { addEvent({0, type, seat, -1, 0, {}}); };
  };
  std::array<int, 4> bombPoints{};
  state.bombScoreEvent = [&](BombScore score) {
    addEvent({0, "bomb", score.bomberSeat, score.bombedSeat, score.points, {}});
    if (score.bombedSeat < 0) return;
    bombPoints[score.bomberSeat] += score.points;
    bombPoints[score.bombedSeat] -= score.points;
  };
  state.gameNewTurnEvent = [&addEvent] { addEvent({0, "round over", -1, -1, 0, {}}); };
  state.handFinishedEvent = [&addEvent] { addEvent({0, "hand over", -1, -1, 0, {}}); };
  state.firstWinEvent = seatEvent("out first");
  state.secondWinEvent = seatEvent("second");
  state.thirdWinEvent = seatEvent("third");
  state.lastWinEvent = seatEvent("last");
  state.playerDeathEvent = seatEvent("frozen with 13 cards");
  state.luckyWinEvent = [&addEvent](int seat, std::vector<int> cards) {
    addEvent({0, "instant win", seat, -1, 0, std::move(cards)});
  };

  record.starts = state.getCurrentPlayerTurn();
  record.mandatoryCard = state.getMandatoryCard();
  for (int seat = 0; seat < 4; ++seat) {
    if (!isSeated(state.gameMode, seat)) continue;
    record.dealt[seat] = state.getPlayerCards(seat);
    if (verbose) {
      std::printf("  seat %d (%s): %s\n", seat, policyName(record.policies[seat]),
                  cardsText(record.dealt[seat]).c_str());
    }
  }

  const int lucky = state.checkLuckyWin();
  if (lucky != -1) {
    state.LuckyWinGame();
    record.winner = lucky;
    record.instantWin = true;
    return true;
  }

  while (!state.isGameEnd()) {
    if (interrupted) return false;
    MoveEntry entry;
    entry.seat = state.getCurrentPlayerTurn();
    entry.policy = record.policies[entry.seat];
    std::string how = "first legal";
    if (entry.policy == Policy::Search) {
      entry.cards = search.findBestMoveFor(&state);
      const MonteCarloTreeSearch::MoveReport& report = search.getLastMoveReport();
      entry.searched = report.searched;
      entry.iterations = report.iterations;
      entry.corrected = report.corrected;
      how = report.searched ? "searched, " + std::to_string(report.iterations) + " iterations"
                            : "by rule";
      if (report.corrected) how += ", corrected";
      // The table's worker checks the driver's result the same way.
      if (!state.isAccurateMove(entry.cards)) {
        entry.refused = true;
        entry.cards = state.getRandomMoveForCurrentPlayer();
        how += ", refused";
      }
    } else {
      entry.cards = state.getRandomMoveForCurrentPlayer();
    }
    if (verbose) {
      std::printf("  seat %d plays %s (%s)\n", entry.seat, cardsText(entry.cards).c_str(),
                  how.c_str());
    }
    const std::vector<int> cards = entry.cards;
    record.moves.push_back(std::move(entry));
    state.realGameMove(cards);
  }
  record.winner = state.getWinner();
  for (int seat = 0; seat < 4; ++seat) {
    if (!isSeated(state.gameMode, seat)) continue;
    record.points[seat] =
        state.getPlayerEndGamePoint(seat) + state.getPlayerDeathCardPoint(seat) + bombPoints[seat];
  }
  return true;
}

void printHandResult(int gameMode, const HandRecord& hand) {
  std::printf("  winner: seat %d; points:", hand.winner);
  for (int seat = 0; seat < 4; ++seat) {
    if (isSeated(gameMode, seat)) std::printf(" seat %d %+d", seat, hand.points[seat]);
  }
  std::printf("\n");
}

// Averages over nothing print as 0, for example the iterations per searched move when no seat
// searches.
double ratio(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

// Runs hands, writes what each produced and keeps the figures; owns the record file.
class Run {
 public:
  Run(const Options& options, const app::CommandLine& line) : options_(options), line_(line) {}
  ~Run() {
    if (record_) std::fclose(record_);
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  bool openRecord() {
    if (options_.recordFile.empty()) return true;
    record_ = std::fopen(options_.recordFile.c_str(), "w");
    if (record_) return true;
    return recordFailed();
  }

  bool finishOutput() const { return line_.flushOutput(); }

  // The hand's output and record line are written out before the next hand starts.
  bool finishHand(const HandRecord& hand) {
    tally_.count(options_.gameMode, hand);
    if (record_) {
      std::fprintf(record_, "%s\n", handJson(hand).c_str());
      if (std::fflush(record_) != 0 || std::ferror(record_)) return recordFailed();
    }
    return line_.flushOutput();
  }

  void printSummary(bool bySeat) const {
    const Tally& t = tally_;
    std::printf("\nsummary: %d hands%s, game code %d, %d-card deck, ", t.hands,
                interrupted ? " (interrupted)" : "", options_.gameMode, options_.deckCards);
    if (options_.iterations > 0) {
      std::printf("%d iterations a searched move", options_.iterations);
    } else {
      std::printf("budget %.3g s", options_.budget);
    }
    if (options_.deal) {
      std::printf(", deal seed %llu\n", static_cast<unsigned long long>(options_.deal->value()));
    } else {
      std::printf(", seed %u\n", options_.seed);
    }
    if (bySeat) {
      for (int seat = 0; seat < 4; ++seat) {
        if (!isSeated(options_.gameMode, seat)) continue;
        std::printf("  seat %d %-6s wins %d, average points %+.3f\n", seat,
                    policyName(options_.policies[seat]), t.wins[seat],
                    ratio(static_cast<double>(t.points[seat]), t.handsSeated[seat]));
      }
    }
    const int seated = static_cast<int>(seatedSeats(options_.gameMode).size());
    for (const Policy policy : {Policy::Search, Policy::FirstLegal}) {
      const auto index = static_cast<std::size_t>(policy);
      if (t.policySeatHands[index] == 0) continue;
      // The share of the hands that the policy's seats win when every seat plays alike.
      const double evenShare =
          ratio(static_cast<double>(t.policySeatHands[index]), static_cast<double>(t.seatHands));
      std::printf(
          "  policy %-6s won %d of %d hands (%.3f; even share %.3f, %g of %d seats), average "
          "points a seat-hand %+.3f\n",
          policyName(policy), t.policyWins[index], t.hands, ratio(t.policyWins[index], t.hands),
          evenShare, evenShare * seated, seated,
          ratio(static_cast<double>(t.policyPoints[index]),
                static_cast<double>(t.policySeatHands[index])));
    }
    std::printf("  instant wins: %d\n", t.luckyWins);
    std::printf(
        "  search moves: %ld searched, %ld settled by rule; iterations per searched move: "
        "average %.1f, min %d, max %d\n",
        t.searchedMoves, t.settledMoves,
        ratio(static_cast<double>(t.iterations), static_cast<double>(t.searchedMoves)),
        std::max(t.minIterations, 0), t.maxIterations);
    std::printf(
        "  corrections: %ld moves breaking the rules replaced by the driver, %ld refused "
        "by the worker's check\n",
        t.driverCorrections, t.workerCorrections);
  }

 private:
  bool recordFailed() const {
    const int error = errno;
    line_.report("cannot write the record " + platform::Log::printable(options_.recordFile) + ": " +
                 std::strerror(error));
    return false;
  }

  const Options& options_;
  const app::CommandLine& line_;
  std::FILE* record_ = nullptr;
  Tally tally_;
};

void prepare(GameState& state, MonteCarloTreeSearch& search, const Options& options) {
  state.thinkTime = static_cast<float>(options.budget);
  // No table animates the moves, so a move settled by rule is handed over at once.
  state.minThinkTime = 0.0f;
  search.setIterationLimit(options.iterations);
}

// Deals the hand of seed on state. With carried, the deck and the previous winner are
// what state's last hand left, as at a table; otherwise the seed restores them.
void deal(GameState& state, const DealSeed& seed, bool carried) {
  if (carried) {
    GameState::setShuffleSource(
        [shuffle = seed.shuffleSeed()](DeckOfCards& deck) { deck.shuffleDeckOfCards(shuffle); });
  } else {
    state.winner = seed.previousWinner;
    GameState::setShuffleSource([seed](DeckOfCards& deck) {
      deck = DeckOfCards{};
      deck.setDeckMode(seed.deckCards == 40 ? 1 : 0);
      for (std::uint32_t i = 0; i <= seed.handIndex; ++i) deck.shuffleDeckOfCards(seed.runSeed + i);
    });
  }
  seed.seedPlayouts();
  // No favour for seat 0: no deal help, and instant-win hands stay where they fall.
  state.NewGame(seed.gameMode, seed.deckCards == 40 ? 1 : 0, false, true);
  while (state.getNextDealCardPlayer() != -1) {
  }
}

void printHandHeading(const HandRecord& hand, const GameState& state) {
  std::printf("hand %d (game code %d, seat %d starts, deal seed %llu)\n", hand.number,
              state.gameMode, state.getCurrentPlayerTurn(),
              static_cast<unsigned long long>(hand.seed.value()));
}

// Hands in a row at one table, as the table scene plays them; or the one hand of --deal.
// Returns the exit status.
int playTable(const Options& options, Run& run) {
  GameState state;
  MonteCarloTreeSearch search;
  const int hands = options.deal ? 1 : options.hands;
  for (int hand = 0; hand < hands && !interrupted; ++hand) {
    HandRecord record;
    record.policies = options.policies;
    if (options.deal) {
      record.seed = *options.deal;
    } else {
      record.seed = {options.seed, static_cast<std::uint32_t>(hand), state.winner, options.gameMode,
                     options.deckCards};
    }
    record.number = static_cast<int>(record.seed.handIndex) + 1;
    prepare(state, search, options);
    deal(state, record.seed, !options.deal);
    printHandHeading(record, state);
    if (!playHand(state, search, record, true)) {
      std::printf("  interrupted: the hand is not counted\n");
      break;
    }
    printHandResult(options.gameMode, record);
    CardHelper::sharedCardHelper()->resetHistories();
    if (!run.finishHand(record)) return 1;
  }
  run.printSummary(true);
  if (!run.finishOutput()) return 1;
  return interrupted ? kInterruptedStatus : 0;
}

// The policies of every rotation through the seated seats, the one given first; a rotation
// that repeats an earlier one (search,first,search,first turned by two) is left out, since
// it would play the same hands again.
std::vector<std::array<Policy, 4>> rotations(const Options& options) {
  const std::vector<int> seats = seatedSeats(options.gameMode);
  std::vector<std::array<Policy, 4>> all;
  for (std::size_t rotation = 0; rotation < seats.size(); ++rotation) {
    std::array<Policy, 4> policies = options.policies;
    for (std::size_t i = 0; i < seats.size(); ++i) {
      policies[seats[(i + rotation) % seats.size()]] = options.policies[seats[i]];
    }
    if (std::find(all.begin(), all.end(), policies) == all.end()) all.push_back(policies);
  }
  return all;
}

// Every deal is the first hand of a fresh table, played once for each rotation of the
// policies through the seated seats, so that each policy plays every seat of every deal.
int playStrength(const Options& options, Run& run) {
  const std::vector<int> seats = seatedSeats(options.gameMode);
  const std::vector<std::array<Policy, 4>> arrangements = rotations(options);
  for (int dealNumber = 0; dealNumber < options.strengthDeals && !interrupted; ++dealNumber) {
    for (std::size_t rotation = 0; rotation < arrangements.size() && !interrupted; ++rotation) {
      HandRecord record;
      record.policies = arrangements[rotation];
      record.seed = {options.seed + static_cast<std::uint32_t>(dealNumber), 0, -1, options.gameMode,
                     options.deckCards};
      record.number = dealNumber + 1;
      record.rotation = static_cast<int>(rotation);
      GameState state;
      MonteCarloTreeSearch search;
      prepare(state, search, options);
      deal(state, record.seed, false);
      std::printf("deal %d, rotation %zu (deal seed %llu):", record.number, rotation,
                  static_cast<unsigned long long>(record.seed.value()));
      for (const int seat : seats) std::printf(" %s", policyName(record.policies[seat]));
      if (!playHand(state, search, record, false)) {
        std::printf(" interrupted: the hand is not counted\n");
        break;
      }
      printHandResult(options.gameMode, record);
      CardHelper::sharedCardHelper()->resetHistories();
      if (!run.finishHand(record)) return 1;
    }
  }
  run.printSummary(false);
  if (!run.finishOutput()) return 1;
  return interrupted ? kInterruptedStatus : 0;
}

app::CommandLine commandLine(Options& options) {
  app::CommandLine line(
      "selfplay", "[options]",
      "Deals and plays whole hands with a computer player at every seat, each seat by the\n"
      "tree search or by the first legal move, and prints every deal (with its deal seed),\n"
      "move, event and result and a summary.");
  line.option("--mode", "CODE",
              "game code: 1 placement, 3 card count, 5 winner takes all (four seats); 2, 4, 6 "
              "the same at two seats (seats 0 and 2)",
              "3", app::integerIn(options.gameMode, 1, 6));
  line.option("--deck", "CARDS", "52 cards, or 40 (no 3s, 4s, 5s; two-seat codes only)", "52",
              {"40 or 52", [&options](std::string_view text) {
                 if (text != "40" && text != "52") return false;
                 options.deckCards = text == "40" ? 40 : 52;
                 return true;
               }});
  line.option("--budget", "SECONDS", "search time of a searched move (the table's levels: 2, 4, 6)",
              "2", app::numberIn(options.budget, 0, 600, "0..600"));
  line.option("--iterations", "N",
              "search iterations of a searched move, in place of the budget: the same command "
              "then plays the same hands on every machine",
              "none: the budget", app::integerIn(options.iterations, 1, 10'000'000));
  line.option("--hands", "N", "hands in a row at one table", "1",
              app::integerIn(options.hands, 1, 1'000'000));
  line.option("--seed", "N", "seed of the run's deals", "1",
              app::integerIn<std::uint32_t>(options.seed, 0, UINT32_MAX));
  line.option("--seats", "P0,P1,P2,P3",
              "policy per seat: search (the tree search) or first (the first legal move); at "
              "two seats only seats 0 and 2 play",
              "search,first,search,first; at two seats search at seat 0, first at seat 2",
              {"four of search and first, joined by commas", [&options](std::string_view list) {
                 std::array<Policy, 4> policies{};
                 for (int seat = 0; seat < 4; ++seat) {
                   const std::size_t comma = list.find(',');
                   const std::optional<Policy> policy = parsePolicy(list.substr(0, comma));
                   if (!policy || (seat < 3) != (comma != std::string_view::npos)) return false;
                   policies[seat] = *policy;
                   list = comma == std::string_view::npos ? std::string_view{}
                                                          : list.substr(comma + 1);
                 }
                 options.policies = policies;
                 return true;
               }});
  line.option("--strength", "DEALS",
              "plays DEALS seeded deals once for each rotation of the policies through the "
              "seats (four rotations at four seats, two at two; one that repeats an earlier "
              "arrangement is left out) and compares the policies; the seats must hold both "
              "policies, and --hands does not apply",
              "none", app::integerIn(options.strengthDeals, 1, 1'000'000));
  line.option("--deal", "SEED",
              "replays the one hand of a deal seed that a run printed: its game code, deck, "
              "deck order and starting seat; with the run's --seats and --iterations it plays "
              "the same moves",
              "none", {"a deal seed that selfplay printed", [&options](std::string_view text) {
                         std::uint64_t value = 0;
                         if (!app::integerIn<std::uint64_t>(value, 0, UINT64_MAX).read(text)) {
                           return false;
                         }
                         options.deal = DealSeed::from(value);
                         return options.deal.has_value();
                       }});
  line.option("--record", "FILE",
              "writes every hand (deal, moves with their seat and policy, events, result) to "
              "FILE as one JSON object a line",
              "none", app::textValue(options.recordFile, "a file name"));
  return line;
}

// The checks between options; false after one line naming the option.
bool checkOptions(Options& options, const app::CommandLine& line) {
  if (options.deal) {
    const DealSeed& deal = *options.deal;
    const std::string seed = std::to_string(deal.value());
    if (options.strengthDeals > 0) {
      line.report("--deal " + seed + ": replays one hand, not a --strength run");
      return false;
    }
    if (line.given("--mode") && options.gameMode != deal.gameMode) {
      line.report("--mode " + std::to_string(options.gameMode) + ": the deal seed " + seed +
                  " is of game code " + std::to_string(deal.gameMode));
      return false;
    }
    if (line.given("--deck") && options.deckCards != deal.deckCards) {
      line.report("--deck " + std::to_string(options.deckCards) + ": the deal seed " + seed +
                  " is of the " + std::to_string(deal.deckCards) + "-card deck");
      return false;
    }
    options.gameMode = deal.gameMode;
    options.deckCards = deal.deckCards;
    for (const char* ignored : {"--hands", "--seed"}) {
      if (line.given(ignored)) {
        line.report(std::string(ignored) + " is ignored with --deal, which replays one hand");
      }
    }
  }
  if (options.deckCards == 40 && !isTwoSeat(options.gameMode)) {
    line.report("--deck 40: the 40-card deck needs a two-seat game code (--mode 2, 4 or 6)");
    return false;
  }
  if (!line.given("--seats") && isTwoSeat(options.gameMode)) {
    options.policies[2] = Policy::FirstLegal;
  }
  if (options.strengthDeals > 0) {
    std::array<bool, kPolicyCount> present{};
    for (const int seat : seatedSeats(options.gameMode)) {
      present[static_cast<std::size_t>(options.policies[seat])] = true;
    }
    if (!present[0] || !present[1]) {
      line.report("--strength " + std::to_string(options.strengthDeals) +
                  ": the seats of game code " + std::to_string(options.gameMode) +
                  " must hold both policies (see --seats)");
      return false;
    }
    if (line.given("--hands")) {
      line.report("--hands is ignored with --strength, which plays each deal once a rotation");
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  app::CommandLine line = commandLine(options);
  if (const auto outcome = line.parse(argc, argv); outcome != app::CommandLine::Outcome::Run) {
    return app::CommandLine::exitStatus(outcome);
  }
  if (!checkOptions(options, line)) return 2;
  // A searched move takes its budget: every line shows as it is printed, also through a
  // pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  std::signal(SIGINT, onInterrupt);
  Run run(options, line);
  if (!run.openRecord()) return 1;
  return options.strengthDeals > 0 ? playStrength(options, run) : playTable(options, run);
}
