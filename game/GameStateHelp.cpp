/*
 * Suggests cards to the human in seat 0 and orders a hand for being turned over. A suggestion
 * starts from the touched card, narrows the hand to the piece around it, and then filters the
 * moves of that piece by the table and by the damage they do to the remaining hand. The flip order
 * puts one card that hints at the hand's strength last, chosen by a pick that tests can replace.
 * Neither changes the game state.
 */
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <utility>

#include "game/GameState.h"
#include "platform/Clock.h"
#include "rules/CardHelper.h"

namespace {

bool containsCard(const CardSet& cards, int card) {
  return std::find(cards.begin(), cards.end(), card) != cards.end();
}

bool containsAll(const CardSet& cards, const CardSet& wanted) {
  return std::all_of(wanted.begin(), wanted.end(),
                     [&cards](int card) { return containsCard(cards, card); });
}

// Ids 32 to 43 are ranks 8 to 10, the jacks, queens and kings when rank 0 is the 3.
bool isFaceCard(int card) { return card >= 32 && card <= 43; }

// The C library's generator, reseeded from the wall clock right before the pick: within
// one second the same candidates give the same card.
int clockSeededPick(int count) {
  std::srand(static_cast<unsigned>(static_cast<std::int64_t>(platform::Clock::wallSeconds())));
  // The count must be above zero, or the remainder divides by zero; the callers pass lists that
  // hold cards.
  return std::rand() % count;
}

// Replaces clockSeededPick while set (tests).
std::function<int(int)> revealPickSource;

}  // namespace

// The source is shared by all GameState objects, and an empty function brings back the
// clock-seeded pick.
void GameState::setRevealPickSource(std::function<int(int count)> source) {
  revealPickSource = std::move(source);
}

// The last entry of the selection is the card just touched. An empty result means there is no
// proposal, which is also the answer when it is not seat 0's turn.
std::vector<int> GameState::SmartSelectCardForHumanPlayer(std::vector<int> selection,
                                                          int sortMode) const {
  if (currentPlayerTurn != 0 || selection.empty() || !isSeat(0)) return {};
  CardHelper& helper = *CardHelper::sharedCardHelper();
  const CardSet& hand = players[0].cards;
  const int touched = selection.back();

  CardSet fragment;
  for (CardSet& candidate : helper.OriginalFragment(hand)) {
    if (containsCard(candidate, touched)) {
      fragment = std::move(candidate);
      break;
    }
  }

  const bool leading = IsNewTurnLoop();
  CardSet wanted;  // the cards the proposal must keep
  if (leading) {
    // When leading, a piece that is already a playable set is proposed whole, whatever else was
    // selected.
    if (helper.GetCardSetsType(fragment) != CardSetsType::Invalid) return fragment;
    for (const int card : selection) {
      if (containsCard(fragment, card)) wanted.push_back(card);
    }
    // Selected cards outside the touched card's piece have been dropped by now, so a new touch
    // elsewhere starts a fresh proposal.
    std::sort(wanted.begin(), wanted.end());
    if (sortMode == 1 && wanted.size() >= 2) {
      for (CardSet& group : helper.VMSmartSortCards(hand)) {
        std::sort(group.begin(), group.end());
        if (containsAll(group, wanted)) return std::move(group);
      }
    }
  } else {
    // When following, earlier selections are ignored and only the touched card must stay.
    wanted = {touched};
  }

  const bool followingRuns = helper.GetCardSetsType(currentTableCards) == CardSetsType::Runs;
  CardSet best;
  for (CardSet& candidate : helper.GetAllMoves(0, fragment, false, true)) {
    if (!helper.IsValidBeatCard(currentTableCards, candidate)) continue;
    // The straight rule below reads front and back as the lowest and highest card, so the
    // candidate has to be sorted first.
    std::sort(candidate.begin(), candidate.end());
    if (!containsAll(candidate, wanted)) continue;
    if (isMoreBadSingles(0, hand, candidate, 49)) continue;
    // The longest candidate wins. Among equal lengths the first one found stays, except when a
    // straight is being followed.
    if (candidate.size() > best.size()) {
      best = std::move(candidate);
    } else if (candidate.size() == best.size() && followingRuns) {
      // Following a straight: prefer the straight that starts or ends at the touched card,
      // else the higher one.
      if (touched == candidate.front() || touched == candidate.back() ||
          candidate.back() > best.back()) {
        best = std::move(candidate);
      }
    }
  }
  // A lone selected card is led as it is, even if the search found a longer move around it.
  if (leading && wanted.size() == 1) return wanted;
  return best;
}

// Tells whether playing the move leaves more single cards below the threshold than the hand's plan
// had before. If a hand's plan has no such single and playing one card of a pair leaves its
// partner alone, the count goes from 0 to 1 and the result is true.
bool GameState::isMoreBadSingles(int seat, std::vector<int> hand, std::vector<int> move,
                                 int threshold) const {
  CardHelper& helper = *CardHelper::sharedCardHelper();
  // With every card above the threshold there can be no low single to create.
  if (helper.getMinCardOf(hand) > threshold) return false;
  const auto lowSingles = [&](const CardSet& cards) {
    const MoveList plan = helper.MinSingleFragmentCards(seat, cards, false);
    return std::count_if(plan.begin(), plan.end(), [threshold](const CardSet& planMove) {
      return planMove.size() == 1 && planMove.front() < threshold;
    });
  };
  // Must be counted before removeCards takes the move out of the local copy of the hand.
  const auto before = lowSingles(hand);
  helper.removeCards(hand, move);
  return before < lowSingles(hand);
}

// Returns the hand in ascending order with the telling card moved to the end. An instant win is
// hinted at first, then a bomb, a triple, a piece of five or more cards, and finally a 2 or the
// lowest card.
std::vector<int> GameState::sortPlayerCardsForFlip(int seat) const {
  if (!isSeat(seat) || players[seat].cards.empty()) return {};
  CardHelper& helper = *CardHelper::sharedCardHelper();
  CardSet order = players[seat].cards;
  std::sort(order.begin(), order.end());

  const auto pick = [](const CardSet& candidates) {
    const int count = static_cast<int>(candidates.size());
    const int index = revealPickSource ? revealPickSource(count) : clockSeededPick(count);
    // A replacement source must keep to this range too, because the index is used unchecked where
    // asserts are disabled.
    assert(index >= 0 && index < count);
    return candidates[static_cast<std::size_t>(index)];
  };
  const auto tellingCard = [&]() {
    if (const CardSet lucky = getLuckyWinCard(seat); !lucky.empty()) return pick(lucky);
    if (const MoveList bombs = helper.getAllBombs(order); !bombs.empty())
      return pick(bombs.front());
    for (const CardSet& triple : helper.GetAllThreeKinds(order)) {
      // The triple is taken out so that the hint never shows one of its own cards.
      CardSet rest = order;
      helper.removeCards(rest, triple);
      CardSet candidates;
      if (isFaceCard(triple.front())) {
        // A face-card triple is told by another face card.
        std::copy_if(rest.begin(), rest.end(), std::back_inserter(candidates), isFaceCard);
      } else {
        // Otherwise by a plain card of the suit the triple lacks, hearts first.
        int lackingSuit = 0;
        // Suit 0 is left when the other three are present. The triple 4, 5, 7 has suits 0, 1 and
        // 3, so it lacks suit 2: card 18 qualifies, while 34 has that suit but is a face card.
        for (const int suit : {3, 2, 1}) {
          if (std::none_of(triple.begin(), triple.end(),
                           [suit](int card) { return card % 4 == suit; })) {
            lackingSuit = suit;
            break;
          }
        }
        std::copy_if(
            rest.begin(), rest.end(), std::back_inserter(candidates),
            [lackingSuit](int card) { return !isFaceCard(card) && card % 4 == lackingSuit; });
      }
      // A triple without a matching card gives no hint, and the next triple is tried.
      if (!candidates.empty()) return pick(candidates);
    }
    for (const CardSet& fragment : helper.OriginalFragment(order)) {
      if (fragment.size() >= 5) return pick(fragment);
    }
    // The hand is sorted, so the last card is its highest, and an id of 48 or more is a 2.
    return order.back() >= 48 ? order.back() : order.front();
  };

  const int telling = tellingCard();
  // The telling card must come from this hand, because erase needs an element that find really
  // found.
  order.erase(std::find(order.begin(), order.end(), telling));
  order.push_back(telling);
  return order;
}
