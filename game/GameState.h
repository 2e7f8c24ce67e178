#pragma once

// The complete state of one hand: seats, turn, table, move logs, deck, rule variant, the
// computer players' time budgets and ten event callbacks. A value type: the table scene
// owns the one live instance (main thread; only it fires events) and the search copies it
// per tree node on its worker thread, where `move` plays on without events. While the
// worker reads the live state the main thread may change only the two atomic budgets.

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "foundation/Player.h"
#include "foundation/PlayerState.h"
#include "foundation/Turn.h"
#include "game/BombScore.h"
#include "game/CopyableAtomic.h"
#include "game/PlayoutSeedDevice.h"
#include "rules/DeckOfCards.h"

class GameState {
 public:
  // No hand moves a seat's points this far from 0: the placements and the 2s and bombs of
  // one hand come to a few dozen. A restored hand beyond it is refused, and the search's
  // compact state holds no more.
  static constexpr int kMaxSeatPoints = 8000;

  // Event members. Bound once by the owner (lambdas capturing only the owner's `this` fit
  // the callbacks' inline storage, so copying a state does not allocate for them); an
  // unbound event is skipped.
  std::function<void()> gameNewTurnEvent;                    // a round ended
  std::function<void()> handFinishedEvent;                   // the hand is over (its last event)
  std::function<void(int)> winEvent;                         // never fired
  std::function<void(int)> firstWinEvent;                    // seat went out first
  std::function<void(int)> secondWinEvent;                   // seat placed second (code 1)
  std::function<void(int)> thirdWinEvent;                    // seat placed third (code 1)
  std::function<void(int)> lastWinEvent;                     // seat placed last (code 1)
  std::function<void(int)> playerDeathEvent;                 // seat frozen with 13 cards
  std::function<void(BombScore)> bombScoreEvent;             // a bomb scored points
  std::function<void(int, std::vector<int>)> luckyWinEvent;  // instant win: seat, pattern

  int gameMode = 1;  // 1 placement, 2 placement at two seats, 3/4 card count, 5/6 winner
                     // takes all; odd codes four seats, even codes seats 0 and 2 only
  CopyableAtomic<float> thinkTime{2.0f};     // seconds of a searched computer move
  CopyableAtomic<float> minThinkTime{1.0f};  // seconds before a rule-decided move is handed over
  DeckOfCards deck;
  int winner = -1;                  // seat out first in this hand; -1 none
  int previousWinner = -1;          // winner of the previous hand, who starts this one; -1 none
  std::vector<Turn> pathMoves;      // the search's line from its root (outside playouts)
  std::vector<Turn> turnHistories;  // every play and pass of the real hand
  std::vector<Turn> bombHistories;  // plays of the current round holding a 2 or a bomb
  std::vector<Player> players;      // seats 0..3 in order; empty until the first deal
  int simulatePlayer = -1;          // seat the search decides for; -1 none
  bool inPlayout = false;           // `move` does not log to pathMoves while set
  bool handOver = false;
  int mandatoryCard = -1;                // card the opening move must contain; -1 none
  int finishedPlayer = -1;               // seat that just went out in code 1; -1 none
  int currentPlayerTurn = -1;            // seat to move; -1 before the first deal
  std::vector<int> currentTableCards;    // the play to beat; empty when the seat to move leads
  int nextDealCardPlayer = 0;            // seat of the next card of the deal animation
  std::array<int, 4> dealtCardCounts{};  // cards handed out per seat by the deal animation

  // Playout randomness of the search; only the search's worker thread draws from `g`.
  // `rd` (the random device on "/dev/urandom", with a clock fallback) seeds `g` once at
  // load; tests reseed `g` for reproducible playouts. Both are defined in GameStatePlayout.cpp.
  static PlayoutSeedDevice rd;
  static std::mt19937 g;

  // Simple queries. Seat arguments are 0..3 and the seats exist (after the first deal).
  bool isGameEnd() const { return handOver; }
  int getWinner() const { return winner; }
  void resetWinner() { winner = -1; }
  int getSimulatePlayer() const { return simulatePlayer; }
  void updateSimulatePlayer() { simulatePlayer = currentPlayerTurn; }
  int getCurrentPlayerTurn() const { return currentPlayerTurn; }
  int getMandatoryCard() const { return mandatoryCard; }
  // The turn order runs over four seat records at every table.
  int getMaxPlayerIndex() const { return 4; }
  // The seat to move leads a new round.
  bool IsNewTurnLoop() const { return currentTableCards.empty(); }
  bool isPlayerInGame(int seat) const {
    const int state = players[seat].playerState;
    return state == PlayerState::Playing || state == PlayerState::Passed;
  }
  int getPlayerState(int seat) const { return players[seat].playerState; }
  int getEndGamePoint(int seat) const { return players[seat].endGamePoint; }
  int getPlayerEndGamePoint(int seat) const { return players[seat].endGamePoint; }
  int getPlayerDeathCardPoint(int seat) const { return players[seat].deathCardPoint; }
  std::vector<int> getPlayerCards(int seat) const { return players[seat].cards; }
  // Empty while no seat is being searched for.
  std::vector<int> getSimulatePlayerCards() const;
  std::vector<int> getCurrentTableCards() const { return currentTableCards; }
  std::vector<Player> getAllPlayers() const { return players; }
  void printGameState() const {}
  void resetNewGame() {}

  // Turn flow (GameStateTurn.cpp).

  // Applies the move of the seat to move in the real hand (empty = pass): logs it, fires
  // the hand-end and round-end events, passes the turn on. Main thread, live state only.
  // Cards not in the hand are skipped; without a hand in progress nothing happens.
  void realGameMove(const std::vector<int>& cards);
  // The same move inside the search: no events, no real logs; logs to pathMoves unless in
  // a playout. Every card must be in the hand of the seat to move.
  void move(const std::vector<int>& cards);
  // The round is over: one Playing seat left, or none once a seat has just gone out.
  bool isTurnEnd() const;
  // Starts a round: table and bomb log emptied, passed seats Playing again.
  void newTurn();
  // Moves the turn to the next Playing seat in turn order; stays put when there is none.
  void selectNextPlayerTurn();
  // The opening move of a hand without a previous winner, which must hold mandatoryCard.
  bool isFirstTurn() const;
  bool checkFirtTurnMove(const std::vector<int>& cards) const;
  // A computer move is acceptable: a pass only when following, a play only of distinct
  // cards that are all in the hand of the seat to move.
  bool isAccurateMove(const std::vector<int>& cards) const;
  // The seat whose play was just passed on by exactly one pass; -1 otherwise.
  int getLastActivePlayerTurn() const;

  // Hand end and points (GameStateHandEnd.cpp).

  // The end-of-hand rules after a play; events only when simulate is false.
  bool checkGameEndAfterMove(bool simulate);
  // Settles the points of codes 2..6 against `winner`; nothing in code 1.
  void GameEnd();
  // Penalty points of the 2s and bombs in a card set, or in a seat's hand.
  int getDeathCardPoint(const std::vector<int>& cards) const;
  int getDeathCardPoint(int seat) const;
  // The score of the bomb on the table; takes the closing bomb off the bomb log. No score
  // (points 0, both seats -1) without a bomb on the table or with an empty bomb log.
  BombScore getBombScore();
  // Points (0 or negative) the seat loses by giving up now; 0 once it is out of the hand.
  int getGiveUpPoint(int seat) const;
  // What a losing seat with cardsLeft cards pays under the game code (0 for an unknown code).
  static int lossPoints(int gameMode, int cardsLeft);
  int getForfeitPoint() const;
  // Points won in the hand: the positive results and penalties of the seated seats.
  int getTotalGamePoint() const;
  // The cards that cost the seat points: its 2s, then the cards of each of its bombs.
  std::vector<int> getDeathCards(int seat) const;
  // The play the last bomb beat; empty with fewer than two bomb log entries.
  std::vector<int> getPreviousBombCards() const;
  std::vector<int> getAllDeathPlayers() const;

  // Search playout (GameStatePlayout.cpp).

  // Plays the hand on this state to its end by the playout policy, drawing from `g`, and
  // returns `winner`. A line the searching seat won is offered to GameHistories. Called by
  // the search on a throw-away copy.
  int playRandomGame();
  // The moves the playout chooses among for the seat to move (one entry: no choice): a
  // leading seat whose hand is one playable set plays it whole; in codes 3 and 4 nobody
  // passes while it can beat the table; an opponent of simulatePlayer that follows plays
  // its last move (the one before a final pass). Never empty: a seat without moves passes.
  std::vector<std::vector<int>> getPlayoutCandidates() const;
  // Index in [0, count) of the entry that a front-to-back shuffle of count entries with
  // draws from `g` puts first; makes the shuffle's count - 1 draws. 0, drawing nothing, for
  // count below 2.
  static std::size_t drawPlayoutIndex(std::size_t count);

  // Instant wins (GameStateLuckyWin.cpp). The cards of the seat's first instant-win
  // pattern (six pairs, the straight 3..A, five consecutive pairs, four 2s, one colour);
  // empty when none matches or the hand is empty.
  std::vector<int> getLuckyWinCard(int seat) const;
  // The seat that wins at once at the start of the hand, or -1; fires luckyWinEvent for it
  // first. Without a previous winner only a bomb holding the mandatory card counts.
  int checkLuckyWin();
  // The four seats in turn order from seat (a seat outside 0..3 starts at 0).
  std::vector<int> getOneLoopTurn(int seat) const;
  // Ends the hand after an instant win; no points, and no winner for the next hand.
  void LuckyWinGame();

  // Deal and hand start (GameStateDeal.cpp). Starts a hand: resets the seats and logs,
  // shuffles, deals 13 cards per seated seat, may favour the human's hand, and fixes the
  // first seat and the mandatory card. A game code outside 1..6 is refused (false, the
  // state unchanged); a deck mode the code cannot use is dealt from 52 cards. Main thread.
  bool NewGame(int gameMode, int deckMode, bool helpHuman, bool firstJackpotForHuman);
  void Init();
  // The seat that gets the next card of the deal animation; -1 once every seated seat
  // has 13.
  int getNextDealCardPlayer();
  // Mean card id (0 for an empty set).
  float getAverageOfCards(std::vector<int> cards) const;
  // Test seam: replaces the clock-seeded shuffle of NewGame; an empty function restores it.
  static void setShuffleSource(std::function<void(DeckOfCards&)> source);

  // Legal moves (GameStateLegalMoves.cpp). The moves of the seat to move in card-rule
  // order, the pass (empty move) last when offered: a long leading hand is offered its
  // plan, and with three or more beating moves only simulatePlayer may pass.
  std::vector<std::vector<int>> getAllLegalMoves() const;
  // The first legal move; the pass when there is none.
  std::vector<int> getRandomMoveForCurrentPlayer() const;
  // Leading: every move of the hand; following: the legal moves, the pass offered (once)
  // whenever there are three or more of them.
  std::vector<std::vector<int>> getHumanOptions() const;

  // Help for the human at seat 0 (GameStateHelp.cpp). Main thread only, live state.
  // The selection completed around its last (just touched) card; empty for no proposal.
  std::vector<int> SmartSelectCardForHumanPlayer(std::vector<int> selection, int sortMode) const;
  // Whether playing move leaves the hand more single-card moves below threshold.
  bool isMoreBadSingles(int seat, std::vector<int> hand, std::vector<int> move,
                        int threshold) const;
  // The seat's cards ascending with one telling card moved to the end (the reveal order);
  // empty for an empty hand.
  std::vector<int> sortPlayerCardsForFlip(int seat) const;
  // Test seam: replaces the reveal order's pick of an index in [0, count) (by default the
  // C library's generator reseeded from the wall clock); an empty function restores it.
  static void setRevealPickSource(std::function<int(int count)> source);

  // Saved hand (GameStateSave.cpp). The getters give the texts and values of a hand in
  // progress; the table scene restores them with restoreSavedHand.
  std::string getTurnHistoriesStr() const;
  std::string getBombHistoriesStr() const;
  std::string getPlayersStructStr() const;
  // The table cards, then finishedPlayer, currentPlayerTurn, mandatoryCard.
  std::vector<int> getGameStateValues() const;
  // Unchecked setters of the single items; restoreSavedHand checks them as a whole.
  void setTurnHistoriesFromString(const std::string& text);
  void setBomHistoriesFromString(const std::string& text);
  void setPlayersFromString(const std::string& text);
  // Takes mandatoryCard, currentPlayerTurn and finishedPlayer from the back while values
  // remain; the rest become the table cards.
  void setGameStateValueFromVector(std::vector<int> values);
  void setGameStateValueFromString(const std::string& text);
  void setLoadSaveConfig();
  // Restores a saved hand into a state that NewGame has just set up: the four setters and
  // setLoadSaveConfig, applied only when the result is a consistent hand that plays on to
  // its end. On false the state is left as it was.
  [[nodiscard]] bool restoreSavedHand(const std::string& turnHistoriesText,
                                      const std::string& bombHistoriesText,
                                      const std::string& playersText,
                                      const std::vector<int>& values);
  // Code 1: fires the death, first and second place events of the restored seats in seat
  // order and puts `winner` back.
  void startSaveGameStateEvent();

  // Queries of the move chooser (GameStateMoveChooser.cpp). Read-only; the final move
  // choice asks them on the search root, the search driver on the live state.

  // Seats other than simulatePlayer still Playing in the round, in seat order.
  std::vector<int> getInGameOpponents() const;
  // The hand of the Playing seat other than simulatePlayer with the fewest cards (the
  // later seat on ties); empty when there is none.
  std::vector<int> getLeastOpponentRemainCards() const;
  // The hands of the Playing seats other than the seat to move, in seat order.
  std::vector<std::vector<int>> getOpponentsCards() const;
  // Some seat in the hand other than the seat to move holds a move that beats cards.
  bool canOpponentsBeatCards(const std::vector<int>& cards) const;
  // Playing move would change the number, sizes or types of the seat's bombs; a pass or a
  // move that empties the hand never does.
  bool IsLoseBombMove(int seat, const std::vector<int>& move) const;
  // The plan move with the lowest top card in the lowest block of simulatePlayer's hand
  // outside its bombs; the first legal move when that block or its plan is empty.
  std::vector<int> getMachineSmartMinFragmentMove() const;

  // Winning-line analysis (GameStateWinningLines.cpp). Called on the live state after the
  // search; every replay runs on a copy, so the state itself is left unchanged.

  // The move proposed by the search's shortest won lines, empty for none. fromRealWin is
  // set false when the proposal comes from lines that only look easy to finish.
  std::vector<int> bestWinBackPropagation(const std::vector<std::vector<Turn>>& lines,
                                          bool& fromRealWin) const;
  // The seat's moves of the line, replayed against opponents that always beat with their
  // strongest move, still take it out first.
  bool isHistoriesWithRealWin(const std::vector<Turn>& line) const;
  // The moves of the line the replay could not play are few and strong enough to finish.
  bool isHistoriesPotentialWin(const std::vector<Turn>& line) const;
  // The replay on this state: true when it ends the hand with simulatePlayer as winner and
  // at most 5 seat moves left.
  bool playTestMachineWinGame(const std::vector<std::vector<int>>& seatMoves);
  // The replay on this state; returns the seat moves it did not play.
  std::vector<std::vector<int>> playTestNotRealWinGame(
      const std::vector<std::vector<int>>& seatMoves);
  // `move` without logging to pathMoves.
  void testWinMove(const std::vector<int>& cards);
  void showGameResult() const {}

 private:
  // How a replay of the searching seat's recorded moves stopped.
  enum class ReplayEnd { HandOver, LeadLost, CannotBeat, NoSeatMoveLeft };
  // The replay shared by the two play tests; next is the first seat move not yet played.
  ReplayEnd replaySeatMoves(const std::vector<std::vector<int>>& seatMoves, std::size_t& next);
  bool isSeat(int seat) const { return seat >= 0 && seat < 4 && players.size() == 4; }
  // The play or pass of the seat to move and what follows, shared by realGameMove and move.
  void applyMove(const std::vector<int>& cards, bool simulate);
  // A play (not a pass) goes to the bomb log when it holds a 2 or is a bomb.
  static bool entersBombLog(const std::vector<int>& play);
  // Round end: the seat whose play stood leads, or the next seat after one that went out.
  void closeRound();
  // The loser's penalty points (its 2s and bombs) move to the receiving seat.
  void payDeathCards(Player& loser, int receiver);
  bool checkFirstOutEnd(bool simulate);
  bool checkPlacementEnd(bool simulate);
  // Outside the search, fires bombScoreEvent for a scoring bomb on the table (taking the
  // closing bomb off the bomb log); round end and hand end share it.
  void fireBombScore(bool simulate);
  int firstSeatInHand() const;
  // The first seat still in the hand that has played its last card; -1 none.
  int firstSeatOut() const;
  int firstSeatInState(int state) const;
  bool isConsistentSavedHand() const;
  // A copy played on with first legal moves reaches the end of the hand.
  bool playsToItsEnd() const;
};
