#include <algorithm>
#include <cstdint>

#include "foundation/GameUtils.h"
#include "game/GameState.h"

namespace {

constexpr int kFullHand = 13;
// A consistent hand played on with first legal moves ends far sooner than this.
constexpr int kPlayableMoves = 400;

bool withinSeatPoints(int points) {
  return points >= -GameState::kMaxSeatPoints && points <= GameState::kMaxSeatPoints;
}

// Card ids of a card set, checked: each within [lowest, 51], strictly ascending, and not
// already in `used`, to which they are added. False on the first card that fails.
bool takeCards(const std::vector<int>& cards, int lowest, std::uint64_t& used) {
  int previous = -1;
  for (const int card : cards) {
    if (card < lowest || card > 51 || card <= previous) return false;
    const std::uint64_t bit = std::uint64_t{1} << card;
    if ((used & bit) != 0) return false;
    used |= bit;
    previous = card;
  }
  return true;
}

bool isLogSeat(int seat) { return seat >= 0 && seat < 4; }

}  // namespace

std::string GameState::getTurnHistoriesStr() const {
  return GameUtils::sharedGameUtils->TurnsHistoriesToString(turnHistories);
}

std::string GameState::getBombHistoriesStr() const {
  return GameUtils::sharedGameUtils->TurnsHistoriesToString(bombHistories);
}

std::string GameState::getPlayersStructStr() const {
  return GameUtils::sharedGameUtils->PlayersToString(players);
}

std::vector<int> GameState::getGameStateValues() const {
  std::vector<int> values = currentTableCards;
  values.push_back(finishedPlayer);
  values.push_back(currentPlayerTurn);
  values.push_back(mandatoryCard);
  return values;
}

void GameState::setTurnHistoriesFromString(const std::string& text) {
  turnHistories = GameUtils::sharedGameUtils->StringToTurnsHistories(text);
}

void GameState::setBomHistoriesFromString(const std::string& text) {
  bombHistories = GameUtils::sharedGameUtils->StringToTurnsHistories(text);
}

void GameState::setPlayersFromString(const std::string& text) {
  players = GameUtils::sharedGameUtils->StringToPlayers(text);
}

void GameState::setGameStateValueFromVector(std::vector<int> values) {
  int* const fromBack[] = {&mandatoryCard, &currentPlayerTurn, &finishedPlayer};
  for (int* field : fromBack) {
    if (values.empty()) break;
    *field = values.back();
    values.pop_back();
  }
  currentTableCards = std::move(values);
}

void GameState::setGameStateValueFromString(const std::string& text) {
  setGameStateValueFromVector(GameUtils::sharedGameUtils->StringToVectorInt(text));
}

void GameState::setLoadSaveConfig() {
  winner = -1;
  previousWinner = -1;
}

bool GameState::restoreSavedHand(const std::string& turnHistoriesText,
                                 const std::string& bombHistoriesText,
                                 const std::string& playersText, const std::vector<int>& values) {
  GameState restored(*this);
  restored.setTurnHistoriesFromString(turnHistoriesText);
  restored.setBomHistoriesFromString(bombHistoriesText);
  restored.setPlayersFromString(playersText);
  restored.setGameStateValueFromVector(values);
  restored.setLoadSaveConfig();
  if (!restored.isConsistentSavedHand() || !restored.playsToItsEnd()) return false;
  *this = std::move(restored);
  return true;
}

void GameState::startSaveGameStateEvent() {
  if (gameMode != 1) return;
  for (int seat = 0; seat < static_cast<int>(players.size()); ++seat) {
    const int state = players[seat].playerState;
    if (state == PlayerState::Death && playerDeathEvent) playerDeathEvent(seat);
    if (state == PlayerState::First) {
      if (firstWinEvent) firstWinEvent(seat);
      winner = seat;
    }
    if (state == PlayerState::Second && secondWinEvent) secondWinEvent(seat);
  }
}

bool GameState::playsToItsEnd() const {
  GameState copy(*this);
  copy.inPlayout = true;
  // The placement rules need the winner that startSaveGameStateEvent will put back.
  if (copy.gameMode == 1) copy.winner = copy.firstSeatInState(PlayerState::First);
  for (int moves = 0; moves < kPlayableMoves && !copy.isGameEnd(); ++moves) {
    if (!copy.isSeat(copy.currentPlayerTurn)) return false;
    copy.move(copy.getRandomMoveForCurrentPlayer());
  }
  return copy.isGameEnd();
}

// A restored hand must be one the turn flow could have reached: the seats, the table and
// the logs agree with each other, so that no later query indexes outside the seats, reads
// a card twice or waits for a seat that cannot move.
bool GameState::isConsistentSavedHand() const {
  if (players.size() != 4 || handOver) return false;
  const bool twoSeats = gameMode % 2 == 0;
  const int lowestCard = deck.deckMode == 1 ? 12 : 0;

  std::uint64_t used = 0;
  int inHand = 0;
  int counts[8] = {};  // by state + 1
  for (int seat = 0; seat < 4; ++seat) {
    const Player& player = players[seat];
    const int state = player.playerState;
    if (player.seatIndex != seat || state < PlayerState::Playing ||
        state > PlayerState::NotSeated) {
      return false;
    }
    if (!isLogSeat(player.endGamePointTo) || !isLogSeat(player.deathCardPointTo)) return false;
    if (!withinSeatPoints(player.endGamePoint) || !withinSeatPoints(player.deathCardPoint)) {
      return false;  // a damaged save; such points would overflow the hand's scoring
    }
    if (player.cards.size() > kFullHand || !takeCards(player.cards, lowestCard, used)) {
      return false;
    }
    const bool leftEmpty = twoSeats && (seat == 1 || seat == 3);
    if ((state == PlayerState::NotSeated) != leftEmpty) return false;
    ++counts[state + 1];
    if (isPlayerInGame(seat)) {
      ++inHand;
      if (player.cards.empty()) return false;  // a seat without cards has already placed
    } else if (state == PlayerState::Death) {
      if (player.cards.size() != kFullHand) return false;
    } else if (!player.cards.empty()) {
      return false;  // placed and not-seated seats hold nothing
    }
  }
  const auto count = [&](int state) { return counts[state + 1]; };
  // Third and last places end the hand, and outside code 1 so does the first seat out.
  if (count(PlayerState::Third) + count(PlayerState::Last) > 0) return false;
  if (gameMode == 1) {
    if (count(PlayerState::First) > 1 || count(PlayerState::Second) > 1) return false;
    if (count(PlayerState::First) == 0 &&
        count(PlayerState::Second) + count(PlayerState::Death) > 0) {
      return false;
    }
  } else if (count(PlayerState::First) + count(PlayerState::Second) + count(PlayerState::Death) >
             0) {
    return false;
  }
  if (inHand < 2) return false;

  if (!isSeat(currentPlayerTurn) || !isPlayerInGame(currentPlayerTurn)) return false;
  if (finishedPlayer != -1 && (!isSeat(finishedPlayer) || !players[finishedPlayer].cards.empty() ||
                               players[finishedPlayer].playerState == PlayerState::NotSeated)) {
    return false;
  }
  if (mandatoryCard != -1) {
    const std::vector<int>& hand = players[currentPlayerTurn].cards;
    if (!currentTableCards.empty() ||
        std::find(hand.begin(), hand.end(), mandatoryCard) == hand.end()) {
      return false;
    }
  }

  // Every card played is played once and is no longer in a hand; each seated seat's hand
  // and plays make up the 13 cards it was dealt.
  int played[4] = {};
  const Turn* lastPlay = nullptr;
  std::size_t lastPlayIndex = 0;
  for (std::size_t i = 0; i < turnHistories.size(); ++i) {
    const Turn& turn = turnHistories[i];
    if (!isLogSeat(turn.seatIndex) || !takeCards(turn.cards, lowestCard, used)) return false;
    if (turn.cards.empty()) continue;
    played[turn.seatIndex] += static_cast<int>(turn.cards.size());
    lastPlay = &turn;
    lastPlayIndex = i;
  }
  for (int seat = 0; seat < 4; ++seat) {
    const bool seated = players[seat].playerState != PlayerState::NotSeated;
    const int dealt = static_cast<int>(players[seat].cards.size()) + played[seat];
    if (dealt != (seated ? kFullHand : 0)) return false;
  }

  // The round: an empty table starts one with nobody passed; otherwise the table holds the
  // last play, whose seat is not to move, and the seats that passed on it are out of the
  // round.
  if (currentTableCards.empty()) {
    if (count(PlayerState::Passed) > 0 || finishedPlayer != -1 || !bombHistories.empty()) {
      return false;
    }
    return true;
  }
  if (lastPlay == nullptr || lastPlay->cards != currentTableCards) return false;
  if (lastPlay->seatIndex == currentPlayerTurn ||
      players[lastPlay->seatIndex].playerState == PlayerState::Passed) {
    return false;
  }
  if (finishedPlayer != -1 && finishedPlayer != lastPlay->seatIndex) return false;
  for (std::size_t i = lastPlayIndex + 1; i < turnHistories.size(); ++i) {
    if (players[turnHistories[i].seatIndex].playerState != PlayerState::Passed) return false;
  }

  // The bomb log: the round's plays that hold a 2 or are bombs, in the order logged.
  std::size_t searchFrom = 0;
  for (const Turn& bomb : bombHistories) {
    while (searchFrom < turnHistories.size() && turnHistories[searchFrom] != bomb) ++searchFrom;
    if (searchFrom == turnHistories.size() || bomb.cards.empty()) return false;
    ++searchFrom;
    if (!entersBombLog(bomb.cards)) return false;
  }
  return true;
}
