#include <algorithm>
#include <functional>
#include <iostream>
#include <numeric>
#include <utility>

#include "game/GameState.h"
#include "platform/RandomEngine.h"
#include "rules/CardHelper.h"

namespace {

bool isTwoSeatCode(int gameMode) { return gameMode % 2 == 0; }

// The seats the deal help and the instant-win swap compare with seat 0, in order.
std::vector<int> computerSeats(int gameMode) {
  if (isTwoSeatCode(gameMode)) return {2};
  return {1, 2, 3};
}

// Replaces the clock-seeded shuffle while set (tests).
std::function<void(DeckOfCards&)> shuffleSource;

}  // namespace

void GameState::setShuffleSource(std::function<void(DeckOfCards&)> source) {
  shuffleSource = std::move(source);
}

void GameState::Init() {
  currentTableCards.clear();
  currentPlayerTurn = nextDealCardPlayer = previousWinner = winner;
  winner = -1;
  pathMoves.clear();
  turnHistories.clear();
  bombHistories.clear();
  inPlayout = false;
  handOver = false;
  // The last seat out of a placement hand stays recorded when the hand ends; a new hand
  // must not inherit it (the save at the human's first turn would carry it).
  finishedPlayer = -1;
  players.assign(4, Player{});
  for (int seat = 0; seat < 4; ++seat) players[seat].seatIndex = seat;
  dealtCardCounts = {0, 0, 0, 0};
}

bool GameState::NewGame(int mode, int deckMode, bool helpHuman, bool firstJackpotForHuman) {
  if (mode < 1 || mode > 6) {
    std::cerr << "GameState::NewGame: game code " << mode << " refused (1..6)\n";
    return false;
  }
  const bool twoSeats = isTwoSeatCode(mode);
  // The 40-card deck holds three hands: it serves only the two-seat codes.
  if (deckMode != 0 && (deckMode != 1 || !twoSeats)) {
    std::cerr << "GameState::NewGame: deck mode " << deckMode << " refused for game code " << mode
              << ", dealing from 52 cards\n";
    deckMode = 0;
  }

  Init();
  gameMode = mode;
  deck.setDeckMode(deckMode);
  if (shuffleSource) {
    shuffleSource(deck);
  } else {
    deck.shuffleDeckOfCards();
  }
  if (twoSeats) {
    players[0].cards = deck.getQuorvanHandForPlayer(0);
    players[2].cards = deck.getQuorvanHandForPlayer(1);
  } else {
    for (int seat = 0; seat < 4; ++seat) players[seat].cards = deck.getQuorvanHandForPlayer(seat);
  }

  const std::vector<int> others = computerSeats(mode);
  if (!firstJackpotForHuman && getLuckyWinCard(0).empty()) {
    // Every later instant-win hand is swapped in too: seat 0 ends with the last one.
    for (const int seat : others) {
      if (!getLuckyWinCard(seat).empty()) std::swap(players[0].cards, players[seat].cards);
    }
  }
  if (helpHuman && getLuckyWinCard(0).empty()) {
    CardHelper* helper = CardHelper::sharedCardHelper();
    if (platform::RandomEngine::shared().uniformInt(0, 2) != 0) {
      // Seat 0 takes the hand of the highest mean card id; ties keep the earlier hand.
      float best = getAverageOfCards(players[0].cards);
      for (const int seat : others) {
        const float average = getAverageOfCards(players[seat].cards);
        if (average > best) {
          best = average;
          std::swap(players[0].cards, players[seat].cards);
        }
      }
    } else {
      // Seat 0 takes the hand that splits into the fewest moves; ties keep the earlier hand.
      std::size_t fewest = helper->SmartFragmentCards(0, players[0].cards, false, false).size();
      for (const int seat : others) {
        const std::size_t moves =
            helper->SmartFragmentCards(seat, players[seat].cards, false, false).size();
        if (moves < fewest) {
          std::swap(players[0].cards, players[seat].cards);
          fewest = moves;
        }
      }
    }
  }
  if (twoSeats) {
    players[1].playerState = PlayerState::NotSeated;
    players[3].playerState = PlayerState::NotSeated;
  }

  // A previous winner that has no seat in this code cannot start it: the hand then starts
  // like a first hand.
  if (previousWinner != -1 && !isPlayerInGame(previousWinner)) {
    previousWinner = -1;
  }
  if (previousWinner != -1) {
    mandatoryCard = -1;
  } else {
    mandatoryCard = 51;
    for (int seat = 0; seat < 4; ++seat) {
      if (!isPlayerInGame(seat)) continue;
      for (const int card : players[seat].cards) {
        if (card < mandatoryCard) {
          mandatoryCard = card;
          currentPlayerTurn = seat;
        }
      }
    }
    nextDealCardPlayer = currentPlayerTurn;
  }
  return true;
}

int GameState::getNextDealCardPlayer() {
  const bool twoSeats = isTwoSeatCode(gameMode);
  const bool dealt = twoSeats ? dealtCardCounts[0] >= 13 && dealtCardCounts[2] >= 13
                              : std::all_of(dealtCardCounts.begin(), dealtCardCounts.end(),
                                            [](int count) { return count >= 13; });
  const int seat = nextDealCardPlayer;
  if (dealt || seat < 0 || seat > 3) return -1;
  ++dealtCardCounts[seat];
  nextDealCardPlayer = twoSeats ? (seat == 0 ? 2 : 0) : (seat + 1) % 4;
  return seat;
}

float GameState::getAverageOfCards(std::vector<int> cards) const {
  if (cards.empty()) return 0.0f;
  const int sum = std::accumulate(cards.begin(), cards.end(), 0);
  return static_cast<float>(sum) / static_cast<float>(cards.size());
}
