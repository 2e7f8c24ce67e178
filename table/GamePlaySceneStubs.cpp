// Empty stand-ins for the table's areas that are not built yet, so that the library links.

#include "table/GamePlayScene.h"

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

bool GamePlayScene::loadSaveGameData() { return false; }

void GamePlayScene::onTouchCallback(const platform::Touch&) {}

bool GamePlayScene::onCutCardCallback(CutSprite*, int) { return false; }

void GamePlayScene::playCardButonCallback() {}

void GamePlayScene::passButtonCallback() {}

void GamePlayScene::sortBttonCallback() {}

void GamePlayScene::doHumanOnturnInterface() {}

void GamePlayScene::updatePlayPassButton() {}

void GamePlayScene::playpassButtonOneHandControlCallback() {}

void GamePlayScene::playButtonOnLRChangeCallback() {}

void GamePlayScene::onFlyCoinAnimEventCallback(int, int, BigInt) {}

void GamePlayScene::onChipUpDownEvent(int, BigInt) {}

void GamePlayScene::saveGameState() {}

void GamePlayScene::startGameFromSaveData() {}

void GamePlayScene::settingsButtonCallback() {}

void GamePlayScene::onehandButtonCallback() {}

void GamePlayScene::howtoplayButtonCallback() {}

void GamePlayScene::menumoveButtonCallback() {}

void GamePlayScene::onSettingsCloseCallback() {}

void GamePlayScene::onOneHandLayerCloseCallback() {}

void GamePlayScene::onHowToPlayCloseCallback() {}

void GamePlayScene::onFirstTimeCloseBtnCallback() {}

void GamePlayScene::playerTapEvent(int) {}

void GamePlayScene::onPlayerAvatarChange(int, int) {}

void GamePlayScene::onLanguageChageCallback() {}

void GamePlayScene::initBombEffect() {}

void GamePlayScene::updateTableCardEffectCallback(std::vector<int>) {}

void GamePlayScene::playerThrowObject(platform::Vec2, platform::Vec2, int) {}

void GamePlayScene::seatAttack(int, int) {}

void GamePlayScene::adsBtnCallback() {}

void GamePlayScene::ActiveDoubleChip() {}
