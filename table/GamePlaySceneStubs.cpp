// Empty stand-ins for the table's areas that are not built yet, so that the library links.

#include "table/GamePlayScene.h"

void GamePlayScene::loadResource() {}

void GamePlayScene::InitNewGame() {}

void GamePlayScene::dealcardtoPlayerCallback(int) {}

void GamePlayScene::handBeginCallback() {}

void GamePlayScene::DoInterfacePlayerOnTurn(int) {}

void GamePlayScene::DoInterfaceMoveCard(int, std::vector<int>) {}

void GamePlayScene::onGameNewTurn() {}

void GamePlayScene::onWinEvent(int) {}

void GamePlayScene::onFirstWinEvent(int) {}

void GamePlayScene::onSecondWinEvent(int) {}

void GamePlayScene::onThirdWinEvent(int) {}

void GamePlayScene::onLastWinEvent(int) {}

void GamePlayScene::onPlayerDeathEvent(int) {}

void GamePlayScene::onHandFinished() {}

void GamePlayScene::onBombScoreEvent(BombScore) {}

void GamePlayScene::onLuckyWinEvent(int, std::vector<int>) {}

void GamePlayScene::doNewGameReset() {}

void GamePlayScene::updateHumanCardsInterface(bool) {}

void GamePlayScene::doHumanOnturnInterface() {}

void GamePlayScene::doHumanFinishTurnInterface() {}
