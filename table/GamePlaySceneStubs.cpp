// Empty stand-ins for the table's areas that are not built yet, so that the library links.

#include "table/GamePlayScene.h"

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
