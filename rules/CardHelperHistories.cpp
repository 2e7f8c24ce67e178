/*
 * Stores and finds the results of the costly card queries, so that a repeated question is answered
 * from memory. Both directions start by hashing the seat, cards and flags; the hash picks a chain
 * of records in one table, and a full comparison of the key decides which record answers. A caller
 * looks up first, computes on a miss, then stores. The tables share one pool of run bytes, so
 * records, indexes and pool must be emptied together. After a change in the chunks held, the byte
 * counts for lock-free readers are published again.
 */
#include <algorithm>
#include <array>
#include <cstring>

#include "rules/CardHelper.h"

namespace {

constexpr std::size_t kMinKeyCards = 3;
// Ends a chain. It equals 0 - 1 in 32 bits, so an index entry of 0 turns into it when one is
// subtracted.
constexpr std::uint32_t kNoHistory = 0xffffffffu;
// The longest run one record may take: a key and moves far beyond any hand's.
constexpr std::size_t kMaxRunBytes = std::size_t{1} << 16;

bool isSeat(int seat) { return seat >= 0 && seat < 4; }

// Third true and fourth false gives 1, the reverse gives 2, both give 3. Lookup and store of a
// table must pack alike, or stored records are never found.
std::uint8_t packFlags(bool third, bool fourth) {
  return static_cast<std::uint8_t>((third ? 1 : 0) | (fourth ? 2 : 0));
}

// FNV-1a over the seat, the card ids, the length and the flags, finished with a 64-bit mix;
// never 0, which the index reserves.
std::uint64_t keyHash(int seat, const CardSet& cards, std::uint8_t flags) {
  // The hash depends on card order, so the same cards in another order usually land on another
  // chain. A collision costs only an extra comparison, since lookup checks the whole key.
  std::uint64_t h = 0xcbf29ce484222325ULL;
  auto mixIn = [&h](std::uint64_t v) {
    h ^= v;
    h *= 0x100000001b3ULL;
  };
  mixIn(static_cast<std::uint64_t>(seat));
  for (int card : cards) mixIn(static_cast<std::uint32_t>(card));
  mixIn(cards.size());
  mixIn(flags);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h == 0 ? 1 : h;
}

bool fitsByte(int value) { return value >= -128 && value <= 127; }

// Reads the values of a record's run one after the other.
class RunReader {
 public:
  RunReader(const std::uint8_t* at, bool wide) : at(at), wide(wide) {}
  int next() {
    // The signed cast restores negatives: a stored byte of 0xff reads back as -1.
    if (!wide) return static_cast<std::int8_t>(*at++);
    std::int32_t value;
    // Copied bytewise because a run may start at any byte offset, where a direct 32-bit read could
    // be misaligned.
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
  }

 private:
  const std::uint8_t* at;
  bool wide;
};

}  // namespace

// The pointer is null until this initialiser runs, so static initialisers in other source files
// cannot count on it.
CardHelper* CardHelper::_instance = new CardHelper();
std::atomic<bool> CardHelper::diagnosticPrintsEnabled{false};

CardHelper* CardHelper::sharedCardHelper() { return _instance; }

// The reset also publishes the first byte counts; until then the growth figure reads 0.
CardHelper::CardHelper() { resetHistories(); }
CardHelper::~CardHelper() = default;

void CardHelper::setDiagnosticPrints(bool enabled) { diagnosticPrintsEnabled = enabled; }

bool CardHelper::diagnosticPrints() { return diagnosticPrintsEnabled; }

std::optional<MoveList> CardHelper::lookup(const HistoryTable& table, int seat,
                                           const CardSet& cards, std::uint8_t flags) const {
  if (cards.size() < kMinKeyCards || !isSeat(seat)) return std::nullopt;
  const std::uint64_t hash = keyHash(seat, cards, flags);
  std::lock_guard lock(historiesMutex);
  const std::uint32_t* newest = table.newestOfHash.find(hash);
  if (newest == nullptr) return std::nullopt;
  for (std::uint32_t i = *newest - 1; i != kNoHistory; i = table.records[i].older) {
    const History& record = table.records[i];
    // The length must match before any value is read: a shorter stored key would have its move
    // data compared as cards.
    if (record.seat != seat || record.flags != flags || record.cardCount != cards.size()) {
      continue;
    }
    RunReader values(historyValues.run(record.values), record.wide);
    bool same = true;
    // next() stands left of && so that it runs for every card; after a full match the reader rests
    // on the size of the first move.
    for (const int card : cards) same = values.next() == card && same;
    if (!same) continue;
    MoveList moves(record.moveCount);
    for (CardSet& move : moves) {
      move.resize(static_cast<std::size_t>(values.next()));
      for (int& card : move) card = values.next();
    }
    // An empty list returned here is still a hit, distinct from nullopt, which tells the caller to
    // compute.
    return moves;
  }
  return std::nullopt;
}

void CardHelper::store(HistoryTable& table, int seat, const CardSet& cards, std::uint8_t flags,
                       const MoveList& moves) {
  if (cards.size() < kMinKeyCards || !isSeat(seat)) return;
  // One value per key card, one per move size and one per move card: a 3-card key with moves of 2
  // and 1 cards takes 3 + 2 + 3 = 8 values, so 8 bytes, or 32 when wide.
  std::size_t count = cards.size() + moves.size();
  bool wide = !std::all_of(cards.begin(), cards.end(), fitsByte);
  for (const CardSet& move : moves) {
    count += move.size();
    // Sizes go through the same signed byte as cards, so a size of 128 would read back as -128;
    // one such value widens the whole run.
    wide = wide || move.size() > 127 || !std::all_of(move.begin(), move.end(), fitsByte);
  }
  const std::size_t bytes = count * (wide ? sizeof(std::int32_t) : 1);
  // A key or a result this large is not worth keeping; it is computed again when asked.
  if (bytes > kMaxRunBytes || cards.size() > UINT16_MAX || moves.size() > UINT16_MAX) return;
  const std::uint64_t hash = keyHash(seat, cards, flags);

  std::lock_guard lock(historiesMutex);
  // What the byte counts follow: they change only when a pool takes another chunk.
  auto shape = [this, &table] {
    return std::array<std::size_t, 3>{historyValues.chunksInUse(), table.records.chunksInUse(),
                                      table.newestOfHash.shape()};
  };
  // Taken before the first append, so that growth of any of the three containers shows in the
  // comparison at the end.
  const auto before = shape();
  History record{};
  record.values = historyValues.appendRun(static_cast<std::uint32_t>(bytes));
  record.cardCount = static_cast<std::uint16_t>(cards.size());
  record.moveCount = static_cast<std::uint16_t>(moves.size());
  record.seat = static_cast<std::uint8_t>(seat);
  record.flags = flags;
  record.wide = wide;
  std::uint8_t* at = bytes == 0 ? nullptr : historyValues.run(record.values);
  auto put = [&at, wide](int value) {
    if (wide) {
      const std::int32_t wideValue = value;
      std::memcpy(at, &wideValue, sizeof wideValue);
      at += sizeof wideValue;
    } else {
      *at++ = static_cast<std::uint8_t>(static_cast<std::int8_t>(value));
    }
  };
  for (const int card : cards) put(card);
  for (const CardSet& move : moves) {
    put(static_cast<int>(move.size()));
    for (const int card : move) put(card);
  }
  // The index holds a record's position plus one, so that a new entry (0) names none.
  std::uint32_t& newest = table.newestOfHash(hash);
  // The old head must be read before it is overwritten. The first record of a hash, at position 0,
  // gets no older one and sets the entry to 1; if the next lands at position 5, it links to 0 and
  // sets the entry to 6.
  record.older = newest == 0 ? kNoHistory : newest - 1;
  newest = table.records.push(record) + 1;
  if (shape() != before) updateHistoriesBytes();
}

void CardHelper::updateHistoriesBytes() {
  // The records one search iteration stores (the lists and plans of the few dozen hands a
  // playout meets, a few hundred bytes each) fit in one more chunk of each pool.
  std::size_t held = historyValues.heldBytes();
  std::size_t growth = historyValues.growthBytes(decltype(historyValues)::kChunkSize);
  for (const HistoryTable* table : {&afHistories, &amHistories, &fbmHistories, &maxDrawHistories}) {
    held += table->records.heldBytes() + table->newestOfHash.heldBytes();
    growth += table->records.growthBytes(decltype(table->records)::kChunkSize) +
              table->newestOfHash.growthBytes();
  }
  // The two counts are stored separately, so a reader without the lock may pair a new held figure
  // with an old growth figure.
  historiesHeld.store(held, std::memory_order_relaxed);
  historiesGrowth.store(growth, std::memory_order_relaxed);
}

void CardHelper::resetHistories() {
  std::lock_guard lock(historiesMutex);
  for (HistoryTable* table : {&afHistories, &amHistories, &fbmHistories, &maxDrawHistories}) {
    table->records.clear();
    table->newestOfHash.clear();
  }
  historyValues.clear();
  updateHistoriesBytes();
}

std::size_t CardHelper::historiesRecordCount() const {
  std::lock_guard lock(historiesMutex);
  std::size_t count = 0;
  for (const HistoryTable* table : {&afHistories, &amHistories, &fbmHistories, &maxDrawHistories}) {
    // Repeated keys count each time, for instance when two threads miss the same key and both
    // store it.
    count += table->records.size();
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
  // The unused fourth flag is fixed at false, here and in the store, so the flags are 0 or 1.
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
