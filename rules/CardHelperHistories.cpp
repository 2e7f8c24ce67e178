/*
 * Remembers move lists already worked out for a seat, so that a repeated question about the same
 * cards and options is answered from memory. Four tables share one lookup and one store; the
 * public pairs only choose the table and pack their options into the key. A hash leads to the
 * newest record carrying it, a chain of indexes leads on to older ones, and a full comparison
 * decides the match. One mutex guards all four tables.
 */
#include <utility>

#include "rules/CardHelper.h"

namespace {

// Sets of up to two cards are neither stored nor found, so callers work those out each time.
constexpr std::size_t kMinKeyCards = 3;

bool isSeat(int seat) { return seat >= 0 && seat < 4; }

// Each pair of options gets its own value from 0 to 3: third alone gives 1, fourth alone 2, both
// 3. A store and its lookup must pass the options in the same order, or the record is missed.
std::uint8_t packFlags(bool third, bool fourth) {
  return static_cast<std::uint8_t>((third ? 1 : 0) | (fourth ? 2 : 0));
}

// FNV-1a over the card ids, the length and the flags, finished with a 64-bit mix so the
// low bits the hash map uses depend on every card.
std::uint64_t keyHash(const CardSet& cards, std::uint8_t flags) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  auto mixIn = [&h](std::uint64_t v) {
    h ^= v;
    h *= 0x100000001b3ULL;
  };
  for (int card : cards) mixIn(static_cast<std::uint32_t>(card));
  mixIn(cards.size());
  mixIn(flags);
  // Multiplication carries only upwards, so the high bits are folded down to reach the low ones.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h;
}

}  // namespace

CardHelper* CardHelper::_instance = new CardHelper();
std::atomic<bool> CardHelper::diagnosticPrintsEnabled{false};

CardHelper* CardHelper::sharedCardHelper() { return _instance; }

CardHelper::CardHelper() = default;
CardHelper::~CardHelper() = default;

void CardHelper::setDiagnosticPrints(bool enabled) { diagnosticPrintsEnabled = enabled; }

bool CardHelper::diagnosticPrints() { return diagnosticPrintsEnabled; }

// The result is a copy made while the lock is held, so a later store or reset cannot disturb the
// caller's list.
std::optional<MoveList> CardHelper::lookup(const HistoryTable& table, int seat,
                                           const CardSet& cards, std::uint8_t flags) const {
  if (cards.size() < kMinKeyCards || !isSeat(seat)) return std::nullopt;
  const std::uint64_t hash = keyHash(cards, flags);
  std::lock_guard lock(historiesMutex);
  const SeatHistories& list = table[static_cast<std::size_t>(seat)];
  const auto newest = list.newestOfHash.find(hash);
  if (newest == list.newestOfHash.end()) return std::nullopt;
  // If records 4 and 9 share a hash, the map gives 9, its link gives 4, and the link of 4 is -1,
  // which ends the walk.
  for (std::int32_t i = newest->second; i >= 0; i = list.olderOfSameHash[i]) {
    const History& record = list.records[i];
    if (record.flags == flags && record.cards == cards) return record.moves;
  }
  return std::nullopt;
}

// No equal key is looked for first: a second store of one key adds another record, and lookups
// then meet the newest.
void CardHelper::store(HistoryTable& table, int seat, const CardSet& cards, std::uint8_t flags,
                       const MoveList& moves) {
  if (cards.size() < kMinKeyCards || !isSeat(seat)) return;
  const std::uint64_t hash = keyHash(cards, flags);
  History record{cards, flags, moves};
  std::lock_guard lock(historiesMutex);
  SeatHistories& list = table[static_cast<std::size_t>(seat)];
  const auto index = static_cast<std::int32_t>(list.records.size());
  auto [newest, inserted] = list.newestOfHash.try_emplace(hash, index);
  // A new hash starts its chain with -1; a known one hands over its former head as the link while
  // index becomes the new head. Both vectors must grow together, because a record and its link
  // share one index.
  list.olderOfSameHash.push_back(inserted ? -1 : std::exchange(newest->second, index));
  list.records.push_back(std::move(record));
}

void CardHelper::resetHistories() {
  std::lock_guard lock(historiesMutex);
  for (HistoryTable* table : {&afHistories, &amHistories, &fbmHistories, &maxDrawHistories}) {
    // Replacing the whole object drops map, links and records at once, so no index outlives its
    // record.
    for (SeatHistories& list : *table) list = SeatHistories{};
  }
}

std::size_t CardHelper::historiesRecordCount() const {
  std::lock_guard lock(historiesMutex);
  std::size_t count = 0;
  for (const HistoryTable* table : {&afHistories, &amHistories, &fbmHistories, &maxDrawHistories}) {
    for (const SeatHistories& list : *table) count += list.records.size();
  }
  return count;
}

std::optional<MoveList> CardHelper::lookupAFHistories(int seat, const CardSet& cards,
                                                      bool keepBombsIn, bool mergeMaxDraw) const {
  return lookup(afHistories, seat, cards, packFlags(keepBombsIn, mergeMaxDraw));
}

void CardHelper::storeAFHistories(int seat, const CardSet& cards, bool keepBombsIn,
                                  bool mergeMaxDraw, const MoveList& moves) {
  store(afHistories, seat, cards, packFlags(keepBombsIn, mergeMaxDraw), moves);
}

std::optional<MoveList> CardHelper::lookupAMHistories(int seat, const CardSet& cards,
                                                      bool breakBombs, bool allVariants) const {
  return lookup(amHistories, seat, cards, packFlags(breakBombs, allVariants));
}

void CardHelper::storeAMHistories(int seat, const CardSet& cards, bool breakBombs, bool allVariants,
                                  const MoveList& moves) {
  store(amHistories, seat, cards, packFlags(breakBombs, allVariants), moves);
}

std::optional<MoveList> CardHelper::lookupFBMHistories(int seat, const CardSet& cards,
                                                       bool withWhole) const {
  return lookup(fbmHistories, seat, cards, packFlags(withWhole, false));
}

void CardHelper::storeFBMHistories(int seat, const CardSet& cards, bool withWhole,
                                   const MoveList& moves) {
  store(fbmHistories, seat, cards, packFlags(withWhole, false), moves);
}

std::optional<MoveList> CardHelper::lookupMaxDrawHistories(int seat, const CardSet& cards) const {
  return lookup(maxDrawHistories, seat, cards, 0);
}

void CardHelper::storeMaxDrawHistories(int seat, const CardSet& cards, const MoveList& moves) {
  store(maxDrawHistories, seat, cards, 0, moves);
}
