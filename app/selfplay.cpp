// Deals and plays whole hands with computer players at every seat, each seat following a
// policy: the tree search (as the table's worker runs it, with its accuracy check) or the
// first legal move. Prints every deal, move and event, the points of each hand and a
// summary; the strength mode plays a fixed set of seeded deals twice, with the policies
// rotated over the seats, and compares the two policies.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameState.h"
#include "game/MonteCarloTreeSearch.h"
#include "rules/CardHelper.h"

namespace {

// The numeric values 0 and 1 index the per-policy arrays of Tally, so another policy needs longer
// arrays there, a name in policyName and parsePolicy, and a place in printSummary's loop.
enum class Policy { Search, FirstLegal };

const char* policyName(Policy policy) { return policy == Policy::Search ? "search" : "first"; }

// The match is exact. An empty or unknown name gives nullopt, which parseOptions turns into a
// refusal of the whole command line.
std::optional<Policy> parsePolicy(std::string_view text) {
  if (text == "search") return Policy::Search;
  if (text == "first") return Policy::FirstLegal;
  return std::nullopt;
}

struct Options {
  int gameMode = 3;
  int deckCards = 52;
  float budget = 2.0f;
  int hands = 1;
  // Hand or deal n, counted from 0, is shuffled with seed + n; the same number also seeds
  // GameState::g in main.
  std::uint32_t seed = 1;
  // Default: search at seats 0 and 2 and the first legal move at 1 and 3 (at two seats,
  // where only 0 and 2 play, search at seat 0 against the first legal move at seat 2).
  std::array<Policy, 4> policies = {Policy::Search, Policy::FirstLegal, Policy::Search,
                                    Policy::FirstLegal};
  // Tells a --seats list from the defaults, so that the two-seat default applied at the end of
  // parseOptions does not overwrite a choice of the user.
  bool policiesGiven = false;
  int strengthDeals = 0;  // above 0: strength mode over that many deals
};

void printUsage() {
  std::fprintf(stderr,
               "usage: selfplay [--mode 1..6] [--deck 52|40] [--budget SECONDS] [--hands N]\n"
               "                [--seed N] [--seats P0,P1,P2,P3] [--strength DEALS]\n"
               "  --mode      game code: 1 placement, 3 card count, 5 winner takes all (four\n"
               "              seats); 2, 4, 6 the same at two seats (seats 0 and 2)\n"
               "  --deck      52 cards, or 40 (no 3s, 4s, 5s; two-seat codes only)\n"
               "  --budget    search time per move in seconds (levels: 2, 4, 6)\n"
               "  --seats     policy per seat: search (the tree search) or first (the first\n"
               "              legal move); default search,first,search,first, at two\n"
               "              seats search at seat 0 and first at seat 2\n"
               "  --strength  plays DEALS seeded deals twice, the policies rotated over the\n"
               "              seats, and reports the search against the first legal move\n");
}

// strtol must consume the whole text: "12x" stops at the x and fails, and an empty text leaves end
// at its start. The output is written even when the result is false, so callers use it only on
// true.
bool parseInt(const char* text, long low, long high, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && value >= low && value <= high;
}

// Reads the arguments as pairs of flag and value; a repeated flag takes its last value. Each
// branch tests the flag together with its range, so a value out of range falls through to the last
// else and is refused like an unknown flag.
std::optional<Options> parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    // The index moves on to the value only after this test, so a flag at the end of the line is
    // refused before argv is read past its last argument.
    if (name == "--help" || i + 1 >= argc) return std::nullopt;
    const char* value = argv[++i];
    long number = 0;
    if (name == "--mode" && parseInt(value, 1, 6, number)) {
      options.gameMode = static_cast<int>(number);
    } else if (name == "--deck" && parseInt(value, 40, 52, number) &&
               (number == 40 || number == 52)) {
      options.deckCards = static_cast<int>(number);
    } else if (name == "--budget") {
      char* end = nullptr;
      const float seconds = std::strtof(value, &end);
      // strtof also accepts "nan". Writing the range as a negated test refuses it, because both
      // comparisons are false for NaN.
      if (end == value || *end != '\0' || !(seconds >= 0.0f && seconds <= 600.0f))
        return std::nullopt;
      options.budget = seconds;
    } else if (name == "--hands" && parseInt(value, 1, 1000000, number)) {
      options.hands = static_cast<int>(number);
    } else if (name == "--seed" && parseInt(value, 0, 4294967295L, number)) {
      options.seed = static_cast<std::uint32_t>(number);
    } else if (name == "--strength" && parseInt(value, 1, 1000000, number)) {
      options.strengthDeals = static_cast<int>(number);
    } else if (name == "--seats") {
      std::string_view list = value;
      for (int seat = 0; seat < 4; ++seat) {
        const std::size_t comma = list.find(',');
        const std::optional<Policy> policy = parsePolicy(list.substr(0, comma));
        // The first three names must be followed by a comma and the fourth must not.
        // "search,first" fails at seat 1 and a fifth name fails at seat 3, so four names are
        // needed even for a two-seat code, where those for seats 1 and 3 go unused.
        if (!policy || (seat < 3) != (comma != std::string_view::npos)) return std::nullopt;
        options.policies[seat] = *policy;
        options.policiesGiven = true;
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
      }
    } else {
      return std::nullopt;
    }
  }
  // Checked after the loop because --deck and --mode may come in either order.
  if (options.deckCards == 40 && options.gameMode % 2 != 0) {
    std::fprintf(stderr, "selfplay: the 40-card deck needs a two-seat code (2, 4 or 6)\n");
    return std::nullopt;
  }
  // Without this the defaults would put the search at both seats in play, 0 and 2, and leave
  // nothing to compare it with.
  if (!options.policiesGiven && options.gameMode % 2 == 0) options.policies[2] = Policy::FirstLegal;
  return options;
}

// A card is rank * 4 + suit and must lie in 0..51. Card 5 gives rank 5 / 4 = 1 and suit 5 % 4 = 1,
// printed "4c"; card 51 gives 12 and 3, printed "2h". An empty move is a pass.
std::string cardsText(const std::vector<int>& cards) {
  static constexpr std::string_view kRanks = "3456789TJQKA2";
  static constexpr std::string_view kSuits = "scdh";
  if (cards.empty()) return "pass";
  std::string text;
  for (const int card : cards) {
    if (!text.empty()) text += ' ';
    text += kRanks[card / 4];
    text += kSuits[card % 4];
  }
  return text;
}

// Odd game codes use all four seats, even codes only seats 0 and 2. The four-entry arrays keep
// their unused entries, so loops over seats filter with this.
bool isSeated(int gameMode, int seat) { return gameMode % 2 != 0 || seat % 2 == 0; }

// Figures of the moves and hands played, per seat and per policy.
struct Tally {
  std::array<int, 4> wins{};
  std::array<long, 4> points{};
  std::array<int, 4> handsSeated{};
  std::array<int, 2> policyWins{};
  std::array<long, 2> policyPoints{};
  // Counts a hand once for each seat the policy held. With the search at two of four seats, one
  // hand adds 2 here and at most 1 to its wins, so its win rate cannot pass 0.5.
  std::array<int, 2> policySeatHands{};
  int hands = 0;
  int luckyWins = 0;
  long searchedMoves = 0;
  long settledMoves = 0;  // search-policy moves settled by rule
  long iterations = 0;
  // -1 means that no move has been searched yet; printSummary shows that as 0.
  int minIterations = -1;
  int maxIterations = 0;
  long driverCorrections = 0;  // the driver replaced a move that broke the rules
  long workerCorrections = 0;  // the worker's accuracy check replaced the driver's move
};

// One hand's outcome.
struct HandResult {
  int winner = -1;  // the seat out first, or the seat of an instant win
  // Stays zero for an instant win, because playHand returns before any points are read.
  std::array<int, 4> points{};
};

// Plays one dealt hand on state to its end. Prints its deal and moves when verbose.
HandResult playHand(GameState& state, MonteCarloTreeSearch& search,
                    const std::array<Policy, 4>& policies, Tally& tally, bool verbose) {
  HandResult result;
  std::array<int, 4> bombPoints{};
  // The handler refers to bombPoints, a local of this call, so it must not fire after playHand
  // returns. The next hand on the same state binds a new handler here before its first move.
  state.bombScoreEvent = [&bombPoints, verbose](BombScore score) {
    if (verbose) {
      std::printf("    event: bomb by seat %d on seat %d, %d points\n", score.bomberSeat,
                  score.bombedSeat, score.points);
    }
    // A negative bombed seat leaves nobody to charge, so such a score is printed but not booked;
    // it would also index before the start of the array.
    if (score.bombedSeat < 0) return;
    // Each booked bomb sums to zero: 6 points by seat 2 on seat 0 add 6 to seat 2 and take 6 from
    // seat 0.
    bombPoints[score.bomberSeat] += score.points;
    bombPoints[score.bombedSeat] -= score.points;
  };
  if (verbose) {
    // Builds a handler for the events that carry only a seat. It keeps the bare pointer, which is
    // enough because the texts passed in are string literals.
    const auto seatEvent = [](const char* what) {
      return [what](int seat) { std::printf("    event: seat %d %s\n", seat, what); };
    };
    state.gameNewTurnEvent = [] { std::printf("    event: round over\n"); };
    state.handFinishedEvent = [] { std::printf("    event: hand over\n"); };
    state.firstWinEvent = seatEvent("out first");
    state.secondWinEvent = seatEvent("second");
    state.thirdWinEvent = seatEvent("third");
    state.lastWinEvent = seatEvent("last");
    state.playerDeathEvent = seatEvent("frozen with 13 cards");
    state.luckyWinEvent = [](int seat, std::vector<int> cards) {
      std::printf("    event: instant win of seat %d with %s\n", seat, cardsText(cards).c_str());
    };
    for (int seat = 0; seat < 4; ++seat) {
      if (!isSeated(state.gameMode, seat)) continue;
      std::printf("  seat %d (%s): %s\n", seat, policyName(policies[seat]),
                  cardsText(state.getPlayerCards(seat)).c_str());
    }
  }

  // Asked once, after the deal and before the first move. A seat other than -1 ends the hand here:
  // it is recorded as the winner, no move is played, and the tally of moves stays untouched.
  const int lucky = state.checkLuckyWin();
  if (lucky != -1) {
    state.LuckyWinGame();
    result.winner = lucky;
    ++tally.luckyWins;
    return result;
  }

  while (!state.isGameEnd()) {
    const int seat = state.getCurrentPlayerTurn();
    std::vector<int> move;
    std::string how = "first legal";
    if (policies[seat] == Policy::Search) {
      move = search.findBestMoveFor(&state);
      // The report describes the latest search, so its figures are taken before another seat
      // searches.
      const MonteCarloTreeSearch::MoveReport& report = search.getLastMoveReport();
      tally.driverCorrections += report.corrected;
      if (report.searched) {
        ++tally.searchedMoves;
        tally.iterations += report.iterations;
        // The first searched move sets the minimum whatever its size. Reports of 500, 300 and 800
        // iterations leave a minimum of 300 and a maximum of 800.
        if (tally.minIterations < 0 || report.iterations < tally.minIterations) {
          tally.minIterations = report.iterations;
        }
        tally.maxIterations = std::max(tally.maxIterations, report.iterations);
        how = "searched, " + std::to_string(report.iterations) + " iterations";
      } else {
        ++tally.settledMoves;
        how = "by rule";
      }
      if (report.corrected) how += ", corrected";
      // The table's worker checks the driver's result the same way.
      if (!state.isAccurateMove(move)) {
        ++tally.workerCorrections;
        // The refused move is dropped and the hand goes on with the move the other policy would
        // play, so a bad search result costs strength but does not stop the run.
        move = state.getRandomMoveForCurrentPlayer();
        how += ", refused";
      }
    } else {
      // This call supplies the first-legal policy, whatever its name suggests.
      move = state.getRandomMoveForCurrentPlayer();
    }
    if (verbose)
      std::printf("  seat %d plays %s (%s)\n", seat, cardsText(move).c_str(), how.c_str());
    // Both policies meet here, and the move is applied once. It is printed beforehand, so the
    // events it raises appear below it in the output.
    state.realGameMove(move);
  }
  result.winner = state.getWinner();
  for (int seat = 0; seat < 4; ++seat) {
    // Bomb points are added from the handler's own sums. A seat with -13 at the end of the hand, 0
    // for death cards and +6 from bombs gets -7.
    result.points[seat] =
        state.getPlayerEndGamePoint(seat) + state.getPlayerDeathCardPoint(seat) + bombPoints[seat];
  }
  return result;
}

// The policies passed in must be those the hand was really played with, which in strength mode are
// the rotated ones and not those in Options. An instant win counts as a win with 0 points.
void count(Tally& tally, int gameMode, const std::array<Policy, 4>& policies,
           const HandResult& hand) {
  ++tally.hands;
  for (int seat = 0; seat < 4; ++seat) {
    if (!isSeated(gameMode, seat)) continue;
    const int policy = static_cast<int>(policies[seat]);
    ++tally.handsSeated[seat];
    ++tally.policySeatHands[policy];
    tally.points[seat] += hand.points[seat];
    tally.policyPoints[policy] += hand.points[seat];
    if (hand.winner == seat) {
      ++tally.wins[seat];
      ++tally.policyWins[policy];
    }
  }
}

void printHandResult(int gameMode, const HandResult& hand) {
  std::printf("  winner: seat %d; points:", hand.winner);
  for (int seat = 0; seat < 4; ++seat) {
    if (isSeated(gameMode, seat)) std::printf(" seat %d %+d", seat, hand.points[seat]);
  }
  std::printf("\n");
}

// Averages over nothing print as 0, for example the iterations per searched move when no seat
// searches.
double ratio(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

// The per-seat lines label seats with the policies in Options, which holds only while these stay
// put; strength mode moves them between seats and therefore passes false.
void printSummary(const Options& options, const Tally& tally, bool bySeat) {
  std::printf("\nsummary: %d hands, game code %d, %d-card deck, budget %.3g s, seed %u\n",
              tally.hands, options.gameMode, options.deckCards, options.budget, options.seed);
  if (bySeat) {
    for (int seat = 0; seat < 4; ++seat) {
      if (!isSeated(options.gameMode, seat)) continue;
      std::printf("  seat %d %-6s wins %d, average points %+.3f\n", seat,
                  policyName(options.policies[seat]), tally.wins[seat],
                  ratio(static_cast<double>(tally.points[seat]), tally.handsSeated[seat]));
    }
  }
  for (const Policy policy : {Policy::Search, Policy::FirstLegal}) {
    const int index = static_cast<int>(policy);
    // A policy that held no seat gets no line.
    if (tally.policySeatHands[index] == 0) continue;
    std::printf(
        "  policy %-6s win rate %.3f (%d wins in %d seat-hands), average points %+.3f\n",
        policyName(policy), ratio(tally.policyWins[index], tally.policySeatHands[index]),
        tally.policyWins[index], tally.policySeatHands[index],
        ratio(static_cast<double>(tally.policyPoints[index]), tally.policySeatHands[index]));
  }
  std::printf("  instant wins: %d\n", tally.luckyWins);
  std::printf(
      "  search moves: %ld searched, %ld settled by rule; iterations per searched move: "
      "average %.1f, min %d, max %d\n",
      tally.searchedMoves, tally.settledMoves,
      ratio(static_cast<double>(tally.iterations), static_cast<double>(tally.searchedMoves)),
      std::max(tally.minIterations, 0), tally.maxIterations);
  std::printf(
      "  corrections: %ld moves breaking the rules replaced by the driver, %ld refused "
      "by the worker's check\n",
      tally.driverCorrections, tally.workerCorrections);
}

void prepare(GameState& state, const Options& options) {
  state.thinkTime = options.budget;
  // No table animates the moves, so a move settled by rule is handed over at once.
  state.minThinkTime = 0.0f;
}

void dealSeeded(GameState& state, const Options& options, std::uint32_t dealSeed) {
  // The shuffle source is static, so it serves every GameState until replaced. The seed is
  // captured by value, and dealing twice with one seed gives the same cards, on which strength
  // mode relies.
  GameState::setShuffleSource([dealSeed](DeckOfCards& deck) { deck.shuffleDeckOfCards(dealSeed); });
  // No favour for seat 0: no deal help, and instant-win hands stay where they fall.
  state.NewGame(options.gameMode, options.deckCards == 40 ? 1 : 0, false, true);
  // The body is empty because the call itself advances the deal; -1 says that no seat is left to
  // receive a card.
  while (state.getNextDealCardPlayer() != -1) {
  }
}

// Hands in a row at one table, as the table scene plays them.
void playTable(const Options& options) {
  GameState state;
  MonteCarloTreeSearch search;
  Tally tally;
  for (int hand = 0; hand < options.hands; ++hand) {
    prepare(state, options);
    // The unsigned sum wraps, so a seed of 4294967295 is followed by 0 for the second hand.
    dealSeeded(state, options, options.seed + static_cast<std::uint32_t>(hand));
    std::printf("hand %d (game code %d, seat %d starts)\n", hand + 1, options.gameMode,
                state.getCurrentPlayerTurn());
    const HandResult result = playHand(state, search, options.policies, tally, true);
    printHandResult(options.gameMode, result);
    count(tally, options.gameMode, options.policies, result);
    // The card rules' memo tables belong to the shared helper and would otherwise carry over into
    // the next hand.
    CardHelper::sharedCardHelper()->resetHistories();
  }
  printSummary(options, tally, true);
}

// Every deal is the first hand of a fresh table, played once with the given policies and
// once with each policy moved on to the next seated seat.
void playStrength(const Options& options) {
  Tally tally;
  const std::vector<int> seats =
      options.gameMode % 2 != 0 ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{0, 2};
  for (int deal = 0; deal < options.strengthDeals; ++deal) {
    for (int rotation = 0; rotation < 2; ++rotation) {
      std::array<Policy, 4> policies = options.policies;
      for (std::size_t i = 0; i < seats.size(); ++i) {
        // Rotation 0 leaves the policies as given. Rotation 1 gives each seat's policy to the next
        // seat in the list, the last one wrapping to the first: search, first, search, first
        // becomes first, search, first, search. At two seats it is a swap.
        policies[seats[(i + rotation) % seats.size()]] = options.policies[seats[i]];
      }
      // A new state and search for each rotation keep the second playing of a deal from starting
      // with what the first one left behind.
      GameState state;
      MonteCarloTreeSearch search;
      prepare(state, options);
      dealSeeded(state, options, options.seed + static_cast<std::uint32_t>(deal));
      const HandResult result = playHand(state, search, policies, tally, false);
      count(tally, options.gameMode, policies, result);
      std::printf("deal %d, rotation %d:", deal + 1, rotation);
      for (const int seat : seats) std::printf(" %s", policyName(policies[seat]));
      printHandResult(options.gameMode, result);
      CardHelper::sharedCardHelper()->resetHistories();
    }
  }
  printSummary(options, tally, false);
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parseOptions(argc, argv);
  if (!options) {
    printUsage();
    // parseOptions answers nullopt for a request for help and for a mistake alike. Only --help as
    // the sole argument exits with 0.
    return argc == 2 && std::string_view(argv[1]) == "--help" ? 0 : 2;
  }
  // Separate from the seeds of the deals: this engine is seeded once for the run and not again for
  // each hand.
  GameState::g.seed(options->seed);
  if (options->strengthDeals > 0) {
    playStrength(*options);
  } else {
    playTable(*options);
  }
  return 0;
}
