#include "app/gravelmaw/HeadlessDirector.h"

#include "app/gravelmaw/Autopilot.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/combat/HealthAndDamage.h"
#include "game/combat/PlayerManager.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/VehicleKit.h"
#include "game/match/DemoGameManagers.h"
#include "game/match/EliminationModeController.h"
#include "game/progress/PlayerDataController.h"
#include "game/race/LevelsManager.h"
#include "game/results/EndGameModal.h"
#include "game/results/LeaderboardElement.h"
#include "kits/analytics/Analytics.h"
#include "kits/rooms/RoomService.h"
#include "kits/vehicle/AIController.h"
#include "kits/vehicle/CarController.h"

namespace {
rooms::RoomService& room() { return rooms::RoomService::Instance(); }
PlayerDataSerializeable* save() {
    auto* c = PlayerDataController::Instance.get();
    return c ? &c->playerData : nullptr;
}
std::string fmt(const char* f, double a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a);
    return buf;
}
}  // namespace

bool HeadlessDirector::ParseMode(const std::string& text, Mode& mode) {
    if (text == "single-race") mode = Mode::SingleRace;
    else if (text == "time-trial") mode = Mode::TimeTrial;
    else if (text == "levels") mode = Mode::Levels;
    else return false;
    return true;
}

std::string HeadlessDirector::ArenaScene(int arena) {
    switch (arena) {
        case 1: return "StadiumRaceTrack";
        case 2: return "GreenRaceTrack";
        case 3: return "Track01_Mobile";
        case 4: return "Race_Track_02-2";
        default: return "";
    }
}

void HeadlessDirector::Start() {
    chooseMode();
    offlineStart();
}

// What the mode menu, then the arena menu or the level ladder, set for the choice.
void HeadlessDirector::chooseMode() {
    auto* data = save();
    MultiPlayerGame::isTimeTrial = mode == Mode::TimeTrial;
    MultiPlayerGame::isDemolition = false;
    MultiPlayerGame::isLastManStandingMode = false;
    MultiPlayerGame::isLevelMode = mode == Mode::Levels;
    const char* name = "SingleRace";
    if (mode == Mode::Levels) {
        name = "Levels";
        MConstants::CurrentGameMode = MConstants::LEVEL;
        MConstants::CurrentLevelNumber = level;
        MConstants::isTimeStart = false;
        if (data) {
            data->CurrentMode = 6;
            data->currentSelectLevel = level;
        }
        levelsToLoad_ = MConstants::Env_1;
    } else {
        MConstants::CurrentLevelNumber = 1;
        if (data) {
            data->CurrentMode = mode == Mode::TimeTrial ? 4 : 2;
            data->CurrentEnvironment = arena;
        }
        if (mode == Mode::TimeTrial) name = "TimeTrial";
        levelsToLoad_ = ArenaScene(arena);
    }
    analytics::Analytics::CustomEvent("GameMode", {{"Mode", name}});
    if (data) {
        goldBefore_ = data->PlayerGold;
        cashBefore_ = data->PlayerCash;
        xpBefore_ = data->xpoints;
    }
}

// The lobby's offline start: the offline room, the bot line-up, and the scene load once the
// local room is entered.
void HeadlessDirector::offlineStart() {
    if (levelsToLoad_.empty() || !engine::SceneManager::Has(levelsToLoad_)) {
        print("no scene for arena " + std::to_string(arena));
        finished_ = true;
        engine::Application::Quit();
        return;
    }
    MConstants::CurrentGameMode = mode == Mode::Levels ? MConstants::LEVEL : MConstants::MULTI_PLAYER;
    MultiPlayerGame::isSinglePlayer = true;
    MultiPlayerGame::setAIData();
    room().SetOfflineMode(true);
    room().JoinRandomRoom({{"gameType", rooms::Value(1)}}, 4);
}

void HeadlessDirector::OnJoinedRoom() {
    if (inMatch_) return;
    room().SetLocalPlayerProperties({{"PlayerLoadedLevel", rooms::Value(false)}});
    Invoke(&HeadlessDirector::loadMatchScene, 2.0f);
}

void HeadlessDirector::loadMatchScene() {
    room().LoadLevel(levelsToLoad_);
    MConstants::isRaceOver = false;
    inMatch_ = true;
    matchStart_ = engine::Time::timeAsDouble() + 0;  // refined when the scene starts
    nextStatus_ = 0;
}

void HeadlessDirector::Update() {
    if (finished_) return;
    const std::string& scene = engine::SceneManager::GetActiveSceneName();
    if (!inMatch_) return;
    if (scene == levelsToLoad_) {
        if (nextStatus_ == 0) {
            matchStart_ = engine::Time::timeAsDouble();
            nextStatus_ = matchStart_ + 1;
        }
        inMatchFrame();
        return;
    }
    if (scene == "UIscene" && nextStatus_ > 0) {
        // back in the menu: the results are done
        if (matchEnd_ == 0) matchEnd_ = engine::Time::timeAsDouble();
        printResults();
        finished_ = true;
        engine::Application::Quit();
    }
}

void HeadlessDirector::inMatchFrame() {
    if (!autopilotOn_) attachAutopilot();
    double now = engine::Time::timeAsDouble();
    if (now >= nextStatus_) {
        printStatus();
        nextStatus_ += 1;
    }
    auto* manager = DemoGameManagers::Instance.get();
    auto* modal = manager ? manager->endGameModal() : nullptr;
    auto* panel = EliminationModeController::Instance.get();
    if (!resultsPrinted_ && mode == Mode::TimeTrial && panel && panel->TimeTrialGameOverUI &&
        panel->TimeTrialGameOverUI->activeInHierarchy()) {
        matchEnd_ = now;
        resultsPrinted_ = true;
        auto* levels = LevelsManager::instance.get();
        float run = levels ? levels->endTime - levels->startTime : 0;
        print("results: time trial, arena " + std::to_string(arena) + ", run " + fmt("%.2f", run) + " s");
        if (auto* data = save(); data && arena >= 1 && arena <= static_cast<int>(data->BestTime.size()))
            print("  best time " + fmt("%.2f", data->BestTime[static_cast<size_t>(arena - 1)]) + " s");
    }
    if (!resultsPrinted_ && modal && modal->gameObject().activeInHierarchy()) {
        matchEnd_ = now;
        resultsPrinted_ = true;
        print("results:");
        for (const LeaderboardElement& e : manager->GetLeaderboardElements())
            print("  " + std::to_string(e.rank()) + ". " + e.description() + " (" + e.m_countryFlag + ") " +
                  std::to_string(e.score()));
    }
}

void HeadlessDirector::attachAutopilot() {
    engine::GameObject* truck = VehicleKit::PlayerVehicleObject();
    if (!truck) return;
    auto* manager = DemoGameManagers::Instance.get();
    auto* driver = truck->GetComponent<vehicle::AIController>();
    if (!driver) driver = truck->AddComponent<vehicle::AIController>();
    if (mode == Mode::Levels) {
        auto* levels = LevelsManager::instance.get();
        Level* lvl = levels ? levels->CurrentLevel() : nullptr;
        if (lvl) driver->waypointsContainer = lvl->myWayPointsContainerForLevelsMode;
    } else if (manager) {
        driver->waypointsContainer = manager->waypointsContainer;
    }
    if (!truck->GetComponent<Autopilot>()) truck->AddComponent<Autopilot>();
    autopilotOn_ = true;
}

void HeadlessDirector::printStatus() {
    auto* manager = DemoGameManagers::Instance.get();
    std::string line = "t=" + fmt("%.0f", engine::Time::timeAsDouble() - matchStart_) + "s";
    auto* levels = LevelsManager::instance.get();
    if (manager && manager->localPlayer) {
        int n = static_cast<int>(manager->aiPlayersLis.size());
        int laps = levels ? levels->PlayerLaps : 1;
        line += " pos " + std::to_string(manager->currentPosition + 1) + "/" + std::to_string(n);
        line += " lap " + std::to_string(std::min(manager->localPlayer->lap + 1, laps)) + "/" + std::to_string(laps);
        line += " progress " + fmt("%.1f", manager->localPlayer->TotalDistanecPoints);
    } else {
        line += MConstants::isTimeStart ? " starting" : " waiting for the start";
    }
    if (engine::GameObject* truck = VehicleKit::PlayerVehicleObject()) {
        if (auto* health = truck->GetComponent<HealthAndDamage>()) line += " health " + fmt("%.0f", health->health);
        if (auto* combat = truck->GetComponent<PlayerManager>()) line += " missiles " + std::to_string(combat->missileCollected());
        if (auto* car = truck->GetComponent<vehicle::CarController>()) line += " speed " + fmt("%.0f", car->speed());
    }
    print(line);
}

void HeadlessDirector::printResults() {
    if (auto* data = save()) {
        print("rewards: gold +" + std::to_string(data->PlayerGold - goldBefore_) + ", cash +" +
              std::to_string(data->PlayerCash - cashBefore_) + ", experience +" +
              std::to_string(data->xpoints - xpBefore_));
        print("saved: " + PlayerDataController::Instance->savePath());
    }
}
