/*
 * Builds game states for tests and records the events they raise. A state is either assembled from
 * a setup, by encoding players and histories with the game's string codec and loading them through
 * the state's own setters, or dealt by a real new game with a seeded shuffle. An event log bound
 * to a state appends one line per event, so order can be checked too.
 */
#include "tests/support/GameStateFixtures.h"

#include "foundation/GameUtils.h"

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
    // Even modes seat only 0 and 2; this must follow the assignment above to override the setup.
    if (twoSeats && seat % 2 == 1) player.playerState = PlayerState::NotSeated;
  }
  const GameUtils& codec = *GameUtils::sharedGameUtils;
  state.setPlayersFromString(codec.PlayersToString(players));
  state.setTurnHistoriesFromString(codec.TurnsHistoriesToString(setup.turns));
  state.setBomHistoriesFromString(codec.TurnsHistoriesToString(setup.bombs));
  std::vector<int> values = setup.table;
  // The three single values trail the table cards in this order, so two table cards give five
  // values.
  values.insert(values.end(), {setup.finishedPlayer, setup.currentSeat, setup.mandatoryCard});
  state.setGameStateValueFromVector(values);
  state.winner = setup.winner;
  state.previousWinner = setup.previousWinner;
  return state;
}

GameState dealHand(int gameMode, std::uint32_t seed) {
  GameState::setShuffleSource([seed](DeckOfCards& deck) { deck.shuffleDeckOfCards(seed); });
  GameState state;
  state.NewGame(gameMode, 0, false, true);
  // The shuffle source is static; clearing it keeps this seed out of later games.
  GameState::setShuffleSource({});
  return state;
}

void EventLog::bind(GameState& state) {
  // The callbacks keep this address and the log's, so both objects must stay in place while events
  // can fire.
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
