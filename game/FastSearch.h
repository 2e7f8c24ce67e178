#pragma once

// The tree search of MonteCarloTreeSearch made fast while keeping its results exact: hands
// and tables as 52-bit masks in a compact state without logs or events, nodes in an arena
// linked by index, and per-search caches of what the card rules answered. A lead's legal
// moves come from GameState::getAllLegalMoves itself, cached per seat, hand and mandatory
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
#include <memory>
#include <vector>

#include "foundation/Turn.h"
#include "game/GameState.h"
#include "game/MTCTNode.h"
#include "rules/CardSetsType.h"

class FastSearch {
 public:
  // Whether the state can be searched with masks: four seat records, a searching seat
  // and a seat to move in 0..3, hands and table of distinct card ids 0..51 in ascending
  // order. Otherwise the reference search runs.
  static bool supports(const GameState& state);

  // Starts a tree at root (its state and legal moves; root must be a fresh root that
  // supports() accepts and offers at least one move). treeByteCap 0 means no cap.
  FastSearch(const MTCTNode& root, std::size_t treeByteCap);
  ~FastSearch();
  FastSearch(const FastSearch&) = delete;
  FastSearch& operator=(const FastSearch&) = delete;

  // One iteration: selection, expansion, playout, back-propagation; false, doing nothing,
  // once the tree has reached its cap.
  bool runIteration();
  // Up to count iterations; returns how many ran.
  int runIterations(int count);

  bool isTreeFull() const { return treeByteCap != 0 && getTreeBytes() >= treeByteCap; }
  std::size_t getNodeCount() const { return nodeCount; }
  // The arena's nodes and the cached move lists, in bytes.
  std::size_t getTreeBytes() const;
  // The counters of the root's children built so far, in move order.
  std::vector<MTCTNode::Statistics> rootChildStatistics() const;

 private:
  static constexpr std::uint32_t kNone = 0xffffffffu;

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
    std::int32_t endGamePoint[4] = {};
    std::int8_t playerState[4] = {};
    std::int8_t currentPlayerTurn = -1;
    std::int8_t finishedPlayer = -1;
    std::int8_t winner = -1;
    std::int8_t mandatoryCard = -1;
    bool handOver = false;
  };

  // A range of the move pool.
  struct MoveSpan {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };

  // The lists of one leading seat and hand: the legal moves (once asked for) and the
  // playout's candidates derived from them, and whether the whole hand is one set.
  struct LeadEntry {
    std::uint32_t moveList = kNone;
    MoveSpan candidates;
    std::int8_t wholeHandType = -1;  // CardSetsType of the whole hand; -1 not yet known
  };

  // GetAllMoves of one seat and hand, without and with the moves that break bombs.
  struct HandEntry {
    std::uint32_t moves = kNone;
    std::uint32_t brokenMoves = kNone;
    std::int8_t holdsBomb = -1;  // -1 not yet known
  };

  struct Node {
    State state;
    std::uint32_t parent = kNone;
    std::uint32_t firstChild = kNone;
    std::uint32_t lastChild = kNone;
    std::uint32_t nextSibling = kNone;
    std::uint32_t moveList = kNone;  // kNone: the hand is over here
    std::uint16_t moveCount = 0;     // moves of moveList
    std::uint16_t childCount = 0;
    std::uint16_t moveIndex = 0;  // index of this node's move in the parent's list
    std::int32_t realPlayed = 0;
    std::int32_t winCount = 0;
    std::int32_t rewardPoint = 0;
    std::int32_t maxPointOfWin = 0;
    std::int32_t minPointOfLoss = 0;
  };

  // Open-addressing map from a two-word key to a value.
  template <typename Value>
  class KeyMap {
   public:
    KeyMap() : slots(1024) {}
    // The value of the key, inserted as Value{} when missing. Valid until the next call.
    Value& operator()(std::uint64_t a, std::uint64_t b);
    std::size_t bytes() const { return slots.size() * sizeof(Slot); }

   private:
    struct Slot {
      std::uint64_t a = 0;
      std::uint64_t b = 0;
      bool used = false;
      Value value{};
    };
    std::vector<Slot> slots;
    std::size_t used = 0;
    std::size_t slotOf(std::uint64_t a, std::uint64_t b) const;
  };

  Node& node(std::uint32_t index) { return blocks[index >> kBlockBits][index & kBlockMask]; }
  const Node& node(std::uint32_t index) const {
    return blocks[index >> kBlockBits][index & kBlockMask];
  }
  std::uint32_t newNode();

  std::uint32_t selection();
  // std::log of a visit count, remembered for the counts below kLogTableSize.
  double logOf(std::int32_t visits);
  std::uint32_t expand(std::uint32_t index);
  int simulate(std::uint32_t index);
  void backpropagation(std::uint32_t index, int winnerSeat, int point);
  int playout(State& state);
  void offerLine(std::uint32_t index, int playoutMoves);

  void applyMove(State& state, const Move& move) const;
  bool checkGameEnd(State& state) const;
  bool checkFirstOutEnd(State& state) const;
  bool checkPlacementEnd(State& state) const;

  // The legal moves of the seat to move, as GameState::getAllLegalMoves lists them: a
  // lead's through getAllLegalMoves itself (cached per seat, hand and mandatory card), a
  // follow's from the hand's cached move lists and the beat rule.
  std::uint32_t legalMoves(const State& state);
  LeadEntry& leadEntry(const State& state);
  std::uint32_t leadMoves(const State& state);
  // A follow's beating moves in list order, the bomb-breaking moves when nothing else beats.
  // handListOfSeat, when given, remembers each seat's list for its current hand.
  void beatingMoves(const State& state, std::vector<Move>& beating,
                    std::uint32_t* handListOfSeat = nullptr);
  void appendBeating(const Move& table, MoveSpan listed, std::vector<Move>& beating);
  // The last of the beating moves (the pass when there is none), found from the back.
  Move lastBeatingMove(const State& state, std::uint32_t* handListOfSeat);
  // movePool index of the last move of listed that beats table; kNone for none.
  std::uint32_t lastBeating(const Move& table, MoveSpan listed) const;
  // A move's type and size, and whether it is a bomb, as appendBeating compares them.
  static std::uint32_t beatClassOf(const Move& move);
  static constexpr std::uint32_t kBeatClassMask = 0xffff;
  static constexpr std::uint32_t kBombClass = 0x10000;
  void pushMove(const Move& move);
  // Whether a seat that follows with these beating moves may pass.
  bool mayPass(const State& state, const std::vector<Move>& beating) const;
  HandEntry& handEntry(int seat, std::uint64_t hand);
  std::uint32_t handMoves(int seat, std::uint64_t hand, bool breakBombs);
  static bool beats(const Move& table, const Move& move);
  std::uint32_t addMoveList(const MoveList& moves);
  std::uint32_t addMoveList(const std::vector<Move>& moves);
  Move poolMove(const CardSet& cards);
  // The whole hand as one move of the given CardSetsType.
  static Move wholeHandMove(std::uint64_t hand, std::uint8_t type);
  CardSet cardsOf(const Move& move) const;

  static constexpr unsigned kBlockBits = 12;
  static constexpr std::uint32_t kBlockMask = (1u << kBlockBits) - 1;

  GameState scratch;  // the root state, on which missing lists are computed
  std::vector<Turn> rootPath;
  int searchingSeat = 0;
  int gameMode = 1;
  std::size_t treeByteCap = 0;

  std::vector<std::unique_ptr<Node[]>> blocks;
  std::uint32_t nodeCount = 0;
  std::uint32_t root = kNone;

  std::vector<std::int8_t> cardPool;
  std::vector<Move> movePool;
  std::vector<std::uint32_t> beatClasses;  // beatClassOf of each movePool entry
  std::vector<MoveSpan> moveLists;
  KeyMap<LeadEntry> leadIndex;  // (hand, seat and mandatory card) -> lists of a lead
  KeyMap<HandEntry> handIndex;  // (hand, seat) -> GetAllMoves lists

  static constexpr std::size_t kLogTableSize = std::size_t{1} << 16;
  std::vector<double> logTable;

  std::vector<Move> beatingBuffer;
  std::vector<Move> candidateBuffer;
  // The playout's moves and seats, reused by every playout.
  std::vector<Move> playoutMoves;
  std::vector<std::int8_t> playoutSeats;
};
