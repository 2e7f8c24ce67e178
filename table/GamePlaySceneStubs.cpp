// Empty stand-ins for the table's areas that are not built yet, so that the library links.

#include "table/GamePlayScene.h"

// This and the other void bodies below return at once and change no scene state, so a caller
// carries on as if the event had been handled.
void GamePlayScene::onWinEvent(int) {}

void GamePlayScene::onFirstWinEvent(int) {}

void GamePlayScene::onSecondWinEvent(int) {}

void GamePlayScene::onThirdWinEvent(int) {}

void GamePlayScene::onLastWinEvent(int) {}

void GamePlayScene::onPlayerDeathEvent(int) {}

void GamePlayScene::onHandFinished() {}

void GamePlayScene::onBombScoreEvent(BombScore) {}

// The vector comes by value, so each call still builds and destroys an argument that nothing
// reads.
void GamePlayScene::onLuckyWinEvent(int, std::vector<int>) {}

void GamePlayScene::doNewGameReset() {}

void GamePlayScene::onTouchCallback(const platform::Touch&) {}

// The one body here that must produce a result: it returns false whatever sprite and number it
// gets, and never dereferences the pointer.
bool GamePlayScene::onCutCardCallback(CutSprite*, int) { return false; }

void GamePlayScene::playCardButonCallback() {}

void GamePlayScene::passButtonCallback() {}

void GamePlayScene::sortBttonCallback() {}

void GamePlayScene::doHumanOnturnInterface() {}

void GamePlayScene::doHumanFinishTurnInterface() {}

void GamePlayScene::updatePlayPassButton() {}

void GamePlayScene::playpassButtonOneHandControlCallback() {}

void GamePlayScene::playButtonOnLRChangeCallback() {}

void GamePlayScene::onFlyCoinAnimEventCallback(int, int, BigInt) {}

void GamePlayScene::onChipUpDownEvent(int, BigInt) {}
