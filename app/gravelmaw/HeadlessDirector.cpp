#include "app/gravelmaw/HeadlessDirector.h"

#include "app/gravelmaw/Autopilot.h"
#include "app/gravelmaw/MatchRecorder.h"
#include "app/gravelmaw/MenuWalk.h"
#include "content/scenes/LevelsScene.h"
#include "content/tracks/TrackBuilder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ctime>
#include <vector>


#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/combat/HealthAndDamage.h"
#include "game/combat/PlayerManager.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/VehicleKit.h"
#include "game/match/DemoGameManagers.h"
#include "game/match/EliminationModeController.h"
#include "game/lobby/DumyLobbyPlayerList.h"
#include "game/lobby/MultiInfoPanel.h"
#include "game/lobby/MultiLobbyPanel.h"
#include "game/lobby/PlayerListEntry.h"
#include "content/scenes/MenuScene.h"
#include "engine/ui/Text.h"
#include "game/hud/HudMenuManager.h"
#include "game/lobby/CountriesFlags.h"
#include "game/progress/PlayerDataController.h"
#include "game/race/CheckPoint.h"
#include "game/race/LevelsManager.h"
#include "game/results/EndGameModal.h"
#include "game/results/GameOverMenuManager.h"
#include "game/results/LeaderboardElement.h"
#include "kits/rooms/RoomService.h"
#include "kits/vehicle/AIController.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/WaypointsContainer.h"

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
    else if (text == "multiplayer-race") mode = Mode::MultiplayerRace;
    else if (text == "last-man") mode = Mode::LastMan;
    else if (text == "demolition") mode = Mode::Demolition;
    else return false;
    return true;
}

HeadlessDirector::HeadlessDirector() = default;
HeadlessDirector::~HeadlessDirector() = default;

int HeadlessDirector::MenuNumber(Mode mode) {
    switch (mode) {
        case Mode::MultiplayerRace: return 1;
        case Mode::SingleRace: return 2;
        case Mode::LastMan: return 3;
        case Mode::TimeTrial: return 4;
        case Mode::Demolition: return 5;
        case Mode::Levels: return 6;
    }
    return 2;
}

void HeadlessDirector::Start() {
    if (!scene.empty()) {
        startNamedScene();
        return;
    }
    MenuWalk::Choice choice;
    choice.mode = MenuNumber(mode);
    choice.arena = arena;
    choice.level = level;
    choice.playerName = playerName;
    choice.testUnlock = testUnlock;
    walk_ = std::make_unique<MenuWalk>(choice, print);
}

// The menus, one step a frame, until the lobby panel has the match in hand.
void HeadlessDirector::walkTheMenus() {
    switch (walk_->Step()) {
        case MenuWalk::State::Walking: return;
        case MenuWalk::State::HandedOver: handedOver(); return;
        case MenuWalk::State::Stopped: finish(kStoppedByTheMenus); return;
        case MenuWalk::State::Failed: finish(1); return;
    }
}

// A race scene no menu offers (the tracks beside the arena cards): started the way a card
// starts its arena, with the single race's choices, straight through the lobby's offline start.
void HeadlessDirector::startNamedScene() {
    MultiLobbyPanel* lobby = MultiLobbyPanel::Instance.get();
    if (!lobby || !engine::SceneManager::Has(scene)) {
        print("no scene " + scene + " in this build");
        finish(1);
        return;
    }
    MultiPlayerGame::isTimeTrial = mode == Mode::TimeTrial;
    MultiPlayerGame::isDemolition = MultiPlayerGame::isLevelMode = MultiPlayerGame::isLastManStandingMode = false;
    MConstants::CurrentLevelNumber = 1;
    print("scene: " + scene + " (no menu offers it: started directly)");
    lobby->levelsToLoad = scene;
    lobby->OnOffLineButtonClicked();
    handedOver();
}

// The balances the match's rewards are counted from (after any unlock the walk paid for).
void HeadlessDirector::handedOver() {
    handedOver_ = true;
    if (auto* data = save()) {
        goldBefore_ = data->PlayerGold;
        cashBefore_ = data->PlayerCash;
        xpBefore_ = data->xpoints;
        unlockedBefore_ = data->LastUnlockedLevel;
    }
    if (online()) print("connecting to the room server at " + room().server().ToString() + " as " + MultiPlayerGame::getPlayerName());
}

// The match's game and wall time are counted over the same frames: from its scene's first
// frame to the frame that shows the results (or returns to the menu).
void HeadlessDirector::endMatchClocks() {
    if (matchEnd_ != 0) return;
    matchEnd_ = engine::Time::timeAsDouble();
    matchWallEnd_ = std::chrono::steady_clock::now();
    matchCpuEnd_ = CpuSeconds();
}

double HeadlessDirector::CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double HeadlessDirector::matchWallSeconds() const {
    return std::chrono::duration<double>(matchWallEnd_ - matchWallStart_).count();
}

void HeadlessDirector::finish(int code) {
    if (!recordFile.empty()) {
        std::ofstream out(recordFile);
        out << record_->ToJson().dump(2) << "\n";
        if (!out) print("could not write the match record to " + recordFile);
    }
    exitCode_ = code;
    finished_ = true;
    // In a window a gate of the menus leaves the player on its popup, in the menus.
    if (quitWhenDone || (code != 0 && code != kStoppedByTheMenus)) engine::Application::Quit();
}

void HeadlessDirector::Update() {
    if (finished_) return;
    const std::string& scene = engine::SceneManager::GetActiveSceneName();
    if (content::IsMenuScene(scene)) {
        if (inMatch_) backInMenu();
        else if (!handedOver_) walkTheMenus();
        else lobbyFrame();
        return;
    }
    if (!inMatch_) {
        inMatch_ = true;
        matchScene_ = scene;
        matchStart_ = engine::Time::timeAsDouble();
        matchWallStart_ = std::chrono::steady_clock::now();
        matchCpuStart_ = CpuSeconds();
        nextStatus_ = matchStart_ + 1;
        attachRecorder();
        sentAtStart_ = room().client().bytesSent();
        receivedAtStart_ = room().client().bytesReceived();
        if (online()) print("match: " + scene);
    }
    if (scene == matchScene_) inMatchFrame();
}

// Back in the menu: the results are done, or the connection was lost.
void HeadlessDirector::backInMenu() {
    endMatchClocks();
    auto* lobby = MultiLobbyPanel::Instance.get();
    std::string message = lobby && lobby->multiInfoPanel ? lobby->multiInfoPanel->message() : "";
    if (!resultsPrinted_ && !message.empty()) {
        print(message);
        printResults();
        finish(kConnectionLost);
        return;
    }
    record_->complete = resultsPrinted_;
    printRecord();
    printResults();
    finish(0);
}

// In the menu scene: what the lobby shows, and a server that cannot be reached.
void HeadlessDirector::lobbyFrame() {
    auto* lobby = MultiLobbyPanel::Instance.get();
    if (!lobby || !online()) return;
    if (lobby->serverUnreachable()) {
        print(MultiLobbyPanel::UnreachableMessage(room().server().ToString()));
        finish(kServerUnreachable);
        return;
    }
    printLobby();
}

void HeadlessDirector::printLobby() {
    auto* lobby = MultiLobbyPanel::Instance.get();
    const std::string at = " at " + fmt("%.2f", engine::Time::timeAsDouble()) + " s";
    if (!joinedPrinted_ && room().InRoom() && !room().OfflineMode()) {
        joinedPrinted_ = true;
        const rooms::Room* r = room().CurrentRoom();
        print("lobby: joined " + r->name + at);
    }
    std::string rows;
    if (lobby->playerListEntries)
        for (auto& [actor, row] : *lobby->playerListEntries)
            if (auto* entry = row ? row->GetComponent<PlayerListEntry>() : nullptr)
                rows += (rows.empty() ? "" : ", ") + entry->PlayerNameText->text + " " + entry->PlayerReadyButton->text;
    if (!rows.empty() && rows != lobbyRows_ && !room().OfflineMode()) print("lobby: " + rows + at);
    lobbyRows_ = rows;
    auto* bots = lobby->dumyLobbyPlayerList.get();
    engine::GameObject* list = bots && bots->PlayerLIstObject ? bots->PlayerLIstObject.get() : nullptr;
    if (!list) return;
    for (int i = botRowsPrinted_; i < list->transform().childCount(); ++i) {
        auto* entry = list->transform().GetChild(i)->gameObject().GetComponent<PlayerListEntry>();
        if (!entry || !entry->isDummy) continue;
        print("lobby: bot row " + entry->PlayerNameText->text + " " + entry->PlayerReadyButton->text + at);
        botRowsPrinted_ = i + 1;
    }
}

void HeadlessDirector::inMatchFrame() {
    if (autopilot && !autopilotOn_) attachAutopilot();
    double now = engine::Time::timeAsDouble();
    if (now >= nextStatus_) {
        if (statusLines) printStatus();
        nextStatus_ += 1;
    }
    auto* manager = DemoGameManagers::Instance.get();
    auto* modal = manager ? manager->endGameModal() : nullptr;
    auto* panel = EliminationModeController::Instance.get();
    if (!resultsPrinted_ && mode == Mode::TimeTrial && panel && panel->TimeTrialGameOverUI &&
        panel->TimeTrialGameOverUI->activeInHierarchy()) {
        endMatchClocks();
        resultsPrinted_ = true;
        auto* levels = LevelsManager::instance.get();
        float run = levels ? levels->endTime - levels->startTime : 0;
        print("results: time trial, arena " + std::to_string(arena) + ", run " + fmt("%.2f", run) + " s");
        if (auto* data = save(); data && arena >= 1 && arena <= static_cast<int>(data->BestTime.size()))
            print("  best time " + fmt("%.2f", data->BestTime[static_cast<size_t>(arena - 1)]) + " s");
    }
    if (!resultsPrinted_ && mode == Mode::Levels) {
        if (GameOverMenuManager* raceResults = shownRaceResults()) {
            endMatchClocks();
            resultsPrinted_ = true;
            printLevelResults(*raceResults);
            // the player leaves the panel with Continue, which takes the match back to the menu
            raceResults->Continue();
        }
    }
    printNotices();
    if (!resultsPrinted_ && printLastManEnd()) {
        endMatchClocks();
        resultsPrinted_ = true;
    }
    if (!resultsPrinted_ && modal && modal->gameObject().activeInHierarchy()) {
        endMatchClocks();
        resultsPrinted_ = true;
        printRankedResults();
        // online the player leaves the results with Continue rather than waiting them out
        if (online()) modal->OnContinueClick();
    }
}

void HeadlessDirector::printRankedResults() {
    auto* manager = DemoGameManagers::Instance.get();
    if (!manager) return;
    if (online() && !room().OfflineMode()) {
        double seconds = engine::Time::timeAsDouble() - matchStart_;
        print("network in the match: sent " + std::to_string(room().client().bytesSent() - sentAtStart_) + " B, received " +
              std::to_string(room().client().bytesReceived() - receivedAtStart_) + " B in " + fmt("%.1f", seconds) + " s");
    }
    print("results:");
    for (const LeaderboardElement& e : manager->GetLeaderboardElements()) {
        std::string who = e.description();
        if (online() && e.isLocal) who += " [" + MultiPlayerGame::getPlayerName() + "]";
        print("  " + std::to_string(e.rank()) + ". " + who + " (" + countryShown(e.m_countryFlag) + ") " +
              std::to_string(e.score()));
    }
}

// The elimination panel's notices, as they come on screen.
void HeadlessDirector::printNotices() {
    auto* panel = EliminationModeController::Instance.get();
    const std::string showing = panel ? panel->showing() : "";
    if (showing != noticeShown_ && !showing.empty()) print("notice: " + showing);
    noticeShown_ = showing;
}

// Last man standing ends on the mode's own win or lose screen; the player closes it.
bool HeadlessDirector::printLastManEnd() {
    auto* panel = EliminationModeController::Instance.get();
    if (!MultiPlayerGame::isLastManStandingMode || !panel || !panel->endGameMenu ||
        !panel->endGameMenu->activeInHierarchy())
        return false;
    bool won = panel->winUI && panel->winUI->activeSelf();
    print(std::string("results: last man standing, ") + (won ? "you won" : "you were eliminated"));
    printRankedResults();
    // Online, an eliminated player stays on the lose screen until its countdown ends, as a player
    // would: leaving at once can reach the others before their own countdown eliminates this
    // truck, and their match would then end as "Every one left" instead of with a winner.
    if (won || !online()) panel->FinishedCountDown();
    return true;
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

// The record keeper lives in the match scene; what it fills outlives it.
void HeadlessDirector::attachRecorder() {
    record_->mode = modeName;
    record_->scene = matchScene_;
    record_->seed = seed;
    engine::GameObject* o = engine::CurrentScene().CreateGameObject("MatchRecorder");
    o->AddComponent<MatchRecorder>()->record = record_;
}

void HeadlessDirector::printRecord() {
    for (const std::string& line : record_->Lines()) print(line);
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
        // Offline, the bots' line along the road: the race waypoints, a handful a lap, cut
        // across the bends into the walls of a winding track. Online the players' autopilots
        // keep to the waypoints: on one shared line the field runs so close that the clients,
        // each ranking it on its own, take different trucks for last.
        engine::GameObject* line = online() ? nullptr : truck->scene().Find(content::BotRouteName(0));
        auto* botLine = line ? line->GetComponent<vehicle::WaypointsContainer>() : nullptr;
        driver->waypointsContainer =
            botLine ? engine::Ref<vehicle::WaypointsContainer>(botLine) : manager->waypointsContainer;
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
        if (auto* combat = truck->GetComponent<PlayerManager>())
            line += " missiles " + std::to_string(combat->missileCollected()) + " coins " +
                    std::to_string(combat->m_RoundCurrencyCollected);
        if (auto* car = truck->GetComponent<vehicle::CarController>()) line += " speed " + fmt("%.0f", car->speed());
    }
    print(line);
}

void HeadlessDirector::printResults() {
    if (auto* data = save()) {
        print("rewards: gold +" + std::to_string(data->PlayerGold - goldBefore_) + ", cash +" +
              std::to_string(data->PlayerCash - cashBefore_) + ", experience +" +
              std::to_string(data->xpoints - xpBefore_));
        printSaved();
    }
}

// What became of the results on disk.
void HeadlessDirector::printSaved() {
    PlayerDataController& controller = *PlayerDataController::Instance;
    const PlayerDataController::SaveOutcome& save = controller.lastSave();
    if (save.written)
        print("saved: " + controller.savePath());
    else if (save.attempted)
        print("not saved, " + controller.savePath() + " is as it was: " + save.error);
    else
        print("not saved: nothing asked for a save");
}
