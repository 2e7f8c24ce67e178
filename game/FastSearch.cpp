/*
 * Runs a Monte Carlo tree search for one seat of a four-seat card hand, with hands as bit masks
 * and with nodes, moves and lists as indices into pools. A state has to pass supports() before the
 * constructor or restart() builds a tree from it. Each iteration walks down from slot 0 in
 * selection(), adds one child in expand(), plays the hand out in simulate() and counts the result
 * along the shared path in backpropagation(). Move lists are cached by seat and hand, so tree
 * nodes and playouts draw on the same ones. An iteration that cannot get memory takes back its
 * child and blocks further ones until restart().
 */
#include "game/FastSearch.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/PlayerState.h"
#include "game/GameHistories.h"
#include "rules/CardHelper.h"

namespace {

constexpr int kSeats = 4;
// Both hand-end checks mark a seat that still holds this many cards as Death.
constexpr int kFullHand = 13;
constexpr int kTwoRank = 12;  // rank index of the 2s
// Weight of the exploration term against the win rate: a larger value sends more iterations to
// children with few visits.
constexpr double kExploration = 1.42;
// As GameState::playRandomGame: a playout stops after this many moves.
constexpr int kMaxPlayoutMoves = 1024;
constexpr int kMaxPoints = GameState::kMaxSeatPoints;
// The longest move list a seat can have, so that a list always fits one chunk.
constexpr std::size_t kMaxListedMoves = 4096;

// The cards of a mask, counted in a few arithmetic steps: std::popcount is a library call
// on processors without a population-count instruction.
int countCards(std::uint64_t mask) {
  // Each pair of bits becomes its own count: binary 11 turns into 11 - 01 = 10, which is 2. The
  // next two steps add neighbouring counts, first into four-bit fields and then into bytes.
  mask -= (mask >> 1) & 0x5555555555555555ull;
  mask = (mask & 0x3333333333333333ull) + ((mask >> 2) & 0x3333333333333333ull);
  mask = (mask + (mask >> 4)) & 0x0f0f0f0f0f0f0f0full;
  // The multiplication adds all eight byte counts into the top byte. Their sum is at most 64, so
  // it cannot overflow that byte.
  return static_cast<int>((mask * 0x0101010101010101ull) >> 56);
}

// True for cards in 0..51 in strictly ascending order, which also rules out duplicates. A mask
// keeps neither order nor repeats, so only such a set comes back unchanged from maskOf() followed
// by cardsOfMask().
bool isCanonical(const CardSet& cards) {
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (cards[i] < 0 || cards[i] > 51) return false;
    if (i > 0 && cards[i] <= cards[i - 1]) return false;
  }
  return true;
}

// Bit n stands for card n, so cards 0 and 5 give 0x21. A negative card or one above 63 would make
// the shift undefined, which is why hands and table are checked by isCanonical() first.
std::uint64_t maskOf(const CardSet& cards) {
  std::uint64_t mask = 0;
  for (const int card : cards) mask |= std::uint64_t{1} << card;
  return mask;
}

CardSet cardsOfMask(std::uint64_t mask) {
  CardSet cards;
  cards.reserve(static_cast<std::size_t>(countCards(mask)));
  // mask & (mask - 1) clears the lowest set bit, so the cards come out in ascending order and the
  // loop runs once per card.
  for (; mask != 0; mask &= mask - 1) cards.push_back(std::countr_zero(mask));
  return cards;
}

// As cardsOfMask(), but it refills the caller's set in place, so storage the set already has can
// be used again.
void setCardsOfMask(CardSet& cards, std::uint64_t mask) {
  cards.clear();
  for (; mask != 0; mask &= mask - 1) cards.push_back(std::countr_zero(mask));
}

// A seat that has passed is still in the hand: it only sits out until the round ends. The
// placement states and Death are out of it.
bool inHand(std::int8_t state) {
  return state == PlayerState::Playing || state == PlayerState::Passed;
}

// Map keys: the hand in the low 52 bits, the seat above it, bit 63 set so no key is 0.
constexpr std::uint64_t kKeyMark = std::uint64_t{1} << 63;

// The seat takes bits 52 and 53, so it has to be 0..3; seat 2 sets bit 53. Cards end at bit 51 and
// cannot run into it.
std::uint64_t handKey(int seat, std::uint64_t hand) {
  return hand | (static_cast<std::uint64_t>(seat) << 52) | kKeyMark;
}

// Adding 1 maps "no mandatory card" (-1) to 0 and card 51 to 52, which fits in bits 54 to 59,
// below the mark. With no mandatory card the key equals handKey(), which does no harm because
// leads and hands have separate maps.
std::uint64_t leadKey(int seat, std::uint64_t hand, int mandatoryCard) {
  return handKey(seat, hand) | (static_cast<std::uint64_t>(mandatoryCard + 1) << 54);
}

}  // namespace

// Search.

bool FastSearch::supports(const GameState& state) {
  // The compact state has arrays of four seats and narrow integers, so each value that is later
  // cast or used as an index is bounded here. A state that fails must not reach startTree().
  if (state.players.size() != kSeats) return false;
  if (state.simulatePlayer < 0 || state.simulatePlayer >= kSeats) return false;
  if (state.currentPlayerTurn < 0 || state.currentPlayerTurn >= kSeats) return false;
  if (state.mandatoryCard < -1 || state.mandatoryCard > 51) return false;
  if (state.winner < -1 || state.winner >= kSeats) return false;
  if (state.finishedPlayer < -1 || state.finishedPlayer >= kSeats) return false;
  for (const Player& player : state.players) {
    if (!isCanonical(player.cards)) return false;
    if (player.playerState < PlayerState::Playing || player.playerState > PlayerState::NotSeated) {
      return false;
    }
    if (player.endGamePoint < -kMaxPoints || player.endGamePoint > kMaxPoints) return false;
    // applyMove() looks for an empty hand only at the seat that just played, so a seat that starts
    // in the hand without cards would never be noticed as out.
    if (inHand(static_cast<std::int8_t>(player.playerState)) && player.cards.empty()) return false;
  }
  return isCanonical(state.currentTableCards);
}

// The scratch state starts as a full copy of the root state, so the rules that getAllLegalMoves()
// applies are those of the live game. Later only the turn, the mover's cards, the table and the
// mandatory card are rewritten.
FastSearch::FastSearch(const MTCTNode& rootNode, std::size_t cap) : scratch(rootNode.getState()) {
  // A playout stops at this many moves, so these two buffers never have to grow while it runs.
  playoutMoves.reserve(kMaxPlayoutMoves);
  playoutSeats.reserve(kMaxPlayoutMoves);
  beatingBuffer.reserve(64);
  candidateBuffer.reserve(64);
  logTable.reserve(kLogTableSize);
  byteCap = cap;
  startTree(rootNode);
}

// Empties what belongs to the old tree and builds a new one in the same object. The table of
// logarithms stays, as its entries depend on nothing but their index. Clearing allocationFailed is
// what lets runIteration() work again after it ran out of memory.
void FastSearch::restart(const MTCTNode& rootNode, std::size_t cap) {
  scratch = rootNode.getState();
  byteCap = cap;
  allocationFailed = false;
  slots.clear();
  details.clear();
  cardPool.clear();
  movePool.clear();
  beatClasses.clear();
  moveLists.clear();
  listPool.clear();
  leadIndex.clear();
  handIndex.clear();
  startTree(rootNode);
}

void FastSearch::startTree(const MTCTNode& rootNode) {
  const GameState& rootState = rootNode.getState();
  assert(supports(rootState) && !rootNode.getLegalMoves().empty());
  rootPath = rootState.pathMoves;
  searchingSeat = rootState.simulatePlayer;
  gameMode = rootState.gameMode;
  // The scratch state only answers getAllLegalMoves; nothing else of it is read.
  scratch.pathMoves.clear();
  scratch.turnHistories.clear();
  scratch.bombHistories.clear();

  // This has to be the first push, as the pass is referred to by its fixed index. Its class is
  // pushed along with it because movePool and beatClasses must stay aligned, index for index.
  movePool.push(Move{});  // kPass
  beatClasses.push(beatClassOf(Move{}));

  State state;
  for (int seat = 0; seat < kSeats; ++seat) {
    const Player& player = rootState.players[static_cast<std::size_t>(seat)];
    state.hands[seat] = maskOf(player.cards);
    state.endGamePoint[seat] = static_cast<std::int16_t>(player.endGamePoint);
    state.playerState[seat] = static_cast<std::int8_t>(player.playerState);
  }
  // An empty table becomes a move with cardCount 0, which is the test for "this seat leads"
  // everywhere below.
  state.table = poolMove(rootState.currentTableCards);
  state.currentPlayerTurn = static_cast<std::int8_t>(rootState.currentPlayerTurn);
  state.finishedPlayer = static_cast<std::int8_t>(rootState.finishedPlayer);
  state.winner = static_cast<std::int8_t>(rootState.winner);
  state.mandatoryCard = static_cast<std::int8_t>(rootState.mandatoryCard);
  state.handOver = rootState.handOver;

  // The root's list is the one its constructor computed; it is not shared with other nodes.
  const MoveList& rootMoves = rootNode.getLegalMoves();
  // The root's moves are copied into the pool as one run; the node's own list then holds their
  // indices. With the run starting at 1 and three moves, the list is 1, 2, 3.
  const MoveSpan listed = moveLists[addMoveList(rootMoves)];
  std::vector<std::uint32_t>& indices = beatingBuffer;
  indices.clear();
  for (std::uint32_t i = 0; i < listed.count; ++i) indices.push_back(listed.first + i);

  // The root must get slot 0: selection() starts there, and the root children's statistics are
  // found through slots[0].
  Slot& root = slots[slots.appendRun(1)];
  root.detail = details.appendRun(1);
  root.firstChild = kNone;
  root.moveCount = static_cast<std::uint16_t>(listed.count);
  Detail& top = details[root.detail];
  top.state = state;
  top.listFirst = addNodeList(indices.data(), listed.count);
  // One entry per root move, in list order. Assigning also wipes the values of a previous tree.
  rootChildren.assign(listed.count, RootChild{});
}

// Counts what the pools and buffers hold, not what they use, because the result is compared with a
// memory cap.
std::size_t FastSearch::getTreeBytes() const {
  return slots.heldBytes() + details.heldBytes() + cardPool.heldBytes() + movePool.heldBytes() +
         beatClasses.heldBytes() + moveLists.heldBytes() + listPool.heldBytes() +
         leadIndex.heldBytes() + handIndex.heldBytes() +
         rootChildren.capacity() * sizeof(RootChild) + logTable.capacity() * sizeof(double) +
         (path.capacity() + beatingBuffer.capacity() + candidateBuffer.capacity()) *
             sizeof(std::uint32_t) +
         (moveBuffer.capacity() + playoutMoves.capacity()) * sizeof(Move) +
         playoutSeats.capacity();
}

// Answers whether the next iteration could go over the cap, not whether the cap is already passed,
// so an iteration is not begun without room for it. A cap of 0 means no limit, yet a failed
// allocation still counts as full.
bool FastSearch::isTreeFull() const {
  if (allocationFailed) return true;
  if (byteCap == 0) return false;
  // Room for the next chunk of every pool, which is the most one iteration can take.
  const std::size_t next =
      slots.growthBytes(kMaxListedMoves) + details.growthBytes(1) +
      cardPool.growthBytes(decltype(cardPool)::kChunkSize) +
      movePool.growthBytes(decltype(movePool)::kChunkSize) +
      beatClasses.growthBytes(decltype(beatClasses)::kChunkSize) +
      moveLists.growthBytes(decltype(moveLists)::kChunkSize) +
      listPool.growthBytes(decltype(listPool)::kChunkSize) + leadIndex.growthBytes() +
      handIndex.growthBytes();
  const CardHelper& rules = *CardHelper::sharedCardHelper();
  // The card rules' memo tables grow as hands are listed, so they count towards the cap together
  // with the tree.
  const std::size_t held = getTreeBytes() + rules.historiesBytes();
  return held + next + rules.historiesGrowthBytes() > byteCap;
}

// One full step of the search. False means nothing was counted: either the cap leaves no room or
// memory ran out. After a failed allocation each later call returns false until restart().
bool FastSearch::runIteration() {
  // One kept chunk is given back per turn and the room is measured again, so no more is released
  // than needed. The loop gives up once no pool has a chunk left to release.
  while (isTreeFull()) {
    if (allocationFailed || !releaseKeptChunk()) return false;
  }
  // What an iteration that fails to allocate takes back: the child it added. Nothing else
  // it changed is read again before restart().
  std::uint32_t leaf = kNone;
  std::uint16_t leafChildren = 0;
  const std::uint32_t nodes = details.size();
  try {
    leaf = selection();
    // Read before expand() raises it, so the handler can restore the old count. If selection()
    // itself throws, leaf is still kNone and there is no child to take back.
    leafChildren = slots[leaf].childCount;
    const std::uint32_t slot = expand(leaf);
    int point = 0;
    const int winnerSeat = simulate(slot, point);
    backpropagation(winnerSeat, point);
  } catch (const std::bad_alloc&) {
    // Without this a child that was added but never played would show up among the root's
    // statistics with zero visits.
    if (leaf != kNone) slots[leaf].childCount = leafChildren;
    details.truncate(nodes);
    allocationFailed = true;
    return false;
  }
  return true;
}

// Frees one chunk from the pool that keeps the most bytes and returns false when none keeps any.
// On a tie the first pool in the list below gives way: with 0, 64 and 64 bytes kept, the second is
// released.
bool FastSearch::releaseKeptChunk() {
  const std::size_t most = std::max(
      {slots.keptBytes(), details.keptBytes(), cardPool.keptBytes(), movePool.keptBytes(),
       beatClasses.keptBytes(), moveLists.keptBytes(), listPool.keptBytes(),
       leadIndex.keptBytes(), handIndex.keptBytes()});
  if (most == 0) return false;
  // The size test makes the other pools answer false without freeing anything, and the || chain
  // stops at the first release that succeeds.
  auto release = [most](auto& pool) { return pool.keptBytes() == most && pool.releaseKept(); };
  return release(slots) || release(details) || release(cardPool) || release(movePool) ||
         release(beatClasses) || release(moveLists) || release(listPool) ||
         release(leadIndex) || release(handIndex);
}

// Returns how many iterations were completed, which is less than count when the tree filled up or
// memory ran out.
int FastSearch::runIterations(int count) {
  int done = 0;
  while (done < count && runIteration()) ++done;
  return done;
}

// Lists the root children expanded so far. Children are added in the order of the move list, so
// entry i belongs to root move i; moves not tried yet have no entry.
std::vector<MTCTNode::Statistics> FastSearch::rootChildStatistics() const {
  std::vector<MTCTNode::Statistics> statistics;
  const Slot& top = slots[0];
  for (std::uint32_t i = 0; i < top.childCount; ++i) {
    const Slot& child = slots[top.firstChild + i];
    const RootChild& more = rootChildren[i];
    statistics.push_back(MTCTNode::Statistics{child.realPlayed, child.winCount, more.rewardPoint,
                                              more.maxPointOfWin, more.minPointOfLoss});
  }
  return statistics;
}

// Walks down while each node has all its children, and leaves the visited slots in path, root
// first. expand() appends the new child and backpropagation() updates each slot on it.
std::uint32_t FastSearch::selection() {
  std::uint32_t slot = 0;
  path.clear();
  path.push_back(slot);
  for (;;) {
    const Slot& d = slots[slot];
    // Stops at a node with moves still to try, or at one without children, such as a finished
    // hand.
    if (d.childCount != d.moveCount || d.childCount == 0) return slot;
    // A lone child is the best whatever its value.
    if (d.childCount == 1) {
      slot = d.firstChild;
      path.push_back(slot);
      continue;
    }
    // The first child with the strictly greatest upper-confidence value, computed as
    // MTCTNode::getUCT computes it.
    const double logVisits = logOf(d.realPlayed);
    // The children lie in one run, so the index returned is an offset from firstChild.
    const std::uint32_t best = bestChild(slots.run(d.firstChild), d.childCount, logVisits);
    slot = d.firstChild + best;
    path.push_back(slot);
  }
}

namespace {

// The children from index from on, one at a time, as MTCTNode::getUCT values them: a later
// child replaces the best only with a strictly greater value.
std::uint32_t scanChildren(const FastSearch::Slot* children, std::uint32_t from,
                           std::uint32_t count, double logVisits, std::uint32_t best,
                           double bestValue) {
  // Worked example for a parent with 5 visits: a child with 3 wins in 4 visits is worth 0.75 +
  // 1.42 * sqrt(1.609 / 4) = 1.65, one with 0 wins in 1 visit 1.42 * sqrt(1.609) = 1.80, so the
  // less visited child is chosen.
  for (std::uint32_t i = from; i < count; ++i) {
    const FastSearch::Slot& c = children[i];
    double value = 0.0;
    if (c.realPlayed != 0) {
      const double visits = c.realPlayed;
      value = c.winCount / visits + kExploration * std::sqrt(logVisits / visits);
    }
    // Child 0 is taken whatever its value, so best and bestValue need no real value when the scan
    // starts there. From a later index they must hold the result for the children before it.
    if (i == 0 || value > bestValue) {
      best = i;
      bestValue = value;
    }
  }
  return best;
}

}  // namespace

// The plain scalar choice over all children. It has to pick the same child as bestChild() for the
// same input.
std::uint32_t FastSearch::bestChildOneByOne(const Slot* children, std::uint32_t count,
                                            double logVisits) {
  return scanChildren(children, 0, count, logVisits, 0, 0.0);
}

// Takes the children in pairs where SSE2 is there and leaves the rest to scanChildren(). With five
// children the pairs are 0-1 and 2-3, and child 4 is valued alone against the best so far.
std::uint32_t FastSearch::bestChild(const Slot* children, std::uint32_t count, double logVisits) {
  std::uint32_t best = 0;
  double bestValue = 0.0;
  std::uint32_t i = 0;
#if defined(__SSE2__)
  auto consider = [&best, &bestValue](std::uint32_t at, double value) {
    if (at == 0 || value > bestValue) {
      best = at;
      bestValue = value;
    }
  };
  // Two children at a time: packed division, square root, product and sum round each
  // lane exactly as the scalar operations do, so the values are the same.
  const __m128d logs = _mm_set1_pd(logVisits);
  const __m128d exploration = _mm_set1_pd(kExploration);
  for (; i + 1 < count; i += 2) {
    const Slot& a = children[i];
    const Slot& b = children[i + 1];
    // A child without visits would divide by zero. The loop ends here and scanChildren() goes on
    // from this same pair, with its own rule for such a child.
    if (a.realPlayed == 0 || b.realPlayed == 0) break;
    // _mm_set_pd takes the high lane first, so child a ends up in lane 0. The lanes are then
    // considered in list order, which keeps the rule that the earlier child wins a tie.
    const __m128d visits = _mm_set_pd(b.realPlayed, a.realPlayed);
    const __m128d wins = _mm_set_pd(b.winCount, a.winCount);
    const __m128d values = _mm_add_pd(
        _mm_div_pd(wins, visits),
        _mm_mul_pd(exploration, _mm_sqrt_pd(_mm_div_pd(logs, visits))));
    double lanes[2];
    _mm_storeu_pd(lanes, values);
    consider(i, lanes[0]);
    consider(i + 1, lanes[1]);
  }
#endif
  return scanChildren(children, i, count, logVisits, best, bestValue);
}

// The table grows on demand so that entry n holds log(n); entry 0 is minus infinity and only keeps
// the index equal to the visit count. Counts beyond the table are computed directly.
double FastSearch::logOf(std::int32_t visits) {
  const auto at = static_cast<std::size_t>(visits);
  if (at >= kLogTableSize) return std::log(static_cast<double>(visits));
  while (logTable.size() <= at) logTable.push_back(std::log(static_cast<double>(logTable.size())));
  return logTable[at];
}

// Adds the next untried move of the node as a child and returns its slot, or the node itself when
// no move is left, so a finished hand is simply scored again. The references parent and from are
// used after their pools have grown, so growing a pool must leave existing elements where they
// are.
std::uint32_t FastSearch::expand(std::uint32_t slot) {
  Slot& parent = slots[slot];
  if (parent.childCount >= parent.moveCount) return slot;
  // The first expansion reserves slots for all the node's moves at once. That is why a child can
  // be found as firstChild plus its move's position in the list.
  if (parent.firstChild == kNone) parent.firstChild = slots.appendRun(parent.moveCount);
  // Raised before the allocations below; if one of them throws, runIteration() puts the old count
  // back.
  const std::uint16_t moveIndex = parent.childCount++;
  const std::uint32_t childSlot = parent.firstChild + moveIndex;
  const Detail& from = details[parent.detail];
  const Move move = movePool[listPool[from.listFirst + moveIndex]];
  Slot& child = slots[childSlot];
  child.firstChild = kNone;
  child.detail = details.appendRun(1);
  Detail& built = details[child.detail];
  built.state = from.state;
  applyMove(built.state, move);
  // A finished hand gets no list, and so no children: selection() stops at it and simulate() reads
  // its result from the stored state.
  if (!built.state.handOver) built.listFirst = legalMoves(built.state, child.moveCount);
  path.push_back(childSlot);
  return childSlot;
}

// Returns the winner's seat and, through point, the searching seat's points. It also leaves the
// playout's moves in the playout buffers, from which offerLine() builds a full line.
int FastSearch::simulate(std::uint32_t slot, int& point) {
  const Detail& d = details[slots[slot].detail];
  int winner = d.state.winner;
  if (d.state.handOver) {
    point = d.state.endGamePoint[searchingSeat];
  } else {
    // A copy, because the node's stored state is the starting point for its children and must not
    // move on.
    State state = d.state;
    const int playoutLength = playout(state);
    if (state.handOver && state.winner == searchingSeat) offerLine(playoutLength);
    point = state.endGamePoint[searchingSeat];
    winner = state.winner;
  }
  // A path of two slots means the scored node is a child of the root. Its points are kept apart;
  // deeper results reach the root child only through backpropagation().
  if (path.size() == 2) rootChildren[slot - slots[0].firstChild].rewardPoint = point;
  return winner;
}

// Wins are counted for the searching seat at each node on the path, whoever is to move there.
void FastSearch::backpropagation(int winnerSeat, int point) {
  const bool won = winnerSeat == searchingSeat;
  for (const std::uint32_t slot : path) {
    Slot& s = slots[slot];
    ++s.realPlayed;
    if (won) ++s.winCount;
  }
  // Only the root's children keep the extremes: the move choice reads no others.
  if (path.size() >= 2) {
    RootChild& child = rootChildren[path[1] - slots[0].firstChild];
    // Both extremes take in the points of each result, won or lost. Results of 6, -3 and 2 leave a
    // maximum of at least 6 and a minimum of at most -3.
    child.maxPointOfWin = std::max(child.maxPointOfWin, point);
    child.minPointOfLoss = std::min(child.minPointOfLoss, point);
  }
}

// Plays the state on until the hand is over, no seat has the turn, or the move limit is reached;
// in the last two cases handOver stays false. Moves and their seats are recorded side by side, and
// their number is returned.
int FastSearch::playout(State& state) {
  playoutMoves.clear();
  playoutSeats.clear();
  // Each seat's GetAllMoves list while its hand stays as it is.
  SeatLists lists[4];
  for (int moves = 0; !state.handOver && moves < kMaxPlayoutMoves; ++moves) {
    const int seat = state.currentPlayerTurn;
    if (seat < 0) break;
    Move chosen;
    if (state.table.cardCount == 0) {
      // A lead: the whole hand when it is one set, else a random entry of the list. The
      // list is made either way, as its first listing fills the card rules' memo tables.
      LeadEntry* entry = &leadEntry(state);
      if (entry->moveList == kNone) {
        leadMoves(state);
        entry = &leadEntry(state);
      }
      // A negative type means it has not been worked out for this hand yet. The answer is kept in
      // the lead entry, so later playouts that meet the same lead skip the classification.
      if (entry->wholeHandType < 0) {
        entry->wholeHandType = static_cast<std::int8_t>(
            CardHelper::sharedCardHelper()->GetCardSetsType(cardsOfMask(state.hands[seat])));
      }
      if (static_cast<CardSetsType>(entry->wholeHandType) != CardSetsType::Invalid) {
        chosen = wholeHandMove(state.hands[seat], static_cast<std::uint8_t>(entry->wholeHandType));
      } else {
        // The candidates lie in one run of the pool, so the drawn index is just added to the first
        // one.
        const std::size_t pick = GameState::drawPlayoutIndex(entry->candidatesCount);
        chosen = movePool[entry->candidatesFirst + static_cast<std::uint32_t>(pick)];
      }
    } else {
      if (seat != searchingSeat) {
        // An opponent that follows plays its last beating move; it passes only without one.
        chosen = lastBeatingMove(state, lists);
      } else {
        // The searching seat draws at random among its beating moves and, where mayPass() allows
        // it, the pass. The beating moves stay in their own buffer because mayPass() judges by
        // their number.
        beatingMoves(state, beatingBuffer, lists);
        candidateBuffer = beatingBuffer;
        if (mayPass(state, beatingBuffer)) candidateBuffer.push_back(kPass);
        if (candidateBuffer.empty()) candidateBuffer.push_back(kPass);
        // In these modes the seat passes only when it has nothing else. The pass is in the list at
        // most once, so with more than one candidate erasing it leaves at least one.
        if (candidateBuffer.size() > 1 && (gameMode == 3 || gameMode == 4)) {
          std::erase(candidateBuffer, kPass);
        }
        chosen = movePool[candidateBuffer[GameState::drawPlayoutIndex(candidateBuffer.size())]];
      }
    }
    // Playing cards changes the hand, so the seat's kept lists no longer fit. A pass leaves the
    // hand, and with it the lists, as they are.
    if (chosen.cardCount != 0) lists[seat] = SeatLists{};
    applyMove(state, chosen);
    playoutMoves.push_back(chosen);
    playoutSeats.push_back(static_cast<std::int8_t>(seat));
  }
  return static_cast<int>(playoutMoves.size());
}

// Joins the moves before the root, those along the tree path and those of the playout into one
// line from the start of the hand. With 10 moves before the root, a path of 4 slots and a playout
// of 20 moves, the length is 10 + 3 + 20 = 33.
void FastSearch::offerLine(int playoutLength) {
  const std::size_t depth = path.size() - 1;
  const std::size_t length = rootPath.size() + depth + static_cast<std::size_t>(playoutLength);
  GameHistories& histories = *GameHistories::sharedGameHistories();
  // A longer line than the kept ones would be ignored; it is never built.
  if (length > static_cast<std::size_t>(histories.getBestLength())) return;
  std::vector<Turn> line(length);
  std::copy(rootPath.begin(), rootPath.end(), line.begin());
  std::size_t at = rootPath.size();
  for (std::size_t k = 1; k <= depth; ++k) {
    const Slot& parent = slots[path[k - 1]];
    const Detail& detail = details[parent.detail];
    // The child's offset in its parent's run is also the position of its move in the parent's
    // list. The seat that made the move is the one to move in the parent's state.
    const Move& move = movePool[listPool[detail.listFirst + (path[k] - parent.firstChild)]];
    line[at++] = Turn{cardsOf(move), detail.state.currentPlayerTurn};
  }
  for (std::size_t i = 0; i < playoutMoves.size(); ++i) {
    line[at + i] = Turn{cardsOf(playoutMoves[i]), playoutSeats[i]};
  }
  histories.checkBestHistories(line);
}

// Turn flow and hand end on the compact state, as GameState::move and
// GameState::checkGameEndAfterMove(true) play them.

void FastSearch::applyMove(State& state, const Move& move) const {
  // Plays one move for the seat to move: first the cards and a possible hand end, then the turn.
  // When the hand ends the turn stays with the seat that played last.
  const int seat = state.currentPlayerTurn;
  if (move.cardCount == 0) {
    state.playerState[seat] = PlayerState::Passed;
  } else {
    state.hands[seat] &= ~move.mask;
    // Has to come before the end check, which sets finishedPlayer again if this play empties the
    // hand. The standing play is now this seat's, so an earlier seat that went out no longer
    // matters to the round.
    state.finishedPlayer = -1;
    state.table = move;
    // The duty to play a certain card ends with the first play; a pass leaves it in force.
    state.mandatoryCard = -1;
    // Only the seat that played can have gone out: a seat leaves the hand as it goes out,
    // and supports() admits no root where a seat in the hand holds no cards.
    if (state.hands[seat] == 0 && checkGameEnd(state) && state.winner == -1) {
      state.winner = static_cast<std::int8_t>(seat);
    }
  }
  if (state.handOver) return;

  int playing = 0;
  for (int s = 0; s < kSeats; ++s) {
    if (state.playerState[s] == PlayerState::Playing) ++playing;
  }
  // If the seat that made the standing play is still in the hand, the round ends when it is the
  // only one Playing: seat 0 plays, seats 1, 2 and 3 pass, and one is left. If that seat went out
  // with the play, all the others have to pass, so the count must reach 0.
  const bool turnEnd = state.finishedPlayer == -1 ? playing == 1 : playing == 0;
  int next = state.currentPlayerTurn;
  if (turnEnd) {
    // Round end: the last Playing seat leads a new round, or the seat after the one that
    // went out with the standing play.
    next = -1;
    // The leader has to be found before the passed seats are set back to Playing, as after that
    // they could not be told apart.
    for (int s = 0; s < kSeats; ++s) {
      if (state.playerState[s] == PlayerState::Playing) next = s;
    }
    state.table = Move{};
    for (int s = 0; s < kSeats; ++s) {
      if (state.playerState[s] == PlayerState::Passed) state.playerState[s] = PlayerState::Playing;
    }
    if (next != -1) {
      state.currentPlayerTurn = static_cast<std::int8_t>(next);
      return;
    }
    // Nobody is left Playing, so the search for the next leader starts from the seat that went
    // out. Clearing finishedPlayer lets the new round end by the usual count.
    if (state.finishedPlayer != -1) {
      next = state.finishedPlayer;
      state.finishedPlayer = -1;
    }
    state.currentPlayerTurn = static_cast<std::int8_t>(next);
  }
  // The next Playing seat in turn order; the turn stays put when there is none.
  for (int step = 0; step < kSeats; ++step) {
    // Steps to the next seat and wraps from 3 to 0; -1 also leads to 0. Passed seats are skipped,
    // as they are not Playing, and the starting seat is tried last.
    next = (next + 1 >= kSeats || next + 1 < 0) ? 0 : next + 1;
    if (state.playerState[next] == PlayerState::Playing) {
      state.currentPlayerTurn = static_cast<std::int8_t>(next);
      return;
    }
  }
}

bool FastSearch::checkGameEnd(State& state) const {
  if (state.handOver) return true;
  return gameMode == 1 ? checkPlacementEnd(state) : checkFirstOutEnd(state);
}

// The hand ends with the first empty hand. Each other seat still in it pays by the number of cards
// it holds, and the winner receives the sum: losses of 3, 5 and 13 give it 21.
bool FastSearch::checkFirstOutEnd(State& state) const {
  int out = -1;
  for (int s = 0; s < kSeats && out == -1; ++s) {
    if (inHand(state.playerState[s]) && state.hands[s] == 0) out = s;
  }
  if (out == -1) return false;
  state.winner = static_cast<std::int8_t>(out);
  for (int s = 0; s < kSeats; ++s) {
    if (s == out || !inHand(state.playerState[s])) continue;
    const int points = GameState::lossPoints(gameMode, countCards(state.hands[s]));
    state.endGamePoint[s] -= points;
    state.endGamePoint[out] += points;
  }
  // Marked only after the points are settled: a seat set to Death no longer counts as in the hand,
  // so the loop above would let it off without paying.
  for (int s = 0; s < kSeats; ++s) {
    if (countCards(state.hands[s]) == kFullHand) state.playerState[s] = PlayerState::Death;
  }
  state.handOver = true;
  return true;
}

// Called each time a seat goes out, and places it first, second or third according to the places
// already taken. It returns true only when no further place is to be played for. Without a Death
// seat the points are 2, 1, -1 and -2.
bool FastSearch::checkPlacementEnd(State& state) const {
  int out = -1;
  for (int s = 0; s < kSeats && out == -1; ++s) {
    if (inHand(state.playerState[s]) && state.hands[s] == 0) out = s;
  }
  if (out == -1) return false;
  // Tells applyMove() that the standing play belongs to a seat that has left, so the others all
  // get to answer it before the round ends.
  state.finishedPlayer = state.currentPlayerTurn;
  auto firstSeatInHand = [&state] {
    for (int s = 0; s < kSeats; ++s) {
      if (inHand(state.playerState[s])) return s;
    }
    return -1;
  };
  auto firstSeatInState = [&state](int wanted) {
    for (int s = 0; s < kSeats; ++s) {
      if (state.playerState[s] == wanted) return s;
    }
    return -1;
  };
  bool ends = false;
  if (state.winner == -1) {
    state.winner = static_cast<std::int8_t>(out);
    // The new state takes the seat out of the hand, so the search for an empty hand does not find
    // it again when the next seat goes out.
    state.playerState[out] = PlayerState::First;
    int frozen = 0;
    for (int s = 0; s < kSeats; ++s) {
      // A seat with all its cards pays 4 to the first and is out at once. With one such seat the
      // first gains 4 and the other two play on; with two it gains 8 and the hand ends.
      if (countCards(state.hands[s]) != kFullHand) continue;
      state.playerState[s] = PlayerState::Death;
      state.endGamePoint[s] = -4;
      state.endGamePoint[out] += 4;
      ++frozen;
    }
    // At most one other seat is left, so there is nothing more to play for. After exactly two
    // frozen seats the remaining one is second, and its points are not changed.
    if (frozen >= 2) {
      ends = true;
      const int left = firstSeatInHand();
      if (frozen == 2 && left != -1) state.playerState[left] = PlayerState::Second;
    } else if (frozen == 0) {
      state.endGamePoint[out] = 2;
    }
  } else if (firstSeatInState(PlayerState::Second) == -1) {
    state.playerState[out] = PlayerState::Second;
    // One seat was frozen when the first went out, so the second place settles the rest: the seat
    // still in the hand becomes third and pays 1 to the second.
    if (firstSeatInState(PlayerState::Death) != -1) {
      for (int s = 0; s < kSeats; ++s) {
        if (!inHand(state.playerState[s])) continue;
        state.playerState[s] = PlayerState::Third;
        state.endGamePoint[s] = -1;
        state.endGamePoint[out] += 1;
      }
      ends = true;
    } else {
      state.endGamePoint[out] = 1;
    }
  } else {
    state.playerState[out] = PlayerState::Third;
    state.endGamePoint[out] = -1;
    // The third seat is out by now, so the one still in the hand is last.
    const int left = firstSeatInHand();
    if (left != -1) {
      state.playerState[left] = PlayerState::Last;
      state.endGamePoint[left] = -2;
    }
    ends = true;
  }
  if (!ends) return false;
  state.handOver = true;
  return true;
}

// Move lists.

// CardHelper::IsValidBeatCard on what it reads of the two sets: their types and sizes,
// the first card of the table and the top cards.
inline bool FastSearch::beats(const Move& table, const Move& move) {
  // On an empty table anything but a pass will do.
  if (table.cardCount == 0) return move.cardCount != 0;
  const bool higher = table.topCard < move.topCard;
  // Sets of one type and size compare by their top cards; of the others only a bomb can
  // beat, by the rules below.
  if (move.type == table.type && move.cardCount == table.cardCount) return higher;
  const auto moveType = static_cast<CardSetsType>(move.type);
  if (moveType != CardSetsType::ThreeSequencePairs && moveType != CardSetsType::FourKinds &&
      moveType != CardSetsType::FourSequencePairs) {
    return false;
  }
  const auto tableType = static_cast<CardSetsType>(table.type);
  // Cards are numbered rank by rank, four to a rank, so the 2s are cards 48 to 51 and 48 / 4 = 12.
  const bool tableIsTwo = table.firstCard / 4 == kTwoRank;
  const bool moveIsFourKinds = moveType == CardSetsType::FourKinds;
  const bool moveIsFourPairs = moveType == CardSetsType::FourSequencePairs;
  // A single 2 falls to each of the three kinds of bomb, a pair of 2s only to four of a kind or
  // four pairs in sequence. Three pairs in sequence do not beat a pair of 2s.
  if (table.cardCount == 1 && tableIsTwo &&
      (moveType == CardSetsType::ThreeSequencePairs || moveIsFourPairs || moveIsFourKinds)) {
    return true;
  }
  if (table.cardCount == 2 && tableIsTwo && (moveIsFourPairs || moveIsFourKinds)) return true;
  // Among bombs, three pairs in sequence rank below four of a kind, and that below four pairs in
  // sequence. The stronger kind wins whatever its top card is.
  if (tableType == CardSetsType::ThreeSequencePairs) {
    if (moveType == CardSetsType::ThreeSequencePairs && higher) return true;
    if (moveIsFourKinds || moveIsFourPairs) return true;
  }
  if (tableType == CardSetsType::FourKinds) {
    if (moveIsFourKinds && higher) return true;
    if (moveIsFourPairs) return true;
  }
  if (tableType == CardSetsType::FourSequencePairs && moveIsFourPairs && higher) return true;
  return tableType == moveType && table.cardCount == move.cardCount && higher;
}

// Gives the position and length of a node's move list. A lead depends only on seat, hand and
// mandatory card, so nodes that agree in these share one list; a list that answers a table is made
// anew for each node. When passing is allowed, the pass comes last.
std::uint32_t FastSearch::legalMoves(const State& state, std::uint16_t& count) {
  if (state.table.cardCount == 0) {
    const MoveSpan listed = moveLists[leadMoves(state)];
    LeadEntry& entry = leadEntry(state);
    if (entry.nodeList == kNone) {
      beatingBuffer.clear();
      for (std::uint32_t i = 0; i < listed.count; ++i) beatingBuffer.push_back(listed.first + i);
      entry.nodeList = addNodeList(beatingBuffer.data(), listed.count);
    }
    count = static_cast<std::uint16_t>(listed.count);
    return entry.nodeList;
  }
  beatingMoves(state, beatingBuffer);
  if (mayPass(state, beatingBuffer)) beatingBuffer.push_back(kPass);
  count = static_cast<std::uint16_t>(beatingBuffer.size());
  return addNodeList(beatingBuffer.data(), count);
}

// The map hands out an entry for a key it has not met as well; such an entry must have kNone in
// its list fields, which is how callers see that a list is still to be made.
FastSearch::LeadEntry& FastSearch::leadEntry(const State& state) {
  const int seat = state.currentPlayerTurn;
  return leadIndex(leadKey(seat, state.hands[seat], state.mandatoryCard));
}

// Lists the leads of the seat to move once and remembers them until restart(). Besides the full
// list it stores the candidates a playout draws from, which differ from it only where the pass is
// added or dropped.
std::uint32_t FastSearch::leadMoves(const State& state) {
  const std::uint32_t known = leadEntry(state).moveList;
  if (known != kNone) return known;
  const int seat = state.currentPlayerTurn;
  scratch.currentPlayerTurn = seat;
  setCardsOfMask(scratch.players[static_cast<std::size_t>(seat)].cards, state.hands[seat]);
  scratch.currentTableCards.clear();
  scratch.mandatoryCard = state.mandatoryCard;
  const std::uint32_t list = addMoveList(scratch.getAllLegalMoves());

  // The playout's candidates, as GameState::getPlayoutCandidates derives them from the
  // list of a lead (the list is asked for before its whole-hand rule is tried).
  const MoveSpan span = moveLists[list];
  moveBuffer.clear();
  for (std::uint32_t i = 0; i < span.count; ++i) moveBuffer.push_back(movePool[span.first + i]);
  // A playout has to have something to draw, so an empty list is given a pass.
  if (moveBuffer.empty()) moveBuffer.emplace_back();
  if (moveBuffer.size() > 1 && (gameMode == 3 || gameMode == 4)) {
    std::erase_if(moveBuffer, [](const Move& move) { return move.cardCount == 0; });
  }
  MoveSpan candidates = span;
  // A changed size is enough to show a changed list: a pass is added only to an empty list, and
  // passes are dropped only from a list of two or more, so the two cannot cancel out. An unchanged
  // list shares its run in the pool.
  if (moveBuffer.size() != span.count) candidates = moveLists[addMoveList(moveBuffer)];

  LeadEntry& entry = leadEntry(state);
  entry.moveList = list;
  entry.candidatesFirst = candidates.first;
  entry.candidatesCount = static_cast<std::uint16_t>(candidates.count);
  return list;
}

bool FastSearch::holdsBomb(std::uint64_t hand) {
  // CardHelper::getAllBombs finds a four of a kind, or else a chain of exactly four, then
  // of exactly three pairs: the lowest chain of three or more consecutive pairs, the 2s
  // never extending one. Without a four, each rank gives at most one pair.
  constexpr std::uint64_t kRankLowBits = 0x1111111111111ull;  // bit 4r of each rank r
  // The shifts bring the four cards of a rank onto the same bit, which stays set only if the hand
  // has all four.
  if ((hand & (hand >> 1) & (hand >> 2) & (hand >> 3) & kRankLowBits) != 0) return true;
  // Each rank's count in its own four bits, then bit 4r + 3 set when rank r holds two or
  // more; the 2s (rank 12) left out.
  const std::uint64_t counts = (hand & kRankLowBits) + ((hand >> 1) & kRankLowBits) +
                               ((hand >> 2) & kRankLowBits) + ((hand >> 3) & kRankLowBits);
  // Adding 6 to each count carries it into bit 3 from 2 upwards: 1 + 6 = 7 leaves the bit clear, 2
  // + 6 = 8 sets it. The greatest sum is 4 + 6 = 10, so no rank spills into the next.
  const std::uint64_t pairs = (counts + 0x666666666666ull) & 0x888888888888ull;
  // A bit remains where a rank and the two above it all hold pairs, that is, where a chain of
  // three begins.
  const std::uint64_t chainStarts = pairs & (pairs >> 4) & (pairs >> 8);
  if (chainStarts == 0) return false;
  // The chain from the lowest start: its ranks' pair bits, four apart.
  const int start = std::countr_zero(chainStarts);
  int chain = 0;
  while (start + 4 * chain < 48 && ((pairs >> (start + 4 * chain)) & 1) != 0) ++chain;
  // Only the lowest chain counts, and it is at least three long here. Pairs in ranks 0 to 2 give 3
  // and true; pairs in ranks 0 to 4 give 5 and false.
  return chain <= 4;
}

// Within a playout the list found for a seat is kept in lists, which spares the map lookup until
// the seat plays cards. Tree nodes pass no lists and go to the map each time.
FastSearch::MoveSpan FastSearch::seatMoves(const State& state, SeatLists* lists) {
  const int seat = state.currentPlayerTurn;
  if (lists != nullptr && lists[seat].moves.first != kNone) return lists[seat].moves;
  const MoveSpan moves = handMoves(seat, state.hands[seat], false);
  if (lists != nullptr) lists[seat].moves = moves;
  return moves;
}

// Fills beating with the moves that beat the table, as indices in list order. Moves that break up
// a bomb come in only when the first list gives nothing and the hand holds a bomb.
void FastSearch::beatingMoves(const State& state, std::vector<std::uint32_t>& beating,
                              SeatLists* lists) {
  beating.clear();
  const int seat = state.currentPlayerTurn;
  const std::uint64_t hand = state.hands[seat];
  appendBeating(state.table, seatMoves(state, lists), beating);
  if (!beating.empty() || !holdsBomb(hand)) return;
  // Nothing beats without breaking a bomb: the moves that use bomb cards are offered.
  appendBeating(state.table, handMoves(seat, hand, true), beating);
}

// Gives the move that beatingMoves() would put last, without building the list. The same two steps
// apply, and an empty move, the pass, is the answer when neither finds one.
FastSearch::Move FastSearch::lastBeatingMove(const State& state, SeatLists* lists) {
  const int seat = state.currentPlayerTurn;
  const std::uint64_t hand = state.hands[seat];
  const std::uint32_t last = lastBeating(state.table, seatMoves(state, lists));
  if (last != kNone) return movePool[last];
  if (!holdsBomb(hand)) return Move{};
  const std::uint32_t broken = lastBeating(state.table, handMoves(seat, hand, true));
  return broken != kNone ? movePool[broken] : Move{};
}

// Checks whether a list has its plain moves first, with top cards that never fall, and its bombs
// after them, and returns the number of those bombs. Plain tops 5, 9, 9, 20 followed by two bombs
// give 2. A bomb among the plain moves, or a top card lower than the one before, gives kUnordered,
// and the scans then look at the whole list.
std::uint16_t FastSearch::bombTailOf(std::uint32_t first, std::uint32_t count) const {
  if (count == 0) return 0;
  const std::uint32_t* classes = beatClasses.run(first);
  std::uint32_t plain = count;
  while (plain > 0 && (classes[plain - 1] & kBombClass) != 0) --plain;
  for (std::uint32_t i = 0; i < plain; ++i) {
    if ((classes[i] & kBombClass) != 0) return kUnordered;
    if (i > 0 && (classes[i] >> kTopShift) < (classes[i - 1] >> kTopShift)) return kUnordered;
  }
  return static_cast<std::uint16_t>(count - plain);
}

// In an ordered list a move that is not a bomb beats only with the table's type and size and
// a higher top card, so the moves whose top card is not above the table's are passed over
// at once: from the back the scan stops at the first of them, from the front it starts
// after the last of them.

std::uint32_t FastSearch::lastBeating(const Move& table, MoveSpan listed) const {
  if (listed.count == 0) return kNone;
  const std::uint32_t tableClass = beatClassOf(table) & kBeatClassMask;
  const std::uint32_t tableTop = static_cast<std::uint8_t>(table.topCard);
  const std::uint32_t* classes = beatClasses.run(listed.first);
  auto beatsAt = [&](std::uint32_t i) {
    const std::uint32_t key = classes[i];
    // For moves of the table's type and size the top card decides, as at the start of beats(). The
    // full rule, which needs the move itself, is left to bombs of another type or size.
    if ((key & kBeatClassMask) == tableClass) return tableTop < (key >> kTopShift);
    return (key & kBombClass) != 0 && beats(table, movePool[listed.first + i]);
  };
  if (listed.bombTail == kUnordered) {
    for (std::uint32_t i = listed.count; i-- > 0;) {
      if (beatsAt(i)) return listed.first + i;
    }
    return kNone;
  }
  const std::uint32_t plain = listed.count - listed.bombTail;
  // The bombs stand at the end of the list, so they are tried first when the last beating move is
  // wanted.
  for (std::uint32_t i = listed.count; i-- > plain;) {
    if (beatsAt(i)) return listed.first + i;
  }
  for (std::uint32_t i = plain; i-- > 0;) {
    const std::uint32_t key = classes[i];
    // Top cards do not rise towards the front, so nothing further on can beat. For a table topped
    // by 20 and plain tops 4, 17, 22, 30, the scan looks at 30 and 22 and stops at 17.
    if ((key >> kTopShift) <= tableTop) return kNone;
    if ((key & kBeatClassMask) == tableClass) return listed.first + i;
  }
  return kNone;
}

void FastSearch::appendBeating(const Move& table, MoveSpan listed,
                               std::vector<std::uint32_t>& beating) {
  if (listed.count == 0) return;
  const std::uint32_t tableClass = beatClassOf(table) & kBeatClassMask;
  const std::uint32_t tableTop = static_cast<std::uint8_t>(table.topCard);
  const std::uint32_t* classes = beatClasses.run(listed.first);
  std::uint32_t from = 0;
  if (listed.bombTail != kUnordered) {
    const std::uint32_t plain = listed.count - listed.bombTail;
    const std::uint32_t* above =
        std::upper_bound(classes, classes + plain, tableTop,
                         [](std::uint32_t top, std::uint32_t key) { return top < (key >> kTopShift); });
    // Above the bound the top card is already known to be higher, so type and size are enough. The
    // loop leaves from at the first bomb, where the next loop takes over; in an unordered list
    // that loop starts at 0 and tests everything.
    for (from = static_cast<std::uint32_t>(above - classes); from < plain; ++from) {
      if ((classes[from] & kBeatClassMask) == tableClass) beating.push_back(listed.first + from);
    }
  }
  for (std::uint32_t i = from; i < listed.count; ++i) {
    const std::uint32_t key = classes[i];
    if ((key & kBeatClassMask) == tableClass) {
      if (tableTop < (key >> kTopShift)) beating.push_back(listed.first + i);
    } else if ((key & kBombClass) != 0 && beats(table, movePool[listed.first + i])) {
      beating.push_back(listed.first + i);
    }
  }
}

// Packs type, size, bomb flag and top card into one integer, so a scan over a list reads one word
// per move. The top card goes in as an unsigned byte, which turns the -1 of a pass into 255
// instead of spilling sign bits over the other fields.
std::uint32_t FastSearch::beatClassOf(const Move& move) {
  const auto type = static_cast<CardSetsType>(move.type);
  const bool bomb = type == CardSetsType::ThreeSequencePairs || type == CardSetsType::FourKinds ||
                    type == CardSetsType::FourSequencePairs;
  return std::uint32_t{move.type} | (std::uint32_t{move.cardCount} << 8) | (bomb ? kBombClass : 0) |
         (std::uint32_t{static_cast<std::uint8_t>(move.topCard)} << kTopShift);
}

bool FastSearch::mayPass(const State& state, const std::vector<std::uint32_t>& beating) const {
  const int seat = state.currentPlayerTurn;
  // With three or more ways to beat, only the seat the search decides for may pass.
  if (beating.size() >= 3) return seat == searchingSeat;
  // The pass is withheld when the one beating move would play the seat's whole hand. With no
  // beating move or with two, passing is allowed to each seat.
  const bool endsHand = beating.size() == 1 &&
                        movePool[beating.front()].cardCount == countCards(state.hands[seat]);
  return !endsHand;
}

FastSearch::HandEntry& FastSearch::handEntry(int seat, std::uint64_t hand) {
  return handIndex(handKey(seat, hand));
}

// A hand has two lists, with and without moves that break a bomb, each made when first asked for.
// They depend on seat and hand alone, so tree nodes and playouts share them until restart().
FastSearch::MoveSpan FastSearch::handMoves(int seat, std::uint64_t hand, bool breakBombs) {
  const HandEntry& known = handEntry(seat, hand);
  const MoveSpan list = breakBombs ? known.brokenMoves : known.moves;
  if (list.first != kNone) return list;
  const MoveSpan added = moveLists[addMoveList(
      CardHelper::sharedCardHelper()->GetAllMoves(seat, cardsOfMask(hand), breakBombs, false))];
  HandEntry& entry = handEntry(seat, hand);
  (breakBombs ? entry.brokenMoves : entry.moves) = added;
  return added;
}

// Turns a set of cards into a move and puts what beats() compares into the move itself. The cards
// are stored as well, because the mask alone would lose their order. An empty set gives the pass,
// with cardCount 0 and firstCard -1.
FastSearch::Move FastSearch::poolMove(const CardSet& cards) {
  Move move;
  move.mask = maskOf(cards);
  move.cardCount = static_cast<std::uint8_t>(cards.size());
  move.type = static_cast<std::uint8_t>(CardHelper::sharedCardHelper()->GetCardSetsType(cards));
  move.topCard = static_cast<std::int8_t>(CardHelper::sharedCardHelper()->getMaxCardOf(cards));
  move.firstCard = static_cast<std::int8_t>(cards.empty() ? -1 : cards.front());
  move.cardsOffset = cardPool.appendRun(static_cast<std::uint32_t>(cards.size()));
  if (!cards.empty()) {
    std::int8_t* at = cardPool.run(move.cardsOffset);
    for (std::size_t i = 0; i < cards.size(); ++i) at[i] = static_cast<std::int8_t>(cards[i]);
  }
  return move;
}

// Works through moveBuffer and overwrites it, so the caller must not count on its contents
// afterwards.
std::uint32_t FastSearch::addMoveList(const MoveList& moves) {
  moveBuffer.clear();
  for (const CardSet& move : moves) moveBuffer.push_back(poolMove(move));
  return addMoveList(moveBuffer);
}

// Stores the moves as one run and returns the index of its span. Moves and classes are appended in
// equal numbers so that one index serves both pools; appending to one alone would break all later
// scans.
std::uint32_t FastSearch::addMoveList(const std::vector<Move>& moves) {
  assert(moves.size() <= kMaxListedMoves);
  const auto count = static_cast<std::uint32_t>(moves.size());
  const std::uint32_t first = movePool.appendRun(count);
  [[maybe_unused]] const std::uint32_t classes = beatClasses.appendRun(count);
  assert(classes == first);
  for (std::uint32_t i = 0; i < count; ++i) {
    movePool[first + i] = moves[i];
    beatClasses[first + i] = beatClassOf(moves[i]);
  }
  // bombTailOf() reads the classes just written, so the span can only be made after the loop.
  return moveLists.push(
      MoveSpan{first, static_cast<std::uint16_t>(count), bombTailOf(first, count)});
}

// Copies the indices, so the caller can use its buffer again at once.
std::uint32_t FastSearch::addNodeList(const std::uint32_t* moves, std::uint32_t count) {
  const std::uint32_t first = listPool.appendRun(count);
  if (count != 0) std::copy(moves, moves + count, listPool.run(first));
  return first;
}

// Builds the move from the mask alone, without touching the card pool. The hand must not be empty,
// as the top and first card come from its highest and lowest bit: cards 8, 9 and 10 give mask
// 0x700, top 63 - 53 = 10 and first 8.
FastSearch::Move FastSearch::wholeHandMove(std::uint64_t hand, std::uint8_t type) {
  Move move;
  move.mask = hand;
  move.cardsOffset = kNone;
  move.cardCount = static_cast<std::uint8_t>(countCards(hand));
  move.type = type;
  move.topCard = static_cast<std::int8_t>(63 - std::countl_zero(hand));
  move.firstCard = static_cast<std::int8_t>(std::countr_zero(hand));
  return move;
}

CardSet FastSearch::cardsOf(const Move& move) const {
  // A move without pooled cards gets them back from its mask in ascending order; pooled ones are
  // returned in the order they were stored.
  if (move.cardsOffset == kNone) return cardsOfMask(move.mask);
  if (move.cardCount == 0) return {};
  const std::int8_t* first = cardPool.run(move.cardsOffset);
  return CardSet(first, first + move.cardCount);
}
