/*
 * Deals hands through GameState::NewGame and checks who holds which cards, who moves first and
 * what carries over from one hand to the next. The deck order comes from a static shuffle source,
 * either a seeded shuffle or a deck arranged from written hands, and has to be installed before
 * NewGame runs. Tests of the deal help also script the shared random engine, then count the values
 * left to see whether a draw took place. The source and the shared CardHelper outlive a single
 * GameState, so the fixture resets both after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "game/GameState.h"
#include "platform/RandomEngine.h"
#include "rules/CardHelper.h"
#include "tests/game/SeatedStates.h"
#include "tests/rules/CardNotation.h"
#include "tests/support/PlatformTest.h"

using cardnotation::Hand;
using seatedstates::ArrangedDeck;

namespace {

class DealTest : public platform::testing::PlatformTest {
 protected:
  // The shuffle source is static and the helper is shared, so without this reset a deck arranged
  // by one test would still be dealt in the next.
  ~DealTest() override {
    GameState::setShuffleSource({});
    CardHelper::sharedCardHelper()->resetHistories();
  }

  // The lambda captures the seed by value because the stored source is called later, from NewGame,
  // after this function has returned.
  static void UseSeed(std::uint32_t seed) {
    GameState::setShuffleSource([seed](DeckOfCards& deck) { deck.shuffleDeckOfCards(seed); });
  }
};

// Even game codes are the two-seat games and use seats 0 and 2; odd codes fill all four seats.
// Code 4 gives {0, 2}, code 5 gives {0, 1, 2, 3}.
std::vector<int> SeatedSeats(int gameMode) {
  return gameMode % 2 == 0 ? std::vector<int>{0, 2} : std::vector<int>{0, 1, 2, 3};
}

// Plays the deal animation to its end; returns the seats in the order they got cards.
std::vector<int> DealAnimation(GameState& state) {
  // Each call to getNextDealCardPlayer uses up one step, so a second run on the same state finds
  // the animation finished. The cap of 100 lies above the 52 steps of a full deal and only stops a
  // sequence that never reaches -1.
  std::vector<int> seats;
  for (int seat = state.getNextDealCardPlayer(); seat != -1 && seats.size() < 100;
       seat = state.getNextDealCardPlayer()) {
    seats.push_back(seat);
  }
  return seats;
}

struct DealCode {
  int gameMode;
  int deckMode;
};

TEST_F(DealTest, SeededDealsHoldTheirInvariants) {
  // Deck 1 is paired with even codes only: it starts at card 12 and so has 40 cards, enough for
  // two hands of 13 but not for four.
  const DealCode codes[] = {{1, 0}, {2, 0}, {2, 1}, {3, 0}, {4, 0}, {4, 1}, {5, 0}, {6, 0}, {6, 1}};
  for (const DealCode code : codes) {
    for (std::uint32_t seed = 1; seed <= 150; ++seed) {
      SCOPED_TRACE(::testing::Message() << "game code " << code.gameMode << " deck "
                                        << code.deckMode << " seed " << seed);
      UseSeed(seed);
      GameState state;
      // Cover the four combinations of the deal help and the instant-win swap.
      ASSERT_TRUE(state.NewGame(code.gameMode, code.deckMode, seed % 2 == 0, seed % 4 < 2));
      const std::vector<int> seated = SeatedSeats(code.gameMode);
      std::vector<int> dealt;
      const std::vector<Player> players = state.getAllPlayers();
      for (int seat = 0; seat < 4; ++seat) {
        const Player& player = players[seat];
        EXPECT_EQ(player.seatIndex, seat);
        EXPECT_EQ(player.endGamePoint, 0);
        EXPECT_EQ(player.deathCardPoint, 0);
        // In the two-seat codes seats 1 and 3 still have a Player entry, but it must be marked
        // NotSeated and hold no cards.
        if (std::find(seated.begin(), seated.end(), seat) == seated.end()) {
          EXPECT_EQ(player.playerState, PlayerState::NotSeated);
          EXPECT_TRUE(player.cards.empty());
          continue;
        }
        EXPECT_EQ(player.playerState, PlayerState::Playing);
        // A fatal check, because the code below dereferences the ends of the set built from these
        // cards, which must not be empty.
        ASSERT_EQ(player.cards.size(), 13u);
        EXPECT_TRUE(std::is_sorted(player.cards.begin(), player.cards.end()));
        dealt.insert(dealt.end(), player.cards.begin(), player.cards.end());
      }
      const int lowestInDeck = code.deckMode == 1 ? 12 : 0;
      // A set drops duplicates, so equal sizes mean no card was dealt twice. It is also ordered,
      // so its first and last elements are the lowest and highest cards dealt.
      const std::set<int> distinct(dealt.begin(), dealt.end());
      EXPECT_EQ(distinct.size(), dealt.size());
      EXPECT_GE(*distinct.begin(), lowestInDeck);
      EXPECT_LE(*distinct.rbegin(), 51);
      // Four hands of 13 use up the deck: 52 distinct ids between 0 and 51 mean each card was
      // dealt once.
      if (code.gameMode % 2 == 1) {
        EXPECT_EQ(distinct.size(), 52u);
      }

      // A first hand: the holder of the lowest card dealt moves first and must play it.
      EXPECT_EQ(state.getMandatoryCard(), *distinct.begin());
      // Hands are sorted in ascending order, so the front card is the lowest one the seat holds.
      const CardSet first = state.getPlayerCards(state.getCurrentPlayerTurn());
      EXPECT_EQ(first.front(), state.getMandatoryCard());
      EXPECT_TRUE(state.isFirstTurn());
      EXPECT_FALSE(state.isGameEnd());
      EXPECT_EQ(state.getWinner(), -1);
      EXPECT_TRUE(state.getCurrentTableCards().empty());
      EXPECT_TRUE(state.turnHistories.empty());

      const std::vector<int> order = DealAnimation(state);
      ASSERT_EQ(order.size(), 13 * seated.size());
      EXPECT_EQ(order.front(), state.getCurrentPlayerTurn());
      for (std::size_t i = 1; i < order.size(); ++i) {
        // With two seats, 2 minus the previous seat alternates between 0 and 2. With four, the
        // order runs upwards and wraps from 3 to 0.
        const int expected = code.gameMode % 2 == 0 ? 2 - order[i - 1] : (order[i - 1] + 1) % 4;
        EXPECT_EQ(order[i], expected);
      }
      // Asked twice to show that the end marker stays in place and the animation does not start
      // over.
      EXPECT_EQ(state.getNextDealCardPlayer(), -1);
      EXPECT_EQ(state.getNextDealCardPlayer(), -1);
    }
    CardHelper::sharedCardHelper()->resetHistories();
  }
}

// A finished hand is imitated by writing the fields directly. NewGame must move winner into
// previousWinner, give that seat the first turn and the first dealt card, and set no mandatory
// card.
TEST_F(DealTest, SecondHandStartsWithThePreviousWinner) {
  UseSeed(7);
  GameState state;
  ASSERT_TRUE(state.NewGame(3, 0, false, true));
  state.winner = 2;
  state.handOver = true;
  // Puts an entry in the log so that the later check for an empty one proves NewGame cleared it.
  state.bombHistories.push_back(Turn{Hand("2h"), 1});
  ASSERT_TRUE(state.NewGame(3, 0, false, true));
  EXPECT_EQ(state.previousWinner, 2);
  EXPECT_EQ(state.getCurrentPlayerTurn(), 2);
  EXPECT_EQ(state.getMandatoryCard(), -1);
  EXPECT_FALSE(state.isFirstTurn());
  EXPECT_TRUE(state.bombHistories.empty());
  EXPECT_EQ(DealAnimation(state).front(), 2);
}

TEST_F(DealTest, NewHandForgetsTheLastSeatOutOfThePreviousHand) {
  UseSeed(13);
  GameState state;
  ASSERT_TRUE(state.NewGame(1, 0, false, true));
  // A seat number other than -1, so the check below can only pass if NewGame resets the field.
  state.finishedPlayer = 3;
  state.winner = 1;
  state.handOver = true;
  ASSERT_TRUE(state.NewGame(1, 0, false, true));
  EXPECT_EQ(state.finishedPlayer, -1);
}

// After LuckyWinGame no winner is carried over, so the next hand again opens with the lowest card
// instead of with a previous winner.
TEST_F(DealTest, HandAfterAnInstantWinStartsLikeAFirstHand) {
  UseSeed(11);
  GameState state;
  ASSERT_TRUE(state.NewGame(1, 0, false, true));
  state.LuckyWinGame();
  ASSERT_TRUE(state.NewGame(1, 0, false, true));
  EXPECT_EQ(state.previousWinner, -1);
  // With all 52 cards dealt the 3 of spades is the mandatory card.
  EXPECT_EQ(state.getMandatoryCard(), 0);
  EXPECT_EQ(state.getPlayerCards(state.getCurrentPlayerTurn()).front(), 0);
}

// Seat 3 wins under a four-seat code, then code 2 seats only 0 and 2. Keeping that winner would
// give the turn to an empty seat, so the lowest card decides again.
TEST_F(DealTest, PreviousWinnerWithoutASeatInTheCodeStartsAFirstHand) {
  UseSeed(5);
  GameState state;
  ASSERT_TRUE(state.NewGame(1, 0, false, true));
  state.winner = 3;
  ASSERT_TRUE(state.NewGame(2, 0, false, true));
  EXPECT_EQ(state.previousWinner, -1);
  EXPECT_NE(state.getMandatoryCard(), -1);
  EXPECT_TRUE(state.isPlayerInGame(state.getCurrentPlayerTurn()));
}

// Seats 1 and 3 hold instant wins (six pairs, thirteen ranks); seats 0 and 2 none.
const std::vector<std::string> kTwoInstantWins = {
    "3h 4c 4d 6d 7h 8d 9h Td Jh Qd Kh Ac 2d",
    "3s 3c 5s 5c 7s 7c 9s 9c Js Jc Ks Kc Ad",
    "4h 5h 6c 6h 8c 8h Tc Th Qc Qh As 2c 2h",
    "3d 4s 5d 6s 7d 8s 9d Ts Jd Qs Kd Ah 2s",
};

// The expected hands follow from two swaps in seat order. Seat 0 first trades with seat 1 and
// holds the six pairs, then trades with seat 3 and ends with the thirteen ranks. Seat 1 keeps seat
// 0's first hand and seat 3 gets the six pairs.
TEST_F(DealTest, InstantWinSwapEndsWithTheLastSuchHand) {
  GameState::setShuffleSource(ArrangedDeck(kTwoInstantWins));
  GameState state;
  ASSERT_TRUE(state.NewGame(3, 0, false, false));
  EXPECT_EQ(state.getPlayerCards(0), Hand(kTwoInstantWins[3]));
  EXPECT_EQ(state.getPlayerCards(1), Hand(kTwoInstantWins[0]));
  EXPECT_EQ(state.getPlayerCards(2), Hand(kTwoInstantWins[2]));
  EXPECT_EQ(state.getPlayerCards(3), Hand(kTwoInstantWins[1]));
}

TEST_F(DealTest, NoHelpAndAWonJackpotKeepTheDeal) {
  GameState::setShuffleSource(ArrangedDeck(kTwoInstantWins));
  // The scripted value is there to be left over: one value remaining at the end shows that the
  // deal drew nothing.
  platform::RandomEngine::shared().script({1.0});
  GameState state;
  ASSERT_TRUE(state.NewGame(3, 0, false, true));
  for (int seat = 0; seat < 4; ++seat) {
    EXPECT_EQ(state.getPlayerCards(seat), Hand(kTwoInstantWins[seat]));
  }
  EXPECT_EQ(platform::RandomEngine::shared().scriptedLeft(), 1u);
}

TEST_F(DealTest, HelpIsNotDrawnWhenTheHumanHoldsAnInstantWin) {
  std::vector<std::string> blocks = kTwoInstantWins;
  // Seat 0 now holds the six pairs while seat 3 still has its thirteen ranks. Seat 0 must keep its
  // own instant win even with both the help and the swap turned on.
  std::swap(blocks[0], blocks[1]);
  GameState::setShuffleSource(ArrangedDeck(blocks));
  platform::RandomEngine::shared().script({1.0});
  GameState state;
  ASSERT_TRUE(state.NewGame(3, 0, true, false));
  EXPECT_EQ(state.getPlayerCards(0), Hand(blocks[0]));
  EXPECT_EQ(platform::RandomEngine::shared().scriptedLeft(), 1u);
}

// Four hands without an instant win for seat 0: seat 2 holds the highest cards, seat 3 a
// straight 3..A and a 2, which splits into the fewest moves.
const std::vector<std::string> kPlainHands = {
    "3s 3d 4c 5s 5d 6c 7s 7d 8c 9s 9d Tc Jd",
    "3c 4s 4d 5c 6s 6d 7c 8s 8d 9c Ts Td Jc",
    "Js Qs Qc Qd Ks Kc Kd As Ac Ad 2c 2d 2h",
    "3h 4h 5h 6h 7h 8h 9h Th Jh Qh Kh Ah 2s",
};

// Draws 1 and 2 both choose by mean card id, so seat 0 must end up with the hand of the highest
// mean. No scripted value may remain, which shows the draw was used.
TEST_F(DealTest, HelpTakesTheHighestMeanOnDrawsOneAndTwo) {
  for (const double draw : {1.0, 2.0}) {
    GameState::setShuffleSource(ArrangedDeck(kPlainHands));
    platform::RandomEngine::shared().script({draw});
    GameState state;
    ASSERT_TRUE(state.NewGame(3, 0, true, true));
    std::vector<float> means;
    for (const std::string& hand : kPlainHands)
      means.push_back(state.getAverageOfCards(Hand(hand)));
    const auto best = std::max_element(means.begin(), means.end()) - means.begin();
    // If seat 0 already had the best hand, the test would pass without any exchange.
    ASSERT_NE(best, 0);
    EXPECT_EQ(state.getPlayerCards(0), Hand(kPlainHands[best]));
    EXPECT_EQ(platform::RandomEngine::shared().scriptedLeft(), 0u);
  }
}

// The expected seat is worked out with the helper's own plans, so it follows changes in how hands
// are split. On a tie min_element gives the lowest seat.
TEST_F(DealTest, HelpTakesTheFewestPlanMovesOnDrawZero) {
  CardHelper& helper = *CardHelper::sharedCardHelper();
  std::vector<std::size_t> moves;
  for (int seat = 0; seat < 4; ++seat) {
    moves.push_back(helper.SmartFragmentCards(seat, Hand(kPlainHands[seat]), false, false).size());
  }
  const auto fewest = std::min_element(moves.begin(), moves.end()) - moves.begin();
  ASSERT_NE(fewest, 0) << "the fixture needs a computer seat with the shortest plan";
  GameState::setShuffleSource(ArrangedDeck(kPlainHands));
  platform::RandomEngine::shared().script({0.0});
  GameState state;
  ASSERT_TRUE(state.NewGame(3, 0, true, true));
  EXPECT_EQ(state.getPlayerCards(0), Hand(kPlainHands[fewest]));
}

TEST_F(DealTest, TwoSeatHelpComparesWithSeatTwoOnly) {
  // Seat 2 holds the higher cards of the first two blocks.
  const std::vector<std::string> blocks = {kPlainHands[0], kPlainHands[2]};
  GameState::setShuffleSource(ArrangedDeck(blocks));
  platform::RandomEngine::shared().script({2.0});
  GameState state;
  ASSERT_TRUE(state.NewGame(6, 0, true, true));
  EXPECT_EQ(state.getPlayerCards(0), Hand(kPlainHands[2]));
  EXPECT_EQ(state.getPlayerCards(2), Hand(kPlainHands[0]));
  EXPECT_TRUE(state.getPlayerCards(1).empty());
}

// A refused code must leave the running hand of code 5 as it was, both players and gameMode, and
// write exactly one line to stderr.
TEST_F(DealTest, GameCodeOutsideOneToSixIsRefused) {
  UseSeed(3);
  GameState state;
  ASSERT_TRUE(state.NewGame(5, 0, false, true));
  const std::vector<Player> before = state.getAllPlayers();
  for (const int code : {0, 7, -1}) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(state.NewGame(code, 0, false, true));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(state.getAllPlayers(), before);
    EXPECT_EQ(state.gameMode, 5);
  }
}

// Four hands need 52 cards, so NewGame falls back to deck 0 and logs one line instead of refusing.
// The sorted hands must equal the ids 0 to 51.
TEST_F(DealTest, FortyCardDeckAtFourSeatsDealsFromFiftyTwo) {
  UseSeed(9);
  GameState state;
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(state.NewGame(1, 1, false, true));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  std::vector<int> dealt;
  for (int seat = 0; seat < 4; ++seat) {
    const CardSet hand = state.getPlayerCards(seat);
    ASSERT_EQ(hand.size(), 13u);
    dealt.insert(dealt.end(), hand.begin(), hand.end());
  }
  std::sort(dealt.begin(), dealt.end());
  std::vector<int> all(52);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(dealt, all);
  EXPECT_EQ(state.deck.deckMode, 0);
  EXPECT_EQ(state.getMandatoryCard(), 0);
}

// No hand has been dealt, so an empty sequence is accepted too. An endless one would stop at the
// cap of 100 in DealAnimation and fail the limit of 52.
TEST_F(DealTest, DealAnimationBeforeAnyHandGivesNothingOutOfRange) {
  GameState state;
  const std::vector<int> seats = DealAnimation(state);
  for (const int seat : seats) {
    EXPECT_GE(seat, 0);
    EXPECT_LE(seat, 3);
  }
  EXPECT_LE(seats.size(), 52u);
}

// Ids 0 to 3 sum to 6, and 6 / 4 = 1.5. An empty hand must give 0 instead of a division by zero.
TEST(AverageOfCardsTest, MeanCardId) {
  const GameState state;
  EXPECT_FLOAT_EQ(state.getAverageOfCards({0, 1, 2, 3}), 1.5f);
  EXPECT_FLOAT_EQ(state.getAverageOfCards({51}), 51.0f);
  EXPECT_FLOAT_EQ(state.getAverageOfCards({}), 0.0f);
}

}  // namespace
