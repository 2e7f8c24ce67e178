#pragma once

// The six fixed positions of the search benchmark, as save texts, and their restore into
// a live-like state whose seat to move is the searching seat. Shared by the benchmark and
// the tests that hold the fast search to the reference search on them:
//   P1 the first lead of a table in code 1 (13 cards each, mandatory card);
//   P2 four seats, code 3, mid-hand, following a pair;
//   P3 a 13-card lead in code 5 (a later hand, no mandatory card);
//   P4 two seats, code 4, five cards each, leading a new round;
//   P5 code 1 with one seat already placed, leading a new round;
//   P6 following a single with 13 cards.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "foundation/GameUtils.h"
#include "game/GameState.h"

namespace searchpositions {

struct SavedPosition {
  const char* name;
  int gameMode;
  const char* turns;
  const char* bombs;
  const char* players;
  const char* values;
};

inline const SavedPosition kPositions[] = {
    {"P1", 1, "", "",
     "0*0*0*-1*0*0*0*3*7*9*14*24*28*30*31*36*39*40*50#1*0*0*-1*0*0*6*11*15*19*27*32*33*34*35*38*"
     "41*42*47#2*0*0*-1*0*0*8*12*16*18*20*23*25*26*29*37*44*45*46#3*0*0*-1*0*0*1*2*4*5*10*13*17*"
     "21*22*43*48*49*51",
     "-1*0*0"},
    {"P2", 3,
     "1*0#2*1#3*2#0*4#1*5#2*8#3*11#0*12#1*24#2*27#3*38#0*46#1#2*49#3*51#0#2*32*33*34*35#3#2*13*"
     "14",
     "",
     "0*0*0*-1*0*0*6*9*10*16*23*26*30*31*36*50#1*0*0*-1*0*0*3*7*28*29*37*39*40*43*44*45#2*0*0*-1*"
     "0*0*17*18*22#3*0*0*-1*0*0*15*19*20*21*25*41*42*47*48",
     "13*14*-1*3*-1"},
    {"P3", 5, "", "",
     "0*0*0*-1*0*0*4*5*7*13*16*20*28*29*36*42*43*48*49#1*0*0*-1*0*0*2*9*10*14*19*22*24*31*32*33*"
     "37*44*50#2*0*0*-1*0*0*6*8*11*15*21*23*25*27*30*35*38*41*51#3*0*0*-1*0*0*0*1*3*12*17*18*26*"
     "34*39*40*45*46*47",
     "-1*3*-1"},
    {"P4", 4, "2*0#0*5#2*48#0#2*16#0*33#2*44#0*46#2*47#0#2*45#0#2*22#0*30#2*36#0*41#2#0*2*6*11#2",
     "", "0*0*0*-1*0*0*10*14*17*39*43#1*0*0*6*0*0#2*0*0*-1*0*0*12*13*21*50*51#3*0*0*6*0*0",
     "-1*0*-1"},
    {"P5", 1,
     "1*0*2#2*29*31#3#0*45*47#1#2*48*49#0#2*36*40*44#3#0#1#2*10#3*35#0*51#1#2#3#0*4#1*43#2*50#3#"
     "0#1#2*13#3*32#0*38#1#2#3*46#0#3*7#0*19#1*42#2#3#0#1*26#2#3*41#0#1#3*14*18*23#0*16*21*27#1*"
     "28*33*39#2#3#0#1*5*6#2#3*20*22#0#1#3*34#0#1#2#3*37#0#1#2#3*1#0*17#1#2*25#0",
     "", "0*0*0*-1*0*0*9*11*30#1*0*0*-1*0*0*3*8*24#2*0*0*-1*0*0*12*15#3*0*0*1*2*0", "-1*2*-1"},
    {"P6", 1, "3*0", "",
     "0*0*0*-1*0*0*2*6*16*18*21*23*24*30*33*34*40*43*49#1*0*0*-1*0*0*1*3*8*9*10*11*12*13*14*17*"
     "20*26*45#2*0*0*-1*0*0*5*15*25*29*31*32*36*37*39*41*44*46*47#3*0*0*-1*0*0*4*7*19*22*27*28*"
     "35*38*42*48*50*51",
     "0*-1*0*-1"},
};

// The live state of a table that opened a hand and restored the saved one; the search
// decides for the seat to move.
inline GameState restore(const SavedPosition& position) {
  GameState::setShuffleSource([](DeckOfCards& deck) { deck.shuffleDeckOfCards(1u); });
  GameState state;
  state.NewGame(position.gameMode, 0, false, true);
  GameState::setShuffleSource(nullptr);
  const std::vector<int> values = GameUtils::sharedGameUtils->StringToVectorInt(position.values);
  if (!state.restoreSavedHand(position.turns, position.bombs, position.players, values)) {
    std::fprintf(stderr, "position %s does not restore\n", position.name);
    std::abort();
  }
  state.setLoadSaveConfig();
  state.updateSimulatePlayer();
  return state;
}

}  // namespace searchpositions
