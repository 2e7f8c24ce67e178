/*
 * Answers questions about the opponents' hands, tests whether a move costs a bomb and picks a low
 * lead. The queries filter players by playerState and by a reference seat, which is simulatePlayer
 * in some and currentPlayerTurn in others, so they agree only while that seat is to move. The bomb
 * test and the lead chooser work on copies of a hand and leave the card rules to the shared
 * CardHelper.
 */
#include <algorithm>

#include "game/GameState.h"
#include "rules/CardHelper.h"

std::vector<int> GameState::getInGameOpponents() const {
  std::vector<int> seats;
  for (const Player& player : players) {
    if (player.playerState == PlayerState::Playing && player.seatIndex != simulatePlayer) {
      seats.push_back(player.seatIndex);
    }
  }
  return seats;
}

std::vector<int> GameState::getLeastOpponentRemainCards() const {
  std::vector<int> least;
  // Hands above 13 cards are not considered, and with no Playing opponent the result stays empty.
  std::size_t bound = 13;
  for (const Player& player : players) {
    if (player.playerState != PlayerState::Playing || player.seatIndex == simulatePlayer) continue;
    // A count equal to the bound replaces the choice: the later seat wins ties.
    if (player.cards.size() <= bound) {
      bound = player.cards.size();
      least = player.cards;
    }
  }
  return least;
}

std::vector<std::vector<int>> GameState::getOpponentsCards() const {
  std::vector<std::vector<int>> hands;
  for (const Player& player : players) {
    if (player.playerState == PlayerState::Playing && player.seatIndex != currentPlayerTurn) {
      hands.push_back(player.cards);
    }
  }
  return hands;
}

bool GameState::canOpponentsBeatCards(const std::vector<int>& cards) const {
  CardHelper& helper = *CardHelper::sharedCardHelper();
  for (const Player& player : players) {
    if (player.seatIndex == currentPlayerTurn) continue;
    // A seat that passed is out of this round only, so its hand still counts as a threat.
    if (player.playerState != PlayerState::Playing && player.playerState != PlayerState::Passed) {
      continue;
    }
    const MoveList moves = helper.GetAllMoves(player.seatIndex, player.cards, true, false);
    const bool beats = std::any_of(moves.begin(), moves.end(), [&](const CardSet& move) {
      return helper.IsValidBeatCard(cards, move);
    });
    if (beats) return true;
  }
  return false;
}

bool GameState::IsLoseBombMove(int seat, const std::vector<int>& move) const {
  if (move.empty()) return false;
  const CardHelper& helper = *CardHelper::sharedCardHelper();
  const CardSet& hand = players[seat].cards;
  const MoveList before = helper.getAllBombs(hand);
  if (before.empty()) return false;
  CardSet rest = hand;
  helper.removeCards(rest, move);
  // The move empties the hand, so a bomb spent in it does not count as lost.
  if (rest.empty()) return false;
  const MoveList after = helper.getAllBombs(rest);
  // Playing a bomb also counts as losing it: two bombs before and one after give true here.
  if (after.size() != before.size()) return true;
  for (const CardSet& bomb : before) {
    const bool sizeKept = std::any_of(after.begin(), after.end(), [&bomb](const CardSet& kept) {
      return kept.size() == bomb.size();
    });
    // Equal counts can hide a shrunken bomb: sizes 4 and 6 becoming 4 and 4 leave no match for 6.
    if (!sizeKept) return true;
  }
  // Bombs are compared by number, size and type in getAllBombs order, not by their cards.
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (helper.GetCardSetsType(before[i]) != helper.GetCardSetsType(after[i])) return true;
  }
  return false;
}

std::vector<int> GameState::getMachineSmartMinFragmentMove() const {
  CardHelper& helper = *CardHelper::sharedCardHelper();
  const MoveList blocks = helper.OriginalFragment(helper.removeBombs(getSimulatePlayerCards()));
  // The caller needs a lead; a hand of bombs alone has no block to take it from.
  if (blocks.empty()) return getRandomMoveForCurrentPlayer();
  const MoveList plan = helper.SmartFragmentCards(simulatePlayer, blocks.front(), false, false);
  const CardSet* lowest = nullptr;
  for (const CardSet& move : plan) {
    if (move.empty()) continue;
    // Moves are ranked by their last card, and the strict comparison keeps the earlier move on a
    // tie.
    if (lowest == nullptr || move.back() < lowest->back()) lowest = &move;
  }
  if (lowest == nullptr) return getRandomMoveForCurrentPlayer();
  return *lowest;
}
