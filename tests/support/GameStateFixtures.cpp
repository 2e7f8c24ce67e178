#include "tests/support/GameStateFixtures.h"

#include <algorithm>

#include "foundation/GameUtils.h"
#include "rules/CardHelper.h"

namespace gamefixtures {

GameState makeHand(const HandSetup& setup) {
  GameState state;
  state.gameMode = setup.gameMode;
  const bool twoSeats = setup.gameMode % 2 == 0;
  std::vector<Player> players(4);
  for (int seat = 0; seat < 4; ++seat) {
    Player& player = players[seat];
    player.seatIndex = seat;
    player.cards = setup.hands[seat];
    player.playerState = setup.states[seat];
    player.endGamePoint = setup.endGamePoints[seat];
    if (twoSeats && seat % 2 == 1) player.playerState = PlayerState::NotSeated;
  }
  const GameUtils& codec = *GameUtils::sharedGameUtils;
  state.setPlayersFromString(codec.PlayersToString(players));
  state.setTurnHistoriesFromString(codec.TurnsHistoriesToString(setup.turns));
  state.setBomHistoriesFromString(codec.TurnsHistoriesToString(setup.bombs));
  std::vector<int> values = setup.table;
  values.insert(values.end(), {setup.finishedPlayer, setup.currentSeat, setup.mandatoryCard});
  state.setGameStateValueFromVector(values);
  state.winner = setup.winner;
  state.previousWinner = setup.previousWinner;
  return state;
}

GameState dealHand(int gameMode, std::uint32_t seed) {
  GameState state;
  state.gameMode = gameMode;
  state.deck.setDeckMode(0);
  state.deck.shuffleDeckOfCards(seed);
  const bool twoSeats = gameMode % 2 == 0;
  state.players.assign(4, Player{});
  int block = 0;
  for (int seat = 0; seat < 4; ++seat) {
    Player& player = state.players[seat];
    player.seatIndex = seat;
    if (twoSeats && seat % 2 == 1) {
      player.playerState = PlayerState::NotSeated;
      continue;
    }
    player.cards = state.deck.getQuorvanHandForPlayer(block++);
  }
  state.mandatoryCard = 51;
  for (int seat = 0; seat < 4; ++seat) {
    for (const int card : state.players[seat].cards) {
      if (card < state.mandatoryCard) {
        state.mandatoryCard = card;
        state.currentPlayerTurn = seat;
      }
    }
  }
  return state;
}

std::vector<int> simpleMove(const GameState& state) {
  const std::vector<int>& hand = state.players[state.currentPlayerTurn].cards;
  const std::vector<int>& table = state.currentTableCards;
  if (table.empty()) return {hand.front()};
  if (table.size() == 1) {
    for (const int card : hand) {
      if (CardHelper::sharedCardHelper()->IsValidBeatCard(table, {card})) return {card};
    }
  }
  return {};
}

void EventLog::bind(GameState& state) {
  const GameState* live = &state;
  const auto seatEvent = [this](const char* name) {
    return [this, name](int seat) {
      events_.push_back(std::string(name) + " " + std::to_string(seat));
    };
  };
  state.gameNewTurnEvent = [this, live] {
    events_.push_back("newTurn seat=" + std::to_string(live->getCurrentPlayerTurn()) +
                      " table=" + std::to_string(live->currentTableCards.size()));
  };
  state.handFinishedEvent = [this] { events_.push_back("finished"); };
  state.winEvent = seatEvent("win");
  state.firstWinEvent = seatEvent("first");
  state.secondWinEvent = seatEvent("second");
  state.thirdWinEvent = seatEvent("third");
  state.lastWinEvent = seatEvent("last");
  state.playerDeathEvent = seatEvent("death");
  state.bombScoreEvent = [this](BombScore score) {
    events_.push_back("bomb " + std::to_string(score.bomberSeat) + " " +
                      std::to_string(score.points) + " " + std::to_string(score.bombedSeat));
  };
  state.luckyWinEvent = [this](int seat, std::vector<int> cards) {
    events_.push_back("lucky " + std::to_string(seat) + " " + std::to_string(cards.size()));
  };
}

}  // namespace gamefixtures
