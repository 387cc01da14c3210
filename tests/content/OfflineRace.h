#pragma once
// The game as a test plays it: from process start with its content registered and a data
// directory of its own, into a single offline race on arena 1 the way the lobby's offline
// start enters it (OfflineMatch.h), and on through the countdowns.
#include <filesystem>
#include <string>
#include <unistd.h>

#include "content/GameContent.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "game/core/ProcessStart.h"
#include "kits/rooms/RoomService.h"
#include "tests/content/OfflineMatch.h"

namespace contenttest {

class OfflineRace {
public:
    OfflineRace(const char* name, unsigned seed) {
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

    // The lobby's offline start into the race on arena 1 ("StadiumRaceTrack").
    void EnterStadium() { content_testing::EnterOfflineMatch("StadiumRaceTrack"); }
    // Through the start countdown and the ready countdown: the trucks may drive.
    void ThroughTheCountdowns() {
        while (engine::Time::time() < 16) content_testing::Frames(1);
    }

private:
    std::filesystem::path dir_;
};

}  // namespace contenttest
