#include "content/GameWiring.h"

#include "content/templates/ServiceTemplates.h"
#include "engine/core/GameObject.h"
#include "game/combat/PlayerManager.h"
#include "game/core/NetworkedTruck.h"
#include "game/race/PlayerPositionController.h"
#include "game/hud/ConnectHudHooks.h"
#include "game/lobby/CountriesFlags.h"
#include "game/pickups/NitroCharges.h"
#include "game/race/RaceHooks.h"
#include "game/results/EndGameCountDown.h"
#include "game/results/InGameNotificationManager.h"

namespace content {

void WireGameHooks() {
    PlayerManager::ConnectRaceHooks();
    NitroCharges::Connect();  // the nitro button spends the save record's charges
    ConnectHudHooks([](std::string_view code) { return CountriesFlags::LoadFlag(code); });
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
    NetworkedTruck::rankingValueOf = [](engine::GameObject& truck) -> float* {
        auto* progress = truck.GetComponent<PlayerPositionController>();
        return progress ? &progress->TotalDistanecPoints : nullptr;
    };
    WireServiceHooks();
}

}  // namespace content
