#pragma once
// What the lobby's offline start does before a match: the menu scene first, the mode and the
// bot line-up, the offline room, then the match scene loaded for the room.
#include <string>

#include "content/scenes/MenuScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "kits/rooms/RoomService.h"

namespace content_testing {

inline void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::get().Tick();
}

inline void EnterOfflineMatch(const std::string& scene, MConstants::GAME_MODES mode = MConstants::MULTI_PLAYER) {
    engine::SceneManager::LoadScene(content::kMenuSceneName);
    Frames(1);
    MConstants::CurrentGameMode = mode;
    MultiPlayerGame::isSinglePlayer = true;
    MultiPlayerGame::setAIData();
    auto& room = rooms::RoomService::Instance();
    room.SetOfflineMode(true);
    room.JoinRandomRoom({{"gameType", rooms::Value(1)}}, 4);
    Frames(1);
    room.LoadLevel(scene);
    Frames(2);
}

}  // namespace content_testing
