/*
 * Builds game states for tests and turns a state's events into lines of text. A described hand is
 * encoded with the game's save codec and fed to the state's setters, while a dealt hand comes from
 * NewGame with a replaced shuffle. The shuffle source is static, so it outlasts the state it was
 * set for.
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
    if (twoSeats && seat % 2 == 1) player.playerState = PlayerState::NotSeated;
  }
  const GameUtils& codec = *GameUtils::sharedGameUtils;
  state.setPlayersFromString(codec.PlayersToString(players));
  state.setTurnHistoriesFromString(codec.TurnsHistoriesToString(setup.turns));
  state.setBomHistoriesFromString(codec.TurnsHistoriesToString(setup.bombs));
  std::vector<int> values = setup.table;
  // The setter takes one flat list, table cards first and three fixed values last: a pair 13, 14
  // with seat 3 to move gives 13, 14, -1, 3, -1, and an empty table leaves just the last three.
  values.insert(values.end(), {setup.finishedPlayer, setup.currentSeat, setup.mandatoryCard});
  state.setGameStateValueFromVector(values);
  state.winner = setup.winner;
  state.previousWinner = setup.previousWinner;
  return state;
}

std::array<std::vector<int>, 4> fourThreesDeal() {
  // One row per seat. Cards 0 to 3 are seat 0's four 3s; its other nine cards differ in card / 4,
  // so they form no pair.
  return {{{0, 1, 2, 3, 8, 12, 16, 20, 24, 28, 32, 36, 44},
           {9, 10, 13, 18, 19, 22, 31, 33, 34, 35, 37, 41, 42},
           {5, 21, 25, 30, 38, 40, 43, 45, 46, 47, 49, 50, 51},
           {4, 6, 7, 11, 14, 15, 17, 23, 26, 27, 29, 39, 48}}};
}

std::array<std::vector<int>, 4> sixPairsDeal() {
  return {{{0, 1, 8, 9, 16, 17, 24, 25, 32, 33, 40, 41, 50},
           {6, 7, 11, 15, 18, 20, 29, 30, 31, 34, 35, 39, 42},
           {3, 19, 22, 28, 36, 38, 43, 44, 45, 46, 48, 49, 51},
           {2, 4, 5, 10, 12, 13, 14, 21, 23, 26, 27, 37, 47}}};
}

void dealEveryHandAs(const std::array<std::vector<int>, 4>& hands) {
  // The hands are captured by value because the source is called after this function has returned.
  // They fill the deck seat after seat: 0 to 12 for seat 0, 13 to 25 for seat 1.
  GameState::setShuffleSource([hands](DeckOfCards& deck) {
    std::size_t i = 0;
    for (const std::vector<int>& hand : hands)
      for (int card : hand) deck.fullDeck[i++] = card;
  });
}

GameState dealHand(int gameMode, std::uint32_t seed) {
  GameState::setShuffleSource([seed](DeckOfCards& deck) { deck.shuffleDeckOfCards(seed); });
  GameState state;
  state.NewGame(gameMode, 0, false, true);
  // Ends the seeding with this deal; it also drops a source that dealEveryHandAs set earlier.
  GameState::setShuffleSource({});
  return state;
}

void EventLog::bind(GameState& state) {
  // The handlers keep this pointer and the log's own address, so both objects must stay in place
  // while events can fire.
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
