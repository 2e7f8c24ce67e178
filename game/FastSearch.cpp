#include "game/FastSearch.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include "foundation/PlayerState.h"
#include "game/GameHistories.h"
#include "rules/CardHelper.h"

namespace {

constexpr int kSeats = 4;
constexpr int kFullHand = 13;
constexpr int kTwoRank = 12;  // rank index of the 2s
constexpr double kExploration = 1.42;
// As GameState::playRandomGame: a playout stops after this many moves.
constexpr int kMaxPlayoutMoves = 1024;

bool isCanonical(const CardSet& cards) {
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (cards[i] < 0 || cards[i] > 51) return false;
    if (i > 0 && cards[i] <= cards[i - 1]) return false;
  }
  return true;
}

std::uint64_t maskOf(const CardSet& cards) {
  std::uint64_t mask = 0;
  for (const int card : cards) mask |= std::uint64_t{1} << card;
  return mask;
}

CardSet cardsOfMask(std::uint64_t mask) {
  CardSet cards;
  cards.reserve(static_cast<std::size_t>(std::popcount(mask)));
  for (; mask != 0; mask &= mask - 1) cards.push_back(std::countr_zero(mask));
  return cards;
}

void setCardsOfMask(CardSet& cards, std::uint64_t mask) {
  cards.clear();
  for (; mask != 0; mask &= mask - 1) cards.push_back(std::countr_zero(mask));
}

bool inHand(std::int8_t state) {
  return state == PlayerState::Playing || state == PlayerState::Passed;
}

std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
  std::uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull);
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ull;
  h ^= h >> 32;
  return h;
}

}  // namespace

// Key map.

template <typename Value>
std::size_t FastSearch::KeyMap<Value>::slotOf(std::uint64_t a, std::uint64_t b) const {
  const std::size_t mask = slots.size() - 1;
  std::size_t i = mix(a, b) & mask;
  while (slots[i].used && (slots[i].a != a || slots[i].b != b)) i = (i + 1) & mask;
  return i;
}

template <typename Value>
Value& FastSearch::KeyMap<Value>::operator()(std::uint64_t a, std::uint64_t b) {
  std::size_t i = slotOf(a, b);
  if (slots[i].used) return slots[i].value;
  if ((used + 1) * 2 > slots.size()) {
    std::vector<Slot> old(slots.size() * 2);
    old.swap(slots);
    for (const Slot& slot : old) {
      if (slot.used) slots[slotOf(slot.a, slot.b)] = slot;
    }
    i = slotOf(a, b);
  }
  ++used;
  slots[i].a = a;
  slots[i].b = b;
  slots[i].used = true;
  return slots[i].value;
}

// Search.

bool FastSearch::supports(const GameState& state) {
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
  }
  return isCanonical(state.currentTableCards);
}

FastSearch::FastSearch(const MTCTNode& rootNode, std::size_t cap)
    : scratch(rootNode.getState()), treeByteCap(cap) {
  const GameState& rootState = rootNode.getState();
  assert(supports(rootState) && !rootNode.getLegalMoves().empty());
  rootPath = rootState.pathMoves;
  searchingSeat = rootState.simulatePlayer;
  gameMode = rootState.gameMode;
  // The scratch state only answers getAllLegalMoves; nothing else of it is read.
  scratch.pathMoves.clear();
  scratch.turnHistories.clear();
  scratch.bombHistories.clear();

  root = newNode();
  Node& top = node(root);
  State& state = top.state;
  for (int seat = 0; seat < kSeats; ++seat) {
    const Player& player = rootState.players[static_cast<std::size_t>(seat)];
    state.hands[seat] = maskOf(player.cards);
    state.endGamePoint[seat] = player.endGamePoint;
    state.playerState[seat] = static_cast<std::int8_t>(player.playerState);
  }
  state.table = poolMove(rootState.currentTableCards);
  state.currentPlayerTurn = static_cast<std::int8_t>(rootState.currentPlayerTurn);
  state.finishedPlayer = static_cast<std::int8_t>(rootState.finishedPlayer);
  state.winner = static_cast<std::int8_t>(rootState.winner);
  state.mandatoryCard = static_cast<std::int8_t>(rootState.mandatoryCard);
  state.handOver = rootState.handOver;
  // The root's list is the one its constructor computed; it is not shared with other nodes.
  top.moveList = addMoveList(rootNode.getLegalMoves());
  top.moveCount = static_cast<std::uint16_t>(rootNode.getLegalMoves().size());

  playoutMoves.reserve(kMaxPlayoutMoves);
  playoutSeats.reserve(kMaxPlayoutMoves);
  beatingBuffer.reserve(64);
  candidateBuffer.reserve(64);
}

FastSearch::~FastSearch() = default;

std::uint32_t FastSearch::newNode() {
  const std::uint32_t index = nodeCount++;
  if ((index >> kBlockBits) >= blocks.size()) {
    blocks.push_back(std::make_unique<Node[]>(std::size_t{1} << kBlockBits));
  }
  return index;
}

std::size_t FastSearch::getTreeBytes() const {
  return blocks.size() * (sizeof(Node) << kBlockBits) + cardPool.capacity() +
         movePool.capacity() * sizeof(Move) + beatClasses.capacity() * sizeof(std::uint32_t) +
         moveLists.capacity() * sizeof(MoveSpan) + leadIndex.bytes() + handIndex.bytes() +
         logTable.capacity() * sizeof(double);
}

bool FastSearch::runIteration() {
  if (isTreeFull()) return false;
  const std::uint32_t index = expand(selection());
  const int winnerSeat = simulate(index);
  backpropagation(index, winnerSeat, node(index).rewardPoint);
  return true;
}

int FastSearch::runIterations(int count) {
  int done = 0;
  while (done < count && runIteration()) ++done;
  return done;
}

std::vector<MTCTNode::Statistics> FastSearch::rootChildStatistics() const {
  std::vector<MTCTNode::Statistics> statistics;
  for (std::uint32_t child = node(root).firstChild; child != kNone;
       child = node(child).nextSibling) {
    const Node& n = node(child);
    statistics.push_back(MTCTNode::Statistics{n.realPlayed, n.winCount, n.rewardPoint,
                                              n.maxPointOfWin, n.minPointOfLoss});
  }
  return statistics;
}

std::uint32_t FastSearch::selection() {
  std::uint32_t index = root;
  for (;;) {
    const Node& n = node(index);
    if (n.childCount != n.moveCount || n.childCount == 0) return index;
    // The first child with the strictly greatest upper-confidence value, computed as
    // MTCTNode::getUCT computes it.
    // A lone child is the best whatever its value.
    if (n.childCount == 1) {
      index = n.firstChild;
      continue;
    }
    const double logVisits = logOf(n.realPlayed);
    std::uint32_t best = n.firstChild;
    double bestValue = 0.0;
    bool first = true;
    for (std::uint32_t child = n.firstChild; child != kNone; child = node(child).nextSibling) {
      const Node& c = node(child);
      double value = 0.0;
      if (c.realPlayed != 0) {
        const double visits = c.realPlayed;
        value = c.winCount / visits + kExploration * std::sqrt(logVisits / visits);
      }
      if (first || value > bestValue) {
        best = child;
        bestValue = value;
        first = false;
      }
    }
    index = best;
  }
}

double FastSearch::logOf(std::int32_t visits) {
  const auto at = static_cast<std::size_t>(visits);
  if (at >= kLogTableSize) return std::log(static_cast<double>(visits));
  while (logTable.size() <= at) logTable.push_back(std::log(static_cast<double>(logTable.size())));
  return logTable[at];
}

std::uint32_t FastSearch::expand(std::uint32_t index) {
  const std::uint32_t list = node(index).moveList;
  if (list == kNone || node(index).childCount >= node(index).moveCount) return index;
  const std::uint16_t moveIndex = node(index).childCount;
  const Move move = movePool[moveLists[list].first + moveIndex];
  const std::uint32_t child = newNode();
  Node& parent = node(index);
  Node& c = node(child);
  c.state = parent.state;
  c.parent = index;
  c.moveIndex = moveIndex;
  if (parent.lastChild == kNone) {
    parent.firstChild = child;
  } else {
    node(parent.lastChild).nextSibling = child;
  }
  parent.lastChild = child;
  ++parent.childCount;
  applyMove(c.state, move);
  if (!c.state.handOver) {
    const std::uint32_t childList = legalMoves(c.state);
    node(child).moveList = childList;
    node(child).moveCount = static_cast<std::uint16_t>(moveLists[childList].count);
  }
  return child;
}

int FastSearch::simulate(std::uint32_t index) {
  Node& n = node(index);
  if (n.state.handOver) {
    n.rewardPoint = n.state.endGamePoint[searchingSeat];
    return n.state.winner;
  }
  State state = n.state;
  const int playoutLength = playout(state);
  if (state.handOver && state.winner == searchingSeat) offerLine(index, playoutLength);
  node(index).rewardPoint = state.endGamePoint[searchingSeat];
  return state.winner;
}

void FastSearch::backpropagation(std::uint32_t index, int winnerSeat, int point) {
  const bool won = winnerSeat == searchingSeat;
  for (; index != kNone; index = node(index).parent) {
    Node& n = node(index);
    n.maxPointOfWin = std::max(n.maxPointOfWin, point);
    n.minPointOfLoss = std::min(n.minPointOfLoss, point);
    ++n.realPlayed;
    if (won) ++n.winCount;
  }
}

int FastSearch::playout(State& state) {
  playoutMoves.clear();
  playoutSeats.clear();
  // Each seat's GetAllMoves list while its hand stays as it is.
  std::uint32_t handList[4] = {kNone, kNone, kNone, kNone};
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
      if (entry->wholeHandType < 0) {
        entry->wholeHandType = static_cast<std::int8_t>(
            CardHelper::sharedCardHelper()->GetCardSetsType(cardsOfMask(state.hands[seat])));
      }
      if (static_cast<CardSetsType>(entry->wholeHandType) != CardSetsType::Invalid) {
        chosen = wholeHandMove(state.hands[seat], static_cast<std::uint8_t>(entry->wholeHandType));
      } else {
        const std::size_t pick = GameState::drawPlayoutIndex(entry->candidates.count);
        chosen = movePool[entry->candidates.first + pick];
      }
    } else {
      if (seat != searchingSeat) {
        // An opponent that follows plays its last beating move; it passes only without one.
        chosen = lastBeatingMove(state, handList);
      } else {
        beatingMoves(state, beatingBuffer, handList);
        candidateBuffer = beatingBuffer;
        if (mayPass(state, beatingBuffer)) candidateBuffer.emplace_back();
        if (candidateBuffer.empty()) candidateBuffer.emplace_back();
        if (candidateBuffer.size() > 1 && (gameMode == 3 || gameMode == 4)) {
          std::erase_if(candidateBuffer, [](const Move& move) { return move.cardCount == 0; });
        }
        chosen = candidateBuffer[GameState::drawPlayoutIndex(candidateBuffer.size())];
      }
    }
    if (chosen.cardCount != 0) handList[seat] = kNone;
    applyMove(state, chosen);
    playoutMoves.push_back(chosen);
    playoutSeats.push_back(static_cast<std::int8_t>(seat));
  }
  return static_cast<int>(playoutMoves.size());
}

void FastSearch::offerLine(std::uint32_t index, int playoutLength) {
  int depth = 0;
  for (std::uint32_t i = index; i != root; i = node(i).parent) ++depth;
  const std::size_t length = rootPath.size() + static_cast<std::size_t>(depth + playoutLength);
  GameHistories& histories = *GameHistories::sharedGameHistories();
  // A longer line than the kept ones would be ignored; it is never built.
  if (length > static_cast<std::size_t>(histories.getBestLength())) return;
  std::vector<Turn> line(length);
  std::copy(rootPath.begin(), rootPath.end(), line.begin());
  std::size_t at = rootPath.size() + static_cast<std::size_t>(depth);
  for (std::uint32_t i = index; i != root; i = node(i).parent) {
    const Node& parent = node(node(i).parent);
    const Move& move = movePool[moveLists[parent.moveList].first + node(i).moveIndex];
    line[--at] = Turn{cardsOf(move), parent.state.currentPlayerTurn};
  }
  at = rootPath.size() + static_cast<std::size_t>(depth);
  for (std::size_t i = 0; i < playoutMoves.size(); ++i) {
    line[at + i] = Turn{cardsOf(playoutMoves[i]), playoutSeats[i]};
  }
  histories.checkBestHistories(line);
}

// Turn flow and hand end on the compact state, as GameState::move and
// GameState::checkGameEndAfterMove(true) play them.

void FastSearch::applyMove(State& state, const Move& move) const {
  const int seat = state.currentPlayerTurn;
  if (move.cardCount == 0) {
    state.playerState[seat] = PlayerState::Passed;
  } else {
    state.hands[seat] &= ~move.mask;
    state.finishedPlayer = -1;
    state.table = move;
    state.mandatoryCard = -1;
    if (checkGameEnd(state) && state.winner == -1) state.winner = static_cast<std::int8_t>(seat);
  }
  if (state.handOver) return;

  int playing = 0;
  for (int s = 0; s < kSeats; ++s) {
    if (state.playerState[s] == PlayerState::Playing) ++playing;
  }
  const bool turnEnd = state.finishedPlayer == -1 ? playing == 1 : playing == 0;
  int next = state.currentPlayerTurn;
  if (turnEnd) {
    // Round end: the last Playing seat leads a new round, or the seat after the one that
    // went out with the standing play.
    next = -1;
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
    if (state.finishedPlayer != -1) {
      next = state.finishedPlayer;
      state.finishedPlayer = -1;
    }
    state.currentPlayerTurn = static_cast<std::int8_t>(next);
  }
  // The next Playing seat in turn order; the turn stays put when there is none.
  for (int step = 0; step < kSeats; ++step) {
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

bool FastSearch::checkFirstOutEnd(State& state) const {
  int out = -1;
  for (int s = 0; s < kSeats && out == -1; ++s) {
    if (inHand(state.playerState[s]) && state.hands[s] == 0) out = s;
  }
  if (out == -1) return false;
  state.winner = static_cast<std::int8_t>(out);
  for (int s = 0; s < kSeats; ++s) {
    if (s == out || !inHand(state.playerState[s])) continue;
    const int points = GameState::lossPoints(gameMode, std::popcount(state.hands[s]));
    state.endGamePoint[s] -= points;
    state.endGamePoint[out] += points;
  }
  for (int s = 0; s < kSeats; ++s) {
    if (std::popcount(state.hands[s]) == kFullHand) state.playerState[s] = PlayerState::Death;
  }
  state.handOver = true;
  return true;
}

bool FastSearch::checkPlacementEnd(State& state) const {
  int out = -1;
  for (int s = 0; s < kSeats && out == -1; ++s) {
    if (inHand(state.playerState[s]) && state.hands[s] == 0) out = s;
  }
  if (out == -1) return false;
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
    state.playerState[out] = PlayerState::First;
    int frozen = 0;
    for (int s = 0; s < kSeats; ++s) {
      if (std::popcount(state.hands[s]) != kFullHand) continue;
      state.playerState[s] = PlayerState::Death;
      state.endGamePoint[s] = -4;
      state.endGamePoint[out] += 4;
      ++frozen;
    }
    if (frozen >= 2) {
      ends = true;
      const int left = firstSeatInHand();
      if (frozen == 2 && left != -1) state.playerState[left] = PlayerState::Second;
    } else if (frozen == 0) {
      state.endGamePoint[out] = 2;
    }
  } else if (firstSeatInState(PlayerState::Second) == -1) {
    state.playerState[out] = PlayerState::Second;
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
  const bool tableIsTwo = table.firstCard / 4 == kTwoRank;
  const bool moveIsFourKinds = moveType == CardSetsType::FourKinds;
  const bool moveIsFourPairs = moveType == CardSetsType::FourSequencePairs;
  if (table.cardCount == 1 && tableIsTwo &&
      (moveType == CardSetsType::ThreeSequencePairs || moveIsFourPairs || moveIsFourKinds)) {
    return true;
  }
  if (table.cardCount == 2 && tableIsTwo && (moveIsFourPairs || moveIsFourKinds)) return true;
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

std::uint32_t FastSearch::legalMoves(const State& state) {
  if (state.table.cardCount == 0) return leadMoves(state);
  beatingMoves(state, beatingBuffer);
  if (mayPass(state, beatingBuffer)) beatingBuffer.emplace_back();
  return addMoveList(beatingBuffer);
}

FastSearch::LeadEntry& FastSearch::leadEntry(const State& state) {
  const int seat = state.currentPlayerTurn;
  return leadIndex(state.hands[seat],
                   std::uint64_t(seat) | (std::uint64_t(state.mandatoryCard + 1) << 2));
}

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
  candidateBuffer.assign(movePool.begin() + span.first, movePool.begin() + span.first + span.count);
  if (candidateBuffer.empty()) candidateBuffer.emplace_back();
  if (candidateBuffer.size() > 1 && (gameMode == 3 || gameMode == 4)) {
    std::erase_if(candidateBuffer, [](const Move& move) { return move.cardCount == 0; });
  }
  MoveSpan candidates = span;
  if (candidateBuffer.size() != span.count) {
    candidates = MoveSpan{static_cast<std::uint32_t>(movePool.size()),
                          static_cast<std::uint32_t>(candidateBuffer.size())};
    for (const Move& move : candidateBuffer) pushMove(move);
  }

  LeadEntry& entry = leadEntry(state);
  entry.moveList = list;
  entry.candidates = candidates;
  return list;
}

void FastSearch::beatingMoves(const State& state, std::vector<Move>& beating,
                              std::uint32_t* handListOfSeat) {
  beating.clear();
  const int seat = state.currentPlayerTurn;
  const std::uint64_t hand = state.hands[seat];
  std::uint32_t list = handListOfSeat != nullptr ? handListOfSeat[seat] : kNone;
  if (list == kNone) list = handMoves(seat, hand, false);
  if (handListOfSeat != nullptr) handListOfSeat[seat] = list;
  appendBeating(state.table, moveLists[list], beating);
  if (!beating.empty()) return;
  HandEntry& entry = handEntry(seat, hand);
  if (entry.holdsBomb < 0) {
    entry.holdsBomb =
        CardHelper::sharedCardHelper()->getAllBombs(cardsOfMask(hand)).empty() ? 0 : 1;
  }
  if (entry.holdsBomb == 0) return;
  // Nothing beats without breaking a bomb: the moves that use bomb cards are offered.
  appendBeating(state.table, moveLists[handMoves(seat, hand, true)], beating);
}

FastSearch::Move FastSearch::lastBeatingMove(const State& state, std::uint32_t* handListOfSeat) {
  const int seat = state.currentPlayerTurn;
  const std::uint64_t hand = state.hands[seat];
  std::uint32_t list = handListOfSeat[seat];
  if (list == kNone) list = handListOfSeat[seat] = handMoves(seat, hand, false);
  const std::uint32_t last = lastBeating(state.table, moveLists[list]);
  if (last != kNone) return movePool[last];
  HandEntry& entry = handEntry(seat, hand);
  if (entry.holdsBomb < 0) {
    entry.holdsBomb =
        CardHelper::sharedCardHelper()->getAllBombs(cardsOfMask(hand)).empty() ? 0 : 1;
  }
  if (entry.holdsBomb == 0) return Move{};
  const std::uint32_t broken = lastBeating(state.table, moveLists[handMoves(seat, hand, true)]);
  return broken != kNone ? movePool[broken] : Move{};
}

std::uint32_t FastSearch::lastBeating(const Move& table, MoveSpan listed) const {
  const std::uint32_t tableClass = beatClassOf(table) & kBeatClassMask;
  for (std::uint32_t i = listed.first + listed.count; i-- > listed.first;) {
    const std::uint32_t key = beatClasses[i];
    if ((key & kBeatClassMask) == tableClass) {
      if (table.topCard < movePool[i].topCard) return i;
    } else if ((key & kBombClass) != 0 && beats(table, movePool[i])) {
      return i;
    }
  }
  return kNone;
}

void FastSearch::appendBeating(const Move& table, MoveSpan listed, std::vector<Move>& beating) {
  // Only a move of the table's type and size, or a bomb, can beat it.
  const std::uint32_t tableClass = beatClassOf(table) & kBeatClassMask;
  for (std::uint32_t i = listed.first; i < listed.first + listed.count; ++i) {
    const std::uint32_t key = beatClasses[i];
    if ((key & kBeatClassMask) == tableClass) {
      if (table.topCard < movePool[i].topCard) beating.push_back(movePool[i]);
    } else if ((key & kBombClass) != 0 && beats(table, movePool[i])) {
      beating.push_back(movePool[i]);
    }
  }
}

std::uint32_t FastSearch::beatClassOf(const Move& move) {
  const auto type = static_cast<CardSetsType>(move.type);
  const bool bomb = type == CardSetsType::ThreeSequencePairs || type == CardSetsType::FourKinds ||
                    type == CardSetsType::FourSequencePairs;
  return std::uint32_t{move.type} | (std::uint32_t{move.cardCount} << 8) | (bomb ? kBombClass : 0);
}

void FastSearch::pushMove(const Move& move) {
  movePool.push_back(move);
  beatClasses.push_back(beatClassOf(move));
}

bool FastSearch::mayPass(const State& state, const std::vector<Move>& beating) const {
  const int seat = state.currentPlayerTurn;
  // With three or more ways to beat, only the seat the search decides for may pass.
  if (beating.size() >= 3) return seat == searchingSeat;
  const bool endsHand =
      beating.size() == 1 && beating.front().cardCount == std::popcount(state.hands[seat]);
  return !endsHand;
}

FastSearch::HandEntry& FastSearch::handEntry(int seat, std::uint64_t hand) {
  return handIndex(hand, static_cast<std::uint64_t>(seat));
}

std::uint32_t FastSearch::handMoves(int seat, std::uint64_t hand, bool breakBombs) {
  const HandEntry& known = handEntry(seat, hand);
  const std::uint32_t list = breakBombs ? known.brokenMoves : known.moves;
  if (list != kNone) return list;
  const std::uint32_t added = addMoveList(
      CardHelper::sharedCardHelper()->GetAllMoves(seat, cardsOfMask(hand), breakBombs, false));
  HandEntry& entry = handEntry(seat, hand);
  (breakBombs ? entry.brokenMoves : entry.moves) = added;
  return added;
}

FastSearch::Move FastSearch::poolMove(const CardSet& cards) {
  Move move;
  move.mask = maskOf(cards);
  move.cardsOffset = static_cast<std::uint32_t>(cardPool.size());
  move.cardCount = static_cast<std::uint8_t>(cards.size());
  move.type = static_cast<std::uint8_t>(CardHelper::sharedCardHelper()->GetCardSetsType(cards));
  move.topCard = static_cast<std::int8_t>(CardHelper::sharedCardHelper()->getMaxCardOf(cards));
  move.firstCard = static_cast<std::int8_t>(cards.empty() ? -1 : cards.front());
  for (const int card : cards) cardPool.push_back(static_cast<std::int8_t>(card));
  return move;
}

std::uint32_t FastSearch::addMoveList(const MoveList& moves) {
  const MoveSpan span{static_cast<std::uint32_t>(movePool.size()),
                      static_cast<std::uint32_t>(moves.size())};
  for (const CardSet& move : moves) pushMove(poolMove(move));
  moveLists.push_back(span);
  return static_cast<std::uint32_t>(moveLists.size() - 1);
}

std::uint32_t FastSearch::addMoveList(const std::vector<Move>& moves) {
  const MoveSpan span{static_cast<std::uint32_t>(movePool.size()),
                      static_cast<std::uint32_t>(moves.size())};
  for (const Move& move : moves) pushMove(move);
  moveLists.push_back(span);
  return static_cast<std::uint32_t>(moveLists.size() - 1);
}

FastSearch::Move FastSearch::wholeHandMove(std::uint64_t hand, std::uint8_t type) {
  Move move;
  move.mask = hand;
  move.cardsOffset = kNone;
  move.cardCount = static_cast<std::uint8_t>(std::popcount(hand));
  move.type = type;
  move.topCard = static_cast<std::int8_t>(63 - std::countl_zero(hand));
  move.firstCard = static_cast<std::int8_t>(std::countr_zero(hand));
  return move;
}

CardSet FastSearch::cardsOf(const Move& move) const {
  if (move.cardsOffset == kNone) return cardsOfMask(move.mask);
  const auto first = cardPool.begin() + move.cardsOffset;
  return CardSet(first, first + move.cardCount);
}
