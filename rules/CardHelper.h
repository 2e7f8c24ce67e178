#pragma once

// Card-rule queries over ascending card sets: set types and the beat rule, combination
// finders, fragments, move lists and whole-hand plans. One process-wide instance, created
// when the library loads and never destroyed. Every query may be called from any thread;
// the memo tables are shared by every thread and guarded by one mutex, held only around a
// lookup, a store or a clear (never while a result is computed), and lookups return copies.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "rules/CardSetsType.h"

class CardHelper {
 public:
  static CardHelper* sharedCardHelper();

  CardHelper();
  ~CardHelper();
  CardHelper(const CardHelper&) = delete;
  CardHelper& operator=(const CardHelper&) = delete;

  // Diagnostic prints of the card rules to standard output; off by default.
  static void setDiagnosticPrints(bool enabled);
  static bool diagnosticPrints();

  // Set types and the beat rule. Predicates expect ascending card sets and do not sort.
  bool IsPair(const CardSet& set) const;
  bool IsPair(int a, int b) const;
  bool IsThreeKinds(const CardSet& set) const;
  bool IsFourKinds(const CardSet& set) const;
  // 3..12 cards of consecutive ranks, one card per rank, no 2.
  bool IsRuns(const CardSet& set) const;
  // Exactly n pairs of consecutive ranks, at least three, no 2.
  bool IsSequencePairs(const CardSet& set, int n) const;
  CardSetsType GetCardSetsType(const CardSet& set) const;
  bool IsBomb(const CardSet& set) const;
  // True when the highest card of a is lower than the highest card of b; an empty set
  // counts as lower than any card.
  bool CompareCardSets(const CardSet& a, const CardSet& b) const;
  // Whether move may be played on table (empty table = lead; an empty move never beats).
  bool IsValidBeatCard(const CardSet& table, const CardSet& move) const;
  // Highest and lowest card id of a set in any order; -1 for the empty set.
  int getMaxCardOf(const CardSet& set) const;
  int getMinCardOf(const CardSet& set) const;
  // A straight ending on the ace of hearts, which nothing beats.
  bool isTopDraw(const CardSet& move) const;
  // Colour 0: the black cards (spades, clubs); any other colour: the red ones.
  CardSet getCardWithColor(const CardSet& set, int colour) const;
  // The cards of hand of rank index rank, in hand order.
  CardSet GetCardCategories(int rank, const CardSet& hand) const;
  // Erases the first occurrence of each card from hand; cards not in hand are skipped.
  void removeCards(CardSet& hand, const CardSet& cards) const;
  void removeCards(CardSet& hand, int card) const;
  // The whole part of amount with "." between groups of three digits.
  std::string GetChipFormatString(double amount) const;
  // A rough score of a set: bombs 5000..7000, otherwise from its highest card.
  int GetPoint(const CardSet& set) const;

  // Combination finders over ascending hands.
  MoveList GetAllFourKinds(const CardSet& hand) const;
  // Non-overlapping triples, lowest rank first (a four gives its three lowest cards).
  MoveList GetAllThreeKinds(const CardSet& hand) const;
  // The cards of non-overlapping pairs, flat, lowest rank first (sorts its copy).
  CardSet GetAllPairs(const CardSet& hand) const;
  // The lowest maximal chain of three or more consecutive pairs, flat; empty if none.
  CardSet GetAllSequencePairs(const CardSet& hand) const;
  // Disjoint bombs: the four-pair chain, then the fours by rank, then the three-pair chain.
  MoveList getAllBombs(const CardSet& hand) const;
  // Whether playing move changes the number or the types of the hand's bombs.
  bool IsBombLossAfterMove(const CardSet& hand, const CardSet& move) const;
  // Whether the single card move breaks a triple sitting in a fragment of three ranks.
  bool IsLossThreeKindInTSituation(const CardSet& hand, const CardSet& move) const;

  // Fragments: maximal blocks of consecutive ranks 3..A, the 2s one fragment of their own
  // (always last).
  MoveList OriginalFragment(const CardSet& hand) const;
  // The rank groups of a set (sorts its copy), lowest rank first.
  MoveList ScaleFragment(const CardSet& set) const;
  // One character per rank group: "1" for a lone card, "x" for two or more.
  std::string ToXMapScaleStr(const CardSet& set) const;
  // The straight through groups first .. first + count - 1: the lowest card of each group
  // and the highest card of the last. Empty when that range is not within groups or holds
  // an empty group.
  CardSet getDraw(const MoveList& groups, int first, int count) const;

  // Memo tables. Empties every seat list of every table.
  void resetHistories();
  // Number of records held by all tables together.
  std::size_t historiesRecordCount() const;

  // Memo steps of the memoised operations. A lookup returns a copy of the moves of the
  // newest record whose key matches: the seat, the cards exactly as passed (length, ids and
  // order) and the table's flags. A store appends a record, even when its key is present.
  // Card sets of fewer than 3 cards and seats outside 0..3 are never looked up or stored.
  // afHistories: AutoFragment and SmartFragmentCards.
  std::optional<MoveList> lookupAFHistories(int seat, const CardSet& cards, bool keepBombsIn,
                                            bool mergeMaxDraw) const;
  void storeAFHistories(int seat, const CardSet& cards, bool keepBombsIn, bool mergeMaxDraw,
                        const MoveList& moves);
  // amHistories: GetAllMovesOfFragment (its keyFlag fills breakBombs) and GetAllMoves.
  std::optional<MoveList> lookupAMHistories(int seat, const CardSet& cards, bool breakBombs,
                                            bool allVariants) const;
  void storeAMHistories(int seat, const CardSet& cards, bool breakBombs, bool allVariants,
                        const MoveList& moves);
  // fbmHistories: FragmentToBestMoves.
  std::optional<MoveList> lookupFBMHistories(int seat, const CardSet& cards, bool withWhole) const;
  void storeFBMHistories(int seat, const CardSet& cards, bool withWhole, const MoveList& moves);
  // maxDrawHistories: MaxDrawFragment.
  std::optional<MoveList> lookupMaxDrawHistories(int seat, const CardSet& cards) const;
  void storeMaxDrawHistories(int seat, const CardSet& cards, const MoveList& moves);

  // Moves of a fragment and of a hand (CardHelperMoves.cpp).

  // Plans of a hand (CardHelperPlans.cpp).

 private:
  // One memo record: the key (cards as received and up to two flags) and the result.
  struct History {
    CardSet cards;
    std::uint8_t flags;  // bit 0: the call's third argument, bit 1: its fourth
    MoveList moves;
  };

  // One seat's records, oldest first, indexed by key hash; each record links to the next
  // older record of the same hash, so a lookup visits only the records that may match,
  // newest first.
  struct SeatHistories {
    std::vector<History> records;
    std::vector<std::int32_t> olderOfSameHash;  // per record; -1 = none
    std::unordered_map<std::uint64_t, std::int32_t> newestOfHash;
  };
  using HistoryTable = std::array<SeatHistories, 4>;

  std::optional<MoveList> lookup(const HistoryTable& table, int seat, const CardSet& cards,
                                 std::uint8_t flags) const;
  void store(HistoryTable& table, int seat, const CardSet& cards, std::uint8_t flags,
             const MoveList& moves);

  static CardHelper* _instance;
  static std::atomic<bool> diagnosticPrintsEnabled;

  HistoryTable afHistories;
  HistoryTable amHistories;
  HistoryTable fbmHistories;
  HistoryTable maxDrawHistories;
  mutable std::mutex historiesMutex;
};
