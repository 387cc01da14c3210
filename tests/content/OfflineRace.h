#pragma once
// The game as a test plays it: from process start with its content registered and a data
// directory of its own, into a single offline race on arena 1 the way the lobby's offline
// start enters it.
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "content/GameContent.h"
#include "content/scenes/MenuScene.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/ProcessStart.h"
#include "kits/rooms/RoomService.h"

namespace contenttest {

class OfflineRace {
public:
    // `step` runs one frame of the engine.
    OfflineRace(const char* name, unsigned seed, std::function<void()> step) : step_(std::move(step)) {
        ProcessStart::Restore(seed);
        dir_ = std::filesystem::temp_directory_path() / ("gravelmaw-" + std::string(name) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        engine::Application::setPersistentDataPath(dir_.string());
        rooms::RoomService::Instance().client().Reset();
        content::RegisterGameContent();
    }
    ~OfflineRace() {
        rooms::RoomService::Instance().client().Reset();
        ProcessStart::Restore();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    OfflineRace(const OfflineRace&) = delete;
    OfflineRace& operator=(const OfflineRace&) = delete;

    // The menu scene, the offline room of a race and the race scene ("StadiumRaceTrack").
    void EnterStadium() {
        engine::SceneManager::LoadScene(content::kMenuSceneName);
        step_();
        MConstants::CurrentGameMode = MConstants::MULTI_PLAYER;
        MultiPlayerGame::isSinglePlayer = true;
        MultiPlayerGame::setAIData();
        auto& room = rooms::RoomService::Instance();
        room.SetOfflineMode(true);
        room.JoinRandomRoom({{"gameType", rooms::Value(1)}}, 4);
        step_();
        room.LoadLevel("StadiumRaceTrack");
        step_();
        step_();
    }
    // Through the start countdown and the ready countdown: the trucks may drive.
    void ThroughTheCountdowns() {
        while (engine::Time::time() < 16) step_();
    }

private:
    std::function<void()> step_;
    std::filesystem::path dir_;
};

}  // namespace contenttest
