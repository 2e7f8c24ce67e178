#pragma once

// Card-rule queries over ascending card sets: set types and the beat rule, combination
// finders, fragments, move lists and whole-hand plans. One process-wide instance, created
// when the library loads and never destroyed. Every query may be called from any thread;
// the memo tables are shared by every thread and guarded by one mutex, held only around a
// lookup, a store or a clear (never while a result is computed), and lookups return copies.
// The tables grow by fixed-size chunks, and a clear keeps the chunks for the next records,
// so clearing takes constant time.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "rules/CardSetsType.h"
#include "rules/ChunkedArray.h"
#include "rules/SegmentedMap.h"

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
  // The bytes the tables hold (every chunk, in use or kept for reuse after a reset), and
  // the most that storing the records of one search iteration can add to them. Read
  // without the lock, so a search can check them at every iteration.
  std::size_t historiesBytes() const { return historiesHeld.load(std::memory_order_relaxed); }
  std::size_t historiesGrowthBytes() const {
    return historiesGrowth.load(std::memory_order_relaxed);
  }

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
  // Every straight of N cards through N neighbouring rank groups, N being the number in the
  // name. For each start group, lowest first, one card from each group as nested choices
  // (the start group outermost): the lower groups are walked from their first card, the top
  // group from its last card down.
  MoveList GetAllExistDraw3(const MoveList& groups) const;
  MoveList GetAllExistDraw4(const MoveList& groups) const;
  MoveList GetAllExistDraw5(const MoveList& groups) const;
  MoveList GetAllExistDraw6(const MoveList& groups) const;
  MoveList GetAllExistDraw7(const MoveList& groups) const;
  MoveList GetAllExistDraw8(const MoveList& groups) const;
  MoveList GetAllExistDraw9(const MoveList& groups) const;
  MoveList GetAllExistDraw10(const MoveList& groups) const;
  MoveList GetAllExistDraw11(const MoveList& groups) const;
  // One triple per rank of three or more cards: its three lowest cards, lowest rank first.
  MoveList GetAllExistThreeKinds(const CardSet& fragment) const;
  // Every two-card combination within each rank (sorts its copy), lowest rank first.
  MoveList GetAllExistPairs(const CardSet& set) const;
  // The moves of one fragment: straights of 11 down to 3 cards, triples, pairs, singles.
  // allVariants false keeps one straight per start group and one pair per rank. keyFlag
  // only fills the first flag of the memo key, which GetAllMoves shares: a record it stored
  // for the same cards and flags answers here, and the reverse.
  MoveList GetAllMovesOfFragment(int seat, const CardSet& fragment, bool keyFlag, bool allVariants);
  // The candidate moves of an ascending hand ordered by top card, its bombs last in
  // getAllBombs order; breakBombs adds the moves that use cards of the bombs.
  MoveList GetAllMoves(int seat, const CardSet& hand, bool breakBombs, bool allVariants);
  // Orders moves by top card with the bombs last, each after every bomb it beats.
  void sortMoves(MoveList& moves) const;
  // The moves of hand that beat table (breaking a bomb only when nothing else does), with
  // a pass appended unless three or more moves beat or one move plays out the whole hand.
  MoveList SmartOnTurnMoves(int seat, const CardSet& hand, const CardSet& table);
  // n = 1: the singles; 2: every pair; 3: the triples, then the 3-card windows of
  // GetAllLegalRuns; larger n: the n-card windows. Empty for n < 1 or fewer than n cards.
  MoveList GetAllLegalMoves(const CardSet& hand, int n) const;
  // The windows of n neighbouring ranks of the hand reduced to its lowest card per rank
  // (ranks need not be consecutive), each ending on the second card of its top rank when
  // the hand holds one. Empty for n < 1.
  MoveList GetAllLegalRuns(const CardSet& hand, int n) const;

  // Plans of a hand (CardHelperPlans.cpp). Memoised per seat for card sets of 3 or more
  // cards; the seat selects the memo lists and nothing else. Results are reproduced in a
  // fixed order (ties included) that the game state and the computer players rely on.

  // Cuts a fragment into moves by its rank shape. Without withWhole the moves partition
  // the fragment; with it the full straight is also offered at three points of the cut,
  // its cards staying in play. Moves are not checked: a draw across a gap is Invalid.
  MoveList FragmentToBestMoves(int seat, const CardSet& fragment, bool withWhole);
  // The straight through every rank group (when there are 3 or more), the rest cut by
  // shape with withWhole.
  MoveList MaxDrawFragment(int seat, const CardSet& fragment);
  // The shape cut; with mergeMaxDraw also the straight-first moves that are new in kind.
  // keepBombsIn only takes part in the memo key, which SmartFragmentCards shares.
  MoveList AutoFragment(int seat, const CardSet& fragment, bool keepBombsIn, bool mergeMaxDraw);
  // The plan of a hand: the moves of its blocks ordered by highest card, then the 2s, then
  // the bombs set aside (none with keepBombsIn). Without mergeMaxDraw a partition of the
  // hand; with it a list of overlapping candidate moves, bomb splits included.
  MoveList SmartFragmentCards(int seat, const CardSet& hand, bool keepBombsIn, bool mergeMaxDraw);
  // The hand without the cards of its bombs, ascending.
  CardSet removeBombs(const CardSet& hand) const;
  // The plan with bombs set aside, or, when tryKeepBombs and it has strictly fewer single
  // cards, the plan with the bombs kept in.
  MoveList MinSingleFragmentCards(int seat, const CardSet& hand, bool tryKeepBombs);
  // The plan a computer seat follows when it leads a round.
  MoveList SmartStartTurnFragmentCards(int seat, const CardSet& hand);
  // The whole hand when it is one playable set; else the first move of a two-move plan
  // that matches a win pattern (a bomb, the 2 of hearts, a triple of 2s, a straight to
  // the ace of hearts); else empty.
  CardSet IsWinPatter(int seat, const CardSet& hand);
  // The human's plan (seat 0) regrouped for display: pairs, triples, straights, bombs, 2s,
  // then the single cards from the highest down. Every card of the hand lands in one group.
  MoveList VMSmartSortCards(const CardSet& hand);
  // The cards of VMSmartSortCards, group after group: a permutation of the hand.
  CardSet SmartSortCards(const CardSet& hand);

 private:
  // One memo record. Its key (the cards as received) and its moves lie in historyValues as
  // one run: the cards, then each move's size followed by its cards; one byte per value, or
  // four when some value does not fit a byte.
  struct History {
    std::uint32_t values;     // historyValues index of the run
    std::uint32_t older;      // the previous record of the same table with the same key hash
    std::uint16_t cardCount;  // of the key
    std::uint16_t moveCount;
    std::uint8_t seat;
    std::uint8_t flags;  // bit 0: the call's third argument, bit 1: its fourth
    bool wide;           // four bytes per value
  };
  // One memo table: its records, oldest first, and the newest record of each key hash;
  // each record links to the next older record of its hash, so a lookup visits only the
  // records that may match, newest first.
  struct HistoryTable {
    ChunkedArray<History, 13> records;
    SegmentedMap<std::uint32_t, 10> newestOfHash;
  };

  // Exchange sort by highest card: for each i, every later j whose highest card is lower
  // is swapped in at once. Not stable; move lists and plans depend on its order of ties.
  static void orderByTopCard(MoveList& moves);

  std::optional<MoveList> lookup(const HistoryTable& table, int seat, const CardSet& cards,
                                 std::uint8_t flags) const;
  void store(HistoryTable& table, int seat, const CardSet& cards, std::uint8_t flags,
             const MoveList& moves);
  // Publishes what the tables hold; under historiesMutex.
  void updateHistoriesBytes();

  static CardHelper* _instance;
  static std::atomic<bool> diagnosticPrintsEnabled;

  HistoryTable afHistories;
  HistoryTable amHistories;
  HistoryTable fbmHistories;
  HistoryTable maxDrawHistories;
  ChunkedArray<std::uint8_t, 18> historyValues;  // the runs of every table's records
  // What the tables hold and what their next growth may allocate, for readers that do not
  // take the lock.
  std::atomic<std::size_t> historiesHeld{0};
  std::atomic<std::size_t> historiesGrowth{0};
  mutable std::mutex historiesMutex;
};
