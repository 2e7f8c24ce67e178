#pragma once

// One node of the computer players' search tree: a whole copy of the hand state after the
// node's move, the legal moves there, the children built so far (children[i] plays
// legalMoves[i]) and the searching seat's playout statistics. A node owns its children;
// its parent pointer does not own. Built, searched and freed by `MonteCarloTreeSearch` on
// the search's worker thread only.

#include <cstddef>
#include <memory>
#include <vector>

#include "game/GameState.h"
#include "rules/CardSetsType.h"

class MTCTNode {
 public:
  // The counters of a node, as the final move choice and the tests read and set them.
  struct Statistics {
    int realPlayed = 0;      // playouts counted through the node (visits)
    int winCount = 0;        // how many of them the searching seat won
    int rewardPoint = 0;     // the searching seat's points at the end of the node's last playout
    int maxPointOfWin = 0;   // largest point value counted through the node; never below 0
    int minPointOfLoss = 0;  // smallest point value counted through the node; never above 0

    bool operator==(const Statistics&) const = default;
  };

  // Root: a copy of the state with its winner reset, and the legal moves of the seat to move.
  explicit MTCTNode(GameState rootState);
  // Child: the parent's state copy with move applied; no legal moves when the hand is over.
  MTCTNode(GameState parentState, const CardSet& move, MTCTNode* parent);
  ~MTCTNode();
  MTCTNode(const MTCTNode&) = delete;
  MTCTNode& operator=(const MTCTNode&) = delete;

  // Test seam: a root over `rootState` offering `moves` (in place of its legal moves), whose
  // first statistics.size() moves have a child each, built by playing the move on a copy of
  // the state and holding the given counters. Every move must be playable there, and
  // statistics may not outnumber moves.
  static std::unique_ptr<MTCTNode> makeRoot(const GameState& rootState, const MoveList& moves,
                                            const std::vector<Statistics>& statistics);

  // Gives a root without children its first statistics.size() children, each built by
  // playing its move on a copy of the state and holding the given counters, and the
  // root the counters of every playout counted by them. This is how a search run outside
  // the node tree hands its result to the move choice.
  void attachChildren(const std::vector<Statistics>& statistics);

  bool isFullyExpanded() const { return children.size() == legalMoves.size(); }
  bool isLeaf() const { return children.empty(); }
  MTCTNode* getParent() const { return parent; }
  bool hasParent() const { return parent != nullptr; }

  // w/n + 1.42 * sqrt(ln(N)/n) with n, w this node's visits and wins and N its parent's
  // visits; 0 for an unvisited node. A root has no exploration term.
  double getUCT() const;
  // The first child with the strictly greatest getUCT(). Only on a node with children.
  MTCTNode* getBestChildren() const;
  // Builds and returns the child of the next unexpanded move; this node once fully expanded.
  MTCTNode* expand();
  // The winner seat of one random playout from this node (none when the hand is over here);
  // sets rewardPoint to the searching seat's points at its end.
  int simulate();
  // Counts one playout through this node: its winner and the searching seat's points.
  void update(int winnerSeat, int point);
  int getRewardPoint() const { return rewardPoint; }
  void debugChildren() const {}

  const GameState& getState() const { return state; }
  const MoveList& getLegalMoves() const { return legalMoves; }
  std::size_t getChildCount() const { return children.size(); }
  MTCTNode* getChild(std::size_t index) const { return children[index].get(); }
  Statistics getStatistics() const;
  void setStatistics(const Statistics& statistics);
  // Estimated bytes this node holds: the node itself, its state's and its move lists' heap
  // blocks, and room for one child pointer per legal move. Fixed when the node is built.
  std::size_t getNodeBytes() const { return nodeBytes; }

  // Node statistics and pickers (MTCTNodeStatistics.cpp). Read-only; pickers keep the
  // lowest position on ties.

  int getRealPlayed() const { return realPlayed; }
  // winCount / realPlayed in double; 0 for an unvisited node.
  double getWP() const;
  double getMaxPointOfWin() const { return maxPointOfWin; }
  double getMinPointOfLoss() const { return minPointOfLoss; }
  // Index of the child with the highest getMinPointOfLoss(); 0 without children.
  int getBestMoveInLossState() const;
  // Whether playing move would leave more low singles (one card of a ten or lower) in the
  // seat's plan of hand than it holds now.
  bool isMoreBadSingles(int seat, const CardSet& hand, const CardSet& move) const;
  // The move of the most visited child; legalMoves[0] without children (empty without moves).
  CardSet getMostVisitedMove() const;
  // Among the children with getWP() >= 0.975f, the move of the one with the highest
  // getMaxPointOfWin() above floor; legalMoves[0] when none qualifies (empty without moves).
  CardSet getBestMoveInWinState(double floor) const;
  MoveList getAllowedMoves() const { return legalMoves; }
  // The longest move when the seat leads, else the move with the highest top card.
  CardSet greedySelectMove() const;
  CardSet getMoveWithMaxLenght() const;
  // The non-empty move with the highest last card, starting from legalMoves[0].
  CardSet getMoveWithMaxCard() const;
  CardSet winningSelectMove() const { return {}; }

  // Move choice (MTCTNodeChoice.cpp).

  // The searching seat's move at this root (empty = pass), chosen from the children's
  // statistics, tests on the seat's hand and the winning-line proposal patternMove, which
  // fromRealWin says came from a line that survived the replay. Removes root entries on
  // the way (a move together with its child). Once per search, after its last iteration.
  CardSet getBestMove(CardSet patternMove, bool fromRealWin);
  friend class BestMoveChoice;

 private:
  std::size_t estimateBytes() const;

  GameState state;                                  // the position after this node's move
  MTCTNode* parent = nullptr;                       // not owning; null at the root
  MoveList legalMoves;                              // fixed when built; empty once the hand is over
  std::vector<std::unique_ptr<MTCTNode>> children;  // children[i] plays legalMoves[i]
  int realPlayed = 0;
  int winCount = 0;
  int rewardPoint = 0;
  int maxPointOfWin = 0;
  int minPointOfLoss = 0;
  std::size_t nodeBytes = 0;
};
