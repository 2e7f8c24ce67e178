// Empty stand-ins for the table's areas that are not built yet, so that the library links.

#include "table/GamePlayScene.h"

bool GamePlayScene::loadSaveGameData() { return false; }

void GamePlayScene::saveGameState() {}

void GamePlayScene::startGameFromSaveData() {}

void GamePlayScene::clearGameState() {}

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

void GamePlayScene::shakeScene(float, float) {}

void GamePlayScene::adsBtnCallback() {}

void GamePlayScene::ActiveDoubleChip() {}

void GamePlayScene::DisableDoubleChip() {}
