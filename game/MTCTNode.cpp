/*
 * Grows a search tree over copied hand states and keeps the playout counters that steer it. A
 * constructor plays a move on its own copy of the parent's state and lists the replies; expand
 * adds such children in list order, simulate plays the hand out at random, and update records the
 * result that getUCT and getBestChildren read on the next descent. A result travels in two parts:
 * simulate returns the winner but leaves the points in rewardPoint, so they must be read before
 * the node is simulated again.
 */
#include "game/MTCTNode.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace {

constexpr double kExploration = 1.42;
// What the allocator adds to each heap block, roughly; part of the tree's size estimate.
constexpr std::size_t kBlockOverhead = 16;

template <typename T>
std::size_t blockBytes(const std::vector<T>& v) {
  // Uses capacity, since that is what the heap block holds; a vector without a block costs
  // nothing, not even the overhead.
  return v.capacity() == 0 ? 0 : v.capacity() * sizeof(T) + kBlockOverhead;
}

std::size_t movesBytes(const MoveList& moves) {
  std::size_t bytes = blockBytes(moves);
  for (const CardSet& move : moves) bytes += blockBytes(move);
  return bytes;
}

std::size_t turnsBytes(const std::vector<Turn>& turns) {
  std::size_t bytes = blockBytes(turns);
  for (const Turn& turn : turns) bytes += blockBytes(turn.cards);
  return bytes;
}

// The searching seat's points in a state; 0 when no seat is searched for.
int searchingSeatPoints(const GameState& state) {
  const int seat = state.getSimulatePlayer();
  assert(seat >= 0 && seat < 4 && state.players.size() == 4);
  if (seat < 0 || seat >= static_cast<int>(state.players.size())) return 0;
  return state.getEndGamePoint(seat);
}

}  // namespace

MTCTNode::MTCTNode(GameState rootState) : state(std::move(rootState)) {
  state.resetWinner();
  legalMoves = state.getAllLegalMoves();
  nodeBytes = estimateBytes();
}

MTCTNode::MTCTNode(GameState parentState, const CardSet& move, MTCTNode* parentNode)
    : state(std::move(parentState)), parent(parentNode) {
  // The move has to be applied first: whether the hand is over, and which replies exist, depend on
  // the position after it.
  state.move(move);
  if (!state.isGameEnd()) legalMoves = state.getAllLegalMoves();
  nodeBytes = estimateBytes();
}

MTCTNode::~MTCTNode() = default;

std::unique_ptr<MTCTNode> MTCTNode::makeRoot(const GameState& rootState, const MoveList& moves,
                                             const std::vector<Statistics>& statistics) {
  assert(statistics.size() <= moves.size());
  auto root = std::make_unique<MTCTNode>(rootState);
  root->legalMoves = moves;
  root->attachChildren(statistics);
  return root;
}

void MTCTNode::attachChildren(const std::vector<Statistics>& statistics) {
  assert(children.empty());
  const std::size_t count = std::min(statistics.size(), legalMoves.size());
  children.reserve(legalMoves.size());
  // Visits and wins add up over the children: 30 visits with 12 wins and 10 with 5 give the root
  // 40 and 17.
  Statistics total;
  for (std::size_t i = 0; i < count; ++i) {
    auto child = std::make_unique<MTCTNode>(state, legalMoves[i], this);
    child->setStatistics(statistics[i]);
    children.push_back(std::move(child));
    total.realPlayed += statistics[i].realPlayed;
    total.winCount += statistics[i].winCount;
    total.maxPointOfWin = std::max(total.maxPointOfWin, statistics[i].maxPointOfWin);
    total.minPointOfLoss = std::min(total.minPointOfLoss, statistics[i].minPointOfLoss);
  }
  // setStatistics overwrites all five counters, so the root's own rewardPoint is carried over
  // here.
  total.rewardPoint = rewardPoint;
  setStatistics(total);
  nodeBytes = estimateBytes();
}

double MTCTNode::getUCT() const {
  if (realPlayed == 0) return 0.0;
  const double n = realPlayed;
  const double exploitation = winCount / n;
  if (parent == nullptr) return exploitation;
  // With 10 wins in 25 visits under a parent with 100, this is 0.4 + 1.42 * sqrt(4.605 / 25),
  // about 1.01. Few visits raise the second term, so a rarely tried sibling can overtake one with
  // a better rate.
  return exploitation +
         kExploration * std::sqrt(std::log(static_cast<double>(parent->realPlayed)) / n);
}

MTCTNode* MTCTNode::getBestChildren() const {
  assert(!children.empty());
  MTCTNode* best = children.front().get();
  double bestValue = best->getUCT();
  for (std::size_t i = 1; i < children.size(); ++i) {
    const double value = children[i]->getUCT();
    if (value > bestValue) {
      best = children[i].get();
      bestValue = value;
    }
  }
  return best;
}

MTCTNode* MTCTNode::expand() {
  // Also taken by a finished hand, where both sizes are 0; an iteration then simulates this same
  // node again.
  if (children.size() >= legalMoves.size()) return this;
  // One block for every child this node can get; counted in nodeBytes from the start.
  if (children.capacity() < legalMoves.size()) children.reserve(legalMoves.size());
  // children.size() is read before the push, so it is the index of the first move without a child;
  // this keeps children[i] paired with legalMoves[i].
  children.push_back(std::make_unique<MTCTNode>(state, legalMoves[children.size()], this));
  return children.back().get();
}

int MTCTNode::simulate() {
  if (state.isGameEnd()) {
    rewardPoint = searchingSeatPoints(state);
    return state.getWinner();
  }
  // The playout runs on a copy because the node's state must stay the position its later children
  // are built from.
  GameState playout(state);
  const int winnerSeat = playout.playRandomGame();
  rewardPoint = searchingSeatPoints(playout);
  return winnerSeat;
}

void MTCTNode::update(int winnerSeat, int point) {
  maxPointOfWin = std::max(maxPointOfWin, point);
  minPointOfLoss = std::min(minPointOfLoss, point);
  ++realPlayed;
  if (winnerSeat == state.getSimulatePlayer()) ++winCount;
}

MTCTNode::Statistics MTCTNode::getStatistics() const {
  return Statistics{realPlayed, winCount, rewardPoint, maxPointOfWin, minPointOfLoss};
}

void MTCTNode::setStatistics(const Statistics& statistics) {
  realPlayed = statistics.realPlayed;
  winCount = statistics.winCount;
  rewardPoint = statistics.rewardPoint;
  maxPointOfWin = statistics.maxPointOfWin;
  minPointOfLoss = statistics.minPointOfLoss;
}

std::size_t MTCTNode::estimateBytes() const {
  std::size_t bytes = sizeof(MTCTNode);
  bytes += blockBytes(state.players);
  for (const Player& player : state.players) bytes += blockBytes(player.cards);
  bytes += turnsBytes(state.pathMoves) + turnsBytes(state.turnHistories) +
           turnsBytes(state.bombHistories);
  bytes += blockBytes(state.currentTableCards);
  bytes += movesBytes(legalMoves);
  if (!legalMoves.empty()) {
    bytes += legalMoves.size() * sizeof(std::unique_ptr<MTCTNode>) + kBlockOverhead;
  }
  return bytes;
}
