/*
 * Applies the game's settings from the environment, handing the values to the parts of the program
 * that use them. The variables read here are optional, and an unset one leaves the current value
 * alone. The first setting that cannot be read ends the function with false; those applied before
 * it stay in force, so a failure does not mean that nothing changed.
 */
#include "app/gravelmaw/GameSettings.h"

#include <cstdlib>
#include <string>

#include "content/scenes/ArenaScene.h"
#include "content/scenes/DemolitionClock.h"
#include "engine/core/Application.h"
#include "game/core/MConstants.h"
#include "kits/ads/AdSettings.h"
#include "kits/games/GamesSettings.h"
#include "kits/rooms/RoomService.h"

namespace {
const char* setting(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, so GRAVELMAW_NETWORK= keeps the default
    // instead of failing as an unknown word.
    return value && *value ? value : nullptr;
}
}  // namespace

bool ApplyGameSettings(std::string& error) {
    MConstants::ReadSettings();
    if (const char* server = setting("GRAVELMAW_SERVER")) {
        auto endpoint = rooms::Endpoint::Parse(server);
        if (!endpoint) {
            error = std::string("GRAVELMAW_SERVER takes HOST:PORT, not \"") + server + "\"";
            return false;
        }
        rooms::RoomService::Instance().SetServer(*endpoint);
    }
    if (const char* dir = setting("GRAVELMAW_CONTENT_DIR")) content::SetContentDataDir(dir);
    if (const char* seconds = setting("GRAVELMAW_DEMOLITION_SECONDS")) {
        char* end = nullptr;
        float s = std::strtof(seconds, &end);
        // The text is never empty here, so reaching its end means that all of it was read; "90s"
        // stops at the "s". Writing !(s > 0) rather than s <= 0 also refuses NaN.
        if (*end != '\0' || !(s > 0)) {
            error = std::string("GRAVELMAW_DEMOLITION_SECONDS takes a number of seconds, not \"") + seconds + "\"";
            return false;
        }
        content::SetDemolitionSeconds(s);
    }
    if (const char* network = setting("GRAVELMAW_NETWORK")) {
        const std::string n = network;
        using R = engine::NetworkReachability;
        if (n == "lan") engine::Application::setInternetReachability(R::ReachableViaLocalAreaNetwork);
        else if (n == "carrier") engine::Application::setInternetReachability(R::ReachableViaCarrierDataNetwork);
        else if (n == "none") engine::Application::setInternetReachability(R::NotReachable);
        else {
            error = "GRAVELMAW_NETWORK takes lan, carrier or none, not \"" + n + "\"";
            return false;
        }
    }
    // the advert networks and the games service: their files in the data directory, then
    // GRAVELMAW_ADS and GRAVELMAW_GAMES
    if (!ads::AdSettings::Load(error)) return false;
    // Runs only if the advert settings loaded, so error holds the message of the first failure.
    if (!games::GamesSettings::Load(error)) return false;
    return true;
}
