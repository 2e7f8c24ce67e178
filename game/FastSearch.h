#pragma once

// The tree search of MonteCarloTreeSearch made fast while keeping its results exact: hands
// and tables as 52-bit masks in a compact state without logs or events, and per-search
// caches of what the card rules answered. A node's children sit in one contiguous block of
// slots holding what selection reads (visits, wins, where their own children are); the rest
// of a node lies in a pool of details. Every pool grows by fixed-size chunks that never
// move, and restart() keeps them for the next search, so a search neither copies nor frees
// what it built. A lead's legal moves come from GameState::getAllLegalMoves itself, cached per seat, hand and mandatory
// card; a follow's are derived as getAllLegalMoves derives them, from the hand's
// GetAllMoves lists (cached per seat and hand) and the beat rule on each move's type, size
// and top card. A list missing from a cache is asked of the card rules at the moment the
// reference search would first ask for it, so their memo tables receive the same records
// in the same order; asking again would only hit those records, which is what the caches
// skip. Playouts draw from GameState::g exactly as GameState::playRandomGame does and
// offer won lines to GameHistories, built only when they could be kept. Built on a root
// MTCTNode by the search driver, used on its worker thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/Turn.h"
#include "game/GameState.h"
#include "game/MTCTNode.h"
#include "rules/ChunkedArray.h"
#include "rules/CardSetsType.h"
#include "rules/SegmentedMap.h"

class FastSearch {
 public:
  // Whether the state can be searched with masks: four seat records, a searching seat
  // and a seat to move in 0..3, hands and table of distinct card ids 0..51 in ascending
  // order, points within the compact state's range. Otherwise the reference search runs.
  static bool supports(const GameState& state);

  // Starts a tree at root (its state and legal moves; root must be a fresh root that
  // supports() accepts and offers at least one move). byteCap 0 means no cap; otherwise
  // the search's pools and the card rules' memo tables together never pass it.
  FastSearch(const MTCTNode& root, std::size_t byteCap);
  FastSearch(const FastSearch&) = delete;
  FastSearch& operator=(const FastSearch&) = delete;

  // Forgets the tree and starts a new one at root, keeping every chunk for reuse; the
  // chunks the new tree does not refill are freed once it would otherwise stop at the cap,
  // so it stops where a fresh tree would.
  void restart(const MTCTNode& root, std::size_t byteCap);

  // One iteration: selection, expansion, playout, back-propagation; false, doing nothing,
  // once the next chunk one iteration may need would not fit under the cap. An iteration
  // that fails to allocate (std::bad_alloc) leaves the tree as it was before it, and the
  // search stops there as at the cap.
  bool runIteration();
  // Up to count iterations; returns how many ran.
  int runIterations(int count);

  // Whether CardHelper::getAllBombs finds a bomb in the hand (a mask of card ids).
  static bool holdsBomb(std::uint64_t hand);

  // Whether the next chunk one iteration may need would not fit under the cap with the
  // chunks held now, or an allocation has failed.
  bool isTreeFull() const;
  std::size_t getNodeCount() const { return details.size(); }
  // Every chunk the search's pools hold, in use or kept for reuse, in bytes.
  std::size_t getTreeBytes() const;
  // The counters of the root's children built so far, in move order.
  std::vector<MTCTNode::Statistics> rootChildStatistics() const;

  // What selection reads of a node, in its parent's block of children.
  struct Slot {
    std::int32_t realPlayed;
    std::int32_t winCount;
    std::uint32_t firstChild;  // slot of the first child; kNone until the first expansion
    std::uint16_t childCount;
    std::uint16_t moveCount;  // 0: the hand is over here
    std::uint32_t detail;     // details index; the node is built once its slot is reached
  };
  // The index of the first child with the strictly greatest upper-confidence value, as
  // MTCTNode::getBestChildren chooses; logVisits is the log of the parent's visits. The
  // first form takes two children at a time where the processor has packed double
  // arithmetic, the second one at a time; both give the same index.
  static std::uint32_t bestChild(const Slot* children, std::uint32_t count, double logVisits);
  static std::uint32_t bestChildOneByOne(const Slot* children, std::uint32_t count,
                                         double logVisits);

 private:
  static constexpr std::uint32_t kNone = 0xffffffffu;
  static constexpr std::uint32_t kPass = 0;  // movePool index of the empty move

  // A move as the search applies it: its cards as a mask, where its card ids live in the
  // card pool (in the order the card rules listed them; kNone: the ascending cards of
  // the mask) and what the beat rule reads of it.
  struct Move {
    std::uint64_t mask = 0;
    std::uint32_t cardsOffset = 0;
    std::uint8_t cardCount = 0;
    std::uint8_t type = 0;       // its CardSetsType
    std::int8_t topCard = -1;    // its highest card id
    std::int8_t firstCard = -1;  // its first card id
  };

  // What a search copy of GameState holds that the search reads.
  struct State {
    std::uint64_t hands[4] = {};
    Move table;  // cardCount 0: the seat to move leads
    std::int16_t endGamePoint[4] = {};
    std::int8_t playerState[4] = {};
    std::int8_t currentPlayerTurn = -1;
    std::int8_t finishedPlayer = -1;
    std::int8_t winner = -1;
    std::int8_t mandatoryCard = -1;
    bool handOver = false;
  };

  static constexpr std::uint16_t kUnordered = 0xffff;
  // A range of the move pool, and its bombs at the end when the list is ordered: every move
  // that is not a bomb comes before every bomb, by rising top card (the order in which
  // CardHelper::GetAllMoves lists a hand). kUnordered: not known to be so.
  struct MoveSpan {
    std::uint32_t first = 0;
    std::uint16_t count = 0;
    std::uint16_t bombTail = kUnordered;
  };

  // The lists of one leading seat and hand: the legal moves (once asked for), the
  // playout's candidates derived from them, the legal moves as a node list (once a node
  // needs them), and whether the whole hand is one set.
  struct LeadEntry {
    std::uint32_t moveList = kNone;  // moveLists index
    std::uint32_t candidatesFirst = 0;
    std::uint32_t nodeList = kNone;  // listPool index
    std::uint16_t candidatesCount = 0;
    std::int8_t wholeHandType = -1;  // CardSetsType of the whole hand; -1 not yet known
  };

  // GetAllMoves of one seat and hand, without and with the moves that break bombs
  // (first kNone: not yet asked for).
  struct HandEntry {
    MoveSpan moves{kNone, 0};
    MoveSpan brokenMoves{kNone, 0};
  };

  // What a playout remembers of a seat's hand until the seat plays.
  struct SeatLists {
    MoveSpan moves{kNone, 0};
  };

  static_assert(sizeof(Slot) == 20);

  // The rest of a node.
  struct Detail {
    State state;
    std::uint32_t listFirst;  // listPool index of its legal moves
  };
  static_assert(sizeof(Detail) <= 80);

  void startTree(const MTCTNode& root);
  std::uint32_t selection();
  // Frees one chunk kept from an earlier tree that this one does not use, from the pool that
  // keeps the most; false when none is left.
  bool releaseKeptChunk();
  // std::log of a visit count, remembered for the counts below kLogTableSize.
  double logOf(std::int32_t visits);
  std::uint32_t expand(std::uint32_t slot);
  // The winner of one playout from the node; point: the searching seat's points at its end.
  int simulate(std::uint32_t slot, int& point);
  void backpropagation(int winnerSeat, int point);
  int playout(State& state);
  void offerLine(int playoutMoves);

  void applyMove(State& state, const Move& move) const;
  bool checkGameEnd(State& state) const;
  bool checkFirstOutEnd(State& state) const;
  bool checkPlacementEnd(State& state) const;

  // The legal moves of the seat to move as a node list (listPool index), as
  // GameState::getAllLegalMoves lists them: a lead's through getAllLegalMoves itself
  // (cached per seat, hand and mandatory card), a follow's from the hand's cached move
  // lists and the beat rule.
  std::uint32_t legalMoves(const State& state, std::uint16_t& count);
  LeadEntry& leadEntry(const State& state);
  std::uint32_t leadMoves(const State& state);
  // A follow's beating moves (movePool indices) in list order, the bomb-breaking moves when
  // nothing else beats. lists, when given, remembers what each seat's hand answered.
  void beatingMoves(const State& state, std::vector<std::uint32_t>& beating,
                    SeatLists* lists = nullptr);
  // The seat to move's GetAllMoves list without the moves that break bombs.
  MoveSpan seatMoves(const State& state, SeatLists* lists);
  void appendBeating(const Move& table, MoveSpan listed, std::vector<std::uint32_t>& beating);
  // The last of the beating moves (the pass when there is none), found from the back.
  Move lastBeatingMove(const State& state, SeatLists* lists);
  // The bombs at the end of an ordered list of count moves from first, or kUnordered.
  std::uint16_t bombTailOf(std::uint32_t first, std::uint32_t count) const;
  // movePool index of the last move of listed that beats table; kNone for none.
  std::uint32_t lastBeating(const Move& table, MoveSpan listed) const;
  // A move's type and size, whether it is a bomb, and its top card in the high byte, as
  // appendBeating compares them (a move of the table's type and size beats it with a higher
  // top card; only a move of another type and size that is a bomb may beat it otherwise).
  static std::uint32_t beatClassOf(const Move& move);
  static constexpr std::uint32_t kBeatClassMask = 0xffff;
  static constexpr std::uint32_t kBombClass = 0x10000;
  static constexpr unsigned kTopShift = 24;
  // Whether a seat that follows with this many beating moves may pass.
  bool mayPass(const State& state, const std::vector<std::uint32_t>& beating) const;
  HandEntry& handEntry(int seat, std::uint64_t hand);
  MoveSpan handMoves(int seat, std::uint64_t hand, bool breakBombs);
  static bool beats(const Move& table, const Move& move);
  // A moveLists index for moves appended to the move pool in one run.
  std::uint32_t addMoveList(const MoveList& moves);
  std::uint32_t addMoveList(const std::vector<Move>& moves);
  // A listPool run naming the moves from first.
  std::uint32_t addNodeList(const std::uint32_t* moves, std::uint32_t count);
  Move poolMove(const CardSet& cards);
  // The whole hand as one move of the given CardSetsType.
  static Move wholeHandMove(std::uint64_t hand, std::uint8_t type);
  CardSet cardsOf(const Move& move) const;

  GameState scratch;  // the root state, on which missing lists are computed
  std::vector<Turn> rootPath;
  int searchingSeat = 0;
  int gameMode = 1;
  std::size_t byteCap = 0;
  bool allocationFailed = false;  // an iteration could not allocate: the search is over

  // Chunk sizes: each pool grows by at most one chunk in an iteration, so the cap is kept
  // by leaving room for one more chunk of each before every iteration.
  ChunkedArray<Slot, 15> slots;  // the root's slot is 0
  ChunkedArray<Detail, 12> details;
  ChunkedArray<std::int8_t, 18> cardPool;
  ChunkedArray<Move, 14> movePool;
  ChunkedArray<std::uint32_t, 14> beatClasses;  // beatClassOf of each movePool entry
  ChunkedArray<MoveSpan, 14> moveLists;
  ChunkedArray<std::uint32_t, 16> listPool;  // node lists: movePool indices
  SegmentedMap<LeadEntry> leadIndex;         // (hand, seat and mandatory card) -> lead lists
  SegmentedMap<HandEntry> handIndex;         // (hand, seat) -> GetAllMoves lists

  // What only the root's children keep: the counters besides visits and wins.
  struct RootChild {
    std::int32_t rewardPoint = 0;
    std::int32_t maxPointOfWin = 0;
    std::int32_t minPointOfLoss = 0;
  };
  std::vector<RootChild> rootChildren;

  static constexpr std::size_t kLogTableSize = std::size_t{1} << 16;
  std::vector<double> logTable;

  // The slots from the root to the node of the current iteration.
  std::vector<std::uint32_t> path;
  std::vector<std::uint32_t> beatingBuffer;
  std::vector<std::uint32_t> candidateBuffer;
  std::vector<Move> moveBuffer;
  // The playout's moves and seats, reused by every playout.
  std::vector<Move> playoutMoves;
  std::vector<std::int8_t> playoutSeats;
};
