#include "app/gravelmaw/HeadlessDirector.h"

#include "app/gravelmaw/Autopilot.h"
#include "content/scenes/LevelsScene.h"

#include <algorithm>
#include <cstdio>
#include <vector>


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
#include "game/hud/HudMenuManager.h"
#include "game/lobby/CountriesFlags.h"
#include "game/progress/PlayerDataController.h"
#include "game/race/CheckPoint.h"
#include "game/race/LevelsManager.h"
#include "game/results/EndGameModal.h"
#include "game/results/GameOverMenuManager.h"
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
    if (mode == Mode::Levels && !levelIsOpen()) {
        failed_ = true;
        engine::Application::Quit();
        return;
    }
    chooseMode();
    offlineStart();
}

// The level ladder starts only levels that exist and are unlocked.
bool HeadlessDirector::levelIsOpen() {
    if (level < 1 || level > content::LevelCount()) {
        print("no level " + std::to_string(level) + ": the ladder has levels 1 to " + std::to_string(content::LevelCount()));
        return false;
    }
    auto* data = save();
    if (data && level > data->LastUnlockedLevel) {
        print("level " + std::to_string(level) + " is locked: the ladder is open up to level " +
              std::to_string(data->LastUnlockedLevel));
        return false;
    }
    return true;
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
        unlockedBefore_ = data->LastUnlockedLevel;
    }
}

// The lobby's offline start: the offline room, the bot line-up, and the scene load once the
// local room is entered.
void HeadlessDirector::offlineStart() {
    // an arena plays once the game's content registers its scene
    if (levelsToLoad_.empty() || !engine::SceneManager::Has(levelsToLoad_)) {
        print("no scene for arena " + std::to_string(arena) +
              (levelsToLoad_.empty() ? ": arenas are numbered 1 to 4"
                                     : ": \"" + levelsToLoad_ + "\" is not in this build"));
        failed_ = true;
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
    if (autopilot && !autopilotOn_) attachAutopilot();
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
    if (!resultsPrinted_ && mode == Mode::Levels) {
        if (GameOverMenuManager* raceResults = shownRaceResults()) {
            matchEnd_ = now;
            resultsPrinted_ = true;
            printLevelResults(*raceResults);
            // the player leaves the panel with Continue, which takes the match back to the menu
            raceResults->Continue();
        }
    }
    if (!resultsPrinted_ && modal && modal->gameObject().activeInHierarchy()) {
        matchEnd_ = now;
        resultsPrinted_ = true;
        print("results:");
        for (const LeaderboardElement& e : manager->GetLeaderboardElements())
            print("  " + std::to_string(e.rank()) + ". " + e.description() + " (" + countryShown(e.m_countryFlag) + ") " +
                  std::to_string(e.score()));
    }
}

// The level's race results panel (the HUD's game-over object) once it is shown.
GameOverMenuManager* HeadlessDirector::shownRaceResults() {
    auto* hud = HudMenuManager::instance.get();
    engine::GameObject* panel = hud ? hud->gameOverMenu.get() : nullptr;
    if (!panel || !panel->activeInHierarchy()) return nullptr;
    return panel->GetComponent<GameOverMenuManager>();
}

void HeadlessDirector::printLevelResults(GameOverMenuManager& raceResults) {
    std::string place = raceResults.playerPositionText ? raceResults.playerPositionText->text : "";
    print("results: level " + std::to_string(level) + ", " + place);
    if (auto* manager = DemoGameManagers::Instance.get())
        for (const LeaderboardElement& e : manager->GetLeaderboardElements())
            print("  " + std::to_string(e.rank()) + ". " + e.description() + " (" + countryShown(e.m_countryFlag) + ") " +
                  std::to_string(e.score()));
    auto* data = save();
    if (!data || data->LastUnlockedLevel <= unlockedBefore_) return;
    if (data->LastUnlockedLevel <= content::LevelCount())
        print("  level " + std::to_string(data->LastUnlockedLevel) + " unlocked");
    else
        print("  every level cleared");
}

// "checkpoint k/n": the gates of the level passed so far (the levels manager's target is the
// last one passed), in the order the chain runs.
std::string HeadlessDirector::checkpointStatus() {
    auto* levels = LevelsManager::instance.get();
    Level* lvl = levels ? levels->CurrentLevel() : nullptr;
    if (!lvl) return "";
    std::vector<CheckPoint*> chain = lvl->gameObject().GetComponentsInChildren<CheckPoint>(true);
    int passed = 0;
    for (size_t i = 0; i < chain.size(); ++i)
        if (levels->Target && &chain[i]->gameObject() == levels->Target.get()) passed = static_cast<int>(i) + 1;
    return " checkpoint " + std::to_string(passed) + "/" + std::to_string(chain.size());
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

// The place the HUD shows (the match manager's index means nothing before its first ranking).
int HeadlessDirector::shownPosition(const DemoGameManagers& manager) {
    auto* hud = HudMenuManager::instance.get();
    if (hud && hud->PlayerPosition > 0) return hud->PlayerPosition;
    return std::clamp(manager.currentPosition + 1, 1, std::max(1, static_cast<int>(manager.aiPlayersLis.size())));
}

// The flag and country name the game shows for a code: an empty code shows the country
// table's fallback, the flag "us".
std::string HeadlessDirector::countryShown(const std::string& code) {
    const std::string shown = code.empty() ? "US" : code;
    const auto& names = CountriesFlags::countryCodes_NamesMapping();
    auto it = names.find(shown);
    return it == names.end() ? shown : shown + it->second;
}

void HeadlessDirector::printStatus() {
    auto* manager = DemoGameManagers::Instance.get();
    std::string line = "t=" + fmt("%.0f", engine::Time::timeAsDouble() - matchStart_) + "s";
    auto* levels = LevelsManager::instance.get();
    if (manager && manager->localPlayer) {
        int n = static_cast<int>(manager->aiPlayersLis.size());
        int laps = levels ? levels->PlayerLaps : 1;
        line += " pos " + std::to_string(shownPosition(*manager)) + "/" + std::to_string(n);
        line += " lap " + std::to_string(std::min(manager->localPlayer->lap + 1, laps)) + "/" + std::to_string(laps);
        line += " progress " + fmt("%.1f", manager->localPlayer->TotalDistanecPoints);
        if (mode == Mode::Levels) line += checkpointStatus();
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

// What became of the results on disk.
void HeadlessDirector::printSaved() {
    const PlayerDataController& controller = *PlayerDataController::Instance;
    const PlayerDataController::SaveOutcome& save = controller.lastSave();
    if (save.written)
        print("saved: " + controller.savePath());
    else if (save.attempted)
        print("not saved, " + controller.savePath() + " is as it was: " + save.error);
    else
        print("not saved: nothing asked for a save");
}

void HeadlessDirector::printResults() {
    if (auto* data = save()) {
        print("rewards: gold +" + std::to_string(data->PlayerGold - goldBefore_) + ", cash +" +
              std::to_string(data->PlayerCash - cashBefore_) + ", experience +" +
              std::to_string(data->xpoints - xpBefore_));
        printSaved();
    }
}
