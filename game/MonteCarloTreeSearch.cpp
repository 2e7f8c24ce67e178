/*
 * Runs the search loop over a tree of MTCTNode and keeps its size known without walking it again.
 * runIteration picks a node, adds a child where one is due, plays it out and counts the result up
 * to the root. setRoot measures a new tree once, and expansion then adds the estimate of each node
 * it creates, giving the total that isTreeFull compares with the cap.
 */
#include "game/MonteCarloTreeSearch.h"

#include <utility>

#include "platform/Clock.h"

namespace {

void countSubtree(const MTCTNode& node, std::size_t& nodes, std::size_t& bytes) {
  ++nodes;
  bytes += node.getNodeBytes();
  for (std::size_t i = 0; i < node.getChildCount(); ++i) {
    countSubtree(*node.getChild(i), nodes, bytes);
  }
}

}  // namespace

MonteCarloTreeSearch::MonteCarloTreeSearch() = default;

MonteCarloTreeSearch::~MonteCarloTreeSearch() = default;

MTCTNode* MonteCarloTreeSearch::selection() {
  MTCTNode* node = root.get();
  if (node == nullptr) return nullptr;
  while (node->isFullyExpanded() && !node->isLeaf()) node = node->getBestChildren();
  return node;
}

MTCTNode* MonteCarloTreeSearch::expansion(MTCTNode* node) {
  MTCTNode* expanded = node->expand();
  // expand returns node itself when no move is left to expand, as in a finished hand; the totals
  // must then stay as they are.
  if (expanded != node) {
    ++nodeCount;
    treeBytes += expanded->getNodeBytes();
  }
  return expanded;
}

int MonteCarloTreeSearch::simulation(MTCTNode* node) { return node->simulate(); }

void MonteCarloTreeSearch::backpropagation(MTCTNode* node, int winnerSeat, double point) {
  const int counted = static_cast<int>(point);
  for (; node != nullptr; node = node->getParent()) node->update(winnerSeat, counted);
}

void MonteCarloTreeSearch::setRoot(std::unique_ptr<MTCTNode> newRoot) {
  root = std::move(newRoot);
  nodeCount = 0;
  treeBytes = 0;
  if (root) countSubtree(*root, nodeCount, treeBytes);
}

bool MonteCarloTreeSearch::runIteration() {
  // Checked before the iteration, so the last node added may take the tree past the cap.
  if (!root || isTreeFull()) return false;
  MTCTNode* node = expansion(selection());
  const int winnerSeat = simulation(node);
  // simulation has just written the reward point read here, so the two calls must stay in this
  // order.
  backpropagation(node, winnerSeat, node->getRewardPoint());
  return true;
}

int MonteCarloTreeSearch::runIterations(int count) {
  int done = 0;
  while (done < count && runIteration()) ++done;
  return done;
}

void MonteCarloTreeSearch::setClock(std::function<std::int64_t()> millis) {
  clock = std::move(millis);
}

std::int64_t MonteCarloTreeSearch::nowMillis() const {
  return clock ? clock() : platform::Clock::steadyMillis();
}
