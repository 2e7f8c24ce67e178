#pragma once

// The tree search of MonteCarloTreeSearch made fast while keeping its results exact: hands
// and tables as 52-bit masks in a compact state without logs or events, nodes in an arena
// linked by index, and a per-search cache of the legal-move lists keyed by what
// GameState::getAllLegalMoves reads. A list missing from the cache is computed through
// getAllLegalMoves itself, at the moment the reference search would first ask for it, so
// the card rules' memo tables receive the same records in the same order; asking again
// would only hit those records, which is what the cache skips. Playouts draw from
// GameState::g exactly as GameState::playRandomGame does and offer won lines to
// GameHistories. Built on a root MTCTNode by the search driver, used on its worker thread
// only, freed once the root's children carry its statistics.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "game/GameState.h"
#include "game/MTCTNode.h"
#include "game/Turn.h"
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
  // card pool (in the order the card rules listed them) and the table key it leaves.
  struct Move {
    std::uint64_t mask = 0;
    std::uint32_t cardsOffset = 0;
    std::uint16_t cardCount = 0;
    std::uint16_t tableTag = 0;  // 0: the cards are ascending; else an interned order
  };

  // What a search copy of GameState holds that the search reads.
  struct State {
    std::uint64_t hands[4] = {};
    std::uint64_t table = 0;
    std::uint16_t tableTag = 0;  // as Move::tableTag
    std::int32_t endGamePoint[4] = {};
    std::int8_t playerState[4] = {};
    std::int8_t currentPlayerTurn = -1;
    std::int8_t finishedPlayer = -1;
    std::int8_t winner = -1;
    std::int8_t mandatoryCard = -1;
    bool handOver = false;
  };

  // One cached legal-move list and the playout's candidates derived from it.
  struct MoveListEntry {
    std::uint32_t firstMove = 0;
    std::uint32_t moveCount = 0;
    std::uint32_t firstCandidate = 0;
    std::uint32_t candidateCount = 0;
  };

  struct Node {
    State state;
    std::uint32_t parent = kNone;
    std::uint32_t firstChild = kNone;
    std::uint32_t lastChild = kNone;
    std::uint32_t nextSibling = kNone;
    std::uint32_t moveList = kNone;  // kNone: the hand is over here
    std::uint32_t moveIndex = 0;     // index of this node's move in the parent's list
    std::uint32_t childCount = 0;
    std::int32_t realPlayed = 0;
    std::int32_t winCount = 0;
    std::int32_t rewardPoint = 0;
    std::int32_t maxPointOfWin = 0;
    std::int32_t minPointOfLoss = 0;
  };

  // Open-addressing map from a two-word key to a 32-bit value.
  class KeyMap {
   public:
    KeyMap();
    std::uint32_t find(std::uint64_t a, std::uint64_t b) const;
    void insert(std::uint64_t a, std::uint64_t b, std::uint32_t value);
    std::size_t bytes() const { return slots.size() * sizeof(Slot); }

   private:
    struct Slot {
      std::uint64_t a = 0;
      std::uint64_t b = 0;
      std::uint32_t value = kNone;
    };
    std::vector<Slot> slots;
    std::size_t used = 0;
    std::size_t slotOf(std::uint64_t a, std::uint64_t b) const;
    void grow();
  };

  Node& node(std::uint32_t index) { return blocks[index >> kBlockBits][index & kBlockMask]; }
  const Node& node(std::uint32_t index) const {
    return blocks[index >> kBlockBits][index & kBlockMask];
  }
  std::uint32_t newNode();

  std::uint32_t selection();
  std::uint32_t expand(std::uint32_t index);
  int simulate(std::uint32_t index);
  void backpropagation(std::uint32_t index, int winnerSeat, int point);
  int playout(State& state);
  void offerLine(std::uint32_t index, int playoutMoves);

  void applyMove(State& state, const Move& move) const;
  bool checkGameEnd(State& state) const;
  bool checkFirstOutEnd(State& state) const;
  bool checkPlacementEnd(State& state) const;
  int lossPoints(int cardsLeft) const;

  // The cached list of the seat to move, computed through getAllLegalMoves when missing.
  std::uint32_t moveListOf(const State& state);
  // The list of a seat that follows, derived as getAllLegalMoves derives it from the
  // hand's move lists, which are asked of the card rules once each.
  MoveList followingMoves(const State& state);
  // GetAllMoves(seat, hand, breakBombs, false) as a moveLists index; a moveLists entry
  // without candidates.
  std::uint32_t handMoves(int seat, std::uint64_t hand, bool breakBombs);
  bool holdsBomb(std::uint64_t hand);
  bool beats(const State& state, const Move& move);
  CardSet tableCards(const State& state) const;
  std::uint32_t addMoveList(const State& state, const MoveList& moves);
  std::uint32_t addMoves(const MoveList& moves);
  Move poolMove(const CardSet& cards);
  Move wholeHandMove(std::uint64_t hand) const;
  bool isWholeHandPlayable(std::uint64_t hand);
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

  std::vector<int> cardPool;
  std::vector<Move> movePool;
  std::vector<Move> candidatePool;
  std::vector<MoveListEntry> moveLists;
  KeyMap moveListIndex;  // (hand and seat, table and mandatory card) -> moveLists index
  // Pure card-rule answers and the hands' move lists, keyed by masks with a tag word.
  KeyMap wholeHandIndex;  // hand -> 1 when the whole hand is one playable set, else 0
  KeyMap handMovesIndex;  // (hand, seat and breakBombs) -> moveLists index
  KeyMap bombIndex;       // hand -> 1 when it holds a bomb
  KeyMap beatIndex;       // (table, move) -> 1 when the move beats the table
  std::map<CardSet, std::uint16_t> tableTags;  // card orders that are not ascending
  std::vector<Move> taggedTables;              // the move of tag t at index t - 1

  // The playout's moves and seats, reused by every playout.
  std::vector<Move> playoutMoves;
  std::vector<std::int8_t> playoutSeats;
};
