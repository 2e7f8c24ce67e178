/*
 * Decides after a move whether the hand is over and settles its points. Mode 1 plays on for
 * places, while the other modes stop as soon as one seat has no cards left. Both paths write
 * states, balances and receivers into the shared players, set handOver, and then report the
 * closing bomb and the finish through events. A simulated move changes the same state but fires no
 * events. Scoring a bomb consumes the newest entry of bombHistories, so code that reads that list
 * depends on the order of calls.
 */
#include <algorithm>

#include "game/GameState.h"
#include "rules/CardHelper.h"

namespace {

// Each hand is dealt 13 cards, so a hand still this size has not played one.
constexpr int kFullHand = 13;
// Four card ids share a rank and ranks count from 0, so rank 12 covers ids 48 to 51.
constexpr int kTwoRank = 12;

template <typename Event, typename... Args>
void fire(bool simulate, const Event& event, Args... args) {
  if (!simulate && event) event(args...);
}

}  // namespace

bool GameState::checkGameEndAfterMove(bool simulate) {
  // The settlement adds to running balances, so a second pass over a finished hand would pay the
  // points twice.
  if (handOver) return true;
  return gameMode == 1 ? checkPlacementEnd(simulate) : checkFirstOutEnd(simulate);
}

int GameState::firstSeatInHand() const {
  for (int seat = 0; seat < getMaxPlayerIndex(); ++seat) {
    if (isPlayerInGame(seat)) return seat;
  }
  return -1;
}

// Seats 1 and 3 hold no cards in a two-seat game, so an empty hand means "out" only together with
// isPlayerInGame.
int GameState::firstSeatOut() const {
  for (int seat = 0; seat < getMaxPlayerIndex(); ++seat) {
    if (isPlayerInGame(seat) && players[seat].cards.empty()) return seat;
  }
  return -1;
}

int GameState::firstSeatInState(int state) const {
  for (int seat = 0; seat < getMaxPlayerIndex(); ++seat) {
    if (players[seat].playerState == state) return seat;
  }
  return -1;
}

bool GameState::checkFirstOutEnd(bool simulate) {
  const int out = firstSeatOut();
  if (out == -1) return false;
  winner = out;
  // GameEnd pays to winner, so winner is set first. It also skips seats that fail isPlayerInGame,
  // so it runs before the loop below changes any state.
  GameEnd();
  for (int seat = 0; seat < getMaxPlayerIndex(); ++seat) {
    if (players[seat].cards.size() != kFullHand) continue;
    players[seat].playerState = PlayerState::Death;
    fire(simulate, playerDeathEvent, seat);
  }
  handOver = true;
  fire(simulate, firstWinEvent, winner);
  fireBombScore(simulate);
  fire(simulate, handFinishedEvent);
  return true;
}

// Without a frozen seat the four places score 2, 1, -1 and -2. A seat still holding all 13 cards
// is frozen when the first seat goes out and pays it 4. With one frozen seat the scores are 4, 1,
// -1 and -4, with two they are 8, 0, -4 and -4. Returns true only once no place is left to play
// for.
bool GameState::checkPlacementEnd(bool simulate) {
  const int out = firstSeatOut();
  if (out == -1) return false;
  finishedPlayer = currentPlayerTurn;
  Player& player = players[out];
  bool ends = false;
  if (winner == -1) {
    winner = out;
    player.playerState = PlayerState::First;
    fire(simulate, firstWinEvent, out);
    int frozen = 0;
    for (int seat = 0; seat < getMaxPlayerIndex(); ++seat) {
      Player& loser = players[seat];
      if (loser.cards.size() != kFullHand) continue;
      loser.playerState = PlayerState::Death;
      loser.endGamePoint = -4;
      loser.endGamePointTo = winner;
      player.endGamePoint += 4;
      payDeathCards(loser, winner);
      fire(simulate, playerDeathEvent, seat);
      ++frozen;
    }
    // Two frozen seats and the winner leave at most one seat, so there is nobody to play against
    // and it takes second place without points.
    if (frozen >= 2) {
      ends = true;
      // The search's copies restart the placement after resetWinner, so the seat that
      // would be second may already be gone.
      const int left = firstSeatInHand();
      if (frozen == 2 && left != -1) {
        players[left].playerState = PlayerState::Second;
        fire(simulate, secondWinEvent, left);
      }
    } else if (frozen == 0) {
      player.endGamePoint = 2;
    }
  } else if (firstSeatInState(PlayerState::Second) == -1) {
    player.playerState = PlayerState::Second;
    fire(simulate, secondWinEvent, out);
    // First, second and one frozen seat leave a single seat, which becomes third without playing
    // on.
    if (firstSeatInState(PlayerState::Death) != -1) {
      for (int seat = 0; seat < getMaxPlayerIndex(); ++seat) {
        if (!isPlayerInGame(seat)) continue;
        Player& third = players[seat];
        third.playerState = PlayerState::Third;
        third.endGamePoint = -1;
        third.endGamePointTo = out;
        player.endGamePoint += 1;
        payDeathCards(third, out);
        fire(simulate, thirdWinEvent, seat);
      }
      ends = true;
    } else {
      player.endGamePoint = 1;
    }
  } else {
    player.playerState = PlayerState::Third;
    player.endGamePoint = -1;
    player.endGamePointTo = firstSeatInState(PlayerState::Second);
    fire(simulate, thirdWinEvent, out);
    const int left = firstSeatInHand();
    if (left != -1) {
      Player& last = players[left];
      last.playerState = PlayerState::Last;
      last.endGamePoint = -2;
      last.endGamePointTo = winner;
      // The last seat's placement points name the winner as receiver, but its 2s and bombs are
      // paid to the seat that just went out.
      payDeathCards(last, out);
      fire(simulate, lastWinEvent, left);
    }
    ends = true;
  }
  if (!ends) return false;
  GameEnd();
  handOver = true;
  fireBombScore(simulate);
  fire(simulate, handFinishedEvent);
  return true;
}

void GameState::fireBombScore(bool simulate) {
  // Returning here keeps getBombScore from popping the history during a simulation or when nobody
  // listens.
  if (simulate || !bombScoreEvent) return;
  if (currentTableCards.size() < 4 || !CardHelper::sharedCardHelper()->IsBomb(currentTableCards)) {
    return;
  }
  const BombScore score = getBombScore();
  if (score.points > 0) bombScoreEvent(score);
}

int GameState::lossPoints(int gameMode, int cardsLeft) {
  const bool fullHand = cardsLeft == kFullHand;
  switch (gameMode) {
    case 1:
      return fullHand ? 4 : 2;
    case 2:
    case 5:
    case 6:
      return fullHand ? 2 : 1;
    case 3:
    case 4:
      // Modes 3 and 4 charge one point per card, doubled for a full hand: 5 cards cost 5, 13 cost
      // 26.
      return fullHand ? 26 : cardsLeft;
    default:
      return 0;
  }
}

void GameState::GameEnd() {
  // Mode 1 has already set its points in checkPlacementEnd, so its call ends here.
  if (gameMode == 1 || !isSeat(winner)) return;
  Player& won = players[winner];
  for (int seat = 0; seat < getMaxPlayerIndex(); ++seat) {
    if (seat == winner || !isPlayerInGame(seat)) continue;
    Player& loser = players[seat];
    // In mode 3, losers with 5, 13 and 2 cards lose 5, 26 and 2, and the winner gains 33.
    const int points = lossPoints(gameMode, static_cast<int>(loser.cards.size()));
    loser.endGamePoint -= points;
    loser.endGamePointTo = winner;
    won.endGamePoint += points;
    payDeathCards(loser, winner);
  }
}

// Moves the penalty from one balance to the other, so the sum over all seats stays unchanged. The
// receiver is recorded even when the penalty is 0, and a later call replaces it.
void GameState::payDeathCards(Player& loser, int receiver) {
  const int penalty = getDeathCardPoint(loser.cards);
  loser.deathCardPoint -= penalty;
  loser.deathCardPointTo = receiver;
  players[receiver].deathCardPoint += penalty;
}

// Adds the 2s first, then the bombs. The ids 48 and 51 with one four of a kind of another rank
// give 1 + 2 + 6 = 9.
int GameState::getDeathCardPoint(const std::vector<int>& cards) const {
  const CardHelper* helper = CardHelper::sharedCardHelper();
  int points = 0;
  for (const int two : helper->GetCardCategories(kTwoRank, cards)) {
    points += two % 4 < 2 ? 1 : 2;  // black 2s (spades, clubs) 1, red 2s 2
  }
  for (const std::vector<int>& bomb : helper->getAllBombs(cards)) {
    switch (helper->GetCardSetsType(bomb)) {
      case CardSetsType::ThreeSequencePairs:
        points += 3;
        break;
      case CardSetsType::FourSequencePairs:
        points += 4;
        break;
      case CardSetsType::FourKinds:
        points += 6;
        break;
      default:
        break;
    }
  }
  return points;
}

int GameState::getDeathCardPoint(int seat) const { return getDeathCardPoint(players[seat].cards); }

// Changes bombHistories, so call it once per bomb. Without a bomb on the table it returns the
// default score and leaves the history alone.
BombScore GameState::getBombScore() {
  BombScore score;
  if (bombHistories.empty() || !CardHelper::sharedCardHelper()->IsBomb(currentTableCards)) {
    return score;
  }
  score.bomberSeat = bombHistories.back().seatIndex;
  bombHistories.pop_back();
  // With the newest bomb popped, the rest are the plays it beat. A red 2 followed by three
  // sequence pairs without 2s is worth 2 + 3 = 5, charged to the seat that played the pairs.
  for (const Turn& beaten : bombHistories) score.points += getDeathCardPoint(beaten.cards);
  if (bombHistories.empty()) return score;
  score.bombedSeat = bombHistories.back().seatIndex;
  // A seat that went out with the beaten play has nothing left to pay with.
  if (isSeat(score.bombedSeat) && players[score.bombedSeat].cards.empty()) score.points = 0;
  return score;
}

// Returns a loss, so the result is zero or negative: in mode 3, five cards with one red 2 and no
// bomb give -(2 + 5) = -7.
int GameState::getGiveUpPoint(int seat) const {
  if (!isSeat(seat) || !isPlayerInGame(seat)) return 0;
  const std::vector<int>& cards = players[seat].cards;
  return -(getDeathCardPoint(cards) + lossPoints(gameMode, static_cast<int>(cards.size())));
}

// Depends on the mode alone, unlike getGiveUpPoint, which looks at the hand.
int GameState::getForfeitPoint() const {
  switch (gameMode) {
    case 1:
    case 2:
      return 2;
    case 3:
    case 4:
      return 13;
    case 5:
    case 6:
      return 1;
    default:
      return 0;
  }
}

int GameState::getTotalGamePoint() const {
  int total = 0;
  for (const Player& player : players) {
    if (player.playerState == PlayerState::NotSeated) continue;
    // Each gain is also some other seat's loss, so only positive balances count. Final placement
    // points of 2, 1, -1 and -2 add up to 3.
    total += std::max(player.endGamePoint, 0) + std::max(player.deathCardPoint, 0);
  }
  return total;
}

// Lists the 2s before the bomb cards and does not remove duplicates. The seat must be a valid
// index into players.
std::vector<int> GameState::getDeathCards(int seat) const {
  const CardHelper* helper = CardHelper::sharedCardHelper();
  const std::vector<int>& hand = players[seat].cards;
  std::vector<int> cards = helper->GetCardCategories(kTwoRank, hand);
  for (const std::vector<int>& bomb : helper->getAllBombs(hand)) {
    cards.insert(cards.end(), bomb.begin(), bomb.end());
  }
  return cards;
}

// The newest entry is the current bomb, so the one before it is returned. Read it before
// getBombScore, which pops an entry and shifts this position.
std::vector<int> GameState::getPreviousBombCards() const {
  if (bombHistories.size() < 2) return {};
  return bombHistories[bombHistories.size() - 2].cards;
}

std::vector<int> GameState::getAllDeathPlayers() const {
  std::vector<int> seats;
  for (int seat = 0; seat < static_cast<int>(players.size()); ++seat) {
    if (players[seat].playerState == PlayerState::Death) seats.push_back(seat);
  }
  return seats;
}
