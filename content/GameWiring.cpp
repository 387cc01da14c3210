#include "content/GameWiring.h"

#include "content/templates/ServiceTemplates.h"
#include "engine/core/GameObject.h"
#include "game/combat/PlayerManager.h"
#include "game/core/NetworkedTruck.h"
#include "game/race/PlayerPositionController.h"
#include "game/hud/ConnectHudHooks.h"
#include "game/hud/HudHooks.h"
#include "game/lobby/CountriesFlags.h"
#include "game/match/EliminationModeController.h"
#include "game/menus/MainMenuManager.h"
#include "game/pickups/NitroCharges.h"
#include "game/race/RaceHooks.h"
#include "game/results/EndGameCountDown.h"
#include "game/results/InGameNotificationManager.h"
#include "game/results/ResultsServices.h"

namespace content {

namespace {

// The match's own parts: combat for race progress, flags for the HUD, the notices and the
// results' countdown label.
void wireMatch() {
    PlayerManager::ConnectRaceHooks();
    NitroCharges::Connect();  // the nitro button spends the save record's charges
    ConnectHudHooks([](std::string_view code) { return CountriesFlags::LoadFlag(code); });
    // the notice banner tells the elimination panel when a notice has slid out
    HudHooks::notificationEnded = [](EliminationModeController& panel) { panel.OnNotificationEnd(); };
    // kill phrases go to the match's notification list
    PlayerManager::announceKill = [](const std::string& message) {
        if (auto* notices = InGameNotificationManager::s_Instance()) notices->Notify(message);
    };
    RaceHooks::startCountDown = [](engine::Component& label, float seconds, std::function<void()> done) {
        auto* countdown = dynamic_cast<EndGameCountDown*>(&label);
        if (!countdown) return false;
        countdown->StartCountDown(seconds, std::move(done));
        return true;
    };
    // the ranking value rides with a truck's synced state
    NetworkedTruck::rankingValueOf = [](engine::GameObject& truck) -> float* {
        auto* progress = truck.GetComponent<PlayerPositionController>();
        return progress ? &progress->TotalDistanecPoints : nullptr;
    };
}

// The main menu's flags for its next opening: the rank-up popup, the garage first. Every
// rank-up (the match results, the level results, the elimination win) arrives at
// ResultsServices::setRankUp, and the time trial's through RaceHooks::setRankUp to the same.
void wireMainMenu() {
    ResultsServices::setRankUp = [] { MainMenuManager::isRankUp = true; };
    ResultsServices::setGoToGarage = [] { MainMenuManager::isGoToGrage = true; };
    RaceHooks::setRankUp = [] { ResultsServices::RankUp(); };
}

}  // namespace

void WireGameHooks() {
    wireMatch();
    wireMainMenu();
    // the advert manager and the games service (ServiceTemplates.cpp)
    WireServiceHooks();
}

}  // namespace content
